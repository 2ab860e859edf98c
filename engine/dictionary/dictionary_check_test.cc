/*
 * Writes small dictionary pairs into a temporary directory and checks the verdict on each. The
 * text is written first, because its line offsets go into the index records; the records are then
 * shifted, damaged or given a wrong hash to provoke one verdict at a time. Every case of the table
 * replaces both files, so none sees the records of the one before.
 */
#include "engine/dictionary/dictionary_check.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "platform/testing/temp_dir.h"

namespace dictionary {
namespace {

using core::Text;
using lexicon::KeyHash;
using lexicon::KeyOfWords;

class DictionaryCheckTest : public ::testing::Test {
 protected:
  // Writes "LOR.DIC" with `lines` (CR LF, scrambled) and returns each line's offset.
  std::vector<int32_t> WriteText(const std::vector<std::string>& lines) {
    std::string bytes;
    std::vector<int32_t> offsets;
    for (const std::string& line : lines) {
      // Taken before the line is appended: "palabra0{NOUN}{90}, word" and its line end fill 26
      // bytes, so the second line starts at 26.
      offsets.push_back(static_cast<int32_t>(bytes.size()));
      bytes += line + "\r\n";
    }
    // The check applies the same function to what it reads, so a second pass has to restore the
    // lines.
    ToggleScrambling(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    std::ofstream(dir_.Join(kDictionaryFileName), std::ios::binary) << bytes;
    return offsets;
  }
  // Each record is eight bytes, the offset and then the hash, both with the low byte first, as the
  // check decodes them.
  void WriteIndex(const std::vector<std::pair<int32_t, int32_t>>& records) {
    std::string bytes;
    for (const auto& [offset, hash] : records) {
      for (const int32_t value : {offset, hash}) {
        for (int shift = 0; shift < 32; shift += 8) {
          bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
        }
      }
    }
    std::ofstream(dir_.Join(kIndexFileName), std::ios::binary) << bytes;
  }
  DictionaryVerdict Check() { return CheckMainDictionary(dir_.path() + "/"); }

  platform::testing::TempDir dir_;
};

std::vector<std::string> Entries(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back("palabra" + std::to_string(i) + "{NOUN}{90}, word");
  }
  return lines;
}

TEST_F(DictionaryCheckTest, TellsAPairOfOneBuildFromAMismatchOrGarbage) {
  struct Case {
    const char* name;
    int entries;
    int32_t shift;    // added to every offset
    bool right_hash;  // the records carry the hashes of their lines' keys
    int damaged;      // records whose offset is garbage
    DictionaryVerdict verdict;
  };
  // clang-format off
  const Case kCases[] = {
      {"one build",                   40, 0,      true,  0,  DictionaryVerdict::kUsable},
      {"a few damaged records",       40, 0,      true,  5,  DictionaryVerdict::kUsable},
      {"too small to judge",          10, 3,      false, 0,  DictionaryVerdict::kUsable},
      {"offsets into other lines",    40, 3,      true,  0,  DictionaryVerdict::kMismatched},
      {"a shorter text",              40, 100000, true,  0,  DictionaryVerdict::kMismatched},
      {"no line under its own key",   40, 0,      false, 0,  DictionaryVerdict::kNoEntryKeys},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<int32_t> offsets = WriteText(Entries(c.entries));
    std::vector<std::pair<int32_t, int32_t>> records;
    for (int i = 0; i < c.entries; ++i) {
      // The check cuts the line at its comma and strips the tags, which leaves this one word and
      // an empty second one.
      const Text key = KeyOfWords(Text("palabra" + std::to_string(i)), Text());
      int32_t offset = offsets[i] + c.shift;
      // Even records get an offset before the text and odd ones an offset far past it. With 40
      // records the sample takes 0, 1, 2, 3, 5 and so on, so four of the five damaged ones are
      // met, well under half of 32.
      if (i < c.damaged) {
        offset = i % 2 == 0 ? -7 : 1 << 30;
      }
      records.push_back({offset, c.right_hash ? KeyHash(key.view()) : 12345});
    }
    WriteIndex(records);
    EXPECT_EQ(Check(), c.verdict);
  }
}

TEST_F(DictionaryCheckTest, AMissingFileIsUnreadable) {
  // Only the text is written, so it is opening the index that fails.
  WriteText(Entries(20));
  EXPECT_EQ(Check(), DictionaryVerdict::kUnreadable);
}

}  // namespace
}  // namespace dictionary
