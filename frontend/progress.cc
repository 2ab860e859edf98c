/*
 * Formats the progress line from counters handed in, and counts the words of a text. Nothing is
 * kept between calls, so the speed shown is the average over the whole elapsed time, not the
 * latest pace.
 */
#include "frontend/progress.h"

#include <cmath>

namespace frontend {
namespace {

// 41250 as "41,250".
std::string WithThousands(int64_t value) {
  // The sign is set aside, or -123 would become "-,123".
  std::string digits = std::to_string(value < 0 ? -value : value);
  // Goes from right to left so that an insertion does not move the places still to come: 1234567
  // gets commas at 4, then at 1.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<size_t>(i), ",");
  }
  return (value < 0 ? "-" : "") + digits;
}

// 754 seconds as "12:34", 4000 as "1:06:40".
std::string Duration(int64_t seconds) {
  const int64_t hours = seconds / 3600;
  const int64_t minutes = seconds / 60 % 60;
  const int64_t rest = seconds % 60;
  auto two = [](int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (hours > 0) {
    return std::to_string(hours) + ":" + two(minutes) + ":" + two(rest);
  }
  return std::to_string(minutes) + ":" + two(rest);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string ProgressLine(const ProgressCounts& counts, double elapsed_seconds) {
  std::string line = std::to_string(counts.files_done) + "/" + std::to_string(counts.files_total) +
                     (counts.files_total == 1 ? " file" : " files");
  // Also keeps both divisions below from dividing by zero.
  if (counts.words_done <= 0 || elapsed_seconds <= 0) {
    return line + ", --:-- left";
  }
  const double rate = static_cast<double>(counts.words_done) / elapsed_seconds;
  const int64_t left_words =
      counts.words_total > counts.words_done ? counts.words_total - counts.words_done : 0;
  // Rounded up, so "0:00" appears only when no words are left.
  const auto left_seconds = static_cast<int64_t>(std::ceil(static_cast<double>(left_words) / rate));
  return line + ", " + WithThousands(static_cast<int64_t>(rate)) + " words/s, " +
         Duration(left_seconds) + " left";
}

int64_t CountWords(std::string_view text) {
  int64_t words = 0;
  bool in_word = false;
  for (const char c : text) {
    const bool blank = IsBlank(c);
    // Counted at its first character, so a word that ends with the text needs no closing step.
    if (!blank && !in_word) {
      ++words;
    }
    in_word = !blank;
  }
  return words;
}

}  // namespace frontend
