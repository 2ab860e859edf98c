/*
 * Builds a sentence in the shared word store from one string per slot and reads the slots back as
 * a single UTF-8 line. Filling clears the store first and converts each string to code page 437,
 * so tests written in UTF-8 can work with the engine's texts. The fixture clears the store on both
 * sides of a test and compares heap counts.
 */
#include "engine/generate/testing/chosen_sentence.h"

#include <string>

#include "engine/core/run_state.h"
#include "engine/core/testing/cp437.h"
#include "engine/lexicon/entry_text.h"

namespace generate::testing {
namespace {

using core::Text;
using core::testing::Cp437;
using core::testing::Utf8;

std::string Normalised(const Text& text) {
  std::string out;
  bool blank = false;
  for (const char c : text.view()) {
    if (static_cast<unsigned char>(c) <= ' ') {
      blank = true;
      continue;
    }
    // A blank is written only when a visible character follows and text precedes it: " to   eat "
    // becomes "to eat".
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
  for (int i = 1; i <= core::WordCount(); ++i) {
    out += (i > 1 ? " | " : "") + Normalised(get(i));
  }
  return out;
}

}  // namespace

void FillChosenSentence(const std::vector<std::string_view>& slots) {
  core::ClearSentence();
  for (std::string_view slot : slots) {
    const size_t equals = slot.find('=');
    const Text spanish_side = Cp437(slot.substr(0, equals));
    // Read before the lower-casing below removes the capital.
    const bool capital = !spanish_side.empty() && core::IsUpperLetter(spanish_side[0]);
    const Text spanish = core::LowerCase(lexicon::StripTags(spanish_side));
    core::AppendWord(spanish);
    // Slots count from 1, so the count after the append is the new slot's index.
    const int i = core::WordCount();
    core::SetFlag(i, core::InitialCap, capital);
    if (equals == std::string_view::npos) {
      core::SetEnglish(i, "[" + spanish + "]");
      continue;
    }
    core::SetTags(i, lexicon::TagsOf(spanish_side));
    core::SetEnglish(i, Cp437(slot.substr(equals + 1)));
  }
}

std::string EnglishOfSlots() {
  return SlotsJoined(core::GetEnglish);
}
std::string SpanishOfSlots() {
  return SlotsJoined(core::GetSpanish);
}

void ChosenSentenceTest::SetUp() {
  core::ResetRunState();
  core::ClearSentence();
  start_ = core::LiveHeap();
}

void ChosenSentenceTest::TearDown() {
  core::ClearSentence();
  const core::HeapCounts end = core::LiveHeap();
  EXPECT_EQ(end.texts, start_.texts) << "heap texts leaked or freed twice";
  EXPECT_EQ(end.text_bytes, start_.text_bytes);
  EXPECT_EQ(end.nodes, start_.nodes);
}

}  // namespace generate::testing
