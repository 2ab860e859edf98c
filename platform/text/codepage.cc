#include "platform/text/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/text/utf8.h"

namespace platform::codepage {
namespace {

// The upper halves of both code pages, byte 0x80 first. Windows-1252 leaves five bytes
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D); they stand for the C1 controls of the same value, as
// the system's own converter treats them, so every byte survives a trip through UTF-8.
// clang-format off
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// 0x80-0x9F; 0xA0-0xFF are U+00A0-U+00FF.
constexpr char16_t kAnsiC1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Best fits that are not simply "the letter without its accent", sorted by code point for a
// binary search. A fit is UTF-8 and may itself hold a character that both code pages have (the
// middle dot).
struct Fit {
  char32_t code_point;
  const char* fit;
};
constexpr Fit kFits[] = {
    {0x00A6, "|"}, {0x00A8, "\""}, {0x00A9, "(C)"}, {0x00AE, "(R)"}, {0x00AF, "-"},
    {0x00B3, "3"}, {0x00B4, "'"}, {0x00B8, ","}, {0x00B9, "1"}, {0x00BE, "3/4"},
    {0x00C6, "AE"}, {0x00D0, "D"}, {0x00D7, "x"}, {0x00D8, "O"}, {0x00DE, "TH"},
    {0x00DF, "ss"}, {0x00E6, "ae"}, {0x00F0, "d"}, {0x00F8, "o"}, {0x00FE, "th"},
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"}, {0x0127, "h"}, {0x0131, "i"},
    {0x0132, "IJ"}, {0x0133, "ij"}, {0x0138, "k"}, {0x013F, "L"}, {0x0140, "l"},
    {0x0141, "L"}, {0x0142, "l"}, {0x0149, "'n"}, {0x014A, "N"}, {0x014B, "n"},
    {0x0152, "OE"}, {0x0153, "oe"}, {0x0166, "T"}, {0x0167, "t"}, {0x017F, "s"},
    {0x0192, "f"}, {0x02C6, "^"}, {0x02DC, "~"},
    {0x0393, "G"}, {0x0398, "T"}, {0x03A3, "S"}, {0x03A6, "F"}, {0x03A9, "O"},
    {0x03B1, "a"}, {0x03B4, "d"}, {0x03B5, "e"}, {0x03C0, "p"}, {0x03C3, "s"},
    {0x03C4, "t"}, {0x03C6, "f"},
    {0x2000, " "}, {0x2001, " "}, {0x2002, " "}, {0x2003, " "}, {0x2004, " "},
    {0x2005, " "}, {0x2006, " "}, {0x2007, " "}, {0x2008, " "}, {0x2009, " "},
    {0x200A, " "},
    {0x2010, "-"}, {0x2011, "-"}, {0x2012, "-"}, {0x2013, "-"}, {0x2014, "-"},
    {0x2015, "-"},
    {0x2018, "'"}, {0x2019, "'"}, {0x201A, ","}, {0x201B, "'"}, {0x201C, "\""},
    {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""}, {0x2020, "+"}, {0x2021, "+"},
    {0x2022, "\u00B7"}, {0x2026, "..."}, {0x202F, " "}, {0x2030, "%"}, {0x2032, "'"},
    {0x2033, "\""}, {0x2039, "<"}, {0x203A, ">"}, {0x205F, " "}, {0x207F, "n"},
    {0x20A7, "Pts"}, {0x20AC, "EUR"}, {0x2122, "TM"}, {0x2212, "-"}, {0x2219, "\u00B7"},
    {0x2248, "~"}, {0x2261, "="}, {0x2264, "<="}, {0x2265, ">="},
};

// The base letter of every accented Latin letter from U+00C0 to U+023F, 32 code points a row;
// "." where the character is no accented letter (those have their fit in kFits or none).
constexpr std::string_view kLatinBase =
    "AAAAAA.CEEEEIIII.NOOOOO..UUUUY.."  // U+00C0
    "aaaaaa.ceeeeiiii.nooooo..uuuuy.y"  // U+00E0
    "AaAaAaCcCcCcCcDd..EeEeEeEeEeGgGg"  // U+0100
    "GgGgHh..IiIiIiIiI...JjKk.LlLlLl."  // U+0120
    "...NnNnNn...OoOoOo..RrRrRrSsSsSs"  // U+0140
    "SsTtTt..UuUuUuUuUuUuWwYyYZzZzZz."  // U+0160
    "................................"  // U+0180
    "Oo.............Uu..............."  // U+01A0
    ".............AaIiOoUuUuUuUuUu.Aa"  // U+01C0
    "Aa....GgKkOoOo..j...Gg..NnAa...."  // U+01E0
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt..Hh"  // U+0200
    "......AaEeOoOoOoOoYy............";  // U+0220
// clang-format on
constexpr char32_t kLatinBaseFirst = 0x00C0;
static_assert(kLatinBase.size() == 12 * 32, "one character per code point, U+00C0 to U+023F");

enum class Target { kCp437, kAnsi };

char32_t AnsiUpperToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) {
    return kAnsiC1[byte - 0x80];
  }
  return byte;
}

// Reverse lookup of a code page's upper half: pairs (code point, byte) sorted by code point.
using ReverseTable = std::array<std::pair<char32_t, unsigned char>, 128>;

ReverseTable MakeReverse(Target target) {
  ReverseTable table;
  for (int i = 0; i < 128; ++i) {
    const auto byte = static_cast<unsigned char>(0x80 + i);
    table[i] = {target == Target::kCp437 ? Cp437ToUnicode(byte) : AnsiUpperToUnicode(byte), byte};
  }
  std::sort(table.begin(), table.end());
  return table;
}

// The byte of `code_point` in `target`, or -1.
int ExactByte(char32_t code_point, Target target) {
  if (code_point < 0x80) {
    return static_cast<int>(code_point);
  }
  static const ReverseTable cp437 = MakeReverse(Target::kCp437);
  static const ReverseTable ansi = MakeReverse(Target::kAnsi);
  const ReverseTable& table = target == Target::kCp437 ? cp437 : ansi;
  const auto it = std::lower_bound(table.begin(), table.end(),
                                   std::pair<char32_t, unsigned char>{code_point, 0});
  if (it == table.end() || it->first != code_point) {
    return -1;
  }
  return it->second;
}

bool IsHorizontalLine(char32_t c) {
  return c == 0x2500 || c == 0x2501 || c == 0x2504 || c == 0x2505 || c == 0x2508 || c == 0x2509 ||
         c == 0x254C || c == 0x254D || c == 0x2550;
}

bool IsVerticalLine(char32_t c) {
  return c == 0x2502 || c == 0x2503 || c == 0x2506 || c == 0x2507 || c == 0x250A || c == 0x250B ||
         c == 0x254E || c == 0x254F || c == 0x2551;
}

// Decodes one UTF-8 sequence at `*pos`, advancing it; malformed input yields -1 and advances
// one byte, so the rest of the text still decodes.
int32_t DecodeUtf8(std::string_view s, size_t* pos) {
  const utf8::Decoded decoded = utf8::Decode(s, *pos);
  if (decoded.length == 0) {
    ++*pos;
    return -1;
  }
  *pos += decoded.length;
  return static_cast<int32_t>(decoded.code_point);
}

// The best fit of a character that `target` lacks, as UTF-8; "?" when there is none.
std::string_view FitOf(char32_t c) {
  const auto it = std::lower_bound(std::begin(kFits), std::end(kFits), c,
                                   [](const Fit& fit, char32_t cp) { return fit.code_point < cp; });
  if (it != std::end(kFits) && it->code_point == c) {
    return it->fit;
  }
  if (c >= kLatinBaseFirst && c < kLatinBaseFirst + kLatinBase.size() &&
      kLatinBase[c - kLatinBaseFirst] != '.') {
    return kLatinBase.substr(c - kLatinBaseFirst, 1);
  }
  if (IsHorizontalLine(c)) {
    return "-";
  }
  if (IsVerticalLine(c)) {
    return "|";
  }
  if (c >= 0x2500 && c <= 0x257F) {
    return "+";  // corners, tees and crosses
  }
  return "?";
}

// Appends `c` in `target`, or its best fit (counted once).
void Encode(int32_t c, Target target, std::string& out, int* replaced) {
  if (c >= 0) {
    const int byte = ExactByte(static_cast<char32_t>(c), target);
    if (byte >= 0) {
      out += static_cast<char>(byte);
      return;
    }
  }
  if (replaced != nullptr) {
    ++*replaced;
  }
  if (c < 0) {
    out += '?';
    return;
  }
  const std::string_view fit = FitOf(static_cast<char32_t>(c));
  size_t pos = 0;
  while (pos < fit.size()) {
    const int byte = ExactByte(static_cast<char32_t>(DecodeUtf8(fit, &pos)), target);
    out += byte >= 0 ? static_cast<char>(byte) : '?';
  }
}

std::string FromUtf8(std::string_view utf8, Target target, int* replaced) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    Encode(DecodeUtf8(utf8, &pos), target, out, replaced);
  }
  return out;
}

}  // namespace

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t Cp437ToUnicode(unsigned char byte) {
  return byte < 0x80 ? byte : kCp437High[byte - 0x80];
}

unsigned char UnicodeToCp437(char32_t code_point) {
  const int byte = ExactByte(code_point, Target::kCp437);
  return byte < 0 ? 0 : static_cast<unsigned char>(byte);
}

std::string Utf8ToCp437(std::string_view utf8, int* replaced) {
  return FromUtf8(utf8, Target::kCp437, replaced);
}

std::string Utf8ToAnsi(std::string_view utf8, int* replaced) {
  return FromUtf8(utf8, Target::kAnsi, replaced);
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    AppendUtf8(Cp437ToUnicode(static_cast<unsigned char>(ch)), out);
  }
  return out;
}

char32_t AnsiToUnicode(unsigned char byte) {
  return AnsiUpperToUnicode(byte);
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char ch : ansi) {
    AppendUtf8(AnsiToUnicode(static_cast<unsigned char>(ch)), out);
  }
  return out;
}

std::string AnsiToOem(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (char ch : ansi) {
    Encode(static_cast<int32_t>(AnsiToUnicode(static_cast<unsigned char>(ch))), Target::kCp437, out,
           nullptr);
  }
  return out;
}

std::string OemToAnsi(std::string_view oem) {
  std::string out;
  out.reserve(oem.size());
  for (char ch : oem) {
    Encode(static_cast<int32_t>(Cp437ToUnicode(static_cast<unsigned char>(ch))), Target::kAnsi, out,
           nullptr);
  }
  return out;
}

}  // namespace platform::codepage
