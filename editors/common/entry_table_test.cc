#include "editors/common/entry_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace common {
namespace {

EntryList WithKeys(const std::vector<std::string>& keys, const KeyRule& rule) {
  EntryList entries;
  uint32_t n = 0;
  for (const std::string& key : keys) {
    ENTRY entry;
    entry.*rule.field = key;
    entry.info = n++;
    entries.push_back(entry);
  }
  return entries;
}

std::vector<std::string> Keys(const EntryList& entries, const KeyRule& rule) {
  std::vector<std::string> keys;
  for (const ENTRY& entry : entries) {
    keys.push_back(entry.*rule.field);
  }
  return keys;
}

TEST(CompareKeys, EachEditorHasItsOwnOrder) {
  struct Case {
    const char* a;
    const char* b;
    int spanish;  // sign in the Spanish editor's order
    int english;  // sign in the English editor's order
  };
  // "\xE1" is á and "\xC1" Á in the ANSI code page.
  const Case kCases[] = {
      {"Casa", "casa", -1, 0},
      {"casa", "casas", -1, -1},
      {"zorro", "\xE1rbol", -1, -1},
      {"\xC1rbol", "\xE1rbol", -1, -1},
      {"b", "A", 1, 1},
      {"a", "B", 1, -1},
      {"[", "a", -1, 1},  // "[" lies between the capitals and the small letters
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(CompareKeys(c.a, c.b, kSpanishKey)), c.spanish);
    EXPECT_EQ(sign(CompareKeys(c.a, c.b, kEnglishKey)), c.english);
  }
}

TEST(SortEntries, SortsOnlyByTheKeyAndIsNotStable) {
  EntryList entries = WithKeys({"b", "a", "b", "a"}, kSpanishKey);
  EXPECT_FALSE(AreEntriesSorted(entries, kSpanishKey));
  SortEntries(entries, kSpanishKey);
  EXPECT_TRUE(AreEntriesSorted(entries, kSpanishKey));
  EXPECT_EQ(Keys(entries, kSpanishKey), (std::vector<std::string>{"a", "a", "b", "b"}));
  // Selection sort: the first "a" (3rd) is swapped with the first "b", then the second "a"
  // with the second place, so the equal keys come out in another order than in the file.
  std::vector<uint32_t> order;
  for (const ENTRY& entry : entries) {
    order.push_back(entry.info);
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 3, 2, 0}));
}

TEST(SortEntries, FoldedOrderOfTheEnglishEditor) {
  EntryList entries = WithKeys({"house", "Apple", "banana", "[x]"}, kEnglishKey);
  SortEntries(entries, kEnglishKey);
  EXPECT_EQ(Keys(entries, kEnglishKey),
            (std::vector<std::string>{"Apple", "banana", "house", "[x]"}));
}

TEST(InsertPosition, NewEntryGoesBeforeItsHomonyms) {
  const EntryList entries = WithKeys({"a", "casa", "casa", "perro"}, kSpanishKey);
  EXPECT_EQ(InsertPosition(entries, "casa", kSpanishKey), 1);
  EXPECT_EQ(InsertPosition(entries, "b", kSpanishKey), 1);
  EXPECT_EQ(InsertPosition(entries, "zzz", kSpanishKey), 4);
  EXPECT_EQ(InsertPosition({}, "x", kSpanishKey), 0);
}

TEST(FindByPrefix, FoldsOnlyAToZ) {
  const EntryList entries = WithKeys({"Casa", "casa", "\xE1rbol", "perro"}, kSpanishKey);
  struct Case {
    const char* prefix;
    int expected;  // -1: not found
  };
  const Case kCases[] = {
      {"CASA", 0},    {"cas", 0}, {"", 0}, {"\xE1", 2}, {"\xC1", -1},  // Á does not find á
      {"perros", -1}, {"PE", 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.prefix);
    const std::optional<int> found = FindByPrefix(entries, c.prefix, kSpanishKey);
    EXPECT_EQ(found.value_or(-1), c.expected);
  }
  EXPECT_FALSE(FindByPrefix({}, "", kSpanishKey).has_value());
}

}  // namespace
}  // namespace common
