// The import on the installed English-Spanish data (Debian package apertium-eng-spa, which the
// set-up script installs), read with the real lexical toolkit programs.
#include "tools/mivdic/import_command.h"

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/testing/temp_dir.h"
#include "tools/mivdic/build_command.h"
#include "tools/mivdic/command.h"
#include "tools/mivdic/dump_command.h"

namespace mivdic {
namespace {

TEST(ImportCommand, MakesEntriesThatBuildACleanDictionary) {
  platform::testing::TempDir dir;
  const std::string output = dir.Join("english.txt");
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunImportCommand({output}, out, err), kExitOk) << err.str();
  std::string text;
  ASSERT_EQ(platform::files::ReadWholeFile(output, &text), 0);
  // One entry per English text, as the editor would encode it: a noun with its gender, a verb,
  // an adjective with its ending class, a noun and verb pair sharing a root.
  for (const char* line :
       {"\nCAT | GATO | gen=M num=S\n", "\nGO | IR | pao=V\n", "\nHAPPY | FELIZ=Z | pao=A\n",
        "\nRUN | <>C/sARRERAgORRER | gen=F num=S\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(text.find("\nCAT | ", text.find("\nCAT | ") + 1), std::string::npos);
  std::string report;
  EXPECT_EQ(platform::files::ReadWholeFile(output + ".report", &report), 0);
  EXPECT_NE(report.find("# no Spanish equivalent: "), std::string::npos);
  // Nothing of the import's working files is left.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    ++files;
  }
  EXPECT_EQ(files, 2u);

  ASSERT_EQ(RunBuildCommand({output, dir.path()}, out, err), kExitOk) << err.str();
  std::ostringstream check;
  EXPECT_EQ(RunDumpCommand({"--check", dir.path()}, check, err), kExitOk) << check.str();
}

TEST(ImportCommand, MissingDataIsAFailureWithTheReason) {
  platform::testing::TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunImportCommand({"--data", dir.path(), dir.Join("english.txt")}, out, err),
            kExitFailure);
  EXPECT_NE(err.str().find("eng-spa.automorf.bin: No such file or directory (install the Debian "
                           "package apertium-eng-spa, or give --data DIR)"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(RunImportCommand({}, out, err), kExitWrongUse);
}

}  // namespace
}  // namespace mivdic
