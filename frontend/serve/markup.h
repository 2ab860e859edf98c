// The text of an HTML fragment, cut from its markup so that only the text is translated and
// every tag, attribute and comment comes back as it was. The text of <script> and <style> is
// markup too; character references are read in the text and written back as needed.
#ifndef FRONTEND_SERVE_MARKUP_H_
#define FRONTEND_SERVE_MARKUP_H_

#include <string>
#include <string_view>
#include <vector>

namespace serve {

struct HtmlPiece {
  bool is_text = false;  // text to translate (references decoded); otherwise markup as it was
  std::string content;
};

std::vector<HtmlPiece> SplitHtml(std::string_view html);

// The fragment again, each text piece replaced by the next of `translations` (escaped), in
// order; there is one translation per text piece.
std::string JoinHtml(const std::vector<HtmlPiece>& pieces,
                     const std::vector<std::string>& translations);

// `english` with the blanks and line ends that `original` has at its start and end, and none
// of its own: the engine's target ends with a line end whether the text did or not.
std::string WithSpacingOf(std::string_view original, std::string_view english);

}  // namespace serve

#endif  // FRONTEND_SERVE_MARKUP_H_
