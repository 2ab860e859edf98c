// The English-to-Spanish editor's windows: its list window over "MIVUSER.TXT", the edit dialog
// "EDIT_DIALOG" with its relabelled Spanish boxes and its combo boxes, and the close sequence
// that writes both files and starts the update utility.
#ifndef EDITORS_MIVADD_WINDOWS_H_
#define EDITORS_MIVADD_WINDOWS_H_

#include <string>

#include "editors/common/list_window.h"
#include "editors/mivadd/dialog.h"
#include "editors/mivadd/editor.h"
#include "platform/ui/dialog.h"

namespace mivadd {

inline constexpr char kEditDialogName[] = "EDIT_DIALOG";
inline constexpr int kEnglishBox = 101;
inline constexpr int kClassificationBox = 102;
inline constexpr int kAdjectiveEndingBox = 113;
inline constexpr int kEndingHeading = 114;
inline constexpr int kGenderBox = 115;
inline constexpr int kCapitalizationBox = 116;
inline constexpr int kNumberBox = 117;

// The edit dialog, as data (dialog units).
const platform::ui::DialogTemplate& EditDialogTemplate();

// Relabels, shows and hides the Spanish boxes for `classification` and enables the ending,
// gender and number boxes that it uses. What the boxes hold stays.
void ShowAndTell(platform::ui::Hwnd dialog, int classification);

// Runs the edit dialog over `*state`. On OK the texts are checked (a text that would break the
// files is refused with a message and the dialog stays open); then `*checked` holds the texts
// to store, `*state` what the dialog held, and the result is true. Whichever way the dialog
// ends, `*state` holds what it held then, so that it can open again with it.
bool RunEditDialog(platform::ui::Hwnd owner, DialogState* state, DialogCheck* checked);

// The list window's settings for this editor.
common::ListWindowConfig WindowConfig();

// The whole program over the files of the current directory: start-up, the window, the close
// sequence and the start of the update utility. Returns the exit code.
int RunMivadd();

}  // namespace mivadd

#endif  // EDITORS_MIVADD_WINDOWS_H_
