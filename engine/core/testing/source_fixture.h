// Test fixture for code that reads the source file: each test starts from a fresh run state
// and an empty word store, in a temporary working directory of its own (so "DEBUG.TXT" and
// other files a run writes never meet another test's), and hands in the source bytes it needs.
#ifndef ENGINE_CORE_TESTING_SOURCE_FIXTURE_H_
#define ENGINE_CORE_TESTING_SOURCE_FIXTURE_H_

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace core::testing {

class SourceTest : public ::testing::Test {
 public:
  // The Spanish words of the slots in use, blank-separated, in UTF-8.
  static std::string Words();
  // The flags of the slots in use, one group per slot: "S" SpaceBefore, "I" InitialCap,
  // "A" AllCaps, "-" none of them; e.g. "SI S -".
  static std::string Flags();
  // The bytes of a file in the working directory; empty when it does not exist.
  static std::string FileBytes(const std::filesystem::path& name);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes `bytes` the source file, read from its start.
  void UseSource(std::string_view bytes);

  std::filesystem::path work_dir_;

 private:
  std::filesystem::path old_dir_;
};

}  // namespace core::testing

#endif  // ENGINE_CORE_TESTING_SOURCE_FIXTURE_H_
