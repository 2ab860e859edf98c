#include "platform/os/temp_directory.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(TempDirectory, IsPrivateAndGoesWithEverythingInIt) {
  testing::TempDir parent;
  std::string path;
  {
    Result<std::unique_ptr<TempDirectory>> made = TempDirectory::Create("work", parent.path());
    ASSERT_TRUE(made.ok()) << made.status().message();
    std::unique_ptr<TempDirectory> dir = *std::move(made);
    path = dir->path();
    EXPECT_EQ(fs::path(path).filename().string().rfind("work." + std::to_string(getpid()) + ".", 0),
              0u);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::create_directories(dir->Join("sub/deeper"));
    std::ofstream(dir->Join("sub/deeper/file.txt")) << "x";
    fs::permissions(dir->Join("sub"), fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(fs::exists(path));
}

TEST(TempDirectory, ANamedParentThatCannotHoldItIsTheError) {
  const Result<std::unique_ptr<TempDirectory>> made =
      TempDirectory::Create("work", "/nonexistent/place");
  EXPECT_FALSE(made.ok());
  EXPECT_EQ(made.status().message(), "/nonexistent/place: No such file or directory");
}

TEST(TempDirectory, RemoveAbandonedTakesOnlyDirectoriesOfEndedProcesses) {
  testing::TempDir parent;
  // A process that has ended: its number is free (until reused, which the test cannot see).
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) {
    _exit(0);
  }
  int status;
  waitpid(ended, &status, 0);
  const std::string mine = "work." + std::to_string(getpid()) + ".abc123";
  const std::string gone = "work." + std::to_string(ended) + ".abc123";
  const std::string init = "work.1.abc123";  // a process that always runs
  for (const std::string& name : {mine, gone, init}) {
    fs::create_directories(parent.Join(name + "/inside"));
  }
  std::ofstream(parent.Join("work." + std::to_string(ended) + ".file")) << "not a directory";
  fs::create_directory(parent.Join("elsewhere"));
  fs::create_directory_symlink(parent.Join("elsewhere"),
                               parent.Join("work." + std::to_string(ended) + ".link"));
  fs::create_directories(parent.Join("other." + std::to_string(ended) + ".abc123"));

  EXPECT_EQ(TempDirectory::RemoveAbandoned("work", parent.path()), 1);
  EXPECT_FALSE(fs::exists(parent.Join(gone)));
  for (const std::string& kept :
       {mine, init, "work." + std::to_string(ended) + ".file",
        "work." + std::to_string(ended) + ".link", "other." + std::to_string(ended) + ".abc123",
        std::string("elsewhere")}) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(parent.Join(kept)))) << kept;
  }
}

}  // namespace
}  // namespace platform
