// The window system's input: keys, characters and the mouse from the back ends, as messages (ui.h).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::Backends;
using internal::Find;
using internal::FloorDivide;
using internal::State;
using internal::UiState;
using internal::Window;

namespace {

// A press or a release as the button message of the window under it (below, with the mouse).
void ProcessMouse(int x, int y, MouseButton button, bool down);

}  // namespace

namespace internal {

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
    state.screens_at_input.push_back(Backends().screen_text());
  }
  const internal::RawInput raw = state.raw_input.front();
  state.raw_input.pop_front();
  state.message_key_state = raw.state;
  if (raw.mouse) {
    ProcessMouse(raw.x, raw.y, raw.button, raw.down);
    return true;
  }
  // Device keys go to the focused window, or the active one when nothing has the focus.
  const Hwnd target = state.focus != kNoWindow ? state.focus : state.active;
  if (raw.wheel != 0) {
    if (Find(target) != nullptr) {
      state.queue.push_back(
          Message{target, kWmMouseWheel,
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

}  // namespace internal

// --- Characters from keys -------------------------------------------------------------------

namespace {

// The character a key types on the US keyboard, unshifted and shifted; 0 for none.
char KeyCharacter(unsigned vk, bool shift) {
  if (vk >= 'A' && vk <= 'Z') {
    return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') {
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
  char c = KeyCharacter(vk, letter ? shift != caps : shift);
  if (c == 0) {
    return false;
  }
  if (control && !alt) {
    if (!letter) {
      return false;
    }
    c = static_cast<char>(vk - 'A' + 1);
  }
  const uint32_t kind =
      message.message == input::kWmSysKeyDown ? input::kWmSysChar : input::kWmChar;
  State().queue.push_front(Message{
      message.window, kind, static_cast<uintptr_t>(static_cast<unsigned char>(c)), message.lparam});
  return true;
}

// --- Mouse ----------------------------------------------------------------------------------

namespace {

// The deepest visible child of `parent` under screen cell (column, row); `parent` when none.
Hwnd ChildAt(Hwnd parent, int column, int row) {
  std::vector<Hwnd> children = ChildWindows(parent);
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

int16_t GetKeyState(int vk) {
  if (vk < 0 || vk > 255) {
    return 0;
  }
  const uint8_t byte = State().message_key_state[static_cast<size_t>(vk)];
  return static_cast<int16_t>(((byte & input::kKeyDown) != 0 ? 0x8000 : 0) |
                              (byte & input::kKeyToggled));
}

namespace {

void ProcessMouse(int x, int y, MouseButton button, bool down) {
  UiState& state = State();
  const int column = FloorDivide(x, kCellWidthPixels);
  const int row = FloorDivide(y, kCellHeightPixels);
  Hwnd target = state.capture;
  bool on_caption = false;
  Hwnd top = kNoWindow;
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
  if (down && top != kNoWindow && top != state.active) {
    SetActiveWindow(top);
  }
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
    client_x = x - origin_column * kCellWidthPixels;
    client_y = y - origin_row * kCellHeightPixels;
  } else {
    internal::ClientOrigin(target, &origin_column, &origin_row);
    client_x = x - origin_column * kCellWidthPixels;
    client_y = y - origin_row * kCellHeightPixels;
  }
  const int index = static_cast<int>(button);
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
    const bool again = state.last_press_window == target && state.last_press_button == index &&
                       state.last_press_column == column && state.last_press_row == row &&
                       now - state.last_press_time <= GetDoubleClickTime();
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
  if (down) {
    flags |= kButtonFlags[index];
  }
  state.queue.push_back(Message{target, message, flags, MakeLparam(client_x, client_y)});
}

}  // namespace

void ClickCell(int column, int row, MouseButton button) {
  const int x = column * kCellWidthPixels + kCellWidthPixels / 2;
  const int y = row * kCellHeightPixels + kCellHeightPixels / 2;
  SubmitMouseEvent(x, y, button, true);
  SubmitMouseEvent(x, y, button, false);
}

}  // namespace platform::ui
