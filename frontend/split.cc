/*
 * Finds where paragraphs start and picks cuts among those places, one near each even boundary.
 * Unsuitable cuts are dropped, so fewer parts than asked may come back. The parts are views into
 * the caller's text, which must outlive them.
 */
#include "frontend/split.h"

#include <algorithm>

namespace frontend {

std::vector<size_t> ParagraphStarts(std::string_view text) {
  std::vector<size_t> starts;
  bool after_blank = false;
  bool after_text = false;  // a piece of nothing but blank lines would be a run of its own
  size_t line = 0;
  while (line < text.size()) {
    const size_t newline = text.find('\n', line);
    const size_t end = newline == std::string_view::npos ? text.size() : newline;
    const std::string_view content = text.substr(line, end - line);
    // With CR LF line ends the CR is still in `content`. A line of spaces is not blank.
    const bool blank = content.empty() || content == "\r";
    // For "a\n\nb" this records 3, the offset of "b".
    if (!blank && after_blank && after_text) {
      starts.push_back(line);
    }
    after_blank = blank;
    after_text = after_text || !blank;
    if (newline == std::string_view::npos) {
      break;
    }
    line = newline + 1;
  }
  return starts;
}

std::vector<std::string_view> CutAtParagraphs(std::string_view text, int pieces,
                                              size_t min_piece_bytes) {
  // The size limits the count: 10,000 bytes with a minimum of 3,000 give at most 3 parts, even if
  // 8 are asked for.
  const size_t wanted =
      std::max<size_t>(1, std::min<size_t>(pieces < 1 ? 1 : static_cast<size_t>(pieces),
                                           text.size() / std::max<size_t>(min_piece_bytes, 1)));
  std::vector<std::string_view> parts;
  if (wanted <= 1) {
    parts.push_back(text);
    return parts;
  }
  const std::vector<size_t> starts = ParagraphStarts(text);
  std::vector<size_t> cuts;
  for (size_t k = 1; k < wanted; ++k) {
    const size_t ideal = text.size() * k / wanted;
    // The paragraph start nearest to the ideal boundary, after the previous cut.
    const auto after = std::lower_bound(starts.begin(), starts.end(), ideal);
    size_t best = std::string_view::npos;
    // The nearest start is either the first at or after the boundary or the one before it; end()
    // stands for a missing candidate. On a tie the later start stays.
    for (auto it : {after, after == starts.begin() ? starts.end() : after - 1}) {
      if (it == starts.end()) {
        continue;
      }
      const size_t distance = *it > ideal ? *it - ideal : ideal - *it;
      const size_t best_distance =
          best == std::string_view::npos ? 0 : (best > ideal ? best - ideal : ideal - best);
      if (best == std::string_view::npos || distance < best_distance) {
        best = *it;
      }
    }
    const size_t previous = cuts.empty() ? 0 : cuts.back();
    // The order test comes before the subtraction, which would wrap around for unsigned sizes. A
    // dropped cut just leaves a longer part.
    if (best == std::string_view::npos || best <= previous || best - previous < min_piece_bytes ||
        text.size() - best < min_piece_bytes) {
      continue;
    }
    cuts.push_back(best);
  }
  size_t from = 0;
  for (const size_t cut : cuts) {
    parts.push_back(text.substr(from, cut - from));
    from = cut;
  }
  parts.push_back(text.substr(from));
  return parts;
}

}  // namespace frontend
