#include "frontend/document_translation.h"

#include "frontend/alternatives.h"

namespace frontend {
namespace {

// The paragraphs of the engine's English: runs of lines parted by blank lines, each as one line.
std::vector<std::string> Paragraphs(std::string_view english) {
  std::vector<std::string> paragraphs;
  std::string current;
  bool open = false;
  size_t start = 0;
  while (start <= english.size()) {
    const size_t newline = english.find('\n', start);
    std::string_view line = english.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
    if (blank) {
      if (open) paragraphs.push_back(current);
      current.clear();
      open = false;
    } else {
      const size_t first = line.find_first_not_of(" \t");
      const size_t last = line.find_last_not_of(" \t");
      if (open) current += ' ';
      current += line.substr(first, last - first + 1);
      open = true;
    }
    if (newline == std::string_view::npos) break;
    start = newline + 1;
  }
  if (open) paragraphs.push_back(current);
  return paragraphs;
}

std::string OneLine(const std::string& text) {
  std::string line = text;
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return line;
}

}  // namespace

bool FormatOf(const Options& options, std::string_view bytes, documents::Format* format,
              std::string* error) {
  std::optional<documents::Format> chosen;
  if (options.format) chosen = documents::FormatNamed(*options.format);
  return documents::DetectFormat(options.input == "-" ? std::string() : options.input, bytes,
                                 chosen, format, error);
}

bool NamedAsDocument(const Options& options) {
  documents::Format format = documents::Format::kText;
  std::string error;
  return !FormatOf(options, std::string_view(), &format, &error) ||
         format != documents::Format::kText;
}

documents::Translator EngineTranslator(const Options& options, const std::string& program_path,
                                       std::vector<std::string>* messages) {
  return [options, program_path, messages](const std::vector<std::string>& spanish,
                                            std::vector<std::string>* english, std::string* error) {
    auto run = [&](const std::string& text, std::string* out) {
      Outcome outcome = TranslateForReader(options, text, program_path);
      for (std::string& message : outcome.messages) messages->push_back(std::move(message));
      if (outcome.exit_code != 0 || outcome.partial) {
        *error = outcome.error.empty() ? "the translation failed" : outcome.error;
        return false;
      }
      *out = std::move(outcome.english);
      return true;
    };
    std::string joined;
    for (const std::string& text : spanish) {
      joined += OneLine(text);
      joined += "\n\n";
    }
    std::string whole;
    if (!run(joined, &whole)) return false;
    std::vector<std::string> paragraphs = Paragraphs(whole);
    if (paragraphs.size() == spanish.size()) {
      *english = std::move(paragraphs);
      return true;
    }
    english->clear();
    for (const std::string& text : spanish) {
      std::string one;
      if (!run(OneLine(text), &one)) return false;
      std::vector<std::string> parts = Paragraphs(one);
      std::string line;
      for (const std::string& part : parts) line += (line.empty() ? "" : " ") + part;
      english->push_back(line);
    }
    return true;
  };
}

Outcome TranslateInFormat(const Options& options, documents::Format format, std::string_view bytes,
                          const std::string& program_path) {
  if (format == documents::Format::kText) {
    return TranslateForReader(options, bytes, program_path);
  }
  Outcome outcome;
  const documents::Translator translate = EngineTranslator(options, program_path, &outcome.messages);
  std::string error;
  if (!documents::TranslateDocument(format, bytes, translate, &outcome.english, &error)) {
    outcome.exit_code = 1;
    outcome.english.clear();
    outcome.error = (options.input == "-" ? std::string("standard input") : options.input) + ": " + error;
  }
  return outcome;
}

}  // namespace frontend
