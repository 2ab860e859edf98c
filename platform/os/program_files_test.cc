#include "platform/os/program_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace program_files = platform::program_files;

void Touch(const fs::path& path, bool executable) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
  chmod(path.c_str(), executable ? 0755 : 0644);
}

// An installed tree under PREFIX and a build tree under BUILD, each with the programs where the
// install and the build put them.
class ProgramFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = fs::path(dir_.path()) / "prefix";
    build_ = fs::path(dir_.path()) / "build";
    Touch(prefix_ / "bin" / "mivadd", true);
    Touch(prefix_ / "bin" / "mivaddx", true);
    fs::create_directories(prefix_ / "share" / "lor" / "dict");
    Touch(build_ / "CMakeCache.txt", false);
    Touch(build_ / "editors" / "mivadd" / "mivadd", true);
    Touch(build_ / "updater" / "mivaddx", true);
    fs::create_directories(build_ / "dict");
  }

  platform::testing::TempDir dir_;
  fs::path prefix_;
  fs::path build_;
};

TEST_F(ProgramFilesTest, FindsTheSiblingBesideItselfOrAtItsBuildTreePlace) {
  EXPECT_EQ(program_files::FindProgram((prefix_ / "bin").string(), "mivaddx", "updater/mivaddx"),
            (prefix_ / "bin" / "mivaddx").string());
  EXPECT_EQ(program_files::FindProgram((build_ / "editors" / "mivadd").string(), "mivaddx",
                                       "updater/mivaddx"),
            (build_ / "updater" / "mivaddx").string());
  // Not executable, or missing in both places: nothing, so the caller can say so.
  Touch(build_ / "updater" / "mivaddx", false);
  EXPECT_EQ(program_files::FindProgram((build_ / "editors" / "mivadd").string(), "mivaddx",
                                       "updater/mivaddx"),
            "");
  EXPECT_EQ(program_files::FindProgram((prefix_ / "bin").string(), "lor", "engine/lor/lor"), "");
  EXPECT_EQ(program_files::FindProgram("", "mivaddx", "updater/mivaddx"), "");
}

TEST_F(ProgramFilesTest, DataOfTheTreeTheProgramIsIn) {
  EXPECT_EQ(program_files::DefaultDictionaryDirectory((prefix_ / "bin").string()),
            (prefix_ / "share" / "lor" / "dict").string());
  EXPECT_EQ(program_files::DefaultDictionaryDirectory((build_ / "editors" / "mivadd").string()),
            (build_ / "dict").string());
  EXPECT_EQ(program_files::BuildTreeRoot((build_ / "editors" / "mivadd").string()),
            build_.string());
  // A folder named bin that is no installed tree, and a folder in no build tree.
  fs::create_directories(fs::path(dir_.path()) / "elsewhere" / "bin");
  EXPECT_EQ(program_files::DefaultDictionaryDirectory(
                (fs::path(dir_.path()) / "elsewhere" / "bin").string()),
            "");
  EXPECT_EQ(program_files::InstalledDataDirectory((build_ / "editors" / "mivadd").string()), "");
}

TEST_F(ProgramFilesTest, AMovedTreeIsFoundWhereItNowIs) {
  const fs::path moved = fs::path(dir_.path()) / "moved";
  fs::rename(prefix_, moved);
  EXPECT_EQ(program_files::DefaultDictionaryDirectory((moved / "bin").string()),
            (moved / "share" / "lor" / "dict").string());
  EXPECT_EQ(program_files::FindProgram((moved / "bin").string(), "mivaddx", "updater/mivaddx"),
            (moved / "bin" / "mivaddx").string());
}

}  // namespace
