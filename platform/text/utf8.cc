#include "platform/text/utf8.h"

namespace platform::utf8 {

Decoded Decode(std::string_view text, size_t index) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(index);
  if (lead < 0x80) {
    return {lead, 1};
  }
  int length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code_point = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code_point = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code_point = lead & 0x07, minimum = 0x10000;
  } else {
    return {};
  }
  if (index + length > text.size()) {
    return {};
  }
  for (int i = 1; i < length; ++i) {
    if ((byte(index + i) & 0xC0) != 0x80) {
      return {};
    }
    code_point = code_point << 6 | (byte(index + i) & 0x3F);
  }
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return {};
  }
  return {code_point, length};
}

size_t FindInvalid(std::string_view text) {
  for (size_t index = 0; index < text.size();) {
    const Decoded decoded = Decode(text, index);
    if (decoded.length == 0) {
      return index;
    }
    index += decoded.length;
  }
  return std::string_view::npos;
}

}  // namespace platform::utf8
