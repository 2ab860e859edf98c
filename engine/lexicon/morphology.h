// Spanish morphology by generation: to learn whether a sentence word is a form of a dictionary
// word, the forms of that word are produced one at a time from its inflection model (verbs
// through the conjugator, nouns and adjectives by the rules below) and compared with the
// sentence word. The first equal form wins and yields the tags that describe it, which the
// lookup phase appends to the dictionary word.
//
// Inflection models are the entry's two-digit tag (ModelNumber): 1 to 80 a verb conjugation
// model (1 regular), 90 a noun with plural in -s, 91 a noun with plural in -es, 92 an adjective
// in -o/-a, 93 an adjective ending in a consonant. Any other model has no forms.
//
// Verb form numbers are the engine's VerbFormIndex: 1 to 60 = (tense code - 1) * 6 + person for
// tense codes 1 to 10, 61 the gerund, 62 the past participle, 63 the infinitive. Noun and
// adjective forms are 1 singular and 2 plural (90, 91), and 1 to 4 masculine singular, masculine
// plural, feminine singular, feminine plural (92, 93).
//
// Texts are code page 437; sentence words and headwords are lower case. Every text is the inline
// core::Text, and nothing touches the engine's counted heap. The state kept between calls is two
// caches, of the forms of verbs matched lately and of the answers of MatchInflection lately
// given (ordinary memory, about 1.3 MB at most), which give exactly what generating them again
// would: they make no result depend on earlier calls.
// The conjugator's tables must be loaded (conjugation::LoadIrregularForms) before verbs are
// matched.
#ifndef ENGINE_LEXICON_MORPHOLOGY_H_
#define ENGINE_LEXICON_MORPHOLOGY_H_

#include <string_view>
#include <vector>

#include "engine/core/text.h"
#include "engine/core/vocabulary.h"

namespace lexicon {

using core::Text;

// Verb form numbers (engine/core/vocabulary.h).
using core::kGerundForm;
using core::kInfinitiveForm;
using core::kLastFiniteForm;
using core::kPastParticipleForm;

inline constexpr int kFirstVerbModel = 1;
inline constexpr int kLastVerbModel = 80;
inline constexpr int kNounPluralSModel = 90;
inline constexpr int kNounPluralEsModel = 91;
inline constexpr int kAdjectiveOAModel = 92;
inline constexpr int kAdjectiveConsonantModel = 93;

// The pronouns a gerund or infinitive can carry, in the order they are tried: 11 single
// pronouns, then 8 "se" pairs.
inline constexpr int kCliticCount = 19;
inline constexpr int kSingleCliticCount = 11;
std::string_view CliticEnding(int index);  // 0-based, REQUIRES: 0 <= index < kCliticCount

// Whether the sentence word `word` (lower case) is a form of the entry word `entry_word` (a
// dictionary word with its tag groups, any case). On success `*result` is the entry word, with
// the tags of the recognised form appended when the entry word has an inflection model. A word
// without tags, or with tags but no model, matches only itself (both sides lower-cased, tags
// stripped). The first letters must agree before any form is generated, so a mismatch costs
// nothing. `*result` is left unchanged on failure.
bool MatchWordForm(const Text& word, const Text& entry_word, Text* result);

// Whether `word` is a form of `headword` (lower case, no tags) under `model`; on success
// `*tags` is that form's tags. Verbs are tried in this order, the first match winning: the
// finite forms 1 to 60 (so "habla" is the present tense before the imperative), the gerund
// alone or accented with one of the 19 clitics ("hablándome"), the past participle in its four
// gender and number forms, the infinitive alone or with one of the 11 single clitics
// ("hablarme"), and the infinitive accented on its next-to-last letter with one of the 8 "se"
// pairs ("hablárselo"). The gerund is accented as "ándo" or "íendo" (not "iéndo"), as the key
// rule's ending set spells it. `*tags` is left unchanged on failure.
bool MatchInflection(int model, const Text& word, const Text& headword, Text* tags);

// Form `form` of `headword` under `model`; the empty text when the model has no such form or
// the headword is empty. Verb forms come from the conjugator, so a form Spanish lacks is "-".
Text FormOf(int model, int form, const Text& headword);

// A cheap test on the last letter of the sentence word, made before FormOf: false only when
// form `form` of the model cannot end in `last_letter`. Only the regular model 1 and the noun
// and adjective models are filtered; every other model passes.
bool FormPossible(int model, int form, unsigned char last_letter);

// The tags that describe form `form` of the model, for example "{PRESENT TENSE}{FORTH PERSON}"
// or "{FEMININE}{PLURAL}{CHANGE}". A singular noun has none.
Text FormTags(int model, int form);

// The -es plural of a noun or adjective: "canción" -> "canciones", "inglés" -> "ingleses",
// "país" -> "países", "luz" -> "luces", "mes" -> "meses".
Text EsPlural(const Text& headword);

// The tags of an attached pronoun: "me" -> "{ME}", "se" -> "{SE}", "selo" -> "{SE}{LO}".
Text CliticTags(std::string_view ending);

// Every sentence word MatchWordForm accepts for `entry_word` (a dictionary word with its tags),
// lower case, each once, in the order MatchInflection tries them: for a verb the finite forms
// the last-letter filter lets through, the gerund alone and with each pronoun, the past
// participle's four forms, the infinitive alone, with each single pronoun and accented with
// each "se" pair; for a noun or adjective its two or four forms. Forms that do not begin with
// the entry word's first letter are left out, since they never match. A word without a model
// gives itself (lower-cased, tags stripped); a model without forms gives nothing.
//
// This is what a dictionary writer needs to index an entry under the key of every form a
// sentence can show, so that stems that change ("encuentro", "luces") still find the entry.
std::vector<Text> RecognisedForms(const Text& entry_word);

}  // namespace lexicon

#endif  // ENGINE_LEXICON_MORPHOLOGY_H_
