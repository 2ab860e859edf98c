#include "frontend/documents/escape.h"

namespace documents {

std::string EscapeMarkup(std::string_view utf8, char quote, bool ascii_only) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"' && quote == '"') {
      out += "&quot;";
    } else if (c == '\'' && quote == '\'') {
      out += "&#39;";
    } else if (c >= 0x80 && ascii_only) {
      // One UTF-8 sequence as its code point.
      int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      unsigned code = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : length == 2 ? c & 0x1Fu : c;
      for (int k = 1; k < length && i + 1 < utf8.size(); ++k) {
        code = (code << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
      }
      out += "&#" + std::to_string(code) + ";";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace documents
