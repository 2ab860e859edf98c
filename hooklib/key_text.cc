#include "hooklib/key_text.h"

#include <algorithm>
#include <string>

#include "platform/text/codepage.h"
#include "platform/ui/input.h"

namespace hooklib {
namespace {

namespace input = platform::input;

struct CharacterKey {
  char character;
  uint16_t vk;
  bool shift;
};

// The punctuation of the US keyboard; searched from the top. Letters, digits and the blank
// keys are handled before the table.
// clang-format off
constexpr CharacterKey kPunctuation[] = {
    {'-', input::kVkOemMinus, false},  {'_', input::kVkOemMinus, true},
    {'=', input::kVkOemPlus, false},   {'+', input::kVkOemPlus, true},
    {'[', input::kVkOem4, false},      {'{', input::kVkOem4, true},
    {']', input::kVkOem6, false},      {'}', input::kVkOem6, true},
    {';', input::kVkOem1, false},      {':', input::kVkOem1, true},
    {'\'', input::kVkOem7, false},     {'"', input::kVkOem7, true},
    {'`', input::kVkOem3, false},      {'~', input::kVkOem3, true},
    {'\\', input::kVkOem5, false},     {'|', input::kVkOem5, true},
    {',', input::kVkOemComma, false},  {'<', input::kVkOemComma, true},
    {'.', input::kVkOemPeriod, false}, {'>', input::kVkOemPeriod, true},
    {'/', input::kVkOem2, false},      {'?', input::kVkOem2, true},
    {'!', '1', true}, {'@', '2', true}, {'#', '3', true}, {'$', '4', true}, {'%', '5', true},
    {'^', '6', true}, {'&', '7', true}, {'*', '8', true}, {'(', '9', true}, {')', '0', true},
};
// clang-format on

// The typographic characters of Windows-1252 as the ASCII a keyboard types them.
char PlainCharacter(char c) {
  // The cast is needed where char is signed: 0x91 would be negative there and match no case.
  switch (static_cast<unsigned char>(c)) {
    case 0x91:
    case 0x92:
    case 0x82:
      return '\'';
    case 0x93:
    case 0x94:
    case 0x84:
      return '"';
    case 0x96:
    case 0x97:
      return '-';
    case 0xA0:
      return ' ';
    default:
      return c;
  }
}

bool KeyOf(char c, CharacterKey* key) {
  if (c >= 'a' && c <= 'z') {
    *key = {c, static_cast<uint16_t>(c - 'a' + 'A'), false};
    return true;
  }
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    *key = {c, static_cast<uint16_t>(c), c >= 'A'};
    return true;
  }
  switch (c) {
    case ' ':
      *key = {c, input::kVkSpace, false};
      return true;
    case '\n':
      *key = {c, input::kVkReturn, false};
      return true;
    case '\t':
      *key = {c, input::kVkTab, false};
      return true;
    default:
      break;
  }
  const auto* found = std::find_if(std::begin(kPunctuation), std::end(kPunctuation),
                                   [c](const CharacterKey& row) { return row.character == c; });
  // No key types this character; `key` is left as it was and the caller counts the character.
  if (found == std::end(kPunctuation)) {
    return false;
  }
  *key = *found;
  return true;
}

}  // namespace

TypedText KeyArraysForText(std::string_view utf8, size_t max_keys) {
  max_keys = std::max<size_t>(max_keys, 4);
  TypedText typed;
  std::vector<uint32_t> keys;
  // An empty array is not stored, so an empty text gives no arrays at all. A lone 0 would be
  // played as a release of key code 0. The clear() puts the moved-from vector back into a known
  // state.
  auto flush = [&] {
    if (!keys.empty()) {
      keys.push_back(0);
      typed.arrays.push_back(std::move(keys));
      keys.clear();
    }
  };
  // One byte per character: what Windows-1252 lacks becomes its best fit, and its own curly
  // quotes and dashes become the keyboard's.
  const std::string ansi = platform::codepage::Utf8ToAnsi(utf8);
  for (const char c : ansi) {
    // Skipped before the key lookup, which has no entry for it and would have it counted as left
    // out.
    if (c == '\r') {
      continue;
    }
    CharacterKey key;
    if (!KeyOf(PlainCharacter(c), &key)) {
      ++typed.left_out;
      continue;
    }
    const size_t needed = key.shift ? 4 : 2;
    // The terminator does not count towards the limit. With 255 keys, 127 unshifted characters
    // take 254 entries, and the next would make 256, so it starts a new array.
    if (keys.size() + needed > max_keys) {
      flush();
    }
    if (key.shift) {
      keys.push_back(input::kVkShift | BREVO_KEY_DOWN);
    }
    keys.push_back(key.vk | BREVO_KEY_DOWN);
    keys.push_back(key.vk);
    if (key.shift) {
      keys.push_back(input::kVkShift);
    }
  }
  flush();
  return typed;
}

}  // namespace hooklib
