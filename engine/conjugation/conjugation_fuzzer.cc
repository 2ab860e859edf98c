// Fuzz target for the conjugator: arbitrary bytes as the infinitive, conjugated under a model
// the input picks (1 to 80) in every tense and person, with the parts ConjugateVerb is built
// from. How to build and run it: docs/fuzzing.md.
//
// Input: byte 0 picks the model; the rest (at most 255 bytes) is the infinitive.
//
// What must hold for any word: a word IsInfinitive refuses gives the empty text everywhere;
// persons outside 1 to 6 and tense codes outside 1 to 12 give the empty text; the same request
// gives the same form twice, since nothing is kept between calls.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/conjugation/conjugation.h"

namespace {

// A failed check names itself before the abort that libFuzzer reports as the crash.
void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool loaded = [] {
    conjugation::LoadIrregularForms();
    return true;
  }();
  (void)loaded;
  if (size == 0) {
    return 0;
  }
  const int model = data[0] % 80 + 1;
  const core::Text verb(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const bool is_infinitive = conjugation::IsInfinitive(verb);

  for (int tense = 1; tense <= 12; ++tense) {
    const int persons = tense >= conjugation::kPresentParticiple ? 1 : 6;
    for (int person = 1; person <= persons; ++person) {
      const core::Text form = conjugation::ConjugateVerb(model, tense, person, verb);
      Check(is_infinitive || form.empty(), "no forms for a word that is no infinitive");
      Check(conjugation::ConjugateVerb(model, tense, person, verb) == form, "the same form twice");
      conjugation::RegularForm(tense, person, verb);
      conjugation::DeriveForm(model, tense, person, verb);
    }
    Check(conjugation::ConjugateVerb(model, tense, 0, verb).empty(), "no person 0");
    Check(conjugation::ConjugateVerb(model, tense, 7, verb).empty(), "no person 7");
  }
  Check(conjugation::ConjugateVerb(model, 0, 1, verb).empty(), "no tense 0");
  Check(conjugation::ConjugateVerb(model, 13, 1, verb).empty(), "no tense 13");
  for (int code = 0; code <= 13; ++code) {
    for (int person = 0; person <= 6; ++person) {
      conjugation::ModelForm(model, code, person);
    }
  }
  return 0;
}
