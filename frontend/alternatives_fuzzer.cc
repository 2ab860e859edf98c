// Fuzz target for the reading choice and the quote marks of the front end (alternatives.h): the
// bytes are an English text as the engine writes it, cut in two at a place the first byte
// chooses. Bytes from 0x80 to 0xBF after the first pick words of a small vocabulary of the
// engine's groups, marks and line ends, so that groups meet across the cut; the other bytes
// stand for themselves. How to build and run it: docs/fuzzing.md.
//
// What must hold for any text: where AlternativesStayApart says the cut keeps the pieces apart,
// the readings of the whole are the readings of the pieces joined (what a join of pieces
// translated apart would rely on); FirstAlternatives adds no line end; a text without a group is
// left as it is; and quote marks handed to the engine as plain quotes come back as they were
// when the English keeps them all.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/alternatives.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// clang-format off
constexpr std::string_view kWords[] = {
    "he/she/it/you", "He/she/it/you", "to",     "To",        "him/her/it/you/them",
    "to/at",         "have/has",      "is/are", "him/you/it", "most/more",
    "i/he/she/you",  "is",            "was",    "the",       ".",
    ",",             " ",             "\n",     "\n\n",      "\r\n",
    "\"",            "\xC2\xAB",      "\xC2\xBB", "\xE2\x80\x9C", "\xE2\x80\x9D",
    "(",             ")",             "[word]", "1/2",       "a/b",
    "It ends.",      "goes",
};
// clang-format on

size_t Count(std::string_view text, char c) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  std::string text;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] >= 0x80 && data[i] < 0xC0) {
      text += kWords[(data[i] - 0x80) % std::size(kWords)];
      if (data[i] & 1) {
        text += ' ';
      }
    } else {
      text += static_cast<char>(data[i]);
    }
  }
  const size_t cut = text.empty() ? 0 : data[0] % (text.size() + 1);
  const std::string_view left = std::string_view(text).substr(0, cut);
  const std::string_view right = std::string_view(text).substr(cut);

  const std::string whole = frontend::FirstAlternatives(text);
  if (frontend::AlternativesStayApart(left, right)) {
    Check(whole == frontend::FirstAlternatives(left) + frontend::FirstAlternatives(right),
          "the pieces a cut keeps apart read as the whole");
  }
  Check(Count(whole, '\n') <= Count(text, '\n'), "no line end is added");
  if (text.find('/') == std::string::npos) {
    Check(whole == text, "a text without a group is left as it is");
  }

  std::vector<std::string> marks;
  const std::string plain = frontend::QuotesForEngine(text, &marks);
  Check(Count(plain, '"') == marks.size(), "every quote mark becomes one plain quote");
  Check(frontend::RestoreQuotes(plain, marks) == text, "the quote marks come back as they were");
  return 0;
}
