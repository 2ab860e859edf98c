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

#include "engine/core/text.h"

namespace conjugation {

using core::Text;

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

// Whether ConjugateVerb can serve `word`: after one "se" or "le" is taken off ("hablarse",
// "hablarle"), it has at least two letters and ends in -ar, -er or -ir (-ár, -ér, -ír, as in
// reír, count alike).
bool IsInfinitive(const Text& word);

// The parts ConjugateVerb is built from, exposed for their tests.
//
// ModelForm: person 0 gives the model's infinitive; person p the p-th word of the model's row
// for `code`. Empty when the model (2 to 80) has no such row or the row stops before person p.
Text ModelForm(int model, int code, int person);
// The stem (the verb without its last two letters) and the regular ending; "-" where the
// ending table has none (imperative, person 1); empty unless the verb ends in -ar, -er or -ir
// (-ár, -ér, -ír count as such).
Text RegularForm(int tense, int person, const Text& verb);
// The verb's form by analogy with its model: the change that turns the model's regular form
// into its stored form is made to the verb's regular form. Empty when the model stores no
// such form, "-" when the model lacks it.
Text DeriveForm(int model, int tense, int person, const Text& verb);

// The loaded table, for its tests: the number of rows (numbered from 1), and a model's index
// entry, the number of its first row or 0 when it has none.
inline constexpr int kMaxIrregularFormRows = 500;
int IrregularFormRowCount();
int FirstRowOfModel(int model);

}  // namespace conjugation

#endif  // ENGINE_CONJUGATION_CONJUGATION_H_
