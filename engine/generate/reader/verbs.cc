#include "engine/generate/reader/verbs.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/cp437_literal.h"
#include "engine/core/sentence.h"
#include "engine/core/vocabulary.h"
#include "engine/generate/pronouns.h"
#include "engine/generate/reader/nouns.h"
#include "engine/generate/verb_inflection.h"

using core::operator""_cp437;

namespace generate {
namespace {

using core::Contains;
using core::GetEnglish;
using core::GetSpanish;
using core::GetTags;
using core::HasTag;

// An infinitive that the verb-phrase pass has still to render (it carries "{VERB}"), or one that
// an idiom rule has taken over (its tags lost "{VERB}" but it kept its English infinitive), by its
// "{INFINITIVE}" tag alone.
bool IsTaggedInfinitive(int slot) {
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

// The auxiliaries after which English puts the subject of a question (the noun rules'
// IsAuxiliaryBeforeAdverb is another set: where an adverb goes).
bool IsQuestionAuxiliary(const Text& word) {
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
      "qué"_cp437,      "quién"_cp437,    "quiénes"_cp437, "cuál"_cp437,      "cuáles"_cp437,   "dónde"_cp437,
      "adónde"_cp437,   "cuándo"_cp437,   "cómo"_cp437,    "cuánto"_cp437,    "cuánta"_cp437,   "cuántos"_cp437,
      "cuántas"_cp437,
  };
  // clang-format on
  return std::find(std::begin(kWords), std::end(kWords), word.view()) != std::end(kWords);
}

Text AttachedPronounsEnglish(const Text& tags, const Text& verb_english) {
  const int blank = verb_english.FindLast(" ");
  const Text last_word = blank < 0 ? Text() : verb_english.Substr(blank + 1);
  struct Attached {
    std::string_view tag;
    PronounCode code;
  };
  // clang-format off
  constexpr Attached kAttached[] = {
      {"{ME}", 14}, {"{TE}", 15}, {"{LO}", 21}, {"{LA}", 22}, {"{LE}", 19}, {"{NOS}", 17},
      {"{OS}", 18}, {"{LOS}", 23}, {"{LAS}", 24}, {"{LES}", 20},
  };
  // clang-format on
  for (const Attached& attached : kAttached) {
    if (!Contains(attached.tag, tags.view())) {
      continue;
    }
    // "les" is the indirect "to them", which English says as a plain object after the verb.
    Text english = attached.code == 20 ? Text("them") : DirectObjectEnglish(attached.code);
    if (Contains("{SE}", tags.view())) {
      english = english + " " + IndirectObjectEnglish(16);  // "se" stands for "le" here
    }
    for (int from = 0; from <= english.size();) {
      int slash = english.Find('/', from);
      if (slash < 0) {
        slash = english.size();
      }
      if (!last_word.empty() && english.Substr(from, slash - from) == last_word) {
        return Text();
      }
      from = slash + 1;
    }
    return english;
  }
  return Text();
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
  // "existir" with its subject after it says the same: "existen procesos" -> "there are
  // processes", "no existe relación" -> "there is not relation".
  const int after = phrase.verb_slot + 1;
  const bool exists = phrase.verb_spanish == "existir" && !phrase.auxiliary &&
                      !phrase.subject_pronoun && !phrase.direct && !phrase.indirect &&
                      (person == 3 || person == 6) &&
                      (HasTag(after, "{NOUN}") || HasTag(after, "{DEFINITE ARTICLE}") ||
                       HasTag(after, "{INDEFINITE ARTICLE}") || HasTag(after, "{CARDINAL}") ||
                       HasTag(after, "{ADJECTIVE}")) &&
                      !HasTag(after, "{VERB}") && PhraseIsPluralAt(after) == (person == 6);
  // A noun phrase before it is no subject: "haber" that exists has none ("en casa había...").
  if (!exists && (!HasTag(phrase.verb_slot, "{HABER}") || phrase.auxiliary ||
                  phrase.subject_pronoun || !(person == 3 || person == 1))) {
    return false;
  }
  // "he" is the first person alone; only the forms shared with the third can be "there was".
  if (!exists && person == 1 &&
      (phrase.verb_tense == TenseTag::kPresent || phrase.verb_tense == TenseTag::kPreterit ||
       phrase.verb_tense == TenseTag::kFuture)) {
    return false;
  }
  // A participle after it, one the lookup did not know as a verb ("ha caducado", "se ha casado",
  // "he ya comido"), makes it the auxiliary "have".
  int next = phrase.verb_slot + 1;
  while (HasTag(next, "{ADVERB}") && !HasTag(next, "{NOUN}")) {
    ++next;
  }
  const Text word = GetSpanish(next);
  // clang-format off
  constexpr std::string_view kIrregularParticiples[] = {
      "dicho", "hecho", "escrito", "puesto", "visto", "vuelto", "muerto", "abierto", "roto",
      "cubierto", "descubierto", "devuelto", "impreso", "satisfecho", "resuelto", "frito",
  };
  // clang-format on
  const bool participle_like =
      word.EndsWith("ado") || word.EndsWith("ido") || word.EndsWith("ada") ||
      word.EndsWith("ida") || word.EndsWith("ados") || word.EndsWith("idos") ||
      std::find(std::begin(kIrregularParticiples), std::end(kIrregularParticiples), word.view()) !=
          std::end(kIrregularParticiples);
  if (!exists && (GetTags(next).empty() || HasTag(next, "{VERB}") ||
                  HasTag(next, core::kPastParticipleTag) || participle_like)) {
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
    // Before a noun without a determiner the negation is "no", after the whole of "be": "no
    // había agua" -> "there was no water", "no habrá clase" -> "there will be no class".
    const int blank = be.Find(' ');
    if (HasTag(after, "{NOUN}")) {
      be += " no";
    } else {
      be = blank < 0 ? be + " not" : be.Substr(0, blank) + " not" + be.Substr(blank);
    }
  }
  core::JoinWords(phrase.phrase, be);
  phrase.subject_override = "there";
  return true;
}

int ChainPerfectProgressive(VerbPhrase& phrase, int b) {
  if (phrase.verb_tense != TenseTag::kPresentParticiple ||
      phrase.auxiliary_tense != TenseTag::kPastParticiple ||
      !HasTag(phrase.auxiliary_slot, "{ESTAR}") || !HasTag(b, "{HABER}") ||
      !IsAuxiliaryAt(b, ReaderVerbPhrases())) {
    return b;
  }
  phrase.chained_auxiliary_slot = phrase.auxiliary_slot;
  phrase.auxiliary_slot = b;
  const Text tags = GetTags(b);
  phrase.auxiliary_tense = TenseTagOf(tags);
  phrase.auxiliary_person = PersonNumberOf(tags);
  phrase.auxiliary_spanish = GetSpanish(b);
  phrase.verb_english =
      "to be " + InflectEnglishVerb(EnglishForm::kPresentParticiple, 0, phrase.verb_english);
  phrase.verb_tense = TenseTag::kPastParticiple;
  return b - 1;
}

bool ModalVerbPart(VerbPhrase& phrase) {
  if (phrase.auxiliary) {
    return false;
  }
  const bool infinitive_follows = IsTaggedInfinitive(phrase.verb_slot + 1);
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

// The person of the subject, where a form shared by the first and the third person counts as
// the third: a word before it that can be a subject makes it one ("nadie esperaba").
PersonNumber ThirdIfShared(const VerbPhrase& phrase) {
  const PersonNumber person = SubjectPerson(phrase);
  const TenseTag tense = FiniteTense(phrase);
  const bool shared = tense == TenseTag::kImperfect || tense == TenseTag::kConditional ||
                      tense == TenseTag::kPresentSubjunctive ||
                      tense == TenseTag::kImperfectSubjunctive;
  return person == 1 && shared && !phrase.subject_pronoun ? PersonNumber{3} : person;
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
      "cada una", "alguno", "alguna", "ninguno", "ninguna", "cualquiera", "todo el mundo", "uno",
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
  const PersonNumber person = ThirdIfShared(phrase);
  const auto listed = [&before](const auto& words) {
    return std::find(std::begin(words), std::end(words), before.view()) != std::end(words);
  };
  const bool plural = HasTag(before_slot, "{PLURAL}");
  return (person == 3 && !plural && listed(kSingular)) ||
         (person == 6 && (listed(kPlural) || (plural && listed(kPluralReduced))));
}

bool IsImpersonalVerb(VerbPhrase& phrase) {
  if (HasTag(phrase.verb_slot, kImpersonalTag) && !phrase.subject_pronoun) {
    phrase.subject_phrase = false;
    return true;
  }
  if (phrase.subject_pronoun || phrase.subject_phrase || SubjectPerson(phrase) != 3) {
    return false;
  }
  const Text verb = phrase.verb_spanish;
  // clang-format off
  constexpr std::string_view kWeather[] = {"llover", "nevar", "granizar", "tronar", "lloviznar"};
  constexpr std::string_view kWeatherNouns[] = {
      "frío"_cp437, "calor", "sol", "viento", "fresco", "buen", "mal", "bueno", "malo",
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
  if (verb == "hay que" || verb == "haber que") {
    // "hay que comer": an obligation of anyone, "you have to eat".
    phrase.verb_english = "to have";
    phrase.reading = ThirdPersonReading::kYou;
    phrase.subject_override = "you";
    return false;
  }
  if (verb == "importar" && (phrase.direct || phrase.indirect || phrase.negation)) {
    phrase.verb_english = "to matter";  // "no importa", "me importa"
    clitic_to_indirect();
    return true;
  }
  // "hace falta": "it is necessary".
  if (HasTag(phrase.verb_slot, "{HACER}") && !phrase.auxiliary &&
      GetSpanish(phrase.verb_slot + 1) == "falta") {
    phrase.verb_english = "to be necessary";
    core::SetEnglish(phrase.verb_slot + 1, Text());
    clitic_to_indirect();
    return true;
  }
  // "resulta que": "it turns out that"; "basta" before an infinitive or "con": "it is enough".
  const Text next = GetSpanish(phrase.verb_slot + 1);
  if (verb == "resultar" && next == "que" && !phrase.direct && !phrase.indirect) {
    phrase.verb_english = "to turn out";
    return true;
  }
  if (verb == "bastar" && (next == "con" || IsTaggedInfinitive(phrase.verb_slot + 1))) {
    phrase.verb_english = "to be enough";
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
  // What is liked: the verb's own person, when it is a person ("me gustas": "you"). The
  // imperfect, the conditional and the subjunctives share the first person with the third and
  // their tags name the first: what "le gustaría" likes is a thing, not "me".
  const TenseTag tense = phrase.verb_tense;
  const bool shared = tense == TenseTag::kImperfect || tense == TenseTag::kConditional ||
                      tense == TenseTag::kPresentSubjunctive ||
                      tense == TenseTag::kImperfectSubjunctive;
  switch (phrase.verb_person) {
    case 1:
      if (!shared) {
        phrase.object_override = "me";
      }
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
  if (shared && liker_person == 3) {
    phrase.subject_override = "he/she/it/you";  // "le gustaría": the form says "I/he/she"
  }
  return true;
}

bool WishWithInfinitive(VerbPhrase& phrase) {
  const TenseTag tense = phrase.auxiliary ? phrase.auxiliary_tense : phrase.verb_tense;
  if (!(tense == TenseTag::kPresentSubjunctive || tense == TenseTag::kImperfectSubjunctive) ||
      phrase.auxiliary) {
    return false;
  }
  const int que = FirstAbsorbedSlot(phrase) - 1;
  const int wish = que - 1;
  if (GetSpanish(que) != "que" || !(GetTags(wish).empty() || HasTag(wish, "{PHRASE}"))) {
    return false;  // the verb before must be a built phrase, or "me gustaría"
  }
  const Text spanish = GetSpanish(wish);
  const int blank = spanish.FindLast(" ");
  const Text verb = blank < 0 ? spanish : spanish.Substr(blank + 1);
  // clang-format off
  constexpr std::string_view kWishes[] = {
      "querer", "pedir", "decir", "necesitar", "preferir", "gustaría"_cp437, "rogar", "mandar",
      "ordenar", "permitir", "dejar",
  };
  // clang-format on
  const Text wish_english = core::Trim(GetEnglish(wish));
  if (std::find(std::begin(kWishes), std::end(kWishes), verb.view()) == std::end(kWishes) ||
      wish_english.StartsWith("to ")) {
    return false;  // "quiere decir que": the infinitive "decir" is no wish of its own
  }
  phrase.to_infinitive = true;
  // "me ordenó que barriera": the one told is the one who does it, "ordered me to sweep".
  const int blank_before_object = wish_english.FindLast(" ");
  const Text object = FirstAlternative(
      blank_before_object < 0 ? wish_english : wish_english.Substr(blank_before_object + 1));
  if (object == "me" || object == "you" || object == "him" || object == "her" || object == "us" ||
      object == "them") {
    phrase.subject_override = " ";  // no subject of its own
  }
  core::ClearSlot(que);
  return true;
}

Text ObjectFormOf(const Text& subject) {
  // clang-format off
  constexpr std::pair<std::string_view, std::string_view> kForms[] = {
      {"I", "me"}, {"he/it", "him/it"}, {"she/it", "her/it"}, {"we", "us"}, {"they", "them"},
      {"they/you", "them/you"}, {"he/she/it/you", "him/her/it/you"},
      {"I/he/she/you", "me/him/her/you"},
  };
  // clang-format on
  for (const auto& [subject_form, object_form] : kForms) {
    if (subject == subject_form) {
      return Text(object_form);
    }
  }
  return subject;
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

bool PronounStandsBeforeAdverbs(const VerbPhrase& phrase) {
  if (phrase.subject_pronoun || phrase.subject_phrase) {
    return false;
  }
  int k = FirstAbsorbedSlot(phrase) - 1;
  const int last_adverb = k;
  const auto opens_clause = [](int slot) {
    const Text spanish = core::LowerCase(GetSpanish(slot));
    return IsQuestionWord(spanish) || spanish == "como" || spanish == "cuando" ||
           spanish == "donde" || spanish == "mientras";
  };
  while (k >= 1 && HasTag(k, "{ADVERB}") && !opens_clause(k)) {
    --k;
  }
  // "a ella", "con él": an object
  if (GetSpanish(k - 1) == "a" || HasTag(k - 1, "{PREPOSITION}")) {
    return false;
  }
  const Text word = core::LowerCase(GetSpanish(k));
  const bool singular = word == "él"_cp437 || word == "ella";
  const bool plural = word == "ellos" || word == "ellas";
  const PersonNumber person = ThirdIfShared(phrase);
  return k < last_adverb && ((singular && person == 3) || (plural && person == 6));
}

bool UnknownNameStandsBefore(const VerbPhrase& phrase) {
  if (phrase.subject_pronoun || phrase.subject_phrase || phrase.doubled_object ||
      ThirdIfShared(phrase) != 3) {
    return false;
  }
  int k = FirstAbsorbedSlot(phrase) - 1;
  while (k >= 1 && HasTag(k, "{ADVERB}") && !IsQuestionWord(GetSpanish(k))) {
    --k;
  }
  const Text spanish = GetSpanish(k);
  if (k < 1 || !GetTags(k).empty() || !GetEnglish(k).StartsWith("[") || spanish.empty()) {
    return false;
  }
  // The reader lower-cases the first word of a sentence, so there any word will do. The second
  // word of a name follows the first ("Honza Pokorný").
  const bool opens_sentence = k == 1 || HasTag(k - 1, "{PUNCTUATION}");
  const char first = spanish.view()[0];
  const bool capital = (first >= 'A' && first <= 'Z') || core::HasFlag(k, core::InitialCap);
  const bool after_name = k > 1 && GetTags(k - 1).empty() && GetEnglish(k - 1).StartsWith("[") &&
                          (k - 1 == 1 || core::HasFlag(k - 1, core::InitialCap));
  return (opens_sentence || capital || after_name) && !HasTag(k - 1, "{PREPOSITION}");
}

bool SubjectBeforeAside(const VerbPhrase& phrase) {
  const PersonNumber person = ThirdIfShared(phrase);
  if (phrase.subject_pronoun || phrase.doubled_object || (person != 3 && person != 6)) {
    return false;
  }
  const int close = FirstAbsorbedSlot(phrase) - 1;
  if (GetSpanish(close) != ",") {
    return false;
  }
  // The aside: a few words without a verb or a clause of their own.
  int open = close - 1;
  while (open >= 1 && close - open <= 8 && GetSpanish(open) != "," && !HasTag(open, "{VERB}") &&
         !HasTag(open, "{PUNCTUATION}") && GetSpanish(open) != "que" &&
         !IsQuestionWord(GetSpanish(open))) {
    --open;
  }
  const int subject = open - 1;
  if (GetSpanish(open) != "," || open == close - 1 || subject < 1) {
    return false;
  }
  if (HasTag(subject, "{NOUN}")) {
    return HasTag(subject, "{PLURAL}") == (person == 6);
  }
  const Text spanish = GetSpanish(subject);
  const bool unknown_name =
      GetTags(subject).empty() && GetEnglish(subject).StartsWith("[") && !spanish.empty() &&
      (subject == 1 || (spanish.view()[0] >= 'A' && spanish.view()[0] <= 'Z'));
  return person == 3 && (HasTag(subject, "{PROPER NOUN}") || unknown_name);
}

bool IsVerbOfSaying(const VerbPhrase& phrase) {
  constexpr std::string_view kSaying[] = {
      "decir",    "afirmar",  "explicar",  "añadir"_cp437, "agregar",   "señalar"_cp437,
      "indicar",  "asegurar", "comentar",  "manifestar",   "declarar",  "precisar",
      "subrayar", "advertir", "sostener",  "insistir",     "reconocer", "admitir",
      "opinar",   "contar",   "preguntar", "responder",    "contestar", "recordar",
  };
  return std::find(std::begin(kSaying), std::end(kSaying), phrase.verb_spanish.view()) !=
         std::end(kSaying);
}

bool SpeakerFollowsVerbOfSaying(const VerbPhrase& phrase) {
  const PersonNumber person = ThirdIfShared(phrase);
  if (phrase.subject_pronoun || phrase.subject_phrase || (person != 3 && person != 6) ||
      !IsFinite(phrase.verb_tense) || !IsVerbOfSaying(phrase)) {
    return false;
  }
  int speaker = phrase.verb_slot + 1;
  if (HasTag(speaker, "{PROPER NOUN}")) {
    return person == 3;
  }
  if (!HasTag(speaker, "{DEFINITE ARTICLE}")) {
    return false;
  }
  ++speaker;
  while (HasTag(speaker, "{ADJECTIVE}") && !HasTag(speaker, "{NOUN}")) {
    ++speaker;
  }
  return NamesAPerson(speaker) && HasTag(speaker, "{PLURAL}") == (person == 6);
}

bool SubjectFollowsQuotation(const VerbPhrase& phrase) {
  const PersonNumber person = ThirdIfShared(phrase);
  if (phrase.subject_pronoun || (person != 3 && person != 6) || !IsFinite(phrase.verb_tense)) {
    return false;
  }
  int k = FirstAbsorbedSlot(phrase) - 1;
  if (GetSpanish(k) == ",") {
    --k;
  }
  bool closes = GetSpanish(k) == "»"_cp437;  // »
  int quotes = 0;
  for (int j = 1; j <= k; ++j) {
    quotes += GetSpanish(j) == "\"" ? 1 : 0;
  }
  if (GetSpanish(k) == "\"") {
    closes = quotes % 2 == 0;
  } else if (GetSpanish(k + 1) == "," && quotes % 2 == 1) {
    closes = IsVerbOfSaying(phrase);  // a quotation left open: '"Hablamos, dijo Tom.'
  }
  const int after = phrase.verb_slot + 1;
  const Text speaker = GetSpanish(after);
  return closes && (HasTag(after, "{PROPER NOUN}") || HasTag(after, "{NOUN}") ||
                    HasTag(after, "{DEFINITE ARTICLE}") || HasTag(after, "{INDEFINITE ARTICLE}") ||
                    NounPhraseLength(after) != -1 || speaker == "uno" || speaker == "una");
}

bool SubjectNounStandsBefore(const VerbPhrase& phrase) {
  if (phrase.subject_pronoun || phrase.subject_phrase || phrase.doubled_object) {
    return false;
  }
  const PersonNumber person = ThirdIfShared(phrase);
  if (person != 3 && person != 6) {
    return false;
  }
  int k = FirstAbsorbedSlot(phrase) - 1;
  while (k >= 1 && HasTag(k, "{ADVERB}") && !HasTag(k, "{NOUN}") &&
         !IsQuestionWord(GetSpanish(k))) {
    --k;
  }
  // Adjectives after the noun ("el hombre alto").
  for (int adjectives = 0; adjectives < 2 && HasTag(k, "{ADJECTIVE}") && !HasTag(k, "{NOUN}");
       ++adjectives) {
    --k;
  }
  if (!(HasTag(k, "{NOUN}") || HasTag(k, "{PROPER NOUN}"))) {
    return false;
  }
  if (HasTag(k, "{PLURAL}") != (person == 6)) {
    return false;  // "los niños come" is no subject and verb
  }
  // The start of its noun phrase, and what stands before it.
  const auto in_noun_phrase = [](int slot) {
    for (std::string_view tag :
         {"{NOUN}", "{PROPER NOUN}", "{ARTICLE}", "{DEFINITE ARTICLE}", "{INDEFINITE ARTICLE}",
          "{POSSESSIVE ADJECTIVE}", "{POSSESSIVE PRONOUN}", "{DEMONSTRATIVE ADJECTIVE}",
          "{ADJECTIVE}", "{CARDINAL}"}) {
      if (HasTag(slot, tag)) {
        return !HasTag(slot, "{PREPOSITION}");
      }
    }
    return false;
  };
  while (k > 1 && in_noun_phrase(k - 1)) {
    --k;
  }
  const Text before = GetSpanish(k - 1);
  // "¿qué día es hoy?": a noun after a question word is what the question asks for.
  return !(HasTag(k - 1, "{PREPOSITION}") || IsQuestionWord(before) || before == "a" ||
           before == "de" || before == "del" || before == "al" || before == "en" ||
           before == "con" || before == "por" || before == "para" || before == "sin");
}

bool SubjectWithComplementStandsBefore(const VerbPhrase& phrase) {
  if (phrase.subject_pronoun || phrase.subject_phrase || phrase.doubled_object) {
    return false;
  }
  const PersonNumber person = ThirdIfShared(phrase);
  if (person != 3 && person != 6) {
    return false;
  }
  const auto in_noun_phrase = [](int slot) {
    for (std::string_view tag :
         {"{NOUN}", "{PROPER NOUN}", "{DEFINITE ARTICLE}", "{INDEFINITE ARTICLE}",
          "{POSSESSIVE ADJECTIVE}", "{DEMONSTRATIVE ADJECTIVE}", "{ADJECTIVE}", "{CARDINAL}"}) {
      if (HasTag(slot, tag)) {
        return !HasTag(slot, "{PREPOSITION}") && !HasTag(slot, "{VERB}");
      }
    }
    return false;
  };
  int k = FirstAbsorbedSlot(phrase) - 1;
  while (k >= 1 && HasTag(k, "{ADVERB}") && !HasTag(k, "{NOUN}") &&
         !IsQuestionWord(GetSpanish(k))) {
    --k;
  }
  if (!in_noun_phrase(k)) {
    return false;
  }
  // "el precio del petróleo", "nuestro ambiente de trabajo": back over every "de" + noun phrase
  // to the noun phrase that heads them.
  bool complement = false;
  for (;;) {
    while (k > 1 && in_noun_phrase(k - 1)) {
      --k;
    }
    if (k > 2 && (GetSpanish(k - 1) == "de" || GetSpanish(k - 1) == "del") &&
        in_noun_phrase(k - 2)) {
      complement = true;
      k -= 2;
      continue;
    }
    break;
  }
  // The number is the head's ("dos de los bancos", "el precio de las casas").
  if (!complement || PhraseIsPluralAt(k) != (person == 6)) {
    return false;
  }
  const Text before = core::LowerCase(GetSpanish(k - 1));
  return !(HasTag(k - 1, "{PREPOSITION}") || IsQuestionWord(before) || before == "a" ||
           before == "de" || before == "del" || before == "al" || before == "en" ||
           before == "con" || before == "por" || before == "para" || before == "sin" ||
           before == "que");
}

bool RelativeSubjectStandsBefore(const VerbPhrase& phrase) {
  if (phrase.subject_pronoun || phrase.doubled_object) {
    return false;
  }
  // Adverbs may stand between "que" and the verb ("el que realmente preocupa"), adjectives and
  // a comma between the noun and "que" ("una empresa italiana que", "Citigroup, que").
  int que = FirstAbsorbedSlot(phrase) - 1;
  while (HasTag(que, "{ADVERB}") && GetSpanish(que) != "no" && !IsQuestionWord(GetSpanish(que))) {
    --que;
  }
  if (GetSpanish(que) == "lo que" && que == FirstAbsorbedSlot(phrase) - 1) {
    // "lo que motiva a Paclík", "lo que es bueno": "what motivates", "what is good". A name or
    // an article after the verb is mostly its subject ("lo que dice la gente"), and a form
    // shared with the first person or a verb before another verb or the end of the clause
    // mostly has a subject of its own ("lo que quería", "lo que pudo hacer", "lo que hace,").
    const int next = phrase.verb_slot + 1;
    const TenseTag tense = phrase.auxiliary ? phrase.auxiliary_tense : phrase.verb_tense;
    const bool shared = tense == TenseTag::kImperfect || tense == TenseTag::kConditional ||
                        tense == TenseTag::kPresentSubjunctive ||
                        tense == TenseTag::kImperfectSubjunctive;
    return SubjectPerson(phrase) == 3 && !shared && !HasTag(next, "{PROPER NOUN}") &&
           !HasTag(next, "{DEFINITE ARTICLE}") && !HasTag(next, "{PUNCTUATION}") &&
           !GetSpanish(next).empty() && !HasTag(next, "{VERB}") && !phrase.direct &&
           !phrase.indirect;
  }
  // "quien dirige un banco", "Watson, quien dirigió": "quien" is the subject of its verb, unless
  // a preposition makes it the object ("con quien habló").
  if ((GetSpanish(que) == "quien" || GetSpanish(que) == "quienes") &&
      !HasTag(que - 1, "{PREPOSITION}") && GetSpanish(que - 1) != "a") {
    const PersonNumber who = ThirdIfShared(phrase);
    return who == (GetSpanish(que) == "quien" ? 3 : 6);
  }
  if (GetSpanish(que) != "que" || GetEnglish(que).StartsWith("than")) {
    return false;  // "la chica más linda que jamás haya visto": a comparison
  }
  const PersonNumber person = ThirdIfShared(phrase);
  int antecedent = que - 1;
  if (GetSpanish(antecedent) == ",") {
    --antecedent;
  }
  for (int adjectives = 0;
       adjectives < 2 && HasTag(antecedent, "{ADJECTIVE}") && !HasTag(antecedent, "{NOUN}");
       ++adjectives) {
    --antecedent;
  }
  const Text word = GetSpanish(antecedent);
  const bool plural = HasTag(antecedent, "{PLURAL}");
  if (word == "alguien" || word == "nadie" || word == "algo" || word == "nada") {
    return person == 3;
  }
  // "el que", "la que": the one that
  if (antecedent == que - 1 && (word == "el" || word == "la")) {
    return person == 3;
  }
  if (antecedent == que - 1 && (word == "los" || word == "las")) {
    return person == 6;
  }
  // A name the dictionaries lack is written with its capital: "Rajchl, que ha dicho".
  const bool unknown_name = GetTags(antecedent).empty() &&
                            core::HasFlag(antecedent, core::InitialCap) &&
                            GetEnglish(antecedent).StartsWith("[");
  if (!(HasTag(antecedent, "{NOUN}") || HasTag(antecedent, "{PROPER NOUN}") || unknown_name)) {
    return false;
  }
  return (person == 3 && !plural) || (person == 6 && plural);
}

bool ImpersonalSeWithModal(VerbPhrase& phrase) {
  const bool se = (phrase.indirect && phrase.indirect_code == 16 && !phrase.direct) ||
                  (phrase.reflexive && phrase.reflexive_code == 16);
  if (!se || phrase.subject_pronoun || phrase.subject_phrase || phrase.auxiliary ||
      phrase.verb_person != 3 || !IsTaggedInfinitive(phrase.verb_slot + 1) ||
      !(HasTag(phrase.verb_slot, "{PODER}") || phrase.verb_spanish == "deber")) {
    return false;
  }
  phrase.subject_override = "you";
  phrase.reading = ThirdPersonReading::kYou;
  return true;
}

void FoldGerundAfterVerb(VerbPhrase& phrase) {
  if (!phrase.auxiliary || phrase.verb_tense != TenseTag::kPresentParticiple ||
      HasTag(phrase.auxiliary_slot, "{ESTAR}") || HasTag(phrase.auxiliary_slot, "{HABER}")) {
    return;
  }
  Text verb = FirstAlternative(GetEnglish(phrase.auxiliary_slot));
  // "seguir" is "to follow" in the dictionary, "keep" before a gerund.
  if (GetSpanish(phrase.auxiliary_slot) == "seguir") {
    verb = "to keep";
  }
  phrase.verb_english =
      verb + " " + InflectEnglishVerb(EnglishForm::kPresentParticiple, 0, phrase.verb_english);
  phrase.verb_tense = phrase.auxiliary_tense;
  phrase.verb_person = phrase.auxiliary_person;
}

void DropDoubledClitic(VerbPhrase& phrase) {
  PronounCode& code = phrase.indirect ? phrase.indirect_code : phrase.direct_code;
  if (!(code == 19 || code == 20) || phrase.doubled_object) {
    return;
  }
  const auto names_object = [](int a) {
    const Text spanish = GetSpanish(a);
    return (spanish == "a" || spanish == "al") &&
           (NounPhraseLength(a + 1) != -1 || HasTag(a + 1, "{PROPER NOUN}") ||
            HasTag(a + 1, "{NOUN}") || spanish == "al");
  };
  // Before the verb, back to the verb of the clause before (a rendered phrase has no tags).
  for (int k = FirstAbsorbedSlot(phrase) - 1; k >= 1 && k >= phrase.verb_slot - 10; --k) {
    const Text spanish = GetSpanish(k);
    if (HasTag(k, "{VERB}") || (GetTags(k).empty() && !GetEnglish(k).empty()) || spanish == "que" ||
        spanish == "." || spanish == ";" || spanish == ":") {
      break;
    }
    // The "a" opens the clause ("a Tom le gusta", "porque a los ladrones se les"); one after a
    // verb or a noun belongs to them ("llamó a Mary y le preguntó").
    const Text before = GetSpanish(k - 1);
    const bool opens_clause = k == 1 || HasTag(k - 1, "{PUNCTUATION}") ||
                              HasTag(k - 1, "{CONJUNCTION}") || HasTag(k - 1, "{ADVERB}") ||
                              before == "que" || before == "porque" || before == "," ||
                              before == "(";
    if (opens_clause && names_object(k)) {
      code = kNoPronoun;
      return;
    }
  }
  for (int k = phrase.verb_slot + 1; k <= phrase.verb_slot + 6; ++k) {
    const Text spanish = GetSpanish(k);
    if (HasTag(k, "{VERB}") || HasTag(k, "{PUNCTUATION}") || spanish == "que" || spanish.empty()) {
      return;
    }
    if ((spanish == "a" || spanish == "al") &&
        (NounPhraseLength(k + 1) != -1 || HasTag(k + 1, "{PROPER NOUN}") ||
         HasTag(k + 1, "{NOUN}") || spanish == "al")) {
      code = kNoPronoun;
      return;
    }
  }
}

bool BeforeSubjectAfterBe(VerbPhrase& phrase) {
  if (!phrase.question || phrase.subject_pronoun || !AfterBe(phrase.verb_english)) {
    return false;
  }
  const PersonNumber person = SubjectPerson(phrase);
  if (person != 3 && person != 6) {
    return false;
  }
  // A question word between the "¿" and the phrase.
  bool question_word = false;
  for (int k = FirstAbsorbedSlot(phrase) - 1; k >= 1 && GetSpanish(k) != "¿"_cp437; --k) {
    question_word = question_word || IsQuestionWord(GetSpanish(k));
  }
  const int next = phrase.verb_slot + 1;
  const bool noun_phrase_follows =
      NounPhraseLength(next) != -1 || HasTag(next, "{DEFINITE ARTICLE}") ||
      HasTag(next, "{POSSESSIVE ADJECTIVE}") || HasTag(next, "{DEMONSTRATIVE ADJECTIVE}") ||
      GetSpanish(next) == "esto" || GetSpanish(next) == "eso" || GetSpanish(next) == "aquello";
  if (!question_word || !noun_phrase_follows) {
    return false;
  }
  phrase.subject_override = " ";  // the noun phrase after the verb
  phrase.reading = ThirdPersonReading::kHe;
  return true;
}

bool SubjectPhraseOutsideClause(const VerbPhrase& phrase) {
  if (!phrase.subject_phrase || phrase.subject_pronoun) {
    return false;
  }
  for (int k = FirstAbsorbedSlot(phrase) - 1; k >= 1; --k) {
    const Text word = GetSpanish(k);
    if (word == "cuando" || word == "si" || word == "porque" || word == "aunque" ||
        word == "mientras") {
      return true;  // no noun phrase between it and the verb
    }
    if (NounPhraseLength(k) != -1) {
      return false;
    }
  }
  return false;
}

namespace {

// A plural word, or one that ends a list of nouns: what makes a plural subject.
bool PluralOrJoining(int i) {
  if (HasTag(i, "{PLURAL}")) {
    return true;
  }
  const Text word = core::LowerCase(GetSpanish(i));
  // clang-format off
  constexpr std::string_view kWords[] = {
      "y", "e", "o", "u", "ni", "como", "los", "las", "unos", "unas", "estos", "estas", "esos",
      "esas", "aquellos", "aquellas", "sus", "mis", "tus", "nuestros", "nuestras", "ambos",
      "ambas", "todos", "todas", "muchos", "muchas", "varios", "varias", "algunos", "algunas",
      "otros", "otras",
  };
  // clang-format on
  return std::find(std::begin(kWords), std::end(kWords), word.view()) != std::end(kWords);
}

}  // namespace

bool SubjectPhraseOfAnotherNumber(const VerbPhrase& phrase) {
  // With "se" the subject mostly follows, or there is none ("se venden casas").
  if (!phrase.subject_phrase || phrase.subject_pronoun || phrase.doubled_object ||
      phrase.reflexive || (phrase.auxiliary ? phrase.auxiliary_person : phrase.verb_person) != 6) {
    return false;
  }
  int k = FirstAbsorbedSlot(phrase) - 1;
  while (k >= 1 && HasTag(k, "{ADVERB}") && !HasTag(k, "{NOUN}")) {
    --k;
  }
  // The words of the noun phrase after its noun ("el pan blanco", "el año 2000", "la casa que").
  for (int after_noun = 0;
       after_noun < 3 && k >= 1 && !HasTag(k, "{NOUN}") &&
       (HasTag(k, "{ADJECTIVE}") || HasTag(k, "{NUMBER}") || GetSpanish(k) == "que");
       ++after_noun) {
    --k;
  }
  if (!HasTag(k, "{NOUN}") || HasTag(k, "{PLURAL}") || HasTag(k, "{PROPER NOUN}")) {
    return false;
  }
  // Nothing plural before the verb ("los coches involucrados en el accidente quedaron", "las
  // bacterias transferidas durante un beso ayudan") and no conjunction that could join two
  // nouns into a plural subject.
  for (int j = phrase.verb_slot - 1; j >= 1; --j) {
    if ((j != k && PluralOrJoining(j)) || (j > k && GetSpanish(j) == "se")) {
      return false;
    }
  }
  // Nor a subject after the verb, or after the participle or an adverb ("en este libro suceden
  // muchas coincidencias", "dominaron los Flyers", "fueron aprobados los estatutos").
  for (int after = phrase.verb_slot + 1; after <= phrase.verb_slot + 3; ++after) {
    if (HasTag(after, "{PREPOSITION}") || GetSpanish(after) == "que") {
      break;
    }
    if (PluralOrJoining(after) || HasTag(after, "{PROPER NOUN}") || HasTag(after, "{CARDINAL}") ||
        HasTag(after, "{NUMBER}")) {
      return false;
    }
  }
  return true;
}

namespace {

// The sentence tells of others, not of the speaker: after the phrase follows a finite verb of
// the third person with no noun of its own right before it, in a tense that tells that person
// from the first (present, preterite, future), and nothing in the sentence speaks as "I" or to
// "you" ("yo", "me", "mi", "nos", "te", "tu" and the like, a verb of the first or second
// person in such a tense after the phrase, a quotation). So news and reports ("Conocía el
// proyecto y el problema del edificio, que desapareció..."); a line of dialogue ("Tenía
// hambre.") has no such verb and stays undecided.
bool TellsOfOthers(const VerbPhrase& phrase) {
  static constexpr std::string_view kSpeakerWords[] = {
      "yo",       "me",       "mi",      "mis",      "mí"_cp437, "conmigo", "nos", "nosotros",
      "nosotras", "nuestro",  "nuestra", "nuestros", "nuestras", "te",      "tu",  "tus",
      "tú"_cp437, "tí"_cp437, "contigo", "\"",       "«"_cp437,  "»"_cp437,
  };
  bool third = false;
  for (int i = 1; i <= core::WordCount(); ++i) {
    const std::string_view spanish = core::SpanishView(i);
    for (std::string_view word : kSpeakerWords) {
      if (spanish == word) {
        return false;
      }
    }
    const std::string_view tags = core::TagsView(i);
    if (i <= phrase.verb_slot || !Contains("{VERB}", tags)) {
      continue;
    }
    const bool telling_tense = Contains("{PRESENT TENSE}", tags) ||
                               Contains("{PRETERIT TENSE}", tags) ||
                               Contains("{FUTURE TENSE}", tags);
    if (!telling_tense) {
      continue;
    }
    if (Contains("{THIRD PERSON}", tags) || Contains("{SIXTH PERSON}", tags)) {
      // Not one with a subject of its own ("cuando el coche se quedó sin combustible").
      int before = i - 1;
      while (before > phrase.verb_slot &&
             (Contains("PRONOUN}", core::TagsView(before)) || core::SpanishView(before) == "no")) {
        --before;
      }
      third = third || !(HasTag(before, "{NOUN}") || HasTag(before, "{PROPER NOUN}"));
    } else if (Contains("PERSON}", tags)) {
      return false;  // a verb of the speaker or the one spoken to
    }
  }
  return third;
}

}  // namespace

bool SharedPersonFollowsPreviousVerb(VerbPhrase& phrase) {
  if (phrase.subject_pronoun || phrase.subject_phrase || !phrase.subject_override.empty() ||
      ThirdIfShared(phrase) == SubjectPerson(phrase)) {
    return false;  // not a shared form, or its subject is known
  }
  // The verb phrase before it, past any infinitive, which has no subject to pass on ("en caso
  // de vencer, permanecería").
  int previous = FirstAbsorbedSlot(phrase);
  do {
    --previous;
    while (previous >= 1 && !(GetTags(previous).empty() && !GetEnglish(previous).empty() &&
                              !GetSpanish(previous).empty())) {
      --previous;
    }
  } while (previous >= 1 && core::Trim(GetEnglish(previous)).StartsWith("to "));
  if (previous < 1) {
    // With no verb before it, "era", "sería", "fuera" say what a thing or a situation was
    // ("era octubre", "era lástima") far more often than who the speaker was.
    // In a clause of its own ("cuando era joven") it is mostly the speaker.
    const int verb = phrase.auxiliary ? phrase.auxiliary_slot : phrase.verb_slot;
    int before = FirstAbsorbedSlot(phrase) - 1;
    while (HasTag(before, "{ADVERB}") && !IsQuestionWord(GetSpanish(before))) {
      --before;
    }
    const Text word = core::LowerCase(GetSpanish(before));
    if (!HasTag(verb, "{SER}") && TellsOfOthers(phrase)) {
      (phrase.auxiliary ? phrase.auxiliary_person : phrase.verb_person) = 3;
      phrase.subject_override = "he/she/it/you";
      phrase.reading = ThirdPersonReading::kHe;
      return true;
    }
    if (!HasTag(verb, "{SER}") || HasTag(before, "{CONJUNCTION}") || word == "cuando" ||
        word == "si" || word == "que" || word == "mientras" || word == "aunque" ||
        word == "porque" || word == "como") {
      return false;
    }
    (phrase.auxiliary ? phrase.auxiliary_person : phrase.verb_person) = 3;
    phrase.subject_override = "it/he/she/you";
    phrase.reading = ThirdPersonReading::kHe;
    return true;
  }
  const Text english = core::Trim(GetEnglish(previous));
  // Only a subject of the third person before: a name or "he", "she", "they" (not "I", "you",
  // "we", nor an infinitive's "to").
  const Text first = FirstAlternative(english.Substr(0, std::max(english.Find(' '), 0)));
  // A phrase that begins with its verb had a noun before it as its subject ("Tom | comió").
  const bool other_subject = first == "I" || first == "you" || first == "we" || first == "to" ||
                             IsQuestionAuxiliary(first) || first == "there";
  if (other_subject) {
    return false;
  }
  (phrase.auxiliary ? phrase.auxiliary_person : phrase.verb_person) = 3;
  // The same person most likely: "she" keeps "she" first.
  phrase.subject_override = first == "she" ? "she/he/it/you" : "he/she/it/you";
  phrase.reading = ThirdPersonReading::kHe;
  return true;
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
      // Said as the simple past: "no jugaba" -> "did not play".
      auxiliary = "did";
      break;
    default:
      return false;
  }
  // The bare verb wherever its "to" stands: "usually to eat" -> "usually eat".
  Text bare = phrase.verb_english;
  if (const int to = bare.Find("to "); to == 0 || (to > 0 && bare[to - 1] == ' ')) {
    bare = bare.Substr(0, to) + bare.Substr(to + 3);
  }
  core::JoinWords(phrase.phrase, auxiliary + (phrase.negation ? " not " : " ") + bare);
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
  if (!IsTaggedInfinitive(infinitive) || !IsFinite(phrase.verb_tense) || phrase.auxiliary ||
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
    if (spanish == "¿"_cp437) {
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

int QuestionSubjectPhraseAt(const VerbPhrase& phrase) {
  const int first = FirstAbsorbedSlot(phrase);
  for (int start = first - 1; start >= 2 && start >= first - 4; --start) {
    if (GetSpanish(start - 1) == "¿"_cp437 && NounPhraseLength(start) == first - start) {
      return start;
    }
  }
  return -1;
}

bool MoveAuxiliaryBeforeSubject(VerbPhrase& phrase, int subject_slot) {
  const Text& text = phrase.phrase;
  const int blank = text.Find(' ');
  const Text first = blank < 0 ? text : text.Substr(0, blank);
  const int count = core::WordCount();
  if (!IsQuestionAuxiliary(first) || blank < 0) {
    return false;
  }
  core::InsertSlot(subject_slot);
  if (core::WordCount() != count + 1) {
    return false;  // the sentence is full
  }
  core::SetEnglish(subject_slot, first);

  core::SetFlag(subject_slot, core::SpaceBefore, true);
  core::SetFlag(subject_slot + 1, core::SpaceBefore, true);
  // The capital of "Las" goes to the auxiliary; a name keeps its own.
  if (!HasTag(subject_slot + 1, "{PROPER NOUN}")) {
    core::SetFlag(subject_slot + 1, core::InitialCap, false);
  }
  phrase.phrase = core::Trim(text.Substr(blank + 1));
  for (int* slot :
       {&phrase.verb_slot, &phrase.negation_slot, &phrase.subject_slot, &phrase.reflexive_slot,
        &phrase.indirect_slot, &phrase.direct_slot, &phrase.auxiliary_slot}) {
    if (*slot >= subject_slot) {
      ++*slot;
    }
  }
  return true;
}

bool TakePostverbalName(VerbPhrase& phrase) {
  if (phrase.subject_pronoun || SubjectPerson(phrase) != 3) {
    return false;
  }
  int name = phrase.verb_slot + 1;
  if (IsTaggedInfinitive(name)) {
    ++name;
  }
  if (!HasTag(name, "{PROPER NOUN}") || NounPhraseLength(name) != 1) {
    return false;
  }
  phrase.subject_override = GetEnglish(name);
  phrase.reading = ThirdPersonReading::kHe;
  core::ClearSlot(name);
  return true;
}

bool QuestionWordIsSubject(const VerbPhrase& phrase) {
  const int before_slot = FirstAbsorbedSlot(phrase) - 1;
  const Text before = GetSpanish(before_slot);
  const PersonNumber person = SubjectPerson(phrase);
  return !phrase.subject_pronoun && (person == 3 || person == 6) &&
         (before == "quién"_cp437 || before == "quiénes"_cp437);
}

void PreferYouInQuestion(VerbPhrase& phrase) {
  // "¿Es verdad?", "¿No es cierto que ...?": a "ser" of the third person without a subject asks
  // about a thing or a situation far more often than about the person spoken to.
  if (HasTag(phrase.verb_slot, "{SER}") && !phrase.subject_pronoun && !phrase.subject_phrase &&
      phrase.reading == ThirdPersonReading::kEither && SubjectPerson(phrase) == 3 &&
      GetSpanish(phrase.verb_slot + 1) != "usted" &&
      !HasTag(phrase.verb_slot + 1, "{PROPER NOUN}")) {
    phrase.reading = ThirdPersonReading::kHe;
    phrase.subject_override = "it";
    return;
  }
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

bool SharesSubjectWithPreviousVerb(const VerbPhrase& phrase) {
  const int conjunction = FirstAbsorbedSlot(phrase) - 1;
  const Text word = GetSpanish(conjunction);
  if (!(word == "y" || word == "e" || word == "o") || phrase.subject_pronoun) {
    return false;
  }
  // The verb phrase before it: the pass has left it with English and no tags.
  int previous = conjunction - 1;
  while (previous >= 1 && !(GetTags(previous).empty() && !GetEnglish(previous).empty() &&
                            !GetSpanish(previous).empty())) {
    if (GetSpanish(previous) == "," || GetSpanish(previous) == "que") {
      return false;  // another clause lies between
    }
    --previous;
  }
  if (previous < 1) {
    return false;
  }
  const Text english = core::Trim(GetEnglish(previous));
  const int blank = english.Find(' ');
  const Text subject = blank < 0 ? english : english.Substr(0, blank);
  const PersonNumber person = SubjectPerson(phrase);
  struct SubjectWord {
    std::string_view word;
    PersonNumber person;
  };
  // clang-format off
  constexpr SubjectWord kSubjects[] = {
      {"I", 1}, {"you", 2}, {"he/it", 3}, {"she/it", 3}, {"he/she/it/you", 3}, {"it", 3},
      {"we", 4}, {"they", 6}, {"they/you", 6}, {"I/he/she/you", 1},
  };
  // clang-format on
  for (const SubjectWord& row : kSubjects) {
    if (subject == row.word) {
      return row.person == person || (row.person == 2 && person == 5);
    }
  }
  return false;
}

bool PutSubjectAfterAuxiliary(VerbPhrase& phrase, const Text& subject) {
  const Text& text = phrase.phrase;
  const int blank = text.Find(' ');
  const Text first = blank < 0 ? text : text.Substr(0, blank);
  if (!IsQuestionAuxiliary(first)) {
    return false;
  }
  phrase.phrase = blank < 0 ? first + " " + subject : first + " " + subject + text.Substr(blank);
  return true;
}

PhraseSubject PrepareReaderPhrase(VerbPhrase& phrase) {
  PhraseSubject reader;
  // A noun phrase can be the subject only of a verb of the third person: "el libro que leo"
  // is "the book that I read". The imperfect, the conditional and the subjunctives share the
  // first person with the third, so only the other forms tell.
  const PersonNumber person = phrase.auxiliary ? phrase.auxiliary_person : phrase.verb_person;
  const TenseTag tense = phrase.auxiliary ? phrase.auxiliary_tense : phrase.verb_tense;
  const bool shares_first_with_third =
      tense == TenseTag::kImperfect || tense == TenseTag::kConditional ||
      tense == TenseTag::kPresentSubjunctive || tense == TenseTag::kImperfectSubjunctive;
  if (phrase.subject_phrase && !phrase.subject_pronoun &&
      (person == 2 || person == 4 || person == 5 || (person == 1 && !shares_first_with_third))) {
    phrase.subject_phrase = false;
  }
  if (SubjectPhraseOutsideClause(phrase) || SubjectPhraseOfAnotherNumber(phrase)) {
    phrase.subject_phrase = false;
  }
  if (LikerIsSubject(phrase)) {
    // "le gusta": "he likes"
  } else if (ImpersonalSeWithModal(phrase)) {
    // "no se puede": "you cannot"
  } else if (PronounSubjectStandsBefore(phrase) || SubjectNounStandsBefore(phrase) ||
             RelativeSubjectStandsBefore(phrase) || UnknownNameStandsBefore(phrase) ||
             PronounStandsBeforeAdverbs(phrase) || SubjectBeforeAside(phrase) ||
             SubjectWithComplementStandsBefore(phrase) ||
             HasTag(phrase.verb_slot, "{GERUND SUBJECT}") ||
             (phrase.auxiliary && HasTag(phrase.auxiliary_slot, "{GERUND SUBJECT}")) ||
             HasTag(phrase.verb_slot, kSubjectBeforeTag)) {
    phrase.subject_phrase = true;  // "alguien llama": "somebody calls", with no "he" of its own
    phrase.reading = ThirdPersonReading::kHe;
    (phrase.auxiliary ? phrase.auxiliary_person : phrase.verb_person) = ThirdIfShared(phrase);
  }
  ReadAmbiguousPersonFromClitics(phrase);
  SharedPersonFollowsPreviousVerb(phrase);
  WishWithInfinitive(phrase);
  FoldGerundAfterVerb(phrase);
  SubjunctiveAsIndicative(phrase);
  reader.impersonal = IsImpersonalVerb(phrase);
  if (reader.impersonal) {
    phrase.reading = ThirdPersonReading::kHe;
  }
  const bool opens_question = OpensQuestion(phrase);
  reader.question_word_is_subject = opens_question && QuestionWordIsSubject(phrase);
  phrase.question = opens_question && !reader.question_word_is_subject;
  if (!opens_question && phrase.subject_phrase && !phrase.subject_pronoun) {
    reader.question_subject_slot = QuestionSubjectPhraseAt(phrase);  // "¿Tom está aquí?"
    phrase.question = reader.question_subject_slot > 0;
  } else if (phrase.question && !phrase.subject_phrase) {
    TakePostverbalName(phrase);  // "¿qué quiere Tom?"
  }
  if (reader.question_word_is_subject) {
    phrase.reading = ThirdPersonReading::kHe;  // "who wants", not "who want(s)"
  }
  const bool subject_after_be = BeforeSubjectAfterBe(phrase);
  DropDoubledClitic(phrase);
  if (phrase.question && !subject_after_be) {
    PreferYouInQuestion(phrase);
  } else if (phrase.reading == ThirdPersonReading::kEither) {
    // The reader is given the first of "he/she/it/you", so the verb agrees with "he": "he
    // eats", where the literal "eat(s)" would come out "he eat".
    phrase.reading = ThirdPersonReading::kHe;
  }
  DropPronominalClitics(phrase);
  return reader;
}

namespace {

// The subject that a command, a second verb of the same subject, a question word or a question
// about a noun phrase leaves to the words around the verb.
bool PlaceReaderSubject(VerbPhrase& phrase, const PhraseSubject& subject) {
  if (subject.question_word_is_subject) {
    return true;  // "¿quién quiere té?": the question word is the subject
  }
  if (!phrase.subject_pronoun && (phrase.verb_tense == TenseTag::kAffirmativeImperative ||
                                  phrase.verb_tense == TenseTag::kNegativeImperative)) {
    return true;  // an English command has no subject: "dime" -> "tell me"
  }
  if (!phrase.question && SharesSubjectWithPreviousVerb(phrase)) {
    return true;  // "miró y sonrió": "he looked and smiled"
  }
  if (SubjectFollowsQuotation(phrase) || SpeakerFollowsVerbOfSaying(phrase)) {
    return true;  // "«Es tarde», dijo Tom": "said Tom"; "así lo aseguró el bajista"
  }
  if (subject.question_subject_slot > 0) {
    MoveAuxiliaryBeforeSubject(phrase, subject.question_subject_slot);  // "is" + "Tom here"
    return true;
  }
  return false;
}

Text ReaderSubjectWords(const VerbPhrase& phrase, const Text& subject) {
  Text words = phrase.question ? QuestionSubjectText(phrase, subject) : subject;
  return phrase.to_infinitive ? ObjectFormOf(words) : words;  // "want you to come"
}

}  // namespace

const VerbPhraseRules& ReaderVerbPhrases() {
  static constexpr VerbPhraseRules kRules = {
      .auxiliary_only_before_participle = true,
      .chain_auxiliary = ChainPerfectProgressive,  // "he estado comiendo": "have been eating"
      .prepare = PrepareReaderPhrase,
      .verb_part_before_infinitive =
          [](VerbPhrase& phrase) { return ExistentialVerbPart(phrase) || ModalVerbPart(phrase); },
      .verb_part_before_finite = DoSupportedVerbPart,
      .imperfect_as_simple_past = true,
      .after_nonfinite_verb = AttachedPronounsEnglish,
      .clitics_elsewhere = MoveCliticsToInfinitive,
      .subject_placed = PlaceReaderSubject,
      .subject_words = ReaderSubjectWords,
      .subject_after_auxiliary =
          [](VerbPhrase& phrase, const Text& subject) {
            return phrase.question && PutSubjectAfterAuxiliary(phrase, subject);
          },
      .drop_emptied_phrase = true,
  };
  return kRules;
}

void JoinInfinitivesWithoutTo() {
  const int n = core::WordCount();
  for (int i = 3; i <= n; ++i) {
    const std::string_view joining = core::SpanishView(i - 1);
    if (!(joining == "y" || joining == "e" || joining == "o" || joining == "u") ||
        !IsTaggedInfinitive(i)) {
      continue;
    }
    // The infinitive it is joined to, with no finite verb between ("buscarlos en internet e
    // imprimirlos"); one said as -ing ("sin decir nada y hacer") gets no bare one after it.
    for (int j = i - 2; j >= 1 && j >= i - 12; --j) {
      if (IsTaggedInfinitive(j)) {
        const Text english = GetEnglish(j);
        const int end = english.Find('/');
        if (!english.Substr(0, end < 0 ? english.size() : end).EndsWith("ing")) {
          core::SetEnglish(i, WithoutLeadingTo(GetEnglish(i)));
        }
        break;
      }
      if (HasTag(j, "{VERB}") || HasTag(j, "{PUNCTUATION}")) {
        break;
      }
    }
  }
}

}  // namespace generate
