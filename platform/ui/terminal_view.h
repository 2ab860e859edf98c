// Inside the platform: the terminal back end's in-place view on standard error. It shows one
// window as a block of text lines (its caption, then its cells) and redraws the block where it
// stands when the window changes, by moving the cursor back up over it; it never takes over the
// screen, so whatever the terminal showed before stays above it.
#ifndef PLATFORM_UI_TERMINAL_VIEW_H_
#define PLATFORM_UI_TERMINAL_VIEW_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/surface.h"

namespace platform::ui::internal {

// Whether standard error is a terminal.
bool TerminalAvailable();
// The terminal's size in character cells, or 80 x 25 when it cannot be told.
int TerminalColumns();
int TerminalRows();

// The block for a window: its caption line and one line per cell row, in UTF-8 with colour
// escapes, each cut to `max_columns` cells so that no line wraps (a wrapped line would break
// the redraw in place). Control bytes in cells are shown as blanks.
std::vector<std::string> RenderBlock(std::string_view title, bool caption_inverted,
                                     const Surface& surface, int max_columns);

// Draws the block on standard error, over the one drawn last when nothing else was written in
// between; does nothing when the block is unchanged or standard error is no terminal.
void ShowBlock(const std::vector<std::string>& lines);
// Something else was written to the terminal below the block (a message box): the next block
// starts afresh below it instead of overwriting it.
void ForgetBlock();

}  // namespace platform::ui::internal

#endif  // PLATFORM_UI_TERMINAL_VIEW_H_
