#include "tools/uidemo/uidemo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/help.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace uidemo {
namespace ui = platform::ui;
namespace input = platform::input;

namespace {

constexpr int kListTop = 20;
constexpr int kRowHeight = 16;
constexpr int kRows = 8;
constexpr int kWidth = 480;
constexpr int kHeight = 290;
constexpr int kStatusTop = kListTop + kRows * kRowHeight + 12;  // the row below the list
constexpr int kScrollBarId = 100;
// The four button ids must stay consecutive and in this order, because WindowProc creates the
// buttons as kDialogButton + i.
constexpr int kDialogButton = 101;
constexpr int kMessageButton = 102;
constexpr int kHelpButton = 103;
constexpr int kQuitButton = 104;
constexpr unsigned kConfirmItem = 107;

// The selected item is items[top + selection]: top is the item shown in the first row, and
// selection counts rows from there. Code that changes one must keep the sum inside items.
struct Demo {
  ui::Hwnd window = ui::kNoWindow;
  std::vector<std::string> items;
  int top = 0;
  int selection = 0;  // row of the selected item
  bool confirm = true;
  std::string status = "Ready.";
  ui::Hgdiobj highlight = 0;
  // The dialog's values, kept between openings.
  std::string name = "Juan";
  int colour = 0;
  bool bold = false;
  bool more = false;
  // Offset from the first radio button, 211, and index into the size names: 0 small, 1 medium, 2
  // large.
  int size = 1;
};

Demo& State() {
  static Demo demo;
  return demo;
}

// The right edge of the hand-drawn part. The scroll bar starts one pixel further right and takes
// up the rest of the window's width.
int ListRight() {
  return kWidth - ui::GetSystemMetrics(ui::kSmCxVScroll) - 1;
}

// Row 0 covers y from 20 up to 36 and row 7 from 132 up to 148. Paint and Select both use this, so
// the area invalidated matches the area drawn.
ui::Rect RowRect(int row) {
  return ui::Rect{0, kListTop + row * kRowHeight, ListRight(), kListTop + (row + 1) * kRowHeight};
}

const char* const kColours[] = {"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow", "Black"};

// Puts the held modifiers in front of the key's name, in the order Ctrl, Alt, Shift. A negative
// key state means that the key is down.
std::string KeyName(uintptr_t vk) {
  std::string name;
  if (ui::GetKeyState(input::kVkControl) < 0)
    name += "Ctrl+";
  if (ui::GetKeyState(input::kVkMenu) < 0)
    name += "Alt+";
  if (ui::GetKeyState(input::kVkShift) < 0)
    name += "Shift+";
  switch (vk) {
    case input::kVkUp:
      return name + "Up";
    case input::kVkDown:
      return name + "Down";
    case input::kVkLeft:
      return name + "Left";
    case input::kVkRight:
      return name + "Right";
    case input::kVkPrior:
      return name + "PageUp";
    case input::kVkNext:
      return name + "PageDown";
    case input::kVkHome:
      return name + "Home";
    case input::kVkEnd:
      return name + "End";
    case input::kVkInsert:
      return name + "Insert";
    case input::kVkDelete:
      return name + "Delete";
    default:
      break;
  }
  if (vk >= input::kVkF1 && vk < input::kVkF1 + 12) {
    return name + "F" + std::to_string(vk - input::kVkF1 + 1);
  }
  // Virtual-key codes of letters and digits equal their ASCII capitals and digits, so the code can
  // be appended as a character.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    return name + static_cast<char>(vk);
  }
  // Other keys show their number, so code 9 reads "#9".
  return name + "#" + std::to_string(vk);
}

// Stores the text and marks just the status row for repainting; the drawing happens when the paint
// message arrives.
void SetStatus(const std::string& text) {
  Demo& demo = State();
  demo.status = text;
  const ui::Rect line{0, kStatusTop, ListRight(), kStatusTop + kRowHeight};
  ui::InvalidateRect(demo.window, &line, true);
}

void UpdateScrollBar() {
  Demo& demo = State();
  const int count = static_cast<int>(demo.items.size());
  // With fewer than two items the division below would be by zero. Otherwise the item index is
  // scaled to the bar's range of 0 to 10000: of 15 items, index 7 gives 7 * 10000 / 14 = 5000 and
  // index 14 gives 10000.
  if (count >= 2) {
    ui::SetScrollPos(ui::GetDlgItem(demo.window, kScrollBarId), ui::kSbCtl,
                     (demo.top + demo.selection) * 10000 / (count - 1), true);
  }
}

// Moves the highlight within the visible rows, leaving top alone. The old row is invalidated
// before selection changes, as its place is lost afterwards. The row is not range-checked here, so
// callers must pass one that holds an item.
void Select(int row) {
  Demo& demo = State();
  const ui::Rect old_row = RowRect(demo.selection);
  ui::InvalidateRect(demo.window, &old_row, true);
  demo.selection = row;
  const ui::Rect new_row = RowRect(demo.selection);
  ui::InvalidateRect(demo.window, &new_row, true);
  UpdateScrollBar();
}

// Moves the selection down until it reaches the last visible row; after that the list moves under
// it. With 15 items top stops at 15 - 8 = 7, where the selection in row 7 is item index 14, and a
// further call changes nothing.
void LineDown() {
  Demo& demo = State();
  const int count = static_cast<int>(demo.items.size());
  if (demo.selection < kRows - 1) {
    Select(demo.selection + 1);
  } else if (demo.top < count - kRows) {
    ++demo.top;
    const ui::Rect body{0, kListTop, ListRight(), kListTop + kRows * kRowHeight};
    ui::ScrollWindow(demo.window, 0, -kRowHeight, &body, &body);
    UpdateScrollBar();
  }
}

// Mirror of LineDown: the selection climbs to row 0 first, then top falls towards 0.
void LineUp() {
  Demo& demo = State();
  if (demo.selection > 0) {
    Select(demo.selection - 1);
  } else if (demo.top > 0) {
    --demo.top;
    const ui::Rect body{0, kListTop, ListRight(), kListTop + kRows * kRowHeight};
    ui::ScrollWindow(demo.window, 0, kRowHeight, &body, &body);
    UpdateScrollBar();
  }
}

// The dialog's own behaviour: "More" shows the size group and grows the dialog to hold it;
// the colour list tells its choice at once.
intptr_t DialogProc(ui::Hwnd dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  Demo& demo = State();
  // Shows or hides the size group, ids 210 to 213, then sets the dialog's height from the control
  // that should come last: the group box when shown, else Cancel (2). The flags make SetWindowPos
  // ignore the position and window order passed to it.
  const auto fit = [dialog](bool more) {
    for (int id = 210; id <= 213; ++id) {
      ui::ShowWindow(ui::GetDlgItem(dialog, id), more ? ui::kSwShow : ui::kSwHide);
    }
    ui::Rect rect;
    ui::Rect box;
    ui::GetWindowRect(dialog, &rect);
    ui::GetWindowRect(ui::GetDlgItem(dialog, more ? 210 : 2), &box);
    ui::SetWindowPos(dialog, ui::kNoWindow, 0, 0, rect.width(),
                     box.bottom + 8 + 2 * ui::kCellHeightPixels, ui::kSwpNoMove | ui::kSwpNoZOrder);
  };
  switch (message) {
    case ui::kWmInitDialog: {
      ui::SetDlgItemText(dialog, 201, demo.name);
      ui::SendDlgItemMessage(dialog, 201, ui::kEmLimitText, 20, 0);
      const ui::Hwnd combo = ui::GetDlgItem(dialog, 203);
      for (const char* colour : kColours) {
        ui::ComboAddString(combo, colour);
      }
      ui::ComboSetCurSel(combo, demo.colour);
      ui::CheckDlgButton(dialog, 204, demo.bold ? ui::kBstChecked : ui::kBstUnchecked);
      ui::CheckDlgButton(dialog, 205, demo.more ? ui::kBstChecked : ui::kBstUnchecked);
      // The default size of 1 checks 212, "Medium".
      ui::CheckRadioButton(dialog, 211, 213, 211 + demo.size);
      fit(demo.more);
      return 1;
    }
    case ui::kWmCommand:
      // The low word is the control and the high word its notification; both are tested so that
      // other notifications of the same control fall through. The state's "more" is left alone
      // here, since the user may still cancel.
      if (ui::LoWord(wparam) == 205 && ui::HiWord(wparam) == ui::kBnClicked) {
        fit(ui::IsDlgButtonChecked(dialog, 205) == ui::kBstChecked);
        return 1;
      }
      if (ui::LoWord(wparam) == 203 && ui::HiWord(wparam) == ui::kCbnSelChange) {
        const int colour = ui::ComboGetCurSel(ui::GetDlgItem(dialog, 203));
        // A negative index means that nothing is selected; it is raised to 0 so that the table
        // lookup stays in range.
        ui::SetDlgItemText(dialog, 206, std::string("Chosen: ") + kColours[std::max(colour, 0)]);
        return 1;
      }
      return 0;
    case ui::kWmDestroy:
      // Read back whichever way the dialog ended; the caller keeps them only after OK.
      return 0;
    default:
      return 0;
  }
}

// Runs the dialog modally and takes over its values after OK. The wrapper lambda captures locals
// by reference, which is sound because DialogBox returns only when the dialog has ended.
void RunDialog() {
  Demo& demo = State();
  std::string name;
  int colour = 0;
  bool bold = false;
  bool more = false;
  int size = 0;
  const intptr_t result =
      ui::DialogBox(DemoDialog(), demo.window,
                    [&](ui::Hwnd d, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                      // The controls still exist during this message but not after DialogBox
                      // returns, so this is the place to read them. It also runs on Cancel, and
                      // the locals are then dropped.
                      if (m == ui::kWmDestroy) {
                        name = ui::GetDlgItemText(d, 201, 20);
                        colour = ui::ComboGetCurSel(ui::GetDlgItem(d, 203));
                        bold = ui::IsDlgButtonChecked(d, 204) != 0;
                        more = ui::IsDlgButtonChecked(d, 205) != 0;
                        for (int id = 211; id <= 213; ++id) {
                          if (ui::IsDlgButtonChecked(d, id) != 0) {
                            size = id - 211;
                          }
                        }
                      }
                      return DialogProc(d, m, wp, lp);
                    });
  if (result != ui::kIdOk) {
    SetStatus("Dialog cancelled.");
    return;
  }
  demo.name = name;
  demo.colour = std::max(colour, 0);
  demo.bold = bold;
  demo.more = more;
  demo.size = size;
  static const char* const kSizes[] = {"small", "medium", "large"};
  // With More ticked and Large chosen, size is 213 - 211 = 2 and the text reads "Dialog: Juan,
  // Red, large". Without More the size is stored but not mentioned.
  SetStatus("Dialog: " + name + ", " + kColours[demo.colour] + (bold ? ", bold" : "") +
            (more ? std::string(", ") + kSizes[size] : std::string()));
}

// Carries out a button's action, whether it came from the button itself or from Enter or Esc in
// WindowProc.
void Command(unsigned id) {
  Demo& demo = State();
  switch (id) {
    case kDialogButton:
      RunDialog();
      break;
    case kMessageButton: {
      const int answer =
          ui::MessageBox(demo.window, "Is this a message box?", "Message", ui::kMbYesNo);
      SetStatus(answer == ui::kIdYes ? "Answer: Yes." : "Answer: No.");
      break;
    }
    case kHelpButton:
      ui::WinHelp(demo.window, "UIDEMO.HLP", ui::kHelpIndex, 0);
      break;
    case kQuitButton:
      // Goes through the close message so that the quit question is asked here as well. It returns
      // at once, as the window may be gone afterwards.
      ui::SendMessage(demo.window, ui::kWmClose, 0, 0);
      return;
    default:
      break;
  }
  // A clicked button may hold the focus; giving it back to the main window lets the arrow keys
  // reach the list again. The test leaves the focus alone when another window is active.
  if (ui::IsWindow(demo.window) && ui::GetActiveWindow() == demo.window) {
    ui::SetFocus(demo.window);
  }
}

// Redraws the headings, grid lines, visible items and status from the state. It changes no state
// itself, so it can run at whatever moment a repaint is due.
void Paint(ui::Hwnd window) {
  Demo& demo = State();
  ui::PaintStruct paint;
  ui::Hdc dc = ui::BeginPaint(window, &paint);
  const int right = ListRight();
  ui::SelectObject(dc, ui::StockObject::kAnsiFixedFont);
  ui::FillRect(dc, ui::Rect{0, 0, right, 18}, ui::StockObject::kLightGrayBrush);
  ui::SetBkMode(dc, ui::BackgroundMode::kTransparent);
  ui::DrawText(dc, "ITEM", ui::Rect{0, 2, right / 2 - 1, 18}, ui::kDtCenter | ui::kDtSingleLine);
  ui::DrawText(dc, "NUMBER", ui::Rect{right / 2 + 1, 2, right, 18},
               ui::kDtCenter | ui::kDtSingleLine);
  ui::MoveTo(dc, 0, 19);
  ui::LineTo(dc, right + 1, 19);
  ui::MoveTo(dc, right / 2, 0);
  ui::LineTo(dc, right / 2, kListTop + kRows * kRowHeight + 1);
  ui::MoveTo(dc, 0, kListTop + kRows * kRowHeight + 1);
  ui::LineTo(dc, right + 1, kListTop + kRows * kRowHeight + 1);
  // Stops at the last visible row or at the end of the items, whichever comes first.
  for (int row = 0; row < kRows && demo.top + row < static_cast<int>(demo.items.size()); ++row) {
    const ui::Rect rect = RowRect(row);
    // Set anew for each row, because the selected row switches to transparent so that its text
    // does not cover the highlight with a background.
    ui::SetBkMode(dc, ui::BackgroundMode::kOpaque);
    if (row == demo.selection) {
      ui::FillRect(dc, rect, demo.highlight);
      ui::SetBkMode(dc, ui::BackgroundMode::kTransparent);
    }
    ui::DrawText(dc, demo.items[static_cast<size_t>(demo.top + row)],
                 ui::Rect{4, rect.top, right / 2 - 1, rect.bottom},
                 ui::kDtLeft | ui::kDtSingleLine);
    // Numbers count from 1: with top at 7, the first row shows 8.
    ui::DrawText(dc, std::to_string(demo.top + row + 1),
                 ui::Rect{right / 2 + 4, rect.top, right, rect.bottom},
                 ui::kDtLeft | ui::kDtSingleLine);
    // The highlight fill spans both columns and covers the divider drawn earlier, so this piece is
    // drawn again.
    ui::MoveTo(dc, right / 2, rect.top);
    ui::LineTo(dc, right / 2, rect.bottom);
  }
  ui::SetBkMode(dc, ui::BackgroundMode::kOpaque);
  ui::DrawText(dc, demo.status, ui::Rect{0, kStatusTop, right, kStatusTop + kRowHeight},
               ui::kDtLeft | ui::kDtSingleLine);
  ui::EndPaint(window, paint);
}

// Handles the main window's messages and passes the rest to DefWindowProc, which supplies the
// standard behaviour.
intptr_t WindowProc(ui::Hwnd window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Demo& demo = State();
  switch (message) {
    case ui::kWmCreate: {
      // This message arrives while CreateWindow is still running in RunDemo, so the handle is
      // stored here for the helpers that use demo.window.
      demo.window = window;
      const ui::Hmenu menu = ui::GetSystemMenu(window, false);
      // The first check mark is taken from the state, so the menu and the flag agree from the
      // start.
      ui::AppendMenu(menu, ui::kMfString | (demo.confirm ? ui::kMfChecked : ui::kMfUnchecked),
                     kConfirmItem, "C&onfirm");
      const ui::Hwnd bar =
          ui::CreateWindow(ui::kScrollBarClass, "", ui::kWsChild | ui::kWsVisible | ui::kSbsVert,
                           ListRight() + 1, 0, ui::GetSystemMetrics(ui::kSmCxVScroll),
                           kListTop + kRows * kRowHeight + 2, window, kScrollBarId);
      // UpdateScrollBar and the thumb handling below both scale by this 10000; the three must
      // change together.
      ui::SetScrollRange(bar, ui::kSbCtl, 0, 10000, false);
      const char* const captions[] = {"&Dialog", "&Message", "&Help", "&Quit"};
      // Caption order must follow the id order. The buttons are 80 wide and 88 apart, so they
      // start at x = 8, 96, 184 and 272.
      for (int i = 0; i < 4; ++i) {
        ui::CreateWindow(ui::kButtonClass, captions[i],
                         ui::kWsChild | ui::kWsVisible | ui::kBsPushButton, 8 + i * 88,
                         kListTop + kRows * kRowHeight + 40, 80, 36, window, kDialogButton + i);
      }
      demo.highlight = ui::CreateSolidBrush(ui::GetSysColor(ui::kColorHighlight));
      return 0;
    }
    case ui::kWmPaint:
      Paint(window);
      return 0;
    case ui::kWmCommand:
      Command(ui::LoWord(wparam));
      return 0;
    case ui::kWmSysCommand:
      // Just the item added at creation is handled here; the standard system-menu commands must
      // still reach DefWindowProc.
      if (wparam == kConfirmItem) {
        demo.confirm = !demo.confirm;
        ui::CheckMenuItem(ui::GetSystemMenu(window, false), kConfirmItem,
                          demo.confirm ? ui::kMfChecked : ui::kMfUnchecked);
        SetStatus(demo.confirm ? "Confirm on." : "Confirm off.");
        return 0;
      }
      return ui::DefWindowProc(window, message, wparam, lparam);
    case ui::kWmVScroll:
      switch (ui::LoWord(wparam)) {
        case ui::kSbLineUp:
          LineUp();
          break;
        case ui::kSbLineDown:
          LineDown();
          break;
        // Turns the thumb position back into an item and puts it as low in the list as possible.
        // With 15 items, position 8000 gives target 14 * 8000 / 10000 = 11, so top is 4 and
        // selection 7. A target below 8 leaves top at 0.
        case ui::kSbThumbPosition: {
          const int count = static_cast<int>(demo.items.size());
          const int target = (count - 1) * static_cast<int>(ui::HiWord(wparam)) / 10000;
          demo.top = std::clamp(target - kRows + 1, 0, std::max(count - kRows, 0));
          demo.selection = target - demo.top;
          // Top may have jumped by several items, so the whole window is repainted. The bar is
          // then set to the exact position of the chosen item, 7857 for index 11.
          ui::InvalidateRect(window, nullptr, true);
          UpdateScrollBar();
          break;
        }
        default:
          break;
      }
      return 0;
    case input::kWmKeyDown:
      switch (wparam) {
        case input::kVkUp:
          LineUp();
          break;
        case input::kVkDown:
          LineDown();
          break;
        // Enter and Esc return early, so the key name does not overwrite the status that their
        // command has set.
        case input::kVkReturn:
          Command(kDialogButton);
          return 0;
        case input::kVkEscape:
          Command(kQuitButton);
          return 0;
        default:
          break;
      }
      if (ui::IsWindow(window)) {
        SetStatus("Key: " + KeyName(wparam));
      }
      return 0;
    case ui::kWmLButtonDown:
    case ui::kWmLButtonDblClk: {
      const int y = ui::YOfLparam(lparam);
      // Clicks on the headings or below the rows are ignored, which keeps the row computed next
      // between 0 and 7. With top at most 7 for the 15 items, top + row stays within the list.
      if (y < kListTop || y >= kListTop + kRows * kRowHeight) {
        return 0;
      }
      const int row = (y - kListTop) / kRowHeight;
      Select(row);
      if (message == ui::kWmLButtonDblClk) {
        SetStatus("Double click: " + demo.items[static_cast<size_t>(demo.top + row)]);
      } else {
        SetStatus("Click: " + demo.items[static_cast<size_t>(demo.top + row)]);
      }
      return 0;
    }
    case ui::kWmClose:
      // With Confirm off the question is skipped. An answer other than Yes keeps the window open,
      // because DestroyWindow is not reached.
      if (demo.confirm &&
          ui::MessageBox(window, "Quit the demo?", "UI demo", ui::kMbYesNo) != ui::kIdYes) {
        return 0;
      }
      ui::DestroyWindow(window);
      return 0;
    case ui::kWmDestroy:
      // Frees the brush made at creation, closes the help, then posts the quit message whose 0
      // becomes RunDemo's result.
      ui::DeleteObject(demo.highlight);
      ui::WinHelp(window, "UIDEMO.HLP", ui::kHelpQuit, 0);
      ui::PostQuitMessage(0);
      return 0;
    default:
      return ui::DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace

// Built once, on the first call. DialogProc and RunDialog address these controls by number, so ids
// must be changed in step with them: 210 to 213 are shown and hidden as a run, and 211 to 213 must
// follow the order of the size names.
const ui::DialogTemplate& DemoDialog() {
  using K = ui::ControlKind;
  static const ui::DialogTemplate dialog{
      "DEMO_DIALOG",
      "Demo Dialog",
      ui::kWsPopup | ui::kDsModalFrame | ui::kWsCaption | ui::kWsSysMenu,
      12,
      8,
      160,
      120,
      {
          {K::kStatic, -1, "&Name", 4, 6, 28, 8, 0},
          {K::kEdit, 201, "", 36, 4, 80, 12, ui::kEsAutoHScroll},
          {K::kStatic, -1, "&Colour", 4, 22, 28, 8, 0},
          {K::kComboBox, 203, "", 36, 20, 80, 50, ui::kWsVScroll},
          {K::kCheckBox, 204, "&Bold", 4, 36, 60, 12, 0},
          {K::kCheckBox, 205, "&More", 68, 36, 60, 12, 0},
          {K::kStatic, 206, "", 4, 50, 120, 8, 0},
          {K::kDefPushButton, 1, "OK", 124, 4, 32, 18, 0},
          {K::kPushButton, 2, "Cancel", 124, 28, 32, 18, 0},
          {K::kGroupBox, 210, "Size", 4, 64, 100, 48, 0},
          {K::kRadioButton, 211, "&Small", 12, 72, 60, 12, 0},
          {K::kRadioButton, 212, "M&edium", 12, 84, 60, 12, 0},
          {K::kRadioButton, 213, "&Large", 12, 96, 60, 12, 0},
      }};
  return dialog;
}

// Returns 0 when the class or the window cannot be created, after a message box, and otherwise the
// code carried by the quit message.
int RunDemo() {
  Demo& demo = State();
  // The state is static, so a second run in the same process would otherwise start with the items
  // and settings of the first.
  demo = Demo{};
  for (const char* item : {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho",
                           "nueve", "diez", "once", "doce", "trece", "catorce", "quince"}) {
    demo.items.emplace_back(item);
  }
  ui::WindowClass window_class;
  window_class.name = "UIDEMO";
  window_class.style = ui::kCsHRedraw | ui::kCsVRedraw | ui::kCsDblClks;
  window_class.procedure = WindowProc;
  if (!ui::RegisterClass(window_class)) {
    ui::MessageBox("Can't register class.", "", ui::kMbOk);
    return 0;
  }
  const ui::Hwnd window = ui::CreateWindow(
      "UIDEMO", "UI demo", ui::kWsOverlapped | ui::kWsCaption | ui::kWsSysMenu | ui::kWsVisible, 0,
      0, kWidth, kHeight);
  if (window == ui::kNoWindow) {
    ui::MessageBox("Can't create window.", "", ui::kMbOk);
    return 0;
  }
  ui::SetFocus(window);
  ui::Message message;
  while (true) {
    // The queue is emptied before PumpEvents is asked for more input. When that has nothing
    // either, the terminal back end waits, while another back end leaves the loop.
    if (!ui::PeekMessage(&message, true)) {
      if (ui::PumpEvents()) {
        continue;
      }
      if (ui::CurrentBackend() != ui::Backend::kScreen) {
        // Headless: the script is used up.
        break;
      }
      ui::WaitMessage(-1);
      continue;
    }
    // The quit message ends the loop here and is not dispatched to a window.
    if (message.message == ui::kWmQuit) {
      return static_cast<int>(message.wparam);
    }
    ui::TranslateMessage(message);
    ui::DispatchMessage(message);
  }
  return 0;
}

}  // namespace uidemo
