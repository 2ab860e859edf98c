#include "engine/lexicon/user_dictionary.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/core/testing/cp437.h"
#include "engine/core/testing/source_fixture.h"
#include "engine/core/text.h"
#include "engine/core/tokens.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "platform/ui/message_box.h"

namespace lexicon {
namespace {

using core::testing::Cp437;
using core::testing::Cp437String;
using core::testing::Utf8;
using namespace std::string_literals;

constexpr std::string_view kTooLarge = "User dictionay file is too large.  Only partially loaded.";

class UserDictionaryTest : public core::testing::SourceTest {
 protected:
  void SetUp() override {
    SourceTest::SetUp();
    ResetUserDictionary();
    platform::ui::HeadlessMessageLog().clear();
  }
  void TearDown() override {
    ResetUserDictionary();
    platform::ui::HeadlessMessageLog().clear();
    SourceTest::TearDown();
  }

  static void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Loads and indexes the dictionary; returns the messages shown meanwhile, "|"-separated.
  static std::string Load() {
    platform::ui::HeadlessMessageLog().clear();
    LoadUserDictionary();
    IndexUserDictionary();
    std::string messages;
    for (const std::string& message : platform::ui::HeadlessMessageLog()) {
      messages += (messages.empty() ? "" : "|") + message;
    }
    return messages;
  }

  // The lines handed over for the sentence word `word` (UTF-8), as "spanish=english" in UTF-8,
  // "|"-separated.
  static std::string Found(const char* word) {
    std::string found;
    SearchUserDictionary(Stem(Cp437(word)), [&found](const Text& spanish, const Text& english) {
      found += (found.empty() ? "" : "|") + Utf8(spanish.view()) + "=" + Utf8(english.view());
    });
    return found;
  }
};

TEST_F(UserDictionaryTest, KeysLinesByTheirStemmedFirstWord) {
  WriteFile("LORUSER.TXT", Cp437String("  rojo{ADJECTIVE}{MASCULINE}, red\r\n"
                                       "a pesar de{PREPOSITION}, in spite of\r\n"
                                       "casa/hogar{NOUN}, home\r\n"
                                       "cantar{VERB}{TRANSITIVE}, sing\r\n"
                                       "Perro{NOUN}, dog\r\n"
                                       "sin coma\r\n"
                                       ",leading comma\r\n"
                                       "\r\n"
                                       "libros., books\r\n"
                                       "sí{ADVERB},yes, indeed \r\n"
                                       "gato{NOUN}\tcat, feline\r\n"
                                       "a{PREPOSITION}, to\r\n"));
  ASSERT_EQ(Load(), "");
  struct Case {
    const char* word;
    const char* found;
  };
  const Case kCases[] = {
      {"rojas", "rojo{ADJECTIVE}{MASCULINE}=red"},
      // A multi-word line is offered for its first word, in file order with the others.
      {"a", "a pesar de{PREPOSITION}=in spite of|a{PREPOSITION}=to"},
      {"casas", "casa/hogar{NOUN}=home"},
      {"hogar", ""},
      {"canto", "cantar{VERB}{TRANSITIVE}=sing"},  // same key, the matcher decides
      {"perros", "Perro{NOUN}=dog"},
      {"sin", "sin coma="},
      {"leading", ""},
      {"libro", "libros.=books"},  // trailing punctuation is not part of the key
      {"sí", "sí{ADVERB}=yes, indeed"},
      // A tab ends the line; what follows it is a line of its own.
      {"gato", "gato{NOUN}="},
      {"cat", "cat=feline"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Found(c.word), c.found);
  }
  // The first entry points at the "r", past the leading blanks.
  ASSERT_FALSE(UserDictionaryIndex().empty());
  EXPECT_EQ(UserDictionaryIndex()[0].offset, 2);
  EXPECT_EQ(UserDictionaryIndex()[0].key_hash, KeyHash("roj"));
}

TEST_F(UserDictionaryTest, LooksInTheUserDictionaryDirectorySecond) {
  WriteFile("mine/loruser.txt", "casa{NOUN}, house\r\n");
  core::CurrentRun().UserDictionaryDir = "MINE\\";
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(Found("casa"), "casa{NOUN}=house");

  // The current directory comes first when both have one.
  WriteFile("LORUSER.TXT", "casa{NOUN}, home\r\n");
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(Found("casa"), "casa{NOUN}=home");
}

TEST_F(UserDictionaryTest, MissingFileIsReportedAndLeavesNoDictionary) {
  WriteFile("other/LORUSER.TXT", "casa{NOUN}, house\r\n");
  std::filesystem::create_directory("LORUSER.TXT.d");
  std::filesystem::create_directory("dir");
  std::filesystem::create_directory("dir/LORUSER.TXT");  // a directory is no dictionary
  core::CurrentRun().UserDictionaryDir = "dir\\";
  EXPECT_EQ(Load(), "Can't open user dictionary.");
  EXPECT_EQ(Found("casa"), "");
  EXPECT_TRUE(UserDictionaryIndex().empty());
}

TEST_F(UserDictionaryTest, AnEmptyFileGivesAnEmptyDictionary) {
  WriteFile("LORUSER.TXT", "");
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(UserDictionaryText(), "");
  EXPECT_TRUE(UserDictionaryIndex().empty());
}

TEST_F(UserDictionaryTest, KeepsTheLastByteOfAFileWithoutALineEnd) {
  WriteFile("LORUSER.TXT", "casa{NOUN}, house");
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(Found("casa"), "casa{NOUN}=house");
}

// Exactly `total` bytes: whole lines "wNNNNN{NOUN}, eNNNNN" CR LF, then blanks, which the
// index skips like any leading blanks.
std::string FileOfSize(size_t total) {
  std::string text;
  for (int i = 0;; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "w%05d{NOUN}, e%05d\r\n", i, i);
    if (text.size() + std::strlen(line) > total) {
      break;
    }
    text += line;
  }
  text.append(total - text.size(), ' ');
  return text;
}

TEST_F(UserDictionaryTest, LoadsAFileOfTheLimitWhole) {
  std::string text = FileOfSize(kMaxUserDictionaryBytes - 6);
  text += "zz, ab";  // the file's last six bytes, with no line end
  ASSERT_EQ(text.size(), 32768u);
  WriteFile("LORUSER.TXT", text);
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(UserDictionaryText().size(), 32768u);
  EXPECT_EQ(Found("zz"), "zz=ab");
  EXPECT_EQ(Found("w00000"), "w00000{NOUN}=e00000");
}

TEST_F(UserDictionaryTest, CutsALargerFileAtTheLimit) {
  std::string text = FileOfSize(kMaxUserDictionaryBytes - 6);
  text += "zz, abcdef\r\nyy, after\r\n";
  WriteFile("LORUSER.TXT", text);
  EXPECT_EQ(Load(), kTooLarge);
  EXPECT_EQ(UserDictionaryText().size(), 32768u);
  EXPECT_EQ(Found("zz"), "zz=ab");  // the last line is cut
  EXPECT_EQ(Found("yy"), "");
  EXPECT_EQ(Found("w00001"), "w00001{NOUN}=e00001");
}

TEST_F(UserDictionaryTest, IndexesAtMost2048KeyedLines) {
  std::string text;
  for (int i = 0; i < 2050; ++i) {
    // Blank lines and lines without a key word do not use up the index.
    if (i % 100 == 0) {
      text += "\r\n, nothing\r\n";
    }
    text += "w" + std::to_string(i) + ",e" + std::to_string(i) + "\r\n";
  }
  // Short enough to be loaded whole: the index, not the size, is the limit here.
  ASSERT_LT(text.size(), 32768u);
  WriteFile("LORUSER.TXT", text);
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(UserDictionaryIndex().size(), 2048u);
  // KeyHash gives many of these numbered keys the same hash, so other lines come along.
  const auto hands_over = [](const char* word, const std::string& line) {
    return ("|" + Found(word) + "|").find("|" + line + "|") != std::string::npos;
  };
  EXPECT_TRUE(hands_over("w0", "w0=e0"));
  EXPECT_TRUE(hands_over("w2047", "w2047=e2047"));
  EXPECT_FALSE(hands_over("w2048", "w2048=e2048"));
  EXPECT_FALSE(hands_over("w2049", "w2049=e2049"));
}

TEST_F(UserDictionaryTest, TheMemoryBudgetLimitsWhatIsLoaded) {
  WriteFile("LORUSER.TXT", "casa{NOUN}, house\r\nperro{NOUN}, dog\r\n");
  struct Case {
    int64_t budget;
    const char* messages;
    const char* text;
  };
  const Case kCases[] = {
      {kUserDictionaryReserveBytes, "Not enough memory to load user dictionary.", ""},
      {kUserDictionaryReserveBytes + 10, "Not enough memory to load entire user dictionary.",
       "casa{NOUN}"},
      {kUserDictionaryReserveBytes + 36, "Not enough memory to load entire user dictionary.",
       "casa{NOUN}, house\r\nperro{NOUN}, dog\r"},
      // A budget equal to the file plus the reserve is still too small.
      {kUserDictionaryReserveBytes + 37, "Not enough memory to load entire user dictionary.",
       "casa{NOUN}, house\r\nperro{NOUN}, dog\r\n"},
      {kUserDictionaryReserveBytes + 38, "", "casa{NOUN}, house\r\nperro{NOUN}, dog\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.budget);
    SetUserDictionaryMemoryBudget(c.budget);
    EXPECT_EQ(Load(), c.messages);
    EXPECT_EQ(UserDictionaryText(), c.text);
  }
}

TEST_F(UserDictionaryTest, ALargeFileWithLittleMemoryGetsBothMessages) {
  WriteFile("LORUSER.TXT", FileOfSize(40000));
  SetUserDictionaryMemoryBudget(kUserDictionaryReserveBytes + 100);
  EXPECT_EQ(Load(), std::string(kTooLarge) + "|Not enough memory to load entire user dictionary.");
  EXPECT_EQ(UserDictionaryText().size(), 100u);
}

TEST_F(UserDictionaryTest, ANulByteEndsTheDictionary) {
  WriteFile("LORUSER.TXT", std::string("casa{NOUN}, house\r\n\0perro{NOUN}, dog\r\n", 38));
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(Found("casa"), "casa{NOUN}=house");
  EXPECT_EQ(Found("perro"), "");
}

TEST_F(UserDictionaryTest, BinaryJunkLoadsWithoutHarm) {
  std::mt19937 random(1993);
  std::string junk(kMaxUserDictionaryBytes + 100, '\0');
  for (char& byte : junk) {
    // Mostly printable bytes with some control bytes, so long and short lines both occur;
    // no NUL, so the whole block is indexed.
    const unsigned value = random() % 300;
    byte = static_cast<char>(value < 20 ? 1 + value % 31 : 32 + value % 224);
  }
  junk.replace(100, 300, std::string(300, 'x'));  // a line longer than a text can hold
  WriteFile("LORUSER.TXT", junk);
  EXPECT_EQ(Load(), kTooLarge);
  ASSERT_FALSE(UserDictionaryIndex().empty());
  int visits = 0;
  for (const UserIndexEntry& entry : UserDictionaryIndex()) {
    ASSERT_LT(entry.offset, UserDictionaryText().size());
    // Look every line up by its own key: each must be handed over, whatever its bytes.
    const std::string_view line = UserDictionaryText().substr(entry.offset);
    size_t key_end = 0;
    while (key_end < line.size() && static_cast<unsigned char>(line[key_end]) > 32 &&
           line[key_end] != ',' && line[key_end] != '/' && line[key_end] != '{') {
      ++key_end;
    }
    const Text key = Stem(core::LowerCase(core::NextToken(Text(line.substr(0, key_end)))));
    int found = 0;
    SearchUserDictionary(key, [&found](const Text&, const Text&) { ++found; });
    EXPECT_GE(found, 1);
    visits += found;
  }
  EXPECT_GE(visits, static_cast<int>(UserDictionaryIndex().size()));
}

TEST(StripWordProcessorCodes, DropsTheHeaderAndTheCodes) {
  const std::string header = std::string(kWordProcessorSignature) + " 1.0\r\nsecond\r\nthird\r\n";
  struct Case {
    const char* name;
    std::string document;
    std::string text;
  };
  const Case kCases[] = {
      {"plain lines", header + "casa, house\r\n", "casa, house\r\n"},
      {"formatting code", header + "ca\xC3xyz\xC4sa, house\r\n", "casa, house\r\n"},
      {"code opened and closed by the same byte",
       header + "ca\xD0"
                "1\xD0sa",
       "casa"},
      {"unclosed code", header + "casa\xC5, rest\r\n", "casa"},
      {"line code",
       header + "\x7F"
                "ruler ----\r\ncasa, house\r\n",
       "\ncasa, house\r\n"},
      {"line code with a CR inside a code",
       header + "\x7F"
                "a\xC1\r\xC1"
                "b\r\ncasa\r\n",
       "\ncasa\r\n"},
      {"line code without a CR",
       header + "casa\x7F"
                "end",
       "casa"},
      {"tab and control bytes", header + "casa\t{NOUN}\x01\x1B\x00, house"s, "casa {NOUN}, house"},
      {"header only", header, ""},
      {"header cut short", std::string(kWordProcessorSignature) + "\r\nsecond", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripWordProcessorCodes(c.document), c.text);
  }
}

TEST_F(UserDictionaryTest, ReadsAWordProcessorDocument) {
  const std::string document = std::string(kWordProcessorSignature) +
                               "\r\n\xC1margins\xC1\r\n\x7Fstyle\r\n"
                               "\xC2"
                               "b\xC2"
                               "casa{NOUN}\t, house\r\n"
                               "perro{NOUN}, \xC3"
                               "i\xC3"
                               "dog\r\n";
  WriteFile("LORUSER.TXT", document);
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(Found("casa"), "casa{NOUN}=house");
  EXPECT_EQ(Found("perro"), "perro{NOUN}=dog");
}

}  // namespace
}  // namespace lexicon
