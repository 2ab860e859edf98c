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

#include "platform/ipc.h"
#include "platform/message_box.h"
#include "platform/terminal_view.h"

namespace platform::ui {

struct DeviceContext {
  Hwnd window = kNoWindow;
  StockObject brush = StockObject::kWhiteBrush;
  StockObject pen = StockObject::kBlackPen;
  StockObject font = StockObject::kSystemFont;
  BackgroundMode background_mode = BackgroundMode::kOpaque;
};

namespace {

struct Window {
  WindowClass window_class;
  std::string title;
  uint32_t style = 0;
  Rect rect;
  Hwnd parent = kNoWindow;
  bool visible = false;
  bool caption_inverted = false;
  int flash_count = 0;
  bool needs_paint = false;
  bool needs_erase = false;
  std::unique_ptr<ipc::Endpoint> endpoint;
  std::string announce_error;
  std::unique_ptr<Surface> surface;
};

struct UiState {
  Backend backend = Backend::kHeadless;
  std::vector<WindowClass> classes;
  std::map<Hwnd, std::unique_ptr<Window>> windows;
  std::map<Hwnd, std::string> remote_windows;  // found windows of other processes: socket paths
  std::deque<Message> queue;
  std::vector<std::unique_ptr<DeviceContext>> contexts;
  Hwnd next_handle = 1;  // never reused, so a stale handle cannot reach a newer window
  Cursor cursor = Cursor::kArrow;
  Hwnd focus = kNoWindow;
  bool fail_creation = false;
  Hwnd on_terminal = kNoWindow;  // the window the terminal back end shows
};

UiState& State() {
  static UiState state;
  return state;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

Window* Find(Hwnd handle) {
  auto it = State().windows.find(handle);
  return it == State().windows.end() ? nullptr : it->second.get();
}

const WindowClass* FindClass(std::string_view name) {
  for (const WindowClass& window_class : State().classes) {
    if (SameName(window_class.name, name)) {
      return &window_class;
    }
  }
  return nullptr;
}

Rect ClientRect(const Window& window) {
  const int caption = (window.style & kWsCaption) == kWsCaption ? kCaptionHeightPixels : 0;
  return Rect{0, 0, std::max(window.rect.width(), 0), std::max(window.rect.height() - caption, 0)};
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
  for (auto& [handle, window] : State().windows) {
    if (window->endpoint == nullptr) {
      continue;
    }
    ipc::Datagram datagram;
    while (window->endpoint->Receive(&datagram)) {
      State().queue.push_back(Message{handle, datagram.message, datagram.wparam,
                                      static_cast<intptr_t>(datagram.lparam)});
    }
  }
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

}  // namespace

void UseBackend(Backend backend) {
  State().backend = backend;
  UseMessageBoxBackend(backend == Backend::kTerminal ? MessageBoxBackend::kTerminal
                                                     : MessageBoxBackend::kHeadless);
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
                  int top, int width, int height, Hwnd parent) {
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
  const Rect client = ClientRect(*window);
  window->surface = std::make_unique<Surface>(client.width(), client.height());
  window->needs_paint = true;
  window->needs_erase = true;
  if (parent == kNoWindow) {
    window->endpoint = ipc::Endpoint::Announce(window_class->name, &window->announce_error);
  }
  const Hwnd handle = state.next_handle++;
  state.windows.emplace(handle, std::move(window));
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
  state.windows.erase(handle);
  if (state.focus == handle) {
    state.focus = kNoWindow;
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
  switch (index) {
    case kSmCxScreen:
      return terminal ? internal::TerminalColumns() * kCellWidthPixels : 640;
    case kSmCyScreen:
      return terminal ? internal::TerminalRows() * kCellHeightPixels : 480;
    case kSmCyCaption:
      return kCaptionHeightPixels;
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
  const Hwnd previous = State().focus;
  if (handle == kNoWindow || Find(handle) != nullptr) {
    State().focus = handle;
  }
  return previous;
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
  const ipc::Datagram datagram{message, static_cast<uint32_t>(wparam),
                               static_cast<int32_t>(static_cast<uint32_t>(lparam))};
  const int error = ipc::Send(remote->second, datagram);
  if (error != 0) {
    errno = error;
    return false;
  }
  return true;
}

intptr_t SendMessage(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return CallProcedure(handle, message, wparam, lparam);
}

void PostQuitMessage(int exit_code) {
  State().queue.push_back(
      Message{kNoWindow, kWmQuit, static_cast<uintptr_t>(static_cast<unsigned>(exit_code)), 0});
}

bool PeekMessage(Message* message, bool remove) {
  DrainSockets();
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
    if (!State().queue.empty()) {
      return true;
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
    // With nothing to listen on, only the time-out can end the wait.
    poll(fds.data(), fds.size(), wait_ms);
  }
}

bool GetMessage(Message* message) {
  WaitMessage(-1);
  PeekMessage(message, true);
  return message->message != kWmQuit;
}

intptr_t DispatchMessage(const Message& message) {
  return CallProcedure(message.window, message.message, message.wparam, message.lparam);
}

intptr_t DefWindowProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  (void)lparam;
  switch (message) {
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

Hdc GetDC(Hwnd handle) {
  if (Find(handle) == nullptr) {
    return nullptr;
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->window = handle;
  State().contexts.push_back(std::move(dc));
  return State().contexts.back().get();
}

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

Hdc BeginPaint(Hwnd handle, PaintStruct* paint) {
  Window* window = Find(handle);
  if (window == nullptr) {
    *paint = PaintStruct{};
    return nullptr;
  }
  paint->dc = GetDC(handle);
  paint->paint = ClientRect(*window);
  paint->erase = false;
  const bool erase = window->needs_erase;
  window->needs_paint = false;
  window->needs_erase = false;
  if (erase) {
    paint->erase =
        SendMessage(handle, kWmEraseBackground, reinterpret_cast<uintptr_t>(paint->dc), 0) == 0;
  }
  return paint->dc;
}

void EndPaint(Hwnd handle, const PaintStruct& paint) {
  ReleaseDC(handle, paint.dc);
}

bool InvalidateRect(Hwnd handle, const Rect* rect, bool erase) {
  (void)rect;  // the whole client area is repainted: our windows are small
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  window->needs_paint = true;
  window->needs_erase = window->needs_erase || erase;
  return true;
}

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

StockObject SelectObject(Hdc dc, StockObject object) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr) {
    return object;
  }
  switch (object) {
    case StockObject::kBlackPen:
    case StockObject::kWhitePen:
    case StockObject::kNullPen:
      return std::exchange(context->pen, object);
    case StockObject::kSystemFont:
    case StockObject::kSystemFixedFont:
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
  return static_cast<int>(std::count(text.begin(), text.end(), '\n') + 1) * kCellHeightPixels;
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

const Surface* WindowSurface(Hwnd handle) {
  const Window* window = Find(handle);
  return window == nullptr ? nullptr : window->surface.get();
}

void FailWindowCreation(bool fail) {
  State().fail_creation = fail;
}

void ResetUi() {
  // No procedure is called: in tests they often refer to state the finished test has dropped.
  UiState& state = State();
  const Backend backend = state.backend;
  const Hwnd next_handle = state.next_handle;
  state = UiState{};
  state.backend = backend;
  state.next_handle = next_handle;
}

}  // namespace platform::ui
