/*
 * Checks how the driver's text type and its letter, trimming and padding helpers behave at their
 * limits. Accented literals are written in UTF-8 and go through Cp437 first, since the case tables
 * and letter classes work on one byte per character. The tests share no state.
 */
#include "engine/driver/text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/driver/testing/cp437.h"

namespace driver {
namespace {

using testing::Cp437;

TEST(Text, KeepsTheFirst255Characters) {
  const std::string long_text(300, 'x');
  EXPECT_EQ(Text(long_text).size(), 255);
  Text text(std::string(250, 'a'));
  // Only five of these seven characters fit after the first 250, so the text ends at 'f' and "gh"
  // is dropped.
  text += "bcdefgh";
  EXPECT_EQ(text.size(), 255);
  EXPECT_EQ(text.back(), 'f');
  EXPECT_EQ((Text(std::string(255, 'a')) + 'z').back(), 'a');
}

TEST(Text, TakesAnEmptyViewWithoutABuffer) {
  Text text(std::string_view{});
  EXPECT_TRUE(text.empty());
  text += std::string_view{};
  text = Text("ab") + std::string_view{};
  EXPECT_EQ(text, "ab");
}

TEST(CaseTables, MapOnlyLettersWithACounterpart) {
  EXPECT_EQ(UpperCase(Cp437("señor")), Cp437("SEÑOR"));
  EXPECT_EQ(UpperCase(Cp437("canción")), Cp437("CANCIóN"));  // ó has no capital here
  EXPECT_EQ(LowerCase(Cp437("ÇÄÅÉÆÖÜÑ AZ")), Cp437("çäåéæöüñ az"));
  EXPECT_EQ(LowerCase(Cp437("áíóú")), Cp437("áíóú"));
}

TEST(LetterClasses, FollowTheCodePageSets) {
  // The list is typed as int so that character literals and codes can mix. Printing the int makes
  // a failed check show the code as a number.
  for (int c : std::initializer_list<int>{'A', 'Z', 0x80, 0x8E, 0x8F, 0x90, 0x92, 0x99, 0x9A, 0xA5}) {
    EXPECT_TRUE(IsUpperLetter(static_cast<unsigned char>(c))) << c;
    EXPECT_FALSE(IsLowerLetter(static_cast<unsigned char>(c))) << c;
  }
  for (int c : std::initializer_list<int>{'a', 'z', 0x81, 0x8D, 0x91, 0x93, 0x98, 0xA0, 0xA4}) {
    EXPECT_TRUE(IsLowerLetter(static_cast<unsigned char>(c))) << c;
    EXPECT_FALSE(IsUpperLetter(static_cast<unsigned char>(c))) << c;
  }
  // 0xA6 (ª) and 0xA8 (¿) lie just past the letters 0xA0 to 0xA5 but belong to neither class.
  for (int c : std::initializer_list<int>{'0', '.', 0x9B, 0xA6, 0xA8, 0xAD}) {
    EXPECT_FALSE(IsLetter(static_cast<unsigned char>(c))) << c;
  }
}

TEST(TextOperations, BehaveAtTheirEdges) {
  // The first argument is the text looked for. An empty one counts as not found, unlike with
  // std::string_view::find.
  EXPECT_FALSE(Contains("", "abc"));
  EXPECT_TRUE(Contains("{NOUN}", "casa{NOUN}{FEMININE}"));
  EXPECT_FALSE(Contains("{noun}", "casa{NOUN}"));
  EXPECT_EQ(Trim(Text(" \t\r\nab c\x01 ")), "ab c");
  EXPECT_EQ(Trim(Text("   ")), "");
  EXPECT_EQ(TrimView(" \t\r\nab c\x01 "), "ab c");
  EXPECT_EQ(TrimView("\xFF ab\xA0"), "\xFF ab\xA0");  // bytes above 127 are no blanks
  EXPECT_EQ(TrimView("   "), "");
  EXPECT_EQ(TrimView(""), "");
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-42), "-42");
  EXPECT_EQ(IntToText(2147483647), "2147483647");
  EXPECT_EQ(PadTo("abc", 5), "abc  ");
  EXPECT_EQ(PadTo("abc", 2), "ab");
  EXPECT_EQ(PadTo("abc", 0), "");
  Text joined;
  JoinWords(joined, "a");
  JoinWords(joined, "pesar");
  EXPECT_EQ(joined, "a pesar");
}

}  // namespace
}  // namespace driver
