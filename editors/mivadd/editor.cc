#include "editors/mivadd/editor.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "editors/common/user_file.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/program_files.h"
#include "platform/text/codepage.h"

namespace mivadd {
namespace {

// The position of an entry spelt like `english` (a to z folded), or nothing.
std::optional<int> FindSpelling(const common::EntryList& entries, std::string_view english) {
  for (size_t i = 0; i < entries.size(); ++i) {
    // CompareKeys folds case, so "house" finds "House". This is what makes a change of case alone
    // an edit of the same entry.
    if (common::CompareKeys(entries[i].english, english, common::kEnglishKey) == 0) {
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

// Expects a table already in key order and keeps it so. It makes no check for duplicates or for
// the entry limit; the callers do that before.
void Insert(Editor& editor, common::ENTRY entry) {
  common::ListModel& model = editor.model;
  // The position has to be found before the entry is moved into the table, because its English
  // text is the search key.
  const int position = common::InsertPosition(model.entries, entry.english, common::kEnglishKey);
  model.entries.insert(model.entries.begin() + position, std::move(entry));
  model.modified = true;
  common::ShowEntryFirst(model.list, model.count(), position);
}

// Leaves `*warning` alone when the text fits, so one string can collect the result of several
// calls: it stays empty unless at least one text was cut.
std::string CutWithWarning(const std::string& text, std::string* warning) {
  if (text.size() <= static_cast<size_t>(kBoxTextLimit)) {
    return text;
  }
  *warning =
      "This entry's text is longer than the 79 characters a box holds: on OK only the first 79 "
      "are kept.";
  return text.substr(0, kBoxTextLimit);
}

}  // namespace

Editor OpenEditor(std::string_view directory, std::vector<std::string>* messages,
                  const std::string* recovered_bytes) {
  Editor editor;
  editor.directory = std::string(directory);
  messages->clear();
  const CommandsState commands = ResetCommands(directory);
  std::string bytes;
  const std::string path =
      directory.empty() ? kTextFileName : std::string(directory) + "/" + kTextFileName;
  bool cut = false;
  bool converted = false;
  int error = 0;
  if (recovered_bytes != nullptr) {
    bytes = *recovered_bytes;
  } else {
    error = common::ReadUserFile(path, common::kUserFileReadLimit, &bytes, &cut).code();
  }
  if (error != 0) {
    messages->push_back("can't read user dictionary.");
    if (error == EINVAL || error == EISDIR) {
      // A device, a FIFO or a directory in the file's place: never read, never replaced.
      editor.complete = false;
      messages->back() += std::string("\n\n") + kTextFileName +
                          " is not a regular file, so this editor neither reads nor writes it.";
    }
  } else {
    // A file written by another program in UTF-8 is read as UTF-8; saving writes code page 437.
    if (recovered_bytes == nullptr && !cut && common::LooksLikeUtf8(bytes)) {
      int replaced = 0;
      bytes = platform::codepage::Utf8ToCp437(bytes, &replaced);
      converted = true;
    }
    LoadResult loaded = ParseTextFile(bytes, commands.applied);
    editor.model.entries = std::move(loaded.entries);
    editor.delete_str = std::move(loaded.delete_str);
    editor.complete = loaded.complete && !cut;
    *messages = std::move(loaded.messages);
    if (cut && loaded.complete) {
      messages->push_back(common::kTooManyEntriesMessage);
    }
    if (converted) {
      messages->push_back(std::string(kTextFileName) +
                          " is written in UTF-8 (edited with another program): it was read as "
                          "UTF-8, and saving writes it in code page 437.");
    }
    if (loaded.has_pending_commands && !commands.applied) {
      messages->push_back(
          "The changes saved last time have not been applied to the main dictionary yet: " +
          commands.why_not + ". They stay pending and are sent again at the next save.");
    }
  }
  if (!common::AreEntriesSorted(editor.model.entries, common::kEnglishKey)) {
    common::SortEntries(editor.model.entries, common::kEnglishKey);
  }
  common::ResetList(editor.model.list, editor.model.count());
  editor.model.modified = (recovered_bytes != nullptr || converted) && editor.complete;
  return editor;
}

// With the default attributes GetInfo packs this state as 70C00: ending 12 in bits 8 to 11,
// capitalization 3 in bits 16 and 17, command 1 in bits 18 and 19.
DialogState AddState() {
  DialogState state;
  state.attributes = Attributes{0, kNoAdjectiveEnding, 0, 0, kNoCapitalization, kAddCommand};
  return state;
}

std::optional<DialogState> EditState(const Editor& editor, std::string* warning) {
  const std::optional<int> index = editor.model.selected();
  if (!index) {
    return std::nullopt;
  }
  warning->clear();
  const common::ENTRY& entry = editor.model.entries[*index];
  DialogState state;
  state.English = CutWithWarning(entry.english, warning);
  state.boxes = SetEditBoxes(entry.spanish);
  for (std::string& box : state.boxes) {
    box = CutWithWarning(box, warning);
  }
  state.attributes = SetInfo(entry.info);
  // An entry still waiting to be added is unknown to the main dictionary, so it has to stay an
  // addition however often it is edited.
  if (state.attributes.Command != kAddCommand) {
    state.attributes.Command = kChangeCommand;
  }
  return state;
}

platform::Status RefuseChange(const Editor& editor, bool adds_an_entry, bool queues_a_deletion) {
  if (!editor.complete) {
    return platform::Status::Failure(
        "The user dictionary was loaded only in part, so it cannot be changed here.");
  }
  if (adds_an_entry && editor.model.count() >= common::kMaxEntries) {
    return platform::Status::Failure(
        "The user dictionary is full: it holds 4096 entries, as many as this editor can keep.");
  }
  if (queues_a_deletion && static_cast<int>(editor.delete_str.size()) >= kMaxDeletions) {
    return platform::Status::Failure(
        "256 deletions are waiting for the main dictionary already, as many as this editor "
        "can keep. Close the editor to apply them, then delete again.");
  }
  return platform::Status::Ok();
}

platform::Status ApplyAdd(Editor& editor, const DialogCheck& checked,
                          const Attributes& attributes) {
  if (const platform::Status refusal = RefuseChange(editor, true, false); !refusal.ok()) {
    return refusal;
  }
  if (FindSpelling(editor.model.entries, checked.english)) {
    return platform::Status::Failure(kDuplicateMessage);
  }
  Insert(editor, common::ENTRY{checked.spanish, checked.english, GetInfo(attributes), ""});
  return platform::Status::Ok();
}

platform::Status ApplyEdit(Editor& editor, const DialogCheck& checked,
                           const Attributes& attributes) {
  common::ListModel& model = editor.model;
  const std::optional<int> index = model.selected();
  if (!index) {
    return platform::Status::Ok();
  }
  const std::optional<int> same = FindSpelling(model.entries, checked.english);
  if (same && *same != *index) {
    return platform::Status::Failure(kDuplicateMessage);
  }
  // A new spelling leaves the old one in the main dictionary unless it is deleted there.
  const bool queues_old_spelling = !same;
  if (const platform::Status refusal = RefuseChange(editor, false, queues_old_spelling);
      !refusal.ok()) {
    return refusal;
  }
  if (queues_old_spelling) {
    editor.delete_str.push_back(model.entries[*index].english);
  }
  model.entries.erase(model.entries.begin() + *index);
  Insert(editor, common::ENTRY{checked.spanish, checked.english, GetInfo(attributes), ""});
  return platform::Status::Ok();
}

std::optional<std::string> DeleteQuestion(const Editor& editor) {
  const std::optional<int> index = editor.model.selected();
  if (!index) {
    return std::nullopt;
  }
  const common::ENTRY& entry = editor.model.entries[*index];
  return "Delete?\n\nEnglish: " + entry.english + "\nSpanish: " + entry.spanish;
}

platform::Status DeleteSelected(Editor& editor) {
  common::ListModel& model = editor.model;
  const std::optional<int> index = model.selected();
  if (!index) {
    return platform::Status::Ok();
  }
  if (const platform::Status refusal = RefuseChange(editor, false, true); !refusal.ok()) {
    return refusal;
  }
  editor.delete_str.push_back(std::move(model.entries[*index].english));
  model.entries.erase(model.entries.begin() + *index);
  model.modified = true;
  common::ResetList(model.list, model.count());
  return platform::Status::Ok();
}

platform::Status SaveEditor(const Editor& editor) {
  if (!editor.complete) {
    return platform::Status::Failure(
        "can't write user dictionary.\n\nIt was loaded only in part; saving it would lose what "
        "could not be loaded.");
  }
  return WriteDictionary(editor.directory, editor.delete_str, editor.model.entries);
}

std::string UpdateUtilityProgram(const char* variable_value, std::string_view editor_path) {
  if (variable_value != nullptr && variable_value[0] != '\0') {
    return variable_value;
  }
  const size_t slash = editor_path.rfind('/');
  if (slash == std::string_view::npos) {
    return "mivaddx";  // looked up in PATH
  }
  const std::string directory(editor_path.substr(0, slash));
  const std::string found =
      platform::program_files::FindProgram(directory, "mivaddx", "updater/mivaddx");
  // Where it should be, when it is nowhere: the message of the failed start names that place.
  return found.empty() ? directory + "/mivaddx" : found;
}

platform::Status MissingMainDictionaryMessage(std::string_view directory) {
  const std::string folder = directory.empty() ? "." : std::string(directory);
  std::string missing;
  for (const char* name : {kDataFileName, kIndexFileName}) {
    // Found as the engine's files are found: a name of another case is the same file.
    const std::string path = platform::files::ResolveDosPath(folder + "/" + name);
    if (!platform::files::IsRegularFile(path)) {
      missing += (missing.empty() ? "" : " and ") + std::string(name);
    }
  }
  if (missing.empty()) {
    return platform::Status::Ok();
  }
  return platform::Status::Failure(
      "This folder has no main dictionary (" + missing +
      " missing): the changes made here cannot be applied to one. To put a copy of "
      "the default dictionary here, run:\n\n    mivdic init " +
      folder);
}

platform::Status RunDosProgram() {
  const std::optional<std::string> variable = platform::environment::Get(kUpdateUtilityVariable);
  const std::string program = UpdateUtilityProgram(variable ? variable->c_str() : nullptr,
                                                   platform::process::CurrentProgramPath());
  if (platform::process::StartDetached(program, {}, kUpdateUtilityLog) < 0) {
    const int error = errno;
    return platform::Status::Error(
        error, "Unable to run DOS program MIVADDX.EXE\n\n" + program + ": " + std::strerror(error));
  }
  return platform::Status::Ok();
}

}  // namespace mivadd
