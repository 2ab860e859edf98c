#include "editors/loradd/user_dictionary_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editors/loradd/entry_info.h"
#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"
#include "platform/text/codepage.h"

namespace loradd {
namespace {

using platform::codepage::Utf8ToAnsi;
using platform::codepage::Utf8ToCp437;

// A file's bytes from UTF-8 lines: code page 437, each line ended by CR LF.
std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += Utf8ToCp437(line) + "\r\n";
  }
  return bytes;
}

uint32_t Info(int word_class, uint32_t flags = 0, int model = -1) {
  uint32_t info = flags | static_cast<uint32_t>(word_class) << kWordClassShift;
  if (model >= 0) {
    info |= kIrregular | static_cast<uint32_t>(model) << kConjugationModelShift;
  }
  return info;
}

TEST(SplitLine, OnlyTheFirstCommaSplits) {
  struct Case {
    const char* line;
    const char* first;
    const char* english;
  };
  const Case kCases[] = {
      {"abrir, open, to open", "abrir", "open, to open"},
      {"  rojo{ADJECTIVE}{MASCULINE},   red", "rojo{ADJECTIVE}{MASCULINE}", "red"},
      {"casa {NOUN}{FEMININE}, house", "casa {NOUN}{FEMININE}", "house"},
      {"sin coma{PHRASE}", "sin coma{PHRASE}", ""},
      {"ir, go\tgone", "ir", "go"},  // a control character ends the English
      {", nothing", "", "nothing"},
      {"\xE9l, he", "\xE9l", "he"},  // bytes above 0x7F are text, not blanks
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const SplitFields fields = SplitLine(c.line);
    EXPECT_EQ(fields.first, c.first);
    EXPECT_EQ(fields.english, c.english);
  }
}

TEST(ParseTags, ClassFlagsAndModel) {
  struct Case {
    const char* field;
    uint32_t info;
  };
  const Case kCases[] = {
      {"casa{NOUN}{FEMININE}{SINGULAR}", Info(kNoun, kFeminine | kSingular)},
      {"ir{VERB}{INTRANSITIVE}{41}", Info(kVerb, kIntransitive, 39)},
      {"cantar{VERB}{01}", Info(kVerb)},  // 01 is no irregular model
      {"haber{VERB}{80}", Info(kVerb)},   // nor 80
      {"x{VERB}{90}{41}", Info(kVerb)},   // only the first two-digit tag counts
      {"Juan{PROPER}{NOUN}", Info(kProperNoun)},
      {"hablado{PAST}{PARTICIPLE}", Info(kPastParticiple)},
      {"a pesar de", Info(kPhrase)},  // no class tag: a phrase
      {"ir{MASCULINE}{VERB}{TRANSITIVE}{79}", Info(kVerb, kMasculine | kTransitive, 77)},
      {"y{CONJUNCTION}{ADJECTIVE}", Info(kAdjective)},  // adjective is looked for first
      {"casa{NOUN}{FEMININE}{90}", Info(kNoun, kFeminine) | 1u << kInflectionShift},
      {"rojo{ADJECTIVE}{93}", Info(kAdjective) | 4u << kInflectionShift},
      {"rojo{ADJECTIVE}{90}", Info(kAdjective)},  // a noun's group: carried, not the editor's
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(ParseTags(c.field), c.info);
  }
}

TEST(RemoveTagGroups, KeepsEveryOtherCharacter) {
  EXPECT_EQ(RemoveTagGroups("casa {NOUN}{FEMININE}"), "casa ");
  EXPECT_EQ(RemoveTagGroups("a{X} pesar de{PREPOSITION}"), "a pesar de");
  EXPECT_EQ(RemoveTagGroups("casa{NOUN"), "casa");
  EXPECT_EQ(RemoveTagGroups("{NOUN}{FEMININE}"), "");
  EXPECT_EQ(RemoveTagGroups("a}b"), "a}b");
}

TEST(FormatTags, OnlyTheFlagsOfTheClass) {
  struct Case {
    uint32_t info;
    const char* tags;
  };
  const Case kCases[] = {
      {Info(kNoun, kFeminine | kSingular), "{NOUN}{FEMININE}{SINGULAR}"},
      {Info(kAdjective, kPlural | kMasculine | kTransitive), "{ADJECTIVE}{MASCULINE}{PLURAL}"},
      {Info(kVerb, kMasculine | kIntransitive, 39), "{VERB}{INTRANSITIVE}{41}"},
      {Info(kVerb, kReflexive | kTransitive), "{VERB}{REFLEXIVE}{TRANSITIVE}{01}"},
      {Info(kVerb, 0, 0), "{VERB}{02}"},
      {Info(kVerb, 0, 77), "{VERB}{79}"},
      {Info(kAdverb, kFeminine), "{ADVERB}"},
      {Info(kProperNoun, kMasculine), "{PROPER}{NOUN}{MASCULINE}"},
      {Info(kPresentParticiple), "{PRESENT}{PARTICIPLE}"},
      {Info(12), ""},
      {Info(kNoun, kMasculine) | 2u << kInflectionShift, "{NOUN}{MASCULINE}{91}"},
      {Info(kAdjective) | 3u << kInflectionShift, "{ADJECTIVE}{92}"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tags);
    EXPECT_EQ(FormatTags(c.info), c.tags);
  }
}

TEST(ParseDictionary, LoadAndSaveChangeNoByte) {
  // In the editor's order, with accented first letters, commas in the English, a trailing
  // blank, tags the editor does not write itself inside and after the text, and a regular verb.
  const std::string file = FileOf({
      "a{LOCUCION} pesar de{PREPOSITION}, in spite of",
      "abrir{VERB}{TRANSITIVE}{01}, open, to open",
      "cantar{VERB}{01}{COLOQUIAL}, sing",
      "casa{NOUN}{FEMININE}{90}, house/home",
      "casa {NOUN}{FEMININE}, house",
      "ir{VERB}{INTRANSITIVE}{41}, go",
      "rojo{ADJECTIVE}{80}, red",
      "él{PRONOUN}{MASCULINE}{SINGULAR}, he",
      "ñandú{NOUN}{MASCULINE}, rhea",
  });
  const LoadResult loaded = ParseDictionary(file);
  ASSERT_TRUE(loaded.complete);
  EXPECT_TRUE(loaded.messages.empty());
  ASSERT_EQ(loaded.entries.size(), 9u);
  EXPECT_TRUE(common::AreEntriesSorted(loaded.entries, common::kSpanishKey));
  EXPECT_EQ(loaded.entries[0].spanish, "a pesar de");
  EXPECT_EQ(loaded.entries[1].english, "open, to open");
  EXPECT_EQ(loaded.entries[4].spanish, "casa ");
  EXPECT_EQ(loaded.entries[7].spanish, Utf8ToAnsi("él"));
  EXPECT_EQ(loaded.entries[8].spanish, Utf8ToAnsi("ñandú"));
  EXPECT_EQ(FormatDictionary(loaded.entries), file);
}

TEST(ParseDictionary, LinesWithoutSpanishAreDroppedAndLongLinesStayWhole) {
  const std::string long_english(3000, 'x');
  const std::string file =
      "\r\n{NOUN}{FEMININE}, nothing\r\n   \r\nlargo, " + long_english + "\r\nlast line, no end";
  const LoadResult loaded = ParseDictionary(file);
  ASSERT_EQ(loaded.entries.size(), 2u);
  EXPECT_EQ(loaded.entries[0].english, long_english);
  EXPECT_EQ(loaded.entries[1].spanish, "last line");
  EXPECT_EQ(loaded.entries[1].english, "no end");
}

TEST(FormatFirstField, CarriedTagsStayInTheirPlaces) {
  struct Case {
    const char* line;
    const char* new_spanish;  // nullptr: unchanged
    uint32_t new_info;        // with new_spanish only
    const char* written;
  };
  const Case kCases[] = {
      // An edit of the English alone keeps the inflection model.
      {"casa{NOUN}{FEMININE}{90}, house", nullptr, 0, "casa{NOUN}{FEMININE}{90}"},
      // An entry as read is written as read, even out of the editor's order of tags.
      {"cantar{TRANSITIVE}{VERB}, sing", nullptr, 0, "cantar{TRANSITIVE}{VERB}"},
      {"x{FOO}{NOUN} y, z", nullptr, 0, "x{FOO}{NOUN} y"},
      // A regular verb written by an older editor gains its model when it is changed.
      {"cantar{VERB}, sing", "cantar", Info(kVerb, kTransitive), "cantar{VERB}{TRANSITIVE}{01}"},
      {"x{FOO}{NOUN} y, z", "x y", Info(kNoun, kFeminine), "x{FOO} y{NOUN}{FEMININE}"},
      // A tag text inside a stray group belongs to that group.
      {"casa{9{NOUN}{X}, house", "casa", Info(kNoun, kPlural), "casa{NOUN}{PLURAL}{9{NOUN}{X}"},
      // A changed text takes the groups that stood inside the old one along after the tags.
      {"x{FOO} y{NOUN}{BAR}, z", "x z", Info(kNoun), "x z{NOUN}{FOO}{BAR}"},
      // A class change: the new class's tags, the carried groups after them, no stale flags.
      {"rojo{ADJECTIVE}{MASCULINE}{92}, red", "rojo", Info(kVerb), "rojo{VERB}{01}{92}"},
      // "{01}" is the editor's own only on a verb.
      {"uno{NOUN}{01}, one", "uno", Info(kNoun, kMasculine), "uno{NOUN}{MASCULINE}{01}"},
      {"ir{VERB}{01}, go", "ir", Info(kVerb, 0, 39), "ir{VERB}{41}"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    common::ENTRY entry;
    ASSERT_TRUE(EntryOfLine(c.line, &entry));
    if (c.new_spanish != nullptr) {
      entry.spanish = c.new_spanish;
      entry.info = c.new_info;
    }
    EXPECT_EQ(FormatFirstField(entry), c.written);
  }
}

TEST(ParseDictionary, MoreThanTheTableHoldsIsRefusedNotTruncated) {
  std::string file;
  for (int i = 0; i <= common::kMaxEntries; ++i) {
    file += "p" + std::to_string(100000 + i) + ", x\r\n";
  }
  const LoadResult loaded = ParseDictionary(file);
  EXPECT_FALSE(loaded.complete);
  EXPECT_EQ(loaded.entries.size(), static_cast<size_t>(common::kMaxEntries));
  ASSERT_EQ(loaded.messages.size(), 1u);
  EXPECT_NE(loaded.messages[0].find("more than 4096"), std::string::npos);
}

TEST(EngineLimitWarnings, SayHowMuchLorWillIgnore) {
  std::string small;
  for (int i = 0; i < 2100; ++i) {
    small += "p" + std::to_string(i) + "{NOUN}, x\r\n";  // under 32768 bytes
  }
  ASSERT_LT(small.size(), 32768u);
  std::vector<std::string> warnings = EngineLimitWarnings(small);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("2100 entries"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("ignore the last 52"), std::string::npos) << warnings[0];

  std::string large;
  for (int i = 0; i < 1000; ++i) {
    large += "palabra" + std::to_string(1000 + i) + ", " + std::string(30, 'e') + "\r\n";
  }
  ASSERT_GT(large.size(), 32768u);  // 1000 lines of 45 bytes
  warnings = EngineLimitWarnings(large);
  ASSERT_EQ(warnings.size(), 1u);
  // 32767 bytes hold 728 whole lines (728 x 45 = 32760); the 729th is cut.
  EXPECT_NE(warnings[0].find("ignore the last 272 of its 1000"), std::string::npos) << warnings[0];

  EXPECT_TRUE(EngineLimitWarnings("casa{NOUN}, house\r\n").empty());
  EXPECT_TRUE(EngineLimitWarnings("").empty());
  warnings = EngineLimitWarnings("l, " + std::string(300, 'x') + "\r\n");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("255"), std::string::npos);
}

TEST(WriteDictionary, SavesWholeAndReportsAFailure) {
  platform::testing::TempDir dir;
  const std::string path = dir.Join("LORUSER.TXT");
  const common::EntryList entries = {{"casa", "house", Info(kNoun, kFeminine), ""}};
  platform::Result<std::vector<std::string>> saved = WriteDictionary(path, entries);
  ASSERT_TRUE(saved.ok()) << saved.status().message();
  std::string bytes;
  ASSERT_EQ(platform::files::ReadWholeFile(path, &bytes).code(), 0);
  EXPECT_EQ(bytes, "casa{NOUN}{FEMININE}, house\r\n");

  saved = WriteDictionary(dir.Join("missing/LORUSER.TXT"), entries);
  EXPECT_FALSE(saved.ok());
  EXPECT_EQ(saved.status().message().rfind("can't write user dictionary.", 0), 0u)
      << saved.status().message();
}

TEST(ReadDictionary, AMissingFileGivesAnEmptyListAndTheMessage) {
  platform::testing::TempDir dir;
  const LoadResult loaded = ReadDictionary(dir.Join("LORUSER.TXT"));
  EXPECT_TRUE(loaded.entries.empty());
  EXPECT_TRUE(loaded.complete);
  EXPECT_EQ(loaded.messages, std::vector<std::string>{"can't read user dictionary."});
}

}  // namespace
}  // namespace loradd
