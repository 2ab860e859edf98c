// Markdown (CommonMark, with tables) translated in place: the words of paragraphs, headings,
// list items, table cells and link and image texts become English; code spans, code blocks,
// link targets, HTML blocks and a front matter block (between "---" lines at the top) stay
// as written, as does every byte of markup.
//
// md4c reads the document and reports where each run of words lies in it; the markup between
// the runs of a block (emphasis, a link's brackets and target, a code span, a line end with
// the prefix of its next line) is a mark of the block's segment. A line end inside a
// paragraph goes back at the same place in proportion, so a wrapped paragraph stays wrapped.
#ifndef FRONTEND_DOCUMENTS_MARKDOWN_H_
#define FRONTEND_DOCUMENTS_MARKDOWN_H_

#include <string>
#include <string_view>

#include "frontend/documents/segment.h"

namespace documents {

platform::Result<std::string> TranslateMarkdown(std::string_view input,
                                                const Translator& translate);

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_MARKDOWN_H_
