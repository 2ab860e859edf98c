// Fuzz target of the text-to-key arrays of front ends (docs/fuzzing.md). Input: byte 0 the
// largest array (4 to 255 keys), then the text (any bytes, taken as UTF-8). Checks that every
// array ends with its single terminating 0 within the limit, that each presses and releases its
// keys in pairs (nothing held from one array into the next), that every key is one of the US
// keyboard's that the table names, and that for a text of printable ASCII, tabs and line ends
// the keys type exactly that text (carriage returns dropped) with nothing left out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hooklib/brevodll.h"
#include "hooklib/key_text.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

constexpr uint16_t kShift = 0x10;

// The character a key types on the US keyboard, 0 for a key that types none.
char Typed(uint16_t vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') {
    return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') {
    return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
  }
  switch (vk) {
    case 0x20: return ' ';
    case 0x0D: return '\n';
    case 0x09: return '\t';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const size_t max_keys = 4 + data[0] % (BREVO_MAX_KEYS - 3);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const hooklib::TypedText typed = hooklib::KeyArraysForText(text, max_keys);
  Check(typed.left_out >= 0, "a count of what was left out");
  std::string decoded;
  for (const std::vector<uint32_t>& keys : typed.arrays) {
    Check(!keys.empty() && keys.back() == 0, "an array ends with 0");
    Check(keys.size() - 1 <= max_keys, "an array holds at most the limit");
    Check(keys.size() > 1, "no empty array");
    bool shift = false;
    uint16_t held = 0;  // the key pressed and not yet released
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
      const uint32_t key = keys[i];
      Check(key != 0, "no 0 before the end");
      Check((key & ~(BREVO_KEY_DOWN | 0xFFFFu)) == 0, "no system keys, no stray bits");
      const uint16_t vk = static_cast<uint16_t>(key & 0xFFFF);
      const bool down = (key & BREVO_KEY_DOWN) != 0;
      if (vk == kShift) {
        Check(down != shift, "Shift pressed and released in turn");
        Check(held == 0, "Shift changes only between keys");
        shift = down;
        continue;
      }
      const char c = Typed(vk, shift);
      Check(c != 0, "a key of the table");
      if (down) {
        Check(held == 0, "one key at a time");
        held = vk;
        decoded += c;
      } else {
        Check(held == vk, "the key released is the one pressed");
        held = 0;
      }
    }
    Check(!shift && held == 0, "nothing is held past the end of an array");
  }
  bool plain = true;
  std::string expected;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      continue;
    }
    if (c != '\n' && c != '\t' && (byte < 0x20 || byte > 0x7E)) {
      plain = false;
      break;
    }
    expected += c;
  }
  if (plain) {
    Check(decoded == expected, "the keys type the text");
    Check(typed.left_out == 0, "nothing of a plain text is left out");
  }
  return 0;
}
