#include "engine/core/tokens.h"

#include <algorithm>

namespace core {
namespace {

bool IsOpeningMark(unsigned char c) {
  switch (c) {
    case '"':
    case '\'':
    case '(':
    case '-':
    case '<':
    case '[':
    case '{':
    case 0xA8:
    case 0xAD:
      return true;
    default:
      return false;
  }
}

bool IsTrailingMark(unsigned char c) {
  switch (c) {
    case '!':
    case '"':
    case '\'':
    case ')':
    case ',':
    case '-':
    case '.':
    case ':':
    case ';':
    case '>':
    case '?':
    case ']':
    case '}':
      return true;
    default:
      return false;
  }
}

// The opener that lets a closing bracket stay with its word, or 0 for the other marks.
unsigned char OpenerOf(unsigned char c) {
  switch (c) {
    case '}':
      return '{';
    case ']':
      return '[';
    case ')':
      return '(';
    case '>':
      return '<';
    default:
      return 0;
  }
}

}  // namespace

Text NextToken(const Text& text) {
  return text.Substr(0, NextTokenLength(text.view()));
}

int NextTokenLength(std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  const auto at = [text](int index) { return static_cast<unsigned char>(text[index]); };
  if (IsOpeningMark(at(0))) {
    return 1;
  }
  const int size = static_cast<int>(text.size());
  int end = 0;  // 1-based position of the token's last character
  while (end < size && at(end) > 32) {
    ++end;
  }
  // The first character always belongs to the token, also when it is white space: an empty
  // token would leave a caller that cuts tokens off the front of a text cutting nothing, for
  // ever.
  end = std::max(end, 1);
  while (end >= 2) {
    const unsigned char c = at(end - 1);
    if (!IsTrailingMark(c)) {
      break;
    }
    const unsigned char opener = OpenerOf(c);
    if (opener != 0) {
      const size_t open_index = text.find(static_cast<char>(opener));
      if (open_index != std::string_view::npos && static_cast<int>(open_index) + 1 < end) {
        break;
      }
    }
    --end;
  }
  return end;
}

}  // namespace core
