#include "engine/generate/reader/idioms.h"

#include <algorithm>
#include <string_view>

#include "engine/core/cp437_literal.h"
#include "engine/core/sentence.h"
#include "engine/core/vocabulary.h"
#include "engine/generate/pronouns.h"
#include "engine/generate/reader/nouns.h"
#include "engine/generate/reader/verbs.h"
#include "engine/generate/verb_inflection.h"

using core::operator""_cp437;

namespace generate {
namespace {

using core::Contains;
using core::GetEnglish;
using core::GetSpanish;
using core::GetTags;
using core::HasTag;
using core::Text;

// A slot whose English is still "to ...": an infinitive still to be rendered, or one that the
// idiom rules took over ("de comer", "al comer": their tags became those of a participle but the
// English stayed "to eat"). The verb rules' IsTaggedInfinitive looks at the tag alone.
bool IsToInfinitive(int slot) {
  if (!GetEnglish(slot).StartsWith("to ")) {
    return false;
  }
  const Text tags = GetTags(slot);
  return Contains(core::kInfinitiveTag, tags.view()) ||
         (Contains("{CHANGE}", tags.view()) && !Contains("{VERB}", tags.view()));
}

Text FirstAlternative(const Text& text) {
  const int slash = text.Find('/');
  return slash < 0 ? text : text.Substr(0, slash);
}

// Each "/" alternative of an English infinitive in one form: "to loan/to lend" ->
// "loaning/lending".
Text EveryAlternativeAs(EnglishForm form, const Text& english) {
  Text result;
  int from = 0;
  while (from <= english.size()) {
    int slash = english.Find('/', from);
    if (slash < 0) {
      slash = english.size();
    }
    if (from > 0) {
      result += '/';
    }
    result += InflectEnglishVerb(form, 0, english.Substr(from, slash - from));
    from = slash + 1;
  }
  return result;
}

void SetEnglishForm(int slot, EnglishForm form) {
  core::SetEnglish(slot, EveryAlternativeAs(form, GetEnglish(slot)));
}

bool IsFiniteVerbSlot(int slot) {
  return HasTag(slot, "{VERB}") && !HasTag(slot, core::kInfinitiveTag) &&
         !HasTag(slot, core::kPastParticipleTag) && !HasTag(slot, core::kPresentParticipleTag);
}

// The slots of a plain noun phrase that starts at slot i: determiners, numbers and adjectives
// around at least one noun ("casas", "un puente", "las nuevas leyes"), with the noun phrases
// joined to it by "de" ("el perfil de las ventanas"); 0 when none starts there.
int NounRunLength(int i) {
  constexpr std::string_view kParts[] = {
      "{DEFINITE ARTICLE}",
      "{INDEFINITE ARTICLE}",
      "{POSSESSIVE ADJECTIVE}",
      "{DEMONSTRATIVE ADJECTIVE}",
      "{CARDINAL}",
      "{ADJECTIVE}",
      "{NOUN}",
  };
  bool noun = false;
  int j = i;
  for (;; ++j) {
    const Text tags = GetTags(j);
    if (Contains("{VERB}", tags.view()) ||
        std::none_of(std::begin(kParts), std::end(kParts),
                     [&tags](std::string_view part) { return Contains(part, tags.view()); })) {
      break;
    }
    noun = noun || Contains("{NOUN}", tags.view());
  }
  // A word no dictionary knows after a determiner is a noun: "un [transplantador]".
  if (!noun && j > i && GetTags(j).empty() && GetEnglish(j).StartsWith("[")) {
    noun = true;
    ++j;
  }
  if (!noun) {
    return 0;
  }
  if (GetSpanish(j) == "de" || GetSpanish(j) == "del") {
    const int more = NounRunLength(j + 1);
    return more > 0 ? j + 1 + more - i : j - i;
  }
  return j - i;
}

// A day after the verb says when, not what: "se reunió el lunes".
bool NamesATime(int start, int length) {
  constexpr std::string_view kTimes[] = {
      "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday", "weekend",
  };
  for (int j = start; j < start + length; ++j) {
    if (HasTag(j, "{NOUN}")) {
      const Text english = core::LowerCase(FirstAlternative(GetEnglish(j)));
      return std::find(std::begin(kTimes), std::end(kTimes), english.view()) != std::end(kTimes);
    }
  }
  return false;
}

// The words that open a clause of their own ("donde se venden", "cómo se calcula"): whatever
// goes first in that clause goes after them.
bool OpensClause(const Text& word) {
  constexpr std::string_view kWords[] = {"donde", "cuando", "como", "mientras", "adonde"};
  return IsQuestionWord(word) ||
         std::find(std::begin(kWords), std::end(kWords), word.view()) != std::end(kWords);
}

}  // namespace

void PassiveWithSer(int i) {
  const int participle = i + 1;
  if (!HasTag(i, "{SER}") || !HasTag(i, "{VERB}") || !HasTag(participle, "{VERB}") ||
      !HasTag(participle, core::kPastParticipleTag) || !GetEnglish(participle).StartsWith("to ")) {
    return;
  }
  // No longer a verb of its own: "ser" is the verb of the phrase, and the participle follows it.
  core::SetTags(participle, Text(core::kPastParticipleTag) + "{CHANGE}");
  SetEnglishForm(participle, EnglishForm::kPastParticiple);
}

void SayPassiveSe() {
  for (int i = 1; i <= core::WordCount(); ++i) {
    if (GetSpanish(i) != "se" || !HasTag(i, "{REFLEXIVE PRONOUN}") || !IsFiniteVerbSlot(i + 1)) {
      continue;
    }
    const int finite = i + 1;
    // The tags name the first person for the forms it shares with the third ("había"), which
    // after "se" can only be the third.
    const bool plural = HasTag(finite, core::kPersonTags[5]);
    if (!plural && !HasTag(finite, core::kPersonTags[2]) && !HasTag(finite, core::kPersonTags[0])) {
      continue;
    }
    if (!plural && GetSpanish(finite) == "tratar" && GetSpanish(finite + 1) == "de") {
      // "se trata de": "it is about", whatever stands before it
      core::SetEnglish(finite, "to be about");
      core::SetTags(finite, GetTags(finite) + kImpersonalTag);
      core::SetEnglish(finite + 1, Text());
      core::ClearSlot(i);
      continue;
    }
    int verb = finite;
    if (HasTag(finite, "{HABER}") && HasTag(finite + 1, "{VERB}") &&
        HasTag(finite + 1, core::kPastParticipleTag)) {
      verb = finite + 1;  // "se había programado"
    }
    // Verbs that English says with a pronominal sense of their own ("se fue", "se puso"), verbs
    // before an infinitive ("se puede fumar", which has a rule of its own) and the auxiliaries.
    constexpr std::string_view kNotPassive[] = {"{REFLEXIVE}", "{SER}",   "{ESTAR}", "{IR}",
                                                "{PODER}",     "{TENER}", "{HACER}"};
    const Text english = FirstAlternative(GetEnglish(verb));
    if (std::any_of(std::begin(kNotPassive), std::end(kNotPassive),
                    [verb](std::string_view tag) { return HasTag(verb, tag); }) ||
        (verb == finite && HasTag(verb, "{HABER}")) || !english.StartsWith("to ") ||
        english.Find("onesself") >= 0 || english.Find(' ', 3) >= 0 || IsToInfinitive(verb + 1)) {
      continue;
    }
    // A clause with a subject before "se" is a pronominal verb of that subject: "Tom se
    // perdió", "él se puso la mano", "nadie se siente", "la furgoneta se había parado" (English
    // says most of them actively). Without one, "se" says that the act is done: the noun phrase
    // after the verb that agrees with it is what it is done to, which English puts first ("se
    // venden casas", "anoche se produjo un incendio"); before "que" it is the impersonal "it".
    int before = i - 1;
    while ((HasTag(before, "{ADVERB}") && !OpensClause(core::LowerCase(GetSpanish(before)))) ||
           GetSpanish(before) == "no") {
      --before;
    }
    const Text word_before = core::LowerCase(GetSpanish(before));
    const Text tags_before = GetTags(before);
    if (Contains("{PROPER NOUN}", tags_before.view()) ||
        (Contains("PRONOUN}", tags_before.view()) && word_before != "que") ||
        SubjectPronounCode(word_before) != kNoPronoun ||
        (Contains("{NOUN}", tags_before.view()) && PhraseIsPluralAt(before) == plural) ||
        (word_before == "que" && Contains("ARTICLE}", GetTags(before - 1).view())) ||
        (IsQuestionWord(word_before) && GetSpanish(before - 1) == "¿"_cp437) ||
        HasTag(finite, "{GERUND SUBJECT}")) {
      continue;
    }
    int after = verb + 1;
    int run = NounRunLength(after);
    // A time may stand between the verb and what is done: "se formará el miércoles el nuevo
    // gobierno" is "the new government will be formed on Wednesday".
    if (run > 0 && NamesATime(after, run)) {
      int day = after;  // the run goes on over the noun phrase after the day
      while (!HasTag(day, "{NOUN}")) {
        ++day;
      }
      if (day + 1 < after + run && NounRunLength(day + 1) > 0) {
        after = day + 1;
        run = NounRunLength(after);
      }
    }
    bool impersonal = false;
    int move = 0;
    if (run > 0 && PhraseIsPluralAt(after) == plural && !NamesATime(after, run) &&
        !IsBodyOrClothes(after + run - 1)) {  // "se rompió la mandíbula": his own
      move = run;
    } else if (!plural && GetSpanish(after) == "que") {
      impersonal = true;  // "se dice que": "it is said that", which keeps its "that"
      core::SetEnglish(after, "that");
    } else {
      continue;
    }
    core::SetEnglish(verb, "to be " + InflectEnglishVerb(EnglishForm::kPastParticiple, 0, english));
    core::SetTags(verb, GetTags(verb) + (impersonal ? kImpersonalTag : kSubjectBeforeTag));
    core::ClearSlot(i);
    // Before the adverbs and the "no" of the verb: "no se permitirán personas" -> "people will
    // not be allowed".
    for (int k = 0; k < move; ++k) {
      core::MoveSlot(after + k, before + 1 + k);
    }
  }
}

void GerundAfterPreposition(int i) {
  if (!IsToInfinitive(i + 1) || GetSpanish(i) == "para") {
    return;
  }
  const Text preposition = FirstAlternative(GetEnglish(i));
  // clang-format off
  constexpr std::string_view kPrepositions[] = {
      "of", "in", "by", "before", "after", "without", "upon", "about", "for", "on", "from",
      "instead of", "at", "besides", "since",
  };
  // clang-format on
  if (std::find(std::begin(kPrepositions), std::end(kPrepositions), preposition.view()) ==
      std::end(kPrepositions)) {
    return;
  }
  if (GetSpanish(i) == "de" && HasTag(i - 1, "{NOUN}")) {
    core::ClearSlot(i);
    return;
  }
  SetEnglishForm(i + 1, EnglishForm::kPresentParticiple);
}

void VerbWithDeIdiom(int i) {
  if (!HasTag(i, "{VERB}") || GetSpanish(i + 1) != "de" || !IsToInfinitive(i + 2)) {
    return;
  }
  const Text verb = GetSpanish(i);
  if (verb == "dejar") {
    core::SetEnglish(i, "to stop");
    SetEnglishForm(i + 2, EnglishForm::kPresentParticiple);
  } else if (verb == "acabar") {
    core::SetEnglish(i, "to have just");
    SetEnglishForm(i + 2, EnglishForm::kPastParticiple);
  } else if (verb == "tratar") {
    core::SetEnglish(i, "to try");
  } else {
    return;
  }
  core::ClearSlot(i + 1);
}

void LikePhraseNegatedOrAsked(int i) {
  const Text spanish = GetSpanish(i);
  if (!HasTag(i, "{PHRASE}") ||
      !(spanish.StartsWith("me ") || spanish.StartsWith("te ") || spanish.StartsWith("nos "))) {
    return;
  }
  const Text verb = spanish.Substr(spanish.Find(' ') + 1);
  if (!(verb.StartsWith("gust") || verb.StartsWith("encant"))) {
    return;
  }
  const Text english = GetEnglish(i);
  const int blank = english.Find(' ');
  if (blank < 0) {
    return;
  }
  const Text subject = english.Substr(0, blank);
  Text rest = english.Substr(blank + 1);
  const bool negated = GetSpanish(i - 1) == "no";
  int first = negated ? i - 1 : i;
  // "a mí me gusta": the liker said twice; English says it once, as the subject.
  const Text named = GetSpanish(first - 1);
  if (GetSpanish(first - 2) == "a" &&
      (named == "mí"_cp437 || named == "tí"_cp437 || named == "ti" || named == "nosotros" ||
       named == "nosotras")) {
    core::ClearSlot(first - 1);
    core::ClearSlot(first - 2);
    first -= 2;
  }
  const bool question = GetSpanish(first - 1) == "¿"_cp437;
  if (!negated && !question) {
    return;
  }
  // The auxiliary: "would" of "would like", "did" for a past ("liked"), otherwise "do".
  Text auxiliary = "do";
  if (rest.StartsWith("would ")) {
    auxiliary = "would";
    rest = rest.Substr(6);
  } else if (rest.EndsWith("ed")) {
    auxiliary = "did";
    rest = rest.Substr(0, rest.size() - 1);  // "liked" -> "like", "loved" -> "love"
  }
  if (negated) {
    rest = "not " + rest;
    core::ClearSlot(i - 1);
  }
  core::SetEnglish(i, question ? auxiliary + " " + subject + " " + rest
                               : subject + " " + auxiliary + " " + rest);
}

void ThereIsAgreement(int i) {
  if (GetSpanish(i) != "hay" || !HasTag(i, "{PHRASE}")) {
    return;
  }
  const Text be = PhraseIsPluralAt(i + 1) ? "are" : "is";
  const bool negated = GetSpanish(i - 1) == "no";
  const int before = negated ? i - 2 : i - 1;
  const bool question = GetSpanish(before) == "¿"_cp437 ||
                        (IsQuestionWord(GetSpanish(before)) && GetSpanish(before - 1) == "¿"_cp437);
  Text english = question ? be + " there" : "there " + be;
  if (negated) {
    english += " no";
    core::ClearSlot(i - 1);
  }
  core::SetEnglish(i, english);
}

void TimeAgo(int i) {
  if (GetSpanish(i) != "hace" || !HasTag(i, "{HACER}")) {
    return;
  }
  // clang-format off
  constexpr std::string_view kUnits[] = {
      "segundo", "minuto", "hora", "día"_cp437, "semana", "mes", "año"_cp437, "siglo", "rato",
      "tiempo", "década"_cp437, "momento",
  };
  // clang-format on
  for (int noun = i + 1; noun <= i + 3; ++noun) {
    if (std::find(std::begin(kUnits), std::end(kUnits), GetSpanish(noun).view()) !=
        std::end(kUnits)) {
      core::SetEnglish(i, "ago");
      core::SetTags(i, "");
      const bool capital = core::HasFlag(i, core::InitialCap);
      core::SetFlag(i, core::InitialCap, false);
      core::SetFlag(i + 1, core::InitialCap, capital || core::HasFlag(i + 1, core::InitialCap));
      core::MoveSlot(i, noun);
      return;
    }
    if (!(HasTag(noun, "{CARDINAL}") || HasTag(noun, "{ADJECTIVE}") || HasTag(noun, "{ARTICLE}") ||
          HasTag(noun, "{INDEFINITE ARTICLE}") || HasTag(noun, "{PRONOUN}"))) {
      return;
    }
  }
}

void StateAfterEstar(int i) {
  const int participle = i + 1;
  if (!HasTag(i, "{ESTAR}") || GetTags(participle) != "{PRESENT PARTICIPLE}{CHANGE}" ||
      !GetEnglish(participle).StartsWith("to ")) {
    return;
  }
  const Text verb = GetSpanish(participle);
  const bool infinitive_after_a =
      GetSpanish(participle + 1) == "a" && IsToInfinitive(participle + 2);
  if (verb == "disponer" && infinitive_after_a) {
    core::SetEnglish(participle, "willing");
  } else if (verb == "acostumbrar" && infinitive_after_a) {
    core::SetEnglish(participle, "used");
    // "a" + infinitive drops its "a" and keeps "to": "used to getting up".
    core::SetEnglish(participle + 2, "to " + EveryAlternativeAs(EnglishForm::kPresentParticiple,
                                                                GetEnglish(participle + 2)));
  } else {
    SetEnglishForm(participle, EnglishForm::kPastParticiple);
  }
}

void AdverbialVerbIdiom(int i) {
  const Text english = GetEnglish(i);
  if (english.StartsWith("to feel like to ")) {
    core::SetEnglish(i, "to feel like " + EveryAlternativeAs(EnglishForm::kPresentParticiple,
                                                             english.Substr(13)));
    return;
  }
  if (!HasTag(i, "{VERB}")) {
    return;
  }
  const Text verb = GetSpanish(i);
  const Text tags = GetTags(i);
  if (verb == "soler" && HasTag(i + 1, core::kInfinitiveTag) && HasTag(i + 1, "{VERB}")) {
    const Text infinitive = FirstAlternative(GetEnglish(i + 1));
    const Text bare = infinitive.StartsWith("to ") ? infinitive.Substr(3) : infinitive;
    const int imperfect = tags.Find(core::kImperfectTenseTag);
    if (imperfect >= 0) {
      // "solía": the simple past of "use to", "used to eat".
      core::SetTags(i,
                    tags.Substr(0, imperfect) + core::kPreteritTenseTag +
                        tags.Substr(imperfect + static_cast<int>(core::kImperfectTenseTag.size())));
      core::SetEnglish(i, "to use to " + bare);
    } else if (Contains(core::kPresentTenseTag, tags.view())) {
      core::SetEnglish(i, "usually to " + bare);  // the verb after "to" is inflected
    } else {
      return;
    }
    core::ClearSlot(i + 1);
  } else if (verb == "volver" && GetSpanish(i + 1) == "a" && HasTag(i + 2, core::kInfinitiveTag) &&
             HasTag(i + 2, "{VERB}") && !HasTag(i, core::kInfinitiveTag)) {
    core::SetEnglish(i, FirstAlternative(GetEnglish(i + 2)) + " again");
    core::ClearSlot(i + 1);
    core::ClearSlot(i + 2);
  }
}

void HayQue(int i) {
  const Text english = GetEnglish(i);
  if (!GetSpanish(i).StartsWith("hay que ") || !english.StartsWith("it is necessary ")) {
    return;
  }
  const Text rest = english.Substr(16);
  if (GetSpanish(i - 1) == "no") {
    core::ClearSlot(i - 1);
    core::SetEnglish(i, "you do not have " + rest);
  } else {
    core::SetEnglish(i, "you have " + rest);
  }
}

void DropThatAfterVerb(int i) {
  // clang-format off
  constexpr std::string_view kVerbs[] = {
      "think", "thinks", "thought", "believe", "believes", "believed", "say", "says", "said",
      "know", "knows", "knew", "hope", "hopes", "hoped", "sure", "suppose", "supposes",
      "supposed", "guess", "feel", "feels", "felt", "realize", "realized",
  };
  // clang-format on
  const auto is_listed = [&kVerbs](const Text& word) {
    return std::find(std::begin(kVerbs), std::end(kVerbs), word.view()) != std::end(kVerbs);
  };
  const auto last_word = [](const Text& text) {
    const Text trimmed = core::Trim(text);
    const int blank = trimmed.FindLast(" ");
    return blank < 0 ? trimmed : trimmed.Substr(blank + 1);
  };
  const Text english = core::Trim(GetEnglish(i));
  if (english.EndsWith(" that") && GetTags(i).empty()) {
    const Text before = english.Substr(0, english.size() - 5);
    if (is_listed(last_word(before))) {
      core::SetEnglish(i, before);  // "creer que" is one entry: "I think that"
    }
    return;
  }
  // The passive keeps it: "it is said that", "it was thought that".
  const Text phrase = core::Trim(GetEnglish(i - 1));
  const bool passive = phrase.Find("is ") >= 0 || phrase.Find("was ") >= 0 ||
                       phrase.Find("are ") >= 0 || phrase.Find("were ") >= 0 ||
                       phrase.Find("be ") >= 0 || phrase.Find("been ") >= 0;
  // What someone else said keeps it in prose: "Tom said that", "the doctors said that".
  // Only before a clause of its own: "said no", and no "that" before a quotation.
  const bool answer = (GetSpanish(i + 1) == "no" || GetSpanish(i + 1) == "sí"_cp437) &&
                      (i + 1 == core::WordCount() || core::HasTag(i + 2, "{PUNCTUATION}"));
  const bool reported = last_word(phrase) == "said" && !phrase.StartsWith("I ") &&
                        !phrase.StartsWith("we ") && !phrase.StartsWith("you ") &&
                        i < core::WordCount() && !core::HasTag(i + 1, "{PUNCTUATION}") && !answer;
  if (GetSpanish(i) == "que" && FirstAlternative(english) == "that" && GetTags(i - 1).empty() &&
      is_listed(last_word(phrase)) && !passive && !reported) {
    core::ClearSlot(i);
  }
}

void DropThatAfterVerbs() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    DropThatAfterVerb(i);
  }
}

void GerundSubject() {
  int start = 1;
  while (GetSpanish(start) == "¿"_cp437 || GetSpanish(start) == "¡"_cp437) {
    ++start;
  }
  if (!(HasTag(start, core::kInfinitiveTag) && HasTag(start, "{VERB}")) ||
      !GetEnglish(start).StartsWith("to ")) {
    return;
  }
  for (int j = start + 1; j <= core::WordCount(); ++j) {
    const Text spanish = GetSpanish(j);
    if (spanish == "," || spanish == "que" || spanish == "y" || HasTag(j, "{PUNCTUATION}")) {
      return;
    }
    if (!HasTag(j, "{VERB}") || HasTag(j, core::kInfinitiveTag)) {
      continue;
    }
    if (!HasTag(j, core::kPersonTags[2]) || HasTag(j, core::kPastParticipleTag) ||
        HasTag(j, core::kPresentParticipleTag)) {
      return;  // the verb of a subject that is an action is in the third person singular
    }
    SetEnglishForm(start, EnglishForm::kPresentParticiple);
    core::SetTags(j, GetTags(j) + "{GERUND SUBJECT}");
    return;
  }
}

void AgeWithBe(int i) {
  if (!HasTag(i, "{TENER}") || !HasTag(i, "{VERB}")) {
    return;
  }
  const auto is_years = [](int slot) {
    return GetSpanish(slot) == "año"_cp437 || GetSpanish(slot) == "años"_cp437;
  };
  // "¿cuántos años tienes?"
  if (is_years(i - 1) &&
      (GetSpanish(i - 2) == "cuántos"_cp437 || GetSpanish(i - 2) == "cuánto"_cp437)) {
    core::SetEnglish(i - 2, "how old");
    core::ClearSlot(i - 1);
    core::SetEnglish(i, "to be");
    return;
  }
  const int number = i + 1;
  if (!(HasTag(number, "{CARDINAL}") || GetSpanish(number) == "un") || !is_years(number + 1)) {
    return;
  }
  const Text amount = GetSpanish(number);
  const bool one = amount == "un" || amount == "uno" || amount == "1";
  core::SetEnglish(i, "to be");
  core::SetEnglish(number + 1, one ? "year old" : "years old");
  core::SetTags(number + 1, "{NOUN}");  // already plural: no "-s" is added
}

}  // namespace generate
