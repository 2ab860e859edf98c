// TranslateSegments through the real engine, with the command-line tests' small dictionary.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/translate.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

class SegmentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "segments_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const std::string command = std::string(LOR_BINARY_DIR) + "/tools/lordic/lordic build " +
                                LOR_SOURCE_DIR + "/frontend/tests/dict.txt " + dir_ +
                                " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    options_.dictionary_dir = dir_;
    options_.engine = std::string(LOR_BINARY_DIR) + "/engine/lor/lor";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string dir_;
  Options options_;
};

// One English per segment, in order, each on one line: blank segments stay empty, line breaks
// inside a segment are blanks, and no segment runs into the next, even one without a full stop.
TEST_F(SegmentsTest, GivesOneEnglishPerSegment) {
  const Outcome outcome = TranslateSegments(
      options_,
      {"Tengo dos libros", "", "El libro\ndel niño.", "  \n", "¿El libro? 29¾ «niño»",
       "Tengo dos libros."},
      "brevo");
  ASSERT_TRUE(outcome.status.ok()) << outcome.status.message();
  EXPECT_EQ(outcome.segments,
            (std::vector<std::string>{"I have two books", "", "The child's book.", "",
                                      "The book? 29¾ «child»", "I have two books."}));
  EXPECT_TRUE(outcome.english.empty());
}

TEST_F(SegmentsTest, NoSegmentsNeedNoEngine) {
  options_.engine = dir_ + "/no-such-engine";
  const Outcome outcome = TranslateSegments(options_, {"", " "}, "brevo");
  EXPECT_TRUE(outcome.status.ok());
  EXPECT_EQ(outcome.segments, (std::vector<std::string>{"", ""}));
}

TEST_F(SegmentsTest, AFailedEngineFailsTheSegments) {
  options_.engine = dir_ + "/no-such-engine";
  const Outcome outcome = TranslateSegments(options_, {"Tengo dos libros."}, "brevo");
  EXPECT_FALSE(outcome.status.ok());
  EXPECT_NE(outcome.status.message().find("no-such-engine"), std::string::npos)
      << outcome.status.message();
}

}  // namespace
}  // namespace frontend
