#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/durable_file.h"
#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"
#include "tools/common/command.h"
#include "tools/mivdic/build_command.h"
#include "tools/mivdic/dump_command.h"
#include "tools/mivdic/find_command.h"
#include "updater/entry_string.h"
#include "updater/main_dictionary.h"

namespace mivdic {
namespace {

// Long enough that the CATALOG entry does not fit in its key and takes a data record, which the
// tests expect as record 0.
const std::string kLong = std::string(40, 'L');

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::files::SaveFile(source_,
                                        "# own entries\n"
                                        "DOG | PERRO | gen=M num=S\n"
                                        "\n"
                                        "cat food | COMIDA PARA GATOS\n"
                                        "CAT | GATO | gen=M num=S\n"
                                        "CATALOG | " +
                                            kLong + " | num=S\n")
                  .code(),
              0);
  }
  // Runs a sub-command; out_ and err_ hold what it printed.
  int Run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
          const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = command(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }

  // Must be declared before source_, whose initializer uses it; members are initialized in the
  // order of declaration.
  platform::testing::TempDir dir_;
  std::string source_ = dir_.Join("own.txt");
  std::string out_;
  std::string err_;
};

// A dictionary file that is a link: followed to the user's own file, refused elsewhere.
TEST_F(CommandsTest, BuildWritesThroughLinksOnlyToTheUsersOwnFiles) {
  namespace fs = std::filesystem;
  const std::string out = dir_.Join("out");
  const std::string elsewhere = dir_.Join("elsewhere");
  fs::create_directories(out);
  fs::create_directories(elsewhere);
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // Another user's file, where the super-user can make one.
  std::ofstream(elsewhere + "/theirs") << "not yours";
  const bool theirs = chown((elsewhere + "/theirs").c_str(), 65534, 65534) == 0;
  struct Case {
    const char* target;  // what BREVODIC.NDX links to; "" none
    const char* refusal;
  };
  std::vector<Case> cases = {{"own", ""}, {"nowhere", "a symbolic link to no file"}};
  if (theirs) {
    cases.push_back({"theirs", "a file of another user"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    fs::remove(out + "/BREVODIC.NDX");
    std::ofstream(elsewhere + "/own") << "old";
    fs::create_symlink(elsewhere + "/" + c.target, out + "/BREVODIC.NDX");
    const int status = Run(RunBuildCommand, {source_, out});
    EXPECT_TRUE(fs::is_symlink(out + "/BREVODIC.NDX"));
    if (*c.refusal == '\0') {
      EXPECT_EQ(status, tools::kExitOk) << err_;
      EXPECT_NE(read(elsewhere + "/own"), "old");
      EXPECT_EQ(Run(RunFindCommand, {out, "CAT"}), tools::kExitOk) << err_;
    } else {
      EXPECT_EQ(status, tools::kExitFailure);
      EXPECT_NE(err_.find(c.refusal), std::string::npos) << err_;
    }
  }
  EXPECT_FALSE(fs::exists(elsewhere + "/nowhere"));
  EXPECT_EQ(read(elsewhere + "/theirs"), "not yours");
}

TEST_F(CommandsTest, BuildKeepsADictionaryThatAnUpdateChangedUnlessTold) {
  ASSERT_EQ(Run(RunBuildCommand, {source_, dir_.path()}), tools::kExitOk) << err_;
  // A build over a dictionary no update has changed replaces it, as always.
  ASSERT_EQ(Run(RunBuildCommand, {source_, dir_.path()}), tools::kExitOk) << err_;
  {
    updater::MainDictionary dictionary;
    ASSERT_EQ(dictionary.Open(dir_.path(), updater::MainDictionary::Access::kUpdate).message(), "");
    updater::MainDictionary::Outcome outcome;
    updater::Entry added{"ZZYZX", "ZIZAX", std::string(updater::kCodeCount, ' ')};
    ASSERT_EQ(dictionary.Store(added, &outcome).message(), "");
    ASSERT_EQ(dictionary.Commit().message(), "");
  }
  EXPECT_EQ(Run(RunBuildCommand, {source_, dir_.path()}), kExitKeptUpdated);
  EXPECT_NE(err_.find("holds changes that mivaddx applied; kept as it is"), std::string::npos)
      << err_;
  ASSERT_EQ(Run(RunFindCommand, {dir_.path(), "ZZYZX"}), tools::kExitOk) << err_;
  EXPECT_NE(out_.find("ZIZAX"), std::string::npos) << out_;
  ASSERT_EQ(Run(RunBuildCommand, {"--replace-updated", source_, dir_.path()}), tools::kExitOk)
      << err_;
  Run(RunFindCommand, {dir_.path(), "ZZYZX"});
  EXPECT_EQ(out_.find("ZIZAX"), std::string::npos) << out_;
  // The new one is no updated dictionary: the next build replaces it again.
  EXPECT_EQ(Run(RunBuildCommand, {source_, dir_.path()}), tools::kExitOk) << err_;
}

TEST_F(CommandsTest, BuildThenDumpInKeyOrderWithRecordNumbers) {
  ASSERT_EQ(Run(RunBuildCommand, {source_, dir_.path()}), tools::kExitOk) << err_;
  ASSERT_EQ(Run(RunDumpCommand, {dir_.path()}), tools::kExitOk) << err_;
  EXPECT_EQ(out_,
            "      -  CAT | GATO | gen=M num=S\n"
            "      -  CAT FOOD | COMIDA PARA GATOS\n"
            "      0  CATALOG | " +
                kLong +
                " | num=S\n"
                "      -  DOG | PERRO | gen=M num=S\n");
  // The source form builds the same dictionary again.
  ASSERT_EQ(Run(RunDumpCommand, {"--source", dir_.path()}), tools::kExitOk) << err_;
  const std::string dumped = out_;
  ASSERT_EQ(platform::files::SaveFile(dir_.Join("dumped.txt"), dumped).code(), 0);
  ASSERT_EQ(Run(RunBuildCommand, {dir_.Join("dumped.txt"), dir_.path()}), tools::kExitOk) << err_;
  ASSERT_EQ(Run(RunDumpCommand, {"--source", dir_.path()}), tools::kExitOk) << err_;
  EXPECT_EQ(out_, dumped);
  EXPECT_EQ(Run(RunDumpCommand, {"--check", dir_.path()}), tools::kExitOk) << out_;
  EXPECT_EQ(out_, "0 faults; 1 data records, 0 of them free\n");
}

TEST_F(CommandsTest, BuildWritesNothingFromASourceWithBadLines) {
  ASSERT_EQ(
      platform::files::SaveFile(dir_.Join("bad.txt"), "EEL | ANGUILA\nCAT | MININO\nX\n").code(),
      0);
  EXPECT_EQ(Run(RunBuildCommand, {source_, dir_.Join("bad.txt"), dir_.path()}),
            tools::kExitFailure);
  EXPECT_EQ(err_, dir_.Join("bad.txt") +
                      ":2: a second entry of this English text (the first is at " + source_ +
                      ":5)\n" + dir_.Join("bad.txt") +
                      ":3: expected ENGLISH | SPANISH [| CODES]\n"
                      "mivdic build: 2 bad lines; nothing was written\n");
  EXPECT_NE(Run(RunDumpCommand, {dir_.path()}), tools::kExitOk);
  EXPECT_EQ(Run(RunBuildCommand, {dir_.path()}), tools::kExitWrongUse);
}

TEST_F(CommandsTest, BuildIntoWhatIsNoFolderSaysSoAndCreatesNothing) {
  ASSERT_EQ(platform::files::SaveFile(dir_.Join("plain"), "x").code(), 0);
  for (const std::string& out : {dir_.Join("missing"), dir_.Join("plain")}) {
    SCOPED_TRACE(out);
    EXPECT_EQ(Run(RunBuildCommand, {source_, out}), tools::kExitFailure);
    EXPECT_EQ(err_, "mivdic build: " + out +
                        ": no such folder (the dictionary is written into an existing one)\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.Join("missing")));
  std::string plain;
  ASSERT_EQ(platform::files::ReadWholeFile(dir_.Join("plain"), &plain).code(), 0);
  EXPECT_EQ(plain, "x");
}

TEST_F(CommandsTest, FindGivesTheWordsEntryOrTheNextOne) {
  ASSERT_EQ(Run(RunBuildCommand, {source_, dir_.path()}), tools::kExitOk) << err_;
  struct Case {
    const char* word;
    std::string out;
  };
  const Case kCases[] = {
      {"cat", "      -  CAT | GATO | gen=M num=S\n"},
      {"CAT FOOD", "      -  CAT FOOD | COMIDA PARA GATOS\n"},
      {"CATA", "      0  CATALOG | " + kLong +
                   " | num=S\n(CATA is not in the dictionary; this is the next entry)\n"},
      {"ZEBRA", "(end) no entry at or after ZEBRA\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    ASSERT_EQ(Run(RunFindCommand, {dir_.path(), c.word}), tools::kExitOk) << err_;
    EXPECT_EQ(out_, c.out);
  }
  ASSERT_EQ(platform::files::SaveFile(dir_.Join("words"), "dog\nca\nzebra\n").code(), 0);
  ASSERT_EQ(Run(RunFindCommand, {dir_.path(), "--words", dir_.Join("words")}), tools::kExitOk)
      << err_;
  EXPECT_EQ(out_, "dog =\nca > CAT\nzebra > (end)\n");
  EXPECT_NE(err_.find("mivdic find: 3 words, 1 found"), std::string::npos) << err_;
}

TEST_F(CommandsTest, MissingDictionaryIsAFailureAndCreatesNothing) {
  EXPECT_EQ(Run(RunDumpCommand, {dir_.Join("none")}), tools::kExitFailure);
  EXPECT_NE(err_.find("cannot open the dictionary index"), std::string::npos) << err_;
  EXPECT_EQ(Run(RunFindCommand, {dir_.path(), "CAT"}), tools::kExitFailure);
  EXPECT_NE(platform::files::IdentifyFile(dir_.Join("BREVODIC.NDX")).status().code(), 0);
}

}  // namespace
}  // namespace mivdic
