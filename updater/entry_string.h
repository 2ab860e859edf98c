// The English-to-Spanish main dictionary's entry string and how it is stored: the English text,
// the byte 0x01, the encoded Spanish field, the byte 0x02 and the sixteen code fields, at most
// 113 bytes of code page 437. Its first 48 bytes are the index key; the rest, at most 65 bytes,
// goes to a data record. Because the English text is at most 45 bytes the key always holds the
// whole English word and its 0x01, and 0x01 sorts below every printable byte, so a word's entry
// comes before the entries of longer phrases that begin with it (CAT before CAT FOOD). See
// docs/english-spanish-dictionary.md.
#ifndef UPDATER_ENTRY_STRING_H_
#define UPDATER_ENTRY_STRING_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "formats/english_spanish_dictionary.h"
#include "platform/status.h"

namespace updater {

inline constexpr char kEnglishEnd = '\x01';
inline constexpr char kSpanishEnd = '\x02';
inline constexpr size_t kMaxEnglishBytes = formats::english_spanish::kEnglishFieldBytes;
inline constexpr size_t kMaxSpanishBytes = formats::english_spanish::kSpanishFieldBytes;
using formats::english_spanish::kCodeCount;
inline constexpr size_t kMaxEntryBytes = kMaxEnglishBytes + 1 + kMaxSpanishBytes + 1 + kCodeCount;
inline constexpr size_t kMaxKeyBytes = 48;
inline constexpr size_t kRecordBytes = 66;  // a length byte and up to 65 bytes
inline constexpr size_t kMaxTailBytes = kRecordBytes - 1;
static_assert(kMaxEntryBytes - kMaxKeyBytes <= kMaxTailBytes);
static_assert(kMaxEnglishBytes + 1 <= kMaxKeyBytes);  // a key holds its English text whole

struct Entry {
  std::string english;  // upper case, 1 to 45 bytes, no byte below 0x20
  std::string spanish;  // the encoded Spanish field, 0 to 50 bytes, no byte below 0x20
  std::string codes;    // exactly 16 bytes, blanks where unused
  bool operator==(const Entry&) const = default;
};

// Ok, or what is wrong with `entry` for the dictionary (code 0): an empty English text, a text
// longer than its limit, a byte below 0x20 in a text (it would end a part of the entry string
// early), codes that are not 16 bytes.
platform::Status EntryProblem(const Entry& entry);

// English + 0x01 + Spanish + 0x02 + codes. REQUIRES: EntryProblem(entry) is ok.
std::string EntryString(const Entry& entry);

// The entry in an entry string, or nothing when it is not one.
std::optional<Entry> ParseEntryString(std::string_view entry_string);

// The index key (the first 48 bytes) and the rest, for the data record.
std::string_view KeyOf(std::string_view entry_string);
std::string_view TailOf(std::string_view entry_string);

// The English part of a key: its bytes before the first 0x01 (all of it when there is none).
std::string_view EnglishOfKey(std::string_view key);

// The 66-byte data record holding `tail` (length byte, bytes, zeros), and the tail a record
// holds, or nothing when its length byte is above 65. REQUIRES: tail.size() <= 65.
std::string DataRecord(std::string_view tail);
std::optional<std::string_view> TailOfRecord(std::string_view record);

// Letters a to z in upper case, every other byte unchanged: how the editor writes English.
std::string UpperCaseAscii(std::string_view text);

}  // namespace updater

#endif  // UPDATER_ENTRY_STRING_H_
