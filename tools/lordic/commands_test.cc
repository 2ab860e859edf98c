#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/testing/cp437.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "tools/common/command.h"
#include "tools/lordic/build_command.h"
#include "tools/lordic/dump_command.h"
#include "tools/lordic/find_command.h"

namespace lordic {
namespace {

namespace fs = std::filesystem;
using core::testing::Cp437;

using CommandFunction = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// LOR_SOURCE_DIR has to be a string literal, because the path is formed by joining adjacent
// literals at compile time.
const std::string kSmallSource = LOR_SOURCE_DIR "/engine/lexicon/testdata/small_dictionary.txt";

// Binary mode keeps CR LF pairs and scrambled bytes as they are on disk. A file that cannot be
// opened reads as an empty string, so a caller that depends on content must check for that.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream closes on return, so the bytes are in the file before a
// command opens it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Each test works in a directory of its own below the test's working directory.
class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path("lordic_test_files") /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an interrupted earlier run may have left, since TearDown would not have been
    // reached then.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Names the dictionary directory without creating it: the build has to do that itself, and one
    // test checks that a refused build leaves it absent.
    dict_ = (dir_ / "dict").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Run(CommandFunction command, const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = command(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }
  void BuildSmallDictionary() {
    ASSERT_EQ(Run(RunBuildCommand, {kSmallSource, dict_}), tools::kExitOk) << err_;
  }

  struct Found {
    std::string key;
    std::string hash;
    std::vector<std::string> lines;  // without their offsets
    std::vector<int32_t> offsets;
  };
  // Runs lordic find and takes its output apart.
  Found Find(const std::string& word, const std::string& next = "") {
    std::vector<std::string> args = {dict_, word};
    if (!next.empty()) {
      args.push_back(next);
    }
    Found found;
    EXPECT_EQ(Run(RunFindCommand, args), tools::kExitOk) << err_;
    std::istringstream out(out_);
    std::string line;
    std::getline(out, line);
    EXPECT_TRUE(line.starts_with("key: ")) << line;
    found.key = line.substr(std::min<size_t>(5, line.size()));
    std::getline(out, line);
    EXPECT_TRUE(line.starts_with("hash: ")) << line;
    found.hash = line.substr(std::min<size_t>(6, line.size()));
    while (std::getline(out, line)) {
      const size_t tab = line.find('\t');
      EXPECT_NE(tab, std::string::npos) << line;
      found.offsets.push_back(std::stoi(line.substr(0, tab)));
      found.lines.push_back(line.substr(tab + 1));
    }
    return found;
  }

  fs::path dir_;
  std::string dict_;
  std::string out_;
  std::string err_;
};

TEST_F(CommandsTest, FindGivesTheLinesOfTheWordsKeyInIndexOrder) {
  BuildSmallDictionary();
  struct Case {
    const char* word;
    const char* next;
    const char* key;
    std::vector<std::string> lines;
  };
  // These three entries share the key "cas", so any word that stems to it must bring back all
  // three, in this order.
  const std::vector<std::string> cas = {
      "casa{NOUN}{FEMININE}{90}, house/home",
      "casar{VERB}{TRANSITIVE}, marry",
      "casas{NOUN}{FEMININE}{PLURAL}, houses",
  };
  const Case kCases[] = {
      {"casas", "", "cas", cas},       // a stemmed word: all three entries of the key, in order
      {"casa", "blanca", "cas", cas},  // not a pair word: the next word does not count
      {"CASAS", "", "cas", cas},       // sentence words are lower case
      {"al", "menos", "al men", {"al menos{ADVERB}, at least"}},
      {"al", "lado", "al lado", {"al lado de{PREPOSITION}, beside"}},  // "ado" would leave "l"
      {"al", "", "al", {}},
      {"de", "", "de", {"de{PREPOSITION}, of/from"}},  // a final pair word
      {"de", "casa", "de cas", {}},  // followed by a word, only the pair key is looked up
      {"de",
       "nuevo",
       "de nuev",
       {"de nuevo{ADVERB}, again", "De Nuevo York{PROPER NOUN}, of New York"}},
      {"más", "o", "más o", {"más o menos{ADVERB}, more or less"}},
      {"¿", "qué", "¿ qu", {"¿qué tal?{PHRASE}, how are you"}},
      {"eh", "", "eh", {"eh{INTERJECTION}"}},  // no comma: no English side
      {"buenos", "", "buen", {"bueno{ADJECTIVE}{90}, good, fine"}},
      {"canciones", "", "canci", {"canción{NOUN}{FEMININE}{92}, song"}},
      {"zzzzzzzzzzzzzzzzzzzzz",
       "",
       "zzzzzzzzzzzzzzzzzzzzz",
       {"zzzzzzzzzzzzzzzzzzzzz{NOUN}, snore"}},
      {"perro", "", "perr", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.next);
    const Found found = Find(c.word, c.next);
    EXPECT_EQ(found.key, c.key);
    // The key is printed in UTF-8 but hashed as code page 437 bytes, so the expected key is
    // converted first. For "más o" the two encodings differ in length and would not hash alike.
    EXPECT_EQ(found.hash, std::to_string(lexicon::KeyHash(Cp437(c.key).view())));
    EXPECT_EQ(found.lines, c.lines);
  }
}

// Covers a search that runs off either end of the index. The probe words are found by trial
// against the hashes really stored, so the test does not depend on the contents of the small
// dictionary.
TEST_F(CommandsTest, FindGivesNothingForKeysBelowAndAboveEveryRecord) {
  BuildSmallDictionary();
  const std::string index = ReadBytes(fs::path(dict_) / "LOR.NDX");
  // ReadBytes gives an empty string for a file it cannot open, and begin() and rbegin() of an
  // empty set must not be dereferenced below.
  ASSERT_FALSE(index.empty());
  std::set<int32_t> hashes;
  // An index record is 8 bytes: the line offset in bytes 0 to 3, the key hash in bytes 4 to 7.
  for (size_t at = 0; at + 8 <= index.size(); at += 8) {
    uint32_t u = 0;
    // Reads the little-endian hash from its highest byte down: bytes 4 to 7 of 01 02 00 00 give
    // 0x201, or 513.
    for (int i = 7; i >= 4; --i) {
      u = u << 8 | static_cast<unsigned char>(index[at + i]);
    }
    // Back to signed, the type KeyHash results are compared in. The set is ordered, so its first
    // and last elements are the lowest and highest hash.
    hashes.insert(static_cast<int32_t>(u));
  }
  // Probe words of growing length until one hashes below and one above the whole index.
  std::string below;
  std::string above;
  for (const char letter : {'a', 'm', 'z', 'q', 'x'}) {
    for (int length = 2; length < 40; ++length) {
      const std::string word(length, letter);
      // Stemmed before hashing because find looks up the stem of a word, not the word as typed.
      const int32_t hash = lexicon::KeyHash(lexicon::Stem(word).view());
      if (below.empty() && hash < *hashes.begin()) {
        below = word;
      }
      if (above.empty() && hash > *hashes.rbegin()) {
        above = word;
      }
    }
  }
  // If none of the tried words falls outside the range, the test must fail here: an empty word is
  // refused by find as wrong use.
  ASSERT_FALSE(below.empty());
  ASSERT_FALSE(above.empty());
  EXPECT_EQ(Find(below).lines, std::vector<std::string>{});
  EXPECT_EQ(Find(above).lines, std::vector<std::string>{});
}

TEST_F(CommandsTest, FindPrintsTheOffsetOfEachLineInTheTextFile) {
  BuildSmallDictionary();
  const Found found = Find("casas");
  ASSERT_EQ(found.offsets.size(), 3u);
  std::string text = ReadBytes(fs::path(dict_) / "LOR.DIC");
  // The text file is stored scrambled. Toggling is its own inverse, so one more pass over the
  // whole file undoes what the builder did line by line.
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(text.data()), text.size());
  for (size_t i = 0; i < found.offsets.size(); ++i) {
    const size_t offset = found.offsets[i];
    ASSERT_LT(offset, text.size());
    // An offset must point at the start of a line: either the start of the file or the byte just
    // after an LF.
    EXPECT_TRUE(offset == 0 || text[offset - 1] == '\n');
    // The entry runs up to its CR. File bytes can be compared with the UTF-8 output here because
    // these three entries are plain ASCII.
    EXPECT_EQ(text.substr(offset, text.find('\r', offset) - offset), found.lines[i]);
  }
}

TEST_F(CommandsTest, BuildConcatenatesSourcesInOrder) {
  WriteBytes(dir_ / "one.txt", "casa{NOUN}, house\n");
  WriteBytes(dir_ / "two.txt", "casas{NOUN}{PLURAL}, houses\r\n# comment\r\n");
  WriteBytes(dir_ / "three.txt", "cas\xA0s{NOUN}, oem\r\n");  // code page 437 "cass"
  ASSERT_EQ(Run(RunBuildCommand, {(dir_ / "one.txt").string(), (dir_ / "two.txt").string(), dict_}),
            tools::kExitOk)
      << err_;
  EXPECT_EQ(out_, "lordic build: 2 entries, 2 index records, written to " + dict_ + "\n");
  EXPECT_EQ(Find("casa").lines,
            (std::vector<std::string>{"casa{NOUN}, house", "casas{NOUN}{PLURAL}, houses"}));
  EXPECT_EQ(Run(RunDumpCommand, {dict_}), tools::kExitOk);
  EXPECT_EQ(out_, "casa{NOUN}, house\ncasas{NOUN}{PLURAL}, houses\n");

  // --cp437 takes the bytes as they stand, and the dump gives them back in UTF-8.
  ASSERT_EQ(Run(RunBuildCommand, {"--cp437", (dir_ / "three.txt").string(), dict_}), tools::kExitOk)
      << err_;
  EXPECT_EQ(Run(RunDumpCommand, {dict_}), tools::kExitOk);
  EXPECT_EQ(out_, "casás{NOUN}, oem\n");
}

TEST_F(CommandsTest, BuildWithBadLinesNamesThemAndWritesNothing) {
  WriteBytes(dir_ / "good.txt", "casa{NOUN}, house\n");
  WriteBytes(dir_ / "bad.txt", "# header\n€uro, euro\n, nothing\nperro{NOUN}, dog\n");
  const std::string good = (dir_ / "good.txt").string();
  const std::string bad = (dir_ / "bad.txt").string();
  EXPECT_EQ(Run(RunBuildCommand, {good, bad, dict_}), tools::kExitFailure);
  EXPECT_EQ(err_, bad + ":2:1: \"€\" (U+20AC) is not in code page 437\n" + bad +
                      ":3: empty Spanish side\n"
                      "lordic build: 2 bad lines; no dictionary written\n");
  EXPECT_EQ(out_, "");
  EXPECT_FALSE(fs::exists(dict_));

  // An old dictionary in the way stays as it was.
  ASSERT_EQ(Run(RunBuildCommand, {good, dict_}), tools::kExitOk);
  const std::string old_text = ReadBytes(fs::path(dict_) / "LOR.DIC");
  EXPECT_EQ(Run(RunBuildCommand, {bad, dict_}), tools::kExitFailure);
  EXPECT_EQ(ReadBytes(fs::path(dict_) / "LOR.DIC"), old_text);
}

TEST_F(CommandsTest, AnEmptySourceGivesAnEmptyDictionary) {
  WriteBytes(dir_ / "empty.txt", "# nothing yet\n\n");
  ASSERT_EQ(Run(RunBuildCommand, {(dir_ / "empty.txt").string(), dict_}), tools::kExitOk) << err_;
  EXPECT_EQ(fs::file_size(fs::path(dict_) / "LOR.DIC"), 0u);
  EXPECT_EQ(fs::file_size(fs::path(dict_) / "LOR.NDX"), 0u);
  EXPECT_EQ(Find("casa").lines, std::vector<std::string>{});
  EXPECT_EQ(Find("de").lines, std::vector<std::string>{});
  EXPECT_EQ(Run(RunDumpCommand, {dict_}), tools::kExitOk);
  EXPECT_EQ(out_, "");
}

TEST_F(CommandsTest, DumpEndsLinesAsTheEngineDoesAlsoAcrossItsReadBlocks) {
  // The dump reads 64 KB at a time: a CR LF split between two blocks is one line end, and a
  // line longer than a block comes out whole.
  const std::string first(65535, 'a');
  const std::string longest(200000, 'z');
  std::string plain = first + "\r\n" + "b\rc\nd\r\r\n" + longest + "\nlast";
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(plain.data()), plain.size());
  fs::create_directories(dict_);
  WriteBytes(fs::path(dict_) / "LOR.DIC", plain);
  ASSERT_EQ(Run(RunDumpCommand, {dict_}), tools::kExitOk) << err_;
  EXPECT_TRUE(out_ == first + "\nb\nc\nd\n\n" + longest + "\nlast\n") << out_.substr(65530, 40);
}

TEST_F(CommandsTest, DumpGivesBackTheEntryLinesOfTheSource) {
  BuildSmallDictionary();
  ASSERT_EQ(Run(RunDumpCommand, {dict_}), tools::kExitOk) << err_;
  std::istringstream source(ReadBytes(kSmallSource));
  std::string expected;
  for (std::string line; std::getline(source, line);) {
    if (!line.empty() && line[0] != '#') {
      expected += line + "\n";
    }
  }
  EXPECT_EQ(out_, expected);
  // What dump prints builds the same dictionary again.
  WriteBytes(dir_ / "dumped.txt", out_);
  const std::string again = (dir_ / "again").string();
  ASSERT_EQ(Run(RunBuildCommand, {(dir_ / "dumped.txt").string(), again}), tools::kExitOk) << err_;
  EXPECT_EQ(ReadBytes(fs::path(again) / "LOR.DIC"), ReadBytes(fs::path(dict_) / "LOR.DIC"));
  EXPECT_EQ(ReadBytes(fs::path(again) / "LOR.NDX"), ReadBytes(fs::path(dict_) / "LOR.NDX"));
}

TEST_F(CommandsTest, WrongUseIsOneLineAndExitStatusTwo) {
  struct Case {
    CommandFunction command;
    std::vector<std::string> args;
    const char* error;
  };
  const Case kCases[] = {
      {RunBuildCommand, {}, "lordic build: needs at least one SOURCE and the OUTDIR"},
      {RunBuildCommand, {"only"}, "lordic build: needs at least one SOURCE and the OUTDIR"},
      {RunBuildCommand, {"--utf16", "a", "b"}, "lordic build: unknown option --utf16"},
      {RunDumpCommand, {}, "lordic dump: needs exactly one DIR"},
      {RunDumpCommand, {"a", "b"}, "lordic dump: needs exactly one DIR"},
      {RunDumpCommand, {"-x"}, "lordic dump: unknown option -x"},
      {RunFindCommand, {"dir"}, "lordic find: needs DIR, WORD and at most one NEXT word"},
      {RunFindCommand,
       {"dir", "a", "b", "c"},
       "lordic find: needs DIR, WORD and at most one NEXT word"},
      {RunFindCommand,
       {"dir", "€uro"},
       "lordic find: a word must fit in 255 characters of code page 437"},
      {RunFindCommand, {"dir", ""}, "lordic find: WORD is empty"},
      {RunFindCommand,
       {std::string(260, 'd'), "casa"},
       "lordic find: the directory name is too long for lor"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(Run(c.command, c.args), tools::kExitWrongUse);
    const std::string command = std::string(c.error).substr(7, 5);
    EXPECT_EQ(err_, std::string(c.error) + " (see 'lordic " + command.substr(0, command.find(':')) +
                        " --help')\n");
    EXPECT_EQ(out_, "");
  }
}

TEST_F(CommandsTest, HelpDescribesEachCommand) {
  struct Case {
    CommandFunction command;
    const char* usage;
  };
  const Case kCases[] = {
      {RunBuildCommand, "usage: lordic build [--cp437] SOURCE... OUTDIR\n"},
      {RunDumpCommand, "usage: lordic dump DIR\n"},
      {RunFindCommand, "usage: lordic find DIR WORD [NEXT]\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.usage);
    EXPECT_EQ(Run(c.command, {"--help"}), tools::kExitOk);
    EXPECT_TRUE(out_.starts_with(c.usage)) << out_;
    EXPECT_EQ(err_, "");
  }
}

TEST_F(CommandsTest, FileErrorsNameTheFileAndTheReason) {
  BuildSmallDictionary();
  WriteBytes(dir_ / "a_file", "x");
  const std::string missing = (dir_ / "missing").string();
  const std::string no_index = (dir_ / "no_index").string();
  fs::create_directories(no_index);
  fs::copy_file(fs::path(dict_) / "LOR.DIC", fs::path(no_index) / "LOR.DIC");
  const std::string folder_index = (dir_ / "folder_index").string();
  fs::create_directories(fs::path(folder_index) / "LOR.NDX");
  fs::copy_file(fs::path(dict_) / "LOR.DIC", fs::path(folder_index) / "LOR.DIC");
  const std::string folder_text = (dir_ / "folder_text").string();
  fs::create_directories(fs::path(folder_text) / "LOR.DIC");
  struct Case {
    CommandFunction command;
    std::vector<std::string> args;
    std::string error;
  };
  const Case kCases[] = {
      {RunBuildCommand,
       {missing + ".txt", dict_},
       "lordic build: cannot read " + missing + ".txt: No such file or directory"},
      {RunBuildCommand,
       {kSmallSource, (dir_ / "a_file" / "dict").string()},
       "lordic build: cannot create " + (dir_ / "a_file" / "dict").string() + ": Not a directory"},
      {RunDumpCommand,
       {missing},
       "lordic dump: cannot read " + missing + "/LOR.DIC: No such file or directory"},
      {RunFindCommand,
       {missing, "casa"},
       "lordic find: cannot open " + missing + "/LOR.DIC: No such file or directory"},
      {RunFindCommand,
       {no_index, "casa"},
       "lordic find: cannot open " + no_index + "/LOR.NDX: No such file or directory"},
      {RunFindCommand,
       {folder_index, "casa"},
       "lordic find: cannot open " + folder_index + "/LOR.NDX: Is a directory"},
      {RunDumpCommand,
       {folder_text},
       "lordic dump: cannot read " + folder_text + "/LOR.DIC: Is a directory"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(Run(c.command, c.args), tools::kExitFailure);
    EXPECT_EQ(err_, c.error + "\n");
  }
}

// Damage that a dictionary written by hand or cut short by a full disk can show: the reader
// gives empty lines instead of crashing or reading memory it does not own.
TEST_F(CommandsTest, ADamagedDictionaryReadsAsEmptyLines) {
  BuildSmallDictionary();
  const fs::path text_path = fs::path(dict_) / "LOR.DIC";
  const fs::path index_path = fs::path(dict_) / "LOR.NDX";
  const std::string index = ReadBytes(index_path);
  const auto record = [](int32_t offset, int32_t hash) {
    std::string bytes;
    for (int32_t value : {offset, hash}) {
      for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
      }
    }
    return bytes;
  };
  const int32_t cas = lexicon::KeyHash("cas");
  struct Case {
    const char* name;
    std::string text;
    std::string index;
    std::vector<std::string> lines;  // what find gives for "casa"
  };
  const std::string text = ReadBytes(text_path);
  const Case kCases[] = {
      {"offsets beyond the end of the text",
       text,
       record(static_cast<int32_t>(text.size()) + 10, cas) + record(INT32_MAX, cas),
       {"", ""}},
      {"negative offsets", text, record(-5, cas) + record(INT32_MIN, cas), {"", ""}},
      {"a truncated index",
       text,
       record(0, cas) + record(0, cas).substr(0, 5),
       {"casa{NOUN}{FEMININE}{90}, house/home"}},
      {"a zero-length text file", "", index, {"", "", ""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteBytes(text_path, c.text);
    WriteBytes(index_path, c.index);
    EXPECT_EQ(Find("casa").lines, c.lines);
    EXPECT_EQ(Run(RunDumpCommand, {dict_}), tools::kExitOk);
  }
}

}  // namespace
}  // namespace lordic
