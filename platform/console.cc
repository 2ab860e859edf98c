#include "platform/console.h"

#define NCURSES_WIDECHAR 1

#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include <curses.h>

#include "platform/codepage.h"

namespace platform::console {
namespace {

// The glyphs code page 437 gives to the control bytes and to 0x7F on a character screen; text
// conversion leaves those bytes alone, but a cell shows its glyph.
// clang-format off
constexpr char32_t kControlGlyphs[32] = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
// clang-format on

bool OnScreen(int column, int row) {
  return column >= 1 && column <= kColumns && row >= 1 && row <= kRows;
}

struct ConsoleState {
  ConsoleBackend backend = ConsoleBackend::kHeadless;
  Screen screen;
  std::vector<Screen> saved;
  // Headless.
  bool headless_available = true;
  std::deque<int> keys;
  std::vector<Screen> screens_at_keys;
  // Terminal.
  SCREEN* terminal = nullptr;  // opened on first use, kept for the process
  bool terminal_failed = false;
  bool in_curses_mode = false;
  bool has_highlight_colour = false;
};

// A function-local static is built at first use, so callers do not depend on the order in which
// static objects are initialised.
ConsoleState& State() {
  static ConsoleState state;
  return state;
}

// ---- The terminal back end ----

void LeaveCursesMode() {
  ConsoleState& state = State();
  if (state.in_curses_mode) {
    endwin();
    state.in_curses_mode = false;
  }
}

// A program that exits while the chooser has the terminal must not leave it in raw mode.
void LeaveCursesModeAtExit() {
  LeaveCursesMode();
}

// The box-drawing characters need a UTF-8 locale for the wide-character output of ncurses;
// the engine itself never depends on the locale (its case tables are its own).
void UseUtf8CharacterLocale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

bool OpenTerminal() {
  ConsoleState& state = State();
  if (state.terminal != nullptr) {
    return true;
  }
  if (state.terminal_failed) {
    return false;
  }
  UseUtf8CharacterLocale();
  state.terminal = newterm(nullptr, stdout, stdin);
  if (state.terminal == nullptr) {
    state.terminal_failed = true;
    return false;
  }
  set_term(state.terminal);
  std::atexit(LeaveCursesModeAtExit);
  cbreak();
  noecho();
  nonl();  // Enter then reads as CR (13), the code the chooser waits for
  keypad(stdscr, TRUE);
  set_escdelay(25);  // a lone Esc is not followed by the rest of an arrow key's sequence
  curs_set(0);
  if (has_colors() && start_color() == OK) {
    // 0x50: black on magenta, as the colour byte says.
    state.has_highlight_colour = init_pair(1, COLOR_BLACK, COLOR_MAGENTA) == OK;
  }
  state.in_curses_mode = true;
  return true;
}

void DrawTerminalCell(int column, int row) {
  ConsoleState& state = State();
  const unsigned char c = state.screen.CharAt(column, row);
  const unsigned char attribute = state.screen.AttributeAt(column, row);
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (attribute == kHighlight) {
    if (state.has_highlight_colour) {
      pair = 1;
    } else {
      attrs = A_REVERSE;
    }
  }
  const wchar_t text[2] = {static_cast<wchar_t>(DisplayChar(c)), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attrs, pair, nullptr);
  // The bottom-right cell reports an error after drawing (the cursor cannot move on); harmless.
  mvadd_wch(row - 1, column - 1, &cell);
}

void DrawTerminalScreen() {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      DrawTerminalCell(column, row);
    }
  }
}

bool EnterCursesMode() {
  ConsoleState& state = State();
  if (state.in_curses_mode) {
    return true;
  }
  if (state.terminal == nullptr) {
    if (!OpenTerminal()) {
      return false;
    }
  } else {
    reset_prog_mode();
    state.in_curses_mode = true;
  }
  clear();
  DrawTerminalScreen();
  refresh();
  return true;
}

int TerminalKey() {
  for (;;) {
    const int ch = getch();
    switch (ch) {
      case KEY_UP:
        return kKeyUp;
      case KEY_DOWN:
        return kKeyDown;
      case '\r':
      case '\n':
      case KEY_ENTER:
        return kKeyEnter;
      case ERR:  // end of input: nobody is there to choose
        return kKeyEscape;
      case KEY_RESIZE:
        clear();
        DrawTerminalScreen();
        continue;
      default:
        return ch >= 0 && ch < 256 ? ch : 0;
    }
  }
}

bool TerminalUsable() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return false;
  }
  if (State().terminal != nullptr) {
    return true;
  }
  if (State().terminal_failed) {
    return false;
  }
  // Only ask the terminal database here; the screen is taken over at the first SaveScreen.
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return false;
  }
  del_curterm(cur_term);
  return true;
}

}  // namespace

// The arrays have no initialisers, so without these fills a new screen would hold indeterminate
// bytes.
Screen::Screen() {
  for (auto& row : chars) {
    row.fill(' ');
  }
  for (auto& row : attributes) {
    row.fill(kNormal);
  }
}

unsigned char Screen::CharAt(int column, int row) const {
  // Places are 1-based and the arrays 0-based and row first: column 80, row 25 is chars[24][79].
  return OnScreen(column, row) ? chars[row - 1][column - 1] : ' ';
}

unsigned char Screen::AttributeAt(int column, int row) const {
  return OnScreen(column, row) ? attributes[row - 1][column - 1] : kNormal;
}

std::string Screen::Text(int left, int top, int right, int bottom) const {
  std::string out;
  for (int row = top; row <= bottom; ++row) {
    if (row > top) {
      out += '\n';
    }
    for (int column = left; column <= right; ++column) {
      // One cell can take several bytes: frame byte 0xCD becomes U+2550, three bytes in UTF-8.
      // Count characters, not bytes, to find a column in the result.
      codepage::AppendUtf8(DisplayChar(CharAt(column, row)), out);
    }
  }
  return out;
}

std::string Screen::Attributes(int left, int top, int right, int bottom) const {
  std::string out;
  for (int row = top; row <= bottom; ++row) {
    if (row > top) {
      out += '\n';
    }
    for (int column = left; column <= right; ++column) {
      const unsigned char attribute = AttributeAt(column, row);
      out += attribute == kNormal ? '.' : attribute == kHighlight ? '#' : '?';
    }
  }
  return out;
}

// The control bytes and 0x7F must be caught first, because Cp437ToUnicode returns everything below
// 0x80 unchanged. So 24 gives the up arrow U+2191, while 0xC9 goes through the code page table to
// U+2554.
char32_t DisplayChar(unsigned char c) {
  if (c < 0x20) {
    return kControlGlyphs[c];
  }
  if (c == 0x7F) {
    return U'\u2302';
  }
  return codepage::Cp437ToUnicode(c);
}

void UseConsoleBackend(ConsoleBackend backend) {
  State().backend = backend;
}

bool ConsoleAvailable() {
  const ConsoleState& state = State();
  if (state.backend == ConsoleBackend::kHeadless) {
    return state.headless_available;
  }
  return TerminalUsable();
}

void SaveScreen() {
  ConsoleState& state = State();
  state.saved.push_back(state.screen);
  if (state.backend == ConsoleBackend::kTerminal) {
    EnterCursesMode();
  }
}

void RestoreScreen() {
  ConsoleState& state = State();
  if (state.saved.empty()) {
    return;
  }
  state.screen = state.saved.back();
  state.saved.pop_back();
  if (state.backend == ConsoleBackend::kTerminal && state.in_curses_mode) {
    DrawTerminalScreen();
    if (state.saved.empty()) {
      refresh();
      LeaveCursesMode();
    }
  }
}

void PutChar(int column, int row, unsigned char c, unsigned char attribute) {
  if (!OnScreen(column, row)) {
    return;
  }
  ConsoleState& state = State();
  state.screen.chars[row - 1][column - 1] = c;
  state.screen.attributes[row - 1][column - 1] = attribute;
  if (state.backend == ConsoleBackend::kTerminal && state.in_curses_mode) {
    DrawTerminalCell(column, row);
  }
}

void SetAttribute(int column, int row, unsigned char attribute) {
  if (!OnScreen(column, row)) {
    return;
  }
  PutChar(column, row, State().screen.CharAt(column, row), attribute);
}

void WriteText(int column, int row, std::string_view text, unsigned char attribute) {
  for (size_t i = 0; i < text.size(); ++i) {
    // One byte fills one cell, and a line feed is a cell like any other. "abc" at column 79 puts
    // "a" and "b" in columns 79 and 80, and PutChar drops "c".
    PutChar(column + static_cast<int>(i), row, static_cast<unsigned char>(text[i]), attribute);
  }
}

int ReadKey() {
  ConsoleState& state = State();
  if (state.backend == ConsoleBackend::kHeadless) {
    state.screens_at_keys.push_back(state.screen);
    if (state.keys.empty()) {
      return kKeyEscape;
    }
    const int key = state.keys.front();
    state.keys.pop_front();
    return key;
  }
  // Outside SaveScreen/RestoreScreen the terminal is taken for this one key only.
  const bool was_in_curses_mode = state.in_curses_mode;
  if (!EnterCursesMode()) {
    return kKeyEscape;
  }
  const int key = TerminalKey();
  if (!was_in_curses_mode) {
    LeaveCursesMode();
  }
  return key;
}

// Refers to the live grid, so later drawing shows through it; copy it to keep a snapshot.
const Screen& CurrentScreen() {
  return State().screen;
}

// The chosen back end and the terminal fields stay as they are.
void ResetHeadlessConsole() {
  ConsoleState& state = State();
  state.screen = Screen();
  state.saved.clear();
  state.headless_available = true;
  state.keys.clear();
  state.screens_at_keys.clear();
}

void SetHeadlessAvailable(bool available) {
  State().headless_available = available;
}

void ScriptKeys(std::initializer_list<int> keys) {
  // Appends, so keys from several calls are read in the order the calls were made.
  State().keys.insert(State().keys.end(), keys.begin(), keys.end());
}

// The list grows with each headless ReadKey, which can move its elements; do not hold a reference
// to one of them across a read.
const std::vector<Screen>& ScreensAtKeys() {
  return State().screens_at_keys;
}

}  // namespace platform::console
