// Inside the platform: the window system's state, shared by the window manager (ui.cc and its
// ui_*.cc parts), the controls, the dialogs and the compositor. Nothing outside platform/ui/
// includes this.
#ifndef PLATFORM_UI_UI_INTERNAL_H_
#define PLATFORM_UI_UI_INTERNAL_H_

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "platform/ui/input.h"
#include "platform/ui/ipc.h"
#include "platform/ui/surface.h"
#include "platform/ui/ui.h"

namespace platform::ui {

struct DeviceContext {
  Hwnd window = kNoWindow;
  StockObject brush = StockObject::kWhiteBrush;
  StockObject pen = StockObject::kBlackPen;
  StockObject font = StockObject::kSystemFont;
  BackgroundMode background_mode = BackgroundMode::kOpaque;
  int x = 0;  // the current position of MoveTo and LineTo
  int y = 0;
};

namespace internal {

struct MenuItem {
  unsigned id = 0;
  std::string text;  // empty: a separator
  bool checked = false;
};

// What a control keeps beside its window; each control kind derives its own.
struct ControlState {
  virtual ~ControlState() = default;
};

struct Window {
  WindowClass window_class;
  std::string title;
  uint32_t style = 0;
  Rect rect;  // a child: in its parent's client area; a top-level window: on the screen
  Hwnd parent = kNoWindow;  // a child's parent, a top-level window's owner
  int id = 0;
  bool visible = false;
  bool enabled = true;
  bool caption_inverted = false;
  int flash_count = 0;
  bool needs_paint = false;
  bool needs_erase = false;
  Rect update;  // the update region while needs_paint
  std::unique_ptr<ipc::Endpoint> endpoint;
  std::string announce_error;
  std::unique_ptr<Surface> surface;
  intptr_t user_data = 0;
  std::unique_ptr<ControlState> control;
  // The cell rows of the window that are composited: from first_shown_row, shown_rows of them
  // (-1: all the rest). A single-line control shows only its text row, so that its blank rows
  // never cover a sibling (a group box's frame).
  int first_shown_row = 0;
  int shown_rows = -1;
  int text_row = -1;  // a single-line control's row, when the dialog aligned it with a box
  bool above_siblings = false;  // an open drop-down list
  std::vector<MenuItem> system_menu;
  bool is_child() const { return (style & kWsChild) != 0; }
};

struct RawInput {
  bool mouse = false;
  bool character = false;  // a typed character no key stands for: `ansi`, as kWmChar
  int wheel = 0;           // notches of the mouse wheel, as kWmMouseWheel
  char ansi = 0;
  input::KeyEvent key;
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::kLeft;
  bool down = false;
  input::KeyboardState state{};
};

struct UiState {
  Backend backend = Backend::kHeadless;
  std::vector<WindowClass> classes;
  std::map<Hwnd, std::unique_ptr<Window>> windows;
  std::map<Hwnd, std::string> remote_windows;  // found windows of other processes: socket paths
  std::deque<Message> queue;
  std::deque<RawInput> raw_input;
  input::KeyboardState message_key_state{};
  std::vector<std::unique_ptr<DeviceContext>> contexts;
  std::vector<Hwnd> z_order;  // top-level windows, bottom first
  Hwnd next_handle = 1;       // never reused, so a stale handle cannot reach a newer window
  Cursor cursor = Cursor::kArrow;
  Hwnd focus = kNoWindow;
  Hwnd active = kNoWindow;
  Hwnd capture = kNoWindow;
  bool fail_creation = false;
  Hwnd on_terminal = kNoWindow;  // the window the in-place terminal back end shows
  // The last press, for double clicks.
  Hwnd last_press_window = kNoWindow;
  int last_press_button = -1;
  int last_press_column = -1;
  int last_press_row = -1;
  uint32_t last_press_time = 0;
  bool record_screens = false;
  std::vector<std::string> screens_at_input;
  // The system menu while it is open.
  Hwnd menu_window = kNoWindow;
  int menu_cursor = 0;
};

UiState& State();
Window* Find(Hwnd handle);
Rect ClientRect(const Window& window);
// Where a window's client area begins, in screen cells; and its whole rectangle's first cell.
void ClientOrigin(Hwnd handle, int* column, int* row);
void WindowOrigin(Hwnd handle, int* column, int* row);
// The top-level window a window belongs to.
Hwnd TopLevelOf(Hwnd handle);
bool HasFrame(const Window& window);
bool HasCaptionRow(const Window& window);
// Paints every window that waits for it, parents before children.
void PaintPending();
// The screen changed size: every top-level window is told (kWmDisplayChange) and repainted.
void ScreenSizeChanged();
// The headless back end has no more input: nothing queued, nothing to play.
bool InputExhausted();
// A control's own state.
template <typename T>
T* ControlOf(Hwnd handle) {
  Window* window = Find(handle);
  return window == nullptr ? nullptr : dynamic_cast<T*>(window->control.get());
}
// The terminal screen back end's hooks (screen_terminal.cc).
bool TerminalScreenPoll();  // reads what the terminal has; true when something arrived
int TerminalScreenFd();     // -1 when not active
bool TerminalScreenSize(int* columns, int* rows);  // false when not active
// The window system's parts (ui.cc and ui_*.cc) to one another.
int FloorDivide(int a, int b);  // rounds towards minus infinity
intptr_t CallProcedure(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam);
DeviceContext* LiveContext(Hdc dc);  // nullptr unless `dc` draws into a live window
// The in-place terminal back end shows the newest visible top-level window: redraws it.
void RefreshTerminal();
// The input system's key sink: keys wait in line with the mouse until a message is taken.
void DeliverKey(const input::KeyEvent& event);
// Turns the oldest waiting input into a message; false when no input waits.
bool TakeRawInput();

// The back ends built over the window system, as it drives them: the full-screen terminal and
// its compositor (screen.cc, screen_terminal.cc) and the message boxes (message_box.cc) fill
// these in as the library loads, so that the window system includes neither. They are sources
// of the library that holds the window system, so the hooks are set before a program can call.
struct BackendHooks {
  Status (*start_screen)() = nullptr;
  void (*stop_screen)() = nullptr;
  bool (*screen_active)() = nullptr;
  bool (*screen_input_lost)() = nullptr;
  void (*refresh_screen)() = nullptr;
  int (*screen_columns)() = nullptr;
  int (*screen_rows)() = nullptr;
  std::string (*screen_text)() = nullptr;
  void (*use_message_boxes)(Backend backend) = nullptr;
};
BackendHooks& Backends();

// The control classes (controls.h). Each is a file of its own that registers it here as the
// library loads (a ControlClassRegistration object; every control's file is a source of the
// library that holds the window system, never of an archive a linker could leave out); the
// window system makes them window classes before its first window, keeps them across ResetUi,
// and names none of them itself.
struct ControlClass {
  std::string_view name;
  WindowProc procedure;
  // The cell row of its own cells a single-line control writes its text in, which a dialog
  // lines a label up with; nullptr: TextRow's middle row (controls_internal.h).
  int (*text_row)(const Window& window) = nullptr;
};
const std::vector<ControlClass>& ControlClasses();
struct ControlClassRegistration {
  explicit ControlClassRegistration(ControlClass control_class);
};
// Registers every control class as a window class (a name a program took first stays its own).
void RegisterControlWindowClasses();

// Strips "&" mnemonics ("&&" stays one "&"); `mnemonic` gets the marked letter's position.
std::string StripMnemonic(std::string_view text, int* mnemonic);
// The cell row (of the control's own cells) a single-line control writes its text in.
int ControlTextRow(Hwnd handle);
// Whether `name` is one of the control classes (they survive ResetUi).
bool IsControlClassName(std::string_view name);
// The system menu's modal loop.
void TrackSystemMenu(Hwnd window);

}  // namespace internal
}  // namespace platform::ui

#endif  // PLATFORM_UI_UI_INTERNAL_H_
