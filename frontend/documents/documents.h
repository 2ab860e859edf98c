// Documents translated in their own format: which format a file is, and its translation with
// the format's reader (one module each: html.h, markdown.h, package.h, subrip.h, po.h). All of
// it works on bytes in memory, so a file, standard input and an upload are one case; plain
// text is the front end's own path and not handled here.
#ifndef FRONTEND_DOCUMENTS_DOCUMENTS_H_
#define FRONTEND_DOCUMENTS_DOCUMENTS_H_

#include <optional>
#include <string>
#include <string_view>

#include "frontend/documents/segment.h"
#include "platform/result.h"

namespace documents {

enum class Format { kText, kHtml, kMarkdown, kDocx, kOdt, kSubRip, kPo };

// "txt", "html", "md", "docx", "odt", "srt", "po" (as --format names them).
std::optional<Format> FormatNamed(std::string_view name);
const char* FormatName(Format format);

// The format of the file `path` ("-" or empty: no name) holding `bytes`. A chosen format wins;
// then the name's extension, which the content must bear out (a ".docx" that is no zip
// package, an ".html" without a tag are refused, the message saying why); then the content
// alone. Text is what nothing else claims.
platform::Result<Format> DetectFormat(std::string_view path, std::string_view bytes,
                                      std::optional<Format> chosen);

// The document `input` of `format` (not kText) with its words translated by `translate`. Fails
// with one line for input that is not a valid document of the format, or a failed translation.
platform::Result<std::string> TranslateDocument(Format format, std::string_view input,
                                                const Translator& translate);

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_DOCUMENTS_H_
