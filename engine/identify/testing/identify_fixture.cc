/*
 * Fills the sentence store from UTF-8 text for the identify tests, reads entries back as UTF-8 and
 * compares heap counts around each test. Words are stored in lower case, and their capitals
 * survive only as flags.
 */
#include "engine/identify/testing/identify_fixture.h"

#include <sstream>

#include "engine/core/run_state.h"
#include "engine/core/testing/cp437.h"
#include "engine/lexicon/entry_text.h"

namespace identify::testing {

using core::Text;
using core::testing::Cp437;
using core::testing::Utf8;

void IdentifyFixture::SetUp() {
  core::ResetRunState();
  core::ClearSentence();
  // The baseline is taken after clearing, so it describes an empty store.
  start_ = core::LiveHeap();
}

void IdentifyFixture::TearDown() {
  // Clearing must come before the comparison, or entries still held by the sentence would count as
  // leaks.
  core::ClearSentence();
  EXPECT_EQ(core::LiveHeap().texts, start_.texts);
  EXPECT_EQ(core::LiveHeap().nodes, start_.nodes);
}

void IdentifyFixture::Sentence(const std::string& utf8) {
  core::ClearSentence();
  std::istringstream in(utf8);
  std::string word;
  bool all_caps = true;
  while (in >> word) {
    const Text original = Cp437(word);
    core::AppendWord(core::LowerCase(original));
    const int i = core::WordCount();
    bool caps = true;
    bool initial = false;
    bool seen_letter = false;
    for (int k = 0; k < original.size(); ++k) {
      // `caps` needs every character to be a capital, while `initial` depends only on the first
      // letter, skipping whatever stands before it.
      caps = caps && core::IsUpperLetter(original[k]);
      if (!seen_letter && core::IsLetter(original[k])) {
        initial = core::IsUpperLetter(original[k]);
        seen_letter = true;
      }
    }
    core::SetFlag(i, core::AllCaps, caps);
    core::SetFlag(i, core::InitialCap, initial);
    all_caps = all_caps && caps;
  }
  core::CurrentRun().SentenceAllCaps = all_caps;
}

std::string IdentifyFixture::Entries(int i) {
  std::string out;
  for (const core::EntryNode* node = core::GetEntries(i); node != nullptr; node = node->next) {
    const Text text = core::NodeText(node);
    // The first zero byte must come right after field 1; a text without one fails too, as Find is
    // then negative.
    EXPECT_EQ(text.Find('\0'), lexicon::FieldOf(text, 1).size()) << "one separator";
    out += Utf8(lexicon::FieldOf(text, 1).view()) + " = " + Utf8(lexicon::FieldOf(text, 2).view()) +
           "\n";
  }
  return out;
}

}  // namespace identify::testing
