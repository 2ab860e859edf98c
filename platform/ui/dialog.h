// Dialogs from templates, the modal loop, the dialog helpers and message boxes drawn over their
// owner. A template is data: the dialog's caption, style and rectangle and one item per control,
// all in dialog units (4 x 8 dialog units to a cell: a dialog-unit x is 2 pixels, a y also 2).
//
// Keys in a dialog: Tab and Shift+Tab move the focus along the controls with kWsTabStop (in
// creation order); Enter presses the focused push button, else the default push button (the
// one with kBsDefPushButton, else the button with id kIdOk); Esc and Ctrl+C are Cancel
// (kIdCancel); the arrows move within a group of radio buttons (checking automatic ones) or
// among buttons, and edit boxes and combo boxes keep them; Alt+letter (or the letter alone when
// the focus is not in an edit box) acts on the control whose text marks that letter with "&": a
// button is pressed, a static text or group box focuses the next control that takes the focus.
// Space presses the focused button or toggles the focused check box.
#ifndef PLATFORM_UI_DIALOG_H_
#define PLATFORM_UI_DIALOG_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui.h"

namespace platform::ui {

// Dialog units to pixels.
inline constexpr int kPixelsPerDialogUnitX = 2;
inline constexpr int kPixelsPerDialogUnitY = 2;

enum class ControlKind {
  kStatic,        // a static text
  kStaticBorder,  // a static text with a border and no word wrap
  kEdit,          // an edit box (add kEsAutoHScroll in `style` to scroll long texts)
  kPushButton,
  kDefPushButton,
  kCheckBox,     // an automatic check box
  kRadioButton,  // an automatic radio button; the first of its group gets kWsGroup
  kGroupBox,
  kComboBox,   // a drop-down list; its height is that of the open list
  kScrollBar,  // vertical
};

struct DialogItem {
  ControlKind kind = ControlKind::kStatic;
  int id = -1;  // -1: a control nobody addresses
  std::string text;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units, in the dialog's client area
  uint32_t style = 0;  // added to the kind's own styles (kEsAutoHScroll, kWsVScroll, ...)
};

struct DialogTemplate {
  std::string name;     // the resource name programs run it by
  std::string caption;  // ANSI
  uint32_t style = kWsPopup | kDsModalFrame | kWsCaption | kWsSysMenu;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units: the client area, at x, y of the
                                            // owner's client area
  std::vector<DialogItem> items;
};

// The class name, style and pixel rectangle a template item gets.
std::string_view ClassOfKind(ControlKind kind);
uint32_t StyleOfItem(const DialogItem& item);
Rect PixelRect(int x, int y, int width, int height);  // dialog units to pixels

// A program's dialog resources, run by name.
void AddDialogTemplate(DialogTemplate dialog);
const DialogTemplate* FindDialogTemplate(std::string_view name);

// The dialog procedure: nonzero when it handled the message. kWmInitDialog: nonzero to let the
// system focus the control in wparam (the first with kWsTabStop).
using DialogProc =
    std::function<intptr_t(Hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)>;

// Makes the dialog (placed at its template position in the owner's client area, moved onto the
// screen when it would start above or left of it), disables the owner, runs the modal loop
// until EndDialog, destroys the dialog (its procedure sees kWmDestroy while the controls still
// live), enables the owner and gives it the focus back. Returns EndDialog's result, or -1 when
// the dialog could not be made (an unknown template). Closing the dialog (the system menu's
// Close, Alt+F4) and Esc send kWmCommand kIdCancel to its procedure; a procedure that does not
// handle kIdOk or kIdCancel ends the dialog with that id. A quit message ends the dialog with
// kIdCancel and stays queued. Headless: when the input runs out the dialog is cancelled, so a
// test that scripts too few keys ends instead of waiting for ever.
intptr_t DialogBox(const DialogTemplate& dialog, Hwnd owner, DialogProc procedure);
intptr_t DialogBox(std::string_view template_name, Hwnd owner, DialogProc procedure);
bool EndDialog(Hwnd dialog, intptr_t result);
// The dialog running now (innermost); kNoWindow when none.
Hwnd ActiveDialog();
// Handles a message for the dialog's keyboard interface; false when it is not for the dialog
// or not a dialog key (the caller then translates and dispatches it).
bool IsDialogMessage(Hwnd dialog, const Message& message);

bool SetDlgItemText(Hwnd dialog, int id, std::string_view text);
// The control's text, at most `max_characters` characters (the rest is cut).
std::string GetDlgItemText(Hwnd dialog, int id, int max_characters);
// The buffer form: copies at most `size` - 1 characters and a NUL; returns the characters copied.
int GetDlgItemText(Hwnd dialog, int id, char* buffer, int size);
bool CheckDlgButton(Hwnd dialog, int id, unsigned check);
unsigned IsDlgButtonChecked(Hwnd dialog, int id);
// Checks `check` and unchecks the other radio buttons from `first` to `last`.
bool CheckRadioButton(Hwnd dialog, int first, int last, int check);
intptr_t SendDlgItemMessage(Hwnd dialog, int id, uint32_t message, uintptr_t wparam,
                            intptr_t lparam);

// Sent to a dialog procedure with each key-down (wparam the virtual key) for the dialog or one of
// its controls before the dialog's keyboard interface sees it; nonzero takes the key.
inline constexpr uint32_t kWmPreviewKey = kWmUser + 0x100;

// `text` ("\n" breaks lines, a CR before it is dropped) cut into lines of at most `width`
// characters, at blanks where there are any, a longer word broken.
std::vector<std::string> WrapMessageText(std::string_view text, int width);

// A message box drawn over `owner` (centred on it; on the screen when there is no owner), its
// text (ANSI; "\n" breaks lines) above a row of buttons: kMbOk "OK", kMbOkCancel "OK" "Cancel",
// kMbYesNo "&Yes" "&No", kMbYesNoCancel "&Yes" "&No" "Cancel". The text is wrapped to the
// screen's width and the box grows with it; when its lines are more than the screen holds, the
// box shows as many as fit with a line that says which, and Up, Down, Page Up, Page Down, Home
// and End scroll. Enter chooses the first button, Esc Cancel (OK in an OK box; nothing in a
// Yes/No box), Y and N answer Yes and No. The caption is "Error" when none is given. The text is
// also appended to HeadlessMessageLog (as code page 437), for tests. Headless with no input left:
// the answer that changes least (OK, Cancel, No).
int MessageBox(Hwnd owner, std::string_view text, std::string_view caption, unsigned style);

}  // namespace platform::ui

#endif  // PLATFORM_UI_DIALOG_H_
