#include "platform/text/codepage.h"

#include <string>

#include <gtest/gtest.h>

namespace platform::codepage {
namespace {

std::string AllBytes() {
  std::string bytes;
  for (int c = 0; c < 256; ++c) {
    bytes += static_cast<char>(c);
  }
  return bytes;
}

TEST(Codepage, EveryByteSurvivesATripThroughUtf8) {
  const std::string bytes = AllBytes();
  int replaced = 0;
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(bytes), &replaced), bytes);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(bytes), &replaced), bytes);
  EXPECT_EQ(replaced, 0);
}

TEST(Codepage, SpanishLettersHaveTheirOwnBytes) {
  struct Case {
    const char* utf8;
    const char* cp437;
    const char* ansi;
  };
  const Case kCases[] = {
      {"á", "\xA0", "\xE1"}, {"é", "\x82", "\xE9"}, {"í", "\xA1", "\xED"}, {"ó", "\xA2", "\xF3"},
      {"ú", "\xA3", "\xFA"}, {"ñ", "\xA4", "\xF1"}, {"Ñ", "\xA5", "\xD1"}, {"ü", "\x81", "\xFC"},
      {"¿", "\xA8", "\xBF"}, {"¡", "\xAD", "\xA1"}, {"É", "\x90", "\xC9"}, {"«", "\xAE", "\xAB"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.utf8);
    int replaced = 0;
    EXPECT_EQ(Utf8ToCp437(c.utf8, &replaced), c.cp437);
    EXPECT_EQ(Utf8ToAnsi(c.utf8, &replaced), c.ansi);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8);
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
    EXPECT_EQ(AnsiToOem(c.ansi), c.cp437);
    EXPECT_EQ(OemToAnsi(c.cp437), c.ansi);
  }
}

TEST(Codepage, MissingCharactersGetTheirBestFitAndAreCounted) {
  struct Case {
    const char* utf8;
    const char* cp437;
    int replaced;
  };
  const Case kCases[] = {
      {"Ángel", "Angel", 1},      {"ÍÓÚ", "IOU", 3},      {"São", "Sao", 1},
      {"“sí”", "\"s\xA1\"", 2},   {"l’eau", "l'eau", 1},  {"a–b—c", "a-b-c", 2},
      {"y…", "y...", 1},          {"Œuvre", "OEuvre", 1}, {"5 €", "5 EUR", 1},
      {"•", "\xFA", 1},            // the bullet becomes the middle dot
      {"日本", "??", 2},           // no sensible fit
      {"ß", "\xE1", 0},            // code page 437 has it
      {"a\xFFz", "a?z", 1},        // not UTF-8 at all
      {"\xC3", "?", 1},            // a cut sequence
      {"\xC0\xAF", "??", 2},       // an overlong "/", refused byte by byte
      {"\xED\xA0\x80", "???", 3},  // a surrogate
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.utf8);
    int replaced = 0;
    EXPECT_EQ(Utf8ToCp437(c.utf8, &replaced), c.cp437);
    EXPECT_EQ(replaced, c.replaced);
  }
}

TEST(Codepage, TheReplacedCountAddsUp) {
  int replaced = 1;
  Utf8ToCp437("ÁÁ", &replaced);
  Utf8ToAnsi("…ā", &replaced);  // Windows-1252 has the ellipsis, not ā
  EXPECT_EQ(replaced, 4);
  EXPECT_EQ(Utf8ToCp437("Á"), "A");  // no counter: still converted
}

TEST(Codepage, AnsiAndOemFitEachOther) {
  struct Case {
    const char* ansi;  // Windows-1252
    const char* oem;   // code page 437
  };
  // Windows-1252 letters that code page 437 lacks lose their accents; its typographic marks
  // become plain ones.
  // clang-format off
  const Case kCases[] = {
      {"\xC1" "frica", "Africa"},  // Á
      {"\xC0\xC3\xD5", "AAO"},     // À Ã Õ
      {"\x93" "a\x94", "\"a\""},    // curly double quotes
      {"\x85", "..."},             // ellipsis
      {"\x96\x97", "--"},          // en and em dash
      {"\x80", "EUR"},             // euro sign
      {"\x81", "?"},               // undefined in Windows-1252
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.oem);
    EXPECT_EQ(AnsiToOem(c.ansi), c.oem);
  }
  // Code page 437's frames and symbols, which Windows-1252 lacks.
  const Case kBack[] = {
      {"+-+", "\xDA\xC4\xBF"},  // ┌─┐
      {"|", "\xBA"},            // ║
      {"a", "\xE0"},            // α
      {">=", "\xF2"},           // ≥
      {"?", "\xB1"},            // ▒: nothing fits
      {"\xB7", "\xF9"},         // ∙ becomes the middle dot
  };
  for (const Case& c : kBack) {
    SCOPED_TRACE(c.ansi);
    EXPECT_EQ(OemToAnsi(c.oem), c.ansi);
  }
}

TEST(Codepage, ControlBytesPassUnchanged) {
  const std::string controls("\r\n\t\x1B\x7F\0", 6);
  EXPECT_EQ(Cp437ToUtf8(controls), controls);
  EXPECT_EQ(Utf8ToCp437(controls), controls);
  EXPECT_EQ(AnsiToOem(controls), controls);
}

TEST(Codepage, SingleCharacterLookups) {
  EXPECT_EQ(Cp437ToUnicode(0xA4), U'ñ');
  EXPECT_EQ(Cp437ToUnicode(0xC4), U'\u2500');
  EXPECT_EQ(UnicodeToCp437(U'\u2500'), 0xC4);
  EXPECT_EQ(UnicodeToCp437(U'Á'), 0);
}

}  // namespace
}  // namespace platform::codepage
