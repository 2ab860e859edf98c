#include "engine/lexicon/english_forms.h"

#include <string>
#include <unordered_map>

#include "platform/os/files.h"

namespace lexicon {
namespace {

// Keyed by the kind's letter and the word ("Pmonarch"); a few thousand forms.
std::unordered_map<std::string, std::string>& Table() {
  static std::unordered_map<std::string, std::string> table;
  return table;
}

std::string_view NextField(std::string_view& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    line = std::string_view();
    return std::string_view();
  }
  line.remove_prefix(start);
  const size_t end = line.find_first_of(" \t");
  const std::string_view field = line.substr(0, end);
  line = end == std::string_view::npos ? std::string_view() : line.substr(end);
  return field;
}

}  // namespace

int SetEnglishForms(std::string_view bytes) {
  auto& table = Table();
  table.clear();
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const std::string_view kind = NextField(line);
    const std::string_view word = NextField(line);
    const std::string_view form = NextField(line);
    const bool known_kind = kind == "P" || kind == "D" || kind == "N" || kind == "C";
    // A form longer than an engine text could not be written into a slot whole.
    if (!known_kind || word.empty() || form.empty() || !NextField(line).empty() ||
        form.size() > 255) {
      continue;
    }
    table.emplace(std::string(kind) + std::string(word), std::string(form));
  }
  return static_cast<int>(table.size());
}

void LoadEnglishForms(std::string_view directory) {
  std::string bytes;
  if (!platform::files::ReadWholeFile(std::string(directory) + std::string(kEnglishFormsFile),
                                      &bytes)
           .ok()) {
    bytes.clear();
  }
  SetEnglishForms(bytes);
}

void ClearEnglishForms() {
  Table().clear();
}

core::Text FindEnglishForm(EnglishFormKind kind, std::string_view word) {
  const auto& table = Table();
  if (table.empty()) {
    return core::Text();
  }
  std::string key(1, static_cast<char>(kind));
  key += word;
  const auto found = table.find(key);
  return found == table.end() ? core::Text() : core::Text(found->second);
}

}  // namespace lexicon
