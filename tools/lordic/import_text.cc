#include "tools/lordic/import_text.h"

#include "platform/text/codepage.h"

namespace lordic {

std::string LowerCaseUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c + ('a' - 'A'));
      continue;
    }
    // U+00C0 to U+00DE are the Latin-1 capitals (U+00D7 is the multiplication sign); their small
    // letters are 0x20 above them, which in UTF-8 stays within the same two-byte lead 0xC3.
    if (c == 0xC3 && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) {
        out += static_cast<char>(c);
        out += static_cast<char>(next + 0x20);
        ++i;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

std::optional<core::Text> ExactCp437(std::string_view utf8) {
  int replaced = 0;
  const std::string cp437 = platform::codepage::Utf8ToCp437(utf8, &replaced);
  if (replaced != 0 || cp437.size() > static_cast<size_t>(core::kMaxTextLength)) {
    return std::nullopt;
  }
  return core::Text(cp437);
}

std::string BestFitUtf8(std::string_view utf8) {
  return platform::codepage::Cp437ToUtf8(platform::codepage::Utf8ToCp437(utf8));
}

int Cp437Length(std::string_view utf8) {
  return static_cast<int>(platform::codepage::Utf8ToCp437(utf8).size());
}

}  // namespace lordic
