// The user dictionary in an editor's memory: a table of at most 4096 entries kept in the order
// of the editor's key, and the two key orders of the editors. The texts are in the Windows ANSI
// code page (Windows-1252); the editors convert them at the file boundary only.
#ifndef EDITORS_COMMON_ENTRY_TABLE_H_
#define EDITORS_COMMON_ENTRY_TABLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

// One entry. Each text is owned by the table and released with its entry.
struct ENTRY {
  ENTRY() = default;
  ENTRY(std::string spanish_text, std::string english_text, uint32_t info_word,
        std::string carried_text = "", std::string original_line = "")
      : spanish(std::move(spanish_text)),
        english(std::move(english_text)),
        info(info_word),
        carried(std::move(carried_text)),
        original(std::move(original_line)) {}

  std::string spanish;
  std::string english;
  uint32_t info = 0;  // attribute word; its layout belongs to the editor
  // What the editor carries through without showing it (the Spanish-to-English editor: the
  // first field of the line the entry was read from, tags included, so that what it does not
  // write itself is kept). Empty for a new entry.
  std::string carried;
  // The line the entry was read from, in the file's own bytes (its line end left out), written
  // back as it was while the entry is unchanged: the code page conversions for the screen are
  // not exact both ways, and an untouched line must not change. Empty for a new entry.
  std::string original;

  bool operator==(const ENTRY&) const = default;
};

inline constexpr int kMaxEntries = 4096;

// Which text is the key (sort order, search, left column) and how keys compare.
struct KeyRule {
  std::string ENTRY::*field;
  // Letters a to z compare as A to Z; no other byte is folded.
  bool fold_a_to_z;
};
// The Spanish-to-English editor: `spanish`, unsigned byte values, case-sensitive (capitals
// before small letters, ANSI accented letters 0xC0-0xFF after "z").
inline constexpr KeyRule kSpanishKey{&ENTRY::spanish, false};
// The English-to-Spanish editor: `english`, unsigned byte values after folding a to z.
inline constexpr KeyRule kEnglishKey{&ENTRY::english, true};

// <0, 0 or >0 as `a` comes before, with or after `b`. A text that is a beginning of the other
// comes first.
int CompareKeys(std::string_view a, std::string_view b, const KeyRule& rule);

using EntryList = std::vector<ENTRY>;

// False as soon as one key is greater than the next one's (compared from the end).
bool AreEntriesSorted(const EntryList& entries, const KeyRule& rule);
// Selection sort: for each position the first of the smallest keys behind it is swapped in.
// It is not stable: equal keys may change their order (users' files rely on this exact order,
// so it is kept as it is).
void SortEntries(EntryList& entries, const KeyRule& rule);

// The first position whose key is not less than `key`: where a new entry goes, before the
// entries with an equal key.
int InsertPosition(const EntryList& entries, std::string_view key, const KeyRule& rule);

// The first entry (from the start) whose key begins with `prefix`, letters a to z matched
// regardless of case and every other byte exactly, whatever the editor's key order. An empty
// prefix matches the first entry.
std::optional<int> FindByPrefix(const EntryList& entries, std::string_view prefix,
                                const KeyRule& rule);

}  // namespace common

#endif  // EDITORS_COMMON_ENTRY_TABLE_H_
