#include "platform/ui/console.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/text/codepage.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

// After our own headers: the terminal database's header defines macros named like common
// words.
#include <term.h>

#include <curses.h>
#undef columns
#undef lines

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
  bool terminal_failed = false;
  bool in_curses_mode = false;  // the console window holds the terminal
  bool dirty = false;           // cells changed since the terminal was last drawn
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

// ---- The terminal back end ----
// The console is a window of the window system, as large as the terminal, drawn by the one
// compositor on the full-screen terminal back end (screen.h) while the chooser holds the
// screen; keys come from the window system's queue.

constexpr std::string_view kConsoleClass = "LORCONSOLE";

ui::Hwnd& ConsoleWindow() {
  static ui::Hwnd window = ui::kNoWindow;
  return window;
}

intptr_t ConsoleProc(ui::Hwnd window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message != ui::kWmPaint) {
    return ui::DefWindowProc(window, message, wparam, lparam);
  }
  ui::PaintStruct paint;
  ui::BeginPaint(window, &paint);
  ui::Surface* surface = ui::MutableWindowSurface(window);
  const Screen& screen = State().screen;
  if (surface != nullptr) {
    for (int row = 0; row < surface->rows(); ++row) {
      for (int column = 0; column < surface->columns(); ++column) {
        const bool inside = row < kRows && column < kColumns;
        const unsigned char c = inside ? screen.chars[row][column] : ' ';
        const bool highlight = inside && screen.attributes[row][column] == kHighlight;
        surface->SetCell(
            row, column, DisplayChar(c),
            highlight ? ui::StockObject::kHighlightBrush : ui::StockObject::kWhiteBrush);
      }
    }
  }
  ui::EndPaint(window, paint);
  return 0;
}

void Redraw() {
  if (ConsoleWindow() != ui::kNoWindow) {
    ui::InvalidateRect(ConsoleWindow(), nullptr, false);
    ui::internal::PaintPending();
    ui::RefreshScreen();
  }
}

bool EnterTerminal() {
  ConsoleState& state = State();
  if (state.in_curses_mode) {
    return true;
  }
  if (!ui::StartScreen().ok()) {
    state.terminal_failed = true;
    return false;
  }
  ui::WindowClass window_class;
  window_class.name = std::string(kConsoleClass);
  window_class.procedure = ConsoleProc;
  ui::RegisterClass(window_class);
  const int columns = std::max(ui::ScreenColumns(), kColumns);
  const int rows = std::max(ui::ScreenRows(), kRows);
  ConsoleWindow() = ui::CreateWindow(kConsoleClass, "", ui::kWsPopup | ui::kWsVisible, 0, 0,
                                     columns * ui::kCellWidthPixels, rows * ui::kCellHeightPixels);
  if (ConsoleWindow() == ui::kNoWindow) {
    ui::StopScreen();
    return false;
  }
  ui::SetActiveWindow(ConsoleWindow());
  ui::SetFocus(ConsoleWindow());
  state.in_curses_mode = true;
  Redraw();
  return true;
}

void LeaveTerminal() {
  ConsoleState& state = State();
  if (!state.in_curses_mode) {
    return;
  }
  state.in_curses_mode = false;
  ui::DestroyWindow(ConsoleWindow());
  ConsoleWindow() = ui::kNoWindow;
  ui::StopScreen();
}

int TerminalKey() {
  for (;;) {
    ui::Message message;
    if (!ui::PeekMessage(&message, true)) {
      if (!ui::ScreenActive() || ui::ScreenInputLost()) {
        return kKeyEscape;  // nobody is there to choose
      }
      if (!ui::PumpEvents()) {
        ui::WaitMessage(-1);
      }
      continue;
    }
    if (message.window != ConsoleWindow()) {
      ui::DispatchMessage(message);
      continue;
    }
    if (message.message == input::kWmKeyDown) {
      switch (message.wparam) {
        case input::kVkUp:
          return kKeyUp;
        case input::kVkDown:
          return kKeyDown;
        case input::kVkReturn:
          return kKeyEnter;
        case input::kVkEscape:
          return kKeyEscape;
        default:
          if (!ui::TranslateMessage(message)) {
            return 0;  // a key without a code of its own
          }
          continue;
      }
    }
    if (message.message == input::kWmChar || message.message == input::kWmSysChar) {
      return static_cast<int>(message.wparam & 0xFF);
    }
  }
}

bool TerminalUsable() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return false;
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

Screen::Screen() {
  for (auto& row : chars) {
    row.fill(' ');
  }
  for (auto& row : attributes) {
    row.fill(kNormal);
  }
}

unsigned char Screen::CharAt(int column, int row) const {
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
    EnterTerminal();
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
    Redraw();
    if (state.saved.empty()) {
      LeaveTerminal();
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
    state.dirty = true;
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
  if (!EnterTerminal()) {
    return kKeyEscape;
  }
  if (state.dirty) {
    state.dirty = false;
    Redraw();
  }
  const int key = TerminalKey();
  if (!was_in_curses_mode) {
    LeaveTerminal();
  }
  return key;
}

void DrawFrame(int left, int top, int right, int bottom) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      PutChar(column, row, ' ', kNormal);
    }
  }
  for (int column = left + 1; column < right; ++column) {
    PutChar(column, top, 0xCD, kNormal);
    PutChar(column, bottom, 0xCD, kNormal);
  }
  for (int row = top + 1; row < bottom; ++row) {
    PutChar(left, row, 0xBA, kNormal);
    PutChar(right, row, 0xBA, kNormal);
  }
  PutChar(left, top, 0xC9, kNormal);
  PutChar(right, top, 0xBB, kNormal);
  PutChar(left, bottom, 0xC8, kNormal);
  PutChar(right, bottom, 0xBC, kNormal);
}

int ListBox(int left, int top, int right, int bottom, const std::vector<std::string>& lines) {
  DrawFrame(left, top, right, bottom);
  const int width = std::max(right - left - 1, 0);
  const int height = bottom - top - 1;
  const int line_count = static_cast<int>(lines.size());
  int offset = 0;
  int cursor = 0;
  const auto show_lines = [&] {
    for (int row = 0; row < height; ++row) {
      const int index = offset + row;
      std::string line = index < line_count ? lines[static_cast<size_t>(index)] : std::string();
      line.resize(static_cast<size_t>(width), ' ');
      WriteText(left + 1, top + 1 + row, line, kNormal);
    }
  };
  const auto mark_cursor_row = [&](unsigned char attribute) {
    for (int column = left + 1; column < right; ++column) {
      SetAttribute(column, top + 1 + cursor, attribute);
    }
  };
  show_lines();
  for (;;) {
    PutChar(right, top + 1, offset > 0 ? 24 : 0xBA, kNormal);
    PutChar(right, bottom - 1, offset + height < line_count ? 25 : 0xBA, kNormal);
    mark_cursor_row(kHighlight);
    const int key = ReadKey();
    mark_cursor_row(kNormal);
    switch (key) {
      case kKeyUp:
        if (cursor > 0) {
          --cursor;
        } else if (offset > 0) {
          --offset;
          show_lines();
        }
        break;
      case kKeyDown:
        if (cursor + 1 < height) {
          if (cursor + 1 < line_count) {
            ++cursor;
          }
        } else if (offset + cursor + 1 < line_count) {
          ++offset;
          show_lines();
        }
        break;
      case kKeyEnter:
        return offset + cursor;
      case kKeyEscape:
        return -1;
      default:
        break;
    }
  }
}

const Screen& CurrentScreen() {
  return State().screen;
}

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
  State().keys.insert(State().keys.end(), keys.begin(), keys.end());
}

const std::vector<Screen>& ScreensAtKeys() {
  return State().screens_at_keys;
}

}  // namespace platform::console
