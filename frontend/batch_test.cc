/*
 * Checks the parts of a batch that need no engine: cutting a text into pieces, the progress line,
 * the word count, the planning of outputs and the number of jobs. The cutting checks also join the
 * pieces again and compare them with the input. The planning checks work on a small real tree in
 * the temporary directory, since links, loops and missing files are matters of the file system.
 * That tree is built before each of them and removed afterwards.
 */
#include "frontend/batch.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/progress.h"
#include "frontend/split.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Comparing the joined pieces with the input shows that a cut drops, repeats and reorders nothing.
std::string Joined(const std::vector<std::string_view>& parts) {
  std::string text;
  for (std::string_view part : parts) {
    text += part;
  }
  return text;
}

TEST(CutAtParagraphs, CutsOnlyAtTheFirstLineOfAParagraph) {
  struct Case {
    const char* name;
    std::string text;
    int pieces;
    size_t min_piece_bytes;
    std::vector<std::string> expected;
  };
  // Forty letters make the sizes easy to follow. Two paragraphs are 42 + 41 = 83 bytes, so the
  // break at 42 is next to the middle. Three are 125 bytes with ideal cuts near 41.7 and 83.3, and
  // the breaks at 42 and 84 are the nearest. With a least size of 60, neither 42 nor 41 bytes is
  // enough and the text stays whole.
  const std::string a(40, 'a');
  const std::string b(40, 'b');
  const std::string c(40, 'c');
  const Case kCases[] = {
      {"two paragraphs, two pieces", a + "\n\n" + b + "\n", 2, 10, {a + "\n\n", b + "\n"}},
      {"blank lines stay with the paragraph before",
       a + "\n\n\n\n" + b + "\n",
       2,
       10,
       {a + "\n\n\n\n", b + "\n"}},
      {"CR LF blank lines", a + "\r\n\r\n" + b + "\r\n", 2, 10, {a + "\r\n\r\n", b + "\r\n"}},
      {"a text without blank lines is never cut",
       a + "\n" + b + "\n" + c + "\n",
       3,
       10,
       {a + "\n" + b + "\n" + c + "\n"}},
      {"a line of blanks is no paragraph break",
       a + "\n \n" + b + "\n",
       2,
       10,
       {a + "\n \n" + b + "\n"}},
      {"the nearest break to each boundary",
       a + "\n\n" + b + "\n\n" + c + "\n",
       3,
       10,
       {a + "\n\n", b + "\n\n", c + "\n"}},
      {"pieces below the least size are not made",
       a + "\n\n" + b + "\n",
       2,
       60,
       {a + "\n\n" + b + "\n"}},
      {"a leading blank line gives no empty first piece",
       "\n\n" + a + "\n",
       2,
       1,
       {"\n\n" + a + "\n"}},
      {"one piece asked for", a + "\n\n" + b + "\n", 1, 10, {a + "\n\n" + b + "\n"}},
  };
  for (const Case& c_ : kCases) {
    SCOPED_TRACE(c_.name);
    const std::vector<std::string_view> parts =
        CutAtParagraphs(c_.text, c_.pieces, c_.min_piece_bytes);
    EXPECT_EQ(std::vector<std::string>(parts.begin(), parts.end()), c_.expected);
    EXPECT_EQ(Joined(parts), c_.text);
  }
}

TEST(CutAtParagraphs, ManyParagraphsGivePiecesOfAboutEqualSize) {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    // A paragraph with its blank line takes 92 bytes, so the text has 9200 and an equal quarter is
    // 2300, exactly 25 paragraphs.
    text += std::string(90, 'x') + "\n\n";
  }
  const std::vector<std::string_view> parts = CutAtParagraphs(text, 4, 100);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(Joined(parts), text);
  for (std::string_view part : parts) {
    // The tolerance is one paragraph, the distance between two neighbouring breaks.
    EXPECT_NEAR(static_cast<double>(part.size()), text.size() / 4.0, 92.0);
    EXPECT_TRUE(part.ends_with("\n\n"));
  }
}

TEST(ProgressLine, FilesRateAndTimeLeft) {
  // With no word done there is no rate to divide by, so the rate is left out and the time is
  // dashes.
  EXPECT_EQ(ProgressLine({0, 200, 0, 1000}, 0.5), "0/200 files, --:-- left");
  EXPECT_EQ(ProgressLine({3, 200, 41250, 82500}, 1.0), "3/200 files, 41,250 words/s, 0:01 left");
  // 4,000,000 words remain at 1,000 a second: 4,000 seconds, or 1:06:40. A total of one file takes
  // the singular.
  EXPECT_EQ(ProgressLine({1, 1, 1000, 4001000}, 1.0), "1/1 file, 1,000 words/s, 1:06:40 left");
  EXPECT_EQ(ProgressLine({2, 2, 500, 500}, 2.0), "2/2 files, 250 words/s, 0:00 left");
}

TEST(CountWords, CountsAsWcDoes) {
  EXPECT_EQ(CountWords(""), 0);
  EXPECT_EQ(CountWords("  \n\r\n"), 0);
  // Only white space separates words: the dashes stay attached and the blank line adds nothing.
  EXPECT_EQ(CountWords("-Decid -le repliqué yo-\r\n\r\nDos."), 5);
}

class PlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture out of each other's trees.
    dir_ = fs::temp_directory_path() /
           ("brevo-plan-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left, which would otherwise show up as extra
    // files in the plan.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "in" / "sub");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Touch(const fs::path& path) { std::ofstream(path) << "Hola.\n"; }
  fs::path dir_;
};

TEST_F(PlanTest, ADirectoryKeepsItsTreeAndALoopIsReported) {
  Touch(dir_ / "in" / "a.txt");
  Touch(dir_ / "in" / "sub" / "b.txt");
  Touch(dir_ / "single.txt");
  // The link leads from in/sub back to in, so a walk that follows links would never end without
  // loop detection.
  fs::create_directory_symlink(dir_ / "in", dir_ / "in" / "sub" / "back");
  Options options;
  options.inputs = {(dir_ / "in").string(), (dir_ / "single.txt").string(),
                    (dir_ / "missing.txt").string()};
  std::vector<std::string> problems;
  const std::vector<BatchFile> files =
      PlanOutputDirectory(options, (dir_ / "out").string(), &problems);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].output, (dir_ / "out" / "a.txt").string());
  EXPECT_EQ(files[1].output, (dir_ / "out" / "sub" / "b.txt").string());
  EXPECT_EQ(files[2].output, (dir_ / "out" / "single.txt").string());
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("directory loop"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("missing.txt"), std::string::npos) << problems[1];
}

TEST_F(PlanTest, TwoInputsForOneOutputKeepTheFirst) {
  Touch(dir_ / "in" / "a.txt");
  Touch(dir_ / "in" / "sub" / "a.txt");
  Options options;
  // Both inputs have the name a.txt and would be written to out/a.txt. The first keeps the output
  // and the second becomes a problem.
  options.inputs = {(dir_ / "in" / "a.txt").string(), (dir_ / "in" / "sub" / "a.txt").string()};
  std::vector<std::string> problems;
  const std::vector<BatchFile> files =
      PlanOutputDirectory(options, (dir_ / "out").string(), &problems);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].input, (dir_ / "in" / "a.txt").string());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("also written to"), std::string::npos) << problems[0];
}

TEST(EffectiveJobs, OneEngineForTheTerminalAndTheTraceFile) {
  Options options;
  options.jobs = 6;
  EXPECT_EQ(EffectiveJobs(options), 6);
  options.interactive = true;
  EXPECT_EQ(EffectiveJobs(options), 1);
  options.interactive = false;
  options.debug_file = "trace.txt";
  EXPECT_EQ(EffectiveJobs(options), 1);
  options.debug_file.reset();
  // Zero stands for the number of processors, which varies by machine, so only the lower bound can
  // be checked.
  options.jobs = 0;
  EXPECT_GE(EffectiveJobs(options), 1);
}

}  // namespace
}  // namespace frontend
