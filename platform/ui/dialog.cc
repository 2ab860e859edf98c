#include "platform/ui/dialog.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "platform/text/codepage.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::Find;
using internal::State;

namespace {

constexpr std::string_view kDialogClass = "#32770";

struct RunningDialog {
  Hwnd window = kNoWindow;
  DialogProc procedure;
  bool ended = false;
  intptr_t result = 0;
};

std::vector<std::unique_ptr<RunningDialog>>& Running() {
  static std::vector<std::unique_ptr<RunningDialog>> running;
  return running;
}

RunningDialog* RunningOf(Hwnd window) {
  for (auto& dialog : Running()) {
    if (dialog->window == window) {
      return dialog.get();
    }
  }
  return nullptr;
}

std::map<std::string, DialogTemplate>& Templates() {
  static std::map<std::string, DialogTemplate> templates;
  return templates;
}

intptr_t DialogClassProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  RunningDialog* dialog = RunningOf(handle);
  if (dialog != nullptr && dialog->procedure) {
    // A copy: the procedure may end the dialog.
    const DialogProc procedure = dialog->procedure;
    if (procedure(handle, message, wparam, lparam) != 0) {
      return 1;
    }
    dialog = RunningOf(handle);
  }
  switch (message) {
    case kWmClose:
      SendMessage(handle, kWmCommand, MakeWparam(kIdCancel, kBnClicked), 0);
      return 0;
    case kWmCommand:
      if ((LoWord(wparam) == kIdOk || LoWord(wparam) == kIdCancel) && dialog != nullptr &&
          HiWord(wparam) == kBnClicked) {
        EndDialog(handle, LoWord(wparam));
      }
      return 0;
    case kWmEraseBackground: {
      Rect client;
      GetClientRect(handle, &client);
      FillRect(reinterpret_cast<Hdc>(wparam), client, StockObject::kWhiteBrush);
      return 1;
    }
    default:
      return DefWindowProc(handle, message, wparam, lparam);
  }
}

void EnsureDialogClass() {
  WindowClass window_class;
  window_class.name = std::string(kDialogClass);
  window_class.procedure = DialogClassProc;
  RegisterClass(window_class);
}

intptr_t DialogCode(Hwnd control) {
  return SendMessage(control, kWmGetDlgCode, 0, 0);
}

bool TakesFocus(Hwnd control) {
  const auto info = GetWindowInfo(control);
  return info && IsWindowVisible(control) && IsWindowEnabled(control) &&
         (info->style & kWsTabStop) != 0;
}

// The next (or previous) control of the dialog that takes the focus, after `from`.
Hwnd NextTabStop(Hwnd dialog, Hwnd from, bool backwards) {
  std::vector<Hwnd> controls = ChildWindows(dialog);
  if (controls.empty()) {
    return kNoWindow;
  }
  if (backwards) {
    std::reverse(controls.begin(), controls.end());
  }
  auto start = std::find(controls.begin(), controls.end(), from);
  const size_t n = controls.size();
  const size_t first =
      start == controls.end() ? n - 1 : static_cast<size_t>(start - controls.begin());
  for (size_t k = 1; k <= n; ++k) {
    const Hwnd candidate = controls[(first + k) % n];
    if (TakesFocus(candidate)) {
      return candidate;
    }
  }
  return kNoWindow;
}

// The control of the same group after (or before) `from`, wrapping inside the group.
Hwnd NextInGroup(Hwnd dialog, Hwnd from, bool backwards) {
  const std::vector<Hwnd> controls = ChildWindows(dialog);
  const auto self = std::find(controls.begin(), controls.end(), from);
  if (self == controls.end()) {
    return kNoWindow;
  }
  auto first = self;
  while (first != controls.begin() && (GetWindowInfo(*first)->style & kWsGroup) == 0) {
    --first;
  }
  auto last = self + 1;
  while (last != controls.end() && (GetWindowInfo(*last)->style & kWsGroup) == 0) {
    ++last;
  }
  std::vector<Hwnd> group(first, last);
  if (backwards) {
    std::reverse(group.begin(), group.end());
  }
  const auto at = std::find(group.begin(), group.end(), from);
  const size_t index = static_cast<size_t>(at - group.begin());
  for (size_t k = 1; k <= group.size(); ++k) {
    const Hwnd candidate = group[(index + k) % group.size()];
    if (IsWindowVisible(candidate) && IsWindowEnabled(candidate) &&
        (DialogCode(candidate) & kDlgcStatic) == 0) {
      return candidate;
    }
  }
  return kNoWindow;
}

void FocusControl(Hwnd control) {
  SetFocus(control);
  if (GetClassName(control) == kEditClass) {
    SendMessage(control, kEmSetSel, 0, -1);
  }
}

void Press(Hwnd dialog, Hwnd control) {
  const uint32_t type = GetWindowInfo(control)->style & 0x0F;
  if (type == kBsAutoRadioButton || type == kBsRadioButton) {
    FocusControl(control);
  }
  // A button is pressed as a click would press it: checks toggle, radio buttons check.
  SendMessage(control, input::kWmChar, ' ', 0);
  (void)dialog;
}

Hwnd DefaultButton(Hwnd dialog) {
  for (Hwnd control : ChildWindows(dialog)) {
    if (GetClassName(control) == kButtonClass &&
        (GetWindowInfo(control)->style & 0x0F) == kBsDefPushButton && IsWindowVisible(control)) {
      return control;
    }
  }
  return GetDlgItem(dialog, kIdOk);
}

bool Mnemonic(Hwnd dialog, int letter) {
  const std::vector<Hwnd> controls = ChildWindows(dialog);
  for (size_t i = 0; i < controls.size(); ++i) {
    const Hwnd control = controls[i];
    if (!IsWindowVisible(control) || !IsWindowEnabled(control)) {
      continue;
    }
    const std::string cls = GetClassName(control);
    if (cls != kButtonClass && cls != kStaticClass) {
      continue;
    }
    int mnemonic = -1;
    const std::string text = internal::StripMnemonic(GetWindowText(control), &mnemonic);
    if (mnemonic < 0 || std::toupper(static_cast<unsigned char>(text[mnemonic])) != letter) {
      continue;
    }
    const bool label = cls == kStaticClass || (GetWindowInfo(control)->style & 0x0F) == kBsGroupBox;
    if (label) {
      // A label names the control after it.
      for (size_t k = i + 1; k < controls.size(); ++k) {
        if (TakesFocus(controls[k])) {
          FocusControl(controls[k]);
          return true;
        }
      }
      return true;
    }
    Press(dialog, control);
    return true;
  }
  return false;
}

void Command(Hwnd dialog, int id) {
  const Hwnd control = GetDlgItem(dialog, id);
  if (control != kNoWindow && !IsWindowEnabled(control)) {
    return;
  }
  SendMessage(dialog, kWmCommand, MakeWparam(static_cast<unsigned>(id), kBnClicked),
              static_cast<intptr_t>(control));
}

}  // namespace

std::string_view ClassOfKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::kStatic:
    case ControlKind::kStaticBorder:
      return kStaticClass;
    case ControlKind::kEdit:
      return kEditClass;
    case ControlKind::kComboBox:
      return kComboBoxClass;
    case ControlKind::kScrollBar:
      return kScrollBarClass;
    default:
      return kButtonClass;
  }
}

uint32_t StyleOfItem(const DialogItem& item) {
  uint32_t style = kWsChild | kWsVisible | item.style;
  switch (item.kind) {
    case ControlKind::kStatic:
      style |= kSsLeft | kWsGroup;
      break;
    case ControlKind::kStaticBorder:
      style |= kSsLeftNoWordWrap | kWsBorder | kWsGroup;
      break;
    case ControlKind::kEdit:
      style |= kWsTabStop | kWsBorder;
      break;
    case ControlKind::kPushButton:
      style |= kBsPushButton | kWsTabStop;
      break;
    case ControlKind::kDefPushButton:
      style |= kBsDefPushButton | kWsTabStop;
      break;
    case ControlKind::kCheckBox:
      style |= kBsAutoCheckBox | kWsTabStop;
      break;
    case ControlKind::kRadioButton:
      style |= kBsAutoRadioButton;
      break;
    case ControlKind::kGroupBox:
      style |= kBsGroupBox | kWsGroup;
      break;
    case ControlKind::kComboBox:
      style |= kCbsDropDownList | kWsTabStop;
      break;
    case ControlKind::kScrollBar:
      style |= kSbsVert;
      break;
  }
  return style;
}

Rect PixelRect(int x, int y, int width, int height) {
  return Rect{x * kPixelsPerDialogUnitX, y * kPixelsPerDialogUnitY,
              (x + width) * kPixelsPerDialogUnitX, (y + height) * kPixelsPerDialogUnitY};
}

void AddDialogTemplate(DialogTemplate dialog) {
  std::string name = dialog.name;
  Templates()[name] = std::move(dialog);
}

const DialogTemplate* FindDialogTemplate(std::string_view name) {
  const auto it = Templates().find(std::string(name));
  return it == Templates().end() ? nullptr : &it->second;
}

Hwnd ActiveDialog() {
  for (auto it = Running().rbegin(); it != Running().rend(); ++it) {
    if (!(*it)->ended) {
      return (*it)->window;
    }
  }
  return kNoWindow;
}

intptr_t DialogBox(std::string_view template_name, Hwnd owner, DialogProc procedure) {
  const DialogTemplate* dialog = FindDialogTemplate(template_name);
  if (dialog == nullptr) {
    return -1;
  }
  const DialogTemplate copy = *dialog;  // the procedure may add templates
  return DialogBox(copy, owner, std::move(procedure));
}

intptr_t DialogBox(const DialogTemplate& dialog, Hwnd owner, DialogProc procedure) {
  EnsureDialogClass();
  const Rect client = PixelRect(dialog.x, dialog.y, dialog.width, dialog.height);
  int left = client.left;
  int top = client.top;
  if (owner != kNoWindow) {
    int column = 0;
    int row = 0;
    internal::ClientOrigin(owner, &column, &row);
    left += column * kCellWidthPixels;
    top += row * kCellHeightPixels;
  }
  const int width = client.width() + 2 * kFrameWidthPixels;
  const int height = client.height() + 2 * kCellHeightPixels;
  // A dialog that would start off the screen is moved onto it.
  left = std::max(std::min(left, GetSystemMetrics(kSmCxScreen) - width), 0);
  top = std::max(std::min(top, GetSystemMetrics(kSmCyScreen) - height), 0);
  left -= left % kCellWidthPixels;
  top -= top % kCellHeightPixels;
  const Hwnd previous_focus = GetFocus();
  const bool owner_was_enabled = owner != kNoWindow && IsWindowEnabled(owner);
  auto running = std::make_unique<RunningDialog>();
  running->procedure = std::move(procedure);
  RunningDialog* self = running.get();
  Running().push_back(std::move(running));
  const Hwnd window = CreateWindow(kDialogClass, dialog.caption, dialog.style & ~kWsVisible, left,
                                   top, width, height, owner);
  if (window == kNoWindow) {
    Running().pop_back();
    return -1;
  }
  self->window = window;
  for (const DialogItem& item : dialog.items) {
    const Rect r = PixelRect(item.x, item.y, item.width, item.height);
    CreateWindow(ClassOfKind(item.kind), item.text, StyleOfItem(item), r.left, r.top, r.width(),
                 r.height(), window, item.id);
  }
  // A label's cells rarely fall on the row of the box beside it (dialog units and cells do not
  // divide evenly): each single-line static text takes the row of the field to its right.
  for (Hwnd label : ChildWindows(window)) {
    internal::Window* l = internal::Find(label);
    if (GetClassName(label) != kStaticClass || l->rect.height() > 2 * kCellHeightPixels) {
      continue;
    }
    Hwnd partner = kNoWindow;
    int best = 0;
    for (Hwnd other : ChildWindows(window)) {
      const internal::Window* o = internal::Find(other);
      const std::string cls = GetClassName(other);
      if (other == label || (cls != kEditClass && cls != kComboBoxClass) ||
          o->rect.left < l->rect.left || o->rect.top >= l->rect.bottom ||
          o->rect.top + 12 * kPixelsPerDialogUnitY <= l->rect.top) {
        continue;
      }
      if (partner == kNoWindow || o->rect.left < best) {
        partner = other;
        best = o->rect.left;
      }
    }
    if (partner == kNoWindow) {
      continue;
    }
    int column = 0;
    int partner_row = 0;
    int label_row = 0;
    internal::WindowOrigin(partner, &column, &partner_row);
    internal::WindowOrigin(label, &column, &label_row);
    const int row = partner_row + internal::ControlTextRow(partner) - label_row;
    if (row >= 0 && row < l->surface->rows()) {
      l->text_row = row;
    } else if (row == l->surface->rows()) {
      // One row further down than its own cells: the label grows by that row.
      l->surface->Resize(l->surface->width_pixels(),
                         l->surface->height_pixels() + kCellHeightPixels);
      l->text_row = row;
    }
  }
  // The first radio button of a run starts its group.
  const std::vector<Hwnd> controls = ChildWindows(window);
  bool in_radio_run = false;
  for (Hwnd control : controls) {
    const uint32_t type = GetWindowInfo(control)->style & 0x0F;
    const bool radio = GetClassName(control) == kButtonClass &&
                       (type == kBsAutoRadioButton || type == kBsRadioButton);
    if (radio && !in_radio_run) {
      internal::Find(control)->style |= kWsGroup | kWsTabStop;
    }
    in_radio_run = radio;
  }
  if (owner != kNoWindow) {
    EnableWindow(owner, false);
  }
  ShowWindow(window, kSwShow);
  SetActiveWindow(window);
  const Hwnd first = NextTabStop(window, kNoWindow, false);
  if (SendMessage(window, kWmInitDialog, first, 0) != 0 && RunningOf(window) != nullptr &&
      !self->ended) {
    if (first != kNoWindow) {
      FocusControl(first);
    }
  }
  int idle_rounds = 0;
  while (!self->ended && IsWindow(window)) {
    Message message;
    if (!PeekMessage(&message, true)) {
      if (PumpEvents()) {
        idle_rounds = 0;
        continue;
      }
      if (internal::InputExhausted()) {
        // Nobody will answer: close the dialog, and end it if its procedure does not.
        if (++idle_rounds == 1) {
          PostMessage(window, kWmClose, 0, 0);
        } else {
          EndDialog(window, kIdCancel);
        }
        continue;
      }
      WaitMessage(-1);
      continue;
    }
    idle_rounds = 0;
    if (message.message == kWmQuit) {
      State().queue.push_front(message);
      EndDialog(window, kIdCancel);
      break;
    }
    // The procedure sees the keys first that it asks for (a box that scrolls its text).
    if ((message.message == input::kWmKeyDown) &&
        (message.window == window || IsChild(window, message.window)) &&
        self->procedure(window, kWmPreviewKey, message.wparam, message.lparam) != 0) {
      continue;
    }
    if (!IsDialogMessage(window, message)) {
      TranslateMessage(message);
      DispatchMessage(message);
    }
  }
  const intptr_t result = self->result;
  if (IsWindow(window)) {
    DestroyWindow(window);
  }
  Running().erase(std::remove_if(Running().begin(), Running().end(),
                                 [self](const auto& d) { return d.get() == self; }),
                  Running().end());
  if (owner != kNoWindow && IsWindow(owner)) {
    if (owner_was_enabled) {
      EnableWindow(owner, true);
    }
    SetActiveWindow(owner);
    SetFocus(IsWindow(previous_focus) ? previous_focus : owner);
  }
  return result;
}

bool EndDialog(Hwnd dialog, intptr_t result) {
  RunningDialog* running = RunningOf(dialog);
  if (running == nullptr) {
    return false;
  }
  if (!running->ended) {
    running->ended = true;
    running->result = result;
  }
  return true;
}

bool IsDialogMessage(Hwnd dialog, const Message& message) {
  if (message.window != dialog && !IsChild(dialog, message.window)) {
    return false;
  }
  const bool key_down = message.message == input::kWmKeyDown;
  const bool sys_key_down = message.message == input::kWmSysKeyDown;
  if (!key_down && !sys_key_down) {
    return false;
  }
  const Hwnd focus = GetFocus();
  const intptr_t code = IsChild(dialog, focus) ? DialogCode(focus) : 0;
  const auto vk = static_cast<uint16_t>(message.wparam);
  const bool shift = GetKeyState(input::kVkShift) < 0;
  const bool control_held = GetKeyState(input::kVkControl) < 0;
  const bool dropped =
      GetClassName(focus) == kComboBoxClass && SendMessage(focus, kCbGetDroppedState, 0, 0) != 0;
  if (sys_key_down) {
    if (vk >= 'A' && vk <= 'Z') {
      Mnemonic(dialog, vk);
      return true;
    }
    if (vk >= '0' && vk <= '9') {
      Mnemonic(dialog, vk);
      return true;
    }
    return false;  // Alt+Space, Alt+F4, Alt+Down: the window's own
  }
  // Ctrl+C, the key that stops a terminal program, leaves the dialog as Esc does.
  if (vk == 'C' && control_held && GetKeyState(input::kVkMenu) >= 0) {
    if (dropped) {
      SendMessage(focus, kCbShowDropDown, 0, 0);
    }
    Command(dialog, kIdCancel);
    return true;
  }
  switch (vk) {
    case input::kVkTab: {
      if (dropped) {
        SendMessage(focus, kCbShowDropDown, 0, 0);
      }
      const Hwnd next = NextTabStop(dialog, focus, shift);
      if (next != kNoWindow) {
        FocusControl(next);
      }
      return true;
    }
    case input::kVkReturn: {
      if (dropped) {
        SendMessage(focus, input::kWmKeyDown, input::kVkReturn, message.lparam);
        return true;
      }
      if ((code & (kDlgcDefPushButton | kDlgcUndefPushButton)) != 0) {
        Command(dialog, GetDlgCtrlID(focus));
        return true;
      }
      const Hwnd button = DefaultButton(dialog);
      Command(dialog, button != kNoWindow ? GetDlgCtrlID(button) : kIdOk);
      return true;
    }
    case input::kVkEscape:
      if (dropped) {
        SendMessage(focus, input::kWmKeyDown, input::kVkEscape, message.lparam);
        return true;
      }
      Command(dialog, kIdCancel);
      return true;
    case input::kVkUp:
    case input::kVkDown:
    case input::kVkLeft:
    case input::kVkRight:
      if ((code & kDlgcWantArrows) != 0) {
        return false;
      }
      if (IsChild(dialog, focus)) {
        const bool back = vk == input::kVkUp || vk == input::kVkLeft;
        const Hwnd next = NextInGroup(dialog, focus, back);
        if (next != kNoWindow && next != focus) {
          FocusControl(next);
          if ((DialogCode(next) & kDlgcRadioButton) != 0) {
            Press(dialog, next);
          }
        }
      }
      return true;
    default:
      break;
  }
  // A letter alone is a mnemonic when the focus is not where letters are typed.
  if ((code & kDlgcWantChars) == 0 && !control_held && vk >= 'A' && vk <= 'Z') {
    if (Mnemonic(dialog, vk)) {
      return true;
    }
  }
  return false;
}

bool SetDlgItemText(Hwnd dialog, int id, std::string_view text) {
  const Hwnd control = GetDlgItem(dialog, id);
  return control != kNoWindow && SetWindowText(control, text);
}

std::string GetDlgItemText(Hwnd dialog, int id, int max_characters) {
  std::string text = GetWindowText(GetDlgItem(dialog, id));
  text.resize(std::min(text.size(), static_cast<size_t>(std::max(max_characters, 0))));
  return text;
}

int GetDlgItemText(Hwnd dialog, int id, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  const std::string text = GetDlgItemText(dialog, id, size - 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = '\0';
  return static_cast<int>(text.size());
}

bool CheckDlgButton(Hwnd dialog, int id, unsigned check) {
  const Hwnd control = GetDlgItem(dialog, id);
  if (control == kNoWindow) {
    return false;
  }
  SendMessage(control, kBmSetCheck, check, 0);
  return true;
}

unsigned IsDlgButtonChecked(Hwnd dialog, int id) {
  const Hwnd control = GetDlgItem(dialog, id);
  return control == kNoWindow ? 0 : static_cast<unsigned>(SendMessage(control, kBmGetCheck, 0, 0));
}

bool CheckRadioButton(Hwnd dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id) {
    CheckDlgButton(dialog, id, id == check ? kBstChecked : kBstUnchecked);
  }
  return GetDlgItem(dialog, check) != kNoWindow;
}

intptr_t SendDlgItemMessage(Hwnd dialog, int id, uint32_t message, uintptr_t wparam,
                            intptr_t lparam) {
  const Hwnd control = GetDlgItem(dialog, id);
  return control == kNoWindow ? 0 : SendMessage(control, message, wparam, lparam);
}

std::vector<std::string> WrapMessageText(std::string_view text, int width) {
  width = std::max(width, 1);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view paragraph = text.substr(start, end - start);
    start = end + 1;
    if (!paragraph.empty() && paragraph.back() == '\r') {
      paragraph.remove_suffix(1);
    }
    if (paragraph.empty()) {
      lines.emplace_back();
      continue;
    }
    while (!paragraph.empty()) {
      if (paragraph.size() <= static_cast<size_t>(width)) {
        lines.emplace_back(paragraph);
        break;
      }
      // The last blank that leaves a full line before it; none: the word is broken.
      size_t cut = paragraph.rfind(' ', static_cast<size_t>(width));
      size_t next = cut + 1;
      if (cut == std::string_view::npos || cut == 0) {
        cut = static_cast<size_t>(width);
        next = cut;
      }
      lines.emplace_back(paragraph.substr(0, cut));
      paragraph.remove_prefix(next);
      while (!paragraph.empty() && paragraph.front() == ' ') {
        paragraph.remove_prefix(1);
      }
    }
  }
  return lines;
}

int MessageBox(Hwnd owner, std::string_view text, std::string_view caption, unsigned style) {
  HeadlessMessageLog().push_back(codepage::AnsiToOem(text));
  struct Button {
    const char* label;
    int id;
  };
  std::vector<Button> buttons;
  switch (style & 0x0F) {
    case kMbOkCancel:
      buttons = {{"OK", kIdOk}, {"Cancel", kIdCancel}};
      break;
    case kMbYesNo:
      buttons = {{"&Yes", kIdYes}, {"&No", kIdNo}};
      break;
    case kMbYesNoCancel:
      buttons = {{"&Yes", kIdYes}, {"&No", kIdNo}, {"Cancel", kIdCancel}};
      break;
    default:
      buttons = {{"OK", kIdOk}};
      break;
  }
  // The text wrapped at blanks to what the screen holds (a word longer than a line is broken),
  // the box as wide as its widest line; when the lines still do not fit the screen's height the
  // box shows as many as fit and scrolls through the rest.
  const int max_columns = std::max(ScreenColumns() - 4, 20);
  const std::vector<std::string> lines = WrapMessageText(text, max_columns - 2);
  int widest = 0;
  for (const std::string& line : lines) {
    widest = std::max(widest, static_cast<int>(line.size()));
  }
  const int button_columns = 10;
  const int columns =
      std::min(std::max({widest + 2, static_cast<int>(buttons.size()) * (button_columns + 2),
                         static_cast<int>(caption.size()) + 4, 24}),
               max_columns);
  // Caption, frame, the blank and button rows: five rows besides the text.
  const int all_lines = static_cast<int>(lines.size());
  const int shown_lines = std::max(1, std::min(all_lines, ScreenRows() - 6));
  const bool scrolls = shown_lines < all_lines;
  const int text_rows = shown_lines + (scrolls ? 1 : 0);
  const int rows = text_rows + 3;
  DialogTemplate box;
  box.caption = caption.empty() ? "Error" : std::string(caption);
  box.width = columns * 4;
  box.height = rows * 8;
  constexpr int kFirstLineId = 0x7000;
  constexpr int kMoreId = 0x6FFF;
  for (int i = 0; i < shown_lines; ++i) {
    box.items.push_back(DialogItem{ControlKind::kStatic, kFirstLineId + i, lines[i], 4, 8 * i + 4,
                                   (columns - 2) * 4, 8, kSsNoPrefix});
  }
  if (scrolls) {
    box.items.push_back(DialogItem{ControlKind::kStatic, kMoreId, "", 4, 8 * shown_lines + 4,
                                   (columns - 2) * 4, 8, kSsNoPrefix});
  }
  const int total = static_cast<int>(buttons.size()) * (button_columns + 2) - 2;
  int x = (columns - total) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    box.items.push_back(DialogItem{i == 0 ? ControlKind::kDefPushButton : ControlKind::kPushButton,
                                   buttons[i].id, buttons[i].label, x * 4, (rows - 2) * 8 + 2,
                                   button_columns * 4, 12, 0});
    x += button_columns + 2;
  }
  // Centred on the owner (or the screen), in its client coordinates.
  int owner_column = 0;
  int owner_row = 0;
  int owner_columns = ScreenColumns();
  int owner_rows = ScreenRows();
  if (owner != kNoWindow && IsWindow(owner)) {
    Rect rect;
    GetWindowRect(owner, &rect);
    internal::ClientOrigin(owner, &owner_column, &owner_row);
    owner_columns = rect.width() / kCellWidthPixels;
    owner_rows = rect.height() / kCellHeightPixels;
    int window_column = 0;
    int window_row = 0;
    internal::WindowOrigin(owner, &window_column, &window_row);
    box.x = ((owner_columns - columns - 2) / 2 - (owner_column - window_column)) * 4;
    box.y = ((owner_rows - rows - 2) / 2 - (owner_row - window_row)) * 8;
  } else {
    owner = kNoWindow;
    box.x = (owner_columns - columns - 2) / 2 * 4;
    box.y = (owner_rows - rows - 2) / 2 * 8;
  }
  // On the screen, whatever the owner's size: its right and bottom edges are kept in view.
  const int overhang_columns = owner_column + box.x / 4 + columns + 2 - ScreenColumns();
  if (overhang_columns > 0) {
    box.x -= overhang_columns * 4;
  }
  const int overhang_rows = owner_row + box.y / 8 + rows + 2 - ScreenRows();
  if (overhang_rows > 0) {
    box.y -= overhang_rows * 8;
  }
  const bool has_cancel = std::any_of(buttons.begin(), buttons.end(),
                                      [](const Button& b) { return b.id == kIdCancel; });
  const int only = buttons.size() == 1 ? buttons.front().id : 0;
  const int unattended = has_cancel ? kIdCancel : buttons.back().id;
  int top = 0;
  const auto show_from = [&](Hwnd dialog, int first) {
    top = std::clamp(first, 0, all_lines - shown_lines);
    for (int i = 0; i < shown_lines; ++i) {
      SetDlgItemText(dialog, kFirstLineId + i, lines[static_cast<size_t>(top + i)]);
    }
    if (scrolls) {
      SetDlgItemText(dialog, kMoreId,
                     "-- lines " + std::to_string(top + 1) + "-" +
                         std::to_string(top + shown_lines) + " of " + std::to_string(all_lines) +
                         ", Up/Down/PgUp/PgDn scroll --");
    }
  };
  const intptr_t result = DialogBox(
      box, owner, [&](Hwnd dialog, uint32_t message, uintptr_t wparam, intptr_t) -> intptr_t {
        if (message == kWmInitDialog) {
          show_from(dialog, 0);
          return 1;
        }
        if (message == kWmPreviewKey && scrolls) {
          const int page = shown_lines;
          int to = top;
          switch (wparam) {
            case input::kVkUp:
              to = top - 1;
              break;
            case input::kVkDown:
              to = top + 1;
              break;
            case input::kVkPrior:
              to = top - page;
              break;
            case input::kVkNext:
              to = top + page;
              break;
            case input::kVkHome:
              to = 0;
              break;
            case input::kVkEnd:
              to = all_lines;
              break;
            default:
              return 0;
          }
          show_from(dialog, to);
          return 1;
        }
        if (message == kWmCommand) {
          const int id = static_cast<int>(LoWord(wparam));
          if (id == kIdCancel && !has_cancel) {
            // Esc answers an OK box; a Yes/No box wants Yes or No (or, unattended, No).
            if (only != 0) {
              EndDialog(dialog, only);
            } else if (internal::InputExhausted()) {
              EndDialog(dialog, unattended);
            }
            return 1;
          }
          EndDialog(dialog, id);
          return 1;
        }
        return 0;
      });
  return result < 0 ? unattended : static_cast<int>(result);
}

}  // namespace platform::ui
