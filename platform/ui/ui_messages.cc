// The window system's messages: the queue, the message loop and the default procedure (ui.h).
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/os/stop_signals.h"
#include "platform/ui/input.h"
#include "platform/ui/ipc.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::Backends;
using internal::CallProcedure;
using internal::ClientRect;
using internal::Find;
using internal::LiveContext;
using internal::State;
using internal::UiState;
using internal::Window;

// --- Messages --------------------------------------------------------------------------------

namespace {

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

}  // namespace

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
  if (const platform::Status sent = ipc::Send(remote->second, datagram); !sent.ok()) {
    errno = sent.code();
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
  while (State().queue.empty() && internal::TakeRawInput()) {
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
    if (State().backend == Backend::kScreen && Backends().screen_input_lost()) {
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
    // program to stop (platform/os/stop_signals.h) ends it too, so that the loop can look; any other
    // signal (a resize) goes round again.
    if (poll(fds.data(), fds.size(), wait_ms) < 0 && errno == EINTR &&
        stop_signals::StopSignals::Requested() != 0) {
      return false;
    }
  }
}

bool GetMessage(Message* message) {
  while (!WaitMessage(-1)) {
    if (State().backend == Backend::kScreen && Backends().screen_input_lost()) {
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

bool PumpEvents() {
  bool arrived = internal::TerminalScreenPoll();
  arrived = input::PumpInput() || arrived;
  internal::PaintPending();
  if (State().backend == Backend::kScreen) {
    Backends().refresh_screen();
  }
  return arrived || !State().queue.empty();
}

namespace internal {

bool InputExhausted() {
  // On the terminal, input ends when the terminal is gone or has been handed back.
  const bool terminal_open = State().backend == Backend::kScreen && Backends().screen_active() &&
                             !Backends().screen_input_lost();
  // A stop asked for by a signal ends every dialog as if nobody were there to answer it.
  if (stop_signals::StopSignals::Requested() != 0) {
    return true;
  }
  return State().queue.empty() && State().raw_input.empty() &&
         input::MillisecondsUntilInput() < 0 && !terminal_open;
}

}  // namespace internal

}  // namespace platform::ui
