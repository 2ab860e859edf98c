// The one screen: the compositor that lays every visible window onto a grid of character cells,
// and the full-screen terminal back end that shows that grid and feeds the terminal's keys,
// mouse and size changes into the window system.
//
// Compositing: top-level windows in z-order (an owned window, a dialog or a message box, above
// its owner; the active window above the others), each as its caption row (the system menu box
// "≡" at the left, the title centred; the highlight shade when active), its frame when it has
// one, and its client cells; then its children in creation order, each clipped to its parent's
// client area, and an open drop-down list above its siblings. A window reaching past the screen
// is clipped and the screen's bottom-right cell shows "»" as a hint.
//
// Terminal (ui::UseBackend(ui::Backend::kScreen)): ncurses on standard input and output, UTF-8,
// colours when the terminal has them (else the highlight and the focused control in reverse
// video), the mouse when the terminal reports it. Keys enter the input system's door
// (input::SubmitKeyEvent) as virtual keys with Shift, Ctrl and Alt pressed around them; a
// character no key of the US keyboard types (é, ñ) arrives as a character message of its own.
// The terminal is restored when the back end stops, at exit, on a fatal error and on SIGINT,
// SIGTERM and SIGHUP (which then end the program as they would have).
#ifndef PLATFORM_UI_SCREEN_H_
#define PLATFORM_UI_SCREEN_H_

#include <string>
#include <vector>

#include "platform/status.h"
#include "platform/ui/surface.h"

namespace platform::ui {

struct ScreenCell {
  char32_t character = U' ';
  StockObject shade = StockObject::kWhiteBrush;
  bool underline = false;  // a mnemonic letter
  bool dim = false;        // a disabled control's text
};

struct Screen {
  int columns = 0;
  int rows = 0;
  std::vector<ScreenCell> cells;  // row by row
  int cursor_column = -1;         // where the caret of the focused edit box is; -1: none
  int cursor_row = -1;
  const ScreenCell& At(int column, int row) const { return cells[row * columns + column]; }
};

// The screen as composited now (the size of the terminal, or the headless screen size).
Screen ComposeScreen();
// ComposeScreen as UTF-8: one line per row, trailing blanks cut, rows joined by "\n", trailing
// empty rows left out.
std::string ScreenText();
// One letter per cell of a row for its shade (as Surface::Shades).
std::string ScreenShades(int row);

// The headless screen's size in cells (80 x 25 until set).
// A change of size is told to the windows as a terminal's resize is (kWmDisplayChange).
void SetHeadlessScreenSize(int columns, int rows);
int ScreenColumns();
int ScreenRows();

// The terminal back end. StartScreen takes over the terminal (failing when standard input or
// output is no terminal or the terminal type is unknown); StopScreen hands it back.
// UseBackend(kScreen) starts it; ui::ResetUi and the exit of the program stop it.
Status StartScreen();
void StopScreen();
// Called before StartScreen: Ctrl+C reaches the program as a key (Ctrl and C) instead of
// interrupting it, for a program that gives it a meaning of its own (an editor asks whether to
// save). The terminal's own setting comes back with StopScreen.
void TakeInterruptKey(bool take);
bool ScreenActive();
// The terminal went away (hung up): nothing more will be typed.
bool ScreenInputLost();
// Draws the composited screen on the terminal when something changed.
void RefreshScreen();

}  // namespace platform::ui

#endif  // PLATFORM_UI_SCREEN_H_
