// The help viewer: WinHelp shows a help file for a window, and closes it for that window.
//
// A help file is plain UTF-8 text (the editors keep theirs in the repository; docs/help-files.md
// describes the format): its first line is the title, every other line is shown as it stands,
// and the index is the file's beginning. The viewer is a window of its own above the window
// that asked for it, as large as the screen: Up, Down, Page Up, Page Down, Home and End scroll,
// Esc closes it. The file is looked up as named (relative to the current directory), then in
// the directory of the running program. A file that cannot be read gives a message box owned by
// the asking window, and nothing else.
#ifndef PLATFORM_UI_HELP_H_
#define PLATFORM_UI_HELP_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/ui.h"

namespace platform::ui {

inline constexpr unsigned kHelpContext = 0x0001;
inline constexpr unsigned kHelpQuit = 0x0002;
inline constexpr unsigned kHelpIndex = 0x0003;  // also the contents
inline constexpr unsigned kHelpContents = 0x0003;

// kHelpIndex (or kHelpContents, or kHelpContext: the index too) opens `help_file` at its index
// for `window`, or brings the viewer already open for it to the front; kHelpQuit closes the
// viewers of `window`. False when the file could not be read.
bool WinHelp(Hwnd window, std::string_view help_file, unsigned command, uintptr_t data);

// The viewer open for `window`; kNoWindow when none.
Hwnd HelpWindowOf(Hwnd window);

}  // namespace platform::ui

#endif  // PLATFORM_UI_HELP_H_
