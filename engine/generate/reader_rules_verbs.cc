#include "engine/generate/reader_rules_verbs.h"

#include <algorithm>
#include <string_view>

#include "engine/core/sentence.h"
#include "engine/core/vocabulary.h"
#include "engine/generate/pronouns.h"

namespace generate {
namespace {

using core::Contains;
using core::GetEnglish;
using core::GetSpanish;
using core::GetTags;

bool HasTag(int slot, std::string_view tag) {
  return Contains(tag, GetTags(slot).view());
}

// An infinitive that the verb-phrase pass has still to render (it carries "{VERB}"), or one that
// an idiom rule has taken over (its tags lost "{VERB}" but it kept its English infinitive).
bool IsInfinitiveSlot(int slot) {
  return HasTag(slot, core::kInfinitiveTag);
}

// The person that the subject of the phrase has: the auxiliary carries it when there is one.
PersonNumber SubjectPerson(const VerbPhrase& phrase) {
  return phrase.auxiliary ? phrase.auxiliary_person : phrase.verb_person;
}

TenseTag FiniteTense(const VerbPhrase& phrase) {
  return phrase.auxiliary ? phrase.auxiliary_tense : phrase.verb_tense;
}

bool IsFinite(TenseTag tense) {
  switch (tense) {
    case TenseTag::kPresent:
    case TenseTag::kImperfect:
    case TenseTag::kPreterit:
    case TenseTag::kFuture:
    case TenseTag::kConditional:
    case TenseTag::kPresentSubjunctive:
    case TenseTag::kImperfectSubjunctive:
      return true;
    default:
      return false;
  }
}

// The first of the "a/b" alternatives of a text.
Text FirstAlternative(const Text& text) {
  const int slash = text.Find('/');
  return slash < 0 ? text : text.Substr(0, slash);
}

// The Spanish verbs whose clitics usually belong to the infinitive that follows them, by their
// dictionary English ("querer" is "to want"): modals and verbs of intention, not verbs of
// perception or causing ("lo vi salir", "me hace reír"), whose clitic is their own object.
bool TakesClimbingClitics(const VerbPhrase& phrase) {
  if (HasTag(phrase.verb_slot, "{PODER}")) {
    return true;
  }
  const Text base = FirstAlternative(BaseForm(phrase.verb_english));
  // clang-format off
  constexpr std::string_view kVerbs[] = {
      "want", "have to", "need", "know", "be used to", "try", "hope", "wish", "intend", "prefer",
      "plan", "must", "should",
  };
  // clang-format on
  return std::find(std::begin(kVerbs), std::end(kVerbs), base.view()) != std::end(kVerbs);
}

// The leftmost slot that the phrase absorbed.
int FirstAbsorbedSlot(const VerbPhrase& phrase) {
  int first = phrase.verb_slot;
  for (int slot : {phrase.negation_slot, phrase.subject_slot, phrase.reflexive_slot,
                   phrase.indirect_slot, phrase.direct_slot, phrase.auxiliary_slot}) {
    if (slot > 0) {
      first = std::min(first, slot);
    }
  }
  return first;
}

// The auxiliaries after which English puts the subject of a question.
bool IsAuxiliaryWord(const Text& word) {
  // clang-format off
  constexpr std::string_view kWords[] = {
      "am", "is", "are", "is/are", "was", "were", "do", "does", "does/do", "did", "have", "has",
      "have/has", "had", "will", "would", "can", "could", "shall", "should", "must", "may",
      "might", "cannot",
  };
  // clang-format on
  return std::find(std::begin(kWords), std::end(kWords), word.view()) != std::end(kWords);
}

}  // namespace

// The accented letters are the code page 437 bytes.
bool IsQuestionWord(const Text& spanish) {
  const int blank = spanish.FindLast(" ");
  const Text word = blank < 0 ? spanish : spanish.Substr(blank + 1);
  // clang-format off
  constexpr std::string_view kWords[] = {
      "qu\x82",      "qui\x82n",    "qui\x82nes", "cu\xA0l",      "cu\xA0les",   "d\xA2nde",
      "ad\xA2nde",   "cu\xA0ndo",   "c\xA2mo",    "cu\xA0nto",    "cu\xA0nta",   "cu\xA0ntos",
      "cu\xA0ntas",
  };
  // clang-format on
  return std::find(std::begin(kWords), std::end(kWords), word.view()) != std::end(kWords);
}

Text WithoutLeadingTo(const Text& english) {
  Text result;
  int from = 0;
  while (from <= english.size()) {
    int slash = english.Find('/', from);
    if (slash < 0) {
      slash = english.size();
    }
    Text part = english.Substr(from, slash - from);
    if (part.StartsWith("to ")) {
      part = part.Substr(3);
    }
    if (from > 0) {
      result += '/';
    }
    result += part;
    from = slash + 1;
  }
  return result;
}

bool PhraseIsPluralAt(int slot) {
  for (int j = slot; j < slot + 4; ++j) {
    const Text tags = GetTags(j);
    if (Contains("{PLURAL}", tags.view())) {
      return true;
    }
    if (Contains("{CARDINAL}", tags.view())) {
      const Text number = GetSpanish(j);
      return !(number == "un" || number == "uno" || number == "una" || number == "1");
    }
    if (tags.empty() || Contains("{NOUN}", tags.view()) || Contains("{PROPER NOUN}", tags.view())) {
      return false;
    }
  }
  return false;
}

bool ExistentialVerbPart(VerbPhrase& phrase) {
  const PersonNumber person = phrase.verb_person;
  if (!HasTag(phrase.verb_slot, "{HABER}") || phrase.auxiliary || phrase.subject_pronoun ||
      phrase.subject_phrase || !(person == 3 || person == 1)) {
    return false;
  }
  const bool plural = PhraseIsPluralAt(phrase.verb_slot + 1);
  Text be;
  switch (phrase.verb_tense) {
    case TenseTag::kPresent:
    case TenseTag::kPresentSubjunctive:
      be = plural ? "are" : "is";
      break;
    case TenseTag::kImperfect:
    case TenseTag::kPreterit:
    case TenseTag::kImperfectSubjunctive:
      be = plural ? "were" : "was";
      break;
    case TenseTag::kFuture:
      be = "will be";
      break;
    case TenseTag::kConditional:
      be = "would be";
      break;
    default:
      return false;
  }
  if (phrase.negation) {
    const int blank = be.Find(' ');
    be = blank < 0 ? be + " not" : be.Substr(0, blank) + " not" + be.Substr(blank);
  }
  core::JoinWords(phrase.phrase, be);
  phrase.subject_override = "there";
  return true;
}

bool ModalVerbPart(VerbPhrase& phrase) {
  if (phrase.auxiliary) {
    return false;
  }
  const bool infinitive_follows = IsInfinitiveSlot(phrase.verb_slot + 1);
  Text modal;
  if (HasTag(phrase.verb_slot, "{PODER}")) {
    switch (phrase.verb_tense) {
      case TenseTag::kPresent:
      case TenseTag::kPresentSubjunctive:
        modal = phrase.negation ? "cannot" : "can";
        break;
      case TenseTag::kImperfect:
      case TenseTag::kPreterit:
      case TenseTag::kConditional:
      case TenseTag::kImperfectSubjunctive:
        modal = phrase.negation ? "could not" : "could";
        break;
      default:
        return false;
    }
  } else if (phrase.verb_spanish == "deber" && infinitive_follows) {
    switch (phrase.verb_tense) {
      case TenseTag::kPresent:
        modal = "must";
        break;
      case TenseTag::kConditional:
      case TenseTag::kImperfectSubjunctive:
        modal = "should";
        break;
      default:
        return false;
    }
    if (phrase.negation) {
      modal += " not";
    }
  } else {
    return false;
  }
  core::JoinWords(phrase.phrase, modal);
  if (infinitive_follows) {
    core::SetEnglish(phrase.verb_slot + 1, WithoutLeadingTo(GetEnglish(phrase.verb_slot + 1)));
  }
  return true;
}

bool PronounSubjectStandsBefore(const VerbPhrase& phrase) {
  if (phrase.subject_pronoun || phrase.subject_phrase) {
    return false;
  }
  const int before_slot = FirstAbsorbedSlot(phrase) - 1;
  const Text before = GetSpanish(before_slot);
  // Singular pronouns take the third person singular, plural ones the third person plural.
  // clang-format off
  constexpr std::string_view kSingular[] = {
      "esto", "eso", "aquello", "alguien", "nadie", "algo", "nada", "todo", "cada uno",
      "cada una", "alguno", "alguna", "ninguno", "ninguna", "cualquiera", "todo el mundo",
  };
  constexpr std::string_view kPlural[] = {
      "todos", "todas", "ambos", "ambas", "algunos", "algunas", "muchos", "muchas", "pocos",
      "pocas", "varios", "varias", "otros", "otras",
  };
  // The same as the lookup phase leaves them: reduced to the singular, with "{PLURAL}".
  constexpr std::string_view kPluralReduced[] = {
      "todo", "toda", "ambo", "alguno", "alguna", "mucho", "mucha", "poco", "poca", "vario",
      "otro", "otra",
  };
  // clang-format on
  const PersonNumber person = SubjectPerson(phrase);
  const auto listed = [&before](const auto& words) {
    return std::find(std::begin(words), std::end(words), before.view()) != std::end(words);
  };
  const bool plural = HasTag(before_slot, "{PLURAL}");
  return (person == 3 && !plural && listed(kSingular)) ||
         (person == 6 && (listed(kPlural) || (plural && listed(kPluralReduced))));
}

bool IsImpersonalVerb(VerbPhrase& phrase) {
  if (phrase.subject_pronoun || phrase.subject_phrase || SubjectPerson(phrase) != 3) {
    return false;
  }
  const Text verb = phrase.verb_spanish;
  // clang-format off
  constexpr std::string_view kWeather[] = {"llover", "nevar", "granizar", "tronar", "lloviznar"};
  constexpr std::string_view kWeatherNouns[] = {
      "fr\xA1o", "calor", "sol", "viento", "fresco", "buen", "mal", "bueno", "malo",
  };
  // clang-format on
  const auto listed = [](const auto& words, const Text& word) {
    return std::find(std::begin(words), std::end(words), word.view()) != std::end(words);
  };
  if (listed(kWeather, verb)) {
    return true;
  }
  // "me parece", "no le importa": the clitic is the person it seems or matters to.
  const auto clitic_to_indirect = [&phrase] {
    if (phrase.direct && !phrase.indirect && phrase.direct_code != 21 && phrase.direct_code != 22 &&
        phrase.direct_code != 23 && phrase.direct_code != 24) {
      phrase.indirect = true;
      phrase.indirect_code = phrase.direct_code;
      phrase.indirect_slot = phrase.direct_slot;
      phrase.direct = false;
      phrase.direct_code = kNoPronoun;
      phrase.direct_slot = -1;
    }
  };
  if (verb == "parecer") {
    phrase.verb_english = "to seem";
    clitic_to_indirect();
    return true;
  }
  if (verb == "importar" && (phrase.direct || phrase.indirect || phrase.negation)) {
    phrase.verb_english = "to matter";  // "no importa", "me importa"
    clitic_to_indirect();
    return true;
  }
  if (HasTag(phrase.verb_slot, "{HACER}") && !phrase.auxiliary &&
      listed(kWeatherNouns, GetSpanish(phrase.verb_slot + 1))) {
    phrase.verb_english = "to be";  // "hace frío": "it is cold"
    return true;
  }
  return false;
}

bool LikerIsSubject(VerbPhrase& phrase) {
  if (!(phrase.verb_spanish == "gustar" || phrase.verb_spanish == "encantar")) {
    return false;
  }
  // "a él le gusta": the pronoun after "a" was taken for the subject; it names the liker.
  const bool liker_after_a = phrase.subject_pronoun && GetSpanish(phrase.subject_slot - 1) == "a";
  if (phrase.subject_pronoun && !liker_after_a) {
    return false;
  }
  PronounCode liker = kNoPronoun;
  if (phrase.indirect) {
    liker = phrase.indirect_code;
  } else if (phrase.direct) {
    liker = phrase.direct_code;
  }
  PersonNumber liker_person = kNoPerson;
  switch (liker) {
    case 14:
      liker_person = 1;
      break;
    case 15:
      liker_person = 2;
      break;
    case 19:
      liker_person = 3;
      break;
    case 17:
      liker_person = 4;
      break;
    case 18:
      liker_person = 5;
      break;
    case 20:
      liker_person = 6;
      break;
    default:
      return false;
  }
  // What is liked: the verb's own person, when it is a person ("me gustas": "you").
  switch (phrase.verb_person) {
    case 1:
      phrase.object_override = "me";
      break;
    case 2:
    case 5:
      phrase.object_override = "you";
      break;
    case 4:
      phrase.object_override = "us";
      break;
    default:
      break;
  }
  phrase.verb_person = liker_person;
  phrase.direct_code = kNoPronoun;
  phrase.indirect_code = kNoPronoun;
  phrase.reading = ThirdPersonReading::kHe;

  if (liker_after_a) {
    core::ClearSlot(phrase.subject_slot - 1);
    phrase.subject_override = SubjectPronounEnglish(phrase.subject_code);
    phrase.reading = phrase.subject_code == 6 ? ThirdPersonReading::kYou : ThirdPersonReading::kHe;
    return true;
  }
  // The liker named before the clitic: "a Tom le gusta", "a mí me gusta".
  const int before = FirstAbsorbedSlot(phrase) - 1;
  const PronounCode named = PrepositionalPronounCode(GetSpanish(before));
  if (named != kNoPronoun && GetSpanish(before - 1) == "a") {
    phrase.subject_override = named == 25   ? Text("I")
                              : named == 26 ? Text("you")
                                            : SubjectPronounEnglish(named);
    phrase.doubled_object = false;
    if (named == 6) {
      phrase.reading = ThirdPersonReading::kYou;  // "a usted le gusta": "you like"
    }
    core::ClearSlot(before);
    core::ClearSlot(before - 1);
    return true;
  }
  for (int start = before; start >= 1 && start >= before - 3; --start) {
    if (NounPhraseLength(start) == before - start + 1 && GetSpanish(start - 1) == "a") {
      phrase.subject_phrase = true;  // the noun phrase is the liker
      core::ClearSlot(start - 1);
      return true;
    }
  }
  if (phrase.subject_phrase) {
    // A noun phrase further left is no liker of this verb ("el té me gusta": "I like").
    phrase.subject_phrase = false;
  }
  return true;
}

void SubjunctiveAsIndicative(VerbPhrase& phrase) {
  TenseTag& tense = phrase.auxiliary ? phrase.auxiliary_tense : phrase.verb_tense;
  PersonNumber& person = phrase.auxiliary ? phrase.auxiliary_person : phrase.verb_person;
  if (tense == TenseTag::kPresentSubjunctive) {
    if (GetSpanish(1) != "aunque") {
      tense = TenseTag::kPresent;
    }
  } else if (tense == TenseTag::kImperfectSubjunctive) {
    tense = TenseTag::kPreterit;
  } else {
    return;
  }
  if (person == 1 && !phrase.subject_pronoun) {
    person = 3;
  }
}

void ReadAmbiguousPersonFromClitics(VerbPhrase& phrase) {
  const bool has_me = (phrase.direct && phrase.direct_code == 14) ||
                      (phrase.indirect && phrase.indirect_code == 14);
  if (!has_me || phrase.subject_pronoun) {
    return;
  }
  const auto third_if_ambiguous = [](TenseTag tense, PersonNumber& person) {
    if (person == 1 &&
        (tense == TenseTag::kImperfect || tense == TenseTag::kConditional ||
         tense == TenseTag::kPresentSubjunctive || tense == TenseTag::kImperfectSubjunctive)) {
      person = 3;
    }
  };
  if (phrase.auxiliary) {
    third_if_ambiguous(phrase.auxiliary_tense, phrase.auxiliary_person);
  } else {
    third_if_ambiguous(phrase.verb_tense, phrase.verb_person);
  }
}

bool DoSupportedVerbPart(VerbPhrase& phrase) {
  if (!phrase.question && !phrase.negation) {
    return false;
  }
  if (AfterBe(phrase.verb_english)) {
    return false;  // "be" is its own auxiliary: "is it?", "is not"
  }
  Text auxiliary;
  switch (phrase.verb_tense) {
    case TenseTag::kPresent:
      auxiliary = PresentOfDo(phrase.verb_person, phrase.reading);
      break;
    case TenseTag::kPreterit:
      auxiliary = "did";
      break;
    case TenseTag::kImperfect:
    case TenseTag::kImperfectSubjunctive:
      // The progressive "was eating" has its auxiliary already; a verb of state has none.
      if (!IsStateVerb(phrase.verb_english)) {
        return false;
      }
      auxiliary = "did";
      break;
    default:
      return false;
  }
  core::JoinWords(phrase.phrase,
                  auxiliary + (phrase.negation ? " not " : " ") + BaseForm(phrase.verb_english));
  return true;
}

void DropPronominalClitics(VerbPhrase& phrase) {
  const PersonNumber person = SubjectPerson(phrase);
  if (!IsFinite(FiniteTense(phrase)) || phrase.reflexive) {
    return;
  }
  const auto own_person = [&phrase, person](PronounCode code) {
    switch (code) {
      case 14:  // me
        return person == 1;
      case 15:  // te
        return person == 2;
      case 17:  // nos
        return person == 4;
      case 18:  // os
        return person == 5;
      case 16:  // se, unless it stands for "le" before a direct pronoun
        return !phrase.direct && (person == 3 || person == 6);
      default:
        return false;
    }
  };
  const bool has_placeholder = phrase.verb_english.Find("onesself") >= 0;
  const auto drop = [&](bool& is_set, PronounCode& code, int& slot) {
    if (!is_set || !own_person(code)) {
      return;
    }
    if (has_placeholder) {
      phrase.reflexive = true;
      phrase.reflexive_code = code;
      phrase.reflexive_slot = slot;
      is_set = false;
      slot = -1;
    }
    code = kNoPronoun;  // still absorbed through its slot, rendered as nothing
  };
  drop(phrase.direct, phrase.direct_code, phrase.direct_slot);
  if (!phrase.reflexive) {
    drop(phrase.indirect, phrase.indirect_code, phrase.indirect_slot);
  }
}

bool MoveCliticsToInfinitive(VerbPhrase& phrase) {
  const int infinitive = phrase.verb_slot + 1;
  if (!IsInfinitiveSlot(infinitive) || !IsFinite(phrase.verb_tense) || phrase.auxiliary ||
      !TakesClimbingClitics(phrase)) {
    return false;
  }
  Text pronouns;
  // An object noun phrase after the infinitive is the object itself; the pronoun only doubles it.
  if (NounPhraseLength(infinitive + 1) == -1) {
    pronouns = DirectObjectEnglish(phrase.direct_code);
  }
  if (!phrase.doubled_object) {
    const Text indirect = IndirectObjectEnglish(phrase.indirect_code);
    if (!indirect.empty()) {
      pronouns = pronouns.empty() ? indirect : pronouns + " " + indirect;
    }
  }
  if (!pronouns.empty()) {
    core::SetEnglish(infinitive, GetEnglish(infinitive) + " " + pronouns);
  }
  return true;
}

bool OpensQuestion(const VerbPhrase& phrase) {
  bool nouns_need_question_word = false;
  for (int k = FirstAbsorbedSlot(phrase) - 1; k >= 1; --k) {
    const Text spanish = GetSpanish(k);
    if (spanish.empty()) {
      continue;  // cleared by a rule of this phrase ("¿a usted le gusta...?")
    }
    if (spanish == "\xA8") {
      return !nouns_need_question_word;
    }
    if (IsQuestionWord(spanish)) {
      nouns_need_question_word = false;
    } else if (HasTag(k, "{NOUN}") || HasTag(k, "{ADJECTIVE}")) {
      nouns_need_question_word = true;  // "¿qué tipo de cebo usaste?"
    } else if (!(HasTag(k, "{PREPOSITION}") || HasTag(k, "{ADVERB}") || spanish == "y" ||
                 spanish == "pero" || spanish == "o" || spanish == "e")) {
      return false;  // a verb, a "que", a comma: the verb belongs to a clause of its own
    }
  }
  return false;
}

bool QuestionWordIsSubject(const VerbPhrase& phrase) {
  const int before_slot = FirstAbsorbedSlot(phrase) - 1;
  const Text before = GetSpanish(before_slot);
  const PersonNumber person = SubjectPerson(phrase);
  return !phrase.subject_pronoun && (person == 3 || person == 6) &&
         (before == "qui\x82n" || before == "qui\x82nes");
}

void PreferYouInQuestion(VerbPhrase& phrase) {
  if (!phrase.subject_pronoun && !phrase.subject_phrase &&
      phrase.reading == ThirdPersonReading::kEither && SubjectPerson(phrase) == 3) {
    phrase.reading = ThirdPersonReading::kYou;
  }
}

Text QuestionSubjectText(const VerbPhrase& phrase, const Text& subject) {
  if (phrase.subject_pronoun) {
    return subject;
  }
  if (subject == "he/she/it/you") {
    return "you/he/she/it";
  }
  if (subject == "I/he/she/you") {
    return "you/I/he/she";
  }
  return subject;
}

bool PutSubjectAfterAuxiliary(VerbPhrase& phrase, const Text& subject) {
  const Text& text = phrase.phrase;
  const int blank = text.Find(' ');
  const Text first = blank < 0 ? text : text.Substr(0, blank);
  if (!IsAuxiliaryWord(first)) {
    return false;
  }
  phrase.phrase = blank < 0 ? first + " " + subject : first + " " + subject + text.Substr(blank);
  return true;
}

}  // namespace generate
