// The system menu of a window (ui.h).
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::Find;
using internal::State;
using internal::UiState;
using internal::Window;

// --- System menu ----------------------------------------------------------------------------

namespace {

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
  item.text = (flags & kMfSeparator) != 0 ? std::string() : std::string(text);
  item.checked = (flags & kMfChecked) != 0;
  MenuOf(*window).push_back(std::move(item));
  return true;
}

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
  const auto step = [&](int delta) {
    const int n = static_cast<int>(items.size());
    for (int k = 0; k < n; ++k) {
      state.menu_cursor = (state.menu_cursor + delta + n) % n;
      if (!items[state.menu_cursor].text.empty()) {
        return;
      }
    }
  };
  while (!done && Find(handle) != nullptr) {
    Message message;
    if (!PeekMessage(&message, true)) {
      if (!PumpEvents()) {
        if (InputExhausted()) {
          break;
        }
        WaitMessage(-1);
      }
      continue;
    }
    if (message.message == kWmQuit) {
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
      const int clicked_row = row + YOfLparam(message.lparam) / kCellHeightPixels - (menu_row + 2);
      if (clicked_row >= 0 && clicked_row < static_cast<int>(items.size()) &&
          !items[clicked_row].text.empty()) {
        chosen = items[clicked_row].id;
      }
      done = true;
      continue;
    }
    if (message.message == kWmPaint || message.message == kWmTimer || message.message >= kWmUser) {
      DispatchMessage(message);
    }
  }
  state.menu_window = kNoWindow;
  if (Find(handle) != nullptr) {
    InvalidateRect(handle, nullptr, false);
    if (chosen != 0) {
      SendMessage(handle, kWmSysCommand, chosen, 0);
    }
  }
}

}  // namespace internal

}  // namespace platform::ui
