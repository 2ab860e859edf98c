#include "engine/generation/testing/chosen_sentence.h"

#include <string>

#include "engine/driver/run_state.h"
#include "engine/driver/testing/cp437.h"
#include "engine/lexicon/entry_text.h"

namespace generation::testing {
namespace {

using driver::Text;
using driver::testing::Cp437;
using driver::testing::Utf8;

std::string Normalised(const Text& text) {
  std::string out;
  bool blank = false;
  for (const char c : text.view()) {
    if (static_cast<unsigned char>(c) <= ' ') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) {
      out += ' ';
    }
    blank = false;
    out += c;
  }
  return Utf8(out);
}

template <typename Getter>
std::string SlotsJoined(Getter get) {
  std::string out;
  for (int i = 1; i <= driver::WordCount(); ++i) {
    out += (i > 1 ? " | " : "") + Normalised(get(i));
  }
  return out;
}

}  // namespace

void FillChosenSentence(const std::vector<std::string_view>& slots) {
  driver::ClearSentence();
  for (std::string_view slot : slots) {
    const size_t equals = slot.find('=');
    const Text spanish_side = Cp437(slot.substr(0, equals));
    const bool capital = !spanish_side.empty() && driver::IsUpperLetter(spanish_side[0]);
    const Text spanish = driver::LowerCase(lexicon::StripTags(spanish_side));
    driver::AppendWord(spanish);
    const int i = driver::WordCount();
    driver::SetFlag(i, driver::InitialCap, capital);
    if (equals == std::string_view::npos) {
      driver::SetEnglish(i, "[" + spanish + "]");
      continue;
    }
    driver::SetTags(i, lexicon::TagsOf(spanish_side));
    driver::SetEnglish(i, Cp437(slot.substr(equals + 1)));
  }
}

std::string EnglishOfSlots() {
  return SlotsJoined(driver::GetEnglish);
}
std::string SpanishOfSlots() {
  return SlotsJoined(driver::GetSpanish);
}

void ChosenSentenceTest::SetUp() {
  driver::ResetRunState();
  driver::ClearSentence();
  start_ = driver::LiveHeap();
}

void ChosenSentenceTest::TearDown() {
  driver::ClearSentence();
  const driver::HeapCounts end = driver::LiveHeap();
  EXPECT_EQ(end.texts, start_.texts) << "heap texts leaked or freed twice";
  EXPECT_EQ(end.text_bytes, start_.text_bytes);
  EXPECT_EQ(end.nodes, start_.nodes);
}

}  // namespace generation::testing
