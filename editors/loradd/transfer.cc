#include "editors/loradd/transfer.h"

#include <cstdio>
#include <optional>

#include "editors/common/transfer_command.h"
#include "editors/loradd/user_dictionary_file.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

namespace loradd {
namespace codepage = platform::codepage;

std::string ExportText(const Editor& editor) {
  std::string text;
  for (const common::ENTRY& entry : editor.model.entries) {
    // The file's own bytes are code page 437; the screen's texts ANSI. The export speaks UTF-8.
    const std::string line = FormatFirstField(entry) + "\t" + entry.english;
    text += codepage::AnsiToUtf8(line) + "\n";
  }
  return text;
}

int ImportText(std::string_view utf8, Editor* editor, std::vector<std::string>* problems) {
  problems->clear();
  if (!platform::utf8::IsValid(utf8)) {
    problems->push_back("the text is not UTF-8");
    return 0;
  }
  std::vector<common::ENTRY> taken;
  int number = 0;
  size_t begin = 0;
  while (begin < utf8.size()) {
    ++number;
    size_t end = std::min(utf8.find('\n', begin), utf8.size());
    std::string_view line = utf8.substr(begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (line.empty()) {
      continue;
    }
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      problems->push_back("line " + std::to_string(number) +
                          ": it needs the Spanish with its tags, a tab and the English");
      continue;
    }
    const std::string first = codepage::Utf8ToAnsi(line.substr(0, tab));
    DialogState state;
    state.Spanish = RemoveTagGroups(first);
    state.English = codepage::Utf8ToAnsi(line.substr(tab + 1));
    SetInfo(ParseTags(first), &state);
    const DialogCheck check = CheckDialog(&state);
    if (!check.accepted) {
      problems->push_back("line " + std::to_string(number) + ": " + check.refusal);
      continue;
    }
    // The tags the editor does not set itself ride along, as when the line is read from the file.
    common::ENTRY entry(state.Spanish, state.English, GetInfo(state), first);
    bool known = false;
    for (const common::ENTRY& existing : editor->model.entries) {
      known = known || (existing.spanish == entry.spanish && existing.english == entry.english &&
                        FormatFirstField(existing) == FormatFirstField(entry));
    }
    if (!known) {
      taken.push_back(std::move(entry));
    }
  }
  if (!problems->empty()) {
    return 0;
  }
  if (!editor->complete ||
      editor->model.count() + static_cast<int>(taken.size()) > common::kMaxEntries) {
    problems->push_back(editor->complete
                            ? "the dictionary would hold more than the 4096 entries the editor keeps"
                            : "the dictionary was loaded only in part, so it cannot be changed");
    return 0;
  }
  for (common::ENTRY& entry : taken) {
    const int position =
        common::InsertPosition(editor->model.entries, entry.spanish, common::kSpanishKey);
    editor->model.entries.insert(editor->model.entries.begin() + position, std::move(entry));
    editor->model.modified = true;
  }
  return static_cast<int>(taken.size());
}

int Transfer(bool to_file, const std::string& file) {
  Editor editor;
  common::TransferSteps steps;
  steps.program = "loradd";
  steps.app_name = AppName;
  steps.open = [&] {
    std::vector<std::string> messages;
    editor = OpenEditor(kDictionaryFileName, &messages);
    for (std::string& message : messages) {
      message = codepage::Cp437ToUtf8(codepage::AnsiToOem(message));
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
    const platform::Result<std::vector<std::string>> saved =
        SaveEditor(editor, kDictionaryFileName);
    if (!saved.ok()) {
      return platform::Status::Error(saved.status().code(),
                                     codepage::AnsiToUtf8(saved.status().message()));
    }
    for (const std::string& warning : *saved) {
      std::fprintf(stderr, "loradd: %s\n", warning.c_str());
    }
    return platform::Status::Ok();
  };
  return common::RunTransfer(steps, to_file, file);
}

}  // namespace loradd
