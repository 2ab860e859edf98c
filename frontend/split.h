// Cutting one large text into pieces that separate runs of the engine can translate at once.
//
// A piece may start only where the reader ends a paragraph anyway: at a line that follows one
// or more blank lines. There the engine has finished its sentence and its output line, so the
// joined English of the pieces is the English of one run over the whole text. A text without
// blank lines is never cut. Nothing else is a place to cut: a line break inside a paragraph
// belongs to a sentence that may go on, and the text given here is the reader's text, after
// the front end's settings header, which each piece gets afresh.
#ifndef FRONTEND_SPLIT_H_
#define FRONTEND_SPLIT_H_

#include <string_view>
#include <vector>

namespace frontend {

// `text` cut into at most `pieces` consecutive parts of about equal size, each (but the first)
// starting at a paragraph's first line; the parts joined give `text` again. A cut is placed at
// the paragraph start nearest to each ideal boundary; parts smaller than `min_piece_bytes` are
// not made. Gives one part (the whole text) when no cut is possible or worth it.
std::vector<std::string_view> CutAtParagraphs(std::string_view text, int pieces,
                                              size_t min_piece_bytes);

// Where paragraphs start: 0-based offsets of each line that follows at least one blank line (a
// line that is empty, or holds a lone CR) after some text, so never the first text of all.
std::vector<size_t> ParagraphStarts(std::string_view text);

}  // namespace frontend

#endif  // FRONTEND_SPLIT_H_
