#include "updater/entry_string.h"

#include <string>

#include <gtest/gtest.h>

namespace updater {
namespace {

TEST(EntryString, SplitsIntoKeyAndTailAtByte48) {
  // The string has 75 bytes, so 48 go to the key and 27 to the tail.
  const Entry entry{"CATALOG", std::string(50, 'S'), std::string(16, ' ')};
  const std::string text = EntryString(entry);
  ASSERT_EQ(text.size(), 7u + 1 + 50 + 1 + 16);
  EXPECT_EQ(text.substr(0, 8), "CATALOG\x01");
  EXPECT_EQ(KeyOf(text), text.substr(0, 48));
  EXPECT_EQ(TailOf(text), text.substr(48));
  EXPECT_EQ(EnglishOfKey(KeyOf(text)), "CATALOG");
  EXPECT_EQ(ParseEntryString(text), entry);

  const std::string short_text = EntryString({"CAT", "GATO", std::string(16, ' ')});
  EXPECT_EQ(KeyOf(short_text), short_text);
  EXPECT_EQ(TailOf(short_text), "");
  // A 48-byte entry string needs no data record.
  const std::string exact = EntryString({"CAT", std::string(27, 'S'), std::string(16, ' ')});
  ASSERT_EQ(exact.size(), 48u);
  EXPECT_EQ(TailOf(exact), "");
}

// CAT has the later Spanish text, so it can come first only through the byte after the T: 0x01,
// then the blank (0x20), then A (0x41). The last pair shows that bytes above 0x7F sort as unsigned
// values.
TEST(EntryString, AWordSortsBeforeThePhrasesThatBeginWithIt) {
  const std::string codes(16, ' ');
  const std::string cat = EntryString({"CAT", "ZZZ", codes});
  const std::string cat_food = EntryString({"CAT FOOD", "AAA", codes});
  const std::string catalog = EntryString({"CATALOG", "AAA", codes});
  EXPECT_LT(cat, cat_food);
  EXPECT_LT(cat_food, catalog);
  EXPECT_LT(EntryString({"CA\xA4O", "AAA", codes}), EntryString({"CA\xA5O", "AAA", codes}));
}

TEST(EntryString, ProblemsOfEntries) {
  const std::string codes(16, ' ');
  struct Case {
    Entry entry;
    bool fine;
  };
  const Case kCases[] = {
      {{"CAT", "GATO", codes}, true},
      {{std::string(45, 'E'), std::string(50, 'S'), codes}, true},
      {{"", "GATO", codes}, false},
      {{std::string(46, 'E'), "GATO", codes}, false},
      {{"CAT", std::string(51, 'S'), codes}, false},
      {{"CA\x01T", "GATO", codes}, false},
      {{"CAT", "GA\x02TO", codes}, false},
      {{"CAT", "GATO", "V"}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entry.english + "/" + c.entry.spanish);
    EXPECT_EQ(EntryProblem(c.entry).ok(), c.fine);
  }
  EXPECT_FALSE(ParseEntryString("CAT\x01GATO"));
  EXPECT_FALSE(ParseEntryString("CAT\x01GATO\x02V"));
}

TEST(DataRecord, HoldsTheTailWithItsLength) {
  const std::string record = DataRecord("TAIL");
  ASSERT_EQ(record.size(), 66u);
  EXPECT_EQ(record[0], 4);
  EXPECT_EQ(TailOfRecord(record), "TAIL");
  EXPECT_EQ(TailOfRecord(DataRecord(std::string(65, 'x'))), std::string(65, 'x'));
  std::string damaged = record;
  // 66 is the lowest length byte that TailOfRecord refuses.
  damaged[0] = 66;
  EXPECT_FALSE(TailOfRecord(damaged));
  EXPECT_FALSE(TailOfRecord("short"));
}

}  // namespace
}  // namespace updater
