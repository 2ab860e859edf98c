// Windows, window classes, a message queue and painting: the services of the system's windowing
// platform that our programs use, under the names and with the behaviour they expect.
//
// Two back ends stand behind this one interface, chosen once at start-up (UseBackend):
// - headless (the default): everything stays in memory. Each window draws into a Surface that
//   tests read (surface.h), and message boxes are answered from a script (message_box.h).
// - terminal: a visible top-level window is shown on standard error, in place, when standard
//   error is a terminal (its caption as one row, then its client area's cells, redrawn as they
//   change) without taking over the screen; otherwise nothing is shown. Message boxes talk to
//   the terminal. This is the back end of `lor`'s status window.
// - screen: the whole terminal for interactive programs (screen.h): every window, control and
//   dialog composited onto the terminal, keys and the mouse read from it.
//
// Whatever the back end, every window draws into its own cell surface and the compositor
// (screen.h) lays the visible windows onto one screen in z-order, children over their parents,
// each clipped to its parent's client area: ScreenText() is what a user would see.
//
// Geometry: pixels, with 8 x 16 pixels to a character cell. A window's client area is its
// whole rectangle less an 18-pixel caption when it has one (there are no borders), so a
// 320 x 130 window with a caption has a 320 x 112 client area: 40 x 7 cells.
//
// Every top-level window of a registered class is also announced to other processes (ipc.h):
// FindWindow finds it from anywhere, and PostMessage from anywhere lands in this process's
// queue. A window that cannot be announced still works inside its process (WindowInfo tells).
//
// Single-threaded: call everything from one thread.
#ifndef PLATFORM_UI_UI_H_
#define PLATFORM_UI_UI_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/surface.h"

namespace platform::ui {

// A window, in this process or (found by FindWindow) in another. 0 is no window.
using Hwnd = uint32_t;
inline constexpr Hwnd kNoWindow = 0;

// Messages, with the numbers the system's programs and their peers use.
// clang-format off
inline constexpr uint32_t kWmNull            = 0x0000;
inline constexpr uint32_t kWmCreate          = 0x0001;
inline constexpr uint32_t kWmDestroy         = 0x0002;
inline constexpr uint32_t kWmMove            = 0x0003;
inline constexpr uint32_t kWmSize            = 0x0005;
inline constexpr uint32_t kWmActivate        = 0x0006;
inline constexpr uint32_t kWmSetFocus        = 0x0007;  // wparam: the window that lost it
inline constexpr uint32_t kWmKillFocus       = 0x0008;  // wparam: the window that gets it
inline constexpr uint32_t kWmEnable          = 0x000A;
inline constexpr uint32_t kWmSetText         = 0x000C;  // lparam: const char*, NUL-terminated
inline constexpr uint32_t kWmGetText         = 0x000D;  // wparam: buffer size, lparam: char*
inline constexpr uint32_t kWmGetTextLength   = 0x000E;
inline constexpr uint32_t kWmPaint           = 0x000F;
inline constexpr uint32_t kWmClose           = 0x0010;
inline constexpr uint32_t kWmQuit            = 0x0012;
inline constexpr uint32_t kWmEraseBackground = 0x0014;
inline constexpr uint32_t kWmShowWindow      = 0x0018;
inline constexpr uint32_t kWmSetFont         = 0x0030;  // wparam: a StockObject font
inline constexpr uint32_t kWmDisplayChange   = 0x007E;  // the screen changed size
inline constexpr uint32_t kWmGetDlgCode      = 0x0087;
// Key messages (kWmKeyDown ... kWmSysChar) are those of platform/ui/input.h.
inline constexpr uint32_t kWmInitDialog      = 0x0110;  // wparam: the control to focus
inline constexpr uint32_t kWmCommand         = 0x0111;  // wparam: id | notification << 16
inline constexpr uint32_t kWmSysCommand      = 0x0112;  // wparam: kScClose or a menu item id
inline constexpr uint32_t kWmTimer           = 0x0113;
inline constexpr uint32_t kWmHScroll         = 0x0114;
inline constexpr uint32_t kWmVScroll         = 0x0115;  // wparam: code | position << 16
inline constexpr uint32_t kWmMouseMove       = 0x0200;  // lparam: x | y << 16, client pixels
inline constexpr uint32_t kWmLButtonDown     = 0x0201;  // wparam: kMk... flags
inline constexpr uint32_t kWmLButtonUp       = 0x0202;
inline constexpr uint32_t kWmLButtonDblClk   = 0x0203;
inline constexpr uint32_t kWmRButtonDown     = 0x0204;
inline constexpr uint32_t kWmRButtonUp       = 0x0205;
inline constexpr uint32_t kWmRButtonDblClk   = 0x0206;
inline constexpr uint32_t kWmMButtonDown     = 0x0207;
inline constexpr uint32_t kWmMButtonUp       = 0x0208;
inline constexpr uint32_t kWmMButtonDblClk   = 0x0209;
inline constexpr uint32_t kWmMouseWheel      = 0x020A;  // wparam high word: signed notches x 120
inline constexpr uint32_t kWmUser            = 0x0400;
// clang-format on

// Mouse-message flags (wparam): buttons and modifier keys held.
inline constexpr uintptr_t kMkLButton = 0x0001;
inline constexpr uintptr_t kMkRButton = 0x0002;
inline constexpr uintptr_t kMkShift = 0x0004;
inline constexpr uintptr_t kMkControl = 0x0008;
inline constexpr uintptr_t kMkMButton = 0x0010;

// Scroll-bar request codes (the low word of a scroll message's wparam).
inline constexpr int kSbLineUp = 0;
inline constexpr int kSbLineDown = 1;
inline constexpr int kSbPageUp = 2;
inline constexpr int kSbPageDown = 3;
inline constexpr int kSbThumbPosition = 4;  // the high word is the position
inline constexpr int kSbThumbTrack = 5;
inline constexpr int kSbTop = 6;
inline constexpr int kSbBottom = 7;
inline constexpr int kSbEndScroll = 8;

// System commands.
inline constexpr uintptr_t kScClose = 0xF060;

// The words of a message parameter.
constexpr unsigned LoWord(uintptr_t value) {
  return static_cast<unsigned>(value & 0xFFFF);
}
constexpr unsigned HiWord(uintptr_t value) {
  return static_cast<unsigned>((value >> 16) & 0xFFFF);
}
constexpr uintptr_t MakeWparam(unsigned low, unsigned high) {
  return (low & 0xFFFFu) | (static_cast<uintptr_t>(high & 0xFFFFu) << 16);
}
constexpr intptr_t MakeLparam(int low, int high) {
  return static_cast<intptr_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                               ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}
// A mouse message's point, signed.
constexpr int XOfLparam(intptr_t lparam) {
  return static_cast<int16_t>(lparam & 0xFFFF);
}
constexpr int YOfLparam(intptr_t lparam) {
  return static_cast<int16_t>((lparam >> 16) & 0xFFFF);
}

struct Message {
  Hwnd window = kNoWindow;
  uint32_t message = kWmNull;
  uintptr_t wparam = 0;  // between processes only the low 32 bits travel
  intptr_t lparam = 0;   // between processes only the low 32 bits travel, as a signed value
};

using WindowProc =
    std::function<intptr_t(Hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam)>;

// Class styles.
inline constexpr uint32_t kCsVRedraw = 0x0001;
inline constexpr uint32_t kCsHRedraw = 0x0002;
inline constexpr uint32_t kCsDblClks = 0x0008;  // a second press in place is a double click

struct WindowClass {
  std::string name;
  uint32_t style = 0;
  WindowProc procedure;                               // empty: DefWindowProc
  StockObject background = StockObject::kWhiteBrush;  // erases the client area
};

// Window styles.
inline constexpr uint32_t kWsOverlapped = 0x00000000;
inline constexpr uint32_t kWsPopup = 0x80000000;
inline constexpr uint32_t kWsChild = 0x40000000;
inline constexpr uint32_t kWsVisible = 0x10000000;
inline constexpr uint32_t kWsCaption = 0x00C00000;
inline constexpr uint32_t kWsBorder = 0x00800000;
inline constexpr uint32_t kWsSysMenu = 0x00080000;
inline constexpr uint32_t kWsDisabled = 0x08000000;
inline constexpr uint32_t kWsDlgFrame = 0x00400000;
inline constexpr uint32_t kWsVScroll = 0x00200000;
inline constexpr uint32_t kWsHScroll = 0x00100000;
inline constexpr uint32_t kWsThickFrame = 0x00040000;
inline constexpr uint32_t kWsGroup = 0x00020000;    // the first control of a group
inline constexpr uint32_t kWsTabStop = 0x00010000;  // Tab stops at the control
inline constexpr uint32_t kDsModalFrame = 0x00000080;

// A top-level window with kDsModalFrame has a one-cell frame: its caption (when
// it has one) is the frame's top row, one column on each side and one row below. The client
// area is the window rectangle less 8 pixels on each side, 16 at the bottom and 16 (or the
// caption) at the top.
inline constexpr int kFrameWidthPixels = 8;

inline constexpr int kCaptionHeightPixels = 18;

// System metrics.
inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;
inline constexpr int kSmCyCaption = 4;
inline constexpr int kSmCxVScroll = 2;  // a vertical scroll bar: one cell wide
inline constexpr int kSmCyHScroll = 3;

// ShowWindow commands.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShow = 5;

// SetWindowPos flags.
inline constexpr unsigned kSwpNoSize = 0x0001;
inline constexpr unsigned kSwpNoMove = 0x0002;
inline constexpr unsigned kSwpNoZOrder = 0x0004;
inline constexpr unsigned kSwpNoRedraw = 0x0008;
inline constexpr unsigned kSwpNoActivate = 0x0010;
inline constexpr unsigned kSwpShowWindow = 0x0040;
inline constexpr unsigned kSwpHideWindow = 0x0080;

enum class Cursor { kArrow, kWait };

enum class Backend { kHeadless, kTerminal, kScreen };
// Chooses the back end of windows and message boxes alike.
void UseBackend(Backend backend);
Backend CurrentBackend();

// --- Classes and windows --------------------------------------------------------------------

// False when the name is empty or a class of that name (without regard to ASCII case) exists.
bool RegisterClass(const WindowClass& window_class);
bool UnregisterClass(std::string_view name);

// Creates a window of a registered class (or of a control class, controls.h), at `left`, `top`
// in screen pixels (a child with kWsChild: in its parent's client area; a top-level window with
// a parent: owned by it, drawn above it), sends it kWmCreate and, when kWsVisible is given,
// shows it. `id` is a child's control id. Returns kNoWindow when the class is unknown, the
// parent is not a window of this process, or the procedure answers kWmCreate with -1.
Hwnd CreateWindow(std::string_view class_name, std::string_view title, uint32_t style, int left,
                  int top, int width, int height, Hwnd parent = kNoWindow, int id = 0);
// Sends kWmDestroy, destroys the window and its children and withdraws its announcement.
bool DestroyWindow(Hwnd window);
bool IsWindow(Hwnd window);  // a live window of this process, or a found one of another

bool ShowWindow(Hwnd window, int command);
// Inverts the caption when `invert` is true (back when false); returns the previous state.
bool FlashWindow(Hwnd window, bool invert);
// Screen pixels for a top-level window; for a child, pixels of its parent's client area, where
// it is placed and moved.
bool GetWindowRect(Hwnd window, Rect* rect);
bool GetClientRect(Hwnd window, Rect* rect);  // left and top are 0
// Moves and sizes a window (a child: in its parent's client coordinates), repainting it and
// what it uncovered when `repaint`; sends kWmMove and kWmSize.
bool MoveWindow(Hwnd window, int left, int top, int width, int height, bool repaint);
// The same with kSwp... flags; `insert_after` is ignored (windows keep their z-order).
bool SetWindowPos(Hwnd window, Hwnd insert_after, int left, int top, int width, int height,
                  unsigned flags);
bool IsWindowVisible(Hwnd window);  // shown, and every parent shown too
// Enables or disables input to a window (kWmEnable tells it); returns whether it was disabled.
bool EnableWindow(Hwnd window, bool enable);
bool IsWindowEnabled(Hwnd window);
Hwnd GetParent(Hwnd window);             // a child's parent, a top-level window's owner
bool IsChild(Hwnd parent, Hwnd window);  // `window` is a descendant of `parent`
int GetDlgCtrlID(Hwnd window);
// The first child of `parent` with control id `id`.
Hwnd GetDlgItem(Hwnd parent, int id);
// Children of `parent` in creation order (which is their z-order and tab order).
std::vector<Hwnd> ChildWindows(Hwnd parent);
// The window's text (a caption, a control's text), through kWmSetText and kWmGetText so that
// controls keep their own; texts are ANSI (Windows-1252) for controls.
bool SetWindowText(Hwnd window, std::string_view text);
std::string GetWindowText(Hwnd window);
// A value kept with the window for its program (one per window).
intptr_t SetWindowData(Hwnd window, intptr_t value);  // returns the previous one
intptr_t GetWindowData(Hwnd window);
// The active top-level window (the one the keyboard talks to) and making a window active.
Hwnd GetActiveWindow();
Hwnd SetActiveWindow(Hwnd window);

int GetSystemMetrics(int index);
// Sets the mouse cursor shape; returns the previous one.
Cursor SetCursor(Cursor cursor);
Hwnd GetFocus();
// Gives the keyboard focus to a window (kWmKillFocus to the old one, kWmSetFocus to the new, and
// the window's top-level window becomes active); returns the window that had the focus.
Hwnd SetFocus(Hwnd window);
// Sends every mouse message to `window` until ReleaseCapture.
Hwnd SetCapture(Hwnd window);
void ReleaseCapture();
// A second press within this many milliseconds on the same spot is a double click.
unsigned GetDoubleClickTime();

// The top-level window of class `class_name` (without regard to ASCII case): this process's own
// newest one, else the newest live one of another process. kNoWindow when there is none.
Hwnd FindWindow(std::string_view class_name);

// --- Messages -------------------------------------------------------------------------------

// Queues the message for a window of this process, or sends it to a found window of another
// process. False when the window does not exist or the message could not be delivered (errno
// then tells why: ECONNREFUSED or ENOENT when the other process has gone, EAGAIN when its queue
// is full).
bool PostMessage(Hwnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Calls the window procedure of a window of this process at once; 0 for any other window.
intptr_t SendMessage(Hwnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);
void PostQuitMessage(int exit_code);

// Takes the next message (posted here or arriving from another process) without waiting;
// leaves it queued when `remove` is false. False when there is none.
bool PeekMessage(Message* message, bool remove = true);
// Waits until a message is waiting or `timeout_ms` has passed (negative: no limit), or a signal
// asked the program to stop (platform/os/stop_signals.h), or the terminal went away. True when a
// message is waiting.
bool WaitMessage(int timeout_ms);
// Waits for and takes the next message; false when it is kWmQuit (its wparam is the exit code).
bool GetMessage(Message* message);
intptr_t DispatchMessage(const Message& message);
// The state of key `vk` (an input.h virtual key) as it was when the input message last taken
// from the queue was made: negative when the key was down, the low bit its toggle. This is the
// state a window procedure asks about (Shift held with this arrow?); keys typed ahead do not
// change it before their turn.
int16_t GetKeyState(int vk);
// Posts the character message of a key-down message (kWmChar, or kWmSysChar with Alt held) made
// from its virtual key and the keyboard state (Shift, Caps Lock, Ctrl); true when it posted one.
bool TranslateMessage(const Message& message);
// Takes the back end's input (keys, mouse, resizes) and paints what waits for painting: what a
// modal loop does while it has no messages. Returns true when something arrived.
bool PumpEvents();

// A character that the back end received but no key of the keyboard types (an accented letter
// of a UTF-8 terminal, a pasted text), in ANSI: it waits in line with the keys and the mouse
// and goes, as kWmChar, to the window that has the focus when its turn comes.
void SubmitCharacter(char ansi);

// --- Mouse input ----------------------------------------------------------------------------

enum class MouseButton { kLeft, kRight, kMiddle };
// A press or a release at screen pixel (x, y), from the back end: goes to the window under the
// point (or the one capturing the mouse) as its client-coordinate button message; a second
// press of the same button on the same cell within the double-click time is a double click
// for windows whose class has kCsDblClks. Presses on a disabled window are dropped (a window
// under a modal dialog gets nothing); a press activates and focuses a top-level window.
void SubmitMouseEvent(int x, int y, MouseButton button, bool down);
// A turn of the mouse wheel by `notches` (positive away from the user: up), from the back end:
// goes to the focused window (the active one when none has the focus) as kWmMouseWheel, in line
// with the other input. A window that does not take it hands it to its parent.
void SubmitMouseWheel(int x, int y, int notches);
// The headless back end's mouse: a press and a release (a click) at the centre of a cell.
void ClickCell(int column, int row, MouseButton button = MouseButton::kLeft);

// --- System menu ----------------------------------------------------------------------------

using Hmenu = uint32_t;
inline constexpr Hmenu kNoMenu = 0;
inline constexpr unsigned kMfString = 0x0000;
inline constexpr unsigned kMfSeparator = 0x0800;
inline constexpr unsigned kMfUnchecked = 0x0000;
inline constexpr unsigned kMfChecked = 0x0008;
inline constexpr unsigned kMfByCommand = 0x0000;
// The window's system menu (kWsSysMenu windows): "Close" and what was appended. `revert`
// restores the default menu and returns kNoMenu.
Hmenu GetSystemMenu(Hwnd window, bool revert);
// Appends an item (kMfString with `text`, "&" marking its mnemonic, or kMfSeparator).
bool AppendMenu(Hmenu menu, unsigned flags, unsigned id, std::string_view text);
// Sets or clears the item's check mark; returns the previous state (kMfChecked or
// kMfUnchecked), or -1 when there is no such item.
int CheckMenuItem(Hmenu menu, unsigned id, unsigned flags);
int GetMenuState(Hmenu menu, unsigned id, unsigned flags);  // kMfChecked, or -1
// The system menu opens with Alt+Space or a click on the caption's menu box ("≡"): Up and Down
// move, Enter or an item's letter chooses (kWmSysCommand with its id), Esc closes it.
bool IsSystemMenuOpen();

// What a window does with a message its procedure does not handle: kWmPaint validates (and
// erases), kWmEraseBackground fills the client area with the class brush, kWmClose destroys.
intptr_t DefWindowProc(Hwnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// --- Painting -------------------------------------------------------------------------------

// A device context: where drawing goes and its current objects and modes. Obtained for a
// window, valid until released.
struct DeviceContext;
using Hdc = DeviceContext*;

// A fresh context for the window's client area (white brush, black pen, system font, opaque
// background); nullptr for no window of this process.
Hdc GetDC(Hwnd window);
void ReleaseDC(Hwnd window, Hdc dc);

struct PaintStruct {
  Hdc dc = nullptr;
  Rect paint;          // the part to be painted
  bool erase = false;  // whether the background still had to be erased (it has been now)
};
// Starts painting in answer to kWmPaint: erases the background when the update asked for it
// and validates the window.
Hdc BeginPaint(Hwnd window, PaintStruct* paint);
void EndPaint(Hwnd window, const PaintStruct& paint);

// Marks `rect` (nullptr: the whole client area) for repainting, erased first when `erase`. The
// update region is the smallest rectangle holding every marked one; painting is clipped to it.
bool InvalidateRect(Hwnd window, const Rect* rect, bool erase);
bool ValidateRect(Hwnd window, const Rect* rect);  // nullptr: all of it
// The update region; false (and an empty rectangle) when nothing waits to be painted.
bool GetUpdateRect(Hwnd window, Rect* rect);
// Moves the pixels of `scroll` (nullptr: the client area) by `dx`, `dy` (whole cells) inside
// `clip` (nullptr: the client area) and marks the uncovered part for repainting.
bool ScrollWindow(Hwnd window, int dx, int dy, const Rect* scroll, const Rect* clip);
// Sends kWmPaint to the window at once when part of it is marked for repainting.
bool UpdateWindow(Hwnd window);

StockObject SelectObject(Hdc dc, StockObject object);  // returns the previous one of its kind

// Colours (0x00BBGGRR) and the objects made of them. A colour is shown as the nearest shade of
// the cell screen: white, light grey, grey, dark grey, black, or (any colour that is no grey)
// the highlight shade.
using Colour = uint32_t;
constexpr Colour Rgb(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
inline constexpr int kColorWindow = 5;
inline constexpr int kColorWindowText = 8;
inline constexpr int kColorHighlight = 13;
inline constexpr int kColorHighlightText = 14;
inline constexpr int kColorBtnFace = 15;
inline constexpr int kColorBtnShadow = 16;
Colour GetSysColor(int index);
// Created pens and brushes: handles that SelectObject takes like stock objects, until
// DeleteObject. Selecting a deleted handle changes nothing.
using Hgdiobj = uint32_t;
inline constexpr int kPsSolid = 0;
Hgdiobj CreatePen(int style, int width, Colour colour);
Hgdiobj CreateSolidBrush(Colour colour);
bool DeleteObject(Hgdiobj object);
// The stock object a created one is drawn as; kNullBrush for a handle that is not live.
StockObject ShadeOf(Hgdiobj object);
// Selects a created object; returns the stock object it replaced.
StockObject SelectObject(Hdc dc, Hgdiobj object);
void FillRect(Hdc dc, const Rect& rect, Hgdiobj brush);
// Lines in the current pen, from the current position; MoveTo sets it.
void MoveTo(Hdc dc, int x, int y);
void LineTo(Hdc dc, int x, int y);
BackgroundMode SetBkMode(Hdc dc, BackgroundMode mode);  // returns the previous mode
void FillRect(Hdc dc, const Rect& rect, StockObject brush);
// Outlined with the current pen, filled with the current brush.
void Rectangle(Hdc dc, int left, int top, int right, int bottom);
// Draws `text` (code page 437) in `rect` aligned by the kDt... `format`; returns its height.
int DrawText(Hdc dc, std::string_view text, const Rect& rect, uint32_t format);

// --- For tests and tools --------------------------------------------------------------------

struct WindowInfo {
  std::string class_name;
  std::string title;
  uint32_t style = 0;
  Rect rect;  // screen pixels
  Hwnd parent = kNoWindow;
  bool visible = false;
  bool caption_inverted = false;
  int flash_count = 0;         // FlashWindow calls that inverted the caption
  bool announced = false;      // findable by other processes
  std::string announce_path;   // its socket, when announced
  std::string announce_error;  // why not, when a top-level window is not announced
};
std::optional<WindowInfo> GetWindowInfo(Hwnd window);
// The window's client-area surface; nullptr for no window of this process.
const Surface* WindowSurface(Hwnd window);
// The same for a window that draws its cells itself (a character screen), in its kWmPaint.
Surface* MutableWindowSurface(Hwnd window);
Cursor CurrentCursor();
// The class name of a window; empty for no window.
std::string GetClassName(Hwnd window);
// While recording, the composited screen (ScreenText, screen.h) is kept each time an input (a
// key event or a mouse event) is taken from the queue: what the user was shown before it.
void RecordScreensAtInput(bool record);
const std::vector<std::string>& ScreensAtInput();
void ClearScreensAtInput();
// Makes CreateWindow fail (headless only), to test what callers do then.
void FailWindowCreation(bool fail);
// Destroys every window (without calling its procedure), forgets every class and queued
// message, and restores the cursor, the focus and FailWindowCreation; the back end stays. It
// also makes the window system the input system's key sink again, as making a window does
// (input::ResetInput drops the sink).
void ResetUi();

}  // namespace platform::ui

#endif  // PLATFORM_UI_UI_H_
