#include "platform/text/utf8.h"

#include <gtest/gtest.h>

namespace platform::utf8 {
namespace {

TEST(Utf8Decode, GivesTheCodePointAndLengthOrZeroForMalformedBytes) {
  struct Case {
    const char* name;
    std::string_view bytes;
    char32_t code_point;
    int length;
  };
  // clang-format off
  const Case kCases[] = {
      {"ASCII",                    "a",                'a',     1},
      {"two bytes",                "\xC3\xB1",         0xF1,    2},
      {"three bytes",              "\xE2\x80\x9C",     0x201C,  3},
      {"four bytes",               "\xF0\x9F\x98\x80", 0x1F600, 4},
      {"stray continuation byte",  "\x80",             0,       0},
      {"cut short",                "\xE2\x80",         0,       0},
      {"continuation missing",     "\xC3" "a",         0,       0},
      {"overlong slash",           "\xC0\xAF",         0,       0},
      {"overlong three bytes",     "\xE0\x80\xAF",     0,       0},
      {"surrogate",                "\xED\xA0\x80",     0,       0},
      {"past U+10FFFF",            "\xF4\x90\x80\x80", 0,       0},
      {"no such lead byte",        "\xFF",             0,       0},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Decoded decoded = Decode(c.bytes, 0);
    EXPECT_EQ(decoded.length, c.length);
    if (c.length != 0) {
      EXPECT_EQ(decoded.code_point, c.code_point);
    }
  }
}

TEST(Utf8FindInvalid, NamesTheFirstBadByte) {
  EXPECT_EQ(FindInvalid(""), std::string_view::npos);
  EXPECT_EQ(FindInvalid("a\xC3\xB1o"), std::string_view::npos);
  EXPECT_EQ(FindInvalid("a\xC3\xB1o\xF1o\x80"), 4u);
  EXPECT_EQ(FindInvalid("ab\xE2\x80"), 2u) << "a sequence cut at the end";
  EXPECT_TRUE(IsValid("canci\xC3\xB3n"));
  EXPECT_FALSE(IsValid("canci\xF3n"));
}

}  // namespace
}  // namespace platform::utf8
