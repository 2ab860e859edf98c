// Decoding UTF-8 one character at a time, for every part that reads UTF-8 from outside: the
// code page conversions, the dictionary tool's sources and its command line. Pure functions.
//
// Well-formed means what the Unicode standard means: no stray continuation byte, no sequence
// cut short, no overlong form, no surrogate (U+D800-U+DFFF), nothing past U+10FFFF.
#ifndef PLATFORM_TEXT_UTF8_H_
#define PLATFORM_TEXT_UTF8_H_

#include <cstddef>
#include <string_view>

namespace platform::utf8 {

struct Decoded {
  char32_t code_point = 0;
  int length = 0;  // bytes taken, 1-4; 0 when the bytes at the position are not well-formed
};

// The character that starts at byte `index` of `text` (REQUIRES: index < text.size()).
Decoded Decode(std::string_view text, size_t index);

// The byte index of the first byte that does not start a well-formed character, or
// std::string_view::npos when all of `text` is well-formed.
size_t FindInvalid(std::string_view text);

inline bool IsValid(std::string_view text) {
  return FindInvalid(text) == std::string_view::npos;
}

}  // namespace platform::utf8

#endif  // PLATFORM_TEXT_UTF8_H_
