// Test helper: checks whole paradigms of standard Spanish forms against the conjugator, with a
// list of the places where the conjugation rules knowingly give another form, so that every
// such place is written down once, beside the standard form it departs from.
#ifndef ENGINE_CONJUGATION_PARADIGM_CHECK_H_
#define ENGINE_CONJUGATION_PARADIGM_CHECK_H_

#include <span>

namespace conjugation::testing {

// One tense of one verb in standard Spanish, UTF-8: six forms separated by single spaces for
// tense codes 1 to 10 ("-" where Spanish has none), one form for 11 and 12.
struct Paradigm {
  int model;
  const char* infinitive;
  int tense;
  const char* forms;
};

// A form the rules give where Spanish has another (the Paradigm rows hold the Spanish one).
struct RuleDifference {
  int model;
  const char* infinitive;
  int tense;
  int person;
  const char* rules_give;
};

// Expects every form of every paradigm, or the listed difference, from ConjugateVerb; and
// expects each difference to differ from its paradigm's form and to be used, so the list
// cannot go stale.
void ExpectParadigms(std::span<const Paradigm> paradigms,
                     std::span<const RuleDifference> differences);

}  // namespace conjugation::testing

#endif  // ENGINE_CONJUGATION_PARADIGM_CHECK_H_
