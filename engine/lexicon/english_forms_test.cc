#include "engine/lexicon/english_forms.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace lexicon {
namespace {

class EnglishFormsTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearEnglishForms(); }
};

TEST_F(EnglishFormsTest, ReadsTheFormsOfEachKindAndSkipsWhatIsNoForm) {
  const int count = SetEnglishForms(
      "# plurals and pasts\r\n"
      "P monarch monarchs\r\n"
      "P politics politics\n"
      "D foresee foresaw\n"
      "N foresee foreseen\n"
      "C muslim Muslim\n"
      "\n"
      "X foresee foresees\n"  // no such kind
      "P mouse\n"             // no form
      "P box boxes extra\n"   // a fourth field
      "N  go \t gone");       // blanks and tabs between, no line end at the end
  EXPECT_EQ(count, 6);
  struct Case {
    EnglishFormKind kind;
    const char* word;
    const char* form;
  };
  const Case kCases[] = {
      {EnglishFormKind::kPlural, "monarch", "monarchs"},
      {EnglishFormKind::kPlural, "politics", "politics"},
      {EnglishFormKind::kPast, "foresee", "foresaw"},
      {EnglishFormKind::kPastParticiple, "foresee", "foreseen"},
      {EnglishFormKind::kPastParticiple, "go", "gone"},
      {EnglishFormKind::kCapitalised, "muslim", "Muslim"},
      {EnglishFormKind::kPlural, "foresee", ""},  // the kinds are kept apart
      {EnglishFormKind::kPast, "go", ""},
      {EnglishFormKind::kPlural, "mouse", ""},
      {EnglishFormKind::kPlural, "box", ""},
      {EnglishFormKind::kPlural, "Monarch", ""},  // the table is lower case
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(FindEnglishForm(c.kind, c.word).view(), c.form);
  }
}

TEST_F(EnglishFormsTest, LoadingReplacesTheTableAndAMissingFileEmptiesIt) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("english-forms-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / std::string(kEnglishFormsFile)) << "P child children\r\n";
  SetEnglishForms("P monarch monarchs\n");
  LoadEnglishForms((dir / "").string());
  EXPECT_EQ(FindEnglishForm(EnglishFormKind::kPlural, "child").view(), "children");
  EXPECT_EQ(FindEnglishForm(EnglishFormKind::kPlural, "monarch").view(), "");
  std::filesystem::remove_all(dir);
  LoadEnglishForms((dir / "").string());
  EXPECT_EQ(FindEnglishForm(EnglishFormKind::kPlural, "child").view(), "");
}

}  // namespace
}  // namespace lexicon
