/*
 * Feeds small source texts to the dictionary builder and compares its counts, error descriptions,
 * text bytes and index records with values worked out by hand. The text bytes are unscrambled
 * before they are compared, and line offsets are counted in code page 437 bytes with CR LF ends.
 * Most cases use a hook that gives no extra words, so that one good line means one record; the
 * last test swaps in a hook with fixed forms. Nothing is written to disk.
 */
#include "tools/lordic/dictionary_builder.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/testing/cp437.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"

namespace lordic {
namespace {

using core::testing::Cp437;
using core::testing::Utf8;

// Keeps the morphology out of a test: with no extra words an entry is indexed under its own key
// alone, so record counts and offsets can be predicted from the source.
std::vector<Text> NoExtraWords(const Text&) {
  return {};
}

std::string Repeat(std::string_view s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += s;
  }
  return out;
}

// Scrambling is its own inverse, so the same toggle restores the text. The bytes are taken by
// value because the toggle works in place.
std::string Unscrambled(std::string bytes) {
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  return bytes;
}

// Some first words draw the stem of the next word into the key, as "al menos" gives "al men",
// while "casa" gives just "cas". A side with no word, tags or blanks alone, gives an empty key.
TEST(EntryKey, KeysTheFirstWordsAsTheLookupPhaseDoes) {
  struct Case {
    const char* spanish_side;
    const char* key;
  };
  const Case kCases[] = {
      {"casa{NOUN}{FEMININE}{90}", "cas"},
      {"casa {NOUN}", "cas"},
      {"al menos{ADVERB}", "al men"},
      {"  De  Nuevo York{PROPER NOUN}", "de nuev"},  // trimmed and lower-cased
      {"de{PREPOSITION}", "de"},                     // a pair word alone
      {"¿qué tal?{PHRASE}", "¿ qu"},                 // an opening mark is a word of its own
      {"Ñandúes{NOUN}", "ñandú"},
      {"{NOUN}", ""},
      {"   ", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spanish_side);
    EXPECT_EQ(Utf8(EntryKey(Cp437(c.spanish_side)).view()), c.key);
  }
}

// Encoding errors and stray control characters name a column, the other errors just the line.
// Columns count characters, not bytes: in "piñata, \xFF" the bad byte is the tenth byte but column
// 9, because ñ takes two bytes in UTF-8. A byte order mark and the CR of a CR LF are not errors.
TEST(DictionaryBuilder, ReportsEachBadLineWithItsNumberAndKeepsTheGoodOnes) {
  struct Case {
    std::string source;
    std::vector<std::string> errors;
    int entry_count;
  };
  // "a, " takes 3 characters, so 251 more make exactly the 254 that fit, and one further "y" makes
  // 255.
  const std::string longest(kMaxEntryLineLength - 3, 'x');
  const Case kCases[] = {
      {"# comment\n\n   \ncasa, house\n", {}, 1},
      {"€uro{NOUN}, euro\ncasa, house\n", {"t.txt:1:1: \"€\" (U+20AC) is not in code page 437"}, 1},
      {"casa, house\npiñata, \xFF\n", {"t.txt:2:9: invalid UTF-8 byte 0xFF"}, 1},
      {"a, \xC3\n", {"t.txt:1:4: invalid UTF-8 byte 0xC3"}, 0},  // cut short at the line end
      {", house\n{NOUN}, thing\n  , blank\n",
       {"t.txt:1: empty Spanish side", "t.txt:2: empty Spanish side",
        "t.txt:3: empty Spanish side"},
       0},
      {"a, " + longest + "\n", {}, 1},  // 254 characters fit
      {"a, " + longest + "y\n",
       {"t.txt:1: the line is 255 characters long in code page 437; at "
        "most 254 fit"},
       0},
      {"a, " + Repeat("ñ", kMaxEntryLineLength - 3) + "\n", {}, 1},  // ñ is one character here
      {"casa, ho\ruse\n", {"t.txt:1:9: CR inside the line"}, 0},
      {std::string("casa, ho\0use\n", 13), {"t.txt:1:9: NUL byte inside the line"}, 0},
      {"\xEF\xBB\xBF"
       "casa, house\r\nbad\xFF\r\n",
       {"t.txt:2:4: invalid UTF-8 byte 0xFF"},
       1},
      {"sin coma", {}, 1},  // the last line needs no line end
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source);
    DictionaryBuilder builder(NoExtraWords);
    builder.AddSource("t.txt", c.source, SourceEncoding::kUtf8);
    // The whole list is compared, so an unexpected extra error fails the case too.
    EXPECT_EQ(builder.errors(), c.errors);
    EXPECT_EQ(builder.error_count(), static_cast<int>(c.errors.size()));
    EXPECT_EQ(builder.entry_count(), c.entry_count);
    // Holds because the hook adds no words; a rejected line must leave no record behind.
    EXPECT_EQ(builder.record_count(), c.entry_count);
  }
}

TEST(DictionaryBuilder, CountsEveryErrorButDescribesOnlyTheFirstHundred) {
  std::string source;
  for (int i = 0; i < 150; ++i) {
    // Tags without a word leave the Spanish side empty, so all 150 lines are errors.
    source += "{NOUN}, nothing\n";
  }
  DictionaryBuilder builder(NoExtraWords);
  builder.AddSource("many.txt", source, SourceEncoding::kUtf8);
  EXPECT_EQ(builder.error_count(), 150);
  ASSERT_EQ(builder.errors().size(), static_cast<size_t>(kMaxDescribedErrors));
  EXPECT_EQ(builder.errors().back(), "many.txt:100: empty Spanish side");
}

// 0xA4 is ñ in code page 437, and neither it nor 0xFF would be valid here as UTF-8. The bytes must
// come through unchanged, except that the bare LF of the last line becomes CR LF. The literals are
// split because the "a" after \xA4 would be read as another hex digit.
TEST(DictionaryBuilder, TakesCodePage437SourcesAsTheyStand) {
  DictionaryBuilder builder(NoExtraWords);
  builder.AddSource("oem.txt",
                    "pi\xA4"
                    "ata{NOUN}, pi\xA4"
                    "ata\r\n\xFF"
                    "x, y\n",
                    SourceEncoding::kCp437);
  EXPECT_EQ(builder.error_count(), 0);
  EXPECT_EQ(Unscrambled(builder.text_file_bytes()),
            "pi\xA4"
            "ata{NOUN}, pi\xA4"
            "ata\r\n\xFF"
            "x, y\r\n");
}

TEST(DictionaryBuilder, WritesScrambledLinesAndOneRecordPerEntryInSourceOrder) {
  DictionaryBuilder builder(NoExtraWords);
  builder.AddSource("a.txt", "casa{NOUN}, house\n# no\nal menos{ADVERB}, at least\n",
                    SourceEncoding::kUtf8);
  // A second source continues the offsets of the first. Its last line has no line end but still
  // gets CR LF in the text.
  builder.AddSource("b.txt", "canción{NOUN}, song\ncasas{NOUN}{PLURAL}, houses",
                    SourceEncoding::kUtf8);
  const std::string plain = Cp437(
                                "casa{NOUN}, house\r\n"
                                "al menos{ADVERB}, at least\r\n"
                                "canción{NOUN}, song\r\n"
                                "casas{NOUN}{PLURAL}, houses\r\n")
                                .str();
  EXPECT_EQ(Unscrambled(builder.text_file_bytes()), plain);
  // Comparing byte by byte shows that scrambling changes each position, line ends included.
  for (size_t i = 0; i < plain.size(); ++i) {
    ASSERT_NE(builder.text_file_bytes()[i], plain[i]) << "byte " << i << " is not scrambled";
  }
  // Offsets are line starts in the written text: the first line is 17 characters plus CR LF, so
  // the second starts at 19, then 19 + 28 = 47 and 47 + 21 = 68. The comment line takes no bytes,
  // and ó counts as one.
  std::vector<IndexRecord> expected = {
      {0, lexicon::KeyHash("cas")},
      {19, lexicon::KeyHash("al men")},
      {47, lexicon::KeyHash(Cp437("canci").view())},
      {68, lexicon::KeyHash("cas")},
  };
  // "casa" and "casas" share the key "cas", so the sort must be stable to keep offset 0 ahead of
  // 68.
  std::stable_sort(
      expected.begin(), expected.end(),
      [](const IndexRecord& a, const IndexRecord& b) { return a.key_hash < b.key_hash; });
  EXPECT_EQ(builder.SortedIndex(), expected);
}

TEST(DictionaryBuilder, SortsTheIndexBySignedHashAndKeepsTheSourceOrderOfEqualHashes) {
  // 21 z's hash below zero; unsigned order would put them last.
  const std::string negative(21, 'z');
  ASSERT_LT(lexicon::KeyHash(negative), 0);
  DictionaryBuilder builder(NoExtraWords);
  builder.AddSource("t.txt",
                    "casar, marry\n" + negative + ", snore\ncasa, house\nde, of\ncasas, houses\n",
                    SourceEncoding::kUtf8);
  const std::vector<IndexRecord> index = builder.SortedIndex();
  ASSERT_EQ(index.size(), 5u);
  EXPECT_EQ(index[0].key_hash, lexicon::KeyHash(negative));
  EXPECT_TRUE(std::is_sorted(
      index.begin(), index.end(),
      [](const IndexRecord& a, const IndexRecord& b) { return a.key_hash < b.key_hash; }));
  std::vector<int32_t> cas_offsets;
  for (const IndexRecord& record : index) {
    if (record.key_hash == lexicon::KeyHash("cas")) {
      cas_offsets.push_back(record.line_offset);
    }
  }
  // "casar", "casa" and "casas" all have the key "cas". Their lines start at 0, at 14 + 30 = 44
  // and, after 13 bytes for "casa" and 8 for "de", at 65.
  EXPECT_EQ(cas_offsets, (std::vector<int32_t>{0, 44, 65}));

  // The index file is the same records, little-endian, 8 bytes each.
  const std::string bytes = builder.IndexFileBytes();
  ASSERT_EQ(bytes.size(), 5u * dictionary::kIndexRecordSize);
  // Reads four bytes from the highest down, so the first byte in the file ends up lowest. Shifting
  // is done unsigned and the sign comes back in the final cast, which negative hashes need.
  const auto word = [&](size_t at) {
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) {
      u = u << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return static_cast<int32_t>(u);
  };
  for (size_t k = 0; k < index.size(); ++k) {
    // The offset comes first in a record and the hash follows 4 bytes later.
    EXPECT_EQ(word(8 * k), index[k].line_offset);
    EXPECT_EQ(word(8 * k + 4), index[k].key_hash);
  }
}

// Stands in for the morphology: the forms it would list for a few entries.
std::vector<Text> SomeForms(const Text& spanish_side) {
  if (spanish_side.StartsWith("luz")) {
    // "luz" and "Luces" repeat keys already given; "luc{X}" is keyed without its tag.
    return {Text("luces"), Text("luz"), Text("Luces"), Text("luc{X}"), Text("")};
  }
  if (spanish_side.StartsWith("al menos")) {
    return {Text("a")};
  }
  return {};
}

// Three entries give six records: one for "sol", three for "luz" and two for "al menos". The empty
// word adds none. Extra words of an entry point at the same line as its own key.
TEST(DictionaryBuilder, IndexesExtraWordsOncePerDistinctKeyAtTheSameLine) {
  DictionaryBuilder builder(SomeForms);
  builder.AddSource("t.txt", "sol{NOUN}, sun\nluz{NOUN}{91}, light\nal menos{ADVERB}, at least\n",
                    SourceEncoding::kUtf8);
  EXPECT_EQ(builder.entry_count(), 3);
  std::vector<std::pair<int32_t, int32_t>> records;  // (offset, hash), in index order
  for (const IndexRecord& record : builder.SortedIndex()) {
    records.emplace_back(record.line_offset, record.key_hash);
  }
  std::vector<std::pair<int32_t, int32_t>> expected = {
      {0, lexicon::KeyHash("sol")},     {16, lexicon::KeyHash("luz")},
      {16, lexicon::KeyHash("lu")},     {16, lexicon::KeyHash("luc")},
      {38, lexicon::KeyHash("al men")}, {38, lexicon::KeyHash("a men")},  // NEXT word kept
  };
  // Built in source order and then sorted as the builder sorts, so the test need not know how the
  // hashes compare.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_EQ(records, expected);
}

}  // namespace
}  // namespace lordic
