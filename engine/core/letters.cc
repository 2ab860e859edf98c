/*
 * Sorts code page 437 bytes into capitals and small letters by fixed codes, independent of the
 * locale.
 */
#include "engine/core/letters.h"

namespace core {

bool IsUpperLetter(unsigned char c) {
  switch (c) {
    case 0x80:
    case 0x8E:
    case 0x8F:
    case 0x90:
    case 0x92:
    case 0x99:
    case 0x9A:
    case 0xA5:
      return true;
    default:
      return c >= 'A' && c <= 'Z';
  }
}

// The gaps between these ranges hold the capitals, so no byte is in both classes.
bool IsLowerLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 0x81 && c <= 0x8D) || c == 0x91 ||
         (c >= 0x93 && c <= 0x98) || (c >= 0xA0 && c <= 0xA4);
}

}  // namespace core
