// Compile-time conversion of this library's Spanish word data from UTF-8 to code page 437, so
// that endings and irregular forms can be written readably ("ábamos", not "\xA0" "bamos") and
// still sit in the binary as the bytes the engine compares. Only the letters Spanish verb forms
// use are known: any other non-ASCII character stops the build, so a stray character in the
// data can never turn into a wrong byte at run time.
#ifndef ENGINE_CONJUGATION_CP437_LITERAL_H_
#define ENGINE_CONJUGATION_CP437_LITERAL_H_

#include <cstddef>
#include <string_view>

namespace conjugation::internal {

// Deliberately never defined and not constexpr: reaching one during constant evaluation is a
// compile error that names the problem (and a call left for run time would not link).
void UnknownCharacterInSpanishData();
void SpanishWordLongerThanItsTableAllows();

// The code page 437 byte of the UTF-8 character that starts at `utf8[index]`; `*length` gets the
// character's length in bytes. The two helpers are constexpr, not consteval: clang 14 takes a
// call to a consteval function inside a consteval constructor template for an immediate
// invocation of its own and refuses its arguments (the constructor's locals) as not constant.
// Their callers (Cp437Word's constructor, the irregular form block's builders) are consteval,
// so the conversion still happens only at compile time.
constexpr unsigned char Cp437CharAt(std::string_view utf8, std::size_t index,
                                    std::size_t* length) {
  const auto first = static_cast<unsigned char>(utf8[index]);
  if (first < 0x80) {
    *length = 1;
    return first;
  }
  *length = 2;
  if (first == 0xC3 && index + 1 < utf8.size()) {
    switch (static_cast<unsigned char>(utf8[index + 1])) {
      case 0xA1: return 0xA0;  // á
      case 0xA9: return 0x82;  // é
      case 0xAD: return 0xA1;  // í
      case 0xB3: return 0xA2;  // ó
      case 0xBA: return 0xA3;  // ú
      case 0xB1: return 0xA4;  // ñ
      case 0xBC: return 0x81;  // ü
      default: break;
    }
  }
  UnknownCharacterInSpanishData();
  return 0;
}

// The number of code page 437 bytes that `utf8` becomes.
constexpr std::size_t Cp437Length(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 0;
    Cp437CharAt(utf8, i, &length);
    i += length;
    ++count;
  }
  return count;
}

// A short word of at most `kCapacity` code page 437 bytes, built at compile time from UTF-8.
template <std::size_t kCapacity>
struct Cp437Word {
  char bytes[kCapacity] = {};
  std::size_t length = 0;

  template <std::size_t kUtf8Size>
  consteval Cp437Word(const char (&utf8)[kUtf8Size]) {  // NOLINT: table rows convert implicitly
    const std::string_view text(utf8, kUtf8Size - 1);
    for (std::size_t i = 0; i < text.size();) {
      std::size_t char_length = 0;
      const unsigned char c = Cp437CharAt(text, i, &char_length);
      if (length == kCapacity) {
        SpanishWordLongerThanItsTableAllows();
      }
      bytes[length++] = static_cast<char>(c);
      i += char_length;
    }
  }

  constexpr std::string_view view() const { return std::string_view(bytes, length); }
};

}  // namespace conjugation::internal

#endif  // ENGINE_CONJUGATION_CP437_LITERAL_H_
