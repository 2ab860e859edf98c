// The user's own Spanish-to-English entries: the text file "LORUSER.TXT", written by the user
// dictionary editor and read here once per run. The file's format is described in
// docs/user-dictionary.md; in short, one entry per line, "spanish{TAGS}, english", code page 437,
// CR LF line ends.
//
// The file is loaded into one block of at most 32768 bytes and its lines are indexed by the
// KeyHash of their key word (the first word, cut before a comma, "/" or "{", lower-cased and
// stemmed), at most 2048 lines. The lookup phase then asks for the lines of one key at a time,
// in file order. Any byte below code 32 ends a line (a tab included); a NUL ends the dictionary,
// so binary junk reads as a few odd lines, never as a fault. Lines and key words longer than
// 255 characters are cut to 255.
//
// Problems are told to the user with ReportError and leave the run with a smaller dictionary or
// none; nothing here stops the run. The block and index live until the end of the run or the
// next ResetUserDictionary.
#ifndef ENGINE_LEXICON_USER_DICTIONARY_H_
#define ENGINE_LEXICON_USER_DICTIONARY_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/text.h"
#include "formats/user_dictionary.h"

namespace lexicon {

using core::Text;

inline constexpr const char* kUserDictionaryFileName = formats::user_dictionary::kFileName;
inline constexpr int kMaxUserDictionaryBytes = formats::user_dictionary::kMaxBytes;
inline constexpr int kMaxUserIndexEntries = formats::user_dictionary::kMaxKeyedLines;
// A line is cut where a Text ends, which is where loradd warns that it will be.
static_assert(formats::user_dictionary::kMaxLineLength == core::kMaxTextLength);
// What loading the dictionary must leave over for the rest of the run.
inline constexpr int64_t kUserDictionaryReserveBytes = 40960;
// The first 33 bytes of a document saved by the maker's word processor.
inline constexpr std::string_view kWordProcessorSignature = "VELLMORAN SOFTWARE WORD PROCESSOR";

// The memory the user dictionary may draw on, reserve included: the loader refuses to load at
// all when the budget is kUserDictionaryReserveBytes or less, and otherwise loads only what
// fits beside the reserve. On this platform memory is not the limit, so the default never
// triggers either message; tests and constrained set-ups lower it.
inline constexpr int64_t kDefaultUserDictionaryMemoryBudget = int64_t{1} << 30;
void SetUserDictionaryMemoryBudget(int64_t bytes);

// Loads "LORUSER.TXT" from the current directory, or when it is not there from
// UserDictionaryDir + "LORUSER.TXT" (a DOS path). Reports "Can't open user dictionary." when
// neither opens, "User dictionay file is too large.  Only partially loaded." for a file over
// 32768 bytes (the first 32768 are used, so the last line may be cut), and the two memory
// messages of the budget above. A word-processor document is recognised by its signature and
// loaded without its three header lines and formatting codes. Every byte read is kept; an empty
// file gives an empty dictionary. Replaces whatever an earlier call loaded and drops its index.
void LoadUserDictionary();

// Indexes the loaded lines, in file order: lines with an empty key word (blank lines, a line
// that starts with a comma, "/" or "{") are not indexed, and lines beyond the 2048th indexed
// one are dropped without notice. Does nothing when nothing is loaded.
void IndexUserDictionary();

// Called with a line's Spanish side (the text before its first comma, trimmed, tags included)
// and English side (the text after it, trimmed; empty when the line has no comma).
using UserEntryVisitor = std::function<void(const Text& spanish, const Text& english)>;

// Hands every indexed line whose key hashes like `key` (already lower case and stemmed, as
// Stem gives it) to `visitor`, in file order. Lines of another key with the same hash are
// handed over too; the entry matcher rejects them.
void SearchUserDictionary(const Text& key, const UserEntryVisitor& visitor);

// The text of a word-processor document without its first three lines and its codes: bytes
// 0xC0-0xD0 open and close a formatting code, which is dropped whole; 0x7F starts a code that
// runs to the end of its line (CR dropped, LF kept); a tab becomes a blank; other control
// bytes except CR and LF are dropped.
std::string StripWordProcessorCodes(std::string_view document);

// What is loaded, for tests: the block's text up to its terminator, and the index.
struct UserIndexEntry {
  uint16_t offset = 0;   // 0-based offset in the block of the line's first non-blank byte
  int32_t key_hash = 0;  // KeyHash of the line's key word
};
std::string_view UserDictionaryText();
std::span<const UserIndexEntry> UserDictionaryIndex();

// Back to the start of a run: nothing loaded, the default memory budget.
void ResetUserDictionary();

}  // namespace lexicon

#endif  // ENGINE_LEXICON_USER_DICTIONARY_H_
