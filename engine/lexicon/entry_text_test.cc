#include "engine/lexicon/entry_text.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/cp437_literal.h"

using core::operator""_cp437;

namespace lexicon {
namespace {

Text Entry(const std::string& spanish, const std::string& english) {
  return MakeEntryText(Text(spanish), Text(english));
}

TEST(FieldOf, GivesEachFieldAndEmptyBeyondTheLast) {
  const Text entry = Entry("casa{NOUN}", "house");
  EXPECT_EQ(FieldOf(entry, 1), "casa{NOUN}");
  EXPECT_EQ(FieldOf(entry, 0), "casa{NOUN}");
  EXPECT_EQ(FieldOf(entry, 2), "house");
  EXPECT_EQ(FieldOf(entry, 3), "");
  EXPECT_EQ(FieldOf(Text("casa"), 2), "");
  EXPECT_EQ(FieldOf(Entry("punto", ""), 2), "");
}

TEST(FieldView, GivesTheFieldsOfFieldOfWithoutACopy) {
  const Text entry = Entry("casa{NOUN}", "house") + std::string_view("\0more", 5);
  for (int n = 0; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(FieldView(entry.view(), n), FieldOf(entry, n).view());
  }
  const std::string_view english = FieldView(entry.view(), 2);
  EXPECT_EQ(english, "house");
  EXPECT_EQ(english.data(), entry.data() + 11);  // inside the text itself
  EXPECT_EQ(FieldView("", 1), "");
  EXPECT_EQ(FieldView("casa", 2), "");
}

TEST(StripTags, RemovesGroupsAndKeepsBlanks) {
  struct Case {
    const char* text;
    const char* stripped;
    const char* tags;
  };
  const Case kCases[] = {
      {"{NOUN}casa{FEMININE}", "casa", "{NOUN}{FEMININE}"},
      {"casa{NOUN}{FEMININE}", "casa", "{NOUN}{FEMININE}"},
      {"casa {NOUN}", "casa ", "{NOUN}"},
      {"a}b{c", "a}b{c", ""},  // first "}" before the first "{": unchanged
      {"a{b", "a{b", ""},
      {"ir{VERB}{41}", "ir", "{VERB}{41}"},
      {"{a{b}c}d", "c}d", "{a{b}"},    // a group ends at the first "}" after its "{"
      {"x{a}}y{b}", "x}y{b}", "{a}"},  // then the "}" left over stands before the next "{"
      {"{}{}", "", "{}{}"},
      {"", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StripTags(Text(c.text)), c.stripped);
    EXPECT_EQ(TagsOf(Text(c.text)), c.tags);
  }
  // Texts of the full length, the groups at both ends and the rest kept after an open "{".
  std::string words;
  std::string tagged;
  while (tagged.size() + 5 <= core::kMaxTextLength) {
    words += "ab";
    tagged += "ab{X}";
  }
  tagged.resize(core::kMaxTextLength, 'z');
  EXPECT_EQ(StripTags(Text(tagged)).str(), words + tagged.substr(words.size() / 2 * 5));
  const std::string open = std::string(core::kMaxTextLength - 3, 'w') + "{ab";
  EXPECT_EQ(StripTags(Text("{N}" + open.substr(3))).str(), open.substr(3));
}

// The lookup's shortcut must say what building both texts would: every text against words
// that equal its stripped form, differ in case, or stop short of it or run past it.
TEST(StrippedEqualsIgnoringCase, AgreesWithStripTagsAndLowerCase) {
  const char* const kTexts[] = {"{NOUN}casa{FEMININE}",
                                "Casa{NOUN}",
                                "casa {NOUN}",
                                "a}b{c",
                                "a{b",
                                "{a{b}c}d",
                                "x{a}}y{b}",
                                "{}{}",
                                "",
                                "Ño{X}ño"_cp437,
                                "casas"};
  const char* const kWords[] = {"casa", "CASA", "cas",   "casas", "casa ",      "a}b{c",
                                "A{B",  "c}d",  "x}y{b", "",      "ñoño"_cp437, "ÑOñO"_cp437};
  for (const char* text : kTexts) {
    for (const char* word : kWords) {
      SCOPED_TRACE(std::string(text) + " / " + word);
      EXPECT_EQ(StrippedEqualsIgnoringCase(text, word),
                core::LowerCase(StripTags(Text(text))) == core::LowerCase(Text(word)));
    }
  }
  EXPECT_TRUE(StrippedEqualsIgnoringCase("Casa{NOUN}", "cASA"));
  EXPECT_FALSE(StrippedEqualsIgnoringCase("casa{NOUN}", "cas"));
}

TEST(WordCountOf, CountsTokensOfTheUntaggedText) {
  EXPECT_EQ(WordCountOf("a pesar de{PREPOSITION}"), 3);
  EXPECT_EQ(WordCountOf("casa{NOUN}{FEMININE}{90}"), 1);
  EXPECT_EQ(WordCountOf(", ¿no es verdad?{INTERNAL}{PHRASE}"_cp437), 6);  // , ¿ no es verdad ?
  EXPECT_EQ(WordCountOf(""), 0);
  EXPECT_EQ(WordCountOf("{INTERNAL}"), 0);
  EXPECT_EQ(WordCountOf("casa {NOUN} {X}"), 1);  // groups anywhere hold no words
  EXPECT_EQ(WordCountOf("{}}"), 1);              // the "}" after the group is a mark
  EXPECT_EQ(WordCountOf(" \t "), 0);
  // A period straight after a word stays with it, as the reader keeps "sr." in one slot.
  EXPECT_EQ(WordCountOf("sr. garcí"_cp437
                        "a{PROPER NOUN}"),
            2);
  EXPECT_EQ(WordCountOf("etc.{ADVERB}"), 1);
  EXPECT_EQ(WordCountOf("a las 5 . y{PHRASE}"), 5);
}

TEST(KeyHash, MultipliesByThreeAndWraps) {
  EXPECT_EQ(KeyHash(""), 0);
  EXPECT_EQ(KeyHash("a"), 97);
  EXPECT_EQ(KeyHash("ab"), 389);
  // Twenty-one bytes of 0xFF run past 2^31: the hash wraps to a negative value.
  uint32_t expected = 0;
  for (int i = 0; i < 21; ++i) {
    expected = expected * 3 + 0xFF;
  }
  EXPECT_EQ(KeyHash(std::string(21, '\xFF')), static_cast<int32_t>(expected));
  EXPECT_LT(KeyHash(std::string(21, '\xFF')), 0);
}

TEST(ModelNumber, TakesTheFirstTwoDigitGroup) {
  EXPECT_EQ(ModelNumber("ir{VERB}{41}"), 41);
  EXPECT_EQ(ModelNumber("casa{NOUN}"), 0);
  EXPECT_EQ(ModelNumber("hablar{VERB}{01}{90}"), 1);
  EXPECT_EQ(ModelNumber("x{123}{9}"), 0);
  EXPECT_EQ(ModelNumber("x{1a}{93}"), 93);
}

}  // namespace
}  // namespace lexicon
