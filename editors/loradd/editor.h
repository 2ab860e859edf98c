// The commands of the Spanish-to-English editor as changes of its table: Edit, Add, Delete and
// MoveEntry, and what the window needs around them (the dialog's state for an entry, the
// delete question, the close sequence's save). The window procedures run the dialogs and
// message boxes and call these.
#ifndef EDITORS_LORADD_EDITOR_H_
#define EDITORS_LORADD_EDITOR_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/common/list_model.h"
#include "editors/loradd/entry_info.h"
#include "editors/loradd/user_dictionary_file.h"
#include "platform/result.h"

namespace loradd {

inline constexpr char AppName[] = "LORADD";
inline constexpr char WindowTitle[] = "Edit and Add Spanish to English User Dictionary";
inline constexpr char HelpName[] = "LORADD.HLP";
inline constexpr char kLeftHeading[] = "SPANISH";
inline constexpr char kRightHeading[] = "ENGLISH";
inline constexpr char kSearchLabel[] = "Spanish Term";
inline constexpr char kSearchFailure[] = "Spanish term was not found.";

struct Editor {
  common::ListModel model;
  // False when the file was only partly loaded: then no change is taken and nothing is saved.
  bool complete = true;
};

// Loads the dictionary at `path` (sorting it when it is not in order) and sets the list up.
// `messages` are to be shown in order.
Editor OpenEditor(std::string_view path, std::vector<std::string>* messages);
// The same over the bytes of a recovery file, taken in place of the dictionary's: the table is
// marked changed, so that closing asks to save it.
Editor OpenRecovered(std::string_view oem_bytes, std::vector<std::string>* messages);

// The dialog's state for editing the selected entry, or nothing when there is none. A text
// longer than the dialog holds is cut there, with a warning in `*warning`.
std::optional<DialogState> EditState(const Editor& editor, std::string* warning);
// The dialog's state for a new entry: empty texts, a phrase, no flags.
DialogState AddState();

// Ok when the table takes a change; else why not (a partly loaded file, or a full table for an
// addition), the message for the user.
platform::Status RefuseChange(const Editor& editor, bool adds_an_entry);

// The edited entry replaces the selected one, placed before its homonyms and shown in the first
// row; its carried tags go with it. REQUIRES: CheckDialog accepted `state`.
void ApplyEdit(Editor& editor, const DialogState& state);
// Inserts a new entry before its homonyms and shows it in the first row. Fails with why not.
platform::Status ApplyAdd(Editor& editor, const DialogState& state);

// The delete question for the selected entry ("Delete?\n\nSpanish: ...\nEnglish: ..."), or
// nothing when there is no entry.
std::optional<std::string> DeleteQuestion(const Editor& editor);
void DeleteSelected(Editor& editor);

// Swaps the selected entry with its neighbour (-1 above, +1 below) when both have the same
// Spanish text, keeping the moved entry selected. False when nothing moved.
bool MoveEntry(Editor& editor, int direction);

// The close sequence's save: writes the file when the dictionary may be saved. A failed save
// (or a refused one) keeps the window open with the changes. Gives the save's warnings, as
// WriteDictionary does.
platform::Result<std::vector<std::string>> SaveEditor(const Editor& editor, std::string_view path);

}  // namespace loradd

#endif  // EDITORS_LORADD_EDITOR_H_
