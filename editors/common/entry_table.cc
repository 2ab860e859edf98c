/*
 * Orders and searches the entry list by one text field, which the KeyRule selects through a member
 * pointer. Sorting, the sortedness check and the insert position all go through CompareKeys() and
 * so agree on the order, provided they get the same rule.
 */
#include "editors/common/entry_table.h"

#include <algorithm>
#include <utility>

namespace common {
namespace {

// Only a to z change; accented bytes stay as they are.
unsigned char FoldAToZ(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

const std::string& KeyOf(const ENTRY& entry, const KeyRule& rule) {
  return entry.*rule.field;
}

}  // namespace

// Bytes compare as unsigned, and a key that begins another sorts before it.
int CompareKeys(std::string_view a, std::string_view b, const KeyRule& rule) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (rule.fold_a_to_z) {
      x = FoldAToZ(x);
      y = FoldAToZ(y);
    }
    if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  if (a.size() == b.size()) {
    return 0;
  }
  return a.size() < b.size() ? -1 : 1;
}

// Equal neighbours count as sorted; lists of none or one skip the loop.
bool AreEntriesSorted(const EntryList& entries, const KeyRule& rule) {
  for (size_t i = entries.size(); i > 1; --i) {
    if (CompareKeys(KeyOf(entries[i - 2], rule), KeyOf(entries[i - 1], rule), rule) > 0) {
      return false;
    }
  }
  return true;
}

// Selection sort, which may reorder equal keys: B1, B2, A becomes A, B2, B1.
void SortEntries(EntryList& entries, const KeyRule& rule) {
  for (size_t i = 0; i < entries.size(); ++i) {
    size_t smallest = i;
    for (size_t j = i + 1; j < entries.size(); ++j) {
      if (CompareKeys(KeyOf(entries[j], rule), KeyOf(entries[smallest], rule), rule) < 0) {
        smallest = j;
      }
    }
    if (smallest != i) {
      std::swap(entries[i], entries[smallest]);
    }
  }
}

// Expects a sorted list; a new key goes before equal ones.
int InsertPosition(const EntryList& entries, std::string_view key, const KeyRule& rule) {
  int position = 0;
  while (position < static_cast<int>(entries.size()) &&
         CompareKeys(KeyOf(entries[position], rule), key, rule) < 0) {
    ++position;
  }
  return position;
}

// Ignores a to z case whatever the rule says, and an empty prefix finds the first entry.
std::optional<int> FindByPrefix(const EntryList& entries, std::string_view prefix,
                                const KeyRule& rule) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string& key = KeyOf(entries[i], rule);
    if (key.size() < prefix.size()) {
      continue;
    }
    bool same = true;
    for (size_t k = 0; k < prefix.size() && same; ++k) {
      same = FoldAToZ(static_cast<unsigned char>(key[k])) ==
             FoldAToZ(static_cast<unsigned char>(prefix[k]));
    }
    if (same) {
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

}  // namespace common
