// The layout of a plain text: which lines stand alone and which are one paragraph broken at a
// fixed width, so that the English keeps the line structure of the Spanish.
//
// The text is cut into blocks at blank lines. Inside a block a line stands alone when it ends a
// sentence (. ! ? : ; or an ellipsis, before any closing quotes or brackets), when the next line
// starts with a list mark (a bullet or dash, "1." or "2)" or "a)", "#" or ">"), when the next
// line is indented differently, or when the next line's first word would have fitted on it:
// short lines (verse, addresses, headings, table rows) were broken by hand. The other line
// breaks were made by wrapping at a fixed width; those lines are one paragraph, and their
// English is wrapped again at the width of the Spanish block. Blank lines, indentation, list
// marks, trailing blanks and line ends are copied as they are, and nothing is added at the end.
// A byte-order mark is a character of the text like any other (the engine never sees it), so a
// piece cut from the middle of a text has the layout it has there.
// Inside a line, a tab or a run of blanks separates the texts on either side as a column does.
#ifndef FRONTEND_LAYOUT_H_
#define FRONTEND_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// One paragraph of the layout: its segments, and what stands around them.
struct LayoutParagraph {
  std::string prefix;  // the first line's indentation and list mark, as written
  std::string indent;  // the indentation of its other lines, as written
  size_t first_segment = 0;
  size_t segment_count = 0;
  std::vector<std::string> separators;  // separators[k] stands before segment first + k + 1
  size_t width = 0;  // the width its Spanish was wrapped at; 0 when it was on one line
  std::string end;   // the blanks after the last line's text, and its line end
};

struct Layout {
  std::vector<std::string> segments;  // the text to translate, in order
  // The text as verbatim pieces (blank lines) and paragraphs; `order` says which comes when.
  std::vector<std::string> verbatim;
  std::vector<LayoutParagraph> paragraphs;
  std::vector<int> order;  // >= 0: paragraphs[n]; < 0: verbatim[-n - 1]
};

Layout CutLayout(std::string_view text);

struct AssembleOptions {
  int wrap = 0;               // > 0: every paragraph wrapped at this many columns
  bool running_text = false;  // a paragraph's English on one line, whatever its Spanish width
  bool crlf = false;          // every line end CR LF
};

// The English text: `english[n]` in place of `layout.segments[n]`.
std::string AssembleLayout(const Layout& layout, const std::vector<std::string>& english,
                           const AssembleOptions& options);

}  // namespace frontend

#endif  // FRONTEND_LAYOUT_H_
