#include "frontend/documents/inline_codes.h"

#include <cctype>
#include <string>

namespace documents {
namespace {

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The length of a code at line[p], 0 when none starts there; `*kind` is -1 opening, 1 closing,
// 0 standalone.
size_t CodeAt(std::string_view line, size_t p, InlineCodes codes, int* kind) {
  *kind = 0;
  if (codes == InlineCodes::kSubtitle) {
    if (line[p] == '<') {
      const size_t close = line.find('>', p);
      const bool closing = p + 1 < line.size() && line[p + 1] == '/';
      if (close != std::string_view::npos && p + (closing ? 2 : 1) < line.size() &&
          IsLetter(line[p + (closing ? 2 : 1)])) {
        *kind = closing ? 1 : -1;
        return close - p + 1;
      }
    }
    if (line[p] == '{' && p + 1 < line.size() && line[p + 1] == '\\') {
      const size_t close = line.find('}', p);
      if (close != std::string_view::npos) return close - p + 1;
    }
    return 0;
  }
  if (line[p] == '%') {
    size_t q = p + 1;
    if (q < line.size() && line[q] == '%') return 2;
    while (q < line.size() && (std::isdigit(static_cast<unsigned char>(line[q])) ||
                               std::string_view("$-+ #.'l hzjtqL").find(line[q]) != std::string_view::npos)) {
      ++q;
    }
    if (q < line.size() && IsLetter(line[q]) && q - p <= 12) return q - p + 1;
    return 0;
  }
  if (line[p] == '{') {
    size_t q = p + 1;
    while (q < line.size() && (std::isalnum(static_cast<unsigned char>(line[q])) || line[q] == '_')) ++q;
    if (q < line.size() && line[q] == '}' && q > p + 1) return q - p + 1;
  }
  return 0;
}

}  // namespace

void AddWithInlineCodes(std::string_view line, InlineCodes codes, Segment* segment) {
  size_t words_begin = 0;
  for (size_t p = 0; p < line.size();) {
    int kind = 0;
    const size_t length = CodeAt(line, p, codes, &kind);
    if (length == 0) {
      ++p;
      continue;
    }
    segment->AddText(line.substr(words_begin, p - words_begin));
    std::string code(line.substr(p, length));
    if (kind < 0) {
      segment->Open(std::move(code));
    } else if (kind > 0) {
      segment->Close(std::move(code));
    } else {
      segment->Standalone(std::move(code));
    }
    p += length;
    words_begin = p;
  }
  segment->AddText(line.substr(words_begin));
}

}  // namespace documents
