// Code page conversion between UTF-8 (terminal, front end), code page 437 (the engine's texts and
// files, the "OEM" code page) and Windows-1252 (the editors' memory, the "ANSI" code page). Pure
// functions: no state, no locale, safe to call before anything else is set up. The tables and
// the best-fit rules are in docs/code-pages.md.
//
// Bytes 0x00-0x7F are ASCII in all three encodings and pass through unchanged, control characters
// included (code page 437's glyphs for 0x01-0x1F are not used: in text files those bytes are CR,
// LF, tab and the like). Every byte of code page 437 and of Windows-1252 has a Unicode character,
// so a byte string converted to UTF-8 and back comes back unchanged.
//
// A character that the target code page lacks becomes its best fit, never a silent drop: a
// letter loses its accent ("Á" becomes "A" in code page 437), curly quotes become straight ones,
// dashes become "-", the ellipsis becomes "...", and a character with no sensible fit becomes
// "?". Each such character (and each byte of malformed UTF-8, which becomes "?") is counted once
// in `*replaced` when `replaced` is given; the count is added to, not reset.
#ifndef PLATFORM_TEXT_CODEPAGE_H_
#define PLATFORM_TEXT_CODEPAGE_H_

#include <string>
#include <string_view>

namespace platform::codepage {

std::string Utf8ToCp437(std::string_view utf8, int* replaced = nullptr);
std::string Cp437ToUtf8(std::string_view cp437);

// The editors' conversions at the file boundary: Windows-1252 to code page 437 and back.
std::string AnsiToOem(std::string_view ansi);
std::string OemToAnsi(std::string_view oem);

std::string Utf8ToAnsi(std::string_view utf8, int* replaced = nullptr);
std::string AnsiToUtf8(std::string_view ansi);

// One character each way, for callers that walk a text themselves (the terminal back end).
// The Unicode code point of a code page 437 byte.
char32_t Cp437ToUnicode(unsigned char byte);
// The Unicode code point of a Windows-1252 byte (its five unassigned bytes map to themselves).
char32_t AnsiToUnicode(unsigned char byte);
// Appends the UTF-8 encoding of `code_point` to `out`.
void AppendUtf8(char32_t code_point, std::string& out);
// The code page 437 byte of `code_point`, or 0 when code page 437 has none (U+0000 itself is 0).
unsigned char UnicodeToCp437(char32_t code_point);

}  // namespace platform::codepage

#endif  // PLATFORM_TEXT_CODEPAGE_H_
