// Writing English words into markup: the characters that would end text or an attribute value
// become entities.
#ifndef FRONTEND_DOCUMENTS_ESCAPE_H_
#define FRONTEND_DOCUMENTS_ESCAPE_H_

#include <string>
#include <string_view>

namespace documents {

// `utf8` with & < > and the attribute quote `quote` as entities; with `ascii_only`, every
// character beyond ASCII as a numeric character reference (for documents in another encoding).
std::string EscapeMarkup(std::string_view utf8, char quote, bool ascii_only);

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_ESCAPE_H_
