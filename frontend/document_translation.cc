#include "frontend/document_translation.h"

namespace frontend {

platform::Result<documents::Format> FormatOf(const Options& options, std::string_view bytes) {
  std::optional<documents::Format> chosen;
  if (options.format) chosen = documents::FormatNamed(*options.format);
  return documents::DetectFormat(options.input == "-" ? std::string() : options.input, bytes,
                                 chosen);
}

bool NamedAsDocument(const Options& options) {
  const platform::Result<documents::Format> format = FormatOf(options, std::string_view());
  return !format.ok() || *format != documents::Format::kText;
}

documents::Translator EngineTranslator(const Options& options, const std::string& program_path,
                                       std::vector<std::string>* messages) {
  return [options, program_path, messages](const std::vector<std::string>& spanish)
             -> platform::Result<std::vector<std::string>> {
    Outcome outcome = TranslateSegments(options, spanish, program_path);
    for (std::string& message : outcome.messages) messages->push_back(std::move(message));
    if (!outcome.status.ok() || outcome.partial) {
      return platform::Status::Failure(outcome.status.message().empty() ? "the translation failed"
                                                                        : outcome.status.message());
    }
    return std::move(outcome.segments);
  };
}

Outcome TranslateInFormat(const Options& options, documents::Format format, std::string_view bytes,
                          const std::string& program_path) {
  if (format == documents::Format::kText) {
    return TranslateForReader(options, bytes, program_path);
  }
  Outcome outcome;
  const documents::Translator translate = EngineTranslator(options, program_path, &outcome.messages);
  platform::Result<std::string> translated = documents::TranslateDocument(format, bytes, translate);
  if (!translated.ok()) {
    outcome.status = platform::Status::Failure(
        (options.input == "-" ? std::string("standard input") : options.input) + ": " +
        translated.status().message());
    return outcome;
  }
  outcome.english = *std::move(translated);
  return outcome;
}

}  // namespace frontend
