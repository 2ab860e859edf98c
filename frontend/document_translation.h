// A file, standard input or an upload translated in its own format (frontend/documents): the
// format chosen or found, the words of a document handed to the engine in one run, the
// document written back around their English. Plain text takes the reader's path
// (TranslateForReader in frontend/translate.h).
#ifndef FRONTEND_DOCUMENT_TRANSLATION_H_
#define FRONTEND_DOCUMENT_TRANSLATION_H_

#include <string>
#include <string_view>
#include <vector>

#include "frontend/documents/documents.h"
#include "frontend/options.h"
#include "frontend/translate.h"

namespace frontend {

// The format of `options.input` holding `bytes`: --format, else the name and the content.
platform::Result<documents::Format> FormatOf(const Options& options, std::string_view bytes);

// Whether the input is a document by --format or its name alone (a large one is never cut).
bool NamedAsDocument(const Options& options);

// A translator over the engine: all the texts in one run (TranslateSegments), one English text
// for each. Notes of the engine are added to `*messages`.
documents::Translator EngineTranslator(const Options& options, const std::string& program_path,
                                       std::vector<std::string>* messages);

// `bytes` translated in `format`; a failure is a failed `status` saying why.
Outcome TranslateInFormat(const Options& options, documents::Format format, std::string_view bytes,
                          const std::string& program_path);

}  // namespace frontend

#endif  // FRONTEND_DOCUMENT_TRANSLATION_H_
