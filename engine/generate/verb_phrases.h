// English verb phrases: every Spanish verb of the sentence, together with the words that belong
// to it, becomes one English clause fragment in the verb's slot ("no lo he visto" -> "I have
// not seen him/you/it").
//
// Going left from the verb the builder collects, one slot at a time and each optional, in this
// Spanish order: a noun phrase (which only says that a subject stands there), "a" and a
// pronoun, "no", a subject pronoun, a reflexive, an indirect and a direct object pronoun, an
// auxiliary verb; going right, an object noun phrase and "a" and a pronoun. A single clitic is
// therefore a direct object whenever that list accepts it ("me lavo" reads "me" as "me"), and a
// reflexive is recognised only as a third clitic.
//
// The phrase is subject, auxiliaries, "not", the inflected verb and the English object
// pronouns. Texts are joined with JoinWords, so an empty piece still adds a blank (the output
// splits at blanks later). The Spanish words absorbed are gathered into the verb slot's Spanish
// text and their slots disappear; the verb slot keeps no tags and only the SpaceBefore flag, so
// later passes treat it as plain text.
//
// Tags are read by containment in the slot's tag text; slot numbers outside the sentence read as
// empty, so every search simply fails at the sentence's edges.
#ifndef ENGINE_GENERATE_VERB_PHRASES_H_
#define ENGINE_GENERATE_VERB_PHRASES_H_

#include <cstdint>
#include <optional>

#include "engine/core/text.h"
#include "engine/core/vocabulary.h"
#include "engine/generate/pronouns.h"

namespace generate {

using core::Text;

// The Spanish form of a verb slot, from the first of its tags present in this order:
// "{PRESENT TENSE}" 1, "{IMPERFECT TENSE}" 2, "{PRETERIT TENSE}" 3, "{FUTURE TENSE}" 4,
// "{CONDITIONAL TENSE}" 5, "{PRESENT SUBJUNCTIVE TENSE}" 6, "{IMPERFECT SUBJUNCTIVE TENSE}" 7,
// "{NEGATIVE IMPERATIVE}" 9, "{AFFIRMATIVE IMPERATIVE}" 8, "{PAST PARTICIPLE}" 11,
// "{PRESENT PARTICIPLE}" 10, "{INFINITIVE}" 12 (core::TenseTag); none gives TenseTag::kNone.
using core::TenseTag;

TenseTag TenseTagOf(const Text& tags);
// "{FIRST PERSON}" 1 to "{SIXTH PERSON}" 6 (the fourth written "{FORTH PERSON}"), the first
// present in that order; kNoPerson when none is.
PersonNumber PersonNumberOf(const Text& tags);

// How a Spanish third person singular reads in English.
enum class ThirdPersonReading : int16_t {
  kHe = 0,      // he, she or it
  kYou = 1,     // the polite "usted"
  kEither = 2,  // undecided: "he/she/it/you"
};

// Everything known about one verb while its phrase is built; slots, codes, tenses and persons
// are -1 and texts empty when absent.
struct VerbPhrase {
  bool subject_phrase = false;  // a noun phrase stands somewhere before the verb
  bool negation = false;
  int negation_slot = -1;
  bool subject_pronoun = false;
  PronounCode subject_code = kNoPronoun;
  int subject_slot = -1;
  PersonNumber subject_person = kNoPerson;
  Text subject_english;
  bool reflexive = false;
  PronounCode reflexive_code = kNoPronoun;
  int reflexive_slot = -1;
  Text reflexive_english;
  bool indirect = false;
  PronounCode indirect_code = kNoPronoun;
  int indirect_slot = -1;
  Text indirect_english;
  bool direct = false;
  PronounCode direct_code = kNoPronoun;
  int direct_slot = -1;
  Text direct_english;
  bool auxiliary = false;  // a verb directly before the main verb
  int auxiliary_slot = -1;
  TenseTag auxiliary_tense = TenseTag::kNone;
  PersonNumber auxiliary_person = kNoPerson;
  Text auxiliary_spanish;
  int verb_slot = -1;
  TenseTag verb_tense = TenseTag::kNone;
  PersonNumber verb_person = kNoPerson;
  Text verb_spanish;
  Text verb_english;
  bool doubled_object = false;  // "a" and a prepositional pronoun next to the phrase ("a él")
  bool object_phrase = false;   // a noun phrase follows the verb
  ThirdPersonReading reading = ThirdPersonReading::kEither;
  bool question = false;
  Text subject_override;  // the reader's rules: a subject other than the verb's own ("Tom likes")
  Text object_override;
  bool to_infinitive = false;             // "quiero que vengas" -> "you to come"
  int chained_auxiliary_slot = -1;        // "estado" of "he estado comiendo"
  bool imperfect_as_simple_past = false;  // "jugaba" -> "played", not "was playing"
  Text phrase;                            // the English being built
  Text spanish_phrase;                    // the Spanish words gathered
};

// What a set of rules decided about the subject before the phrase is built.
struct PhraseSubject {
  bool question_word_is_subject = false;  // "¿quién quiere té?"
  bool impersonal = false;                // the subject is "it" ("llueve")
  int question_subject_slot = -1;         // a question's subject noun phrase starts here
};

// The extension points of the renderer, in the order RenderVerbPhrase reaches them. Each is
// empty in kLiteralVerbPhrases, and the phrase is then exactly the one described above; the
// reader's rules (engine/generate/reader/) fill them.
struct VerbPhraseRules {
  // IsAuxiliaryAt: a finite verb is the auxiliary only of a participle or a gerund.
  bool auxiliary_only_before_participle = false;
  // AnalyseVerbPhrase, once it has taken the auxiliary: may take a second auxiliary at slot b
  // and returns the slot where the search for clitics goes on.
  int (*chain_auxiliary)(VerbPhrase& phrase, int b) = nullptr;
  // After the third-person reading is chosen, before any English is built.
  PhraseSubject (*prepare)(VerbPhrase& phrase) = nullptr;
  // A verb part of their own, tried before the infinitive's and before the finite verb's; true
  // when it was appended.
  bool (*verb_part_before_infinitive)(VerbPhrase& phrase) = nullptr;
  bool (*verb_part_before_finite)(VerbPhrase& phrase) = nullptr;
  // The imperfect as the English simple past.
  bool imperfect_as_simple_past = false;
  // English after the verb part of an infinitive, a gerund or a chained auxiliary, given the
  // verb slot's tags ("ayudarte": "you").
  Text (*after_nonfinite_verb)(const Text& tags, const Text& verb_english) = nullptr;
  // Renders the clitics elsewhere; true when this phrase must not render them.
  bool (*clitics_elsewhere)(VerbPhrase& phrase) = nullptr;
  // Says the subject in a way of their own, or leaves it out ("dime": "tell me"); true when
  // the subject is done. May insert slots before the verb and move phrase.verb_slot.
  bool (*subject_placed)(VerbPhrase& phrase, const PhraseSubject& subject) = nullptr;
  // The subject's words, given the ones chosen so far ("you" for "usted" in a question).
  Text (*subject_words)(const VerbPhrase& phrase, const Text& subject) = nullptr;
  // Puts the subject into the phrase elsewhere than in front; true when it did.
  bool (*subject_after_auxiliary)(VerbPhrase& phrase, const Text& subject) = nullptr;
  // A phrase left without English (its words went elsewhere) leaves no Spanish behind either.
  bool drop_emptied_phrase = false;
};

inline constexpr VerbPhraseRules kLiteralVerbPhrases{};

// The pass over the whole sentence: every slot whose tags contain "{VERB}" is rendered once, in
// order, also when earlier phrases removed slots.
void RenderVerbPhrases(const VerbPhraseRules& rules = kLiteralVerbPhrases);

// Builds and stores the phrase of the verb in slot v and returns the verb slot's new position
// (slots are removed only before it). A verb that is the auxiliary of the next one is left for
// that one, and v comes back unchanged.
int RenderVerbPhrase(int v, const VerbPhraseRules& rules = kLiteralVerbPhrases);

// Slot i holds a verb that is not an infinitive and slot i + 1 a verb that is not one either.
bool IsAuxiliaryAt(int i, const VerbPhraseRules& rules = kLiteralVerbPhrases);

// Fills `phrase` (expected in its reset state) for the verb in slot v; changes no slot.
void AnalyseVerbPhrase(int v, VerbPhrase& phrase,
                       const VerbPhraseRules& rules = kLiteralVerbPhrases);

// The number of slots of the noun phrase that starts at slot i, or -1: one of the shapes
// article or possessive adjective + noun with an adjective or adverb + adjective before or
// after it, a proper noun alone, or a demonstrative adjective alone. A longer run matches
// nothing.
int NounPhraseLength(int i);

// He for the subject pronouns "él", "ella" and "ello" and for a noun phrase before a verb of
// the third person, You for "usted", Either otherwise.
void ChooseThirdPersonReading(VerbPhrase& phrase);

// Append the verb part of the phrase: a finite verb without and with "no", "haber" with a past
// participle, "estar" with a gerund ("estoy comiendo": "am eating", in the auxiliary's tense
// and person), an infinitive. A tense that the part has no rendering for adds nothing. "be" is
// negated without a progressive ("is not", "was not able").
void FinitePhrase(VerbPhrase& phrase);
void NegatedFinitePhrase(VerbPhrase& phrase);
void PerfectPhrase(VerbPhrase& phrase);
void ProgressivePhrase(VerbPhrase& phrase);
// The infinitive's own English. An "a" just before it is cleared ("empezar a comer": the
// English brings its own "to"); after a slot tagged "{PODER}" the leading "to" is dropped.
void InfinitivePhrase(VerbPhrase& phrase);

// English verb forms that the phrase builders share with the reader's rules.
// The verb's English without its "to": "to be able" -> "be able".
Text BaseForm(const Text& english);
// "were" for persons 2, 4, 5, 6 and a third person read as "usted", otherwise "was".
bool TakesWere(PersonNumber person, ThirdPersonReading reading);
Text PastOfBe(PersonNumber person, ThirdPersonReading reading);
Text PastOfBe(const VerbPhrase& phrase);
// "am", "is", "are", or "is/are" for an undecided third person.
Text PresentOfBe(PersonNumber person, ThirdPersonReading reading);
// "do", "does", or "does/do" for an undecided third person.
Text PresentOfDo(PersonNumber person, ThirdPersonReading reading);
// Verbs of state, which English does not put in the progressive ("know", "want").
bool IsStateVerb(const Text& english);
// What follows "be" when "be" is the verb word of the English ("able" of "to be able").
std::optional<Text> AfterBe(const Text& english);
// The simple past, "was"/"were" of "be" by person.
Text SimplePast(const VerbPhrase& phrase);

}  // namespace generate

#endif  // ENGINE_GENERATE_VERB_PHRASES_H_
