// The import on the installed English-Spanish data (Debian package apertium-eng-spa, which the
// set-up script installs), read with the real lexical toolkit programs.
#include "tools/mivdic/import_command.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/testing/temp_dir.h"
#include "tools/common/command.h"
#include "tools/mivdic/build_command.h"
#include "tools/mivdic/dump_command.h"

namespace mivdic {
namespace {

TEST(ImportCommand, MakesEntriesThatBuildACleanDictionary) {
  platform::testing::TempDir dir;
  const std::string output = dir.Join("english.txt");
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunImportCommand({output}, out, err), tools::kExitOk) << err.str();
  std::string text;
  ASSERT_EQ(platform::files::ReadWholeFile(output, &text).code(), 0);
  // One entry per English text, as the editor would encode it: a noun with its gender, a verb,
  // an adjective with its ending class, a noun and verb pair sharing a root.
  for (const char* line :
       {"\nCAT | GATO | gen=M num=S\n", "\nGO | IR | pao=V\n", "\nHAPPY | FELIZ=Z | pao=A\n",
        "\nRUN | <>C/sARRERAgORRER | gen=F num=S\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(text.find("\nCAT | ", text.find("\nCAT | ") + 1), std::string::npos);
  std::string report;
  EXPECT_EQ(platform::files::ReadWholeFile(output + ".report", &report).code(), 0);
  EXPECT_NE(report.find("# no Spanish equivalent: "), std::string::npos);
  // Nothing of the import's working files is left.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++files;
  }
  EXPECT_EQ(files, 2u);

  ASSERT_EQ(RunBuildCommand({output, dir.path()}, out, err), tools::kExitOk) << err.str();
  std::ostringstream check;
  EXPECT_EQ(RunDumpCommand({"--check", dir.path()}, check, err), tools::kExitOk) << check.str();
}

TEST(ImportCommand, MissingDataIsAFailureWithTheReason) {
  platform::testing::TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunImportCommand({"--data", dir.path(), dir.Join("english.txt")}, out, err),
            tools::kExitFailure);
  EXPECT_NE(err.str().find("eng-spa.automorf.bin: No such file or directory (install the Debian "
                           "package apertium-eng-spa, or give --data DIR)"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(RunImportCommand({}, out, err), tools::kExitWrongUse);
}

TEST(ImportCommand, DataThatGivesNoEntriesIsAFailureAndWritesNothing) {
  const char* const kFiles[] = {"eng-spa.automorf.bin", "eng-spa.autobil.bin",
                                "eng-spa.autogen.bin", "spa-eng.automorf.bin"};
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* said;
  };
  const Case kCases[] = {
      {"empty files", [](const std::string& path) { std::ofstream{path}; }, ": empty"},
      {"directories", [](const std::string& path) { std::filesystem::create_directory(path); },
       ": not a file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    platform::testing::TempDir dir;
    std::filesystem::create_directory(dir.Join("data"));
    for (const char* file : kFiles) {
      c.make(dir.Join("data/") + file);
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunImportCommand({"--data", dir.Join("data"), dir.Join("english.txt")}, out, err),
              tools::kExitFailure);
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.Join("english.txt")));
  }
}

TEST(ImportCommand, DataWhoseProgramsAnswerNothingIsAFailure) {
  // Well-formed data of one word of a kind the import does not take: the listing finds nothing.
  platform::testing::TempDir dir;
  std::filesystem::create_directory(dir.Join("data"));
  std::ofstream(dir.Join("one.dix"))
      << "<dictionary><alphabet>abcdefghijklmnopqrstuvwxyz</alphabet><sdefs><sdef n=\"xyz\"/>"
         "</sdefs><pardefs/><section id=\"main\" type=\"standard\"><e><p><l>blorp</l>"
         "<r>blorp<s n=\"xyz\"/></r></p></e></section></dictionary>\n";
  ASSERT_EQ(platform::process::Run("lt-comp", {"lr", dir.Join("one.dix"), dir.Join("one.bin")}),
            0);
  for (const char* file : {"eng-spa.automorf.bin", "eng-spa.autobil.bin", "eng-spa.autogen.bin",
                           "spa-eng.automorf.bin"}) {
    std::filesystem::copy_file(dir.Join("one.bin"), dir.Join("data/") + file);
  }
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunImportCommand({"--data", dir.Join("data"), dir.Join("english.txt")}, out, err),
            tools::kExitFailure);
  EXPECT_NE(err.str().find("gives no entries (0 English words listed); nothing was written"),
            std::string::npos)
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(dir.Join("english.txt")));
}

}  // namespace
}  // namespace mivdic
