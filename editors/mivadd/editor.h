// The commands of the English-to-Spanish editor as changes of its table and its queue of
// deletions: Add, Edit and Delete with their refusals, the dialog's state for an entry, the
// close sequence's save and the start of the update utility. The window procedures run the
// dialogs and message boxes and call these.
#ifndef EDITORS_MIVADD_EDITOR_H_
#define EDITORS_MIVADD_EDITOR_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editors/common/list_model.h"
#include "editors/mivadd/dialog.h"
#include "editors/mivadd/user_files.h"
#include "platform/status.h"

namespace mivadd {

inline constexpr char AppName[] = "MIVADD";
inline constexpr char WindowTitle[] = "Edit and Add English to Spanish User Dictionary";
inline constexpr char HelpName[] = "MIVADD.HLP";
inline constexpr char kLeftHeading[] = "ENGLISH";
inline constexpr char kRightHeading[] = "SPANISH";
inline constexpr char kSearchLabel[] = "English Term";
inline constexpr char kSearchFailure[] = "English term was not found.";
inline constexpr char kDuplicateMessage[] = "There is an english entry with this spelling already.";

// The update utility: the program MIVADDX_PROGRAM names, else "mivaddx" beside the editor.
inline constexpr char kUpdateUtilityVariable[] = "MIVADDX_PROGRAM";
inline constexpr char kUpdateUtilityLog[] = "MIVADDX.LOG";

struct Editor {
  common::ListModel model;
  std::vector<std::string> delete_str;  // English texts queued for deletion, oldest first
  // False when the file was only partly loaded: then no change is taken and nothing is saved.
  bool complete = true;
  std::string directory;  // where the files are; empty: the current directory
};

// ResetCommands, then the text file of `directory` (empty: the current one), sorted when it is
// not in order. `messages` are to be shown in order: a file that cannot be read, lines left
// out or out of range, and commands that stay pending because they were not applied.
// With `recovered_bytes`, the text file's content comes from there (a recovery file) and the
// table is marked changed, so that closing asks to save it.
Editor OpenEditor(std::string_view directory, std::vector<std::string>* messages,
                  const std::string* recovered_bytes = nullptr);

// The dialog's state for a new entry: a noun, no ending, singular, masculine, no
// capitalization, command add.
DialogState AddState();
// The dialog's state for the selected entry, or nothing without one. Its command becomes
// change unless it still waits to be added. A text longer than its box is cut there, with a
// warning in `*warning`.
std::optional<DialogState> EditState(const Editor& editor, std::string* warning);

// Ok when the table takes a change; else why not (a partly loaded file, a full table for an
// addition, a full queue for a deletion), the message for the user.
platform::Status RefuseChange(const Editor& editor, bool adds_an_entry, bool queues_a_deletion);

// Inserts the checked dialog's entry before the first entry not less than it and shows it in
// the first row. Fails with why not: kDuplicateMessage (the dialog opens again with what the
// user typed) or a refusal of RefuseChange.
platform::Status ApplyAdd(Editor& editor, const DialogCheck& checked, const Attributes& attributes);
// Replaces the selected entry. An English spelling that no entry has yet queues the old one
// for deletion. Fails with why not, as ApplyAdd.
platform::Status ApplyEdit(Editor& editor, const DialogCheck& checked,
                           const Attributes& attributes);

// "Delete?\n\nEnglish: ...\nSpanish: ..." for the selected entry, or nothing without one.
std::optional<std::string> DeleteQuestion(const Editor& editor);
// Removes the selected entry and queues its English text for deletion. Fails with why not.
platform::Status DeleteSelected(Editor& editor);

// The close sequence's save of both files. A failed (or refused) save keeps the window open
// with the changes, and then the update utility is not started.
platform::Status SaveEditor(const Editor& editor);

// The program the editor starts as the update utility: `variable_value` when it is set and not
// empty, else the "mivaddx" of the editor's tree: beside `editor_path` when it is there (an
// installed tree), else that of the build tree the editor is in (updater/mivaddx), else the
// name beside the editor, for the failure's message to name.
std::string UpdateUtilityProgram(const char* variable_value, std::string_view editor_path);

// What the editor says at its start in a folder `directory` (empty: the current one) that lacks
// "BREVODIC.DAT" or "BREVODIC.NDX": nothing could be applied there, and the one command that
// puts a copy of the default dictionary there, as a failure. Ok when both are there.
platform::Status MissingMainDictionaryMessage(std::string_view directory);

// Starts the update utility in the current directory without waiting for it, detached, its
// output going to "MIVADDX.LOG" there. Fails with the message "Unable to run DOS program
// MIVADDX.EXE" and the reason (and the system's code); the commands then stay pending.
platform::Status RunDosProgram();

}  // namespace mivadd

#endif  // EDITORS_MIVADD_EDITOR_H_
