// The engine's text: a length-prefixed byte string of at most 255 characters in code page 437,
// held inline (no heap), so copying one costs its length and nothing can leak. Every operation
// that would make a text longer than 255 characters keeps the first 255 and drops the rest, as
// a string of this kind does; none of them fails.
//
// Positions handed to the free text operations below are 1-based where the engine's rules count
// places in a text; the C++ accessors (`operator[]`, `Find`, `Substr`) are 0-based like the
// standard library's, and say so.
#ifndef ENGINE_CORE_TEXT_H_
#define ENGINE_CORE_TEXT_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/core/letters.h"

namespace core {

inline constexpr int kMaxTextLength = 255;

// memmove for the engine's texts, which are short. With a length the compiler knows to be at
// most 256 (a length byte plus one), GCC expands the copy inline as "rep movs", whose start-up
// costs more than the library's routine takes for a text of a few dozen bytes; texts are copied
// between phases all the time, so the bound is hidden from it. Most are words of 16 bytes or
// fewer, copied here in two moves that may overlap each other, both read before either is
// written (so the two ranges may overlap as well, as memmove allows): the library's routine
// makes the same moves after a call and a choice of its own. Nothing outside the `size` bytes
// is read or written.
inline void CopyTextBytes(void* to, const void* from, size_t size) {
  auto* const out = static_cast<unsigned char*>(to);
  const auto* const in = static_cast<const unsigned char*>(from);
  if (size >= 8 && size <= 16) {
    uint64_t head;
    uint64_t tail;
    std::memcpy(&head, in, 8);
    std::memcpy(&tail, in + size - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + size - 8, &tail, 8);
    return;
  }
  if (size >= 4 && size < 8) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, in, 4);
    std::memcpy(&tail, in + size - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + size - 4, &tail, 4);
    return;
  }
  if (size > 0 && size < 4) {
    const unsigned char first = in[0];
    const unsigned char middle = in[size / 2];
    const unsigned char last = in[size - 1];
    out[0] = first;
    out[size / 2] = middle;
    out[size - 1] = last;
    return;
  }
#if defined(__GNUC__)
  __asm__("" : "+r"(size));
#endif
  std::memmove(to, from, size);
}

class Text {
 public:
  Text() { bytes_[0] = 0; }
  // Keeps the first 255 bytes of `s`.
  Text(std::string_view s) { Assign(s); }  // NOLINT: texts convert implicitly, as in the engine
  Text(const char* s) : Text(std::string_view(s)) {}         // NOLINT
  Text(const std::string& s) : Text(std::string_view(s)) {}  // NOLINT
  Text(const Text& other) { CopyFrom(other); }
  Text& operator=(const Text& other) {
    if (this != &other) {
      CopyFrom(other);
    }
    return *this;
  }

  // A text from an owned heap text's block (length byte, then the characters); none gives empty.
  static Text FromBlock(const unsigned char* block);

  int size() const { return bytes_[0]; }
  bool empty() const { return bytes_[0] == 0; }
  // 0-based; REQUIRES: 0 <= index < size().
  unsigned char operator[](int index) const { return bytes_[index + 1]; }
  unsigned char& operator[](int index) { return bytes_[index + 1]; }
  unsigned char front() const { return bytes_[1]; }
  unsigned char back() const { return bytes_[bytes_[0]]; }
  const char* data() const { return reinterpret_cast<const char*>(bytes_ + 1); }
  std::string_view view() const { return std::string_view(data(), size()); }
  std::string str() const { return std::string(view()); }
  // The length byte followed by the characters: size() + 1 bytes.
  const unsigned char* block() const { return bytes_; }

  void Assign(std::string_view s);
  void clear() { bytes_[0] = 0; }
  // Cuts the text to `length` characters; a longer length leaves it unchanged.
  void Truncate(int length);
  Text& operator+=(std::string_view s);
  Text& operator+=(const Text& t) { return *this += t.view(); }
  Text& operator+=(const char* s) { return *this += std::string_view(s); }
  Text& operator+=(const std::string& s) { return *this += std::string_view(s); }
  Text& operator+=(char c);
  Text& operator+=(unsigned char c) { return *this += static_cast<char>(c); }

  // 0-based position of the first occurrence of `part` at or after `from`, or -1. An empty part
  // is found at `from` (use `Contains` for the engine's rule, where an empty part never occurs).
  int Find(std::string_view part, int from = 0) const;
  int Find(char c, int from = 0) const;
  // 0-based position of the last occurrence of `part`, or -1.
  int FindLast(std::string_view part) const;
  // `count` characters from 0-based `index` (fewer at the end; empty when index >= size()).
  Text Substr(int index, int count = kMaxTextLength) const;
  bool StartsWith(std::string_view s) const { return view().starts_with(s); }
  bool EndsWith(std::string_view s) const { return view().ends_with(s); }

  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
  // Inlined wherever it is used, so that the length of a literal is known where it is compared.
  [[gnu::always_inline]] friend bool operator==(const Text& a, const char* b) {
    return a.view() == b;
  }
  friend Text operator+(Text a, std::string_view b) { return a += b; }
  friend Text operator+(Text a, const Text& b) { return a += b.view(); }
  friend Text operator+(Text a, const char* b) { return a += std::string_view(b); }
  friend Text operator+(Text a, char b) { return a += b; }
  friend Text operator+(std::string_view a, const Text& b) { return Text(a) += b; }
  friend Text operator+(const char* a, const Text& b) { return Text(a) += b; }

 private:
  // Most texts are short: one fixed copy of the first 32 bytes (both arrays have them all) takes
  // a couple of moves, where a copy of the exact length is a call. Bytes past the length are
  // copied as they are and never read.
  void CopyFrom(const Text& other) {
    const size_t size = other.bytes_[0] + 1u;
    if (size <= kShortCopy) {
      std::memcpy(bytes_, other.bytes_, kShortCopy);
    } else {
      CopyTextBytes(bytes_, other.bytes_, size);
    }
  }
  static constexpr size_t kShortCopy = 32;

  unsigned char bytes_[kMaxTextLength + 1];
};

// The case tables: capitals with a small counterpart in code page 437 map to it and back;
// every other byte (á í ó ú among them) maps to itself. Built at compile time, so that the
// per-character mapping of every lookup is one load.
struct CaseTables {
  unsigned char lower[256];
  unsigned char upper[256];
};
constexpr CaseTables MakeCaseTables() {
  // Capitals and their small letters, pair by pair; every byte not listed is its own case.
  // clang-format off
  constexpr unsigned char kCasePairs[][2] = {
      {0x80, 0x87},  // Ç ç
      {0x8E, 0x84},  // Ä ä
      {0x8F, 0x86},  // Å å
      {0x90, 0x82},  // É é
      {0x92, 0x91},  // Æ æ
      {0x99, 0x94},  // Ö ö
      {0x9A, 0x81},  // Ü ü
      {0xA5, 0xA4},  // Ñ ñ
  };
  // clang-format on
  CaseTables tables{};
  for (int c = 0; c < 256; ++c) {
    tables.lower[c] = tables.upper[c] = static_cast<unsigned char>(c);
  }
  for (int c = 'A'; c <= 'Z'; ++c) {
    tables.lower[c] = static_cast<unsigned char>(c + 32);
    tables.upper[c + 32] = static_cast<unsigned char>(c);
  }
  for (const auto& pair : kCasePairs) {
    tables.lower[pair[0]] = pair[1];
    tables.upper[pair[1]] = pair[0];
  }
  return tables;
}
inline constexpr CaseTables kCaseTables = MakeCaseTables();
inline unsigned char LowerChar(unsigned char c) {
  return kCaseTables.lower[c];
}
inline unsigned char UpperChar(unsigned char c) {
  return kCaseTables.upper[c];
}

// The engine's text operations.
bool Contains(std::string_view part, std::string_view whole);  // an empty part never occurs
Text LowerCase(const Text& text);
// LowerCase(text) == lower, for a `lower` that is in lower case already, without the copy.
inline bool LowerCaseEquals(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) {
    return false;
  }
  for (size_t k = 0; k < text.size(); ++k) {
    if (LowerChar(static_cast<unsigned char>(text[k])) != static_cast<unsigned char>(lower[k])) {
      return false;
    }
  }
  return true;
}
Text UpperCase(const Text& text);
Text Trim(const Text& text);  // drops every character of code 32 or less at both ends
std::string_view TrimView(std::string_view text);  // the same, without a copy
Text IntToText(int32_t value);
void JoinWords(Text& text, const Text& word);  // text + " " + word, or word when text is empty
Text PadTo(const Text& text, int width);       // blanks up to width, or cut to width

}  // namespace core

#endif  // ENGINE_CORE_TEXT_H_
