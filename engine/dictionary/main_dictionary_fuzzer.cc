// Fuzz target for the main dictionary reader: arbitrary bytes become "LOR.NDX" and "LOR.DIC",
// which are opened, searched for a few keys and read at the offsets found, so that damaged
// records, offsets anywhere and lines of any length run through the index search, the recent
// keys and both block caches. How to build and run it: docs/fuzzing.md. It writes the two files
// into "fuzz-dictionary/" under the current directory.
//
// Input: byte 0 holds flags (bit 0: sort the records by signed hash first, as the writer does;
// bit 1: look up enough other keys between two rounds of the same keys to wrap the recent keys),
// bytes 1-2 the size of the index part (little-endian), then the index bytes, then the plain
// (un-scrambled) text of "LOR.DIC", which is scrambled on the way to the disk so that the
// mutations work on readable lines.
//
// What must hold for any bytes: the record count is the index size over 8; every offset found
// is the one a plain walk of the decoded records gives (PlainIndex below), and with a sorted
// index a key's offsets are those of the records of its hash, in file order; every line read is
// what a plain reading of the text gives (negative or past-the-end offsets give the empty text),
// however the blocks were filled.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/run_state.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "platform/ui/message_box.h"

namespace {

constexpr const char* kDirectory = "fuzz-dictionary";
constexpr int kMaxKeysFromText = 16;
constexpr size_t kMaxOffsetsPerKey = 64;
constexpr int kRecentKeysOverflow = 520;  // the reader remembers the last 511 keys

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
  std::string_view line = plain.substr(offset, core::kMaxTextLength);
  line = line.substr(0, std::min(line.find('\r'), line.find('\n')));
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) {
    return lexicon::Text(line);
  }
  const size_t english = std::min(line.find_first_not_of(' ', comma + 1), line.size());
  return lexicon::MakeEntryText(line.substr(0, comma), line.substr(english));
}

// The index as the reader is defined to walk it, straight from the decoded records: a binary
// search for the hash, back to the first of its equal neighbours, then one record per call,
// stepping over a record that does not match. The reader's blocks and recent keys must never
// change what it gives, sorted index or not.
class PlainIndex {
 public:
  explicit PlainIndex(const std::vector<Record>& records) : records_(records) {}

  int32_t FindFirst(int32_t hash) {
    hash_ = hash;
    const int64_t found = Search(hash);
    if (found < 0) {
      next_ = static_cast<int64_t>(records_.size());
      return -1;
    }
    next_ = found + 1;
    return records_[found].line_offset;
  }
  int32_t FindNext() {
    if (next_ < 0 || next_ >= static_cast<int64_t>(records_.size())) {
      return -1;
    }
    const Record& record = records_[next_++];
    return record.key_hash == hash_ ? record.line_offset : -1;
  }

 private:
  int64_t Search(int32_t hash) const {
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(records_.size()) - 1;
    while (lo <= hi) {
      int64_t mid = (lo + hi) / 2;
      if (records_[mid].key_hash < hash) {
        lo = mid + 1;
      } else if (records_[mid].key_hash > hash) {
        hi = mid - 1;
      } else {
        while (mid > 0 && records_[mid - 1].key_hash == hash) {
          --mid;
        }
        return mid;
      }
    }
    return -1;
  }

  const std::vector<Record>& records_;
  int32_t hash_ = 0;
  int64_t next_ = -1;
};

// A few fixed keys, then the start of each of the first lines of the text (up to its first
// comma or brace), so that records the input aims at a line's own key get found.
// With `overflow_recent_keys`, more keys than the recent keys hold come between the two rounds,
// so that the second round finds its keys dropped from the ring or still in it after wrapping.
std::vector<lexicon::Text> KeysToLookUp(std::string_view plain, bool overflow_recent_keys) {
  std::vector<lexicon::Text> keys = {"a", "de", "casa", "al men", ""};
  while (!plain.empty() && static_cast<int>(keys.size()) < 5 + kMaxKeysFromText) {
    const size_t end = plain.find_first_of("\r\n");
    const std::string_view line = plain.substr(0, end);
    keys.push_back(lexicon::Text(line.substr(0, line.find_first_of(",{"))));
    plain = end == std::string_view::npos ? "" : plain.substr(end + 1);
  }
  // Each key twice, the second time through the recent keys.
  const size_t count = keys.size();
  for (int k = 0; overflow_recent_keys && k < kRecentKeysOverflow; ++k) {
    keys.push_back(lexicon::Text("filler " + std::to_string(k)));
  }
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
  const bool overflow_recent_keys = (data[0] & 2) != 0;
  const size_t index_size = std::min<size_t>(data[1] | size_t{data[2]} << 8, size - 3);
  std::string index(reinterpret_cast<const char*>(data + 3), index_size);
  const std::string plain(reinterpret_cast<const char*>(data + 3 + index_size),
                          size - 3 - index_size);

  std::vector<Record> records;
  for (size_t at = 0; at + dictionary::kIndexRecordSize <= index.size();
       at += dictionary::kIndexRecordSize) {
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
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(text.data()), text.size());
  WriteFile(dictionary::kIndexFileName, index);
  WriteFile(dictionary::kDictionaryFileName, text);

  core::ResetRunState();
  platform::ui::HeadlessMessageLog().clear();
  core::CurrentRun().MainDictionaryDir = std::string(kDirectory) + "/";
  Check(dictionary::OpenMainDictionary(std::string(kDirectory) + "/").ok(), "the files open");
  Check(dictionary::MainDictionaryRecordCount() == static_cast<int32_t>(records.size()),
        "one record per 8 bytes");

  PlainIndex plain_index(records);
  for (const lexicon::Text& key : KeysToLookUp(plain, overflow_recent_keys)) {
    const int32_t hash = lexicon::KeyHash(key.view());
    // The run of the key as the lookup phase reads it, up to its -1, then two calls more.
    std::vector<int32_t> offsets;
    int32_t offset = dictionary::FindFirstEntry(key);
    Check(offset == plain_index.FindFirst(hash), "the first offset of a key");
    while (offset != -1 && offsets.size() < kMaxOffsetsPerKey) {
      offsets.push_back(offset);
      offset = dictionary::FindNextEntry();
      Check(offset == plain_index.FindNext(), "the next offset of a key");
    }
    for (int call = 0; call < 2; ++call) {
      Check(dictionary::FindNextEntry() == plain_index.FindNext(), "a call after the end of a run");
    }
    if (sort_index) {
      // Sorted, the run is every record of the hash in file order, up to one whose offset is -1.
      std::vector<int32_t> expected;
      for (const Record& record : records) {
        if (record.key_hash == hash) {
          expected.push_back(record.line_offset);
        }
      }
      expected.erase(std::find(expected.begin(), expected.end(), -1), expected.end());
      expected.resize(std::min(expected.size(), kMaxOffsetsPerKey));
      Check(offsets == expected, "a sorted index gives the records of the hash");
    }
    for (int32_t found : offsets) {
      Check(dictionary::ReadEntryLine(found) == PlainLine(plain, found), "the line found");
    }
  }
  // Every offset of the index, in file order, moves the text block back and forth.
  for (const Record& record : records) {
    Check(dictionary::ReadEntryLine(record.line_offset) == PlainLine(plain, record.line_offset),
          "the line of a record");
  }
  dictionary::CloseMainDictionary();
  Check(dictionary::FindFirstEntry("a") == -1 && dictionary::ReadEntryLine(0).empty(),
        "a closed dictionary offers nothing");
  return 0;
}
