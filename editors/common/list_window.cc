#include "editors/common/list_window.h"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "editors/common/commands.h"
#include "platform/os/stop_signals.h"
#include "platform/ui/controls.h"
#include "platform/ui/help.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "platform/ui/screen.h"
#include "platform/ui/single_instance.h"

namespace common {
namespace ui = platform::ui;
namespace input = platform::input;

namespace {

constexpr int kButtonTop = kListBottomPixels + 8;  // 204
constexpr int kButtonLeft[] = {6, 79, 152, 225, 298, 371};
constexpr const char* kButtonCaption[] = {"&Edit", "&Add", "&Delete", "&Search", "&Quit", "&Help"};
constexpr char kConfirmItem[] = "Confirm";
constexpr char kKeyHints[] =
    " F1 Help  Enter Edit  Ins Add  Del Delete  / Search  Esc Quit  Alt+Space Menu";

// Any mouse button selects a row; a double click of any button edits it.
bool IsPress(uint32_t message) {
  return message == ui::kWmLButtonDown || message == ui::kWmRButtonDown ||
         message == ui::kWmMButtonDown;
}
bool IsDoubleClick(uint32_t message) {
  return message == ui::kWmLButtonDblClk || message == ui::kWmRButtonDblClk ||
         message == ui::kWmMButtonDblClk;
}

// For a code without a request `known` is false and the returned value means nothing, so the
// caller has to test `known` first.
ScrollRequest RequestOfCode(int code, bool* known) {
  *known = true;
  switch (code) {
    case ui::kSbLineUp:
      return ScrollRequest::kLineUp;
    case ui::kSbLineDown:
      return ScrollRequest::kLineDown;
    case ui::kSbPageUp:
      return ScrollRequest::kPageUp;
    case ui::kSbPageDown:
      return ScrollRequest::kPageDown;
    case ui::kSbTop:
      return ScrollRequest::kTop;
    case ui::kSbBottom:
      return ScrollRequest::kBottom;
    case ui::kSbThumbPosition:
      return ScrollRequest::kThumbPosition;
    default:
      *known = false;
      return ScrollRequest::kLineUp;
  }
}

// The reverse of RequestOfCode, for keys that are sent on as scroll messages. The value after the
// switch is a code that RequestOfCode does not know, so it would be ignored.
int CodeOfRequest(ScrollRequest request) {
  switch (request) {
    case ScrollRequest::kLineUp:
      return ui::kSbLineUp;
    case ScrollRequest::kLineDown:
      return ui::kSbLineDown;
    case ScrollRequest::kPageUp:
      return ui::kSbPageUp;
    case ScrollRequest::kPageDown:
      return ui::kSbPageDown;
    case ScrollRequest::kTop:
      return ui::kSbTop;
    case ScrollRequest::kBottom:
      return ui::kSbBottom;
    case ScrollRequest::kThumbPosition:
      return ui::kSbThumbPosition;
  }
  return ui::kSbEndScroll;
}

}  // namespace

// The "Search" button carries the id kIdOk, which is the result ListWindow::Search tests for. The
// text limit and the initial text are not part of the template; they are set when the dialog
// starts.
ui::DialogTemplate SearchDialogTemplate(const std::string& label) {
  using K = ui::ControlKind;
  return ui::DialogTemplate{
      kSearchDialogName,
      "Search",
      ui::kWsPopup | ui::kDsModalFrame | ui::kWsCaption | ui::kWsSysMenu,
      18,
      18,
      131,
      56,
      {
          {K::kEdit, kSearchEditId, "", 4, 16, 122, 12, ui::kEsAutoHScroll | ui::kWsTabStop},
          {K::kStatic, -1, label, 5, 4, 82, 8, 0},
          {K::kDefPushButton, ui::kIdOk, "Search", 30, 34, 30, 18, ui::kWsTabStop},
          {K::kPushButton, ui::kIdCancel, "Cancel", 70, 34, 30, 18, ui::kWsTabStop},
      }};
}

// The model is kept as a bare pointer and used without a null test, so it must exist for as long
// as the window does.
ListWindow::ListWindow(ListWindowConfig config, ListWindowCallbacks callbacks, ListModel* model)
    : config_(std::move(config)), callbacks_(std::move(callbacks)), model_(model) {}

ListWindow::~ListWindow() {
  SetVisibleRows(kVisibleRows);
}

int ListWindow::ListRight() const {
  return width_ - ui::GetSystemMetrics(ui::kSmCxVScroll) - 1;
}

int ListWindow::ListBottom() const {
  return kListTopPixels + VisibleRows() * kRowHeightPixels;
}

void ListWindow::PlanLayout() {
  const int columns = ui::ScreenColumns();
  const int rows = ui::ScreenRows();
  // The 80x25 terminal, and anything smaller, gets the window as designed; a larger one is
  // filled, the list taking the rows, and the last row tells the keys.
  hint_line_ = columns > 80 || rows > 25;
  width_ = hint_line_ ? std::max(columns * ui::kCellWidthPixels, kWindowWidth) : kWindowWidth;
  // The caption is a little taller than its row of cells; the client area below it is whole
  // rows, the last of them the terminal's.
  height_ = hint_line_ ? std::max(rows * ui::kCellHeightPixels + ui::kCaptionHeightPixels -
                                      ui::kCellHeightPixels,
                                  kWindowHeight)
                       : kWindowHeight;
  // Below the list: the gap and the buttons, then the key line; above it the headings.
  const int client_height = height_ - ui::kCaptionHeightPixels;
  const int below = (kButtonTop - kListBottomPixels) + kButtonHeight +
                    (hint_line_ ? ui::kCellHeightPixels : 0);
  SetVisibleRows(std::max(kVisibleRows, (client_height - kListTopPixels - below) / kRowHeightPixels));
}

void ListWindow::Relayout() {
  PlanLayout();
  ui::SetWindowPos(window_, ui::kNoWindow, 0, 0, width_, height_, ui::kSwpNoMove | ui::kSwpNoZOrder);
  ui::SetWindowPos(ui::GetDlgItem(window_, kScrollBarId), ui::kNoWindow, ListRight() + 1, 0,
                   ui::GetSystemMetrics(ui::kSmCxVScroll), ListBottom() + 2, ui::kSwpNoZOrder);
  for (int i = 0; i < 6; ++i) {
    ui::SetWindowPos(ui::GetDlgItem(window_, kEditCommand + i), ui::kNoWindow, kButtonLeft[i],
                     ListBottom() + 8, kButtonWidth, kButtonHeight, ui::kSwpNoZOrder);
  }
  ResetList();
}

// Row 0 covers pixels 20 to 35; the bottom edge equals the top of the next row, so neighbouring
// rows do not overlap.
ui::Rect ListWindow::RowRect(int row) const {
  return ui::Rect{0, kListTopPixels + kRowHeightPixels * row, ListRight(),
                  kListTopPixels + kRowHeightPixels * (row + 1)};
}

ui::Rect ListWindow::ListRect() const {
  return ui::Rect{0, kListTopPixels, ListRight(), ListBottom()};
}

int ListWindow::Run() {
  // Ctrl+C from outside, a hang-up or kill only ask the window to stop: the loop then keeps the
  // unsaved changes in a recovery file instead of losing them.
  const platform::stop_signals::StopSignals stop_signals;
  std::unique_ptr<platform::instance::InstanceLock> lock;
  std::string why;
  // A lock that cannot be made at all (no runtime directory) does not keep the user from
  // the dictionary: only another live instance does.
  if (platform::instance::InstanceLock::Acquire(config_.AppName, &lock, &why) ==
      platform::instance::InstanceLock::Result::kAlreadyRunning) {
    ui::MessageBox(ui::kNoWindow, "Already running.", "", ui::kMbOk);
    return 0;
  }
  if (!RegisterWindowClass()) {
    ui::MessageBox(ui::kNoWindow, "Can't register class.", "", ui::kMbOk);
    return 0;
  }
  if (Create() == ui::kNoWindow) {
    ui::MessageBox(ui::kNoWindow, "Can't create window.", "", ui::kMbOk);
    return 0;
  }
  return MessageLoop();
}

bool ListWindow::RegisterWindowClass() {
  ui::WindowClass window_class;
  window_class.name = config_.AppName;
  // Without kCsDblClks the window would get two plain presses instead of a double click, and a
  // double click could not open the entry for editing.
  window_class.style = ui::kCsHRedraw | ui::kCsVRedraw | ui::kCsDblClks;
  // The procedure captures `this`, so the object must not be moved or destroyed while the window
  // can still receive messages.
  window_class.procedure = [this](ui::Hwnd window, uint32_t message, uintptr_t wparam,
                                  intptr_t lparam) {
    return Procedure(window, message, wparam, lparam);
  };
  window_class.background = ui::StockObject::kWhiteBrush;
  return ui::RegisterClass(window_class);
}

ui::Hwnd ListWindow::Create() {
  PlanLayout();
  const ui::Hwnd window =
      ui::CreateWindow(config_.AppName, config_.WindowTitle,
                       ui::kWsOverlapped | ui::kWsCaption | ui::kWsSysMenu | ui::kWsVisible, 0, 0,
                       width_, height_);
  if (window != ui::kNoWindow) {
    ui::SetFocus(window);
  }
  return window;
}

int ListWindow::MessageLoop() {
  ui::Message message;
  while (true) {
    if (const int signal = platform::stop_signals::StopSignals::Requested()) {
      Stop();
      return 128 + signal;
    }
    // A terminal that went away without a hang-up signal reaching us is a hang-up all the same.
    if (ui::CurrentBackend() == ui::Backend::kScreen && ui::ScreenInputLost()) {
      Stop();
      return 128 + SIGHUP;
    }
    if (!ui::PeekMessage(&message, true)) {
      if (ui::PumpEvents()) {
        continue;
      }
      if (ui::CurrentBackend() != ui::Backend::kScreen) {
        return 0;  // headless: the script is used up
      }
      ui::WaitMessage(-1);
      continue;
    }
    if (message.message == ui::kWmQuit) {
      return static_cast<int>(message.wparam);
    }
    ui::TranslateMessage(message);
    ui::DispatchMessage(message);
  }
}

void ListWindow::OnCreate(ui::Hwnd window) {
  window_ = window;
  // Before the table is read: a read that takes in recovered changes leaves them unsaved.
  model_->modified = false;
  if (callbacks_.read) {
    callbacks_.read(window);
  }
  if (!AreEntriesSorted(model_->entries, config_.key)) {
    SortEntries(model_->entries, config_.key);
  }
  ui::AppendMenu(ui::GetSystemMenu(window, false),
                 ui::kMfString | (model_->confirm ? ui::kMfChecked : ui::kMfUnchecked),
                 kConfirmCommand, kConfirmItem);
  model_->list.topindex = 0;
  model_->list.selection = 0;
  const ui::Hwnd bar = ui::CreateWindow(
      ui::kScrollBarClass, "", ui::kWsChild | ui::kWsVisible | ui::kSbsVert, ListRight() + 1, 0,
      ui::GetSystemMetrics(ui::kSmCxVScroll), ListBottom() + 2, window, kScrollBarId);
  for (int i = 0; i < 6; ++i) {
    ui::CreateWindow(ui::kButtonClass, kButtonCaption[i],
                     ui::kWsChild | ui::kWsVisible | ui::kBsPushButton, kButtonLeft[i],
                     ListBottom() + 8, kButtonWidth, kButtonHeight, window, kEditCommand + i);
  }
  ui::SetScrollRange(bar, ui::kSbCtl, 0, kScrollRange, false);
  hilightbrush_ = ui::CreateSolidBrush(ui::GetSysColor(ui::kColorHighlight));
  ResetList();
}

// Must follow whatever may have changed the number of entries: it corrects the position first,
// then sets the thumb from it and marks the whole window for repainting. The `common::` is needed
// because the member hides the function of the same name.
void ListWindow::ResetList() {
  common::ResetList(model_->list, model_->count());
  SetScrollButtonPosition();
  ui::InvalidateRect(window_, nullptr, true);
}

void ListWindow::SetScrollButtonPosition() {
  if (const std::optional<int> position = ScrollButtonPosition(model_->list, model_->count())) {
    ui::SetScrollPos(ui::GetDlgItem(window_, kScrollBarId), ui::kSbCtl, *position, true);
  }
}

// Draws a raised heading: two white lines at the top and left, two shadow lines at the bottom and
// right, then the centred text.
void ListWindow::DrawTitle(ui::Hdc dc, const ui::Rect& rect, const std::string& text) {
  ui::FillRect(dc, rect, ui::StockObject::kLightGrayBrush);
  ui::SelectObject(dc, ui::StockObject::kWhitePen);
  ui::MoveTo(dc, rect.left, rect.top);
  ui::LineTo(dc, rect.right, rect.top);
  ui::MoveTo(dc, rect.left + 1, rect.top + 1);
  ui::LineTo(dc, rect.right - 1, rect.top + 1);
  ui::MoveTo(dc, rect.left, rect.top);
  ui::LineTo(dc, rect.left, rect.bottom);
  ui::MoveTo(dc, rect.left + 1, rect.top + 1);
  ui::LineTo(dc, rect.left + 1, rect.bottom - 1);
  const ui::Hgdiobj shadow = ui::CreatePen(ui::kPsSolid, 1, ui::GetSysColor(ui::kColorBtnShadow));
  ui::SelectObject(dc, shadow);
  ui::MoveTo(dc, rect.left, rect.bottom);
  ui::LineTo(dc, rect.right, rect.bottom);
  ui::MoveTo(dc, rect.left + 1, rect.bottom - 1);
  ui::LineTo(dc, rect.right - 1, rect.bottom - 1);
  // The right edge: on the cell screen its lowest pixels would fall in the first list row (and
  // stay there as a stray stroke), so it is drawn down from the top within the heading's own
  // row of cells.
  const int edge_bottom = std::min(rect.bottom, rect.top + ui::kCellHeightPixels - 1);
  ui::MoveTo(dc, rect.right, rect.top);
  ui::LineTo(dc, rect.right, edge_bottom);
  ui::MoveTo(dc, rect.right - 1, rect.top + 1);
  ui::LineTo(dc, rect.right - 1, std::min(rect.bottom - 1, edge_bottom));
  // A pen must not be deleted while it is selected, so the black pen replaces it first. Paint then
  // draws its dividing lines with this black pen.
  ui::SelectObject(dc, ui::StockObject::kBlackPen);
  ui::DeleteObject(shadow);
  ui::SetBkMode(dc, ui::BackgroundMode::kTransparent);
  ui::Rect text_rect = rect;
  text_rect.top += 2;
  ui::DrawText(dc, text, text_rect, ui::kDtCenter | ui::kDtSingleLine);
}

void ListWindow::Paint() {
  ui::PaintStruct paint;
  const ui::Hdc dc = ui::BeginPaint(window_, &paint);
  const int right = ListRight();
  const int middle = Middle();
  const int list_bottom = ListBottom();
  if (paint.paint.top < kListTopPixels || paint.paint.bottom > list_bottom) {
    ui::SelectObject(dc, ui::StockObject::kSystemFont);
    DrawTitle(dc, ui::Rect{0, 0, middle - 1, 18}, config_.left_heading);
    DrawTitle(dc, ui::Rect{middle + 1, 0, right, 18}, config_.right_heading);
    ui::MoveTo(dc, middle, 0);
    ui::LineTo(dc, middle, list_bottom + 1);
    ui::MoveTo(dc, 0, 19);
    ui::LineTo(dc, right + 1, 19);
    ui::MoveTo(dc, 0, list_bottom + 1);
    ui::LineTo(dc, right + 1, list_bottom + 1);
    if (hint_line_) {
      ui::Rect client;
      ui::GetClientRect(window_, &client);
      const ui::Rect keys{0, client.bottom - ui::kCellHeightPixels, client.right, client.bottom};
      ui::FillRect(dc, keys, ui::StockObject::kLightGrayBrush);
      ui::SetBkMode(dc, ui::BackgroundMode::kTransparent);
      ui::DrawText(dc, kKeyHints, keys, ui::kDtLeft | ui::kDtSingleLine);
    }
  }
  const ListState& list = model_->list;
  for (int i = 0; i < list.lines; ++i) {
    const ui::Rect row = RowRect(i);
    if (row.bottom <= paint.paint.top || row.top >= paint.paint.bottom) {
      continue;
    }
    const size_t index = static_cast<size_t>(list.topindex + i);
    if (index >= model_->entries.size()) {
      break;
    }
    const ENTRY& entry = model_->entries[index];
    ui::SelectObject(dc, ui::StockObject::kAnsiFixedFont);
    ui::SetBkMode(dc, ui::BackgroundMode::kOpaque);
    if (i == list.selection) {
      ui::FillRect(dc, row, hilightbrush_);
      ui::SetBkMode(dc, ui::BackgroundMode::kTransparent);
    }
    ui::DrawText(dc, entry.*(config_.key.field), ui::Rect{4, row.top, middle - 1, row.bottom},
                 ui::kDtLeft | ui::kDtSingleLine);
    ui::DrawText(dc, entry.*(config_.right_field), ui::Rect{middle + 4, row.top, right, row.bottom},
                 ui::kDtLeft | ui::kDtSingleLine);
    ui::MoveTo(dc, middle, row.top);
    ui::LineTo(dc, middle, row.bottom);
  }
  ui::EndPaint(window_, paint);
}

void ListWindow::ApplyEffect(const ScrollEffect& effect) {
  if (!effect.changed) {
    return;
  }
  // A move of the entry is left wholly to the editor. If there is no callback or it returns false,
  // nothing is repainted.
  if (effect.move_entry != 0) {
    if (callbacks_.move_entry && callbacks_.move_entry(window_, effect.move_entry)) {
      ResetList();
      ui::UpdateWindow(window_);
    }
    return;
  }
  if (effect.slide_rows != 0) {
    // The rows slide by one; the row that held the highlight is repainted with the row that
    // now holds it.
    const ui::Rect list = ListRect();
    ui::ScrollWindow(window_, 0, effect.slide_rows * kRowHeightPixels, &list, &list);
    // The highlight was drawn in the first or last row and slid along with the pixels. After a
    // line up it is in row 1, after a line down in row 9 of 11; that row is repainted without it,
    // and `rows` names the uncovered one.
    const int moved_from = effect.slide_rows > 0 ? 1 : model_->list.lines - 2;
    if (moved_from >= 0 && moved_from < model_->list.lines) {
      const ui::Rect row = RowRect(moved_from);
      ui::InvalidateRect(window_, &row, true);
    }
  }
  for (int row_index : effect.rows) {
    const ui::Rect row = RowRect(row_index);
    ui::InvalidateRect(window_, &row, true);
  }
  if (effect.whole_list) {
    const ui::Rect list = ListRect();
    ui::InvalidateRect(window_, &list, true);
  }
  SetScrollButtonPosition();
  // Paints at once instead of waiting for the message queue to run empty, so the list keeps up
  // with a held key.
  ui::UpdateWindow(window_);
}

void ListWindow::OnScroll(ScrollRequest request, int position) {
  // A negative key state means the key is down now. Shift therefore works for keys and scroll bar
  // alike, but only in an editor that is configured for it.
  const bool shift = config_.shift_moves_entry && ui::GetKeyState(input::kVkShift) < 0;
  ApplyEffect(common::Scroll(model_->list, model_->count(), request, position, shift));
}

void ListWindow::OnMouse(uint32_t message, intptr_t lparam) {
  const int x = ui::XOfLparam(lparam);
  const int y = ui::YOfLparam(lparam);
  if (x < 0 || x >= ListRight()) {
    return;
  }
  const std::optional<int> row = RowAtPixel(model_->list, y);
  if (!row) {
    return;
  }
  // The row is selected before the double click is looked at, because the edit command works on
  // the selected entry.
  ScrollEffect effect = SelectRow(model_->list, *row);
  effect.changed = true;  // the thumb follows even when the row was already selected
  ApplyEffect(effect);
  if (IsDoubleClick(message)) {
    Command(kEditCommand);
  }
}

void ListWindow::Command(int id) {
  switch (id) {
    case kEditCommand:
    case kAddCommand:
    case kDeleteCommand: {
      const auto& callback = id == kEditCommand  ? callbacks_.edit
                             : id == kAddCommand ? callbacks_.add
                                                 : callbacks_.remove;
      if (callback) {
        callback(window_);
        // Runs even if the callback changed nothing, since the callback's result is not reported
        // here.
        ResetList();
      }
      break;
    }
    case kSearchCommand:
      Search();
      break;
    case kQuitCommand:
      ui::SendMessage(window_, ui::kWmClose, 0, 0);
      break;
    case kHelpCommand:
      Help();
      break;
    case kConfirmCommand:
      ToggleConfirm();
      break;
    default:
      return;
  }
  // Gives the keys back to the list after a button took the focus. It is skipped when the command
  // destroyed the window or when a dialog or help window is open, which would otherwise lose the
  // focus.
  if (ui::IsWindow(window_) && ui::ActiveDialog() == ui::kNoWindow &&
      ui::HelpWindowOf(window_) == ui::kNoWindow) {
    ui::SetFocus(window_);
  }
}

void ListWindow::Search() {
  std::string typed;
  const intptr_t result = ui::DialogBox(
      SearchDialogTemplate(config_.search_label), window_,
      [this, &typed](ui::Hwnd dialog, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
        switch (message) {
          case ui::kWmInitDialog:
            ui::SendDlgItemMessage(dialog, kSearchEditId, ui::kEmLimitText, kSearchTextLimit, 0);
            ui::SetDlgItemText(dialog, kSearchEditId, model_->searchstring);
            ui::SetFocus(ui::GetDlgItem(dialog, kSearchEditId));
            // Selects all of the earlier text, so typing replaces it.
            ui::SendDlgItemMessage(dialog, kSearchEditId, ui::kEmSetSel, 0, -1);
            // Returning 0 tells the dialog that the focus has been set here and must not be moved
            // to another control.
            return 0;
          case ui::kWmDestroy:
            // Read while the dialog is being destroyed, the last moment at which the field exists.
            // This happens for both buttons, so a cancelled search has its text too.
            typed = ui::GetDlgItemText(dialog, kSearchEditId, kSearchTextLimit);
            return 0;
          default:
            return 0;
        }
      });
  if (result != ui::kIdOk) {
    KeepSearchText(*model_, typed);
    return;
  }
  if (common::Search(*model_, typed, config_.key)) {
    // The position is already set by the search; this call moves the thumb and repaints.
    ResetList();
  } else {
    ui::MessageBox(window_, config_.search_failure, "Search", ui::kMbOk);
  }
}

void ListWindow::Help() {
  ui::WinHelp(window_, config_.HelpName, ui::kHelpIndex, 0);
}

void ListWindow::ToggleConfirm() {
  // The flag and the check mark change together. The choice does not set `modified`, so it alone
  // never leads to the save question.
  model_->confirm = !model_->confirm;
  ui::CheckMenuItem(ui::GetSystemMenu(window_, false), kConfirmCommand,
                    model_->confirm ? ui::kMfChecked : ui::kMfUnchecked);
}

void ListWindow::Close() {
  const CloseStep step = PlanClose(*model_);
  if (step != CloseStep::kClose) {
    const int answer = step == CloseStep::kSave ? ui::kIdYes
                                                : ui::MessageBox(window_, kSaveQuestion,
                                                                 config_.WindowTitle,
                                                                 ui::kMbYesNoCancel);
    // Cancel goes back to the window; so does a stop asked for meanwhile, which the loop then
    // handles with the changes intact.
    if (answer == ui::kIdCancel || platform::stop_signals::StopSignals::Requested() != 0) {
      return;
    }
    const bool save = answer == ui::kIdYes;
    // A save that failed has told the user why; the window stays with the changes.
    if (save && callbacks_.write && !callbacks_.write(window_)) {
      return;
    }
    if (callbacks_.after_close) {
      callbacks_.after_close(window_);
    }
  }
  ui::DestroyWindow(window_);
}

void ListWindow::Stop() {
  if (model_->modified && callbacks_.recover) {
    callbacks_.recover(window_);
  }
  if (ui::IsWindow(window_)) {
    ui::DestroyWindow(window_);
  }
}

intptr_t ListWindow::Procedure(ui::Hwnd window, uint32_t message, uintptr_t wparam,
                               intptr_t lparam) {
  switch (message) {
    case ui::kWmCreate:
      OnCreate(window);
      return 0;
    case ui::kWmPaint:
      Paint();
      return 0;
    case ui::kWmCommand:
      Command(static_cast<int>(ui::LoWord(wparam)));
      return 0;
    case ui::kWmSysCommand:
      if (wparam == static_cast<uintptr_t>(kConfirmCommand)) {
        Command(kConfirmCommand);
        return 0;
      }
      return ui::DefWindowProc(window, message, wparam, lparam);
    case ui::kWmVScroll: {
      bool known = false;
      const ScrollRequest request = RequestOfCode(static_cast<int>(ui::LoWord(wparam)), &known);
      if (known) {
        OnScroll(request, static_cast<int>(ui::HiWord(wparam)));
      }
      return 0;
    }
    case input::kWmKeyDown: {
      // Ctrl+C, which ends other terminal programs, closes the window the way Quit does.
      if (wparam == 'C' && ui::GetKeyState(input::kVkControl) < 0) {
        ui::SendMessage(window, ui::kWmCommand, static_cast<uintptr_t>(kQuitCommand), 0);
        return 0;
      }
      const KeyAction action = ActionForKey(static_cast<uint16_t>(wparam));
      if (action.command != 0) {
        ui::SendMessage(window, ui::kWmCommand, static_cast<uintptr_t>(action.command), 0);
      } else if (action.scroll) {
        ui::SendMessage(window, ui::kWmVScroll,
                        ui::MakeWparam(static_cast<unsigned>(CodeOfRequest(*action.scroll)), 0), 0);
      }
      return 0;
    }
    case ui::kWmClose:
      Close();
      return 0;
    case ui::kWmDisplayChange:
      Relayout();
      return 0;
    case ui::kWmMouseWheel: {
      // Three entries a notch, as the arrow keys move.
      const int notches = static_cast<int16_t>(ui::HiWord(wparam)) / 120;
      for (int i = 0; i < 3 * std::abs(notches); ++i) {
        ApplyEffect(common::Scroll(model_->list, model_->count(),
                                   notches > 0 ? ScrollRequest::kLineUp : ScrollRequest::kLineDown));
      }
      return 0;
    }
    case ui::kWmDestroy:
      ui::DeleteObject(hilightbrush_);
      hilightbrush_ = 0;
      ui::WinHelp(window, config_.HelpName, ui::kHelpQuit, 0);
      ui::PostQuitMessage(0);
      return 0;
    default:
      if (IsPress(message) || IsDoubleClick(message)) {
        OnMouse(message, lparam);
        return 0;
      }
      return ui::DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace common
