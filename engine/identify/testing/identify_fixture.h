// Test fixture of the identify passes: a sentence as the reader leaves it, and a slot's
// internal entries read back as "Spanish and tags = English" lines in UTF-8.
#ifndef ENGINE_IDENTIFY_TESTING_IDENTIFY_FIXTURE_H_
#define ENGINE_IDENTIFY_TESTING_IDENTIFY_FIXTURE_H_

#include <string>

#include <gtest/gtest.h>

#include "engine/core/sentence.h"

namespace identify::testing {

class IdentifyFixture : public ::testing::Test {
 protected:
  // Starts from an empty store and the default run state; checks at the end that the store
  // released every text and entry it held.
  void SetUp() override;
  void TearDown() override;

  // The blank-separated words of `utf8`, lower-cased, with InitialCap and AllCaps set from the
  // words as written and SentenceAllCaps from all of them.
  void Sentence(const std::string& utf8);
  // Slot i's entries, one "Spanish and tags = English" line each, in list order.
  std::string Entries(int i);

 private:
  core::HeapCounts start_;
};

}  // namespace identify::testing

#endif  // ENGINE_IDENTIFY_TESTING_IDENTIFY_FIXTURE_H_
