// The main Spanish-to-English dictionary as the engine reads it: "LOR.DIC", the scrambled entry
// lines, and "LOR.NDX", the index of {line offset, KeyHash of the entry's lookup key} records
// sorted by signed hash. The byte layout of both files is in docs/dictionary-files.md; their
// writer is main_dictionary_writer.h.
//
// The reader knows nothing of a run: it opens the directory it is given and says how that went.
// The engine opens it once at start-up (and reports a failure, see engine/driver) and closes it
// when the input is used up; lordic opens it to look words up. Between
// the two it keeps a 128-record index block, a 1024-byte text block and a ring of the last 511
// keys looked up; none of them is invalidated during a run, since the files do not change. A new
// OpenMainDictionary starts the reader afresh.
//
// Damaged files are read without harm: a line offset that is negative or lies beyond the end of
// "LOR.DIC" reads as an empty line, and a trailing partial index record is ignored. A read error
// of the operating system ends the process through platform::FatalError.
#ifndef ENGINE_DICTIONARY_MAIN_DICTIONARY_H_
#define ENGINE_DICTIONARY_MAIN_DICTIONARY_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/text.h"
#include "platform/status.h"

namespace dictionary {

using core::Text;

// Every byte of "LOR.DIC" is stored XOR-ed with this byte; the writer uses the same value.
inline constexpr unsigned char kScrambleByte = 0xB5;
inline constexpr int kIndexRecordSize = 8;
inline constexpr const char* kDictionaryFileName = "LOR.DIC";
inline constexpr const char* kIndexFileName = "LOR.NDX";

// One record of "LOR.NDX".
struct IndexRecord {
  int32_t line_offset;
  int32_t key_hash;
  friend bool operator==(const IndexRecord&, const IndexRecord&) = default;
};

// Scrambles plain bytes of "LOR.DIC" or un-scrambles stored ones: XOR is its own inverse.
inline void ToggleScrambling(unsigned char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    bytes[i] ^= kScrambleByte;
  }
}

// Opens `directory` + "LOR.DIC" and `directory` + "LOR.NDX" (DOS paths: backslash separators,
// case-insensitive components; `directory` is empty or ends with a separator). When either
// fails, the second is not tried: the error is the first failure's code, with the message
// "cannot open PATH: reason", and nothing is left open.
platform::Status OpenMainDictionary(std::string_view directory);
void CloseMainDictionary();

// The line offset of the first index record whose hash is KeyHash(key), or -1 when none is (or
// the dictionary is not open). It makes that hash the current one for FindNextEntry.
int32_t FindFirstEntry(const Text& key);
// The offset of the next record when it still has the current hash, else -1. The record is
// stepped over either way, so after one -1 every further call gives -1 too.
int32_t FindNextEntry();

// The entry text of the line at `offset`: the Spanish side (tags and surrounding blanks kept),
// the field separator and the English side with the blanks after its comma removed. Only the
// first comma separates; a line without one has no separator. Lines end at CR or LF and give at
// most 255 characters.
Text ReadEntryLine(int32_t offset);

// The line at `offset` as ReadEntryLine cuts it, without a copy: the two sides lie in the
// reader's text block and stay valid until the next read of an entry line. `english` is empty
// and `has_separator` false for a line without a comma. `has_nul` says that the line itself
// holds a NUL byte, which ReadEntryLine's entry text would take for a field separator.
struct EntrySides {
  std::string_view spanish;
  std::string_view english;
  bool has_separator = false;
  bool has_nul = false;
};
EntrySides ReadEntrySides(int32_t offset);

// The number of index records of the open dictionary (0 when closed).
int32_t MainDictionaryRecordCount();

}  // namespace dictionary

#endif  // ENGINE_DICTIONARY_MAIN_DICTIONARY_H_
