#include "tools/mivdic/init_command.h"

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"
#include "tools/common/command.h"
#include "tools/mivdic/build_command.h"
#include "tools/mivdic/find_command.h"

namespace mivdic {
namespace {

class InitCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(mkdir(default_.c_str(), 0755), 0);
    ASSERT_EQ(platform::files::SaveFile(dir_.Join("own.txt"), "CAT | GATO | gen=M num=S\n").code(),
              0);
    ASSERT_EQ(Run(RunBuildCommand, {dir_.Join("own.txt"), default_}), tools::kExitOk) << err_;
  }
  int Run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
          const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = command(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }
  std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_EQ(platform::files::ReadWholeFile(path, &bytes).code(), 0) << path;
    return bytes;
  }
  static struct timespec ModificationTime(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtim;
  }

  platform::testing::TempDir dir_;
  std::string default_ = dir_.Join("default");
  std::string out_;
  std::string err_;
};

TEST_F(InitCommandTest, CopiesAWorkingDictionaryKeepingItsTime) {
  const std::string target = dir_.Join("my/dictionary");
  ASSERT_EQ(Run(RunInitCommand, {"--from", default_, target}), tools::kExitOk) << err_;
  for (const char* name : {"/BREVODIC.DAT", "/BREVODIC.NDX"}) {
    EXPECT_EQ(Read(target + name), Read(default_ + name)) << name;
    // A fresh copy must not look newer than the user's MIVUSER.TXT: mivadd would take its
    // pending changes for applied.
    const struct timespec copied = ModificationTime(target + name);
    const struct timespec original = ModificationTime(default_ + name);
    EXPECT_EQ(copied.tv_sec, original.tv_sec) << name;
    EXPECT_EQ(copied.tv_nsec, original.tv_nsec) << name;
  }
  ASSERT_EQ(Run(RunFindCommand, {target, "CAT"}), tools::kExitOk) << err_;
  EXPECT_NE(out_.find("GATO"), std::string::npos) << out_;
}

TEST_F(InitCommandTest, RefusesWithoutTouchingAnything) {
  const std::string target = dir_.Join("work");
  ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
  ASSERT_EQ(platform::files::SaveFile(target + "/BREVODIC.NDX", "the user's index").code(), 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {{"--from", default_, target}, tools::kExitFailure, "has a main dictionary already"},
      {{"--from", dir_.Join("nothing-here"), dir_.Join("new")}, tools::kExitFailure,
       "no such dictionary file"},
      {{"--from"}, tools::kExitWrongUse, "--from needs a folder"},
      {{}, tools::kExitWrongUse, "no TARGET"},
      {{"a", "b"}, tools::kExitWrongUse, "one TARGET"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(RunInitCommand, c.args), c.status) << c.said;
    EXPECT_NE(err_.find(c.said), std::string::npos) << err_;
  }
  EXPECT_EQ(Read(target + "/BREVODIC.NDX"), "the user's index");
  struct stat info;
  EXPECT_NE(stat((target + "/BREVODIC.DAT").c_str(), &info), 0);
  EXPECT_NE(stat(dir_.Join("new/BREVODIC.DAT").c_str(), &info), 0);
}

}  // namespace
}  // namespace mivdic
