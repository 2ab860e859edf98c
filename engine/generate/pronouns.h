// The pronoun vocabulary of the verb-phrase builder: one numbering of the Spanish personal
// pronouns, a recogniser per grammatical role that maps a slot's Spanish word to its code, and
// the English text of a code in each role.
//
// The recognisers compare the whole word exactly, as the reader left it (lower case, code page
// 437), and accept only the words of their own role: "se" is reflexive or indirect but never
// direct, "les" only indirect, "él" a subject or a prepositional pronoun but "el" neither.
// Where one Spanish word stands for several English ones the rendering lists them all, joined by
// "/" ("him/you/it"): the system never guesses between them.
#ifndef ENGINE_GENERATE_PRONOUNS_H_
#define ENGINE_GENERATE_PRONOUNS_H_

#include <cstdint>

#include "engine/core/text.h"

namespace generate {

using core::Text;

// 1 "yo", 2 "tú", 3 "él", 4 "ella", 5 "ello", 6 "usted", 7 "nosotros", 8 "nosotras",
// 9 "vosotros", 10 "vosotras", 11 "ellos", 12 "ellas", 13 "ustedes", 14 "me", 15 "te", 16 "se",
// 17 "nos", 18 "os", 19 "le", 20 "les", 21 "lo", 22 "la", 23 "los", 24 "las", 25 "mí", 26 "tí";
// -1 is none.
using PronounCode = int16_t;
inline constexpr PronounCode kNoPronoun = -1;

// The person of a Spanish verb: 1 to 3 singular, 4 to 6 plural; -1 when unknown.
using PersonNumber = int16_t;
inline constexpr PersonNumber kNoPerson = -1;

// Each gives the code of `word` in its role, or kNoPronoun.
PronounCode SubjectPronounCode(const Text& word);        // codes 1 to 13
PronounCode ReflexivePronounCode(const Text& word);      // me te se nos os
PronounCode IndirectPronounCode(const Text& word);       // me te le nos os les se
PronounCode DirectPronounCode(const Text& word);         // me te le lo la nos os los las
PronounCode PrepositionalPronounCode(const Text& word);  // mí, tí (accented only), codes 3 to 13

// The person a subject code stands for; kNoPerson for a code that is no subject.
PersonNumber SubjectPersonNumber(PronounCode subject_code);

// The English renderings; each gives the empty text for a code its table does not list.
Text SubjectPronounEnglish(PronounCode subject_code);
// The subject supplied by the verb's own person when the sentence has no subject word.
Text PersonPronounEnglish(PersonNumber person);
Text DirectObjectEnglish(PronounCode direct_code);
Text IndirectObjectEnglish(PronounCode indirect_code);  // "to me", "to him/her/it/you", ...
// `subject_person` is the person of the subject pronoun of the same verb phrase, or kNoPerson;
// it narrows only the many readings of "se".
Text ReflexiveEnglish(PronounCode reflexive_code, PersonNumber subject_person);

// Replaces the first "onesself", the dictionary's placeholder in reflexive verbs ("to wash
// onesself"), by `reflexive`; a phrase without it is left unchanged.
void InsertReflexive(Text& phrase, const Text& reflexive);

}  // namespace generate

#endif  // ENGINE_GENERATE_PRONOUNS_H_
