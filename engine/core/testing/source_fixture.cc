/*
 * Gives tests a clean engine state, a private current directory and compact text views of the
 * sentence. Setup resets the run state, the word store and the source file, then enters a new
 * temporary directory; teardown undoes this and deletes the directory.
 */
#include "engine/core/testing/source_fixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/source_file.h"
#include "engine/core/testing/cp437.h"

namespace core::testing {

void SourceTest::SetUp() {
  ResetRunState();
  ClearSentence();
  CloseSourceFile();
  old_dir_ = std::filesystem::current_path();
  std::random_device random;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The random suffix keeps repeated or parallel runs of one test apart.
  work_dir_ = std::filesystem::temp_directory_path() /
              ("lor-" + std::string(info->name()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(work_dir_);
  std::filesystem::current_path(work_dir_);
}

void SourceTest::TearDown() {
  CloseSourceFile();
  ClearSentence();
  ResetRunState();
  // Leaves the directory before deleting it, since some systems refuse to remove the current one.
  std::filesystem::current_path(old_dir_);
  std::error_code ignored;
  // The error code overload does not throw, so a failed cleanup does not fail the test.
  std::filesystem::remove_all(work_dir_, ignored);
}

void SourceTest::UseSource(std::string_view bytes) {
  std::FILE* file = std::tmpfile();
  // A failed assertion returns only from this method; the calling test goes on.
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::rewind(file);
  // The source module owns the stream from here on, so it is not closed here.
  ASSERT_TRUE(AttachSourceFile(file));
}

std::string SourceTest::Words() {
  std::string words;
  for (int i = 1; i <= WordCount(); ++i) {
    words += (i > 1 ? " " : "") + Utf8(GetSpanish(i).view());
  }
  return words;
}

// One group per slot in the order S, I, A, with "-" for a slot without flags, for example "SI S
// -".
std::string SourceTest::Flags() {
  std::string flags;
  for (int i = 1; i <= WordCount(); ++i) {
    std::string group;
    if (HasFlag(i, SpaceBefore)) {
      group += 'S';
    }
    if (HasFlag(i, InitialCap)) {
      group += 'I';
    }
    if (HasFlag(i, AllCaps)) {
      group += 'A';
    }
    flags += (i > 1 ? " " : "") + (group.empty() ? "-" : group);
  }
  return flags;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string SourceTest::FileBytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace core::testing
