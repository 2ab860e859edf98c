// The two files of the English-to-Spanish editor (docs/mivadd-files.md): "MIVUSER.TXT", its own
// store of entries and pending deletions, and the change file "MIVUSER.DAT" of 114-byte
// records (formats/) that the update utility applies to the main dictionary. Both
// hold code page 437; entries in memory are ANSI.
#ifndef EDITORS_MIVADD_USER_FILES_H_
#define EDITORS_MIVADD_USER_FILES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editors/common/entry_table.h"
#include "editors/mivadd/entry_info.h"
#include "formats/change_record.h"
#include "formats/english_spanish_dictionary.h"
#include "platform/status.h"

namespace mivadd {

inline constexpr char kTextFileName[] = "MIVUSER.TXT";
using formats::english_spanish::kDataFileName;
using formats::english_spanish::kIndexFileName;
inline constexpr int kMaxDeletions = 256;

// The letters a to z in upper case; no other byte changes (accented letters stay).
std::string UpperAToZ(std::string_view text);

// One line of "MIVUSER.TXT": the English text up to the first comma (blanks before it
// included), after blanks the Spanish text up to the next comma, after blanks a hexadecimal
// `info`. False when a field is missing.
struct TextLine {
  std::string english;
  std::string spanish;
  uint32_t info = 0;
};
bool ParseTextLine(std::string_view line, TextLine* parsed);

// Whether the pending commands stored in "MIVUSER.TXT" have been applied to the main
// dictionary: only when the text file is not newer than "BREVODIC.NDX" (DOS time stamps) and
// the update utility's receipt names the change file that is there now.
struct CommandsState {
  bool applied = false;
  std::string why_not;  // for the message when commands stay pending
};
// `directory` holds the files; empty: the current directory.
CommandsState ResetCommands(std::string_view directory);

// The text file read into entries and pending deletions. With `commands_applied`, deletions
// are dropped and every command is cleared. Lines without their three fields are skipped; an
// `info` field out of range gets a message and its safe default; more than 4096 entries or
// 256 deletions are not taken (`complete` false, with a message).
struct LoadResult {
  common::EntryList entries;
  std::vector<std::string> delete_str;
  bool complete = true;
  bool has_pending_commands = false;  // before clearing
  std::vector<std::string> messages;
};
LoadResult ParseTextFile(std::string_view oem_bytes, bool commands_applied);

// WriteDictionary1's bytes: a line "ENGLISH, -, C0000" for each deletion, then
// "ENGLISH, SPANISH, INFO" for each entry (INFO in upper-case hexadecimal), CR LF each.
std::string FormatTextFile(const std::vector<std::string>& delete_str,
                           const common::EntryList& entries);

// One change record from an English text and a composite Spanish text (both in code page 437
// and upper case) and the attributes; the Spanish field is encoded by
// change_file::EncodeSpanishField, the one definition the update utility shares.
change_file::datarec CopyValuesIn(std::string_view english, std::string_view spanish,
                                  const Attributes& attributes);
// WriteDictionary2's bytes: a delete record per deletion, a record per entry whose command is
// add or change, and the two trailer records.
std::string FormatChangeFile(const std::vector<std::string>& delete_str,
                             const common::EntryList& entries);

// Writes "MIVUSER.TXT" and then "MIVUSER.DAT" by safe save, and removes the receipt of the
// old change file in between, so that no receipt can speak for the new one. Ok only when both
// were written whole; a failure's message is for the message box, its code the system's.
platform::Status WriteDictionary(std::string_view directory,
                                 const std::vector<std::string>& delete_str,
                                 const common::EntryList& entries);

}  // namespace mivadd

#endif  // EDITORS_MIVADD_USER_FILES_H_
