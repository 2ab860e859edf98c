// Fuzz target for the paragraph cutter (split.h) and the layout (layout.h) that the pieces it
// cuts are translated with: the bytes after the first three are a text; byte 0 is the number of
// pieces asked for, bytes 1-2 the smallest piece (little-endian). How to build and run it:
// docs/fuzzing.md.
//
// What must hold for any text: the pieces joined give the text back, there are no more of them
// than asked, and each but the first starts at a paragraph start; each piece has the layout of
// its share of the whole: its segments, joined in order, are the whole text's, and with each
// segment as its own English the pieces' English joined is the whole text's; and a layout
// without joined lines gives the text back byte for byte.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/layout.h"
#include "frontend/split.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) {
    return 0;
  }
  const int pieces = data[0] % 16;
  const size_t min_piece = data[1] | (static_cast<size_t>(data[2]) << 8);
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);

  const std::vector<std::string_view> parts = frontend::CutAtParagraphs(text, pieces, min_piece);
  const std::vector<size_t> starts = frontend::ParagraphStarts(text);
  Check(!parts.empty(), "at least one piece");
  Check(parts.size() <= static_cast<size_t>(std::max(pieces, 1)), "no more pieces than asked");
  std::string joined;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) {
      Check(std::binary_search(starts.begin(), starts.end(), joined.size()),
            "a piece starts at a paragraph start");
    }
    joined += parts[k];
  }
  Check(joined == text, "the pieces joined give the text back");

  const frontend::Layout whole = frontend::CutLayout(text);
  const std::string whole_english = frontend::AssembleLayout(whole, whole.segments, {});
  const bool rewrapped =
      std::any_of(whole.paragraphs.begin(), whole.paragraphs.end(),
                  [](const frontend::LayoutParagraph& p) { return p.width > 0; });
  // Lines joined into a paragraph are wrapped again at the block's width, which gives them back
  // as they were only when they were wrapped at that width in the first place.
  if (!rewrapped) {
    Check(whole_english == text, "the layout gives the text back");
  }
  std::vector<std::string> segments;
  std::string pieces_english;
  for (std::string_view part : parts) {
    const frontend::Layout layout = frontend::CutLayout(part);
    pieces_english += frontend::AssembleLayout(layout, layout.segments, {});
    segments.insert(segments.end(), layout.segments.begin(), layout.segments.end());
  }
  Check(segments == whole.segments, "the pieces' segments are the whole text's");
  Check(pieces_english == whole_english, "the pieces' English joined is the whole text's");
  return 0;
}
