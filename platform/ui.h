// Windows, window classes, a message queue and painting: the services of the system's windowing
// platform that our programs use, under the names and with the behaviour they expect.
//
// Two back ends stand behind this one interface, chosen once at start-up (UseBackend):
// - headless (the default): everything stays in memory. Each window draws into a Surface that
//   tests read (surface.h), and message boxes are answered from a script (message_box.h).
// - terminal: a visible top-level window is shown on standard error, in place, when standard
//   error is a terminal (its caption as one row, then its client area's cells, redrawn as they
//   change) without taking over the screen; otherwise nothing is shown. Message boxes talk to
//   the terminal. Full-screen windows for interactive programs will be a further back end
//   behind the same calls.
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
#ifndef PLATFORM_UI_H_
#define PLATFORM_UI_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace platform::ui {

// A window, in this process or (found by FindWindow) in another. 0 is no window.
using Hwnd = uint32_t;
inline constexpr Hwnd kNoWindow = 0;

// Messages, with the numbers the system's programs and their peers use.
inline constexpr uint32_t kWmNull = 0x0000;
inline constexpr uint32_t kWmCreate = 0x0001;
inline constexpr uint32_t kWmDestroy = 0x0002;
inline constexpr uint32_t kWmPaint = 0x000F;
inline constexpr uint32_t kWmClose = 0x0010;
inline constexpr uint32_t kWmQuit = 0x0012;
inline constexpr uint32_t kWmEraseBackground = 0x0014;
inline constexpr uint32_t kWmCommand = 0x0111;
inline constexpr uint32_t kWmTimer = 0x0113;
inline constexpr uint32_t kWmUser = 0x0400;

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

inline constexpr int kCaptionHeightPixels = 18;

// System metrics.
inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;
inline constexpr int kSmCyCaption = 4;

// ShowWindow commands.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShow = 5;

enum class Cursor { kArrow, kWait };

enum class Backend { kHeadless, kTerminal };
// Chooses the back end of windows and message boxes alike.
void UseBackend(Backend backend);
Backend CurrentBackend();

// --- Classes and windows --------------------------------------------------------------------

// False when the name is empty or a class of that name (without regard to ASCII case) exists.
bool RegisterClass(const WindowClass& window_class);
bool UnregisterClass(std::string_view name);

// Creates a window of a registered class, at `left`, `top` in screen pixels (a child: in its
// parent's client area), sends it kWmCreate and, when kWsVisible is given, shows it. Returns
// kNoWindow when the class is unknown, the parent is not a window of this process, or the
// procedure answers kWmCreate with -1.
Hwnd CreateWindow(std::string_view class_name, std::string_view title, uint32_t style, int left,
                  int top, int width, int height, Hwnd parent = kNoWindow);
// Sends kWmDestroy, destroys the window and its children and withdraws its announcement.
bool DestroyWindow(Hwnd window);
bool IsWindow(Hwnd window);  // a live window of this process, or a found one of another

bool ShowWindow(Hwnd window, int command);
// Inverts the caption when `invert` is true (back when false); returns the previous state.
bool FlashWindow(Hwnd window, bool invert);
bool GetWindowRect(Hwnd window, Rect* rect);  // screen pixels
bool GetClientRect(Hwnd window, Rect* rect);  // left and top are 0

int GetSystemMetrics(int index);
// Sets the mouse cursor shape; returns the previous one.
Cursor SetCursor(Cursor cursor);
Hwnd GetFocus();
Hwnd SetFocus(Hwnd window);  // returns the window that had the focus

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
// Waits until a message is waiting or `timeout_ms` has passed (negative: no limit). True when
// a message is waiting.
bool WaitMessage(int timeout_ms);
// Waits for and takes the next message; false when it is kWmQuit (its wparam is the exit code).
bool GetMessage(Message* message);
intptr_t DispatchMessage(const Message& message);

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

// Marks `rect` (nullptr: the whole client area) for repainting, erased first when `erase`.
bool InvalidateRect(Hwnd window, const Rect* rect, bool erase);
// Sends kWmPaint to the window at once when part of it is marked for repainting.
bool UpdateWindow(Hwnd window);

StockObject SelectObject(Hdc dc, StockObject object);   // returns the previous one of its kind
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
Cursor CurrentCursor();
// Makes CreateWindow fail (headless only), to test what callers do then.
void FailWindowCreation(bool fail);
// Destroys every window (without calling its procedure), forgets every class and queued
// message, and restores the cursor, the focus and FailWindowCreation; the back end stays.
void ResetUi();

}  // namespace platform::ui

#endif  // PLATFORM_UI_H_
