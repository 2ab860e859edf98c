#include "editors/mivadd/transfer.h"

#include <cstdio>
#include <optional>

#include "editors/common/transfer_command.h"
#include "editors/mivadd/dialog.h"
#include "editors/mivadd/user_files.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

namespace mivadd {
namespace codepage = platform::codepage;

namespace {

constexpr uint32_t kCommandBits = 3u << 18;

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

bool ParseHex(std::string_view text, uint32_t* value) {
  if (text.empty() || text.size() > 8) {
    return false;
  }
  *value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) {
      return false;
    }
    *value = *value << 4 | static_cast<uint32_t>(digit);
  }
  return true;
}

}  // namespace

std::string ExportText(const Editor& editor) {
  std::string text;
  for (const common::ENTRY& entry : editor.model.entries) {
    text += codepage::AnsiToUtf8(entry.english) + "\t" + codepage::AnsiToUtf8(entry.spanish) +
            "\t" + Hex(entry.info & ~kCommandBits) + "\n";
  }
  return text;
}

int ImportText(std::string_view utf8, Editor* editor, std::vector<std::string>* problems) {
  problems->clear();
  if (!platform::utf8::IsValid(utf8)) {
    problems->push_back("the text is not UTF-8");
    return 0;
  }
  // Tried on a copy: the table changes only when every line is taken.
  Editor trial = *editor;
  int added = 0;
  int number = 0;
  size_t begin = 0;
  while (begin < utf8.size()) {
    ++number;
    const size_t end = std::min(utf8.find('\n', begin), utf8.size());
    std::string_view line = utf8.substr(begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty()) {
      continue;
    }
    const std::string where = "line " + std::to_string(number) + ": ";
    const size_t tab = line.find('\t');
    const size_t second = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
    uint32_t info = 0;
    if (second == std::string_view::npos || !ParseHex(line.substr(second + 1), &info)) {
      problems->push_back(where +
                          "it needs the English, a tab, the Spanish, a tab and the attributes in "
                          "hexadecimal");
      continue;
    }
    std::vector<std::string> out_of_range;
    DialogState state;
    state.English = codepage::Utf8ToAnsi(line.substr(0, tab));
    state.boxes = SetEditBoxes(codepage::Utf8ToAnsi(line.substr(tab + 1, second - tab - 1)));
    state.attributes = SetInfo(info & ~kCommandBits, &out_of_range);
    if (!out_of_range.empty()) {
      problems->push_back(where + "its attributes are out of range (" + out_of_range.front() + ")");
      continue;
    }
    const DialogCheck check = CheckDialog(&state);
    if (!check.accepted) {
      problems->push_back(where + check.refusal);
      continue;
    }
    state.attributes.Command = kAddCommand;
    const uint32_t wanted = GetInfo(state.attributes) & ~kCommandBits;
    bool known = false;
    for (const common::ENTRY& entry : trial.model.entries) {
      known = known || (entry.english == check.english && entry.spanish == check.spanish &&
                        (entry.info & ~kCommandBits) == wanted);
    }
    if (known) {
      continue;
    }
    if (const platform::Status refusal = ApplyAdd(trial, check, state.attributes); !refusal.ok()) {
      problems->push_back(where + refusal.message());
      continue;
    }
    ++added;
  }
  if (!problems->empty()) {
    return 0;
  }
  *editor = std::move(trial);
  return added;
}

int Transfer(bool to_file, const std::string& file) {
  Editor editor;
  common::TransferSteps steps;
  steps.program = "mivadd";
  steps.app_name = AppName;
  steps.open = [&] {
    std::vector<std::string> messages;
    editor = OpenEditor("", &messages);
    for (std::string& message : messages) {
      message = codepage::AnsiToUtf8(message);
    }
    return messages;
  };
  steps.count = [&] { return editor.model.count(); };
  steps.export_text = [&] { return ExportText(editor); };
  steps.import_text = [&](std::string_view text, std::vector<std::string>* problems) {
    const int added = ImportText(text, &editor, problems);
    for (std::string& problem : *problems) {
      problem = codepage::AnsiToUtf8(problem);
    }
    return added;
  };
  steps.save = [&]() -> platform::Status {
    const platform::Status saved = SaveEditor(editor);
    if (!saved.ok()) {
      return platform::Status::Error(saved.code(), codepage::AnsiToUtf8(saved.message()));
    }
    if (const platform::Status failure = RunDosProgram(); !failure.ok()) {
      std::fprintf(stderr, "mivadd: %s\n", codepage::AnsiToUtf8(failure.message()).c_str());
    }
    return platform::Status::Ok();
  };
  return common::RunTransfer(steps, to_file, file);
}

}  // namespace mivadd
