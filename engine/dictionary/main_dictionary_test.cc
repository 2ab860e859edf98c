#include "engine/dictionary/main_dictionary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/dictionary/main_dictionary_writer.h"
#include "engine/lexicon/entry_text.h"
#include "platform/ui/message_box.h"

namespace dictionary {
namespace {

using lexicon::KeyHash;
using lexicon::kFieldSeparator;

namespace fs = std::filesystem;

struct Record {
  int32_t line_offset;
  int32_t key_hash;
};

// Each test writes the two files by hand into a directory of its own, so that the format the
// reader expects is spelled out here independently of the tool that normally writes it.
class MainDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetRunState();
    platform::ui::HeadlessMessageLog().clear();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path("main_dictionary_test") / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setting_ = dir_.string() + "/";
  }
  void TearDown() override {
    CloseMainDictionary();
    fs::remove_all(dir_);
  }

  // Writes the plain bytes scrambled. Rewriting a file while it is open keeps its inode, so
  // the reader sees the new bytes exactly where it goes back to the disk.
  void WriteText(std::string plain) {
    ToggleScrambling(reinterpret_cast<unsigned char*>(plain.data()), plain.size());
    WriteFile(kDictionaryFileName, plain);
  }
  // Writes each line with CR LF and returns the offsets of the lines.
  std::vector<int32_t> WriteLines(const std::vector<std::string>& lines) {
    std::string text;
    std::vector<int32_t> offsets;
    for (const std::string& line : lines) {
      offsets.push_back(static_cast<int32_t>(text.size()));
      text += line + "\r\n";
    }
    WriteText(text);
    return offsets;
  }
  void WriteIndex(const std::vector<Record>& records, std::string tail = "") {
    std::string bytes;
    for (const Record& record : records) {
      for (int32_t value : {record.line_offset, record.key_hash}) {
        const auto u = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
          bytes += static_cast<char>((u >> shift) & 0xFF);
        }
      }
    }
    WriteFile(kIndexFileName, bytes + tail);
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::FILE* file = std::fopen((dir_ / name).c_str(), fs::exists(dir_ / name) ? "r+b" : "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
  }

  // The offsets FindFirstEntry and FindNextEntry give for `key`, up to the first -1.
  static std::vector<int32_t> Offsets(const Text& key) {
    std::vector<int32_t> offsets;
    for (int32_t offset = FindFirstEntry(key); offset != -1; offset = FindNextEntry()) {
      offsets.push_back(offset);
    }
    return offsets;
  }
  // An entry text made readable: the separator shown as "|".
  static std::string Shown(const Text& entry) {
    std::string shown = entry.str();
    std::replace(shown.begin(), shown.end(), '\0', '|');
    return shown;
  }

  // Opens the files of the directory setting; the engine's setting is a prefix ending in a
  // separator, as here.
  bool Open() { return OpenMainDictionary(setting_).ok(); }

  fs::path dir_;
  std::string setting_;
};

std::vector<int32_t> Range(int32_t from, int32_t to) {
  std::vector<int32_t> values;
  for (int32_t v = from; v < to; ++v) {
    values.push_back(v);
  }
  return values;
}

// Keys of distinct, small positive hashes, sorted by hash, as an index would hold them.
std::vector<std::string> DistinctKeys(int count) {
  std::vector<std::string> keys;
  std::set<int32_t> seen;
  for (int n = 0; static_cast<int>(keys.size()) < count; ++n) {
    const std::string key = "k" + std::to_string(n);
    if (seen.insert(KeyHash(key)).second) {
      keys.push_back(key);
    }
  }
  std::sort(keys.begin(), keys.end(),
            [](const std::string& a, const std::string& b) { return KeyHash(a) < KeyHash(b); });
  return keys;
}

std::vector<Record> RecordsOf(const std::vector<std::string>& keys, int32_t first_offset) {
  std::vector<Record> records;
  for (const std::string& key : keys) {
    records.push_back({first_offset + static_cast<int32_t>(records.size()), KeyHash(key)});
  }
  return records;
}

// Hashes above every DistinctKeys hash: lookups of these miss and leave the index block at the
// far end of the index.
std::string FillerKey(int n) {
  return "zzzz" + std::to_string(1000 + n);
}

TEST_F(MainDictionaryTest, FindsEveryRecordOfAHashInFileOrder) {
  const std::string negative(21, '\xFF');  // a key whose hash is negative
  const std::string lowest(20, '\xFF');    // ... and one whose hash is lower still
  ASSERT_LT(KeyHash(lowest), KeyHash(negative));
  ASSERT_LT(KeyHash(negative), 0);
  WriteLines({});
  WriteIndex({{100, KeyHash(negative)},
              {110, KeyHash(negative)},
              {200, KeyHash("b")},
              {300, KeyHash("c")},
              {310, KeyHash("c")},
              {320, KeyHash("c")},
              {400, KeyHash("d")}});
  ASSERT_TRUE(Open());
  EXPECT_EQ(MainDictionaryRecordCount(), 7);

  struct Case {
    std::string key;
    std::vector<int32_t> offsets;
  };
  const Case kCases[] = {
      {negative, {100, 110}},
      {"c", {300, 310, 320}},
      {"b", {200}},
      {"d", {400}},  // the last record
      {lowest, {}},  // below every record
      {"zz", {}},    // above every record
      {"a", {}},     // between two records
      {"", {}},
      {"c", {300, 310, 320}},  // again, now from the recent keys
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Offsets(c.key), c.offsets);
  }
}

TEST_F(MainDictionaryTest, NextEntryStepsPastTheRunOnceAndStaysAtItsEnd) {
  WriteLines({});
  WriteIndex({{1, KeyHash("b")}, {2, KeyHash("b")}, {3, KeyHash("c")}});
  ASSERT_TRUE(Open());
  EXPECT_EQ(FindFirstEntry("b"), 1);
  EXPECT_EQ(FindNextEntry(), 2);
  EXPECT_EQ(FindNextEntry(), -1);  // record 2 ("c") is stepped over...
  EXPECT_EQ(FindNextEntry(), -1);  // ... and the end of the index stops the walk
  // A miss leaves nothing to continue from.
  EXPECT_EQ(FindFirstEntry("a"), -1);
  EXPECT_EQ(FindNextEntry(), -1);
}

TEST_F(MainDictionaryTest, ALongRunOfEqualHashesIsReadFromItsFirstRecord) {
  // The binary search lands in the middle of the run and has to walk back over 150 records.
  std::vector<Record> records = {{1000, KeyHash("b")}};
  for (int32_t i = 0; i < 300; ++i) {
    records.push_back({i, KeyHash("c")});
  }
  records.push_back({2000, KeyHash("d")});
  WriteLines({});
  WriteIndex(records);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Offsets("c"), Range(0, 300));
  EXPECT_EQ(Offsets("b"), std::vector<int32_t>{1000});
  EXPECT_EQ(Offsets("d"), std::vector<int32_t>{2000});
}

TEST_F(MainDictionaryTest, AnEmptyOrTruncatedIndexIsSearchedWithoutHarm) {
  struct Case {
    const char* name;
    std::vector<Record> records;
    std::string tail;  // the bytes of a partial record after the whole ones
    int32_t record_count;
    std::vector<int32_t> offsets_of_b;
  };
  const Case kCases[] = {
      {"empty", {}, "", 0, {}},
      {"partial record only", {}, "\x05\x00\x00", 0, {}},
      {"whole records and a partial one",
       {{7, KeyHash("b")}, {8, KeyHash("b")}},
       "\x01\x02",
       2,
       {7, 8}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / kIndexFileName);
    WriteLines({"b, x"});
    WriteIndex(c.records, c.tail);
    ASSERT_TRUE(Open());
    EXPECT_EQ(MainDictionaryRecordCount(), c.record_count);
    EXPECT_EQ(Offsets("b"), c.offsets_of_b);
    EXPECT_EQ(Offsets(""), std::vector<int32_t>{});
  }
}

TEST_F(MainDictionaryTest, SplitsLinesAtTheFirstComma) {
  struct Case {
    const char* line;
    const char* entry;  // "|" stands for the field separator
  };
  const Case kCases[] = {
      {"casa{NOUN}, house/home", "casa{NOUN}|house/home"},
      {"casa{NOUN},   house", "casa{NOUN}|house"},
      {"bueno{ADJECTIVE},good", "bueno{ADJECTIVE}|good"},
      {"a, b, c", "a|b, c"},  // further commas belong to the English side
      {" casa ,  house ", " casa |house "},
      {"sin coma{NOUN}", "sin coma{NOUN}"},
      {"vacio{NOUN},", "vacio{NOUN}|"},
      {", solo ingles", "|solo ingles"},
      {"", ""},
      {"tab,\thouse", "tab|\thouse"},  // only blanks are removed
  };
  std::vector<std::string> lines;
  for (const Case& c : kCases) {
    lines.push_back(c.line);
  }
  const std::vector<int32_t> offsets = WriteLines(lines);
  WriteIndex({});
  ASSERT_TRUE(Open());
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(kCases[i].line);
    EXPECT_EQ(Shown(ReadEntryLine(offsets[i])), kCases[i].entry);
  }
}

TEST_F(MainDictionaryTest, LinesEndAtCrOrLfOrTheEndOfTheFile) {
  const std::string long_line = "largo, " + std::string(300, 'x');
  WriteText("uno, one\rdos, two\nlargo, " + std::string(300, 'x') + "\r\ntres, three");
  WriteIndex({});
  ASSERT_TRUE(Open());
  EXPECT_EQ(Shown(ReadEntryLine(0)), "uno|one");
  EXPECT_EQ(Shown(ReadEntryLine(9)), "dos|two");
  const Text cut = ReadEntryLine(18);  // 255 bytes from the offset, before the comma rule
  EXPECT_EQ(cut.size(), 254);
  EXPECT_EQ(Shown(cut), "largo|" + std::string(248, 'x'));
  EXPECT_EQ(Shown(ReadEntryLine(18 + 309)), "tres|three");  // no line end after the last line
  EXPECT_EQ(Shown(ReadEntryLine(4)), " one");  // any offset starts a line; no comma here
}

// Line ends, commas and NUL bytes at every place that matters to a reader walking the line in
// pieces: the first bytes, both sides of every 16th, the 255th and just past it. Each line is
// compared with the rule itself: up to 255 bytes, cut at the first CR or LF, split at the first
// comma.
TEST_F(MainDictionaryTest, EveryPlaceOfALineEndCommaOrNulCounts) {
  std::vector<size_t> places = {0, 1, 2, 253, 254, 255, 256, 300};
  for (size_t p = 15; p < 250; p += 16) {
    places.insert(places.end(), {p, p + 1, p + 2});
  }
  for (const char special : {'\r', '\n', ',', '\0'}) {
    for (const size_t place : places) {
      // A second comma and a later line end, both of which may or may not count.
      std::string text(400, 'a');
      text[place] = special;
      text[std::min<size_t>(place + 17, 399)] = ',';
      text[350] = '\n';
      SCOPED_TRACE(testing::Message() << static_cast<int>(special) << " at " << place);
      WriteText(text);
      WriteIndex({});
      ASSERT_TRUE(Open());
      std::string_view line = std::string_view(text).substr(0, 255);
      line = line.substr(0, line.find_first_of("\r\n"));
      const size_t comma = line.find(',');
      const EntrySides sides = ReadEntrySides(0);
      EXPECT_EQ(sides.has_nul, line.find('\0') != std::string_view::npos);
      EXPECT_EQ(sides.has_separator, comma != std::string_view::npos);
      EXPECT_EQ(sides.spanish, line.substr(0, comma));
      EXPECT_EQ(sides.english,
                comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1));
      CloseMainDictionary();
    }
  }
}

TEST_F(MainDictionaryTest, DamagedOffsetsReadAsEmptyLines) {
  // The last block of the file is short; the block before it was full of real lines, which an
  // offset past the end must not bring back.
  std::string text;
  while (text.size() < 1100) {
    text += "palabra, word\r\n";
  }
  WriteText(text);
  WriteIndex({});
  ASSERT_TRUE(Open());
  const int32_t size = static_cast<int32_t>(text.size());
  EXPECT_EQ(Shown(ReadEntryLine(0)), "palabra|word");
  EXPECT_EQ(Shown(ReadEntryLine(size - 15)), "palabra|word");  // the last line: a short block
  struct Case {
    const char* name;
    int32_t offset;
  };
  const Case kCases[] = {
      {"just past the end, inside the short block", size + 100},
      {"far past the end", 1 << 30},
      {"the largest offset", INT32_MAX},
      {"negative", -1},
      {"most negative", INT32_MIN},
      {"past the end again", size + 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadEntryLine(c.offset), "");
  }
  EXPECT_EQ(Shown(ReadEntryLine(15)), "palabra|word");
}

TEST_F(MainDictionaryTest, AZeroLengthTextFileGivesEmptyLines) {
  WriteText("");
  WriteIndex({{0, KeyHash("b")}, {5000, KeyHash("b")}});
  ASSERT_TRUE(Open());
  for (int32_t offset = FindFirstEntry("b"); offset != -1; offset = FindNextEntry()) {
    EXPECT_EQ(ReadEntryLine(offset), "") << offset;
  }
}

// The cache rules are seen from outside by rewriting a file under the open reader: what comes
// from a cached block still shows the old bytes, what is read again shows the new ones.
TEST_F(MainDictionaryTest, TheTextBlockServesLinesStartingInItsFirst768Bytes) {
  std::string old_text;
  std::string new_text;
  for (int i = 0; i < 300; ++i) {
    old_text += "aaaaaaaaa\n";
    new_text += "bbbbbbbbb\n";
  }
  WriteText(old_text);
  WriteIndex({});
  ASSERT_TRUE(Open());
  // Each step: the text now on disk, the offset read, the line the reader gives.
  struct Case {
    const std::string* text_on_disk;
    int32_t offset;
    const char* line;
  };
  const Case kCases[] = {
      {&old_text, 0, "aaaaaaaaa"},  // the block starts at 0
      {&new_text, 767, "aa"},       // 767 + 256 < 0 + 1024: the old block
      {&new_text, 768, "b"},        // read again: the block starts at 768
      {&old_text, 1023, "bbbbbb"},  // served from the block at 768
      {&old_text, 1535, "bbbb"},    // 1535 + 256 < 768 + 1024
      {&old_text, 1536, "aaa"},     // read again: the block starts at 1536
      {&new_text, 1535, "bbbb"},    // before the block: read again
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.offset);
    WriteText(*c.text_on_disk);
    EXPECT_EQ(ReadEntryLine(c.offset), c.line);
  }
}

TEST_F(MainDictionaryTest, TheIndexBlockServesOneHundredTwentyRecords) {
  std::vector<Record> records;
  for (int32_t i = 0; i < 300; ++i) {
    records.push_back({i, KeyHash("c")});
  }
  WriteLines({});
  WriteIndex(records);
  ASSERT_TRUE(Open());
  // The walk back ends by reading record 0, so the block starts there.
  ASSERT_EQ(FindFirstEntry("c"), 0);
  for (Record& record : records) {
    record.line_offset += 1000;
  }
  WriteIndex(records);
  std::vector<int32_t> offsets = {0};
  for (int32_t offset = FindNextEntry(); offset != -1; offset = FindNextEntry()) {
    offsets.push_back(offset);
  }
  std::vector<int32_t> expected = Range(0, 120);  // records 0 to 119 from the old block
  for (int32_t offset : Range(1120, 1300)) {
    expected.push_back(offset);
  }
  EXPECT_EQ(offsets, expected);
}

TEST_F(MainDictionaryTest, RecentKeysSkipTheSearchForTheLast511Keys) {
  struct Case {
    const char* name;
    int fillers_before;  // other lookups before the first lookup of the key
    int fillers;         // other lookups between the first and the second lookup of the key
    int32_t expected;    // after the move: 5500 from the remembered record, 5499 from a search
  };
  const Case kCases[] = {
      {"one lookup between", 0, 1, 5500},
      {"510 lookups between: still remembered", 0, 510, 5500},
      {"511 lookups between: forgotten", 0, 511, 5499},
      {"the ring has wrapped around", 300, 300, 5500},
  };
  const std::vector<std::string> keys = DistinctKeys(1001);
  const std::string& moved_key = keys[500];
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Old index: keys 0 to 999 at records 0 to 999. New index: key 0 gone and key 1000 added at
    // the end, so every key sits one record lower.
    fs::remove(dir_ / kIndexFileName);
    WriteLines({});
    WriteIndex(RecordsOf({keys.begin(), keys.begin() + 1000}, 0));
    ASSERT_TRUE(Open());
    for (int n = 0; n < c.fillers_before; ++n) {
      ASSERT_EQ(FindFirstEntry(FillerKey(n)), -1);
    }
    ASSERT_EQ(FindFirstEntry(moved_key), 500);
    WriteIndex(RecordsOf({keys.begin() + 1, keys.end()}, 5000));
    // Each filler misses and leaves the index block at the far end, read from the new index.
    for (int n = 0; n < c.fillers; ++n) {
      ASSERT_EQ(FindFirstEntry(FillerKey(n)), -1);
    }
    EXPECT_EQ(FindFirstEntry(moved_key), c.expected);
  }
}

// A key can stand in the ring more than once; the slot nearest the tail decides. Here that slot
// holds -1 (the key was missing at first), so the key is searched again every time, even though
// a newer slot holds the record a search found for it.
TEST_F(MainDictionaryTest, TheOldestSlotOfAKeyInRecentKeysDecides) {
  struct Case {
    const char* name;
    int fillers_before;  // other lookups before the first lookup of the key
    int fillers_after;   // other lookups between the first and the second lookup
  };
  const Case kCases[] = {
      {"no other lookups", 0, 0},
      {"the slots on both sides of the ring's end", 400, 200},
  };
  const std::vector<std::string> keys = DistinctKeys(1001);
  const std::string& key = keys[500];
  std::vector<std::string> without_key(keys.begin(), keys.begin() + 500);
  without_key.insert(without_key.end(), keys.begin() + 501, keys.end());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Three indexes of 1000 records each: without the key; with it at record 500 (line offset
    // 5500); with it at record 499 (offset 9499), record 500 then giving 9500.
    fs::remove(dir_ / kIndexFileName);
    WriteLines({});
    WriteIndex(RecordsOf(without_key, 0));
    ASSERT_TRUE(Open());
    for (int n = 0; n < c.fillers_before; ++n) {
      ASSERT_EQ(FindFirstEntry(FillerKey(n)), -1);
    }
    ASSERT_EQ(FindFirstEntry(key), -1);
    WriteIndex(RecordsOf({keys.begin(), keys.begin() + 1000}, 5000));
    for (int n = 0; n < c.fillers_after; ++n) {
      ASSERT_EQ(FindFirstEntry(FillerKey(n)), -1);
    }
    ASSERT_EQ(FindFirstEntry(key), 5500) << "the remembered -1 is searched again";
    WriteIndex(RecordsOf({keys.begin() + 1, keys.end()}, 9000));
    ASSERT_EQ(FindFirstEntry(FillerKey(0)), -1);  // the index block moves to the far end
    EXPECT_EQ(FindFirstEntry(key), 9499) << "searched again, not record 500 of the newer slot";
  }
}

// Once the oldest slot of a key leaves the ring, the next slot of that key decides: here the
// remembered -1 is dropped and the record a later search found is recalled without a search.
// The same holds wherever the ring's end falls between the slots.
TEST_F(MainDictionaryTest, WhenTheOldestSlotOfAKeyIsDroppedTheNextOneDecides) {
  const std::vector<std::string> keys = DistinctKeys(1001);
  const std::string& key = keys[500];
  std::vector<std::string> without_key(keys.begin(), keys.begin() + 500);
  without_key.insert(without_key.end(), keys.begin() + 501, keys.end());
  for (const int fillers_before : {0, 300, 510}) {
    SCOPED_TRACE(fillers_before);
    fs::remove(dir_ / kIndexFileName);
    WriteLines({});
    WriteIndex(RecordsOf(without_key, 0));
    ASSERT_TRUE(Open());
    for (int n = 0; n < fillers_before; ++n) {
      ASSERT_EQ(FindFirstEntry(FillerKey(n)), -1);
    }
    ASSERT_EQ(FindFirstEntry(key), -1);
    WriteIndex(RecordsOf({keys.begin(), keys.begin() + 1000}, 5000));
    ASSERT_EQ(FindFirstEntry(key), 5500) << "the remembered -1 is searched again";
    // 510 more lookups, the last one below included, drop the slot of -1 and keep the one of
    // record 500.
    for (int n = 0; n < 509; ++n) {
      ASSERT_EQ(FindFirstEntry(FillerKey(2000 + n)), -1);
    }
    WriteIndex(RecordsOf({keys.begin() + 1, keys.end()}, 9000));
    ASSERT_EQ(FindFirstEntry(FillerKey(0)), -1);  // the index block moves to the far end
    EXPECT_EQ(FindFirstEntry(key), 9500) << "record 500 remembered, read from the new index";
  }
}

TEST_F(MainDictionaryTest, AMissingFileStopsTheRunWithTheFirstErrorCode) {
  enum Kind { kMissing, kFile, kFolder };
  struct Case {
    const char* name;
    Kind text_file;
    Kind index_file;
    const char* message;
  };
  const Case kCases[] = {
      {"no LOR.DIC", kMissing, kFile, "can't open main translation database. ioresult = 2"},
      {"no LOR.NDX", kFile, kMissing, "can't open main translation database. ioresult = 2"},
      {"neither", kMissing, kMissing, "can't open main translation database. ioresult = 2"},
      {"LOR.DIC is a folder", kFolder, kFile,
       "can't open main translation database. ioresult = 21"},
      {"LOR.NDX is a folder", kFile, kFolder,
       "can't open main translation database. ioresult = 21"},
      // The first failure is the one reported.
      {"a folder and a missing file", kFolder, kMissing,
       "can't open main translation database. ioresult = 21"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / kDictionaryFileName);
    fs::remove_all(dir_ / kIndexFileName);
    if (c.text_file == kFile) {
      WriteLines({"b, x"});
    } else if (c.text_file == kFolder) {
      fs::create_directory(dir_ / kDictionaryFileName);
    }
    if (c.index_file == kFile) {
      WriteIndex({{0, KeyHash("b")}});
    } else if (c.index_file == kFolder) {
      fs::create_directory(dir_ / kIndexFileName);
    }
    const platform::Status opened = OpenMainDictionary(setting_);
    EXPECT_FALSE(opened.ok());
    // The engine tells the code alone; the message names the file for the dictionary tool.
    EXPECT_EQ("can't open main translation database. ioresult = " + std::to_string(opened.code()),
              c.message);
    EXPECT_TRUE(opened.message().starts_with("cannot open " + setting_)) << opened.message();
    // Nothing stays open: the reader gives nothing rather than reading a closed file.
    EXPECT_EQ(FindFirstEntry("b"), -1);
    EXPECT_EQ(ReadEntryLine(0), "");
  }
}

TEST_F(MainDictionaryTest, TheDirectorySettingIsADosPath) {
  WriteLines({"b, x"});
  WriteIndex({{0, KeyHash("b")}});
  fs::rename(dir_ / kDictionaryFileName, dir_ / "lor.dic");
  setting_ = dir_.string() + "\\";
  ASSERT_TRUE(Open());
  EXPECT_TRUE(platform::ui::HeadlessMessageLog().empty());
  EXPECT_EQ(Shown(ReadEntryLine(FindFirstEntry("b"))), "b|x");
  CloseMainDictionary();
  EXPECT_EQ(FindFirstEntry("b"), -1);
}

// The writer and the reader agree on both files; a file that cannot be written is named.
TEST_F(MainDictionaryTest, WhatTheWriterWritesTheReaderReads) {
  std::string text = "uno, one\r\ndos, two\r\n";
  ToggleScrambling(reinterpret_cast<unsigned char*>(text.data()), text.size());
  std::vector<IndexRecord> records = {{0, KeyHash("uno")}, {10, KeyHash("dos")}};
  std::sort(records.begin(), records.end(),
            [](const IndexRecord& a, const IndexRecord& b) { return a.key_hash < b.key_hash; });
  const fs::path out = dir_ / "written";
  ASSERT_TRUE(WriteMainDictionary(out.string(), text, EncodeIndex(records)).ok());
  ASSERT_TRUE(OpenMainDictionary(out.string() + "/").ok());
  EXPECT_EQ(MainDictionaryRecordCount(), 2);
  EXPECT_EQ(Shown(ReadEntryLine(FindFirstEntry("uno"))), "uno|one");
  EXPECT_EQ(Shown(ReadEntryLine(FindFirstEntry("dos"))), "dos|two");
  CloseMainDictionary();

  fs::remove(out / kIndexFileName);
  fs::create_directory(out / kIndexFileName);
  const platform::Status written = WriteMainDictionary(out.string(), text, "");
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.message().rfind("cannot write " + (out / kIndexFileName).string() + ": ", 0),
            0u)
      << written.message();
}

}  // namespace
}  // namespace dictionary
