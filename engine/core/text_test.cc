#include "engine/core/text.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/testing/cp437.h"

namespace core {
namespace {

using testing::Cp437;

TEST(Text, KeepsTheFirst255Characters) {
  const std::string long_text(300, 'x');
  EXPECT_EQ(Text(long_text).size(), 255);
  Text text(std::string(250, 'a'));
  // There is room for 5 of the 7 characters after the 250, so "bcdef" goes in and "gh" is dropped.
  text += "bcdefgh";
  EXPECT_EQ(text.size(), 255);
  EXPECT_EQ(text.back(), 'f');
  EXPECT_EQ((Text(std::string(255, 'a')) + 'z').back(), 'a');
}

TEST(Text, TakesAnEmptyViewWithoutABuffer) {
  Text text(std::string_view{});
  EXPECT_TRUE(text.empty());
  // The constructor, the append and operator+ each get a view with a null data pointer, which must
  // not reach memmove.
  text += std::string_view{};
  text = Text("ab") + std::string_view{};
  EXPECT_EQ(text, "ab");
}

// CopyTextBytes moves short texts with moves of its own, by length: every length up to and past
// those moves gives what memmove gives, also where the two ranges overlap either way, and no
// byte outside them changes.
TEST(CopyTextBytes, CopiesAsMemmoveDoesAtEveryLength) {
  for (size_t size = 0; size <= 40; ++size) {
    for (int shift : {-9, -5, -3, -1, 0, 1, 3, 5, 9, 64}) {
      unsigned char expected[160];
      for (size_t k = 0; k < sizeof expected; ++k) {
        expected[k] = static_cast<unsigned char>(k * 7 + 1);
      }
      unsigned char actual[160];
      std::memcpy(actual, expected, sizeof expected);
      const size_t from = 48;
      const size_t to = static_cast<size_t>(static_cast<int>(from) + shift);
      std::memmove(expected + to, expected + from, size);
      CopyTextBytes(actual + to, actual + from, size);
      SCOPED_TRACE(std::to_string(size) + " " + std::to_string(shift));
      EXPECT_EQ(0, std::memcmp(actual, expected, sizeof expected));
    }
  }
}

TEST(CaseTables, MapOnlyLettersWithACounterpart) {
  EXPECT_EQ(UpperCase(Cp437("señor")), Cp437("SEÑOR"));
  EXPECT_EQ(UpperCase(Cp437("canción")), Cp437("CANCIóN"));  // ó has no capital here
  EXPECT_EQ(LowerCase(Cp437("ÇÄÅÉÆÖÜÑ AZ")), Cp437("çäåéæöüñ az"));
  EXPECT_EQ(LowerCase(Cp437("áíóú")), Cp437("áíóú"));
}

TEST(LetterClasses, FollowTheCodePageSets) {
  for (int c :
       std::initializer_list<int>{'A', 'Z', 0x80, 0x8E, 0x8F, 0x90, 0x92, 0x99, 0x9A, 0xA5}) {
    EXPECT_TRUE(IsUpperLetter(static_cast<unsigned char>(c))) << c;
    EXPECT_FALSE(IsLowerLetter(static_cast<unsigned char>(c))) << c;
  }
  // Being a small letter does not require a capital: 0x8D and 0xA0 belong to this class though the
  // case tables map them to themselves.
  for (int c : std::initializer_list<int>{'a', 'z', 0x81, 0x8D, 0x91, 0x93, 0x98, 0xA0, 0xA4}) {
    EXPECT_TRUE(IsLowerLetter(static_cast<unsigned char>(c))) << c;
    EXPECT_FALSE(IsUpperLetter(static_cast<unsigned char>(c))) << c;
  }
  for (int c : std::initializer_list<int>{'0', '.', 0x9B, 0xA6, 0xA8, 0xAD}) {
    EXPECT_FALSE(IsLetter(static_cast<unsigned char>(c))) << c;
  }
}

// Contains compares sixteen places at a time where it can, and the last places in one window
// that ends at the last of them: the part is found at every place of texts of the lengths around
// those windows, among false starts of its first two characters, for parts of several lengths
// (the number of places, and so the windows, depends on both).
TEST(Contains, FindsThePartAtEveryPlaceOfALongText) {
  for (const std::string part : {"{VE}", "{VERB}", "{VERB}{INTRANSITIVE}"}) {
    std::string near_miss = part;
    near_miss.back() = '~';
    for (size_t length : {6u, 16u, 17u, 18u, 22u, 23u, 24u, 31u, 32u, 33u, 36u, 48u, 100u, 255u}) {
      for (size_t place = 0; place + part.size() <= length; ++place) {
        std::string whole;
        while (whole.size() < length) {
          whole += "{VER";  // a false start, again and again
        }
        whole.resize(length);
        std::string without = whole;
        whole.replace(place, part.size(), part);
        without.replace(place, part.size(), near_miss);
        SCOPED_TRACE(part + " " + std::to_string(length) + " " + std::to_string(place));
        EXPECT_TRUE(Contains(part, whole));
        EXPECT_EQ(Contains(part, without), without.find(part) != std::string::npos);
        EXPECT_FALSE(Contains(part, whole.substr(0, place + part.size() - 1)));
      }
    }
  }
}

TEST(TextOperations, BehaveAtTheirEdges) {
  EXPECT_FALSE(Contains("", "abc"));
  EXPECT_TRUE(Contains("{NOUN}", "casa{NOUN}{FEMININE}"));
  EXPECT_FALSE(Contains("{noun}", "casa{NOUN}"));
  struct Case {
    std::string_view part;
    std::string_view whole;
    bool expected;
  };
  // The rows with a NUL give their lengths explicitly, since a view made from a plain literal
  // would stop at the NUL.
  const Case kCases[] = {
      {"{VERB}", "ir{VERB}{INTRANSITIVE}{41}", true},
      {"{VERB}", "{VERB}", true},           // the whole text
      {"{VERB}", "{VERB", false},           // longer than the text
      {"{VERB}", "{V{VE{VER{VERB}", true},  // after false starts
      {"{VERB}", "casa{NOUN}{VERBO}", false},
      {"}", "a}", true},  // one character, at the end
      {"}", "a{", false},
      {"ab", "xab", true},  // two characters, at the end
      {"ab", "xa", false},
      {std::string_view("a\0b", 3), std::string_view("xa\0b", 4), true},  // NUL is a character
      {std::string_view("a\0b", 3), "xa", false},
      {"abc", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(Contains(c.part, c.whole), c.expected) << c.whole;
  }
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
  // The first call meets an empty text and must add no leading blank; the second adds the
  // separator.
  JoinWords(joined, "a");
  JoinWords(joined, "pesar");
  EXPECT_EQ(joined, "a pesar");
}

}  // namespace
}  // namespace core
