// Gettext message catalogues (.po, .pot): every message without a translation gets the English
// of its msgid (and of its msgid_plural for the plural forms) and the flag "fuzzy", so that a
// translator reviews it; messages already translated, obsolete ones (#~) and the header are
// copied byte for byte, as is every other line.
//
// Each line of a msgid is one segment; printf-style and {name} placeholders are marks. A
// message whose English is its Spanish (a name, a number) is left untranslated: gettext shows
// the msgid for it anyway. The catalogue must be UTF-8 (or ASCII), as its header says.
#ifndef FRONTEND_DOCUMENTS_PO_H_
#define FRONTEND_DOCUMENTS_PO_H_

#include <string>
#include <string_view>

#include "frontend/documents/segment.h"

namespace documents {

// Fails naming the line for a line that is no PO syntax (an unknown keyword, a
// string without its closing quote) or a header without a Content-Type, or with a charset
// other than UTF-8.
platform::Result<std::string> TranslatePo(std::string_view input, const Translator& translate);

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_PO_H_
