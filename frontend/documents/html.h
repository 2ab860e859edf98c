// HTML and XHTML documents translated in place: the text of elements and of the attributes a
// reader sees (title, alt, placeholder, aria-label, the value of a button input) becomes
// English, every other byte stays as it was.
//
// libxml2's HTML parser reads the document (any encoding it declares); the bytes between the
// places it reports are copied, so tags, entities, comments and blanks outside the translated
// words never change. Left alone: script, style, code, pre, kbd, samp, var, textarea and every
// element marked translate="no", with all they hold. Each block (paragraph, heading, list item,
// cell, title...) is one segment; inline elements (b, i, a, span...) are its marks. lang="es"
// (or es-XX) becomes "en". English characters the document's encoding lacks are written as
// character references.
#ifndef FRONTEND_DOCUMENTS_HTML_H_
#define FRONTEND_DOCUMENTS_HTML_H_

#include <string>
#include <string_view>

#include "frontend/documents/segment.h"

namespace documents {

// Fails when the input is no HTML (no element at all, or bytes the
// parser refuses) or the translation failed.
platform::Result<std::string> TranslateHtml(std::string_view input, const Translator& translate);

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_HTML_H_
