#include "engine/generate/reader/passes.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/generate/testing/chosen_sentence.h"

namespace generate {
namespace {

using testing::ChosenSentenceTest;
using testing::EnglishOfSlots;
using testing::FillChosenSentence;
using testing::SpanishOfSlots;

constexpr std::string_view kDe = "de{INTERNAL}{PREPOSITION}=of/from";
constexpr std::string_view kCasa = "casa{NOUN}{FEMININE}{90}=house";
constexpr std::string_view kMadera = "madera{NOUN}{FEMININE}{90}=wood";
constexpr std::string_view kTaza = "taza{NOUN}{FEMININE}{90}=cup/mug";
constexpr std::string_view kCafe = "café{NOUN}{MASCULINE}{90}=coffee";

class ReaderPassesTest : public ChosenSentenceTest {};

TEST_F(ReaderPassesTest, ForAReaderAMeasureKeepsItsOf) {
  struct Case {
    const char* name;
    bool reader_rules;
    std::vector<std::string_view> slots;
    const char* english;
    const char* spanish;
  };
  const Case kCases[] = {
      {"taza de café", true, {kTaza, kDe, kCafe}, "cup/mug | of/from | coffee", "taza | de | café"},
      {"casa de madera", true, {kCasa, kDe, kMadera}, "wood | house", "madera | casa"},
      {"taza de café, literal", false, {kTaza, kDe, kCafe}, "coffee | cup/mug", "café | taza"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    core::CurrentRun().ReaderRules = c.reader_rules;
    FillChosenSentence(c.slots);
    RunGeneratePhase();
    EXPECT_EQ(EnglishOfSlots(), c.english);
    EXPECT_EQ(SpanishOfSlots(), c.spanish);
  }
}

// The trace file shows the sentence after every pass under the pass's name, then under "Rules"
// as the literal phase does.
TEST_F(ReaderPassesTest, DebugModeTracesEveryPassUnderItsName) {
  const std::filesystem::path old_dir = std::filesystem::current_path();
  std::string pattern = std::filesystem::temp_directory_path() / "reader_passes_test.XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern.data());
  std::filesystem::current_path(dir);

  core::CurrentRun().DebugMode = true;
  core::CurrentRun().ReaderRules = true;
  FillChosenSentence({kCasa, kDe, kMadera});
  RunGeneratePhase();
  std::ifstream in(dir / "DEBUG.TXT", std::ios::binary);
  std::vector<std::string> titles;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.find(") ") == std::string::npos) {
      titles.push_back(line);
    }
  }
  std::filesystem::current_path(old_dir);
  std::filesystem::remove_all(dir);

  std::vector<std::string> expected;
  for (const Pass& pass : ReaderPasses()) {
    expected.emplace_back(pass.name);
  }
  expected.emplace_back("Rules");
  EXPECT_EQ(titles, expected);
}

}  // namespace
}  // namespace generate
