// Spanish verb conjugation: one form of a verb from its conjugation model, a tense code and a
// person. Model 1 is regular, 2 to 79 are the model verbs of the built-in irregular-form table
// (poner, contar, conocer, ...), 80 is regular but for an irregular past participle. Any other
// verb naming a model gets its forms by analogy with that model's stored forms.
//
// Results: the form; "-" when Spanish has no such form; the empty text when the request cannot
// be served (person outside 1 to 6, tense code outside 1 to 12, a word that is no -ar, -er or
// -ir infinitive after one "se" or "le" is removed, a model 80 participle of another ending).
// No state is kept between calls; the table is read-only once loaded.
#ifndef ENGINE_CONJUGATION_CONJUGATION_H_
#define ENGINE_CONJUGATION_CONJUGATION_H_

#include "engine/driver/text.h"

namespace conjugation {

using driver::Text;

// Tense codes.
inline constexpr int kPresent = 1;
inline constexpr int kImperfect = 2;
inline constexpr int kPreterit = 3;
inline constexpr int kFuture = 4;
inline constexpr int kConditional = 5;
inline constexpr int kPresentSubjunctive = 6;
inline constexpr int kImperfectSubjunctiveRa = 7;
inline constexpr int kImperfectSubjunctiveSe = 8;
inline constexpr int kAffirmativeImperative = 9;
inline constexpr int kNegativeImperative = 10;
inline constexpr int kPresentParticiple = 11;
inline constexpr int kPastParticiple = 12;
inline constexpr int kInfinitiveRow = 255;  // only inside the irregular-form table

// Builds the irregular-form table and its per-model index from the built-in data. Called once
// at start-up before the first conjugation; calling it again rebuilds the same table.
void LoadIrregularForms();

// model 1 to 80, tense 1 to 12, person 1 to 6 (always 1 for tenses 11 and 12).
Text ConjugateVerb(int model, int tense, int person, const Text& infinitive);

// The parts ConjugateVerb is built from, exposed for their tests.
Text ModelForm(int model, int code, int person);  // person 0: the model's infinitive
Text RegularForm(int tense, int person, const Text& verb);
Text DeriveForm(int model, int tense, int person, const Text& verb);

}  // namespace conjugation

#endif  // ENGINE_CONJUGATION_CONJUGATION_H_
