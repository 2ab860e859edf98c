// The window-system demonstration: a main window with a list, a scroll bar, push buttons and a
// system-menu item with a check mark, and a dialog from a template with every control kind.
// It runs on whatever back end the window system has; the program chooses the terminal.
#ifndef TOOLS_UIDEMO_UIDEMO_H_
#define TOOLS_UIDEMO_UIDEMO_H_

#include "platform/ui/dialog.h"

namespace uidemo {

// The dialog of the demo ("DEMO_DIALOG"), as data.
const platform::ui::DialogTemplate& DemoDialog();

// Creates the main window and runs the message loop until it closes; returns the exit code.
// Headless, the loop ends when the scripted input is used up.
int RunDemo();

}  // namespace uidemo

#endif  // TOOLS_UIDEMO_UIDEMO_H_
