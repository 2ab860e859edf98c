#include "platform/ui/ui.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/input.h"
#include "platform/ui/ipc.h"
#include "platform/ui/terminal_view.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

namespace internal {

UiState& State() {
  static UiState state;
  return state;
}

Window* Find(Hwnd handle) {
  auto it = State().windows.find(handle);
  return it == State().windows.end() ? nullptr : it->second.get();
}

bool HasFrame(const Window& window) {
  // (kWsDlgFrame is part of kWsCaption, so only the modal frame says "framed".)
  return !window.is_child() && (window.style & kDsModalFrame) != 0;
}

bool HasCaptionRow(const Window& window) {
  return (window.style & kWsCaption) == kWsCaption || HasFrame(window);
}

Rect ClientRect(const Window& window) {
  if (window.is_child() && window.surface != nullptr) {
    // A child's client area is the cells its rectangle covers.
    return Rect{0, 0, window.surface->width_pixels(), window.surface->height_pixels()};
  }
  if (HasFrame(window)) {
    return Rect{0, 0, std::max(window.rect.width() - 2 * kFrameWidthPixels, 0),
                std::max(window.rect.height() - 2 * kCellHeightPixels, 0)};
  }
  const int caption = (window.style & kWsCaption) == kWsCaption ? kCaptionHeightPixels : 0;
  return Rect{0, 0, std::max(window.rect.width(), 0), std::max(window.rect.height() - caption, 0)};
}

void WindowOrigin(Hwnd handle, int* column, int* row) {
  const Window* window = Find(handle);
  if (window == nullptr) {
    *column = *row = 0;
    return;
  }
  int base_column = 0;
  int base_row = 0;
  if (window->is_child()) {
    ClientOrigin(window->parent, &base_column, &base_row);
  }
  *column = base_column + FloorDivide(window->rect.left, kCellWidthPixels);
  *row = base_row + FloorDivide(window->rect.top, kCellHeightPixels);
}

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

Hwnd TopLevelOf(Hwnd handle) {
  const Window* window = Find(handle);
  while (window != nullptr && window->is_child()) {
    handle = window->parent;
    window = Find(handle);
  }
  return window == nullptr ? kNoWindow : handle;
}

std::string StripMnemonic(std::string_view text, int* mnemonic) {
  std::string out;
  if (mnemonic != nullptr) {
    *mnemonic = -1;
  }
  for (size_t i = 0; i < text.size(); ++i) {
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

using internal::CallProcedure;
using internal::ClientRect;
using internal::DeliverKey;
using internal::Find;
using internal::FloorDivide;
using internal::RefreshTerminal;
using internal::State;
using internal::UiState;
using internal::Window;

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

const WindowClass* FindClass(std::string_view name) {
  for (const WindowClass& window_class : State().classes) {
    if (SameName(window_class.name, name)) {
      return &window_class;
    }
  }
  return nullptr;
}

void ChooseTerminalWindow() {
  UiState& state = State();
  state.on_terminal = kNoWindow;
  for (auto& [handle, window] : state.windows) {
    if (window->parent == kNoWindow && window->visible) {
      state.on_terminal = handle;  // the map is ordered by handle: the newest wins
    }
  }
}

// The window system takes the input system's keys whenever it makes a window: a reset of the
// input system drops the sink.
void EnsureSetUp() {
  internal::RegisterControlWindowClasses();
  input::SetKeySink(DeliverKey);
}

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

}  // namespace

namespace internal {

BackendHooks& Backends() {
  static BackendHooks hooks;
  return hooks;
}

namespace {
std::vector<ControlClass>& MutableControlClasses() {
  static std::vector<ControlClass> classes;
  return classes;
}
}  // namespace

const std::vector<ControlClass>& ControlClasses() {
  return MutableControlClasses();
}

ControlClassRegistration::ControlClassRegistration(ControlClass control_class) {
  MutableControlClasses().push_back(std::move(control_class));
}

void RegisterControlWindowClasses() {
  for (const ControlClass& control : ControlClasses()) {
    WindowClass window_class;
    window_class.name = std::string(control.name);
    window_class.procedure = control.procedure;
    RegisterClass(window_class);  // false when it is there already
  }
}

bool IsControlClassName(std::string_view name) {
  return std::any_of(ControlClasses().begin(), ControlClasses().end(),
                     [name](const ControlClass& control) { return SameName(control.name, name); });
}

// The terminal back end shows the newest visible top-level window; redraw it when it changed.
void RefreshTerminal() {
  UiState& state = State();
  if (state.backend != Backend::kTerminal || !internal::TerminalAvailable()) {
    return;
  }
  const Window* window = Find(state.on_terminal);
  if (window == nullptr || !window->visible) {
    return;
  }
  internal::ShowBlock(internal::RenderBlock(window->title, window->caption_inverted,
                                            *window->surface, internal::TerminalColumns() - 1));
}

int FloorDivide(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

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

DeviceContext* LiveContext(Hdc dc) {
  if (dc == nullptr || Find(dc->window) == nullptr) {
    return nullptr;
  }
  return dc;
}

}  // namespace internal

void UseBackend(Backend backend) {
  if (State().backend == Backend::kScreen && backend != Backend::kScreen) {
    internal::Backends().stop_screen();
  }
  State().backend = backend;
  if (backend == Backend::kScreen) {
    // A screen that cannot start leaves the windows headless; the program asked StartScreen
    // itself first where it has something to tell the user.
    if (!internal::Backends().start_screen().ok()) {
      State().backend = Backend::kHeadless;
    }
  }
  // Message boxes follow the back end asked for, even when the screen could not start.
  internal::Backends().use_message_boxes(backend);
}

Backend CurrentBackend() {
  return State().backend;
}

bool RegisterClass(const WindowClass& window_class) {
  if (window_class.name.empty() || FindClass(window_class.name) != nullptr) {
    return false;
  }
  State().classes.push_back(window_class);
  return true;
}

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

Hwnd CreateWindow(std::string_view class_name, std::string_view title, uint32_t style, int left,
                  int top, int width, int height, Hwnd parent, int id) {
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
  window->rect = Rect{left, top, left + std::max(width, 0), top + std::max(height, 0)};
  window->parent = parent;
  window->id = id;
  window->enabled = (style & kWsDisabled) == 0;
  if (window->is_child() && parent == kNoWindow) {
    return kNoWindow;
  }
  const Rect client = ClientRect(*window);
  if (window->is_child()) {
    // A child's cells are those its rectangle covers, wherever in a cell it starts.
    const int columns =
        FloorDivide(left + width - 1, kCellWidthPixels) - FloorDivide(left, kCellWidthPixels) + 1;
    const int rows =
        FloorDivide(top + height - 1, kCellHeightPixels) - FloorDivide(top, kCellHeightPixels) + 1;
    window->surface = std::make_unique<Surface>(width > 0 ? columns * kCellWidthPixels : 0,
                                                height > 0 ? rows * kCellHeightPixels : 0);
  } else {
    window->surface = std::make_unique<Surface>(client.width(), client.height());
  }
  window->needs_paint = true;
  window->needs_erase = true;
  window->update = ClientRect(*window);
  if (!window->is_child()) {
    if (Result<std::unique_ptr<ipc::Endpoint>> announced =
            ipc::Endpoint::Announce(window_class->name);
        announced.ok()) {
      window->endpoint = *std::move(announced);
    } else {
      window->announce_error = announced.status().message();
    }
  }
  const bool child = window->is_child();
  const Hwnd handle = state.next_handle++;
  state.windows.emplace(handle, std::move(window));
  if (!child) {
    state.z_order.push_back(handle);
  }
  if (CallProcedure(handle, kWmCreate, 0, 0) == -1) {
    DestroyWindow(handle);
    return kNoWindow;
  }
  if ((style & kWsVisible) != 0) {
    ShowWindow(handle, kSwShow);
  }
  return handle;
}

bool DestroyWindow(Hwnd handle) {
  UiState& state = State();
  if (Find(handle) == nullptr) {
    return false;
  }
  CallProcedure(handle, kWmDestroy, 0, 0);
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
  const Hwnd parent = gone->parent;
  const bool child = gone->is_child();
  const bool was_visible = gone->visible;
  state.windows.erase(handle);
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
    for (auto it = state.z_order.rbegin(); next == kNoWindow && it != state.z_order.rend(); ++it) {
      if (Find(*it)->visible) {
        next = *it;
      }
    }
    if (next != kNoWindow) {
      SetActiveWindow(next);
    }
  }
  if (child && was_visible && Find(parent) != nullptr) {
    InvalidateRect(parent, nullptr, true);
  }
  if (state.on_terminal == handle) {
    ChooseTerminalWindow();
  }
  return true;
}

bool IsWindow(Hwnd handle) {
  return Find(handle) != nullptr || State().remote_windows.count(handle) != 0;
}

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
  if (was_visible != window->visible) {
    if (window->is_child()) {
      InvalidateRect(window->parent, nullptr, true);
      if (!window->visible && IsChild(handle, State().focus)) {
        State().focus = kNoWindow;
      }
    } else if (window->visible) {
      RaiseInZOrder(handle);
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

int GetSystemMetrics(int index) {
  const bool terminal = State().backend == Backend::kTerminal && internal::TerminalAvailable();
  const bool screen = State().backend == Backend::kScreen;
  switch (index) {
    case kSmCxScreen:
      return screen     ? internal::Backends().screen_columns() * kCellWidthPixels
             : terminal ? internal::TerminalColumns() * kCellWidthPixels
                        : 640;
    case kSmCyScreen:
      return screen     ? internal::Backends().screen_rows() * kCellHeightPixels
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

Hwnd SetFocus(Hwnd handle) {
  UiState& state = State();
  const Hwnd previous = state.focus;
  if (handle != kNoWindow && Find(handle) == nullptr) {
    return previous;
  }
  if (handle == previous) {
    return previous;
  }
  state.focus = handle;
  if (Find(previous) != nullptr) {
    SendMessage(previous, kWmKillFocus, handle, 0);
  }
  if (handle != kNoWindow && state.focus == handle) {
    const Hwnd top = internal::TopLevelOf(handle);
    if (top != state.active) {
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
    if (Find(previous) != nullptr) {
      SendMessage(previous, kWmActivate, 0, 0);
      InvalidateRect(previous, nullptr, false);
    }
    SendMessage(handle, kWmActivate, 1, 0);
    InvalidateRect(handle, nullptr, false);
  }
  if (!IsChild(handle, state.focus) && state.focus != handle) {
    SetFocus(handle);
  }
  return previous;
}

Hwnd SetCapture(Hwnd handle) {
  return std::exchange(State().capture, Find(handle) != nullptr ? handle : kNoWindow);
}

void ReleaseCapture() {
  State().capture = kNoWindow;
}

unsigned GetDoubleClickTime() {
  return 500;
}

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
  for (const auto& [handle, path] : state.remote_windows) {
    if (path == paths.front()) {
      return handle;
    }
  }
  const Hwnd handle = state.next_handle++;
  state.remote_windows.emplace(handle, paths.front());
  return handle;
}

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

void FailWindowCreation(bool fail) {
  State().fail_creation = fail;
}

void ResetUi() {
  // No procedure is called: in tests they often refer to state the finished test has dropped.
  UiState& state = State();
  const Backend backend = state.backend;
  const Hwnd next_handle = state.next_handle;
  std::vector<WindowClass> controls;
  for (const WindowClass& window_class : state.classes) {
    if (internal::IsControlClassName(window_class.name)) {
      controls.push_back(window_class);
    }
  }
  state = UiState{};
  state.backend = backend;
  state.next_handle = next_handle;
  state.classes = std::move(controls);
  input::SetKeySink(DeliverKey);
}

bool MoveWindow(Hwnd handle, int left, int top, int width, int height, bool repaint) {
  return SetWindowPos(handle, kNoWindow, left, top, width, height,
                      kSwpNoZOrder | (repaint ? 0 : kSwpNoRedraw));
}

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
    after = Rect{left, top, left + before.width(), top + before.height()};
  }
  if ((flags & kSwpNoSize) == 0) {
    after.right = after.left + std::max(width, 0);
    after.bottom = after.top + std::max(height, 0);
  }
  window->rect = after;
  if (!(after == before)) {
    const Rect client = ClientRect(*window);
    if (window->is_child()) {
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

Hwnd GetDlgItem(Hwnd parent, int id) {
  for (const auto& [handle, window] : State().windows) {
    if (window->parent == parent && window->is_child() && window->id == id) {
      return handle;
    }
  }
  return kNoWindow;
}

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
  const std::string copy(text);
  SendMessage(handle, kWmSetText, 0, reinterpret_cast<intptr_t>(copy.c_str()));
  return true;
}

std::string GetWindowText(Hwnd handle) {
  if (Find(handle) == nullptr) {
    return {};
  }
  const intptr_t length = SendMessage(handle, kWmGetTextLength, 0, 0);
  std::string text(static_cast<size_t>(std::max<intptr_t>(length, 0)) + 1, '\0');
  const intptr_t copied =
      SendMessage(handle, kWmGetText, text.size(), reinterpret_cast<intptr_t>(text.data()));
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

namespace internal {

void ScreenSizeChanged() {
  for (const auto& [handle, window] : State().windows) {
    if (!window->is_child()) {  // top-level and owned popups alike
      PostMessage(handle, kWmDisplayChange, 0, 0);
      InvalidateRect(handle, nullptr, true);
    }
  }
}

}  // namespace internal

}  // namespace platform::ui
