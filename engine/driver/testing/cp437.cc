/*
 * Converts between the UTF-8 of readable test literals and one-byte code page 437 text, with one
 * table serving both directions. Bytes below 0x80 pass through unchanged; the others are looked up
 * in the table, which covers only part of the upper half. A miss is handled differently each way:
 * encoding stops the program, decoding writes an escape.
 */
#include "engine/driver/testing/cp437.h"

#include <cstdio>
#include <cstdlib>

namespace driver::testing {
namespace {

struct Pair {
  const char* utf8;
  unsigned char cp437;
};

// clang-format off
constexpr Pair kPairs[] = {
    {"Ç", 0x80}, {"ü", 0x81}, {"é", 0x82}, {"â", 0x83}, {"ä", 0x84}, {"à", 0x85}, {"å", 0x86},
    {"ç", 0x87}, {"ê", 0x88}, {"ë", 0x89}, {"è", 0x8A}, {"ï", 0x8B}, {"î", 0x8C}, {"ì", 0x8D},
    {"Ä", 0x8E}, {"Å", 0x8F}, {"É", 0x90}, {"æ", 0x91}, {"Æ", 0x92}, {"ô", 0x93}, {"ö", 0x94},
    {"ò", 0x95}, {"û", 0x96}, {"ù", 0x97}, {"ÿ", 0x98}, {"Ö", 0x99}, {"Ü", 0x9A}, {"á", 0xA0},
    {"í", 0xA1}, {"ó", 0xA2}, {"ú", 0xA3}, {"ñ", 0xA4}, {"Ñ", 0xA5}, {"ª", 0xA6}, {"º", 0xA7},
    {"¿", 0xA8}, {"¡", 0xAD}, {"«", 0xAE}, {"»", 0xAF},
};
// clang-format on

}  // namespace

std::string Cp437String(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    bool found = false;
    for (const Pair& pair : kPairs) {
      const std::string_view code(pair.utf8);
      // Each entry is two bytes long and none starts another, so their order does not matter. Near
      // the end substr returns what is left, so a cut-off character just fails to match.
      if (utf8.substr(i, code.size()) == code) {
        out += static_cast<char>(pair.cp437);
        i += code.size();
        found = true;
        break;
      }
    }
    if (!found) {
      std::fprintf(stderr, "Cp437: no code for the character at byte %zu of \"%.*s\"\n", i,
                   static_cast<int>(utf8.size()), utf8.data());
      std::abort();
    }
  }
  return out;
}

std::string Utf8(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
      continue;
    }
    bool found = false;
    for (const Pair& pair : kPairs) {
      if (pair.cp437 == c) {
        out += pair.utf8;
        found = true;
        break;
      }
    }
    if (!found) {
      char hex[8];
      // 0x9B, for example, has no entry and becomes the four characters \x9B, which fit in the
      // buffer with the closing zero.
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace driver::testing
