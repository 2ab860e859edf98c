// The character screen and key reader of the engine's interactive chooser: 80 columns by 25
// rows of cells, each a code page 437 character with a one-byte attribute, addressed by column
// and row counted from 1 (column 1 is the left edge, row 1 the top), and keys read one at a
// time as the codes below.
//
// Two back ends behind one interface, chosen once at start-up (headless is the default until a
// program chooses the terminal):
//  - headless: the cells live in memory only; tests read them back as text, and the keys come
//    from a script. Every ReadKey records the screen as it stood, so a test can see what the
//    user was shown before each key (the chooser highlights a row only while it waits).
//  - terminal: ncurses on standard input and output. The terminal is taken over from SaveScreen
//    to the matching RestoreScreen and handed back to the shell in between, so the screen the
//    user had before comes back. Code page 437 characters are shown as their Unicode
//    equivalents (the frame characters as box-drawing lines, 24 and 25 as arrows); attribute
//    0x50 is shown highlighted and any other attribute normal.
//
// Both back ends keep the cell grid, so CurrentScreen() is what was drawn either way. Cells
// outside the screen are ignored when drawn and read as blanks.
#ifndef PLATFORM_UI_CONSOLE_H_
#define PLATFORM_UI_CONSOLE_H_

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform::console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// Attributes in the colour-byte layout the chooser uses (background in the high nibble).
inline constexpr unsigned char kNormal = 0x07;
inline constexpr unsigned char kHighlight = 0x50;

// Key codes as ReadKey gives them: the two arrow keys as scan code times 256, the rest as
// their character code. Keys without a code of their own read as 0.
inline constexpr int kKeyUp = 0x4800;
inline constexpr int kKeyDown = 0x5000;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

// The cells of one screen, row by row, 0-based inside (use the accessors with 1-based places).
struct Screen {
  std::array<std::array<unsigned char, kColumns>, kRows> chars;
  std::array<std::array<unsigned char, kColumns>, kRows> attributes;

  Screen();  // blanks with attribute kNormal
  unsigned char CharAt(int column, int row) const;
  unsigned char AttributeAt(int column, int row) const;
  // The rectangle from (left, top) to (right, bottom) inclusive as UTF-8 text: one line per
  // row, every cell shown (trailing blanks included), rows joined by "\n" without a final one.
  std::string Text(int left, int top, int right, int bottom) const;
  // The same rectangle's attributes: "." for kNormal, "#" for kHighlight, "?" for any other.
  std::string Attributes(int left, int top, int right, int bottom) const;
};

enum class ConsoleBackend { kHeadless, kTerminal };
void UseConsoleBackend(ConsoleBackend backend);

// Whether the chooser can talk to a user. Headless: as set by SetHeadlessAvailable (true by
// default). Terminal: standard input and output are both terminals and the terminal type is
// known.
bool ConsoleAvailable();

// Remembers the whole screen; RestoreScreen puts back the screen most recently saved (saves
// nest). Restoring with nothing saved leaves the screen as it is.
void SaveScreen();
void RestoreScreen();

void PutChar(int column, int row, unsigned char c, unsigned char attribute);
// Changes only the cell's attribute; its character stays.
void SetAttribute(int column, int row, unsigned char attribute);
// `text` (code page 437) from (column, row) rightwards on one row; what runs past the right
// edge is dropped.
void WriteText(int column, int row, std::string_view text, unsigned char attribute);

// The chooser's widgets. DrawFrame fills the rectangle from (left, top) to (right, bottom)
// inclusive with blanks of attribute kNormal inside a double frame (0xC9 0xCD 0xBB, 0xBA,
// 0xC8 0xCD 0xBC). ListBox draws that frame and lets the user pick one of `lines` (code page
// 437; each cut or padded to the frame's inner width): the row under the cursor highlighted
// while a key is read, Up and Down moving it and scrolling the lines when it reaches an edge,
// the frame's right column showing an up arrow (24) in its first inner row while lines are
// hidden above and a down arrow (25) in its last while lines are hidden below. Enter gives the
// 0-based index of the chosen line, Esc -1; other keys do nothing.
void DrawFrame(int left, int top, int right, int bottom);
int ListBox(int left, int top, int right, int bottom, const std::vector<std::string>& lines);

// Waits for one key. Headless: the next scripted key, or kKeyEscape when the script is used up
// (a test that scripts too few keys abandons instead of waiting for ever). Terminal: a lost
// terminal reads as kKeyEscape too.
int ReadKey();

const Screen& CurrentScreen();

// The Unicode character a cell shows for code page 437 byte `c` (0 shows as a blank).
char32_t DisplayChar(unsigned char c);

// Headless back end. Reset gives a blank screen, no saved screens, no keys, no recorded
// screens, and available.
void ResetHeadlessConsole();
void SetHeadlessAvailable(bool available);
void ScriptKeys(std::initializer_list<int> keys);
// The screen as it stood at each ReadKey so far, in order.
const std::vector<Screen>& ScreensAtKeys();

}  // namespace platform::console

#endif  // PLATFORM_UI_CONSOLE_H_
