// Character classes of code page 437, the one place that says which bytes are letters, capitals,
// vowels and white space. Each class is a fixed byte set; the phases that test a class name it
// here instead of writing their own, so that two phases never disagree on what a letter is.
#ifndef ENGINE_CORE_LETTERS_H_
#define ENGINE_CORE_LETTERS_H_

namespace core {

// The accented vowels that the Spanish rules test by name.
inline constexpr unsigned char kAAcute = 0xA0;  // á
inline constexpr unsigned char kEAcute = 0x82;  // é
inline constexpr unsigned char kIAcute = 0xA1;  // í
inline constexpr unsigned char kOAcute = 0xA2;  // ó
inline constexpr unsigned char kUAcute = 0xA3;  // ú

// The letters that have a case, as the reader's flags and the case tables see them.
bool IsUpperLetter(unsigned char c);  // A-Z, Ç Ä Å É Æ Ö Ü Ñ
bool IsLowerLetter(unsigned char c);  // a-z, 0x81-0x8D, 0x91, 0x93-0x98, 0xA0-0xA4
inline bool IsLetter(unsigned char c) {
  return IsUpperLetter(c) || IsLowerLetter(c);
}

// The wider set that proper names and the output's capitals look at: A-Z, a-z, every accented
// letter 0x80-0x9A and 0xA0-0xA5 (so also ÿ and the ligatures, which have no case).
inline bool IsAnyLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0x9A) ||
         (c >= 0xA0 && c <= 0xA5);
}

// Spanish vowels in lower case, accented ones included: a e i o u ü é á í ó ú.
inline bool IsSpanishVowel(unsigned char c) {
  switch (c) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 0x81:  // ü
    case 0x82:  // é
    case 0xA0:  // á
    case 0xA1:  // í
    case 0xA2:  // ó
    case 0xA3:  // ú
      return true;
    default:
      return false;
  }
}

// English vowels in lower case, for "a"/"an" and the English endings: a e i o u.
inline bool IsEnglishVowel(unsigned char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// The reader's white space: every byte of code 32 or less, NUL, tab, CR and LF among them.
inline bool IsWhiteSpace(unsigned char c) {
  return c <= 32;
}

}  // namespace core

#endif  // ENGINE_CORE_LETTERS_H_
