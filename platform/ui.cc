#include "platform/ui.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/ipc.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/stop_signals.h"
#include "platform/terminal_view.h"
#include "platform/ui_internal.h"

namespace platform::ui {

namespace internal {

// The state is built on first use, so it does not depend on the order in which static objects are
// set up. ResetUi assigns over this same object, so a reference to it outlives a reset, although
// the windows in it do not.
UiState& State() {
  static UiState state;
  return state;
}

// The pointer belongs to the state and lasts until that window is destroyed; adding other windows
// does not move it. Sending a message may destroy the window, so look the handle up again
// afterwards instead of keeping the pointer.
Window* Find(Hwnd handle) {
  auto it = State().windows.find(handle);
  return it == State().windows.end() ? nullptr : it->second.get();
}

bool HasFrame(const Window& window) {
  // (kWsDlgFrame is part of kWsCaption, so only the modal frame says "framed".)
  return !window.is_child() && (window.style & kDsModalFrame) != 0;
}

// kWsCaption is made of more than one bit, so the whole mask is compared. A test for "not zero"
// would take a window with only kWsDlgFrame for one with a caption.
bool HasCaptionRow(const Window& window) {
  return (window.style & kWsCaption) == kWsCaption || HasFrame(window);
}

// The result starts at 0,0 and its width and height are not below zero, however small the window.
// CreateWindow also calls this before a child has its surface; the child is then measured from its
// rectangle like any other window.
Rect ClientRect(const Window& window) {
  if (window.is_child() && window.surface != nullptr) {
    // A child's client area is the cells its rectangle covers.
    return Rect{0, 0, window.surface->width_pixels(), window.surface->height_pixels()};
  }
  // A modal frame costs one frame width on each side and one cell row at the top and bottom, so a
  // window five rows high has a client area of three rows.
  if (HasFrame(window)) {
    return Rect{0, 0, std::max(window.rect.width() - 2 * kFrameWidthPixels, 0),
                std::max(window.rect.height() - 2 * kCellHeightPixels, 0)};
  }
  const int caption = (window.style & kWsCaption) == kWsCaption ? kCaptionHeightPixels : 0;
  return Rect{0, 0, std::max(window.rect.width(), 0), std::max(window.rect.height() - caption, 0)};
}

namespace {
// Rounds towards minus infinity, where plain division would round towards zero and put pixel -1 in
// cell 0. With b = 8, -1 gives -((1 + 7) / 8) = -1, -8 gives -1 and -9 gives -2. The divisor must
// be positive.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
}  // namespace

// Gives the window's top left corner in screen cells. It calls ClientOrigin for the parent, which
// calls back here, so the two climb the chain until they reach a top-level window. Each level is
// rounded to cells by itself, so parts of cells do not add up across levels.
void WindowOrigin(Hwnd handle, int* column, int* row) {
  const Window* window = Find(handle);
  if (window == nullptr) {
    *column = *row = 0;
    return;
  }
  int base_column = 0;
  int base_row = 0;
  // A child's rectangle is relative to its parent's client area, while that of a top-level window,
  // owned or not, is already in screen coordinates.
  if (window->is_child()) {
    ClientOrigin(window->parent, &base_column, &base_row);
  }
  *column = base_column + FloorDiv(window->rect.left, kCellWidthPixels);
  *row = base_row + FloorDiv(window->rect.top, kCellHeightPixels);
}

// Moves the window's origin past its decoration: one column for a modal frame, one row for a
// caption or frame. A child has neither, so both origins are the same; an unknown handle keeps the
// zeros from WindowOrigin.
void ClientOrigin(Hwnd handle, int* column, int* row) {
  WindowOrigin(handle, column, row);
  const Window* window = Find(handle);
  if (window == nullptr || window->is_child()) {
    return;
  }
  if (HasFrame(*window)) {
    *column += 1;
  }
  if (HasCaptionRow(*window)) {
    *row += 1;
  }
}

// Climbs from child to parent. It stops at the first window that is not a child, so a dialog owned
// by another window is its own top level. A link to a window that no longer exists gives
// kNoWindow.
Hwnd TopLevelOf(Hwnd handle) {
  const Window* window = Find(handle);
  while (window != nullptr && window->is_child()) {
    handle = window->parent;
    window = Find(handle);
  }
  return window == nullptr ? kNoWindow : handle;
}

// Removes the '&' marks from a label and reports where the first marked character lands in the
// result, or -1 when there is none. "&Close" gives "Close" and 0; "A && &B" gives "A & B" and 4,
// since the doubled mark stands for a plain '&'. The mnemonic pointer may be null.
std::string StripMnemonic(std::string_view text, int* mnemonic) {
  std::string out;
  if (mnemonic != nullptr) {
    *mnemonic = -1;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    // A '&' at the very end has nothing to mark, so it is kept as text.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && mnemonic != nullptr && *mnemonic < 0) {
        *mnemonic = static_cast<int>(out.size());
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace internal

using internal::Find;
using internal::State;
using internal::UiState;
using internal::Window;

namespace {

// Compares without regard to case, for ASCII letters only, so the result does not depend on the
// locale. The sizes are compared first, which keeps std::equal from reading past the end of b.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

// The pointer leads into the class list, so registering or removing a class may invalidate it.
// CreateWindow is done with it before it calls the new window's procedure, which might do either.
const WindowClass* FindClass(std::string_view name) {
  for (const WindowClass& window_class : State().classes) {
    if (SameName(window_class.name, name)) {
      return &window_class;
    }
  }
  return nullptr;
}

using internal::ClientRect;

// The terminal back end shows the newest visible top-level window; redraw it when it changed.
void RefreshTerminal() {
  UiState& state = State();
  if (state.backend != Backend::kTerminal || !internal::TerminalAvailable()) {
    return;
  }
  // The chosen window may have been hidden or destroyed since it was picked, so it is checked
  // again before its surface is read.
  const Window* window = Find(state.on_terminal);
  if (window == nullptr || !window->visible) {
    return;
  }
  internal::ShowBlock(internal::RenderBlock(window->title, window->caption_inverted,
                                            *window->surface, internal::TerminalColumns() - 1));
}

// Picks among visible windows that have no parent at all, so owned dialogs are left out as well as
// children. With windows 3, 5 and 8 and the last one hidden, 5 is chosen; with none visible the
// choice is kNoWindow.
void ChooseTerminalWindow() {
  UiState& state = State();
  state.on_terminal = kNoWindow;
  for (auto& [handle, window] : state.windows) {
    if (window->parent == kNoWindow && window->visible) {
      state.on_terminal = handle;  // the map is ordered by handle: the newest wins
    }
  }
}

// Moves every datagram that has arrived for one of our windows into the queue.
void DrainSockets() {
  // No procedure runs in this loop, so the window map cannot change while it is walked. Windows
  // without an endpoint, such as children, are skipped.
  for (auto& [handle, window] : State().windows) {
    if (window->endpoint == nullptr) {
      continue;
    }
    ipc::Datagram datagram;
    while (window->endpoint->Receive(&datagram)) {
      // PostMessage sends lparam as 32 signed bits; widening it here keeps the sign, so -1 arrives
      // as -1.
      State().queue.push_back(Message{handle, datagram.message, datagram.wparam,
                                      static_cast<intptr_t>(datagram.lparam)});
    }
  }
}

// Device keys go to the focused window, or the active one when nothing has the focus.
void ProcessMouse(int x, int y, MouseButton button, bool down);

// Input waits in its own queue until a message is taken: only then is its window known (the
// focus then, the window under the mouse then), as a dialog that opens meanwhile takes the keys
// typed ahead. Each input keeps the keyboard state it was made with.
void DeliverKey(const input::KeyEvent& event) {
  internal::RawInput raw;
  raw.key = event;
  input::GetKeyboardState(raw.state.data());
  State().raw_input.push_back(raw);
}

// Turns the oldest waiting input into a message; false when no input waits.
bool TakeRawInput() {
  UiState& state = State();
  if (state.raw_input.empty()) {
    return false;
  }
  if (state.record_screens) {
    state.screens_at_input.push_back(ScreenText());
  }
  const internal::RawInput raw = state.raw_input.front();
  state.raw_input.pop_front();
  state.message_key_state = raw.state;
  if (raw.mouse) {
    ProcessMouse(raw.x, raw.y, raw.button, raw.down);
    return true;
  }
  const Hwnd target = state.focus != kNoWindow ? state.focus : state.active;
  if (raw.wheel != 0) {
    if (Find(target) != nullptr) {
      state.queue.push_back(Message{
          target, kWmMouseWheel,
          MakeWparam(0, static_cast<unsigned>(static_cast<uint16_t>(raw.wheel * 120))),
          MakeLparam(raw.x, raw.y)});
    }
    return true;
  }
  if (raw.character) {
    if (Find(target) != nullptr) {
      state.queue.push_back(
          Message{target, input::kWmChar, static_cast<unsigned char>(raw.ansi), 1});
    }
    return true;
  }
  if (Find(target) != nullptr) {
    state.queue.push_back(Message{target, raw.key.message, raw.key.vk,
                                  static_cast<intptr_t>(static_cast<int32_t>(raw.key.key_data))});
  }
  return true;
}

// The window system takes the input system's keys whenever it makes a window: a reset of the
// input system drops the sink.
void EnsureSetUp() {
  RegisterControlClasses();
  input::SetKeySink(DeliverKey);
}

// Rounds down like FloorDiv, so pixels left of or above the origin fall into cells -1, -2 and so
// on. CreateWindow, SetWindowPos and ProcessMouse must round alike, or clicks would miss the cells
// a window covers.
int FloorDivide(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The back of z_order is the top of the screen. With the order 1, 2, 3 and window 3 owned by 1,
// raising 1 gives 2, 3, 1, and raising its owned window then gives 2, 1, 3. Children are not in
// the list, so for them nothing happens.
void RaiseInZOrder(Hwnd handle) {
  auto& z = State().z_order;
  const auto it = std::find(z.begin(), z.end(), handle);
  if (it == z.end()) {
    return;
  }
  z.erase(it);
  z.push_back(handle);
  // Owned windows stay above their owner.
  std::vector<Hwnd> owned;
  // The owned windows are gathered first, because the recursive calls below reorder the list that
  // this loop walks.
  for (Hwnd other : z) {
    const Window* window = Find(other);
    if (window != nullptr && window->parent == handle) {
      owned.push_back(other);
    }
  }
  for (Hwnd other : owned) {
    RaiseInZOrder(other);
  }
}

// SendMessage and DispatchMessage both end here. A message for a window that has gone meanwhile
// gives 0, and a class registered without a procedure gets the default handling.
intptr_t CallProcedure(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  const Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
  // A copy: the procedure may destroy its own window, and with it the stored function.
  const WindowProc procedure = window->window_class.procedure;
  if (!procedure) {
    return DefWindowProc(handle, message, wparam, lparam);
  }
  return procedure(handle, message, wparam, lparam);
}

// A context outlives its window, and drawing through it then does nothing. The context itself must
// not have been released yet, as its window field is read here.
DeviceContext* LiveContext(Hdc dc) {
  if (dc == nullptr || Find(dc->window) == nullptr) {
    return nullptr;
  }
  return dc;
}

}  // namespace

void UseBackend(Backend backend) {
  // The screen is given up only when another back end takes over; asking for kScreen again goes
  // straight to StartScreen.
  if (State().backend == Backend::kScreen && backend != Backend::kScreen) {
    StopScreen();
  }
  State().backend = backend;
  if (backend == Backend::kScreen) {
    std::string why;
    // When the screen cannot start, the windows go on without one. The caller can tell from
    // CurrentBackend, which then gives kHeadless.
    if (!StartScreen(&why)) {
      State().backend = Backend::kHeadless;
    }
    UseMessageBoxBackend(MessageBoxBackend::kScreen);
    return;
  }
  UseMessageBoxBackend(backend == Backend::kTerminal ? MessageBoxBackend::kTerminal
                                                     : MessageBoxBackend::kHeadless);
}

Backend CurrentBackend() {
  return State().backend;
}

// Names are unique without regard to case: after "Edit", registering "EDIT" fails. An empty name
// is refused too.
bool RegisterClass(const WindowClass& window_class) {
  if (window_class.name.empty() || FindClass(window_class.name) != nullptr) {
    return false;
  }
  State().classes.push_back(window_class);
  return true;
}

// Windows already made from the class go on working, since each keeps its own copy of it.
bool UnregisterClass(std::string_view name) {
  auto& classes = State().classes;
  const auto it = std::find_if(classes.begin(), classes.end(),
                               [name](const WindowClass& c) { return SameName(c.name, name); });
  if (it == classes.end()) {
    return false;
  }
  classes.erase(it);
  return true;
}

// Builds the window completely, then enters it into the state, then sends kWmCreate, and shows it
// last. Until the window is in the map a failure has nothing to undo; after that it has to go
// through DestroyWindow. Any failure gives kNoWindow.
Hwnd CreateWindow(std::string_view class_name, std::string_view title, uint32_t style, int left,
                  int top, int width, int height, Hwnd parent, int id) {
  // Has to come before FindClass, so that a window can be made from a control class even on the
  // first call.
  EnsureSetUp();
  UiState& state = State();
  const WindowClass* window_class = FindClass(class_name);
  if (state.fail_creation || window_class == nullptr ||
      (parent != kNoWindow && Find(parent) == nullptr)) {
    return kNoWindow;
  }
  auto window = std::make_unique<Window>();
  window->window_class = *window_class;
  window->title = std::string(title);
  window->style = style;
  // A negative width or height counts as zero, so right and bottom are not less than left and top.
  window->rect = Rect{left, top, left + std::max(width, 0), top + std::max(height, 0)};
  window->parent = parent;
  window->id = id;
  window->enabled = (style & kWsDisabled) == 0;
  // A child's position and visibility depend on its parent, so a child without one is refused. The
  // unfinished window is freed on return.
  if (window->is_child() && parent == kNoWindow) {
    return kNoWindow;
  }
  const Rect client = ClientRect(*window);
  // With cells 8 pixels wide, a child at left 6 with width 4 covers pixels 6 to 9, so its last
  // column is 9 / 8 = 1, its first is 6 / 8 = 0, and it gets two columns although it is narrower
  // than one cell.
  if (window->is_child()) {
    // A child's cells are those its rectangle covers, wherever in a cell it starts.
    const int columns =
        FloorDivide(left + width - 1, kCellWidthPixels) - FloorDivide(left, kCellWidthPixels) + 1;
    const int rows =
        FloorDivide(top + height - 1, kCellHeightPixels) - FloorDivide(top, kCellHeightPixels) + 1;
    // An empty child needs its own case: with left 6 and width 0 the formula above would still
    // give one column.
    window->surface = std::make_unique<Surface>(width > 0 ? columns * kCellWidthPixels : 0,
                                                height > 0 ? rows * kCellHeightPixels : 0);
  } else {
    window->surface = std::make_unique<Surface>(client.width(), client.height());
  }
  window->needs_paint = true;
  window->needs_erase = true;
  // Measured again because a child has its surface by now, and its client area is the whole cells
  // of that surface, not the rectangle it was asked for.
  window->update = ClientRect(*window);
  // Top-level windows can be found by class name from other processes, which is what FindWindow
  // looks for there. A failed announcement does not stop the creation; its error is kept for
  // GetWindowInfo.
  if (!window->is_child()) {
    window->endpoint = ipc::Endpoint::Announce(window_class->name, &window->announce_error);
  }
  // Read before the move below, which leaves the pointer empty.
  const bool child = window->is_child();
  const Hwnd handle = state.next_handle++;
  state.windows.emplace(handle, std::move(window));
  if (!child) {
    state.z_order.push_back(handle);
  }
  // The window is already in the map, so its procedure can use the handle, for instance to create
  // children. A procedure that refuses with -1 still gets kWmDestroy, through DestroyWindow.
  if (CallProcedure(handle, kWmCreate, 0, 0) == -1) {
    DestroyWindow(handle);
    return kNoWindow;
  }
  if ((style & kWsVisible) != 0) {
    ShowWindow(handle, kSwShow);
  }
  return handle;
}

// The window hears kWmDestroy first, while its children still exist, and then the children go
// before it does. The state is cleaned last, so that no handle to the dead window stays behind as
// focus, capture or active window.
bool DestroyWindow(Hwnd handle) {
  UiState& state = State();
  if (Find(handle) == nullptr) {
    return false;
  }
  CallProcedure(handle, kWmDestroy, 0, 0);
  // Both children and owned top-level windows have this window as their parent, and both go with
  // it. They are gathered first, since each recursive call erases from the map.
  std::vector<Hwnd> children;
  for (const auto& [child, window] : state.windows) {
    if (window->parent == handle) {
      children.push_back(child);
    }
  }
  for (Hwnd child : children) {
    DestroyWindow(child);
  }
  const Window* gone = Find(handle);
  // These values are read before the erase, which frees the window they come from.
  const Hwnd parent = gone->parent;
  const bool child = gone->is_child();
  const bool was_visible = gone->visible;
  state.windows.erase(handle);
  // Must be done before a new active window is looked for below, because that search uses Find on
  // each entry without testing for null.
  state.z_order.erase(std::remove(state.z_order.begin(), state.z_order.end(), handle),
                      state.z_order.end());
  if (state.capture == handle) {
    state.capture = kNoWindow;
  }
  if (state.menu_window == handle) {
    state.menu_window = kNoWindow;
  }
  if (state.focus == handle) {
    state.focus = kNoWindow;
  }
  if (state.active == handle) {
    state.active = kNoWindow;
    // The owner, or else the topmost window left, becomes active.
    Hwnd next = Find(parent) != nullptr && !child ? parent : kNoWindow;
    // Walks from the top of the screen down and stops at the first visible window. When an owner
    // was already chosen the loop does not run at all.
    for (auto it = state.z_order.rbegin(); next == kNoWindow && it != state.z_order.rend(); ++it) {
      if (Find(*it)->visible) {
        next = *it;
      }
    }
    if (next != kNoWindow) {
      SetActiveWindow(next);
    }
  }
  // The cells the child covered belong to the parent again and have to be drawn by it.
  if (child && was_visible && Find(parent) != nullptr) {
    InvalidateRect(parent, nullptr, true);
  }
  if (state.on_terminal == handle) {
    ChooseTerminalWindow();
  }
  return true;
}

// A handle that FindWindow made for a window of another process counts too. PostMessage can reach
// such a window; SendMessage cannot and returns 0.
bool IsWindow(Hwnd handle) {
  return Find(handle) != nullptr || State().remote_windows.count(handle) != 0;
}

// Returns whether the window was visible before the call. The visible field and the kWsVisible
// style bit are changed together, so that either can be read.
bool ShowWindow(Hwnd handle, int command) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  const bool was_visible = window->visible;
  window->visible = command != kSwHide;
  if (window->visible) {
    window->style |= kWsVisible;
  } else {
    window->style &= ~kWsVisible;
  }
  // Showing a window that is already visible neither raises nor activates it.
  if (was_visible != window->visible) {
    if (window->is_child()) {
      // Showing or hiding a child changes what the parent's area looks like, so the parent is
      // drawn again as well.
      InvalidateRect(window->parent, nullptr, true);
      if (!window->visible && IsChild(handle, State().focus)) {
        State().focus = kNoWindow;
      }
    } else if (window->visible) {
      RaiseInZOrder(handle);
      // On the screen back end a newly shown window takes over as the active one. On the others it
      // does so only when no window is active.
      if (State().backend == Backend::kScreen || State().active == kNoWindow) {
        SetActiveWindow(handle);
      }
    }
    if (window->visible) {
      InvalidateRect(handle, nullptr, true);
    }
  }
  ChooseTerminalWindow();
  RefreshTerminal();
  return was_visible;
}

// With invert set, each call flips the caption and is counted; without it, the caption goes back
// to normal and the count stays. The result is the caption's state before the call.
bool FlashWindow(Hwnd handle, bool invert) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  const bool was_inverted = window->caption_inverted;
  if (invert) {
    window->caption_inverted = !window->caption_inverted;
    ++window->flash_count;
  } else {
    window->caption_inverted = false;
  }
  if (State().on_terminal == handle) {
    RefreshTerminal();
  }
  return was_inverted;
}

bool GetWindowRect(Hwnd handle, Rect* rect) {
  const Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  *rect = window->rect;
  return true;
}

bool GetClientRect(Hwnd handle, Rect* rect) {
  const Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  *rect = ClientRect(*window);
  return true;
}

// Reports sizes in pixels on each back end by multiplying cells by the cell size, so that layout
// code need not know which one runs. Without a terminal or screen the display counts as 640 by
// 480. An unknown index gives 0.
int GetSystemMetrics(int index) {
  const bool terminal = State().backend == Backend::kTerminal && internal::TerminalAvailable();
  const bool screen = State().backend == Backend::kScreen;
  switch (index) {
    case kSmCxScreen:
      return screen     ? ScreenColumns() * kCellWidthPixels
             : terminal ? internal::TerminalColumns() * kCellWidthPixels
                        : 640;
    case kSmCyScreen:
      return screen     ? ScreenRows() * kCellHeightPixels
             : terminal ? internal::TerminalRows() * kCellHeightPixels
                        : 480;
    case kSmCyCaption:
      return kCaptionHeightPixels;
    case kSmCxVScroll:
      return kCellWidthPixels;
    case kSmCyHScroll:
      return kCellHeightPixels;
    default:
      return 0;
  }
}

Cursor SetCursor(Cursor cursor) {
  return std::exchange(State().cursor, cursor);
}

Cursor CurrentCursor() {
  return State().cursor;
}

Hwnd GetFocus() {
  return State().focus;
}

// Returns the previous focus in all cases, also when the handle is unknown and nothing changes.
// Passing kNoWindow takes the focus away and gives it to no window.
Hwnd SetFocus(Hwnd handle) {
  UiState& state = State();
  const Hwnd previous = state.focus;
  if (handle != kNoWindow && Find(handle) == nullptr) {
    return previous;
  }
  if (handle == previous) {
    return previous;
  }
  // Set before any message goes out, so a procedure that calls GetFocus during kWmKillFocus sees
  // the new window.
  state.focus = handle;
  if (Find(previous) != nullptr) {
    SendMessage(previous, kWmKillFocus, handle, 0);
  }
  // The procedure that lost the focus may have moved it elsewhere. That later choice stands, and
  // this call then sends no kWmSetFocus.
  if (handle != kNoWindow && state.focus == handle) {
    const Hwnd top = internal::TopLevelOf(handle);
    if (top != state.active) {
      // A procedure may change the focus while it handles the activation, so the window asked for
      // is put back afterwards.
      const Hwnd keep = state.focus;
      SetActiveWindow(top);
      state.focus = keep;
    }
    SendMessage(handle, kWmSetFocus, previous, 0);
  }
  return previous;
}

Hwnd GetActiveWindow() {
  return State().active;
}

// Children cannot be active; for them, as for unknown handles, nothing changes. The new window is
// stored before the messages are sent, so both procedures already see it as active.
Hwnd SetActiveWindow(Hwnd handle) {
  UiState& state = State();
  const Hwnd previous = state.active;
  Window* window = Find(handle);
  if (window == nullptr || window->is_child()) {
    return previous;
  }
  if (handle != previous) {
    state.active = handle;
    RaiseInZOrder(handle);
    // The old window learns of its loss before the new one hears of its gain.
    if (Find(previous) != nullptr) {
      SendMessage(previous, kWmActivate, 0, 0);
      InvalidateRect(previous, nullptr, false);
    }
    SendMessage(handle, kWmActivate, 1, 0);
    InvalidateRect(handle, nullptr, false);
  }
  // The focus must lie in the active window, so it moves there unless the window or one of its
  // children has it already. SetFocus then finds its top level active and does not call back here,
  // which ends the recursion between the two.
  if (!IsChild(handle, state.focus) && state.focus != handle) {
    SetFocus(handle);
  }
  return previous;
}

// An unknown handle ends the capture. The result is the window that had it before.
Hwnd SetCapture(Hwnd handle) {
  return std::exchange(State().capture, Find(handle) != nullptr ? handle : kNoWindow);
}

void ReleaseCapture() {
  State().capture = kNoWindow;
}

unsigned GetDoubleClickTime() {
  return 500;
}

// Looks at this process first, from the newest window down, leaving out windows that have a
// parent. Only when none matches does it look for announced endpoints.
Hwnd FindWindow(std::string_view class_name) {
  UiState& state = State();
  for (auto it = state.windows.rbegin(); it != state.windows.rend(); ++it) {
    if (it->second->parent == kNoWindow && SameName(it->second->window_class.name, class_name)) {
      return it->first;
    }
  }
  const std::vector<std::string> paths = ipc::FindEndpoints(class_name, getpid());
  if (paths.empty()) {
    return kNoWindow;
  }
  // One path keeps one handle, so looking for the same remote window repeatedly does not fill the
  // table, and handles can be compared.
  for (const auto& [handle, path] : state.remote_windows) {
    if (path == paths.front()) {
      return handle;
    }
  }
  // Remote windows take their handles from the same counter as local ones, so a handle cannot
  // stand for both.
  const Hwnd handle = state.next_handle++;
  state.remote_windows.emplace(handle, paths.front());
  return handle;
}

// Queues the message for a local window or sends it as a datagram to a remote one. When sending
// fails the result is false and errno holds the reason; an unknown handle also gives false but
// leaves errno alone.
bool PostMessage(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  UiState& state = State();
  if (Find(handle) != nullptr) {
    state.queue.push_back(Message{handle, message, wparam, lparam});
    return true;
  }
  const auto remote = state.remote_windows.find(handle);
  if (remote == state.remote_windows.end()) {
    return false;
  }
  // Only the low 32 bits of wparam and lparam travel, so pointers cannot be sent this way.
  const ipc::Datagram datagram{message, static_cast<uint32_t>(wparam),
                               static_cast<int32_t>(static_cast<uint32_t>(lparam))};
  const int error = ipc::Send(remote->second, datagram);
  if (error != 0) {
    errno = error;
    return false;
  }
  return true;
}

// Calls the procedure at once and returns its result, past any messages that wait in the queue.
intptr_t SendMessage(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return CallProcedure(handle, message, wparam, lparam);
}

// The quit message goes to the end of the queue, so messages posted earlier are still handled. The
// exit code travels as an unsigned value; turning it back to int restores a negative one.
void PostQuitMessage(int exit_code) {
  State().queue.push_back(
      Message{kNoWindow, kWmQuit, static_cast<uintptr_t>(static_cast<unsigned>(exit_code)), 0});
}

// Gives the oldest message and leaves it in the queue unless remove is set. It does not wait:
// false means that nothing is there now.
bool PeekMessage(Message* message, bool remove) {
  DrainSockets();
  // Raw input is touched only when no message waits, so the effects of earlier messages, such as a
  // change of focus, come before the next key is given a window. It loops because an input may be
  // dropped without making a message.
  while (State().queue.empty() && TakeRawInput()) {
  }
  std::deque<Message>& queue = State().queue;
  if (queue.empty()) {
    return false;
  }
  *message = queue.front();
  if (remove) {
    queue.pop_front();
  }
  return true;
}

bool WaitMessage(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (true) {
    DrainSockets();
    if (State().queue.empty()) {
      PumpEvents();
    }
    if (!State().queue.empty() || !State().raw_input.empty()) {
      return true;
    }
    if (State().backend == Backend::kScreen && ScreenInputLost()) {
      return false;  // nothing will come from a terminal that is gone
    }
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        return false;
      }
      wait_ms = static_cast<int>(left);
    }
    std::vector<pollfd> fds;
    for (const auto& [handle, window] : State().windows) {
      if (window->endpoint != nullptr) {
        fds.push_back(pollfd{window->endpoint->fd(), POLLIN, 0});
      }
    }
    if (internal::TerminalScreenFd() >= 0) {
      fds.push_back(pollfd{internal::TerminalScreenFd(), POLLIN, 0});
    }
    const int input_wait = input::MillisecondsUntilInput();
    if (input_wait >= 0 && (wait_ms < 0 || input_wait < wait_ms)) {
      wait_ms = std::max(input_wait, 1);
    }
    // With nothing to listen on, only the time-out can end the wait. A signal that asked the
    // program to stop (platform/stop_signals.h) ends it too, so that the loop can look; any other
    // signal (a resize) goes round again.
    if (poll(fds.data(), fds.size(), wait_ms) < 0 && errno == EINTR &&
        stop_signals::StopSignals::Requested() != 0) {
      return false;
    }
  }
}

bool GetMessage(Message* message) {
  while (!WaitMessage(-1)) {
    if (State().backend == Backend::kScreen && ScreenInputLost()) {
      *message = Message{kNoWindow, kWmQuit, 0, 0};  // the terminal is gone: nothing will come
      return false;
    }
  }
  PeekMessage(message, true);
  return message->message != kWmQuit;
}

intptr_t DispatchMessage(const Message& message) {
  return CallProcedure(message.window, message.message, message.wparam, message.lparam);
}

intptr_t DefWindowProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  const Window* self = Find(handle);
  switch (message) {
    case kWmMouseWheel:
      // A control that does not scroll hands the wheel to the window it is in.
      if (self != nullptr && self->is_child()) {
        return SendMessage(self->parent, message, wparam, lparam);
      }
      return 0;
    case input::kWmSysKeyDown:
    case input::kWmSysChar:
      // System keys belong to the top-level window.
      if (self != nullptr && self->is_child()) {
        return SendMessage(self->parent, message, wparam, lparam);
      }
      if (message == input::kWmSysKeyDown && wparam == (input::kVkF1 + 3)) {
        return SendMessage(handle, kWmSysCommand, kScClose, 0);
      }
      if (message == input::kWmSysKeyDown && wparam == input::kVkSpace && self != nullptr &&
          (self->style & kWsSysMenu) != 0) {
        internal::TrackSystemMenu(handle);
      }
      return 0;
    case kWmSysCommand:
      if ((wparam & 0xFFF0) == kScClose) {
        return SendMessage(handle, kWmClose, 0, 0);
      }
      return 0;
    case kWmSetText: {
      if (Window* window = Find(handle)) {
        window->title =
            lparam == 0 ? std::string() : std::string(reinterpret_cast<const char*>(lparam));
        InvalidateRect(handle, nullptr, true);
      }
      return 1;
    }
    case kWmGetTextLength:
      return self == nullptr ? 0 : static_cast<intptr_t>(self->title.size());
    case kWmGetText: {
      if (self == nullptr || wparam == 0 || lparam == 0) {
        return 0;
      }
      const size_t n = std::min<size_t>(self->title.size(), wparam - 1);
      std::copy_n(self->title.data(), n, reinterpret_cast<char*>(lparam));
      reinterpret_cast<char*>(lparam)[n] = '\0';
      return static_cast<intptr_t>(n);
    }
    case kWmPaint: {
      PaintStruct paint;
      BeginPaint(handle, &paint);
      EndPaint(handle, paint);
      return 0;
    }
    case kWmEraseBackground: {
      const Window* window = Find(handle);
      const auto dc = reinterpret_cast<Hdc>(wparam);
      if (window == nullptr || LiveContext(dc) == nullptr) {
        return 0;
      }
      FillRect(dc, ClientRect(*window), window->window_class.background);
      return 1;
    }
    case kWmClose:
      DestroyWindow(handle);
      return 0;
    default:
      return 0;
  }
}

// The state owns the context, and the pointer stays valid until ReleaseDC. Each call makes a new
// one, so pens and brushes chosen in one context do not carry over to the next.
Hdc GetDC(Hwnd handle) {
  if (Find(handle) == nullptr) {
    return nullptr;
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->window = handle;
  State().contexts.push_back(std::move(dc));
  return State().contexts.back().get();
}

// Frees the context; a null or unknown one is ignored. Drawing done through it reaches the
// terminal only now, if the window is the one shown there.
void ReleaseDC(Hwnd handle, Hdc dc) {
  auto& contexts = State().contexts;
  const auto it =
      std::find_if(contexts.begin(), contexts.end(),
                   [dc](const std::unique_ptr<DeviceContext>& c) { return c.get() == dc; });
  if (it != contexts.end()) {
    contexts.erase(it);
  }
  if (State().on_terminal == handle) {
    RefreshTerminal();
  }
}

// Starts painting: hands out a context, limits drawing to the update area and has the background
// erased. It must be paired with EndPaint, or the clip stays on the surface and cuts off later
// drawing.
Hdc BeginPaint(Hwnd handle, PaintStruct* paint) {
  Window* window = Find(handle);
  if (window == nullptr) {
    *paint = PaintStruct{};
    return nullptr;
  }
  paint->dc = GetDC(handle);
  // When no painting is due, the whole client area is offered instead of an empty one.
  paint->paint = window->needs_paint ? window->update : ClientRect(*window);
  paint->erase = false;
  const bool erase = window->needs_erase;
  // Cleared before the erase message and the caller's drawing, so that an InvalidateRect made
  // during either counts as a new request.
  window->needs_paint = false;
  window->needs_erase = false;
  window->update = Rect{};
  const Rect clip = paint->paint;
  window->surface->SetClip(&clip);
  if (erase) {
    // A result of 0 means the procedure did not erase, and paint->erase then tells the caller to
    // do it.
    paint->erase =
        SendMessage(handle, kWmEraseBackground, reinterpret_cast<uintptr_t>(paint->dc), 0) == 0;
  }
  return paint->dc;
}

void EndPaint(Hwnd handle, const PaintStruct& paint) {
  // The window may have been destroyed while it was painting; the context is released all the
  // same.
  if (Window* window = Find(handle)) {
    window->surface->SetClip(nullptr);
  }
  ReleaseDC(handle, paint.dc);
}

namespace {
// Gives the smallest rectangle around both, which may cover more than the two: 0,0,10,10 and
// 20,20,30,30 give 0,0,30,30. An empty one is left out, or its corner would stretch the result.
Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) {
    return b;
  }
  if (b.empty()) {
    return a;
  }
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}
Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet would give a right edge left of the left one; they are turned into
  // the plain empty rectangle, so results can be compared with ==.
  return r.empty() ? Rect{} : r;
}
}  // namespace

// Only marks the area; the drawing happens later, in PaintPending or UpdateWindow. A null rect
// means the whole client area, and any other is cut to it.
bool InvalidateRect(Hwnd handle, const Rect* rect, bool erase) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  const Rect client = ClientRect(*window);
  const Rect marked = rect == nullptr ? client : Intersect(*rect, client);
  // A rectangle outside the client area leaves nothing to paint. A null rect goes on even when the
  // client area is empty, so such a window still gets its kWmPaint.
  if (marked.empty() && rect != nullptr) {
    return true;
  }
  window->update = window->needs_paint ? Union(window->update, marked) : marked;
  window->needs_paint = true;
  // Once one caller has asked for an erase, a later call without it does not take that back.
  window->needs_erase = window->needs_erase || erase;
  return true;
}

// Works on the update area as a whole: it is cleared if rect covers all of it and left unchanged
// otherwise. With 0,0,10,10 waiting, validating 0,0,10,5 changes nothing.
bool ValidateRect(Hwnd handle, const Rect* rect) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  if (rect == nullptr ||
      (window->needs_paint && Intersect(*rect, window->update) == window->update)) {
    window->needs_paint = false;
    window->needs_erase = false;
    window->update = Rect{};
  }
  return true;
}

bool GetUpdateRect(Hwnd handle, Rect* rect) {
  const Window* window = Find(handle);
  if (window == nullptr || !window->needs_paint) {
    if (rect != nullptr) {
      *rect = Rect{};
    }
    return false;
  }
  if (rect != nullptr) {
    *rect = window->update;
  }
  return true;
}

// Moves the contents up or down within area, limited by clip, and marks the rows left bare. Both
// rectangles are in client pixels, and null stands for the whole client area.
bool ScrollWindow(Hwnd handle, int dx, int dy, const Rect* scroll, const Rect* clip) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  (void)dx;  // our windows scroll vertically only
  const Rect client = ClientRect(*window);
  const Rect area = scroll == nullptr ? client : *scroll;
  const Rect limit = clip == nullptr ? client : Intersect(*clip, client);
  window->surface->Scroll(area, dy, limit);
  // The strip the move uncovered waits for painting.
  Rect uncovered = Intersect(area, limit);
  // A positive dy moves the contents down and bares the top: for rows 0 to 100, dy 20 leaves 0 to
  // 20 and dy -20 leaves 80 to 100. The limits keep the strip inside the area when dy is larger
  // than its height.
  if (dy > 0) {
    uncovered.bottom = std::min(uncovered.bottom, uncovered.top + dy);
  } else if (dy < 0) {
    uncovered.top = std::max(uncovered.top, uncovered.bottom + dy);
  }
  if (!uncovered.empty()) {
    InvalidateRect(handle, &uncovered, true);
  }
  return true;
}

// Paints at once if anything is marked, without waiting for PumpEvents. Unlike PaintPending it
// does not ask whether the window is visible.
bool UpdateWindow(Hwnd handle) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  if (window->needs_paint) {
    SendMessage(handle, kWmPaint, 0, 0);
  }
  return true;
}

// The context holds one pen, one font and one brush; the object's kind decides which is replaced,
// and the old one of that kind is returned so the caller can put it back. Whatever is neither pen
// nor font counts as a brush. A dead context gives the object itself back.
StockObject SelectObject(Hdc dc, StockObject object) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr) {
    return object;
  }
  switch (object) {
    case StockObject::kBlackPen:
    case StockObject::kWhitePen:
    case StockObject::kNullPen:
    case StockObject::kGrayPen:
      return std::exchange(context->pen, object);
    case StockObject::kSystemFont:
    case StockObject::kSystemFixedFont:
    case StockObject::kAnsiFixedFont:
      return std::exchange(context->font, object);
    default:
      return std::exchange(context->brush, object);
  }
}

BackgroundMode SetBkMode(Hdc dc, BackgroundMode mode) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr) {
    return mode;
  }
  return std::exchange(context->background_mode, mode);
}

void FillRect(Hdc dc, const Rect& rect, StockObject brush) {
  if (DeviceContext* context = LiveContext(dc)) {
    // LiveContext has just found the window, so this Find cannot give null; the other drawing
    // calls rely on the same.
    Find(context->window)->surface->FillRect(rect, brush);
  }
}

void Rectangle(Hdc dc, int left, int top, int right, int bottom) {
  if (DeviceContext* context = LiveContext(dc)) {
    Find(context->window)
        ->surface->Rectangle(Rect{left, top, right, bottom}, context->pen, context->brush);
  }
}

int DrawText(Hdc dc, std::string_view text, const Rect& rect, uint32_t format) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr) {
    return 0;
  }
  Find(context->window)
      ->surface->DrawText(text, rect, format, context->background_mode, context->font);
  if ((format & kDtSingleLine) != 0) {
    return kCellHeightPixels;
  }
  // The height comes from the line breaks alone: "a\nb" is two rows, and empty text still counts
  // as one.
  return static_cast<int>(std::count(text.begin(), text.end(), '\n') + 1) * kCellHeightPixels;
}

// Everything is copied, so the result stays usable after the window has changed or gone.
std::optional<WindowInfo> GetWindowInfo(Hwnd handle) {
  const Window* window = Find(handle);
  if (window == nullptr) {
    return std::nullopt;
  }
  WindowInfo info;
  info.class_name = window->window_class.name;
  info.title = window->title;
  info.style = window->style;
  info.rect = window->rect;
  info.parent = window->parent;
  info.visible = window->visible;
  info.caption_inverted = window->caption_inverted;
  info.flash_count = window->flash_count;
  info.announced = window->endpoint != nullptr;
  if (window->endpoint != nullptr) {
    info.announce_path = window->endpoint->path();
  }
  info.announce_error = window->announce_error;
  return info;
}

// The window owns the surface, so the pointer ends with the window. Drawing through it directly
// neither marks anything for painting nor refreshes the terminal.
Surface* MutableWindowSurface(Hwnd handle) {
  Window* window = Find(handle);
  return window == nullptr ? nullptr : window->surface.get();
}

const Surface* WindowSurface(Hwnd handle) {
  const Window* window = Find(handle);
  return window == nullptr ? nullptr : window->surface.get();
}

void RecordScreensAtInput(bool record) {
  State().record_screens = record;
}

const std::vector<std::string>& ScreensAtInput() {
  return State().screens_at_input;
}

void ClearScreensAtInput() {
  State().screens_at_input.clear();
}

// While this is set, CreateWindow returns kNoWindow for any request, which lets a caller's failure
// path be run.
void FailWindowCreation(bool fail) {
  State().fail_creation = fail;
}

void ResetUi() {
  // No procedure is called: in tests they often refer to state the finished test has dropped.
  UiState& state = State();
  const Backend backend = state.backend;
  const Hwnd next_handle = state.next_handle;
  // The control classes are carried over the reset, while classes registered by others are
  // forgotten.
  std::vector<WindowClass> controls;
  for (const WindowClass& window_class : state.classes) {
    if (internal::IsControlClassName(window_class.name)) {
      controls.push_back(window_class);
    }
  }
  // Frees all windows, messages and contexts at once, so any Hdc or surface pointer from before is
  // dead.
  state = UiState{};
  state.backend = backend;
  // Counting goes on from where it was, so a handle kept from before the reset does not name a new
  // window.
  state.next_handle = next_handle;
  state.classes = std::move(controls);
  input::SetKeySink(DeliverKey);
}

bool MoveWindow(Hwnd handle, int left, int top, int width, int height, bool repaint) {
  return SetWindowPos(handle, kNoWindow, left, top, width, height,
                      kSwpNoZOrder | (repaint ? 0 : kSwpNoRedraw));
}

// Changes position, size and visibility as the flags allow; the stacking order is not set from
// insert_after. For a child the coordinates are relative to the parent's client area.
bool SetWindowPos(Hwnd handle, Hwnd insert_after, int left, int top, int width, int height,
                  unsigned flags) {
  (void)insert_after;
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  const Rect before = window->rect;
  Rect after = before;
  if ((flags & kSwpNoMove) == 0) {
    // Moving keeps the old size; the size is then changed below, starting from the new corner.
    after = Rect{left, top, left + before.width(), top + before.height()};
  }
  if ((flags & kSwpNoSize) == 0) {
    after.right = after.left + std::max(width, 0);
    after.bottom = after.top + std::max(height, 0);
  }
  window->rect = after;
  // An unchanged rectangle sends no messages and marks nothing for painting, though the show and
  // hide flags are still obeyed.
  if (!(after == before)) {
    const Rect client = ClientRect(*window);
    if (window->is_child()) {
      // The right edge lies one past the last pixel, hence the -1. The count must agree with the
      // one in CreateWindow: a child moved by a few pixels without a change of size may need one
      // column more or less.
      const int columns = FloorDivide(after.right - 1, kCellWidthPixels) -
                          FloorDivide(after.left, kCellWidthPixels) + 1;
      const int rows = FloorDivide(after.bottom - 1, kCellHeightPixels) -
                       FloorDivide(after.top, kCellHeightPixels) + 1;
      window->surface->Resize(after.width() > 0 ? columns * kCellWidthPixels : 0,
                              after.height() > 0 ? rows * kCellHeightPixels : 0);
    } else {
      window->surface->Resize(client.width(), client.height());
    }
    if (after.left != before.left || after.top != before.top) {
      SendMessage(handle, kWmMove, 0, MakeLparam(after.left, after.top));
    }
    if (after.width() != before.width() || after.height() != before.height()) {
      SendMessage(handle, kWmSize, 0, MakeLparam(client.width(), client.height()));
    }
    if ((flags & kSwpNoRedraw) == 0) {
      InvalidateRect(handle, nullptr, true);
      // The parent has to fill the cells the child has left.
      if (window->is_child()) {
        InvalidateRect(window->parent, nullptr, true);
      }
    }
  }
  if ((flags & kSwpShowWindow) != 0) {
    ShowWindow(handle, kSwShow);
  } else if ((flags & kSwpHideWindow) != 0) {
    ShowWindow(handle, kSwHide);
  }
  return true;
}

// A child is visible only if it and all its parents up to the top level are. The owner of a
// top-level window is not asked.
bool IsWindowVisible(Hwnd handle) {
  const Window* window = Find(handle);
  while (window != nullptr) {
    if (!window->visible) {
      return false;
    }
    if (!window->is_child()) {
      return true;
    }
    window = Find(window->parent);
  }
  return false;
}

// Returns whether the window was disabled before. The enabled field and the kWsDisabled bit change
// together, and kWmEnable is sent only on a real change.
bool EnableWindow(Hwnd handle, bool enable) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  const bool was_disabled = !window->enabled;
  if (window->enabled != enable) {
    window->enabled = enable;
    if (enable) {
      window->style &= ~kWsDisabled;
    } else {
      window->style |= kWsDisabled;
      // A disabled window must not go on receiving keys, so it gives up the focus.
      if (State().focus == handle) {
        SetFocus(kNoWindow);
      }
    }
    SendMessage(handle, kWmEnable, enable ? 1 : 0, 0);
    InvalidateRect(handle, nullptr, true);
  }
  return was_disabled;
}

bool IsWindowEnabled(Hwnd handle) {
  const Window* window = Find(handle);
  return window != nullptr && window->enabled;
}

Hwnd GetParent(Hwnd handle) {
  const Window* window = Find(handle);
  return window == nullptr ? kNoWindow : window->parent;
}

// True for a child at any depth, but not for the window itself. Owned top-level windows do not
// count, as the climb stops at them.
bool IsChild(Hwnd parent, Hwnd handle) {
  const Window* window = Find(handle);
  while (window != nullptr && window->is_child()) {
    if (window->parent == parent) {
      return true;
    }
    window = Find(window->parent);
  }
  return false;
}

int GetDlgCtrlID(Hwnd handle) {
  const Window* window = Find(handle);
  return window == nullptr ? 0 : window->id;
}

// Looks at direct children only. If several share an id, the one with the lowest handle, made
// first, is found.
Hwnd GetDlgItem(Hwnd parent, int id) {
  for (const auto& [handle, window] : State().windows) {
    if (window->parent == parent && window->is_child() && window->id == id) {
      return handle;
    }
  }
  return kNoWindow;
}

// The list runs from the oldest child to the newest; ChildAt depends on that order.
std::vector<Hwnd> ChildWindows(Hwnd parent) {
  std::vector<Hwnd> children;
  for (const auto& [handle, window] : State().windows) {
    if (window->parent == parent && window->is_child()) {
      children.push_back(handle);
    }
  }
  return children;
}

bool SetWindowText(Hwnd handle, std::string_view text) {
  if (Find(handle) == nullptr) {
    return false;
  }
  // The view need not end in a zero, but kWmSetText expects one, so a copy is passed. It lives
  // until SendMessage has returned. The text goes through the procedure so that a control can
  // react to it.
  const std::string copy(text);
  SendMessage(handle, kWmSetText, 0, reinterpret_cast<intptr_t>(copy.c_str()));
  return true;
}

std::string GetWindowText(Hwnd handle) {
  if (Find(handle) == nullptr) {
    return {};
  }
  const intptr_t length = SendMessage(handle, kWmGetTextLength, 0, 0);
  // One byte more than the length, for the zero that kWmGetText writes: "Save" has length 4, gets
  // a buffer of 5, and 4 is returned as the number copied.
  std::string text(static_cast<size_t>(std::max<intptr_t>(length, 0)) + 1, '\0');
  const intptr_t copied =
      SendMessage(handle, kWmGetText, text.size(), reinterpret_cast<intptr_t>(text.data()));
  // The procedure may report a different number than it announced, so the count is held between 0
  // and the length.
  text.resize(static_cast<size_t>(std::clamp<intptr_t>(copied, 0, length)));
  return text;
}

intptr_t SetWindowData(Hwnd handle, intptr_t value) {
  Window* window = Find(handle);
  return window == nullptr ? 0 : std::exchange(window->user_data, value);
}

intptr_t GetWindowData(Hwnd handle) {
  const Window* window = Find(handle);
  return window == nullptr ? 0 : window->user_data;
}

std::string GetClassName(Hwnd handle) {
  const Window* window = Find(handle);
  return window == nullptr ? std::string() : window->window_class.name;
}

// --- Characters from keys -------------------------------------------------------------------

namespace {

// The character a key types on the US keyboard, unshifted and shifted; 0 for none.
char KeyCharacter(unsigned vk, bool shift) {
  // The key code of a letter is its capital in ASCII, so only the small letter needs working out:
  // 'C' becomes 'C' - 'A' + 'a' = 'c'.
  if (vk >= 'A' && vk <= 'Z') {
    return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') {
    // The string is indexed by the digit: place 0 holds ')', and Shift+2 gives '@'.
    return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
  }
  if (vk >= input::kVkNumpad0 && vk <= input::kVkNumpad0 + 9) {
    return static_cast<char>('0' + (vk - input::kVkNumpad0));
  }
  struct Pair {
    unsigned vk;
    char plain;
    char shifted;
  };
  // Backspace, Tab, Enter and Escape give their control codes, with or without Shift.
  static constexpr Pair kPairs[] = {
      {input::kVkSpace, ' ', ' '},    {input::kVkOem1, ';', ':'},
      {input::kVkOemPlus, '=', '+'},  {input::kVkOemComma, ',', '<'},
      {input::kVkOemMinus, '-', '_'}, {input::kVkOemPeriod, '.', '>'},
      {input::kVkOem2, '/', '?'},     {input::kVkOem3, '`', '~'},
      {input::kVkOem4, '[', '{'},     {input::kVkOem5, '\\', '|'},
      {input::kVkOem6, ']', '}'},     {input::kVkOem7, '\'', '"'},
      {input::kVkMultiply, '*', '*'}, {input::kVkAdd, '+', '+'},
      {input::kVkSubtract, '-', '-'}, {input::kVkDecimal, '.', '.'},
      {input::kVkDivide, '/', '/'},   {input::kVkBack, 8, 8},
      {input::kVkTab, 9, 9},          {input::kVkReturn, 13, 13},
      {input::kVkEscape, 27, 27},
  };
  for (const Pair& pair : kPairs) {
    if (pair.vk == vk) {
      return shift ? pair.shifted : pair.plain;
    }
  }
  return 0;
}

}  // namespace

// Makes a character message from a key press. It returns false, and queues nothing, for other
// messages and for keys that type no character.
bool TranslateMessage(const Message& message) {
  if (message.message != input::kWmKeyDown && message.message != input::kWmSysKeyDown) {
    return false;
  }
  const unsigned vk = static_cast<unsigned>(message.wparam);
  const bool shift = GetKeyState(input::kVkShift) < 0;
  const bool control = GetKeyState(input::kVkControl) < 0;
  const bool alt = GetKeyState(input::kVkMenu) < 0;
  const bool caps = (GetKeyState(input::kVkCapital) & 1) != 0;
  const bool letter = vk >= 'A' && vk <= 'Z';
  // Caps Lock affects letters only, and Shift reverses it: with both on, a letter comes out small,
  // while Shift+1 is '!' whatever Caps Lock says.
  char c = KeyCharacter(vk, letter ? shift != caps : shift);
  if (c == 0) {
    return false;
  }
  // Control with a letter gives codes 1 to 26, so Ctrl+C is 'C' - 'A' + 1 = 3; with any other key
  // it types nothing. When Alt is held as well, the plain character goes through.
  if (control && !alt) {
    if (!letter) {
      return false;
    }
    c = static_cast<char>(vk - 'A' + 1);
  }
  const uint32_t kind =
      message.message == input::kWmSysKeyDown ? input::kWmSysChar : input::kWmChar;
  // Put at the front so that the character follows its own key press directly, ahead of messages
  // already waiting.
  State().queue.push_front(Message{
      message.window, kind, static_cast<uintptr_t>(static_cast<unsigned char>(c)), message.lparam});
  return true;
}

bool PumpEvents() {
  bool arrived = internal::TerminalScreenPoll();
  // PumpInput stands on the left of ||, so it runs even when the terminal has already delivered
  // something.
  arrived = input::PumpInput() || arrived;
  // Painting comes before the refresh, so the screen shows the newest contents. As painting may
  // also post messages, the queue is looked at last.
  internal::PaintPending();
  if (State().backend == Backend::kScreen) {
    RefreshScreen();
  }
  return arrived || !State().queue.empty();
}

namespace internal {

void ScreenSizeChanged() {
  for (const auto& [handle, window] : State().windows) {
    if (!window->is_child()) {  // top-level and owned popups alike
      PostMessage(handle, kWmDisplayChange, 0, 0);
      InvalidateRect(handle, nullptr, true);
    }
  }
}

// The number of rounds is limited, so windows that keep marking each other cannot hold up the
// program; whatever is left waits for the next call.
void PaintPending() {
  // Repeats until nothing waits: painting may mark more (a parent's erase, a child's state).
  for (int round = 0; round < 8; ++round) {
    bool painted = false;
    // The handles are copied because a procedure may create or destroy windows while it paints.
    // Each is looked up again before use, and new windows are seen in the next round.
    std::vector<Hwnd> order;
    for (const auto& [handle, window] : State().windows) {
      order.push_back(handle);
    }
    // Parents before children: a parent's erase must not wipe a child painted before it.
    std::stable_sort(order.begin(), order.end(), [](Hwnd a, Hwnd b) {
      // The depth is the number of parents above a child; top-level windows, owned ones included,
      // have 0. Windows of equal depth keep the order of their handles, as the sort is stable.
      int depth_a = 0;
      int depth_b = 0;
      for (const Window* w = Find(a); w != nullptr && w->is_child(); w = Find(w->parent)) {
        ++depth_a;
      }
      for (const Window* w = Find(b); w != nullptr && w->is_child(); w = Find(w->parent)) {
        ++depth_b;
      }
      return depth_a < depth_b;
    });
    for (Hwnd handle : order) {
      Window* window = Find(handle);
      // Hidden windows keep their update area and are painted once they are shown.
      if (window != nullptr && window->needs_paint && IsWindowVisible(handle)) {
        SendMessage(handle, kWmPaint, 0, 0);
        if (Window* after = Find(handle); after != nullptr && after->needs_paint) {
          // A procedure that does not validate must not loop for ever.
          ValidateRect(handle, nullptr);
        }
        painted = true;
      }
    }
    if (!painted) {
      return;
    }
  }
}

bool InputExhausted() {
  // On the terminal, input ends when the terminal is gone or has been handed back.
  const bool terminal_open =
      State().backend == Backend::kScreen && ScreenActive() && !ScreenInputLost();
  // A stop asked for by a signal ends every dialog as if nobody were there to answer it.
  if (stop_signals::StopSignals::Requested() != 0) {
    return true;
  }
  return State().queue.empty() && State().raw_input.empty() &&
         input::MillisecondsUntilInput() < 0 && !terminal_open;
}

}  // namespace internal

// --- Mouse ----------------------------------------------------------------------------------

namespace {

// The deepest visible child of `parent` under screen cell (column, row); `parent` when none.
Hwnd ChildAt(Hwnd parent, int column, int row) {
  std::vector<Hwnd> children = ChildWindows(parent);
  // Children marked above_siblings are moved to the end, and the list is then walked backwards:
  // they are tried first, and within each group the newest child wins.
  std::stable_partition(children.begin(), children.end(),
                        [](Hwnd h) { return !Find(h)->above_siblings; });
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const Window* child = Find(*it);
    if (!child->visible) {
      continue;
    }
    int left = 0;
    int top = 0;
    internal::WindowOrigin(*it, &left, &top);
    const int columns = child->surface->columns();
    // Only the rows a child shows can be hit. With a surface of 10 rows, first_shown_row 2 and
    // shown_rows negative, 10 - 2 = 8 rows count, starting two below the child's top.
    const int first = child->first_shown_row;
    const int rows = child->shown_rows >= 0 ? child->shown_rows : child->surface->rows() - first;
    if (column >= left && column < left + columns && row >= top + first &&
        row < top + first + rows) {
      return ChildAt(*it, column, row);
    }
  }
  return parent;
}

}  // namespace

void SubmitMouseWheel(int x, int y, int notches) {
  internal::RawInput raw;
  raw.wheel = notches;
  raw.x = x;
  raw.y = y;
  input::GetKeyboardState(raw.state.data());
  State().raw_input.push_back(raw);
}

void SubmitCharacter(char ansi) {
  internal::RawInput raw;
  raw.character = true;
  raw.ansi = ansi;
  input::GetKeyboardState(raw.state.data());
  State().raw_input.push_back(raw);
}

// Takes the position in screen pixels and only stores it with the current keyboard state. The
// window is worked out when TakeRawInput passes the event to ProcessMouse.
void SubmitMouseEvent(int x, int y, MouseButton button, bool down) {
  internal::RawInput raw;
  raw.mouse = true;
  raw.x = x;
  raw.y = y;
  raw.button = button;
  raw.down = down;
  input::GetKeyboardState(raw.state.data());
  State().raw_input.push_back(raw);
}

// Describes the keyboard as it was at the last input taken, not as it is now. A held key sets the
// sign bit, so callers test for a value below 0; the toggle bit serves Caps Lock. Codes outside 0
// to 255 give 0.
int16_t GetKeyState(int vk) {
  if (vk < 0 || vk > 255) {
    return 0;
  }
  const uint8_t byte = State().message_key_state[static_cast<size_t>(vk)];
  return static_cast<int16_t>(((byte & input::kKeyDown) != 0 ? 0x8000 : 0) |
                              (byte & input::kKeyToggled));
}

namespace {

// Finds the window for a mouse event, activates it on a press, handles clicks on the caption
// itself, and otherwise queues a message in client coordinates.
void ProcessMouse(int x, int y, MouseButton button, bool down) {
  UiState& state = State();
  const int column = FloorDivide(x, kCellWidthPixels);
  const int row = FloorDivide(y, kCellHeightPixels);
  Hwnd target = state.capture;
  bool on_caption = false;
  Hwnd top = kNoWindow;
  // The window with the capture gets the event wherever the mouse is. Without one, the windows are
  // searched from the top of the stack down.
  if (Find(target) == nullptr) {
    target = kNoWindow;
    for (auto it = state.z_order.rbegin(); it != state.z_order.rend(); ++it) {
      const Window* window = Find(*it);
      if (!window->visible) {
        continue;
      }
      int left = 0;
      int first_row = 0;
      internal::WindowOrigin(*it, &left, &first_row);
      const int columns = FloorDivide(window->rect.right - 1, kCellWidthPixels) -
                          FloorDivide(window->rect.left, kCellWidthPixels) + 1;
      int client_column = 0;
      int client_row = 0;
      internal::ClientOrigin(*it, &client_column, &client_row);
      // The height is made of the rows above the client area, the client rows and the lower border
      // of a frame: a framed window with three client rows has 1 + 3 + 1 = 5.
      const int rows = (client_row - first_row) + window->surface->rows() +
                       (internal::HasFrame(*window) ? 1 : 0);
      if (column >= left && column < left + columns && row >= first_row && row < first_row + rows) {
        top = *it;
        on_caption = internal::HasCaptionRow(*window) && row == first_row;
        target = on_caption ? *it : ChildAt(*it, column, row);
        break;
      }
    }
  }
  if (target == kNoWindow) {
    return;
  }
  // Input to a disabled window, or to one under a disabled window, is dropped.
  for (Hwnd w = target; w != kNoWindow; w = Find(w)->is_child() ? Find(w)->parent : kNoWindow) {
    if (!Find(w)->enabled) {
      return;
    }
  }
  // Activation happens at once, before the press is queued, so the window is already active when
  // it handles the click. Under capture no top window was looked for, and nothing is activated.
  if (down && top != kNoWindow && top != state.active) {
    SetActiveWindow(top);
  }
  // The caption is not part of the client area, so no client message is made for it. Only a press
  // on its leftmost cell does more: it opens the system menu.
  if (on_caption && state.capture == kNoWindow) {
    int left = 0;
    int first_row = 0;
    internal::WindowOrigin(top, &left, &first_row);
    if (down && column == left && (Find(top)->style & kWsSysMenu) != 0) {
      internal::TrackSystemMenu(top);
    }
    return;
  }
  int origin_column = 0;
  int origin_row = 0;
  internal::WindowOrigin(target, &origin_column, &origin_row);
  const Window* window = Find(target);
  int client_x = x;
  int client_y = y;
  if (window->is_child()) {
    // Measured from the window's first cell, not from its exact pixel position, so the point
    // matches the surface. With cells 8 wide and an origin in column 3, x = 30 gives 30 - 24 = 6.
    // Under capture the result may be negative.
    client_x = x - origin_column * kCellWidthPixels;
    client_y = y - origin_row * kCellHeightPixels;
  } else {
    internal::ClientOrigin(target, &origin_column, &origin_row);
    client_x = x - origin_column * kCellWidthPixels;
    client_y = y - origin_row * kCellHeightPixels;
  }
  const int index = static_cast<int>(button);
  // These tables are indexed by the value of MouseButton, so their order must match that of the
  // enumeration.
  static constexpr uint32_t kDown[] = {kWmLButtonDown, kWmRButtonDown, kWmMButtonDown};
  static constexpr uint32_t kUp[] = {kWmLButtonUp, kWmRButtonUp, kWmMButtonUp};
  static constexpr uint32_t kDouble[] = {kWmLButtonDblClk, kWmRButtonDblClk, kWmMButtonDblClk};
  uintptr_t flags = 0;
  if (GetKeyState(input::kVkShift) < 0) {
    flags |= kMkShift;
  }
  if (GetKeyState(input::kVkControl) < 0) {
    flags |= kMkControl;
  }
  uint32_t message = down ? kDown[index] : kUp[index];
  if (down) {
    const uint32_t now = input::GetTickCount();
    // A press counts as a repeat if it hits the same window and cell with the same button within
    // the double-click time. The cell is compared, not the pixel, so small movements do not
    // matter.
    const bool again = state.last_press_window == target && state.last_press_button == index &&
                       state.last_press_column == column && state.last_press_row == row &&
                       now - state.last_press_time <= GetDoubleClickTime();
    // Only classes that ask for it with kCsDblClks get double-click messages; for others a quick
    // second press is an ordinary one.
    if (again && (window->window_class.style & kCsDblClks) != 0) {
      message = kDouble[index];
      state.last_press_window = kNoWindow;  // a third press starts afresh
    } else {
      state.last_press_window = target;
      state.last_press_button = index;
      state.last_press_column = column;
      state.last_press_row = row;
      state.last_press_time = now;
    }
  }
  static constexpr uintptr_t kButtonFlags[] = {kMkLButton, kMkRButton, kMkMButton};
  // The flags describe the buttons after the event, so a release does not carry the flag of its
  // own button.
  if (down) {
    flags |= kButtonFlags[index];
  }
  state.queue.push_back(Message{target, message, flags, MakeLparam(client_x, client_y)});
}

}  // namespace

void ClickCell(int column, int row, MouseButton button) {
  // Aims at the middle of the cell, so dividing by the cell size leads back to the same column and
  // row.
  const int x = column * kCellWidthPixels + kCellWidthPixels / 2;
  const int y = row * kCellHeightPixels + kCellHeightPixels / 2;
  SubmitMouseEvent(x, y, button, true);
  SubmitMouseEvent(x, y, button, false);
}

// --- System menu ----------------------------------------------------------------------------

namespace {

// Fills the menu with its Close entry on first use, so a menu got from here has at least one item
// and position 0 is valid. The reference belongs to the window.
std::vector<internal::MenuItem>& MenuOf(Window& window) {
  if (window.system_menu.empty()) {
    window.system_menu.push_back(
        internal::MenuItem{static_cast<unsigned>(kScClose), "&Close", false});
  }
  return window.system_menu;
}

}  // namespace

Hmenu GetSystemMenu(Hwnd handle, bool revert) {
  Window* window = Find(handle);
  if (window == nullptr || (window->style & kWsSysMenu) == 0) {
    return kNoMenu;
  }
  // Clearing the list is enough to restore the standard menu, since MenuOf builds it again when it
  // is next needed.
  if (revert) {
    window->system_menu.clear();
    return kNoMenu;
  }
  MenuOf(*window);
  return handle;  // one system menu per window: its handle is the window's
}

bool AppendMenu(Hmenu menu, unsigned flags, unsigned id, std::string_view text) {
  Window* window = Find(menu);
  if (window == nullptr) {
    return false;
  }
  internal::MenuItem item;
  item.id = id;
  // A separator is stored as an item with empty text. That is how the other menu code recognises
  // it and passes over it.
  item.text = (flags & kMfSeparator) != 0 ? std::string() : std::string(text);
  item.checked = (flags & kMfChecked) != 0;
  MenuOf(*window).push_back(std::move(item));
  return true;
}

// Changes the first item with this id and returns its earlier state as kMfChecked or kMfUnchecked.
// An unknown menu or id gives -1.
int CheckMenuItem(Hmenu menu, unsigned id, unsigned flags) {
  Window* window = Find(menu);
  if (window == nullptr) {
    return -1;
  }
  for (internal::MenuItem& item : MenuOf(*window)) {
    if (item.id == id && !item.text.empty()) {
      const int previous =
          item.checked ? static_cast<int>(kMfChecked) : static_cast<int>(kMfUnchecked);
      item.checked = (flags & kMfChecked) != 0;
      return previous;
    }
  }
  return -1;
}

int GetMenuState(Hmenu menu, unsigned id, unsigned flags) {
  (void)flags;
  Window* window = Find(menu);
  if (window == nullptr) {
    return -1;
  }
  for (const internal::MenuItem& item : MenuOf(*window)) {
    if (item.id == id && !item.text.empty()) {
      return item.checked ? static_cast<int>(kMfChecked) : static_cast<int>(kMfUnchecked);
    }
  }
  return -1;
}

bool IsSystemMenuOpen() {
  return State().menu_window != kNoWindow;
}

namespace internal {

// Runs the menu with its own message loop and returns when an item is chosen or the menu is
// closed. Only one menu can be open at a time; a second call returns at once.
void TrackSystemMenu(Hwnd handle) {
  UiState& state = State();
  Window* window = Find(handle);
  if (window == nullptr || state.menu_window != kNoWindow) {
    return;
  }
  const std::vector<MenuItem>& items = MenuOf(*window);
  state.menu_window = handle;
  state.menu_cursor = 0;
  unsigned chosen = 0;
  bool done = false;
  // Moves the cursor to the next item with text and wraps at the ends. With three items and a
  // separator in the middle, +1 from 0 passes 1 and stops at 2; -1 from 0 gives (0 - 1 + 3) % 3 =
  // 2. It gives up after n steps, so a menu of separators cannot trap it.
  const auto step = [&](int delta) {
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) {
      state.menu_cursor = (state.menu_cursor + delta + n) % n;
      if (!items[state.menu_cursor].text.empty()) {
        return;
      }
    }
  };
  // A message dispatched below may destroy the window, and the item list with it, so this is
  // checked before each round.
  while (!done && Find(handle) != nullptr) {
    Message message;
    if (!PeekMessage(&message, true)) {
      if (!PumpEvents()) {
        // Once no more input can come, waiting would not end, so the menu closes with nothing
        // chosen.
        if (InputExhausted()) {
          break;
        }
        WaitMessage(-1);
      }
      continue;
    }
    if (message.message == kWmQuit) {
      // The quit message belongs to the outer loop. Putting it back at the front makes it the next
      // message that loop takes.
      state.queue.push_front(message);
      break;
    }
    if (input::IsKeyDownMessage(message.message)) {
      switch (message.wparam) {
        case input::kVkUp:
          step(-1);
          break;
        case input::kVkDown:
          step(1);
          break;
        case input::kVkReturn:
          chosen = items[state.menu_cursor].id;
          done = true;
          break;
        case input::kVkEscape:
        case input::kVkMenu:
          done = true;
          break;
        default:
          for (const MenuItem& item : items) {
            // An item also answers to its marked letter. The letter is made a capital because key
            // codes of letters are capitals: "&Close" answers to the C key.
            int mnemonic = -1;
            const std::string text = StripMnemonic(item.text, &mnemonic);
            if (mnemonic >= 0 && std::toupper(static_cast<unsigned char>(text[mnemonic])) ==
                                     static_cast<int>(message.wparam)) {
              chosen = item.id;
              done = true;
            }
          }
          break;
      }
      continue;
    }
    if (message.message == kWmLButtonDown || message.message == kWmRButtonDown) {
      // A click on an item chooses it; anywhere else closes the menu.
      int column = 0;
      int row = 0;
      ClientOrigin(message.window, &column, &row);
      int menu_column = 0;
      int menu_row = 0;
      WindowOrigin(handle, &menu_column, &menu_row);
      // The first item is taken to lie two rows below the window's top row. With the window in row
      // 5, a client area from row 6 and a click two rows into it, 6 + 2 - 7 = 1 is the second
      // item.
      const int clicked_row = row + YOfLparam(message.lparam) / kCellHeightPixels - (menu_row + 2);
      if (clicked_row >= 0 && clicked_row < static_cast<int>(items.size()) &&
          !items[clicked_row].text.empty()) {
        chosen = items[clicked_row].id;
      }
      done = true;
      continue;
    }
    // Posted paint, timer and user messages still reach their windows while the menu is open;
    // other messages are dropped.
    if (message.message == kWmPaint || message.message == kWmTimer || message.message >= kWmUser) {
      DispatchMessage(message);
    }
  }
  // Closed before the command is sent, so its handler finds no menu open and could open one
  // itself.
  state.menu_window = kNoWindow;
  if (Find(handle) != nullptr) {
    InvalidateRect(handle, nullptr, false);
    // 0 stands for nothing chosen, so an item with id 0 sends no command.
    if (chosen != 0) {
      SendMessage(handle, kWmSysCommand, chosen, 0);
    }
  }
}

}  // namespace internal

// --- Pens, brushes and colours --------------------------------------------------------------

namespace {

// Maps pen and brush handles to the nearest stock object; that shade is all that is kept of a
// colour. The table is separate from UiState, so ResetUi does not empty it.
std::map<Hgdiobj, StockObject>& GdiObjects() {
  static std::map<Hgdiobj, StockObject> objects;
  return objects;
}

Hgdiobj NextGdiHandle() {
  // Counting starts at 1, which leaves 0 free to mean no object.
  static Hgdiobj next = 1;
  return next++;
}

// Takes a colour as grey when its three parts lie within 23 of each other. All three pairs are
// tested because small differences add up: 100, 120, 140 passes the first two but differs by 40
// between red and blue.
bool IsGrey(Colour colour) {
  const int r = colour & 0xFF;
  const int g = (colour >> 8) & 0xFF;
  const int b = (colour >> 16) & 0xFF;
  return std::abs(r - g) < 24 && std::abs(g - b) < 24 && std::abs(r - b) < 24;
}

int Level(Colour colour) {
  return static_cast<int>(((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF)) / 3);
}

}  // namespace

Colour GetSysColor(int index) {
  switch (index) {
    case kColorWindow:
    case kColorHighlightText:
      return Rgb(255, 255, 255);
    case kColorHighlight:
      return Rgb(0, 0, 128);
    case kColorBtnFace:
      return Rgb(192, 192, 192);
    case kColorBtnShadow:
      return Rgb(128, 128, 128);
    default:
      return Rgb(0, 0, 0);
  }
}

// Greys become white, grey or black by brightness, so 128 gives the grey pen. A real colour gives
// the black pen, which keeps coloured lines visible on a light background.
Hgdiobj CreatePen(int style, int width, Colour colour) {
  (void)style;
  (void)width;
  StockObject pen = StockObject::kBlackPen;
  if (IsGrey(colour)) {
    const int level = Level(colour);
    pen = level >= 224  ? StockObject::kWhitePen
          : level >= 64 ? StockObject::kGrayPen
                        : StockObject::kBlackPen;
  }
  const Hgdiobj handle = NextGdiHandle();
  GdiObjects()[handle] = pen;
  return handle;
}

// Greys are sorted into five shades: 192 gives light grey and 128 grey. Any real colour becomes
// the highlight brush, as the system highlight 0, 0, 128 does.
Hgdiobj CreateSolidBrush(Colour colour) {
  StockObject brush = StockObject::kHighlightBrush;
  if (IsGrey(colour)) {
    const int level = Level(colour);
    brush = level >= 224   ? StockObject::kWhiteBrush
            : level >= 160 ? StockObject::kLightGrayBrush
            : level >= 96  ? StockObject::kGrayBrush
            : level >= 32  ? StockObject::kDarkGrayBrush
                           : StockObject::kBlackBrush;
  }
  const Hgdiobj handle = NextGdiHandle();
  GdiObjects()[handle] = brush;
  return handle;
}

// A context stores the shade, not the handle, so deleting an object that is still selected does
// not disturb the context.
bool DeleteObject(Hgdiobj object) {
  return GdiObjects().erase(object) != 0;
}

StockObject ShadeOf(Hgdiobj object) {
  const auto it = GdiObjects().find(object);
  return it == GdiObjects().end() ? StockObject::kNullBrush : it->second;
}

// Returns the earlier stock object, not a handle; the caller restores it through the other
// overload. An unknown object or dead context changes nothing and gives kNullBrush.
StockObject SelectObject(Hdc dc, Hgdiobj object) {
  const auto it = GdiObjects().find(object);
  if (it == GdiObjects().end() || LiveContext(dc) == nullptr) {
    return StockObject::kNullBrush;
  }
  return SelectObject(dc, it->second);
}

void FillRect(Hdc dc, const Rect& rect, Hgdiobj brush) {
  const auto it = GdiObjects().find(brush);
  if (it != GdiObjects().end()) {
    FillRect(dc, rect, it->second);
  }
}

void MoveTo(Hdc dc, int x, int y) {
  if (DeviceContext* context = LiveContext(dc)) {
    context->x = x;
    context->y = y;
  }
}

// Draws from the current position and then moves it to the end point, so one MoveTo followed by
// several LineTo calls gives a connected line.
void LineTo(Hdc dc, int x, int y) {
  if (DeviceContext* context = LiveContext(dc)) {
    Find(context->window)->surface->Line(context->x, context->y, x, y, context->pen);
    context->x = x;
    context->y = y;
  }
}

}  // namespace platform::ui
