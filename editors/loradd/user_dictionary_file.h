// "LORUSER.TXT" as the Spanish-to-English editor reads and writes it (the format is
// docs/user-dictionary.md): lines of code page 437 ended by CR LF, each the Spanish side
// directly followed by its tags, a comma, a blank and the English side.
//
// The editor keeps what it does not understand: every tag group it does not set itself (an
// inflection model "{90}", "{80}", a tag of its own making) is carried with the entry and
// written back in its place, so that a load and a save change no byte of a file this editor
// wrote. A regular verb is written with the model "{01}", so that the engine conjugates it.
#ifndef EDITORS_LORADD_USER_DICTIONARY_FILE_H_
#define EDITORS_LORADD_USER_DICTIONARY_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editors/common/entry_table.h"
#include "formats/user_dictionary.h"
#include "platform/result.h"

namespace loradd {

inline constexpr const char* kDictionaryFileName = formats::user_dictionary::kFileName;

// What `lor` reads of the file (docs/user-dictionary.md): the first 32768 bytes, less the
// last byte read, and of those the first 2048 lines with a key word.
inline constexpr int64_t kEngineFileLimitBytes = formats::user_dictionary::kMaxBytes;
inline constexpr int kEngineLineLimit = formats::user_dictionary::kMaxKeyedLines;
inline constexpr int kEngineLineLengthLimit = formats::user_dictionary::kMaxLineLength;

// The two fields of one line (ANSI, its line end removed): the first field (Spanish and tags)
// runs from the first byte above 0x20 to the first comma; the English from the first byte
// above 0x20 after it to the first control character. Further commas belong to the English.
struct SplitFields {
  std::string first;
  std::string english;
};
SplitFields SplitLine(std::string_view line);

// The `info` word of a first field: the flags found anywhere in it, the class of the first
// class tag found in the order of past participle, present participle, proper noun, adjective,
// adverb, article, conjunction, noun, phrase, preposition, pronoun, verb (none: phrase), and
// the model of the first "{NN}" when NN is 02 to 79.
uint32_t ParseTags(std::string_view first_field);

// The first field without its tag groups ("{" to the next "}"; an unclosed "{" takes the rest).
// Blanks stay, a trailing one included.
std::string RemoveTagGroups(std::string_view first_field);

// The tags the editor writes for `info`: the class tag, then the gender and number tags of an
// adjective, article, noun, pronoun or proper noun, or the type tags of a verb and its model
// ("{01}" for a regular verb). Flags that do not belong to the class are not written.
std::string FormatTags(uint32_t info);

// What of a first field read with `info` the editor keeps when it writes its own tags: the
// field without the whole tag groups it writes itself (the class tag, the flag tags, the model
// it took), when a tag group is left; else empty.
// The inflection group ("{90}" to "{93}") it read is the editor's own while the entry's class
// (`written_class`) has such groups, the choice in the dialog then replacing it; a noun turned
// verb keeps its group carried.
std::string CarriedTags(std::string_view first_field, uint32_t info, int written_class);

// The first field to write for an entry. An entry whose Spanish text and `info` are as they
// were read is written as it was read (its `carried` field). Otherwise its Spanish text and
// FormatTags, with the groups CarriedTags keeps of the field it was read from in their places: a
// group inside the text stays where it was while the text is the same; the groups at the end
// follow the editor's tags.
std::string FormatFirstField(const common::ENTRY& entry);

// The entry of one line, or false for a line without a Spanish text (dropped). The line's
// first field is the entry's `carried` text.
bool EntryOfLine(std::string_view ansi_line, common::ENTRY* entry);

// Reading a whole file. Lines end at LF (a CR before it is part of the line end); a line of
// any length is one entry. More than kMaxEntries entries are not taken: `complete` is false
// and `messages` says so, so that the caller refuses to save a file it holds only in part.
struct LoadResult {
  common::EntryList entries;
  bool complete = true;
  // The file was UTF-8 and was converted: saving it again writes it in code page 437.
  bool converted = false;
  std::vector<std::string> messages;  // for message boxes, in order
};
LoadResult ParseDictionary(std::string_view oem_bytes);
// Reads "LORUSER.TXT" at `path`; a file that cannot be read gives "can't read user
// dictionary." and an empty list (saving creates the file). A file in UTF-8 (valid UTF-8 with
// characters above ASCII) is read as UTF-8, said so, and marked `converted`.
LoadResult ReadDictionary(std::string_view path);

// The bytes of the file for `entries` in table order.
std::string FormatDictionary(const common::EntryList& entries);

// What the engine will not read of `oem_bytes`, as warnings for the user (none when it reads
// everything).
std::vector<std::string> EngineLimitWarnings(std::string_view oem_bytes);

// Saves by safe save: the old file stays whole unless the new one was written completely. Gives
// the warnings of a save (what the engine will not read), or the failure, its message for the
// message box.
platform::Result<std::vector<std::string>> WriteDictionary(std::string_view path,
                                                           const common::EntryList& entries);

}  // namespace loradd

#endif  // EDITORS_LORADD_USER_DICTIONARY_FILE_H_
