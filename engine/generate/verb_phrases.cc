#include "engine/generate/verb_phrases.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/core/sentence.h"
#include "engine/generate/verb_inflection.h"

namespace generate {
namespace {

using core::Contains;
using core::GetEnglish;
using core::GetSpanish;
using core::GetTags;
using core::JoinWords;

template <typename Code>
struct TagCode {
  std::string_view tag;
  Code code;
};

// Tried in this order, the first tag present decides; the imperatives and the participles are
// listed out of numeric order, and a tag text holds only one of them anyway.
// clang-format off
constexpr TagCode<TenseTag> kTenseTagCodes[] = {
    {core::kPresentTenseTag, TenseTag::kPresent},
    {core::kImperfectTenseTag, TenseTag::kImperfect},
    {core::kPreteritTenseTag, TenseTag::kPreterit},
    {core::kFutureTenseTag, TenseTag::kFuture},
    {core::kConditionalTenseTag, TenseTag::kConditional},
    {core::kPresentSubjunctiveTag, TenseTag::kPresentSubjunctive},
    {core::kImperfectSubjunctiveTag, TenseTag::kImperfectSubjunctive},
    {core::kNegativeImperativeTag, TenseTag::kNegativeImperative},
    {core::kAffirmativeImperativeTag, TenseTag::kAffirmativeImperative},
    {core::kPastParticipleTag, TenseTag::kPastParticiple},
    {core::kPresentParticipleTag, TenseTag::kPresentParticiple},
    {core::kInfinitiveTag, TenseTag::kInfinitive},
};
constexpr TagCode<PersonNumber> kPersonTagCodes[] = {
    {core::kPersonTags[0], 1}, {core::kPersonTags[1], 2}, {core::kPersonTags[2], 3},
    {core::kPersonTags[3], 4}, {core::kPersonTags[4], 5}, {core::kPersonTags[5], 6},
};
// clang-format on

// The noun phrase shapes, compared with the whole pattern of word classes from the first slot.
struct NounPhraseShape {
  const char* pattern;
  int length;
};
constexpr NounPhraseShape kNounPhraseShapes[] = {
    {"{ARTICLE}{NOUN}{ADVERB}{ADJECTIVE}", 4},
    {"{ARTICLE}{NOUN}{ADJECTIVE}", 3},
    {"{ARTICLE}{NOUN}", 2},
    {"{ARTICLE}{ADVERB}{ADJECTIVE}{NOUN}", 4},
    {"{ARTICLE}{ADJECTIVE}{NOUN}", 3},
    {"{POSSESSIVE ADJECTIVE}{NOUN}{ADVERB}{ADJECTIVE}", 4},
    {"{POSSESSIVE ADJECTIVE}{NOUN}{ADJECTIVE}", 3},
    {"{POSSESSIVE ADJECTIVE}{NOUN}", 2},
    {"{POSSESSIVE ADJECTIVE}{ADVERB}{ADJECTIVE}{NOUN}", 4},
    {"{POSSESSIVE ADJECTIVE}{ADJECTIVE}{NOUN}", 3},
    {"{PROPER NOUN}", 1},
};
// clang-format on

// A pattern longer than the longest shape can match nothing, so building it can stop there
// (and a long run of nouns never reaches the 255-character limit of a text).
constexpr int kLongestShape = sizeof("{POSSESSIVE ADJECTIVE}{NOUN}{ADVERB}{ADJECTIVE}") - 1;

template <typename Code, size_t kRows>
Code FirstTagCode(const TagCode<Code> (&rows)[kRows], const Text& tags, Code none) {
  for (const TagCode<Code>& row : rows) {
    if (Contains(row.tag, tags.view())) {
      return row.code;
    }
  }
  return none;
}

// The word class a slot adds to a noun-phrase pattern, or nullptr when it ends the phrase.
// "{PROPER NOUN}", "{DEFINITE ARTICLE}" and "{POSSESSIVE ADJECTIVE}" do not contain "{NOUN}",
// "{ARTICLE}" and "{ADJECTIVE}", so each class is asked for by its own tags.
const char* NounPhraseClass(std::string_view tags) {
  // Every tag asked for starts with "{", so one walk over the braces of the tags finds them all;
  // the classes are then taken in the order of their priority.
  constexpr unsigned kNoun = 1;
  constexpr unsigned kAdverb = 2;
  constexpr unsigned kArticle = 4;
  constexpr unsigned kAdjective = 8;
  constexpr unsigned kProperNoun = 16;
  constexpr unsigned kPossessive = 32;
  unsigned found = 0;
  for (size_t brace = tags.find('{'); brace != std::string_view::npos;
       brace = tags.find('{', brace + 1)) {
    const std::string_view rest = tags.substr(brace);
    if (rest.size() < 2) {
      break;
    }
    switch (rest[1]) {
      case 'N':
        found |= rest.starts_with("{NOUN}") ? kNoun : 0u;
        break;
      case 'A':
        found |= rest.starts_with("{ADVERB}")      ? kAdverb
                 : rest.starts_with("{ARTICLE}")   ? kArticle
                 : rest.starts_with("{ADJECTIVE}") ? kAdjective
                                                   : 0u;
        break;
      case 'D':
        found |= rest.starts_with("{DEFINITE ARTICLE}") ? kArticle : 0u;
        break;
      case 'I':
        found |= rest.starts_with("{INDEFINITE ARTICLE}") ? kArticle : 0u;
        break;
      case 'P':
        found |= rest.starts_with("{PROPER NOUN}")            ? kProperNoun
                 : rest.starts_with("{POSSESSIVE ADJECTIVE}") ? kPossessive
                                                              : 0u;
        break;
      default:
        break;
    }
  }
  if (found & kNoun) {
    return "{NOUN}";
  }
  if (found & kAdverb) {
    return "{ADVERB}";
  }
  if (found & kArticle) {
    return "{ARTICLE}";
  }
  if (found & kAdjective) {
    return "{ADJECTIVE}";
  }
  if (found & kProperNoun) {
    return "{PROPER NOUN}";
  }
  if (found & kPossessive) {
    return "{POSSESSIVE ADJECTIVE}";
  }
  return nullptr;
}

bool IsPrepositionalPronounAfterA(int pronoun_slot) {
  return PrepositionalPronounCode(GetSpanish(pronoun_slot)) != kNoPronoun &&
         GetSpanish(pronoun_slot - 1) == "a";
}

void AppendVerbPart(VerbPhrase& phrase, const Text& auxiliary, const Text& verb_part) {
  JoinWords(phrase.phrase, auxiliary.empty() ? verb_part : auxiliary + " " + verb_part);
}

// The Spanish present of the third person singular does not say who acts, so with no subject
// pronoun the English marks both readings, "he/she/it/you eat(s)". The mark is made only where
// dropping the "s" leaves the form that goes with "you". "is", "has" and "goes" stay as they
// are: marked they would read "i(s)", "ha(s)" and "goe(s)", and once the output has cut the
// bracket (as it cuts every bracket inside a word) the non-words "i", "ha" and "goe".
Text MarkUndecidedThirdPerson(const Text& verb_part, const Text& verb_english) {
  if (!verb_part.EndsWith("s")) {
    return verb_part;
  }
  const Text without_s = verb_part.Substr(0, verb_part.size() - 1);
  if (without_s != InflectEnglishVerb(EnglishForm::kPresent, 1, verb_english)) {
    return verb_part;
  }
  return without_s + "(s)";
}

// The subject text put in front of the phrase.
Text SubjectText(const VerbPhrase& phrase) {
  if (phrase.subject_pronoun) {
    return SubjectPronounEnglish(phrase.subject_code);
  }
  const TenseTag tense = phrase.verb_tense;
  const bool first_or_third_singular = phrase.verb_person == 1 || phrase.verb_person == 3;
  // These Spanish forms do not tell the first person from the third.
  if ((tense == TenseTag::kImperfect || tense == TenseTag::kConditional ||
       tense == TenseTag::kPresentSubjunctive || tense == TenseTag::kImperfectSubjunctive) &&
      first_or_third_singular) {
    return "I/he/she/you";
  }
  return PersonPronounEnglish(phrase.verb_person);
}

}  // namespace

// The verb's English without inflection: "to be able" -> "be able".
Text BaseForm(const Text& english) {
  return english.StartsWith("to ") ? english.Substr(3) : english;
}

// English keeps a past of "be" by person: "I/he was", but "you/we/they were". The Spanish
// first and third persons singular take "was", unless the third is read as "usted".
bool TakesWere(PersonNumber person, ThirdPersonReading reading) {
  return person == 2 || person == 4 || person == 5 || person == 6 ||
         (person == 3 && reading == ThirdPersonReading::kYou);
}

bool TakesWere(const VerbPhrase& phrase) {
  return TakesWere(phrase.verb_person, phrase.reading);
}

Text PastOfBe(PersonNumber person, ThirdPersonReading reading) {
  return TakesWere(person, reading) ? "were" : "was";
}

Text PastOfBe(const VerbPhrase& phrase) {
  return PastOfBe(phrase.verb_person, phrase.reading);
}

// "am", "is", "are", or both readings of an undecided third person.
Text PresentOfBe(PersonNumber person, ThirdPersonReading reading) {
  if (person == 1) {
    return "am";
  }
  if (person == 3) {
    return reading == ThirdPersonReading::kHe    ? "is"
           : reading == ThirdPersonReading::kYou ? "are"
                                                 : "is/are";
  }
  return "are";
}

// "do", "does", or both for an undecided third person.
Text PresentOfDo(PersonNumber person, ThirdPersonReading reading) {
  if (person != 3) {
    return "do";
  }
  return reading == ThirdPersonReading::kHe    ? "does"
         : reading == ThirdPersonReading::kYou ? "do"
                                               : "does/do";
}

// Verbs of state, which English does not put in the progressive: "I don't know", "I wanted".
bool IsStateVerb(const Text& english) {
  const Text base = BaseForm(english);
  const int blank = base.Find(' ');
  const Text verb = blank < 0 ? base : base.Substr(0, blank);
  constexpr std::string_view kStateVerbs[] = {
      "have",    "know",    "want",     "need",  "like",       "love",      "hate",
      "prefer",  "believe", "remember", "mean",  "understand", "seem",      "own",
      "deserve", "belong",  "matter",   "doubt", "suppose",    "recognize", "recognise",
      "wish",    "mind",    "contain",  "cost",
  };
  for (std::string_view state : kStateVerbs) {
    if (verb == state) {
      return true;
    }
  }
  return false;
}

// What follows "be" in a verb's English ("able" of "to be able"), when "be" is its verb word;
// nothing otherwise.
std::optional<Text> AfterBe(const Text& english) {
  const Text base = BaseForm(english);
  if (base == "be") {
    return Text();
  }
  if (base.StartsWith("be ")) {
    return base.Substr(3);
  }
  return std::nullopt;
}

// The simple past of the verb: "was" of "be" (with what follows it, "was able") by person.
Text SimplePast(const VerbPhrase& phrase) {
  const Text past = InflectEnglishVerb(EnglishForm::kPast, 0, phrase.verb_english);
  if ((past == "was" || past.StartsWith("was ")) && TakesWere(phrase)) {
    return "were" + past.Substr(3);
  }
  return past;
}

TenseTag TenseTagOf(const Text& tags) {
  return FirstTagCode(kTenseTagCodes, tags, TenseTag::kNone);
}

PersonNumber PersonNumberOf(const Text& tags) {
  return FirstTagCode(kPersonTagCodes, tags, kNoPerson);
}

bool IsAuxiliaryAt(int i, const VerbPhraseRules& rules) {
  const Text tags = GetTags(i);
  const Text next = GetTags(i + 1);
  // An infinitive is no auxiliary: in "para desayunar era" the verb after it has a phrase of
  // its own.
  if (!(Contains("{VERB}", tags.view()) && !Contains(core::kInfinitiveTag, tags.view()) &&
        Contains("{VERB}", next.view()) && !Contains(core::kInfinitiveTag, next.view()))) {
    return false;
  }
  // Spanish auxiliaries go with a participle or a gerund; two finite verbs in a row ("crees
  // que debería") belong to two clauses.
  if (rules.auxiliary_only_before_participle) {
    return Contains(core::kPastParticipleTag, next.view()) ||
           Contains(core::kPresentParticipleTag, next.view());
  }
  return true;
}

int NounPhraseLength(int i) {
  if (Contains("{DEMONSTRATIVE ADJECTIVE}", core::TagsView(i))) {
    return 1;
  }
  Text pattern;
  for (int j = i; pattern.size() <= kLongestShape; ++j) {
    const char* word_class = NounPhraseClass(core::TagsView(j));
    if (word_class == nullptr) {
      break;
    }
    pattern += word_class;
  }
  for (const NounPhraseShape& shape : kNounPhraseShapes) {
    if (pattern == shape.pattern) {
      return shape.length;
    }
  }
  return -1;
}

void AnalyseVerbPhrase(int v, VerbPhrase& phrase, const VerbPhraseRules& rules) {
  phrase.verb_slot = v;
  phrase.verb_spanish = GetSpanish(v);
  phrase.verb_english = GetEnglish(v);
  const Text verb_tags = GetTags(v);
  phrase.verb_tense = TenseTagOf(verb_tags);
  phrase.verb_person = PersonNumberOf(verb_tags);

  // Leftwards, one slot per part, in the reverse of the Spanish order.
  int b = v - 1;
  if (IsAuxiliaryAt(b, rules)) {
    phrase.auxiliary = true;
    phrase.auxiliary_slot = b;
    const Text auxiliary_tags = GetTags(b);
    phrase.auxiliary_tense = TenseTagOf(auxiliary_tags);
    phrase.auxiliary_person = PersonNumberOf(auxiliary_tags);
    phrase.auxiliary_spanish = GetSpanish(b);
    b = v - 2;
    if (rules.chain_auxiliary != nullptr) {
      b = rules.chain_auxiliary(phrase, b);
    }
  }
  if (PronounCode code = DirectPronounCode(GetSpanish(b)); code != kNoPronoun) {
    phrase.direct = true;
    phrase.direct_code = code;
    phrase.direct_slot = b;
    --b;
  }
  if (PronounCode code = IndirectPronounCode(GetSpanish(b)); code != kNoPronoun) {
    phrase.indirect = true;
    phrase.indirect_code = code;
    phrase.indirect_slot = b;
    --b;
  }
  if (PronounCode code = ReflexivePronounCode(GetSpanish(b)); code != kNoPronoun) {
    phrase.reflexive = true;
    phrase.reflexive_code = code;
    phrase.reflexive_slot = b;
    --b;
  }
  const auto take_subject = [&phrase, &b] {
    PronounCode subject = SubjectPronounCode(GetSpanish(b));
    // The reader lower-cases "Él" at the start of a sentence to "el"; there it is the pronoun.
    if (subject == kNoPronoun && b == 1 && GetSpanish(1) == "el") {
      subject = 3;
    }
    // A pronoun after "de" is that preposition's object, not the verb's subject: "muchos de
    // ellos votaron" is "many of them voted", the whole of "muchos de ellos" its subject.
    if (subject != kNoPronoun && b > 1 && GetSpanish(b - 1) == "de") {
      phrase.subject_phrase = true;
      return;
    }
    if (subject != kNoPronoun) {
      phrase.subject_pronoun = true;
      phrase.subject_code = subject;
      phrase.subject_slot = b;
      phrase.subject_person = SubjectPersonNumber(subject);
      --b;
    }
  };
  take_subject();
  if (GetSpanish(b) == "no") {
    phrase.negation = true;
    phrase.negation_slot = b;
    --b;
    // Spanish puts the subject before "no" ("yo no bebo"): it is this verb's subject, not a
    // word of its own that would be rendered once more.
    // After a preposition ("a ellos no les importa") the pronoun is its object.
    const bool after_preposition =
        GetSpanish(b - 1) == "a" || Contains("{PREPOSITION}", GetTags(b - 1).view());
    if (!phrase.subject_pronoun && !after_preposition) {
      take_subject();
    }
  }
  if (IsPrepositionalPronounAfterA(b)) {
    phrase.doubled_object = true;
    b -= 2;
  }
  for (int k = b; k >= 1; --k) {
    if (NounPhraseLength(k) != -1) {
      phrase.subject_phrase = true;
      break;
    }
  }
  if (IsPrepositionalPronounAfterA(b)) {
    phrase.doubled_object = true;
  }

  // Rightwards: an object noun phrase, then "a" and a pronoun.
  int r = v + 1;
  if (const int n = NounPhraseLength(r); n != -1) {
    phrase.object_phrase = true;
    r += n;
  }
  if (IsPrepositionalPronounAfterA(r + 1)) {
    phrase.doubled_object = true;
  }
}

void ChooseThirdPersonReading(VerbPhrase& phrase) {
  phrase.reading = ThirdPersonReading::kEither;
  // A noun before a verb of the third person is its subject: "Tom needs", not "Tom need(s)",
  // which the output would cut to "Tom need".
  const PersonNumber person = phrase.auxiliary ? phrase.auxiliary_person : phrase.verb_person;
  if (!phrase.subject_pronoun && phrase.subject_phrase && person == 3) {
    phrase.reading = ThirdPersonReading::kHe;
    return;
  }
  if (!phrase.subject_pronoun || phrase.subject_person != 3) {
    return;
  }
  if (phrase.subject_code == 6) {
    phrase.reading = ThirdPersonReading::kYou;
  } else if (phrase.subject_code >= 3 && phrase.subject_code <= 5) {
    phrase.reading = ThirdPersonReading::kHe;
  }
}

void FinitePhrase(VerbPhrase& phrase) {
  const Text& english = phrase.verb_english;
  switch (phrase.verb_tense) {
    case TenseTag::kPresent: {
      PersonIndex person = 0;
      switch (phrase.verb_person) {
        case 2:
          person = 1;
          break;
        case 3:
          person = phrase.reading == ThirdPersonReading::kYou ? 1 : 2;
          break;
        case 4:
          person = 3;
          break;
        case 5:
          person = 4;
          break;
        case 6:
          person = 5;
          break;
        default:
          person = 0;
      }
      Text verb_part = InflectEnglishVerb(EnglishForm::kPresent, person, english);
      if (person == 2 && phrase.reading == ThirdPersonReading::kEither) {
        verb_part = MarkUndecidedThirdPerson(verb_part, english);
      }
      AppendVerbPart(phrase, "", verb_part);
      return;
    }
    case TenseTag::kImperfect:
    case TenseTag::kImperfectSubjunctive:
      // "era", "estaba" are "was", not "was being"; a verb of state has no progressive
      // ("quería": "wanted", not "was wanting").
      if (const std::optional<Text> rest = AfterBe(english)) {
        AppendVerbPart(phrase, "",
                       rest->empty() ? PastOfBe(phrase) : PastOfBe(phrase) + " " + *rest);
      } else if (IsStateVerb(english) || phrase.imperfect_as_simple_past) {
        AppendVerbPart(phrase, "", SimplePast(phrase));
      } else {
        AppendVerbPart(phrase, PastOfBe(phrase),
                       InflectEnglishVerb(EnglishForm::kPresentParticiple, 0, english));
      }
      return;
    case TenseTag::kPreterit:
      AppendVerbPart(phrase, "", SimplePast(phrase));
      return;
    case TenseTag::kFuture:
      AppendVerbPart(phrase, "will", BaseForm(english));
      return;
    case TenseTag::kConditional:
      AppendVerbPart(phrase, "would", BaseForm(english));
      return;
    case TenseTag::kPresentSubjunctive:
      // After "aunque" the subjunctive reads as a possibility.
      AppendVerbPart(phrase, GetSpanish(1) == "aunque" ? "may" : "", BaseForm(english));
      return;
    case TenseTag::kAffirmativeImperative:
      AppendVerbPart(phrase, "", BaseForm(english));
      return;
    default:
      return;
  }
}

void NegatedFinitePhrase(VerbPhrase& phrase) {
  const Text& english = phrase.verb_english;
  const Text gerund = InflectEnglishVerb(EnglishForm::kPresentParticiple, 0, english);
  Text auxiliary;
  Text verb_part;
  // "I am not eating" reads well, "I am not knowing" does not: a verb of state takes "do".
  const bool state_verb = IsStateVerb(english);
  // "be" is negated by itself: "no es útil" is "is not useful", not "is not being useful".
  if (const std::optional<Text> rest = AfterBe(english)) {
    const ThirdPersonReading reading = phrase.reading;
    switch (phrase.verb_tense) {
      case TenseTag::kPresent:
        auxiliary = PresentOfBe(phrase.verb_person, reading);
        break;
      case TenseTag::kImperfect:
      case TenseTag::kImperfectSubjunctive:
      case TenseTag::kPreterit:
        auxiliary = PastOfBe(phrase.verb_person, reading);
        break;
      default:
        break;
    }
    if (!auxiliary.empty()) {
      JoinWords(phrase.phrase, rest->empty() ? auxiliary + " not" : auxiliary + " not " + *rest);
      return;
    }
  }
  switch (phrase.verb_tense) {
    case TenseTag::kPresent:
      // "no como" is read as "I am not eating", which needs no "do".
      if (state_verb) {
        auxiliary = PresentOfDo(phrase.verb_person, phrase.reading);
        verb_part = BaseForm(english);
      } else {
        auxiliary = PresentOfBe(phrase.verb_person, phrase.reading);
        verb_part = gerund;
      }
      break;
    case TenseTag::kImperfect:
    case TenseTag::kImperfectSubjunctive:
      auxiliary = state_verb ? Text("did") : PastOfBe(phrase);
      verb_part = state_verb ? BaseForm(english) : gerund;
      break;
    case TenseTag::kPreterit:
      auxiliary = "did";
      verb_part = BaseForm(english);
      break;
    case TenseTag::kFuture:
      auxiliary = "will";
      verb_part = BaseForm(english);
      break;
    case TenseTag::kConditional:
      auxiliary = "would";
      verb_part = BaseForm(english);
      break;
    case TenseTag::kPresentSubjunctive:
    case TenseTag::kNegativeImperative:
      auxiliary = "do";
      verb_part = BaseForm(english);
      break;
    default:
      return;
  }
  JoinWords(phrase.phrase, auxiliary + " not " + verb_part);
}

void PerfectPhrase(VerbPhrase& phrase) {
  Text auxiliary;
  switch (phrase.auxiliary_tense) {
    case TenseTag::kPresent:
    case TenseTag::kPresentSubjunctive:
      if (phrase.auxiliary_person != 3) {
        auxiliary = "have";
      } else {
        auxiliary = phrase.reading == ThirdPersonReading::kHe    ? "has"
                    : phrase.reading == ThirdPersonReading::kYou ? "have"
                                                                 : "have/has";
      }
      break;
    case TenseTag::kImperfect:
    case TenseTag::kPreterit:
    case TenseTag::kImperfectSubjunctive:
      auxiliary = "had";
      break;
    case TenseTag::kFuture:
      auxiliary = "shall have";
      break;
    case TenseTag::kConditional:
      auxiliary = "would have";
      break;
    default:
      return;
  }
  if (phrase.negation) {
    const int blank = auxiliary.Find(' ');
    auxiliary = blank < 0 ? auxiliary + " not"
                          : auxiliary.Substr(0, blank) + " not" + auxiliary.Substr(blank);
  }
  JoinWords(
      phrase.phrase,
      auxiliary + " " + InflectEnglishVerb(EnglishForm::kPastParticiple, 0, phrase.verb_english));
}

void ProgressivePhrase(VerbPhrase& phrase) {
  const PersonNumber person = phrase.auxiliary_person;
  Text be;
  switch (phrase.auxiliary_tense) {
    case TenseTag::kPresent:
      be = PresentOfBe(person, phrase.reading);
      break;
    case TenseTag::kImperfect:
    case TenseTag::kPreterit:
    case TenseTag::kImperfectSubjunctive:
      be = PastOfBe(person, phrase.reading);
      break;
    case TenseTag::kFuture:
      be = "will be";
      break;
    case TenseTag::kConditional:
      be = "would be";
      break;
    case TenseTag::kPastParticiple:
      be = "been";  // "ha estado comiendo": the "have" comes with the perfect
      break;
    default:
      be = "be";
      break;
  }
  if (phrase.negation) {
    const int blank = be.Find(' ');
    be = blank < 0 ? be + " not" : be.Substr(0, blank) + " not" + be.Substr(blank);
  }
  JoinWords(phrase.phrase,
            be + " " + InflectEnglishVerb(EnglishForm::kPresentParticiple, 0, phrase.verb_english));
}

void InfinitivePhrase(VerbPhrase& phrase) {
  const int before = phrase.verb_slot - 1;
  bool drop_to = false;
  if (GetSpanish(before) == "a") {
    core::ClearSlot(before);
  } else if (Contains("{PODER}", GetTags(before).view())) {
    drop_to = true;  // "puedo comer": "can" takes the bare infinitive
  }
  phrase.phrase = phrase.verb_english;
  if (drop_to && phrase.phrase.StartsWith("to ")) {
    phrase.phrase = phrase.phrase.Substr(3);
  }
}

int RenderVerbPhrase(int v, const VerbPhraseRules& rules) {
  if (IsAuxiliaryAt(v, rules)) {
    return v;
  }
  VerbPhrase phrase;
  AnalyseVerbPhrase(v, phrase, rules);
  ChooseThirdPersonReading(phrase);
  phrase.imperfect_as_simple_past = rules.imperfect_as_simple_past;
  PhraseSubject reader;
  if (rules.prepare != nullptr) {
    reader = rules.prepare(phrase);
  }
  const auto own_part = [&phrase](bool (*part)(VerbPhrase&)) {
    return part != nullptr && part(phrase);
  };

  if (phrase.auxiliary && Contains("{HABER}", GetTags(phrase.auxiliary_slot).view()) &&
      phrase.verb_tense == TenseTag::kPastParticiple) {
    PerfectPhrase(phrase);
  } else if (phrase.to_infinitive) {
    JoinWords(phrase.phrase, (phrase.negation ? "not to " : "to ") + BaseForm(phrase.verb_english));
  } else if (own_part(rules.verb_part_before_infinitive)) {
    // "there was", "can", "must"
  } else if (phrase.verb_tense == TenseTag::kInfinitive) {
    InfinitivePhrase(phrase);  // negation and auxiliaries are not rendered for an infinitive
  } else if (phrase.auxiliary && Contains("{ESTAR}", GetTags(phrase.auxiliary_slot).view()) &&
             phrase.verb_tense == TenseTag::kPresentParticiple) {
    ProgressivePhrase(phrase);
  } else if (phrase.verb_tense == TenseTag::kPresentParticiple) {
    JoinWords(phrase.phrase,
              InflectEnglishVerb(EnglishForm::kPresentParticiple, 0, phrase.verb_english));
  } else if (phrase.verb_tense == TenseTag::kPastParticiple) {
    JoinWords(phrase.phrase,
              InflectEnglishVerb(EnglishForm::kPastParticiple, 0, phrase.verb_english));
  } else if (own_part(rules.verb_part_before_finite)) {
    // "do not eat", "did ... go"
  } else if (phrase.negation) {
    NegatedFinitePhrase(phrase);
  } else {
    FinitePhrase(phrase);
  }

  if (rules.after_nonfinite_verb != nullptr &&
      (phrase.verb_tense == TenseTag::kInfinitive ||
       phrase.verb_tense == TenseTag::kPresentParticiple || phrase.chained_auxiliary_slot > 0)) {
    JoinWords(phrase.phrase, rules.after_nonfinite_verb(GetTags(v), phrase.verb_english));
  }
  if (phrase.reflexive) {
    phrase.reflexive_english = ReflexiveEnglish(phrase.reflexive_code, phrase.subject_person);
    InsertReflexive(phrase.phrase, phrase.reflexive_english);
  }
  const bool clitics_moved = own_part(rules.clitics_elsewhere);
  // An object noun phrase after the verb is the object itself; the pronoun only doubles it.
  if (clitics_moved) {
    // rendered with the infinitive they belong to
  } else if (!phrase.object_override.empty()) {
    JoinWords(phrase.phrase, phrase.object_override);
  } else if (!phrase.object_phrase) {
    phrase.direct_english = DirectObjectEnglish(phrase.direct_code);
    JoinWords(phrase.phrase, phrase.direct_english);
  }
  // With "a él" in the sentence the indirect pronoun is absorbed but not rendered: those words
  // stay and are translated where they stand.
  if (!phrase.doubled_object && !clitics_moved) {
    phrase.indirect_english = IndirectObjectEnglish(phrase.indirect_code);
    JoinWords(phrase.phrase, phrase.indirect_english);
  }
  // The subject agrees with the auxiliary, which carries the person.
  if (phrase.auxiliary) {
    phrase.verb_tense = phrase.auxiliary_tense;
    phrase.verb_person = phrase.auxiliary_person;
  }
  if (rules.subject_placed != nullptr && rules.subject_placed(phrase, reader)) {
    v = phrase.verb_slot;  // "¿Tom está aquí?": a slot may have been inserted before the verb
  } else if (!phrase.subject_phrase || phrase.subject_pronoun || !phrase.subject_override.empty()) {
    phrase.subject_english = reader.impersonal                  ? Text("it")
                             : !phrase.subject_override.empty() ? phrase.subject_override
                                                                : SubjectText(phrase);
    if (rules.subject_words != nullptr) {
      phrase.subject_english = rules.subject_words(phrase, phrase.subject_english);
    }
    phrase.subject_english = core::Trim(phrase.subject_english);
    if (!(rules.subject_after_auxiliary != nullptr &&
          rules.subject_after_auxiliary(phrase, phrase.subject_english))) {
      phrase.phrase = phrase.subject_english + " " + phrase.phrase;
    }
  }

  // Gather the absorbed words in Spanish order and empty their slots.
  struct Part {
    bool is_set;
    int slot;
  };
  Part absorbed[] = {
      {phrase.negation, phrase.negation_slot},
      {phrase.subject_pronoun, phrase.subject_slot},
      {phrase.reflexive, phrase.reflexive_slot},
      {phrase.indirect, phrase.indirect_slot},
      {phrase.direct, phrase.direct_slot},
      {phrase.auxiliary, phrase.auxiliary_slot},
      {phrase.chained_auxiliary_slot > 0, phrase.chained_auxiliary_slot},
      {true, v},
  };
  // The subject may stand before "no" or after it.
  std::stable_sort(std::begin(absorbed), std::end(absorbed),
                   [](const Part& a, const Part& b) { return a.slot < b.slot; });
  for (const Part& part : absorbed) {
    if (!part.is_set) {
      continue;
    }
    const Text spanish = GetSpanish(part.slot);
    if (!spanish.empty()) {
      JoinWords(phrase.spanish_phrase, spanish);
    }
    core::ClearSlot(part.slot);
  }
  if (rules.drop_emptied_phrase && phrase.phrase.empty()) {
    // Its only word went before the subject ("¿Tom está aquí?"): the slot goes away.
    phrase.spanish_phrase = Text();
  }
  core::SetSpanish(v, phrase.spanish_phrase);
  core::SetEnglish(v, phrase.phrase);

  // Every slot that the squeeze removes stands before the verb, so the verb's new position is v
  // less the empty slots before it, counted here rather than assumed from what was absorbed.
  int removed_before = 0;
  for (int i = 1; i < v; ++i) {
    if (GetSpanish(i).empty() && GetEnglish(i).empty()) {
      ++removed_before;
    }
  }
  const bool verb_slot_removed = phrase.spanish_phrase.empty() && phrase.phrase.empty();
  core::SqueezeSlots();
  // Should the verb slot itself have come out empty, the walk goes on at the slot that took
  // its place.
  return v - removed_before - (verb_slot_removed ? 1 : 0);
}

void RenderVerbPhrases(const VerbPhraseRules& rules) {
  int i = 1;
  while (i <= core::WordCount()) {
    if (Contains("{VERB}", GetTags(i).view())) {
      i = RenderVerbPhrase(i, rules) + 1;
    } else {
      ++i;
    }
  }
}

}  // namespace generate
