/*
 * Checks ConjugateVerb against tables of expected forms. Each row is split into words, one per
 * person; where a listed difference matches, its form replaces the standard one before the
 * comparison. The infinitive goes in as code page 437 and the result is turned back into UTF-8,
 * the encoding of the tables. Differences that matched are ticked off, and a last pass fails for
 * those left over.
 */
#include "engine/conjugation/paradigm_check.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/conjugation/conjugation.h"
#include "engine/core/testing/cp437.h"

namespace conjugation::testing {
namespace {

// Splits on runs of white space, so a "-" counts as a word and keeps the later forms at their
// person.
std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

}  // namespace

void ExpectParadigms(std::span<const Paradigm> paradigms,
                     std::span<const RuleDifference> differences) {
  std::vector<bool> used(differences.size(), false);
  for (const Paradigm& paradigm : paradigms) {
    const std::vector<std::string> spanish = Words(paradigm.forms);
    const bool is_participle =
        paradigm.tense == kPresentParticiple || paradigm.tense == kPastParticiple;
    const size_t persons = is_participle ? 1 : 6;
    SCOPED_TRACE(std::string(paradigm.infinitive) + " (model " + std::to_string(paradigm.model) +
                 ") tense " + std::to_string(paradigm.tense));
    // Fatal, since spanish[index] below relies on the count. It leaves the whole function, so
    // later rows and the pass over unused differences do not run.
    ASSERT_EQ(spanish.size(), persons) << "malformed row in the test table";
    for (size_t index = 0; index < persons; ++index) {
      const int person = static_cast<int>(index) + 1;
      std::string expected = spanish[index];
      for (size_t d = 0; d < differences.size(); ++d) {
        const RuleDifference& difference = differences[d];
        if (difference.model == paradigm.model && difference.tense == paradigm.tense &&
            difference.person == person &&
            std::string(difference.infinitive) == paradigm.infinitive) {
          // Listing the same difference twice fails here, because expected already holds the first
          // one's form.
          EXPECT_NE(expected, difference.rules_give) << "listed difference is no difference";
          expected = difference.rules_give;
          used[d] = true;
        }
      }
      const Text form = ConjugateVerb(paradigm.model, paradigm.tense, person,
                                      core::testing::Cp437(paradigm.infinitive));
      EXPECT_EQ(core::testing::Utf8(form.view()), expected) << "person " << person;
    }
  }
  for (size_t d = 0; d < differences.size(); ++d) {
    EXPECT_TRUE(used[d]) << "difference for " << differences[d].infinitive << " tense "
                         << differences[d].tense << " person " << differences[d].person
                         << " matches no paradigm row";
  }
}

}  // namespace conjugation::testing
