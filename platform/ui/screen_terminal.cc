// The full-screen terminal back end of the window system (screen.h).
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <curses.h>

#include "platform/text/codepage.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::State;

namespace {

struct TerminalState {
  bool active = false;
  SCREEN* terminal = nullptr;
  bool colours = false;
  bool mouse = false;
  Screen shown;  // what the terminal shows now
  bool full_redraw = true;
  bool handlers_installed = false;
  bool lost = false;
  bool take_interrupt_key = false;
  bool pasting = false;  // between the terminal's marks of a bracketed paste
  bool paste_after_cr = false;
};

TerminalState& Terminal() {
  static TerminalState state;
  return state;
}

constexpr std::string_view kMouseOn = "\033[?1000h\033[?1006h";
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1000l";
// A paste arrives between "\033[200~" and "\033[201~", so that its text is typed as text.
constexpr std::string_view kPasteOn = "\033[?2004h";
constexpr std::string_view kPasteOff = "\033[?2004l";

// write() only: this also runs in a signal handler.
void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// The terminal is handed back however the program ends.
void RestoreTerminal() {
  TerminalState& state = Terminal();
  if (state.active) {
    state.active = false;
    if (state.mouse) {
      WriteAll(kMouseOff);
    }
    WriteAll(kPasteOff);
    endwin();
  }
}

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV};
struct sigaction previous_actions[sizeof kRestoringSignals / sizeof kRestoringSignals[0]];

// Hands the terminal back, then lets the signal do what it did before: end the program, or
// reach the handler the program had (which then finds the screen stopped).
void OnFatalSignal(int signal_number) {
  RestoreTerminal();
  for (size_t i = 0; i < sizeof kRestoringSignals / sizeof kRestoringSignals[0]; ++i) {
    if (kRestoringSignals[i] == signal_number) {
      sigaction(signal_number, &previous_actions[i], nullptr);
    }
  }
  raise(signal_number);
}

void InstallHandlers() {
  TerminalState& state = Terminal();
  if (state.handlers_installed) {
    return;
  }
  state.handlers_installed = true;
  std::atexit(RestoreTerminal);
  for (size_t i = 0; i < sizeof kRestoringSignals / sizeof kRestoringSignals[0]; ++i) {
    struct sigaction current {};
    sigaction(kRestoringSignals[i], nullptr, &current);
    if (current.sa_handler == SIG_IGN) {
      continue;  // an ignored signal changes nothing, the screen included
    }
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaction(kRestoringSignals[i], &action, &previous_actions[i]);
  }
}

enum Pair : short {
  kPairNormal = 1,
  kPairLight,
  kPairHighlight,
  kPairDark,
};

void DrawCell(int column, int row, const ScreenCell& cell) {
  TerminalState& state = Terminal();
  attr_t attrs = A_NORMAL;
  short pair = 0;
  switch (cell.shade) {
    case StockObject::kHighlightBrush:
      if (state.colours) {
        pair = kPairHighlight;
      } else {
        attrs |= A_REVERSE;
      }
      break;
    case StockObject::kLightGrayBrush:
      if (state.colours) {
        pair = kPairLight;
      } else if (cell.character == U' ') {
        attrs |= A_UNDERLINE;  // an empty field still shows where it is
      }
      break;
    case StockObject::kGrayBrush:
    case StockObject::kDarkGrayBrush:
    case StockObject::kBlackBrush:
      if (state.colours) {
        pair = kPairDark;
      } else {
        attrs |= A_REVERSE;
      }
      break;
    default:
      if (state.colours) {
        pair = kPairNormal;
      }
      break;
  }
  if (cell.underline) {
    attrs |= A_UNDERLINE;
  }
  if (cell.dim) {
    attrs |= A_DIM;
  }
  char32_t c = cell.character;
  if (c < 0x20 || c == 0x7F) {
    c = U' ';
  }
  const wchar_t text[2] = {static_cast<wchar_t>(c), L'\0'};
  cchar_t out;
  setcchar(&out, text, attrs, pair, nullptr);
  mvadd_wch(row, column, &out);
}

bool SameCell(const ScreenCell& a, const ScreenCell& b) {
  return a.character == b.character && a.shade == b.shade && a.underline == b.underline &&
         a.dim == b.dim;
}

// Presses a key of the US keyboard with the modifiers around it, through the input door.
void PressKey(uint16_t vk, bool shift, bool control, bool alt) {
  const auto press = [](uint16_t key, bool down) {
    input::SubmitKeyEvent(input::MakeKeyEvent(key, down));
  };
  if (shift)
    press(input::kVkShift, true);
  if (control)
    press(input::kVkControl, true);
  if (alt)
    press(input::kVkMenu, true);
  press(vk, true);
  press(vk, false);
  if (alt)
    press(input::kVkMenu, false);
  if (control)
    press(input::kVkControl, false);
  if (shift)
    press(input::kVkShift, false);
}

// The key of the US keyboard that types `c` and whether it needs Shift; false when none does.
bool KeyOfCharacter(int c, uint16_t* vk, bool* shift) {
  *shift = false;
  if (c >= 'a' && c <= 'z') {
    *vk = static_cast<uint16_t>(c - 'a' + 'A');
    return true;
  }
  if (c >= 'A' && c <= 'Z') {
    *vk = static_cast<uint16_t>(c);
    *shift = true;
    return true;
  }
  if (c >= '0' && c <= '9') {
    *vk = static_cast<uint16_t>(c);
    return true;
  }
  static constexpr struct {
    char c;
    uint16_t vk;
    bool shift;
  } kKeys[] = {
      {' ', input::kVkSpace, false},
      {')', '0', true},
      {'!', '1', true},
      {'@', '2', true},
      {'#', '3', true},
      {'$', '4', true},
      {'%', '5', true},
      {'^', '6', true},
      {'&', '7', true},
      {'*', '8', true},
      {'(', '9', true},
      {';', input::kVkOem1, false},
      {':', input::kVkOem1, true},
      {'=', input::kVkOemPlus, false},
      {'+', input::kVkOemPlus, true},
      {',', input::kVkOemComma, false},
      {'<', input::kVkOemComma, true},
      {'-', input::kVkOemMinus, false},
      {'_', input::kVkOemMinus, true},
      {'.', input::kVkOemPeriod, false},
      {'>', input::kVkOemPeriod, true},
      {'/', input::kVkOem2, false},
      {'?', input::kVkOem2, true},
      {'`', input::kVkOem3, false},
      {'~', input::kVkOem3, true},
      {'[', input::kVkOem4, false},
      {'{', input::kVkOem4, true},
      {'\\', input::kVkOem5, false},
      {'|', input::kVkOem5, true},
      {']', input::kVkOem6, false},
      {'}', input::kVkOem6, true},
      {'\'', input::kVkOem7, false},
      {'"', input::kVkOem7, true},
  };
  for (const auto& key : kKeys) {
    if (key.c == c) {
      *vk = key.vk;
      *shift = key.shift;
      return true;
    }
  }
  return false;
}

// The terminal's name of an extended key ("kUP2": Shift+Up) as a key and its modifiers.
bool KeyOfName(const char* name, uint16_t* vk, bool* shift, bool* control, bool* alt) {
  if (name == nullptr || name[0] != 'k') {
    return false;
  }
  static constexpr struct {
    const char* stem;
    uint16_t vk;
  } kStems[] = {{"kUP", input::kVkUp},     {"kDN", input::kVkDown},  {"kLFT", input::kVkLeft},
                {"kRIT", input::kVkRight}, {"kHOM", input::kVkHome}, {"kEND", input::kVkEnd},
                {"kPRV", input::kVkPrior}, {"kNXT", input::kVkNext}, {"kDC", input::kVkDelete},
                {"kIC", input::kVkInsert}};
  for (const auto& stem : kStems) {
    const size_t n = std::strlen(stem.stem);
    if (std::strncmp(name, stem.stem, n) == 0 && name[n] >= '2' && name[n] <= '8' &&
        name[n + 1] == '\0') {
      // xterm's modifier numbers: 1 + (Shift 1, Alt 2, Ctrl 4).
      const int bits = name[n] - '1';
      *vk = stem.vk;
      *shift = (bits & 1) != 0;
      *alt = (bits & 2) != 0;
      *control = (bits & 4) != 0;
      return true;
    }
  }
  return false;
}

void HandleMouse() {
  MEVENT event;
  if (getmouse(&event) != OK) {
    return;
  }
  const int x = event.x * kCellWidthPixels + kCellWidthPixels / 2;
  const int y = event.y * kCellHeightPixels + kCellHeightPixels / 2;
  const struct {
    mmask_t pressed, released, clicked;
    MouseButton button;
  } kButtons[] = {{BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, MouseButton::kLeft},
                  {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, MouseButton::kRight},
                  {BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED, MouseButton::kMiddle}};
  for (const auto& b : kButtons) {
    if ((event.bstate & b.pressed) != 0) {
      SubmitMouseEvent(x, y, b.button, true);
    }
    if ((event.bstate & b.released) != 0) {
      SubmitMouseEvent(x, y, b.button, false);
    }
    if ((event.bstate & b.clicked) != 0) {
      SubmitMouseEvent(x, y, b.button, true);
      SubmitMouseEvent(x, y, b.button, false);
    }
  }
}

// A control sequence after Esc ("[1;2B": Shift+Down; "[3~": Delete; "[M" and three bytes, or
// "[<b;x;yM": the mouse). Sequences we do not know are ignored.
void HandleSequence(const std::string& sequence) {
  if (sequence == "[200~" || sequence == "[201~") {
    Terminal().pasting = sequence == "[200~";
    Terminal().paste_after_cr = false;
    return;
  }
  if (sequence.size() == 5 && sequence.compare(0, 2, "[M") == 0) {
    const int code = static_cast<unsigned char>(sequence[2]) - 32;
    const int button = code & 3;
    const int column = static_cast<unsigned char>(sequence[3]) - 33;
    const int row = static_cast<unsigned char>(sequence[4]) - 33;
    if ((code & 64) != 0) {
      if (button < 2) {  // the wheel: 0 away from the user, 1 towards
        SubmitMouseWheel(column * kCellWidthPixels + kCellWidthPixels / 2,
                         row * kCellHeightPixels + kCellHeightPixels / 2, button == 0 ? 1 : -1);
      }
      return;
    }
    static int pressed = -1;
    const int x = column * kCellWidthPixels + kCellWidthPixels / 2;
    const int y = row * kCellHeightPixels + kCellHeightPixels / 2;
    static constexpr MouseButton kButtons[] = {MouseButton::kLeft, MouseButton::kMiddle,
                                               MouseButton::kRight};
    if (button == 3) {
      if (pressed >= 0) {
        SubmitMouseEvent(x, y, kButtons[pressed], false);
      }
      pressed = -1;
    } else {
      pressed = button;
      SubmitMouseEvent(x, y, kButtons[button], true);
    }
    return;
  }
  if (sequence.size() > 3 && sequence.compare(0, 2, "[<") == 0) {
    int button = 0;
    int column = 0;
    int row = 0;
    char final_byte = 0;
    const bool parsed =
        std::sscanf(sequence.c_str() + 2, "%d;%d;%d%c", &button, &column, &row, &final_byte) == 4;
    if (parsed && (button == 64 || button == 65) && final_byte == 'M') {
      // The wheel: 64 away from the user, 65 towards.
      SubmitMouseWheel((column - 1) * kCellWidthPixels + kCellWidthPixels / 2,
                       (row - 1) * kCellHeightPixels + kCellHeightPixels / 2,
                       button == 64 ? 1 : -1);
      return;
    }
    if (parsed && (button & ~3) == 0 && button != 3) {
      static constexpr MouseButton kButtons[] = {MouseButton::kLeft, MouseButton::kMiddle,
                                                 MouseButton::kRight};
      SubmitMouseEvent((column - 1) * kCellWidthPixels + kCellWidthPixels / 2,
                       (row - 1) * kCellHeightPixels + kCellHeightPixels / 2, kButtons[button],
                       final_byte == 'M');
    }
    return;
  }
  const char final_byte = sequence.back();
  int first = 1;
  int modifiers = 1;
  std::sscanf(sequence.c_str() + 1, "%d;%d", &first, &modifiers);
  const int bits = std::max(modifiers - 1, 0);
  const bool shift = (bits & 1) != 0;
  const bool alt = (bits & 2) != 0;
  const bool control = (bits & 4) != 0;
  uint16_t vk = 0;
  switch (final_byte) {
    case 'A':
      vk = input::kVkUp;
      break;
    case 'B':
      vk = input::kVkDown;
      break;
    case 'C':
      vk = input::kVkRight;
      break;
    case 'D':
      vk = input::kVkLeft;
      break;
    case 'H':
      vk = input::kVkHome;
      break;
    case 'F':
      vk = input::kVkEnd;
      break;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      vk = static_cast<uint16_t>(input::kVkF1 + (final_byte - 'P'));
      break;
    case 'Z':
      PressKey(input::kVkTab, true, false, false);
      return;
    case '~':
      switch (first) {
        case 1:
        case 7:
          vk = input::kVkHome;
          break;
        case 2:
          vk = input::kVkInsert;
          break;
        case 3:
          vk = input::kVkDelete;
          break;
        case 4:
        case 8:
          vk = input::kVkEnd;
          break;
        case 5:
          vk = input::kVkPrior;
          break;
        case 6:
          vk = input::kVkNext;
          break;
        case 11:
        case 12:
        case 13:
        case 14:
          vk = static_cast<uint16_t>(input::kVkF1 + first - 11);
          break;
        case 15:
          vk = static_cast<uint16_t>(input::kVkF1 + 4);
          break;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
          vk = static_cast<uint16_t>(input::kVkF1 + 5 + first - 17);
          break;
        case 23:
        case 24:
          vk = static_cast<uint16_t>(input::kVkF1 + 10 + first - 23);
          break;
        default:
          return;
      }
      break;
    default:
      return;
  }
  PressKey(vk, shift, control, alt);
}

// A character no key of ours types: in line with the keys, to the window focused when its turn
// comes, in ANSI (a character ANSI lacks as its best fit).
void SubmitText(wint_t key) {
  std::string utf8;
  codepage::AppendUtf8(static_cast<char32_t>(key), utf8);
  int replaced = 0;
  const std::string ansi = codepage::Utf8ToAnsi(utf8, &replaced);
  for (char c : ansi) {
    SubmitCharacter(c);
  }
}

// One key or character the terminal sent.
void HandleInput(int status, wint_t key) {
  uint16_t vk = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
  if (status == KEY_CODE_YES) {
    switch (key) {
      case KEY_MOUSE:
        HandleMouse();
        return;
      case KEY_RESIZE:
        Terminal().full_redraw = true;
        internal::ScreenSizeChanged();
        return;
      case KEY_UP:
        vk = input::kVkUp;
        break;
      case KEY_DOWN:
        vk = input::kVkDown;
        break;
      case KEY_LEFT:
        vk = input::kVkLeft;
        break;
      case KEY_RIGHT:
        vk = input::kVkRight;
        break;
      case KEY_SR:
        vk = input::kVkUp;
        shift = true;
        break;
      case KEY_SF:
        vk = input::kVkDown;
        shift = true;
        break;
      case KEY_SLEFT:
        vk = input::kVkLeft;
        shift = true;
        break;
      case KEY_SRIGHT:
        vk = input::kVkRight;
        shift = true;
        break;
      case KEY_HOME:
        vk = input::kVkHome;
        break;
      case KEY_END:
        vk = input::kVkEnd;
        break;
      case KEY_SHOME:
        vk = input::kVkHome;
        shift = true;
        break;
      case KEY_SEND:
        vk = input::kVkEnd;
        shift = true;
        break;
      case KEY_PPAGE:
        vk = input::kVkPrior;
        break;
      case KEY_NPAGE:
        vk = input::kVkNext;
        break;
      case KEY_IC:
        vk = input::kVkInsert;
        break;
      case KEY_DC:
        vk = input::kVkDelete;
        break;
      case KEY_BACKSPACE:
        vk = input::kVkBack;
        break;
      case KEY_ENTER:
        vk = input::kVkReturn;
        break;
      case KEY_BTAB:
        vk = input::kVkTab;
        shift = true;
        break;
      default:
        if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(12))) {
          vk = static_cast<uint16_t>(input::kVkF1 + (key - KEY_F(1)));
        } else if (key >= static_cast<wint_t>(KEY_F(13)) && key <= static_cast<wint_t>(KEY_F(24))) {
          vk = static_cast<uint16_t>(input::kVkF1 + (key - KEY_F(13)));
          shift = true;
        } else if (!KeyOfName(keyname(static_cast<int>(key)), &vk, &shift, &control, &alt)) {
          return;  // a key we do not know is ignored
        }
        break;
    }
    PressKey(vk, shift, control, alt);
    return;
  }
  if (status != OK) {
    return;
  }
  if (Terminal().pasting && key != 27) {
    // Pasted text is text, never commands: its line ends and tabs become blanks (the boxes
    // hold one line), a CR LF one blank, other control characters nothing.
    const bool after_cr = Terminal().paste_after_cr;
    Terminal().paste_after_cr = key == '\r';
    if (key == '\n' && after_cr) {
      return;
    }
    if (key == '\r' || key == '\n' || key == '\t') {
      SubmitCharacter(' ');
    } else if (key >= 0x20 && key != 0x7F) {
      SubmitText(key);
    }
    return;
  }
  if (key == 27) {
    // Esc alone, Alt with the key that follows at once, or a sequence the terminal
    // description does not name (Shift+arrows on many terminals, mouse reports).
    wint_t next = 0;
    nodelay(stdscr, TRUE);
    const int more = get_wch(&next);
    if (more == OK && (next == '[' || next == 'O')) {
      std::string sequence(1, static_cast<char>(next));
      wint_t c = 0;
      // A mouse report in the X10 form carries three raw bytes after "[M".
      while (get_wch(&c) == OK) {
        sequence += static_cast<char>(c & 0xFF);
        if (sequence == "[M") {
          for (int i = 0; i < 3 && get_wch(&c) == OK; ++i) {
            sequence += static_cast<char>(c & 0xFF);
          }
          break;
        }
        if (sequence.size() > 1 && c >= 0x40 && c <= 0x7E && !(sequence == "[<")) {
          break;
        }
        if (sequence.size() > 32) {
          break;
        }
      }
      nodelay(stdscr, FALSE);
      HandleSequence(sequence);
      return;
    }
    nodelay(stdscr, FALSE);
    if (more == ERR) {
      PressKey(input::kVkEscape, false, false, false);
      return;
    }
    if (more == OK && next < 0x80 && KeyOfCharacter(static_cast<int>(next), &vk, &shift)) {
      PressKey(vk, shift, false, true);
    } else if (more == KEY_CODE_YES) {
      HandleInput(more, next);
    }
    return;
  }
  switch (key) {
    case '\r':
    case '\n':
      PressKey(input::kVkReturn, false, false, false);
      return;
    case '\t':
      PressKey(input::kVkTab, false, false, false);
      return;
    case 127:
    case 8:
      PressKey(input::kVkBack, false, false, false);
      return;
    default:
      break;
  }
  if (key >= 1 && key <= 26) {
    PressKey(static_cast<uint16_t>('A' + key - 1), false, true, false);
    return;
  }
  if (key < 0x80 && KeyOfCharacter(static_cast<int>(key), &vk, &shift)) {
    PressKey(vk, shift, false, false);
    return;
  }
  SubmitText(key);
}

}  // namespace

Status StartScreen() {
  TerminalState& state = Terminal();
  if (state.active) {
    return Status::Ok();
  }
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) {
    return Status::Failure("standard input and output must be a terminal");
  }
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  // Before the terminal library starts: it leaves handlers that a program has set alone, and
  // ours chain to what the program had (its own handler, or the default end).
  InstallHandlers();
  if (state.terminal == nullptr) {
    state.terminal = newterm(nullptr, stdout, stdin);
    if (state.terminal == nullptr) {
      return Status::Failure("unknown terminal type");
    }
  }
  set_term(state.terminal);
  cbreak();  // Ctrl+C still interrupts, and the handler above gives the terminal back
  if (state.take_interrupt_key) {
    // ... unless the program reads it as a key: the terminal's interrupt character is switched
    // off for the program's mode, and endwin() brings the user's mode back.
    termios modes;
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
      modes.c_cc[VINTR] = _POSIX_VDISABLE;
      tcsetattr(STDIN_FILENO, TCSANOW, &modes);
      def_prog_mode();
    }
  }
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  state.colours = false;
  if (has_colors() && start_color() == OK && COLORS >= 8) {
    state.colours = init_pair(kPairNormal, COLOR_BLACK, COLOR_WHITE) == OK &&
                    init_pair(kPairLight, COLOR_BLACK, COLOR_CYAN) == OK &&
                    init_pair(kPairHighlight, COLOR_WHITE, COLOR_BLUE) == OK &&
                    init_pair(kPairDark, COLOR_WHITE, COLOR_BLACK) == OK;
  }
  // The mouse is asked for in the extended report form and read here (HandleSequence):
  // presses and releases as they come, double clicks being the window system's to tell.
  // Terminals without a mouse ignore the request; everything still works by keyboard.
  const char* term = std::getenv("TERM");
  state.mouse =
      term != nullptr && std::strcmp(term, "dumb") != 0 && std::strcmp(term, "linux") != 0;
  if (state.mouse) {
    WriteAll(kMouseOn);
  }
  WriteAll(kPasteOn);
  state.pasting = false;
  state.active = true;
  state.lost = false;
  state.full_redraw = true;
  return Status::Ok();
}

void StopScreen() {
  RestoreTerminal();
}

void TakeInterruptKey(bool take) {
  Terminal().take_interrupt_key = take;
}

bool ScreenActive() {
  return Terminal().active;
}

bool ScreenInputLost() {
  return Terminal().lost;
}

void RefreshScreen() {
  TerminalState& state = Terminal();
  if (!state.active) {
    return;
  }
  const Screen screen = ComposeScreen();
  const bool all =
      state.full_redraw || screen.columns != state.shown.columns || screen.rows != state.shown.rows;
  if (all) {
    clearok(stdscr, TRUE);
    erase();
  }
  for (int row = 0; row < screen.rows; ++row) {
    for (int column = 0; column < screen.columns; ++column) {
      const ScreenCell& cell = screen.At(column, row);
      if (all || !SameCell(cell, state.shown.At(column, row))) {
        DrawCell(column, row, cell);
      }
    }
  }
  if (screen.cursor_row >= 0) {
    curs_set(1);
    move(screen.cursor_row, screen.cursor_column);
  } else {
    curs_set(0);
    move(screen.rows - 1, screen.columns - 1);
  }
  refresh();
  state.shown = screen;
  state.full_redraw = false;
}

namespace internal {

bool TerminalScreenSize(int* columns, int* rows) {
  if (!Terminal().active) {
    return false;
  }
  *columns = std::max(COLS, 1);
  *rows = std::max(LINES, 1);
  return true;
}

int TerminalScreenFd() {
  return Terminal().active ? STDIN_FILENO : -1;
}

bool TerminalScreenPoll() {
  TerminalState& state = Terminal();
  if (!state.active) {
    return false;
  }
  bool arrived = false;
  pollfd check{STDIN_FILENO, POLLIN, 0};
  const bool readable = poll(&check, 1, 0) > 0;
  // A hung-up terminal may still say it has input (the end of the file): it is gone all the same.
  if (readable && (check.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    state.lost = true;
    return false;
  }
  nodelay(stdscr, TRUE);
  bool first = true;
  while (true) {
    wint_t key = 0;
    const int status = get_wch(&key);
    if (status == ERR) {
      // Said to be readable, yet nothing to read: the end of the file, a terminal gone.
      if (first && readable) {
        state.lost = true;
      }
      break;
    }
    first = false;
    nodelay(stdscr, FALSE);
    HandleInput(status, key);
    nodelay(stdscr, TRUE);
    arrived = true;
  }
  nodelay(stdscr, FALSE);
  if (state.full_redraw && arrived) {
    // The terminal changed size: every window is drawn again.
    for (Hwnd handle : State().z_order) {
      InvalidateRect(handle, nullptr, true);
    }
  }
  return arrived;
}

}  // namespace internal

namespace {

// The window system drives the full-screen back end through its hooks (ui_internal.h).
[[maybe_unused]] const bool kHooksSet = [] {
  internal::BackendHooks& hooks = internal::Backends();
  hooks.start_screen = StartScreen;
  hooks.stop_screen = StopScreen;
  hooks.screen_active = ScreenActive;
  hooks.screen_input_lost = ScreenInputLost;
  hooks.refresh_screen = RefreshScreen;
  hooks.screen_columns = ScreenColumns;
  hooks.screen_rows = ScreenRows;
  hooks.screen_text = ScreenText;
  return true;
}();

}  // namespace

}  // namespace platform::ui
