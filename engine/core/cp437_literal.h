// Compile-time conversion of the engine's Spanish words from UTF-8 to code page 437, so that the
// code can say "música"_cp437 where it compares, lists or builds Spanish text, and the binary
// still holds the bytes the engine reads ("m\xA3sica"). Only the characters Spanish text uses are
// known: any other non-ASCII character stops the build, so a stray character in a word list can
// never turn into a wrong byte at run time.
#ifndef ENGINE_CORE_CP437_LITERAL_H_
#define ENGINE_CORE_CP437_LITERAL_H_

#include <cstddef>
#include <string_view>

namespace core {

namespace cp437_internal {

// Deliberately never defined and not constexpr: reaching one during constant evaluation is a
// compile error that names the problem (and a call left for run time would not link).
void UnknownCharacterInSpanishData();
void SpanishWordLongerThanItsTableAllows();

}  // namespace cp437_internal

// The code page 437 byte of the UTF-8 character that starts at `utf8[index]`; `*length` gets the
// character's length in bytes. The two helpers are constexpr, not consteval: clang 14 takes a
// call to a consteval function inside a consteval constructor template for an immediate
// invocation of its own and refuses its arguments (the constructor's locals) as not constant.
// Their callers (Cp437Word's constructor, the literal below, the irregular form block's
// builders) are consteval, so the conversion still happens only at compile time.
constexpr unsigned char Cp437CharAt(std::string_view utf8, std::size_t index,
                                    std::size_t* length) {
  const auto first = static_cast<unsigned char>(utf8[index]);
  if (first < 0x80) {
    *length = 1;
    return first;
  }
  *length = 2;
  if (index + 1 < utf8.size()) {
    const auto second = static_cast<unsigned char>(utf8[index + 1]);
    if (first == 0xC3) {
      switch (second) {
        case 0xA1: return 0xA0;  // á
        case 0xA9: return 0x82;  // é
        case 0xAD: return 0xA1;  // í
        case 0xB3: return 0xA2;  // ó
        case 0xBA: return 0xA3;  // ú
        case 0xB1: return 0xA4;  // ñ
        case 0xBC: return 0x81;  // ü
        case 0x89: return 0x90;  // É
        case 0x91: return 0xA5;  // Ñ
        case 0x9C: return 0x9A;  // Ü
        default: break;
      }
    } else if (first == 0xC2) {
      switch (second) {
        case 0xBF: return 0xA8;  // ¿
        case 0xA1: return 0xAD;  // ¡
        case 0xAB: return 0xAE;  // «
        case 0xBB: return 0xAF;  // »
        default: break;
      }
    }
  }
  cp437_internal::UnknownCharacterInSpanishData();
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
        cp437_internal::SpanishWordLongerThanItsTableAllows();
      }
      bytes[length++] = static_cast<char>(c);
      i += char_length;
    }
  }

  constexpr std::string_view view() const { return std::string_view(bytes, length); }
};

namespace cp437_internal {

// A string literal as a template argument, so that each literal's bytes can live in a static
// array of their own (below) with the exact size the conversion gives.
template <std::size_t kUtf8Size>
struct Utf8Text {
  char text[kUtf8Size] = {};
  consteval Utf8Text(const char (&utf8)[kUtf8Size]) {  // NOLINT: the literal operator's argument
    for (std::size_t i = 0; i < kUtf8Size; ++i) {
      text[i] = utf8[i];
    }
  }
  constexpr std::string_view view() const { return std::string_view(text, kUtf8Size - 1); }
};

template <Utf8Text kUtf8>
struct Cp437Text {
  static constexpr std::size_t kLength = Cp437Length(kUtf8.view());
  // Ended by a NUL, as the literal it stands for.
  static constexpr auto kBytes = [] {
    struct {
      char bytes[kLength + 1] = {};
    } converted;
    const std::string_view text = kUtf8.view();
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size();) {
      std::size_t char_length = 0;
      converted.bytes[out++] = static_cast<char>(Cp437CharAt(text, i, &char_length));
      i += char_length;
    }
    return converted;
  }();
};

}  // namespace cp437_internal

// "música"_cp437 is the NUL-ended code page 437 text "m\xA3sica", usable wherever the plain
// literal was: as a const char*, a std::string_view or an operand of std::string's operators.
template <cp437_internal::Utf8Text kUtf8>
consteval const char* operator""_cp437() {
  return cp437_internal::Cp437Text<kUtf8>::kBytes.bytes;
}

}  // namespace core

#endif  // ENGINE_CORE_CP437_LITERAL_H_
