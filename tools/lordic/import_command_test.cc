#include "tools/lordic/import_command.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lordic {
namespace {

namespace fs = std::filesystem;

// Stand-ins for the lexical toolkit's programs, put first on PATH. The lister answers each
// pattern of its pattern file with the fixture lines filed under that pattern and closes every
// group with an empty line, as the real one does; the bilingual lookup answers each query line
// from its fixture, and anything else as unknown.
constexpr const char* kFakeLister =
    "#!/bin/sh\n"
    "# lt-paradigm -a -e enc ANALYSER PATTERNS OUTPUT\n"
    "[ -n \"$FAKE_LISTER_EXIT\" ] && exit \"$FAKE_LISTER_EXIT\"\n"
    "while IFS= read -r pattern; do\n"
    "  awk -F '\\t' -v p=\"$pattern\" '$1 == p { print $2 }' \"$(dirname \"$0\")/listing\"\n"
    "  echo\n"
    "done < \"$5\" > \"$6\"\n";
// NR equals FNR only while awk reads its first file, the answers; after that each line is a query.
// An unknown query is echoed with "/@" and its own text: "^barbero<n><m><sg>$" becomes
// "^barbero<n><m><sg>/@barbero<n><m><sg>$". Every query gives exactly one line, which keeps the
// answer count equal to the word count.
constexpr const char* kFakeLookup =
    "#!/bin/sh\n"
    "# lt-proc -b DICTIONARY QUERIES OUTPUT\n"
    "awk -F '\\t' 'NR == FNR { answer[$1] = $2; next }\n"
    "  { if ($0 in answer) print answer[$0]; else { u = substr($0, 1, length($0) - 1);\n"
    "      print u \"/@\" substr(u, 2) \"$\" } }' \"$(dirname \"$0\")/answers\" \"$3\" > \"$4\"\n";

// The fixture: a few words of each kind, filed under the patterns that list them.
constexpr const char* kListing =
    "*<n><*>\tcasa<n><f><sg>:casa\n"
    "*<n><*>\tcasa<n><f><pl>:casas\n"
    "*<n><*>\tbarbero<n><m><sg>:barbero\n"
    "*<vblex><*>\thablar<vblex><inf>:hablar\n"
    "*<vblex><*>\thablar<vblex><pri><p1><sg>:hablo\n"
    "*<vblex><*>\thablar<vblex><ifi><p3><sg>:habló\n"
    "*<vblex><*>\thablar<vblex><inf>+lo<prn><enc><p3><nt>:hablarlo\n"
    "*<det><*>\tel<det><def><f><sg>:la\n"
    "*<det><*>\tel<det><def><f><pl>:las\n"
    "* * *<*>\ta pesar de<pr>:a pesar de\n"
    "*<vblex><*># * *\techar<vblex><inf># de menos:echar de menos\n"
    "*<vblex><*># * *\techar<vblex><pri><p1><sg># de menos:echo de menos\n"
    "*<np><*>\tLondres<np><loc><m><sg>:Londres\n"
    "*<np><*>\tGrecia<np><ant><f><sg>:Grecia\n"
    "*<np><*>\tGrecia<np><loc><f><sg>:Grecia\n";
constexpr const char* kAnswers =
    "^casa<n><f><sg>$\t^casa<n><f><sg>/house<n><sg>/home<n><sg>$\n"
    "^hablar<vblex><inf>$\t^hablar<vblex><inf>/speak<vblex><inf>/talk<vblex><inf>$\n"
    "^el<det><def><f><sg>$\t^el<det><def><f><sg>/the<det><def><sp>$\n"
    "^a pesar de<pr>$\t^a pesar de<pr>/in spite of<pr>$\n"
    "^echar# de menos<vblex><inf>$\t^echar# de menos<vblex><inf>/miss<vblex><inf>$\n"
    "^Londres<np><loc><m><sg>$\t^Londres<np><loc><m><sg>/London<np><loc><sg>$\n"
    "^Grecia<np><loc><f><sg>$\t^Grecia<np><loc><f><sg>/Greece<np><loc><sg>$\n";

// Gives an empty string if the file cannot be opened, so a missing file shows up as a failed
// comparison.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so it needs a string that can be
    // changed.
    std::string pattern = (fs::temp_directory_path() / "import-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "data");
    WriteFile(dir_ / "bin" / "lt-paradigm", kFakeLister);
    WriteFile(dir_ / "bin" / "lt-proc", kFakeLookup);
    // The command starts the scripts as programs, which needs the execute permission that a newly
    // written file lacks.
    chmod((dir_ / "bin" / "lt-paradigm").c_str(), 0755);
    chmod((dir_ / "bin" / "lt-proc").c_str(), 0755);
    WriteFile(dir_ / "bin" / "listing", kListing);
    WriteFile(dir_ / "bin" / "answers", kAnswers);
    // Empty files are enough: the command itself only checks that they can be read, and the
    // scripts never open them.
    WriteFile(dir_ / "data" / "spa-eng.automorf.bin", "");
    WriteFile(dir_ / "data" / "spa-eng.autobil.bin", "");
    // The English corpus: "talk" commoner than "speak", "house" and "home" alike.
    fs::create_directories(dir_ / "corpus");
    WriteFile(dir_ / "corpus" / "sayings",
              "Talk is cheap.\n%\nA house is not a home.\n%\nWe talk.\n");
    // If this file were counted, "speak" would lead "talk" by 3 to 2 and the expected order of
    // "hablar" would turn round.
    WriteFile(dir_ / "corpus" / "sayings.dat", "speak speak speak");
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    // The scripts' directory comes first so that they are found before any installed programs. The
    // old PATH stays behind it because the scripts need awk and dirname.
    UsePath((dir_ / "bin").string() + ":" + saved_path_);
  }
  void TearDown() override {
    UsePath(saved_path_);
    unsetenv("FAKE_LISTER_EXIT");
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  static void UsePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }

  // Empties both streams first, so the checks after a call see the messages of that run alone.
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return RunImportCommand(args, out_, err_);
  }
  // Runs a full import that must succeed and returns the entry lines in file order, without the
  // "#" header.
  std::vector<std::string> Import(const std::string& name, const std::string& jobs) {
    const std::string output = (dir_ / name).string();
    EXPECT_EQ(Run({"--data", (dir_ / "data").string(), "--corpus", (dir_ / "corpus").string(),
                   "--jobs", jobs, output}),
              0)
        << err_.str();
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(output));
    for (std::string line; std::getline(text, line);) {
      if (!line.starts_with("#")) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  fs::path dir_;
  std::string saved_path_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ImportCommandTest, WritesEntriesAndAReportOfWhatItLeftOut) {
  const std::vector<std::string> expected = {
      "casa{FEMININE}{NOUN}{90}, house/home",
      "a pesar de{PREPOSITION}, in spite of",
      "a pesar del{PREPOSITION}, in spite of the",
      "hablar{VERB}{01}, to talk/to speak",
      "hablás{VERB}{PRESENT TENSE}{SECOND PERSON}, to talk/to speak",
      "echar{VERB}{01} de menos, to miss",
      "Londres{PROPER NOUN}, London",
      "Grecia{PROPER NOUN}, Greece",  // a person's name too; the place has an English name
  };
  EXPECT_THAT(Import("default.txt", "2"), ::testing::UnorderedElementsAreArray(expected));
  const std::string report = ReadFile(dir_ / "default.txt.report");
  EXPECT_NE(report.find("== the identify phase translates every form\nel\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("== no English equivalent in the bilingual data\nbarbero\n"),
            std::string::npos)
      << report;
  // Progress: each step announces itself, and the end gives the count.
  EXPECT_NE(err_.str().find("listing the Spanish forms in 2 processes"), std::string::npos);
  EXPECT_NE(err_.str().find("8 entries written"), std::string::npos) << err_.str();
}

TEST_F(ImportCommandTest, TheOutputDoesNotDependOnTheNumberOfProcesses) {
  // Compares the lines in order, not just as a set: sharing the patterns among three processes
  // must not move any entry.
  EXPECT_EQ(Import("one.txt", "1"), Import("three.txt", "3"));
}

TEST_F(ImportCommandTest, MissingDataNamesThePackage) {
  // Only the data directory is wrong here; the command stops at its first check, before it needs a
  // program or a corpus.
  EXPECT_EQ(Run({"--data", (dir_ / "nowhere").string(), (dir_ / "out.txt").string()}), 1);
  EXPECT_NE(err_.str().find("spa-eng.automorf.bin"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("apertium-eng-spa"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
}

TEST_F(ImportCommandTest, ANamedCorpusThatIsMissingStopsTheImport) {
  // The data is valid because the corpus is read only after both programs have run. The missing
  // OUTPUT shows that nothing is written before that point.
  EXPECT_EQ(Run({"--data", (dir_ / "data").string(), "--corpus", (dir_ / "nowhere").string(),
                 (dir_ / "out.txt").string()}),
            1);
  EXPECT_NE(err_.str().find("nowhere"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
}

TEST_F(ImportCommandTest, AMissingProgramNamesItsPackage) {
  fs::create_directories(dir_ / "empty");
  // Replaces PATH entirely, so an installed copy of the programs cannot be found either. The
  // lister is started first and is therefore the one named.
  UsePath((dir_ / "empty").string());
  EXPECT_EQ(Run({"--data", (dir_ / "data").string(), (dir_ / "out.txt").string()}), 1);
  EXPECT_NE(err_.str().find("lt-paradigm cannot be started"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("lttoolbox-dev"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
}

TEST_F(ImportCommandTest, AFailingProgramStopsTheImport) {
  // The lister script inherits the variable and exits with its value before it writes any listing.
  setenv("FAKE_LISTER_EXIT", "3", 1);
  EXPECT_EQ(Run({"--data", (dir_ / "data").string(), (dir_ / "out.txt").string()}), 1);
  EXPECT_NE(err_.str().find("lt-paradigm failed with exit code 3"), std::string::npos)
      << err_.str();
  EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
}

TEST_F(ImportCommandTest, WrongUse) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each case fails while the arguments are parsed, so exit code 2 comes before any file is read
  // or written. "0" fails the range test and "two" the digit test, both with the same message.
  const Case kCases[] = {
      {{}, "OUTPUT is missing"},
      {{"a.txt", "b.txt"}, "one OUTPUT file only"},
      {{"--jobs", "0", "a.txt"}, "--jobs takes a number"},
      {{"--jobs", "two", "a.txt"}, "--jobs takes a number"},
      {{"--data"}, "--data needs a value"},
      {{"--bogus", "a.txt"}, "unknown option --bogus"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("see 'lordic import --help'"), std::string::npos);
  }
}

TEST_F(ImportCommandTest, HelpDescribesTheCommand) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("usage: lordic import"), std::string::npos);
  EXPECT_NE(out_.str().find("lttoolbox-dev"), std::string::npos);
}

}  // namespace
}  // namespace lordic
