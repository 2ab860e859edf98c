// Codes inside a line of plain text that are markup, not words: the tags and style codes of
// subtitles (<i>, </i>, <font color="...">, {\an8}) and the placeholders of program messages
// (%s, %1$d, {name}). They are kept as marks, so the engine never sees them and they come back
// unchanged beside the words they stood by.
#ifndef FRONTEND_DOCUMENTS_INLINE_CODES_H_
#define FRONTEND_DOCUMENTS_INLINE_CODES_H_

#include <string_view>

#include "frontend/documents/segment.h"

namespace documents {

enum class InlineCodes { kSubtitle, kMessage };

// Adds `line` to `segment`: its words as text, its codes as marks (an opening tag opens a pair,
// a closing one closes it, every other code stands alone).
void AddWithInlineCodes(std::string_view line, InlineCodes codes, Segment* segment);

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_INLINE_CODES_H_
