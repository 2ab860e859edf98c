#include "engine/driver/tokens.h"

#include <algorithm>

namespace driver {
namespace {

bool IsOpeningMark(unsigned char c) {
  switch (c) {
    case '"': case '\'': case '(': case '-': case '<': case '[': case '{': case 0xA8: case 0xAD:
      return true;
    default:
      return false;
  }
}

bool IsTrailingMark(unsigned char c) {
  switch (c) {
    case '!': case '"': case '\'': case ')': case ',': case '-': case '.': case ':': case ';':
    case '>': case '?': case ']': case '}':
      return true;
    default:
      return false;
  }
}

// The opener that lets a closing bracket stay with its word, or 0 for the other marks.
unsigned char OpenerOf(unsigned char c) {
  switch (c) {
    case '}': return '{';
    case ']': return '[';
    case ')': return '(';
    case '>': return '<';
    default: return 0;
  }
}

}  // namespace

Text NextToken(const Text& text) {
  if (text.empty()) {
    return Text();
  }
  if (IsOpeningMark(text[0])) {
    return text.Substr(0, 1);
  }
  int end = 0;  // 1-based position of the token's last character
  while (end < text.size() && text[end] > 32) {
    ++end;
  }
  // The first character always belongs to the token, also when it is white space: an empty
  // token would leave a caller that cuts tokens off the front of a text cutting nothing, for
  // ever.
  end = std::max(end, 1);
  while (end >= 2) {
    const unsigned char c = text[end - 1];
    if (!IsTrailingMark(c)) {
      break;
    }
    const unsigned char opener = OpenerOf(c);
    if (opener != 0) {
      const int open_index = text.Find(static_cast<char>(opener));
      if (open_index >= 0 && open_index + 1 < end) {
        break;
      }
    }
    --end;
  }
  return text.Substr(0, end);
}

}  // namespace driver
