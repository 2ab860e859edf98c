// The Spanish-to-English editor's windows: its list window over "LORUSER.TXT", the edit dialog
// "EDIT_DIALOG" with its overlaid groups of boxes, and the commands that run them.
#ifndef EDITORS_LORADD_WINDOWS_H_
#define EDITORS_LORADD_WINDOWS_H_

#include <string>

#include "editors/common/list_window.h"
#include "editors/loradd/editor.h"
#include "editors/loradd/entry_info.h"
#include "platform/ui/dialog.h"

namespace loradd {

inline constexpr char kEditDialogName[] = "EDIT_DIALOG";

// The edit dialog, as data (dialog units).
const platform::ui::DialogTemplate& EditDialogTemplate();

// Runs the edit dialog over `*state`. On OK the dialog checks the texts (refusing, with a
// message, a text that would break the file) and `*state` holds what was accepted; true then.
// On Cancel `*state` is left as it was.
bool RunEditDialog(platform::ui::Hwnd owner, DialogState* state);

// Shows the groups of boxes of the dialog's class and fits the dialog's height to them.
void ShowAndTell(platform::ui::Hwnd dialog, int word_class);

// The list window's settings for this editor.
common::ListWindowConfig WindowConfig();

// The whole program over the dictionary at `path`: start-up, the window, the close sequence.
// Returns the exit code.
int RunLoradd(const std::string& path);

}  // namespace loradd

#endif  // EDITORS_LORADD_WINDOWS_H_
