// Fuzz target for the main dictionary reader: arbitrary bytes become "LOR.NDX" and "LOR.DIC",
// which are opened, searched for a few keys and read at the offsets found, so that damaged
// records, offsets anywhere and lines of any length run through the index search, the recent
// keys and both block caches. How to build and run it: docs/fuzzing.md. It writes the two files
// into "fuzz-dictionary/" under the current directory.
//
// Input: byte 0 holds flags (bit 0: sort the records by signed hash first, as the writer does),
// bytes 1-2 the size of the index part (little-endian), then the index bytes, then the plain
// (un-scrambled) text of "LOR.DIC", which is scrambled on the way to the disk so that the
// mutations work on readable lines.
//
// What must hold for any bytes: the record count is the index size over 8; with a sorted index
// a key's offsets are exactly those of the records of its hash, in file order, and end with a
// -1 that stays; every line read is what a plain reading of the text gives
// (negative or past-the-end offsets give the empty text), however the blocks were filled.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver/run_state.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/main_dictionary.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kDirectory = "fuzz-dictionary";
constexpr int kMaxKeysFromText = 16;
constexpr size_t kMaxOffsetsPerKey = 64;

// A failed check names itself before the abort that libFuzzer reports as the crash.
void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

struct Record {
  int32_t line_offset;
  int32_t key_hash;
};

int32_t Decode(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return static_cast<int32_t>(value);
}

void Encode(int32_t value, std::string* bytes) {
  for (int shift = 0; shift < 32; shift += 8) {
    *bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
  }
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(std::string(kDirectory) + "/" + name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The line at `offset` as the header promises it, read straight from the plain text.
lexicon::Text PlainLine(std::string_view plain, int32_t offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= plain.size()) {
    return lexicon::Text();
  }
  std::string_view line = plain.substr(offset, driver::kMaxTextLength);
  line = line.substr(0, std::min(line.find('\r'), line.find('\n')));
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) {
    return lexicon::Text(line);
  }
  const size_t english = std::min(line.find_first_not_of(' ', comma + 1), line.size());
  return lexicon::MakeEntryText(line.substr(0, comma), line.substr(english));
}

// A few fixed keys, then the start of each of the first lines of the text (up to its first
// comma or brace), so that records the input aims at a line's own key get found.
std::vector<lexicon::Text> KeysToLookUp(std::string_view plain) {
  std::vector<lexicon::Text> keys = {"a", "de", "casa", "al men", ""};
  while (!plain.empty() && static_cast<int>(keys.size()) < 5 + kMaxKeysFromText) {
    const size_t end = plain.find_first_of("\r\n");
    const std::string_view line = plain.substr(0, end);
    keys.push_back(lexicon::Text(line.substr(0, line.find_first_of(",{"))));
    plain = end == std::string_view::npos ? "" : plain.substr(end + 1);
  }
  // Each key twice, the second time through the recent keys.
  const size_t count = keys.size();
  for (size_t k = 0; k < count; ++k) {
    keys.push_back(keys[k]);
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) {
    return 0;
  }
  static const bool made = [] {
    std::filesystem::create_directories(kDirectory);
    return true;
  }();
  (void)made;
  const bool sort_index = (data[0] & 1) != 0;
  const size_t index_size = std::min<size_t>(data[1] | size_t{data[2]} << 8, size - 3);
  std::string index(reinterpret_cast<const char*>(data + 3), index_size);
  const std::string plain(reinterpret_cast<const char*>(data + 3 + index_size),
                          size - 3 - index_size);

  std::vector<Record> records;
  for (size_t at = 0; at + lexicon::kIndexRecordSize <= index.size();
       at += lexicon::kIndexRecordSize) {
    records.push_back({Decode(index, at), Decode(index, at + 4)});
  }
  if (sort_index) {
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.key_hash < b.key_hash; });
    std::string sorted;
    for (const Record& record : records) {
      Encode(record.line_offset, &sorted);
      Encode(record.key_hash, &sorted);
    }
    index = sorted + index.substr(sorted.size());  // the partial record stays at the end
  }
  std::string text = plain;
  lexicon::ToggleScrambling(reinterpret_cast<unsigned char*>(text.data()), text.size());
  WriteFile(lexicon::kIndexFileName, index);
  WriteFile(lexicon::kDictionaryFileName, text);

  driver::ResetRunState();
  platform::ui::HeadlessMessageLog().clear();
  driver::CurrentRun().MainDictionaryDir = std::string(kDirectory) + "/";
  Check(lexicon::OpenMainDictionary(), "the files open");
  Check(lexicon::MainDictionaryRecordCount() == static_cast<int32_t>(records.size()),
        "one record per 8 bytes");

  for (const lexicon::Text& key : KeysToLookUp(plain)) {
    std::vector<int32_t> offsets;
    for (int32_t offset = lexicon::FindFirstEntry(key);
         offset != -1 && offsets.size() < kMaxOffsetsPerKey; offset = lexicon::FindNextEntry()) {
      offsets.push_back(offset);
    }
    std::vector<int32_t> expected;
    const int32_t hash = lexicon::KeyHash(key.view());
    for (const Record& record : records) {
      if (record.key_hash == hash) {
        expected.push_back(record.line_offset);
      }
    }
    // A record of the key's hash whose offset is -1 reads as the end of the run, but the run
    // goes on behind it; only without one does the end stay the end. In an unsorted index the
    // records of one hash need not be adjacent, and the next call may meet another of them.
    const auto end = std::find(expected.begin(), expected.end(), -1);
    if (sort_index && end == expected.end() && offsets.size() < kMaxOffsetsPerKey) {
      Check(lexicon::FindNextEntry() == -1, "the end of a run stays the end");
    }
    expected.erase(end, expected.end());
    if (expected.size() > kMaxOffsetsPerKey) {
      expected.resize(kMaxOffsetsPerKey);
    }
    if (sort_index) {
      Check(offsets == expected, "a sorted index gives the records of the hash");
    }
    for (int32_t offset : offsets) {
      Check(lexicon::ReadEntryLine(offset) == PlainLine(plain, offset), "the line found");
    }
  }
  // Every offset of the index, in file order, moves the text block back and forth.
  for (const Record& record : records) {
    Check(lexicon::ReadEntryLine(record.line_offset) == PlainLine(plain, record.line_offset),
          "the line of a record");
  }
  lexicon::CloseMainDictionary();
  Check(lexicon::FindFirstEntry("a") == -1 && lexicon::ReadEntryLine(0).empty(),
        "a closed dictionary offers nothing");
  return 0;
}
