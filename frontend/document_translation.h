// A file, standard input or an upload translated in its own format (frontend/documents): the
// format chosen or found, the words of a document handed to the engine in one run, the
// document written back around their English. Plain text takes the reader's path
// (frontend/alternatives.h) as before.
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
bool FormatOf(const Options& options, std::string_view bytes, documents::Format* format,
              std::string* error);

// Whether the input is a document by --format or its name alone (a large one is never cut).
bool NamedAsDocument(const Options& options);

// A translator over the engine: the texts go in one run as paragraphs of their own (blank lines
// between them) and come back in the same order; when the engine's English does not have as
// many paragraphs, each text is translated by itself. Notes of the engine are added to
// `*messages`.
documents::Translator EngineTranslator(const Options& options, const std::string& program_path,
                                       std::vector<std::string>* messages);

// `bytes` translated in `format`; a failure is exit_code 1 with `error` saying why.
Outcome TranslateInFormat(const Options& options, documents::Format format, std::string_view bytes,
                          const std::string& program_path);

}  // namespace frontend

#endif  // FRONTEND_DOCUMENT_TRANSLATION_H_
