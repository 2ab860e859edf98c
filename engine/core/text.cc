#include "engine/core/text.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace core {

Text Text::FromBlock(const unsigned char* block) {
  Text text;
  if (block != nullptr) {
    // The length byte is at most 255, so at most 256 bytes move, exactly what the array holds.
    CopyTextBytes(text.bytes_, block, block[0] + 1u);
  }
  return text;
}

void Text::Assign(std::string_view s) {
  const size_t length = std::min<size_t>(s.size(), kMaxTextLength);
  // An empty view may carry no buffer at all, and memmove must not be handed a null pointer.
  if (length > 0) {
    CopyTextBytes(bytes_ + 1, s.data(), length);
  }
  bytes_[0] = static_cast<unsigned char>(length);
}

void Text::Truncate(int length) {
  if (length >= 0 && length < size()) {
    bytes_[0] = static_cast<unsigned char>(length);
  }
}

Text& Text::operator+=(std::string_view s) {
  const size_t room = kMaxTextLength - size();
  const size_t length = std::min(room, s.size());
  if (length > 0) {
    CopyTextBytes(bytes_ + 1 + size(), s.data(), length);
  }
  bytes_[0] = static_cast<unsigned char>(size() + length);
  return *this;
}

Text& Text::operator+=(char c) {
  if (size() < kMaxTextLength) {
    bytes_[size() + 1] = static_cast<unsigned char>(c);
    ++bytes_[0];
  }
  return *this;
}

int Text::Find(std::string_view part, int from) const {
  // A start equal to the size passes: an empty part is found there, any other gives -1. A negative
  // start would become a huge unsigned position.
  if (from < 0 || from > size()) {
    return -1;
  }
  const size_t found = view().find(part, from);
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

int Text::Find(char c, int from) const {
  return Find(std::string_view(&c, 1), from);
}

int Text::FindLast(std::string_view part) const {
  const size_t found = view().rfind(part);
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

Text Text::Substr(int index, int count) const {
  // string_view::substr throws for an index past the end, and a negative count turned unsigned
  // would take the whole rest.
  if (index < 0 || index >= size() || count <= 0) {
    return Text();
  }
  return Text(view().substr(index, count));
}

namespace {

// Apart, so that the call leaves the search below without one of its own.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
bool ContainsByte(char c, std::string_view whole) {
  return whole.find(c) != std::string_view::npos;
}

}  // namespace

bool Contains(std::string_view part, std::string_view whole) {
  if (part.empty() || part.size() > whole.size()) {
    return false;
  }
  if (part.size() == 1) {
    return ContainsByte(part[0], whole);
  }
  // The engine asks mostly for tags ("{VERB}") in entry texts full of "{", so a place must show
  // the part's first two characters before the rest is compared.
  const char first = part[0];
  const char second = part[1];
  const std::string_view rest = part.substr(2);
  const char* const text = whole.data();
  const size_t starts = whole.size() - part.size() + 1;  // places the part can start at
  // The rest of a tag is a few bytes: compared here, without a call, the search needs no
  // registers saved around one.
  const auto matches_at = [&](size_t i) {
    if (text[i] != first || text[i + 1] != second) {
      return false;
    }
    for (size_t k = 0; k < rest.size(); ++k) {
      if (text[i + 2 + k] != rest[k]) {
        return false;
      }
    }
    return true;
  };
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen places at a time: the bytes equal to the first character, and the bytes after them
  // equal to the second. Both loads stay inside the text: i + 16 < starts <= size - 1.
  const __m128i firsts = _mm_set1_epi8(first);
  const __m128i seconds = _mm_set1_epi8(second);
  const auto candidates_at = [&](size_t at) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 1));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(here, firsts), _mm_cmpeq_epi8(next, seconds))));
  };
  const auto match_among = [&](size_t at, unsigned candidates) {
    while (candidates != 0) {
      if (matches_at(at + static_cast<size_t>(__builtin_ctz(candidates)))) {
        return true;
      }
      candidates &= candidates - 1;
    }
    return false;
  };
  for (; i + 16 < starts; i += 16) {
    if (match_among(i, candidates_at(i))) {
      return true;
    }
  }
  // The places left (sixteen at most) in one more window, the one that ends at the last place,
  // or starts at the text's start when the text is shorter: tags are mostly a few dozen bytes
  // long, and a place at a time would cost more than the windows before. Both loads stay inside
  // the text: the window's last place is below starts <= size - 1, or the text has 17 bytes.
  if (whole.size() >= 17) {
    const size_t at = starts >= 16 ? starts - 16 : 0;
    const unsigned places = starts - at >= 16 ? 0xFFFFu : (1u << (starts - at)) - 1;
    return match_among(at, candidates_at(at) & places & ~((1u << (i - at)) - 1));
  }
#endif
  for (; i < starts; ++i) {
    if (matches_at(i)) {
      return true;
    }
  }
  return false;
}

Text LowerCase(const Text& text) {
  Text result = text;
  const unsigned char* table = kCaseTables.lower;
  for (int i = 0; i < result.size(); ++i) {
    result[i] = table[result[i]];
  }
  return result;
}

Text UpperCase(const Text& text) {
  Text result = text;
  const unsigned char* table = kCaseTables.upper;
  for (int i = 0; i < result.size(); ++i) {
    result[i] = table[result[i]];
  }
  return result;
}

Text Trim(const Text& text) {
  return Text(TrimView(text.view()));
}

std::string_view TrimView(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
  // letters would be trimmed as blanks.
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) {
    ++first;
  }
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) {
    --last;
  }
  return text.substr(first, last - first);
}

Text IntToText(int32_t value) {
  return Text(std::to_string(value));
}

void JoinWords(Text& text, const Text& word) {
  if (text.empty()) {
    text = word;
  } else {
    text += ' ';
    text += word;
  }
}

Text PadTo(const Text& text, int width) {
  // The upper bound lets the padding loop end: a full text drops further blanks, so a width above
  // 255 would never be reached.
  width = std::clamp(width, 0, kMaxTextLength);
  Text result = text;
  result.Truncate(width);
  while (result.size() < width) {
    result += ' ';
  }
  return result;
}

}  // namespace core
