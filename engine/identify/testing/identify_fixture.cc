#include "engine/analysis/testing/identify_fixture.h"

#include <sstream>

#include "engine/driver/run_state.h"
#include "engine/driver/testing/cp437.h"
#include "engine/lexicon/entry_text.h"

namespace analysis::testing {

using driver::Text;
using driver::testing::Cp437;
using driver::testing::Utf8;

void IdentifyFixture::SetUp() {
  driver::ResetRunState();
  driver::ClearSentence();
  start_ = driver::LiveHeap();
}

void IdentifyFixture::TearDown() {
  driver::ClearSentence();
  EXPECT_EQ(driver::LiveHeap().texts, start_.texts);
  EXPECT_EQ(driver::LiveHeap().nodes, start_.nodes);
}

void IdentifyFixture::Sentence(const std::string& utf8) {
  driver::ClearSentence();
  std::istringstream in(utf8);
  std::string word;
  bool all_caps = true;
  while (in >> word) {
    const Text original = Cp437(word);
    driver::AppendWord(driver::LowerCase(original));
    const int i = driver::WordCount();
    bool caps = true;
    bool initial = false;
    bool seen_letter = false;
    for (int k = 0; k < original.size(); ++k) {
      caps = caps && driver::IsUpperLetter(original[k]);
      if (!seen_letter && driver::IsLetter(original[k])) {
        initial = driver::IsUpperLetter(original[k]);
        seen_letter = true;
      }
    }
    driver::SetFlag(i, driver::AllCaps, caps);
    driver::SetFlag(i, driver::InitialCap, initial);
    all_caps = all_caps && caps;
  }
  driver::CurrentRun().SentenceAllCaps = all_caps;
}

std::string IdentifyFixture::Entries(int i) {
  std::string out;
  for (const driver::EntryNode* node = driver::GetEntries(i); node != nullptr; node = node->next) {
    const Text text = driver::NodeText(node);
    EXPECT_EQ(text.Find('\0'), lexicon::FieldOf(text, 1).size()) << "one separator";
    out += Utf8(lexicon::FieldOf(text, 1).view()) + " = " + Utf8(lexicon::FieldOf(text, 2).view()) +
           "\n";
  }
  return out;
}

}  // namespace analysis::testing
