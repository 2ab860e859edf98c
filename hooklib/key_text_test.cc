#include "hooklib/key_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/input.h"

namespace hooklib {
namespace {

namespace input = platform::input;

// The keys of an array as "+Shift +H -H -Shift ...", the terminator as "|".
std::string Spell(const std::vector<uint32_t>& keys) {
  std::string text;
  for (const uint32_t key : keys) {
    // The terminator is added without a space, so a spelled array ends in "|" and a 0 in the wrong
    // place would show up in the comparison.
    if (key == 0) {
      text += "|";
      continue;
    }
    if (!text.empty()) {
      text += ' ';
    }
    text += (key & BREVO_KEY_DOWN) != 0 ? '+' : '-';
    // The low 16 bits are the key code; the down flag lies above them.
    const uint32_t vk = key & 0xFFFF;
    switch (vk) {
      case input::kVkShift:
        text += "Shift";
        break;
      case input::kVkReturn:
        text += "Enter";
        break;
      case input::kVkTab:
        text += "Tab";
        break;
      case input::kVkSpace:
        text += "Space";
        break;
      case input::kVkOemComma:
        text += ",";
        break;
      case input::kVkOemPeriod:
        text += ".";
        break;
      case input::kVkOem1:
        text += ";";
        break;
      case input::kVkOem2:
        text += "/";
        break;
      case input::kVkOem7:
        text += "'";
        break;
      case input::kVkOemMinus:
        text += "-";
        break;
      default:
        // Letters and digits have their ASCII code as key code, so 1 and ! both show the key 1 and
        // differ only by the Shift around it.
        text += static_cast<char>(vk);
        break;
    }
  }
  return text;
}

TEST(KeyArraysForText, TypesEachCharacterAsItsKeyWithShiftWhereNeeded) {
  struct Case {
    const char* text;
    const char* keys;
    int left_out;
  };
  // An accented letter is two bytes of UTF-8 but counts once, as it is one character after the
  // conversion. The literal with the dash is in two pieces because the b after it is a hex digit
  // and would become part of the escape.
  const Case kCases[] = {
      {"a", "+A -A|", 0},
      {"Hi,", "+Shift +H -H -Shift +I -I +, -,|", 0},
      {"1!", "+1 -1 +Shift +1 -1 -Shift|", 0},
      {"?:\"", "+Shift +/ -/ -Shift +Shift +; -; -Shift +Shift +' -' -Shift|", 0},
      {"a b\r\n\t", "+A -A +Space -Space +B -B +Enter -Enter +Tab -Tab|", 0},
      {"canción", "+C -C +A -A +N -N +C -C +I -I +N -N|", 1},
      {"\xE2\x80\x9Cx\xE2\x80\x9D", "+Shift +' -' -Shift +X -X +Shift +' -' -Shift|", 0},
      {"a\xE2\x80\x94"
       "b\xC2\xA0",
       "+A -A +- -- +B -B +Space -Space|", 0},
      {"", "", 0},
      {"é", "", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const TypedText typed = KeyArraysForText(c.text);
    std::string keys;
    for (const std::vector<uint32_t>& array : typed.arrays) {
      keys += Spell(array);
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(typed.left_out, c.left_out);
  }
}

TEST(KeyArraysForText, SplitsLongTextsBetweenCharactersNeverInsideOne) {
  // 5 keys at most: "aB" is 2 + 4 keys, so the shifted B starts the second array, and "c"
  // would make it 6.
  const TypedText typed = KeyArraysForText("aBc", 5);
  ASSERT_EQ(typed.arrays.size(), 3u);
  EXPECT_EQ(Spell(typed.arrays[0]), "+A -A|");
  EXPECT_EQ(Spell(typed.arrays[1]), "+Shift +B -B -Shift|");
  EXPECT_EQ(Spell(typed.arrays[2]), "+C -C|");
  // Six entries hold "aB" exactly, 2 + 4, so only the c needs a second array.
  EXPECT_EQ(KeyArraysForText("aBc", 6).arrays.size(), 2u);

  const std::string long_text(1000, 'x');
  const TypedText long_typed = KeyArraysForText(long_text);
  size_t keys = 0;
  for (const std::vector<uint32_t>& array : long_typed.arrays) {
    // One more than the limit, for the terminator, which the sum below takes off again.
    EXPECT_LE(array.size(), static_cast<size_t>(BREVO_MAX_KEYS) + 1);
    EXPECT_EQ(array.back(), 0u);
    keys += array.size() - 1;
  }
  // 1000 characters at a press and a release each. An array holds 127 of them, so the text spreads
  // over eight arrays and no key may be lost between them.
  EXPECT_EQ(keys, 2000u);
}

}  // namespace
}  // namespace hooklib
