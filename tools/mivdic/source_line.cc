#include "tools/mivdic/source_line.h"

#include <utility>
#include <vector>

#include "platform/text/codepage.h"

namespace mivdic {
namespace {

constexpr std::string_view kSeparator = " | ";

// clang-format off
constexpr const char* kCodeNames[updater::kCodeCount] = {
    "pao", "pao1", "pao3", "gen", "num", "fun", "fn", "per",
    "tem", "tip", "pri", "med", "ult", "pre", "post", "com",
};
// clang-format on

// `utf8` in code page 437 when every character has a code there.
bool ExactCp437(std::string_view utf8, std::string* cp437) {
  int replaced = 0;
  *cp437 = platform::codepage::Utf8ToCp437(utf8, &replaced);
  return replaced == 0;
}

}  // namespace

// The blank test comes first, so line[0] is read just for a line with at least one character. A
// "#" after leading blanks does not make a comment.
bool IsCommentLine(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos || line[0] == '#';
}

platform::Result<updater::Entry> ParseSourceLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  // A control character would not survive the line written back: a CR before the line end is
  // taken for the line end itself, and none belongs in a dictionary's text or code.
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return platform::Status::Failure("a control character cannot be part of an entry");
    }
  }
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = line.find(kSeparator, start);
    parts.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + kSeparator.size();
  }
  if (parts.size() < 2 || parts.size() > 3) {
    return platform::Status::Failure("expected ENGLISH | SPANISH [| CODES]");
  }
  updater::Entry made;
  if (!ExactCp437(parts[0], &made.english)) {
    return platform::Status::Failure("the English text has a character that code page 437 lacks");
  }
  made.english = updater::UpperCaseAscii(made.english);
  if (!ExactCp437(parts[1], &made.spanish)) {
    return platform::Status::Failure("the Spanish field has a character that code page 437 lacks");
  }
  made.codes = std::string(updater::kCodeCount, ' ');
  std::string_view codes = parts.size() == 3 ? parts[2] : std::string_view();
  while (!codes.empty()) {
    const size_t end = codes.find(' ');
    const std::string_view item = codes.substr(0, end);
    codes = end == std::string_view::npos ? std::string_view() : codes.substr(end + 1);
    if (item.empty()) {
      continue;
    }
    const size_t equals = item.find('=');
    const std::string_view name = item.substr(0, equals);
    size_t field = 0;
    while (field < updater::kCodeCount && name != kCodeNames[field]) {
      ++field;
    }
    if (equals == std::string_view::npos || field == updater::kCodeCount) {
      return platform::Status::Failure("unknown code field \"" + std::string(item) + "\"");
    }
    std::string value;
    if (!ExactCp437(item.substr(equals + 1), &value) || value.size() != 1) {
      return platform::Status::Failure("the code field " + std::string(name) +
                                       " needs one character");
    }
    made.codes[field] = value[0];
  }
  if (made.english.find('|') != std::string::npos || made.spanish.find('|') != std::string::npos) {
    return platform::Status::Failure("\"|\" cannot be part of a text");
  }
  if (platform::Status problem = updater::EntryProblem(made); !problem.ok()) {
    return problem;
  }
  return made;
}

std::string SourceLine(const updater::Entry& entry) {
  std::string line = platform::codepage::Cp437ToUtf8(entry.english) + std::string(kSeparator) +
                     platform::codepage::Cp437ToUtf8(entry.spanish);
  std::string codes;
  for (size_t i = 0; i < updater::kCodeCount && i < entry.codes.size(); ++i) {
    if (entry.codes[i] != ' ') {
      codes += (codes.empty() ? "" : " ") + std::string(kCodeNames[i]) + "=" +
               platform::codepage::Cp437ToUtf8(entry.codes.substr(i, 1));
    }
  }
  if (!codes.empty()) {
    line += std::string(kSeparator) + codes;
  }
  return line;
}

}  // namespace mivdic
