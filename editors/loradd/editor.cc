#include "editors/loradd/editor.h"

#include <utility>

namespace loradd {
namespace {

void Insert(Editor& editor, common::ENTRY entry) {
  common::ListModel& model = editor.model;
  // The position is taken first, because it reads entry.spanish, which the move below empties.
  const int position = common::InsertPosition(model.entries, entry.spanish, common::kSpanishKey);
  model.entries.insert(model.entries.begin() + position, std::move(entry));
  model.modified = true;
  common::ShowEntryFirst(model.list, model.count(), position);
}

common::ENTRY EntryOf(const DialogState& state, std::string carried, std::string original = "") {
  return common::ENTRY{state.Spanish, state.English, GetInfo(state), std::move(carried),
                       std::move(original)};
}

}  // namespace

namespace {

Editor EditorOf(LoadResult loaded, std::vector<std::string>* messages) {
  Editor editor;
  editor.model.entries = std::move(loaded.entries);
  editor.complete = loaded.complete;
  *messages = std::move(loaded.messages);
  if (!common::AreEntriesSorted(editor.model.entries, common::kSpanishKey)) {
    common::SortEntries(editor.model.entries, common::kSpanishKey);
  }
  common::ResetList(editor.model.list, editor.model.count());
  return editor;
}

}  // namespace

Editor OpenEditor(std::string_view path, std::vector<std::string>* messages) {
  LoadResult loaded = ReadDictionary(path);
  const bool converted = loaded.converted;
  Editor editor = EditorOf(std::move(loaded), messages);
  // A file read from UTF-8 is to be saved in the engine's code page: closing asks.
  editor.model.modified = converted && editor.complete;
  return editor;
}

Editor OpenRecovered(std::string_view oem_bytes, std::vector<std::string>* messages) {
  Editor editor = EditorOf(ParseDictionary(oem_bytes), messages);
  editor.model.modified = editor.complete;
  return editor;
}

std::optional<DialogState> EditState(const Editor& editor, std::string* warning) {
  const std::optional<int> index = editor.model.selected();
  if (!index) {
    return std::nullopt;
  }
  const common::ENTRY& entry = editor.model.entries[*index];
  DialogState state;
  // The cut is made in the dialog's copy; the entry keeps its full text until ApplyEdit replaces
  // it.
  state.Spanish = entry.spanish.substr(0, kDialogTextLimit);
  state.English = entry.english.substr(0, kDialogTextLimit);
  SetInfo(entry.info, &state);
  warning->clear();
  if (state.Spanish.size() < entry.spanish.size() || state.English.size() < entry.english.size()) {
    *warning =
        "This entry's text is longer than the 127 characters the dialog holds: on OK only the "
        "first 127 are kept.";
  }
  return state;
}

DialogState AddState() {
  return DialogState{};
}

platform::Status RefuseChange(const Editor& editor, bool adds_an_entry) {
  if (!editor.complete) {
    return platform::Status::Failure(
        "The user dictionary was loaded only in part, so it cannot be changed here.");
  }
  if (adds_an_entry && editor.model.count() >= common::kMaxEntries) {
    return platform::Status::Failure(
        "The user dictionary is full: it holds 4096 entries, as many as this editor can keep.");
  }
  return platform::Status::Ok();
}

void ApplyEdit(Editor& editor, const DialogState& state) {
  common::ListModel& model = editor.model;
  const std::optional<int> index = model.selected();
  if (!index || !RefuseChange(editor, false).ok()) {
    return;
  }
  std::string carried = std::move(model.entries[*index].carried);
  // An edit that changes nothing keeps the line's bytes (the file writer compares).
  std::string original = std::move(model.entries[*index].original);
  model.entries.erase(model.entries.begin() + *index);
  Insert(editor, EntryOf(state, std::move(carried), std::move(original)));
}

platform::Status ApplyAdd(Editor& editor, const DialogState& state) {
  if (const platform::Status refusal = RefuseChange(editor, true); !refusal.ok()) {
    return refusal;
  }
  Insert(editor, EntryOf(state, ""));
  return platform::Status::Ok();
}

std::optional<std::string> DeleteQuestion(const Editor& editor) {
  const std::optional<int> index = editor.model.selected();
  if (!index) {
    return std::nullopt;
  }
  const common::ENTRY& entry = editor.model.entries[*index];
  return "Delete?\n\nSpanish: " + entry.spanish + "\nEnglish: " + entry.english;
}

void DeleteSelected(Editor& editor) {
  common::ListModel& model = editor.model;
  const std::optional<int> index = model.selected();
  if (!index || !RefuseChange(editor, false).ok()) {
    return;
  }
  model.entries.erase(model.entries.begin() + *index);
  model.modified = true;
  common::ResetList(model.list, model.count());
}

bool MoveEntry(Editor& editor, int direction) {
  common::ListModel& model = editor.model;
  const std::optional<int> index = model.selected();
  if (!index || !RefuseChange(editor, false).ok()) {
    return false;
  }
  const int other = *index + direction;
  if (other < 0 || other >= model.count() ||
      model.entries[other].spanish != model.entries[*index].spanish) {
    return false;
  }
  std::swap(model.entries[*index], model.entries[other]);
  model.modified = true;
  common::ListState& list = model.list;
  if (direction < 0) {
    if (list.selection > 0) {
      --list.selection;
    } else {
      --list.topindex;
    }
  } else {
    if (list.selection < list.lines - 1) {
      ++list.selection;
    } else {
      ++list.topindex;
    }
  }
  common::ResetList(list, model.count());
  return true;
}

platform::Result<std::vector<std::string>> SaveEditor(const Editor& editor, std::string_view path) {
  if (!editor.complete) {
    return platform::Status::Failure(
        "can't write user dictionary.\n\nIt was loaded only in part; saving it would lose the "
        "entries beyond the first 4096.");
  }
  return WriteDictionary(path, editor.model.entries);
}

}  // namespace loradd
