#include "platform/controls.h"

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/ui_internal.h"

namespace platform::ui {

using internal::ControlOf;
using internal::Find;
using internal::Window;

namespace {

// Characters the controls draw, in Windows-1252 (the fixed ANSI font) or code page 437.
constexpr char32_t kArrowUp = U'\u2191';
constexpr char32_t kArrowDown = U'\u2193';
constexpr char32_t kTrack = U'\u2591';
constexpr char32_t kThumb = U'\u2588';

bool Focused(Hwnd handle) {
  return GetFocus() == handle;
}

// The row of a single-line control: the one that holds the middle of its rectangle (for a
// combo box, the middle of its closed part, one edit-box height), unless the dialog aligned it.
int TextRow(const Window& window, int height) {
  // A row set from outside counts only while it lies on the surface; otherwise the row is worked
  // out from the rectangle.
  if (window.text_row >= 0 && window.text_row < window.surface->rows()) {
    return window.text_row;
  }
  const int top = window.rect.top;
  // Rounds down for negative tops too, where plain division would round toward zero. With cells 16
  // pixels high, a top of -5 gives -((5 + 15) / 16) = -1, not 0.
  const int first =
      top >= 0 ? top / kCellHeightPixels : -((-top + kCellHeightPixels - 1) / kCellHeightPixels);
  const int middle = top + std::max(height, 1) / 2;
  // Both rows are counted in the parent's cells, so their difference is the row inside the
  // control. With 16-pixel cells, top 10 and height 24, the middle is 22, in row 1; the control
  // starts in row 0, so the text goes to its row 1.
  const int row = (middle >= 0 ? middle / kCellHeightPixels : -1) - first;
  return std::clamp(row, 0, std::max(window.surface->rows() - 1, 0));
}

// Draws `text` (ANSI, "&" marking the mnemonic) at cell (column, row) of the control, cut at
// `width` cells; the mnemonic letter underlined.
void DrawLabel(Hdc dc, Surface* surface, std::string_view text, int column, int row, int width,
               bool prefix = true) {
  // Stays -1 when the text has no mnemonic or `prefix` is false, and then nothing is underlined.
  int mnemonic = -1;
  const std::string shown = prefix ? internal::StripMnemonic(text, &mnemonic) : std::string(text);
  // The cut counts characters after the "&" has been taken out, so the marker uses up no width. A
  // negative width counts as zero and draws nothing.
  const int n = std::min<int>(static_cast<int>(shown.size()), std::max(width, 0));
  if (n <= 0) {
    return;
  }
  // Selected on each call because callers may have left the code page 437 font in the context, in
  // which the same bytes show other characters.
  SelectObject(dc, StockObject::kAnsiFixedFont);
  const Rect rect{column * kCellWidthPixels, row * kCellHeightPixels,
                  (column + n) * kCellWidthPixels, (row + 1) * kCellHeightPixels};
  DrawText(dc, std::string_view(shown).substr(0, n), rect, kDtLeft | kDtSingleLine);
  // A mnemonic beyond the cut has no letter on the screen, so it gets no underline.
  if (mnemonic >= 0 && mnemonic < n) {
    surface->Underline(row, column + mnemonic);
  }
}

// A single-line control shows its text row only.
void ShowOnlyRow(Hwnd handle, int row) {
  // The surface keeps its full size; only the part of it that is shown shrinks to this row.
  Window* window = Find(handle);
  window->first_shown_row = row;
  window->shown_rows = 1;
}

// Turns a block of cells into pixels. The right and bottom edges are where the next cell begins,
// so neighbouring blocks meet without a gap.
Rect CellRect(int column, int row, int columns, int rows = 1) {
  return Rect{column * kCellWidthPixels, row * kCellHeightPixels,
              (column + columns) * kCellWidthPixels, (row + rows) * kCellHeightPixels};
}

// Tells the parent what happened, with the control's id and the code in wparam and its handle in
// lparam. The parent's handler runs before this returns, so callers finish their own state changes
// first. A window that is no child has nobody to tell.
void Notify(Hwnd control, unsigned code) {
  const Window* window = Find(control);
  if (window == nullptr || !window->is_child()) {
    return;
  }
  SendMessage(window->parent, kWmCommand, MakeWparam(static_cast<unsigned>(window->id), code),
              static_cast<intptr_t>(control));
}

// The lparam of a text message is a pointer to a NUL-terminated string; null reads as empty text.
// The result is a copy, so the sender may free its string afterwards.
std::string TextOf(intptr_t lparam) {
  return lparam == 0 ? std::string() : std::string(reinterpret_cast<const char*>(lparam));
}

// `size` counts the terminating NUL. "hello" with a size of 4 copies "hel" and the NUL and returns
// 3. With no room or no buffer nothing is written.
intptr_t CopyOut(const std::string& text, uintptr_t size, intptr_t buffer) {
  if (size == 0 || buffer == 0) {
    return 0;
  }
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::copy_n(text.data(), n, reinterpret_cast<char*>(buffer));
  reinterpret_cast<char*>(buffer)[n] = '\0';
  return static_cast<intptr_t>(n);
}

// --- Buttons ---------------------------------------------------------------------------------

struct ButtonState : internal::ControlState {
  // Holds whatever kBmSetCheck was given; painting treats every value except kBstUnchecked as on.
  unsigned check = kBstUnchecked;
  // True from the mouse press until its release, so that a release without a press on this button
  // does nothing.
  bool pressed = false;
};

// The low four bits of the style are a number, not flags: compare the whole value and never test
// single bits of it.
uint32_t ButtonType(const Window& window) {
  return window.style & 0x0F;
}

// Group boxes get a frame, check boxes and radio buttons one row with a mark, and every other type
// is drawn as a push button. Fills come before the label, since a later fill would cover the text.
void PaintButton(Hwnd handle, Hdc dc) {
  Window* window = Find(handle);
  ButtonState* state = ControlOf<ButtonState>(handle);
  Surface* surface = window->surface.get();
  const int columns = surface->columns();
  const int rows = surface->rows();
  const uint32_t type = ButtonType(*window);
  const int row = TextRow(*window, window->rect.height());
  // Keeps the gray or highlight fill visible behind the letters.
  SetBkMode(dc, BackgroundMode::kTransparent);
  switch (type) {
    case kBsGroupBox: {
      SelectObject(dc, StockObject::kBlackPen);
      SelectObject(dc, StockObject::kNullBrush);
      Rectangle(dc, 0, 0, columns * kCellWidthPixels, rows * kCellHeightPixels);
      DrawLabel(dc, surface, window->title, 1, 0, columns - 2);
      return;
    }
    case kBsCheckBox:
    case kBsAutoCheckBox:
    case kBsRadioButton:
    case kBsAutoRadioButton: {
      const bool radio = type == kBsRadioButton || type == kBsAutoRadioButton;
      const bool on = state->check != kBstUnchecked;
      // The control may be several rows high on the surface, but only the row with the mark and
      // label is shown.
      ShowOnlyRow(handle, row);
      // One cell for the box, so that the label fits where the system's narrow glyph does.
      surface->PutChar(row, 0, radio ? (on ? U'\u25CF' : U'\u25CB') : (on ? U'\u2612' : U'\u2610'));
      if (Focused(handle)) {
        int mnemonic = -1;
        const std::string shown = internal::StripMnemonic(window->title, &mnemonic);
        // The highlight covers just the label without its "&", starting at column 2 after the mark
        // and a blank cell.
        FillRect(dc, CellRect(2, row, std::min<int>(static_cast<int>(shown.size()), columns - 2)),
                 StockObject::kHighlightBrush);
      }
      DrawLabel(dc, surface, window->title, 2, row, columns - 2);
      return;
    }
    default: {
      const bool is_default = type == kBsDefPushButton;
      int mnemonic = -1;
      const std::string shown = internal::StripMnemonic(window->title, &mnemonic);
      const int length = static_cast<int>(shown.size());
      // A frame takes a row above and a row below the text, so lower buttons fall back to brackets
      // on one row.
      if (rows >= 3) {
        const Rect frame{0, 0, columns * kCellWidthPixels, rows * kCellHeightPixels};
        FillRect(dc, frame, StockObject::kLightGrayBrush);
        if (is_default) {
          // A double frame marks the default button.
          SelectObject(dc, StockObject::kSystemFont);
          // Code page 437 bytes: \xCD is the double horizontal line, \xBA the vertical one, and
          // the four others are corners. They need the system font selected above.
          std::string top(static_cast<size_t>(columns), '\xCD');
          std::string bottom = top;
          top.front() = '\xC9';
          top.back() = '\xBB';
          bottom.front() = '\xC8';
          bottom.back() = '\xBC';
          DrawText(dc, top, CellRect(0, 0, columns), kDtLeft | kDtSingleLine);
          DrawText(dc, bottom, CellRect(0, rows - 1, columns), kDtLeft | kDtSingleLine);
          for (int r = 1; r < rows - 1; ++r) {
            DrawText(dc, "\xBA", CellRect(0, r, 1), kDtLeft | kDtSingleLine);
            DrawText(dc, "\xBA", CellRect(columns - 1, r, 1), kDtLeft | kDtSingleLine);
          }
        } else {
          SelectObject(dc, StockObject::kBlackPen);
          SelectObject(dc, StockObject::kLightGrayBrush);
          Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
        }
        // An even number of rows puts the text above the middle: 4 rows give row 1. Across, 12
        // columns and a 4-letter label give column 4; a label that is too long starts at column 1,
        // inside the frame.
        const int text_row = (rows - 1) / 2;
        const int column = std::max((columns - length) / 2, 1);
        if (Focused(handle) || state->pressed) {
          FillRect(dc, CellRect(column, text_row, std::min(length, columns - 2)),
                   StockObject::kHighlightBrush);
        }
        DrawLabel(dc, surface, window->title, column, text_row, columns - 2);
      } else {
        ShowOnlyRow(handle, row);
        const std::string open = is_default ? "<" : "[";
        const std::string close = is_default ? ">" : "]";
        // Two brackets and a blank inside each make up the 4 extra cells. "OK" is 6 wide, so in 10
        // columns it starts at 2, with the label at 4 and the closing bracket at 7.
        const int width = length + 4;
        const int column = std::max((columns - width) / 2, 0);
        FillRect(dc, CellRect(column, row, std::min(width, columns)), StockObject::kLightGrayBrush);
        SelectObject(dc, StockObject::kAnsiFixedFont);
        DrawText(dc, open, CellRect(column, row, 1), kDtLeft | kDtSingleLine);
        DrawText(dc, close, CellRect(column + width - 1, row, 1), kDtLeft | kDtSingleLine);
        if (Focused(handle) || state->pressed) {
          FillRect(dc, CellRect(column + 2, row, std::min(length, columns - column - 2)),
                   StockObject::kHighlightBrush);
        }
        DrawLabel(dc, surface, window->title, column + 2, row, columns - column - 3);
      }
    }
  }
}

// Checks this radio button and unchecks the others of its group (the siblings from the last
// kWsGroup control before it to the next one).
void CheckInGroup(Hwnd handle) {
  const Window* window = Find(handle);
  const std::vector<Hwnd> siblings = ChildWindows(window->parent);
  const auto self = std::find(siblings.begin(), siblings.end(), handle);
  // Walks back to the group's first control. If this button has kWsGroup itself, the walk ends at
  // once; if no control before it has the style, the group begins at the first sibling.
  auto first = self;
  while (first != siblings.begin() && (Find(*first)->style & kWsGroup) == 0) {
    --first;
  }
  for (auto it = first; it != siblings.end(); ++it) {
    // The first control is exempt because its own kWsGroup opens this group. With A (group), B, C
    // and D (group), a click on C visits A, B and C and stops at D.
    if (it != first && (Find(*it)->style & kWsGroup) != 0) {
      break;
    }
    const Window* other = Find(*it);
    const uint32_t type = ButtonType(*other);
    // Groups may hold other controls. The class is checked as well, because the low style bits
    // mean something else outside buttons: in a static text they are the alignment.
    if (GetClassName(*it) == kButtonClass &&
        (type == kBsRadioButton || type == kBsAutoRadioButton)) {
      // Goes through the message, so each button repaints itself, and only if its check really
      // changed.
      SendMessage(*it, kBmSetCheck, *it == handle ? kBstChecked : kBstUnchecked, 0);
    }
  }
}

// Carries out a click, whether by mouse or space bar. The automatic types change their own check
// first; plain check boxes and radio buttons only report, which leaves the check to the parent. A
// group box does nothing.
void ClickButton(Hwnd handle) {
  const Window* window = Find(handle);
  ButtonState* state = ControlOf<ButtonState>(handle);
  switch (ButtonType(*window)) {
    case kBsGroupBox:
      return;
    case kBsAutoCheckBox:
      // Any value other than kBstChecked turns into kBstChecked, so a third state leads to
      // checked.
      SendMessage(handle, kBmSetCheck, state->check == kBstChecked ? kBstUnchecked : kBstChecked,
                  0);
      break;
    case kBsAutoRadioButton:
      CheckInGroup(handle);
      break;
    default:
      break;
  }
  // Sent after the check has changed, so a parent that asks with kBmGetCheck gets the new value.
  // Nothing here uses `window` or `state` afterwards.
  Notify(handle, kBnClicked);
}

intptr_t ButtonProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
  // The state is made on the first message of any kind, so all the code below can rely on it.
  if (window->control == nullptr) {
    window->control = std::make_unique<ButtonState>();
  }
  ButtonState* state = ControlOf<ButtonState>(handle);
  const uint32_t type = ButtonType(*window);
  switch (message) {
    case kWmPaint: {
      PaintStruct paint;
      Hdc dc = BeginPaint(handle, &paint);
      PaintButton(handle, dc);
      EndPaint(handle, paint);
      return 0;
    }
    case kWmEraseBackground:
      FillRect(reinterpret_cast<Hdc>(wparam),
               Rect{0, 0, window->surface->width_pixels(), window->surface->height_pixels()},
               StockObject::kWhiteBrush);
      // Reports the background as erased.
      return 1;
    // Tells the dialog code which kind of button this is, so that it can treat default buttons and
    // radio groups by their own keyboard rules.
    case kWmGetDlgCode: {
      if (type == kBsGroupBox) {
        return kDlgcStatic;
      }
      intptr_t code = kDlgcButton;
      if (type == kBsDefPushButton) {
        code |= kDlgcDefPushButton;
      } else if (type == kBsPushButton) {
        code |= kDlgcUndefPushButton;
      } else if (type == kBsRadioButton || type == kBsAutoRadioButton) {
        code |= kDlgcRadioButton;
      }
      return code;
    }
    case kBmGetCheck:
      return state->check;
    case kBmSetCheck:
      // Setting the value it already has causes no repaint, which keeps CheckInGroup from
      // redrawing a whole group.
      if (state->check != wparam) {
        state->check = static_cast<unsigned>(wparam);
        InvalidateRect(handle, nullptr, true);
      }
      return 0;
    case kBmSetStyle:
      // Replaces the type number only; the bits above it, kWsGroup among them, stay. A push button
      // can become the default one this way and gets its new frame at the next paint.
      window->style = (window->style & ~0x0Fu) | (static_cast<uint32_t>(wparam) & 0x0F);
      InvalidateRect(handle, nullptr, true);
      return 0;
    case kWmSetFocus:
    case kWmKillFocus:
    case kWmEnable:
      InvalidateRect(handle, nullptr, true);
      return 0;
    case input::kWmChar:
      if (wparam == ' ') {
        ClickButton(handle);
      }
      return 0;
    case kWmLButtonDown:
    case kWmLButtonDblClk:
      if (type == kBsGroupBox) {
        return 0;
      }
      SetFocus(handle);
      state->pressed = true;
      // With the capture held, the release arrives here even when the pointer has left the button.
      SetCapture(handle);
      InvalidateRect(handle, nullptr, true);
      return 0;
    case kWmLButtonUp: {
      if (!state->pressed) {
        return 0;
      }
      // Cleared before the click is reported, so the parent's handler finds the button no longer
      // pressed.
      state->pressed = false;
      ReleaseCapture();
      InvalidateRect(handle, nullptr, true);
      // A release outside the button takes the press back.
      const int x = XOfLparam(lparam);
      const int y = YOfLparam(lparam);
      if (x >= 0 && y >= 0 && x < window->surface->width_pixels() &&
          y < window->surface->height_pixels()) {
        ClickButton(handle);
      }
      return 0;
    }
    default:
      return DefWindowProc(handle, message, wparam, lparam);
  }
}

// --- Static texts ----------------------------------------------------------------------------

intptr_t StaticProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  // Static texts keep no state of their own: everything drawn comes from the window's title and
  // style at each paint.
  Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
  switch (message) {
    case kWmPaint: {
      PaintStruct paint;
      Hdc dc = BeginPaint(handle, &paint);
      SetBkMode(dc, BackgroundMode::kTransparent);
      const bool prefix = (window->style & kSsNoPrefix) == 0;
      int mnemonic = -1;
      const std::string shown =
          prefix ? internal::StripMnemonic(window->title, &mnemonic) : window->title;
      const int columns = window->surface->columns();
      // Limited to the width so that the column below cannot be negative. In 10 columns, 4 letters
      // start at 3 when centered and at 6 when right-aligned.
      const int length = std::min<int>(static_cast<int>(shown.size()), columns);
      int column = 0;
      const uint32_t align = window->style & 0x0F;
      if (align == kSsCenter) {
        column = (columns - length) / 2;
      } else if (align == kSsRight) {
        column = columns - length;
      }
      // A static text of several rows wraps its words; one row holds what fits.
      const int rows = window->surface->rows();
      // Wrapping needs a control higher than one cell and text wider than its columns. Wrapped
      // lines all start at column 0, whatever the alignment.
      if (window->rect.height() > kCellHeightPixels && align != kSsLeftNoWordWrap &&
          static_cast<int>(shown.size()) > columns) {
        int row = 0;
        std::string_view rest = shown;
        while (!rest.empty() && row < rows) {
          size_t cut = std::min<size_t>(rest.size(), static_cast<size_t>(columns));
          if (cut < rest.size()) {
            // Looks one character past the edge, so a word that just fits is kept whole: with 5
            // columns, "hello world" finds the blank at 5 and cuts after "hello". A word longer
            // than the row has no blank to offer and is split at the edge.
            const size_t blank = rest.substr(0, cut + 1).find_last_of(' ');
            if (blank != std::string_view::npos && blank > 0) {
              cut = blank;
            }
          }
          // The "&" was already taken out of `shown`; another pass could take a remaining one for
          // a mnemonic.
          DrawLabel(dc, window->surface.get(), rest.substr(0, cut), 0, row, columns, false);
          rest.remove_prefix(std::min(rest.size(), cut));
          // Blanks at the break are dropped, so the next row starts with a word.
          while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
          }
          ++row;
        }
      } else {
        const int row = TextRow(*window, window->rect.height());
        if (window->rect.height() <= kCellHeightPixels) {
          ShowOnlyRow(handle, row);
        }
        // Draws from the title rather than `shown`, because DrawLabel needs the "&" to find the
        // letter to underline.
        DrawLabel(dc, window->surface.get(), window->title, column, row, columns - column, prefix);
      }
      EndPaint(handle, paint);
      return 0;
    }
    case kWmEraseBackground:
      FillRect(reinterpret_cast<Hdc>(wparam),
               Rect{0, 0, window->surface->width_pixels(), window->surface->height_pixels()},
               StockObject::kWhiteBrush);
      return 1;
    case kWmGetDlgCode:
      return kDlgcStatic;
    case kWmEnable:
      InvalidateRect(handle, nullptr, true);
      return 0;
    default:
      return DefWindowProc(handle, message, wparam, lparam);
  }
}

// --- Edit boxes ------------------------------------------------------------------------------

struct EditState : internal::ControlState {
  // The control's own text, one byte per cell. The window's title only supplies its first value.
  std::string text;
  // Bounds what typing and kWmSetText let in.
  int limit = kEditDefaultLimit;
  // Caret and anchor are positions between characters, from 0 to the length of the text. When they
  // are equal nothing is selected.
  int caret = 0;
  int anchor = 0;  // the other end of the selection
  int scroll = 0;  // the first character shown
};

int VisibleColumns(const Window& window) {
  // At least 1, so that scrolling always leaves a cell for the caret.
  return std::max(window.surface->columns(), 1);
}

// Scrolls just far enough to show the caret. With 10 columns and scroll 0, a caret at 12 sets
// scroll to 3 and lands in the last cell. Call it after every change of caret or text.
void KeepCaretVisible(Hwnd handle) {
  const Window* window = Find(handle);
  EditState* state = ControlOf<EditState>(handle);
  const int width = VisibleColumns(*window);
  if (state->caret < state->scroll) {
    state->scroll = state->caret;
  } else if (state->caret >= state->scroll + width) {
    state->scroll = state->caret - width + 1;
  }
  state->scroll =
      std::clamp(state->scroll, 0, std::max<int>(static_cast<int>(state->text.size()), 0));
}

// Replaces the selection with `insert`, as much as the limit (and, without automatic
// scrolling, the field's width) lets in.
void ReplaceSelection(Hwnd handle, std::string_view insert) {
  const Window* window = Find(handle);
  EditState* state = ControlOf<EditState>(handle);
  const int start = std::min(state->caret, state->anchor);
  const int end = std::max(state->caret, state->anchor);
  // The selected characters go away, so they count as free room. With limit 5, "abcd" and "bc"
  // selected, 2 characters stay and 3 may come in: inserting "wxyz" gives "awxyd".
  int room = state->limit - (static_cast<int>(state->text.size()) - (end - start));
  if ((window->style & kEsAutoHScroll) == 0) {
    // Without automatic scrolling the whole text must fit beside the caret, which takes one cell
    // at its end: 10 columns hold 9 characters.
    room = std::min(
        room, VisibleColumns(*window) - 1 - (static_cast<int>(state->text.size()) - (end - start)));
  }
  // The room is negative when the limit was lowered below the present length; then nothing goes
  // in, but the selection can still be deleted.
  const std::string_view taken = insert.substr(0, static_cast<size_t>(std::max(room, 0)));
  // Nothing to insert and nothing to delete: the parent gets no change notice.
  if (taken.empty() && start == end) {
    return;
  }
  state->text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), taken);
  state->caret = state->anchor = start + static_cast<int>(taken.size());
  KeepCaretVisible(handle);
  InvalidateRect(handle, nullptr, true);
  // Comes last, when text, caret and scroll agree, because the parent may read the control from
  // its handler.
  Notify(handle, kEnChange);
}

intptr_t EditProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
  if (window->control == nullptr) {
    auto state = std::make_unique<EditState>();
    // Text given when the window was made is cut to the default limit, since no kEmLimitText can
    // have been handled yet.
    state->text = window->title.substr(0, static_cast<size_t>(state->limit));
    window->control = std::move(state);
  }
  EditState* state = ControlOf<EditState>(handle);
  const int length = static_cast<int>(state->text.size());
  const auto move_caret = [&](int to) {
    state->caret = std::clamp(to, 0, length);
    // GetKeyState is negative while the key is down. With Shift held the anchor stays and the
    // selection grows or shrinks; without it the selection collapses to the caret.
    if (GetKeyState(input::kVkShift) >= 0) {
      state->anchor = state->caret;
    }
    KeepCaretVisible(handle);
    InvalidateRect(handle, nullptr, true);
  };
  switch (message) {
    case kWmPaint: {
      PaintStruct paint;
      Hdc dc = BeginPaint(handle, &paint);
      const int row = TextRow(*window, window->rect.height());
      ShowOnlyRow(handle, row);
      const int columns = VisibleColumns(*window);
      FillRect(dc, CellRect(0, row, columns), StockObject::kLightGrayBrush);
      const int start = std::min(state->caret, state->anchor);
      const int end = std::max(state->caret, state->anchor);
      if (Focused(handle) && start != end) {
        // Turns text positions into cells and cuts them to the visible part. A selection from 2 to
        // 8 with scroll 4 and 3 columns fills cells 0 to 2; one scrolled out of sight gives `to`
        // <= `from` and no fill.
        const int from = std::max(start - state->scroll, 0);
        const int to = std::min(end - state->scroll, columns);
        if (to > from) {
          FillRect(dc, CellRect(from, row, to - from), StockObject::kHighlightBrush);
        }
      }
      SetBkMode(dc, BackgroundMode::kTransparent);
      DrawLabel(
          dc, window->surface.get(),
          std::string_view(state->text).substr(std::min<size_t>(state->scroll, state->text.size())),
          0, row, columns, false);
      EndPaint(handle, paint);
      return 0;
    }
    case kWmEraseBackground:
      FillRect(reinterpret_cast<Hdc>(wparam),
               Rect{0, 0, window->surface->width_pixels(), window->surface->height_pixels()},
               StockObject::kWhiteBrush);
      return 1;
    case kWmGetDlgCode:
      return kDlgcWantChars | kDlgcWantArrows;
    case kWmSetText:
      // Replacing the text from outside puts the caret back at the start and sends no kEnChange;
      // only ReplaceSelection does that.
      state->text = TextOf(lparam).substr(0, static_cast<size_t>(state->limit));
      state->caret = state->anchor = 0;
      state->scroll = 0;
      InvalidateRect(handle, nullptr, true);
      return 1;
    case kWmGetTextLength:
      return length;
    case kWmGetText:
      return CopyOut(state->text, wparam, lparam);
    case kEmLimitText:
      // Zero brings back the default, and larger values are capped to fit an int. Text that is
      // already longer is left as it is.
      state->limit = wparam == 0 ? kEditDefaultLimit
                                 : static_cast<int>(std::min<uintptr_t>(wparam, 0x7FFFFFFF));
      return 0;
    case kEmSetSel: {
      const int from = static_cast<int>(static_cast<intptr_t>(wparam));
      const int to = static_cast<int>(lparam);
      // A negative position means the end of the text, so 0 and -1 select everything, with the
      // caret at the end. Positions past the end are pulled back to it.
      state->anchor = std::clamp(from < 0 ? length : from, 0, length);
      state->caret = std::clamp(to < 0 ? length : to, 0, length);
      KeepCaretVisible(handle);
      InvalidateRect(handle, nullptr, true);
      return 0;
    }
    case kEmGetSel:
      // The smaller position comes first, whichever way the selection was made.
      return static_cast<intptr_t>(
          MakeWparam(static_cast<unsigned>(std::min(state->caret, state->anchor)),
                     static_cast<unsigned>(std::max(state->caret, state->anchor))));
    case kWmSetFocus:
    case kWmKillFocus:
    case kWmEnable:
      InvalidateRect(handle, nullptr, true);
      return 0;
    case kWmLButtonDown:
    case kWmLButtonDblClk: {
      SetFocus(handle);
      const int column = XOfLparam(lparam) / kCellWidthPixels;
      // A click past the last character puts the caret at the end, and any selection is dropped.
      state->caret = state->anchor = std::clamp(state->scroll + column, 0, length);
      KeepCaretVisible(handle);
      InvalidateRect(handle, nullptr, true);
      return 0;
    }
    case input::kWmKeyDown:
      switch (wparam) {
        case input::kVkLeft:
          move_caret(state->caret - 1);
          return 0;
        case input::kVkRight:
          move_caret(state->caret + 1);
          return 0;
        case input::kVkHome:
          move_caret(0);
          return 0;
        case input::kVkEnd:
          move_caret(length);
          return 0;
        case input::kVkDelete:
          // With nothing selected, selects the character after the caret so that ReplaceSelection
          // removes it. At the end of the text nothing is selected and the call does nothing.
          if (state->caret == state->anchor && state->caret < length) {
            state->anchor = state->caret + 1;
          }
          ReplaceSelection(handle, "");
          return 0;
        default:
          return 0;
      }
    case input::kWmChar: {
      const auto c = static_cast<unsigned char>(wparam);
      if (c == 8) {
        // Backspace, the mirror of Delete: selects the character before the caret, then removes
        // the selection.
        if (state->caret == state->anchor && state->caret > 0) {
          state->anchor = state->caret - 1;
        }
        ReplaceSelection(handle, "");
      } else if (c >= 0x20 && c != 0x7F) {
        const char typed = static_cast<char>(c);
        ReplaceSelection(handle, std::string_view(&typed, 1));
      }
      return 0;
    }
    default:
      return DefWindowProc(handle, message, wparam, lparam);
  }
}

// --- Scroll bars ----------------------------------------------------------------------------

struct ScrollState : internal::ControlState {
  // The range includes both ends. SetScrollRange stores them as given, even when the minimum is
  // the larger.
  int minimum = 0;
  int maximum = 100;
  // Changed only by SetScrollPos and SetScrollRange; mouse actions just report to the parent,
  // which has to set the new position.
  int position = 0;
  bool dragging = false;
};

// The track's rows lie between the two arrows.
int TrackRows(const Window& window) {
  return std::max(window.surface->rows() - 2, 1);
}

// Spreads the range over the track, rounding down. With 10 rows the track has 8; in the range 0 to
// 100, position 50 gives 1 + 50 * 7 / 100 = row 4, and 100 gives row 8, just above the lower
// arrow.
int ThumbRow(const Window& window, const ScrollState& state) {
  const int track = TrackRows(window);
  // Also keeps the division below from dividing by zero.
  if (state.maximum <= state.minimum) {
    return 1;
  }
  // The product is formed in 64 bits because a wide range times the rows could overflow an int.
  const long long offset = static_cast<long long>(state.position - state.minimum) * (track - 1) /
                           (state.maximum - state.minimum);
  return 1 + static_cast<int>(offset);
}

// The way back from a row to a position: in the range 0 to 100 with 10 rows, row 1 gives 0, row 4
// gives 3 * 100 / 7 = 42 and row 8 gives 100. Rows off the track count as its nearest end, so a
// drag may leave the control.
int PositionOfRow(const Window& window, const ScrollState& state, int row) {
  const int track = TrackRows(window);
  // A track of one row has no distance to measure, and dividing by `track - 1` would divide by
  // zero.
  if (track <= 1) {
    return state.minimum;
  }
  const int offset = std::clamp(row - 1, 0, track - 1);
  return state.minimum + static_cast<int>(static_cast<long long>(offset) *
                                          (state.maximum - state.minimum) / (track - 1));
}

void SendScroll(Hwnd handle, int code, int position) {
  const Window* window = Find(handle);
  SendMessage(window->parent, kWmVScroll,
              MakeWparam(static_cast<unsigned>(code), static_cast<unsigned>(position)),
              static_cast<intptr_t>(handle));
}

intptr_t ScrollBarProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
  if (window->control == nullptr) {
    window->control = std::make_unique<ScrollState>();
  }
  ScrollState* state = ControlOf<ScrollState>(handle);
  switch (message) {
    case kWmPaint: {
      PaintStruct paint;
      Hdc dc = BeginPaint(handle, &paint);
      const int rows = window->surface->rows();
      SelectObject(dc, StockObject::kSystemFont);
      const int thumb = ThumbRow(*window, *state);
      for (int row = 0; row < rows; ++row) {
        char32_t c = kTrack;
        // The arrows take their rows before the thumb is considered, so a bar of two rows shows
        // arrows only.
        if (row == 0) {
          c = kArrowUp;
        } else if (row == rows - 1) {
          c = kArrowDown;
        } else if (row == thumb) {
          c = kThumb;
        }
        window->surface->PutChar(row, 0, c);
      }
      EndPaint(handle, paint);
      return 0;
    }
    case kWmLButtonDown:
    case kWmLButtonDblClk: {
      const int row = YOfLparam(lparam) / kCellHeightPixels;
      const int rows = window->surface->rows();
      const int thumb = ThumbRow(*window, *state);
      // Arrow rows are tested first, in the same order as in painting, so a click acts on what is
      // drawn there.
      if (row <= 0) {
        SendScroll(handle, kSbLineUp, 0);
      } else if (row >= rows - 1) {
        SendScroll(handle, kSbLineDown, 0);
      } else if (row == thumb) {
        state->dragging = true;
        SetCapture(handle);
        // Returns without the end-of-scroll message, which follows when the button is released.
        // The other clicks are complete at once and send it below.
        return 0;
      } else {
        SendScroll(handle, row < thumb ? kSbPageUp : kSbPageDown, 0);
      }
      SendScroll(handle, kSbEndScroll, 0);
      return 0;
    }
    case kWmMouseMove:
      if (state->dragging) {
        // Reports where the thumb would be but leaves `position` alone, so the drawn thumb moves
        // only if the parent calls SetScrollPos.
        SendScroll(handle, kSbThumbTrack,
                   PositionOfRow(*window, *state, YOfLparam(lparam) / kCellHeightPixels));
      }
      return 0;
    case kWmLButtonUp:
      if (state->dragging) {
        state->dragging = false;
        ReleaseCapture();
        const int y = YOfLparam(lparam);
        const int row = y < 0 ? 0 : y / kCellHeightPixels;
        // The final position goes out before the end of the scroll.
        SendScroll(handle, kSbThumbPosition, PositionOfRow(*window, *state, row));
        SendScroll(handle, kSbEndScroll, 0);
      }
      return 0;
    default:
      return DefWindowProc(handle, message, wparam, lparam);
  }
}

// --- Combo boxes ----------------------------------------------------------------------------

struct ComboState : internal::ControlState {
  // Owned copies, so the strings passed to kCbAddString need not outlive the message.
  std::vector<std::string> items;
  // -1 when nothing is selected, otherwise a valid index into `items`; adding, deleting and
  // clearing keep it so, and painting indexes with it unchecked.
  int selection = -1;
  bool dropped = false;
  int cursor = 0;  // the highlighted item while dropped
  int top = 0;     // the first item shown while dropped
};

int ClosedRow(const Window& window) {
  // The rectangle of a combo box may take in the list as well, so its own height would put the row
  // too low.
  return TextRow(window, 12 * 2);  // one edit-box height: 12 dialog units
}

// The rows under the closed field: a surface of 8 rows with the field in row 0 leaves 7. At least
// 1, so paging always moves.
int ListRows(const Window& window) {
  return std::max(window.surface->rows() - ClosedRow(window) - 1, 1);
}

// Opens or closes the list. The surface has room for both field and list all the time; this
// changes how much of it is shown and lifts it above its siblings while open.
void ShowList(Hwnd handle, bool show) {
  Window* window = Find(handle);
  ComboState* state = ControlOf<ComboState>(handle);
  // Callers may close a closed list freely, as losing the focus does, without a second notice to
  // the parent.
  if (state->dropped == show) {
    return;
  }
  state->dropped = show;
  window->above_siblings = show;
  window->first_shown_row = ClosedRow(*window);
  // -1 lifts the limit of one row, so the list under the field shows too.
  window->shown_rows = show ? -1 : 1;
  if (show) {
    state->cursor = std::max(state->selection, 0);
    // Puts the selected item in view, last in the list if it lies far down. With 5 list rows, item
    // 9 gives top 5 and shows 5 to 9; item 2 gives top 0.
    state->top = std::clamp(state->cursor - ListRows(*window) + 1, 0, state->cursor);
    Notify(handle, kCbnDropDown);
  } else {
    Notify(handle, kCbnCloseUp);
    // The list covered parts of the parent, which must be drawn again once it is gone.
    InvalidateRect(window->parent, nullptr, true);
  }
  InvalidateRect(handle, nullptr, true);
}

void Select(Hwnd handle, int index, bool notify) {
  ComboState* state = ControlOf<ComboState>(handle);
  const int count = static_cast<int>(state->items.size());
  if (count == 0) {
    return;
  }
  // Callers pass steps such as `selection - 1` or `selection + rows` without checking them; here
  // they stop at the first or last item. With nothing selected, both Up and Down choose item 0.
  index = std::clamp(index, 0, count - 1);
  // At either end of the list the keys change nothing, and the parent hears nothing.
  if (index == state->selection) {
    return;
  }
  state->selection = index;
  InvalidateRect(handle, nullptr, true);
  if (notify) {
    Notify(handle, kCbnSelChange);
  }
}

// Moves the highlight in the open list and scrolls as little as needed: with 5 rows and top 0,
// going to item 5 sets top to 1. The selection stays until Enter or a click takes the item.
void MoveCursor(Hwnd handle, int to) {
  const Window* window = Find(handle);
  ComboState* state = ControlOf<ComboState>(handle);
  const int count = static_cast<int>(state->items.size());
  if (count == 0) {
    return;
  }
  state->cursor = std::clamp(to, 0, count - 1);
  const int rows = ListRows(*window);
  if (state->cursor < state->top) {
    state->top = state->cursor;
  } else if (state->cursor >= state->top + rows) {
    state->top = state->cursor - rows + 1;
  }
  InvalidateRect(handle, nullptr, true);
}

void PaintCombo(Hwnd handle, Hdc dc) {
  Window* window = Find(handle);
  ComboState* state = ControlOf<ComboState>(handle);
  const int columns = window->surface->columns();
  const int row = ClosedRow(*window);
  FillRect(dc, CellRect(0, row, columns), StockObject::kLightGrayBrush);
  SetBkMode(dc, BackgroundMode::kTransparent);
  if (state->selection >= 0) {
    // While the list is open the highlight belongs to the cursor's row, not to the field.
    if (Focused(handle) && !state->dropped) {
      FillRect(dc,
               CellRect(0, row,
                        std::min<int>(static_cast<int>(state->items[state->selection].size()),
                                      columns - 1)),
               StockObject::kHighlightBrush);
    }
    DrawLabel(dc, window->surface.get(), state->items[state->selection], 0, row, columns - 1,
              false);
  }
  window->surface->PutChar(row, columns - 1, kArrowDown);
  if (!state->dropped) {
    return;
  }
  const int rows = ListRows(*window);
  const int count = static_cast<int>(state->items.size());
  // The bar appears only when items do not fit, and takes the last column from them.
  const bool bar = count > rows;
  const int width = bar ? columns - 1 : columns;
  FillRect(dc, CellRect(0, row + 1, columns, rows), StockObject::kWhiteBrush);
  SelectObject(dc, StockObject::kBlackPen);
  for (int i = 0; i < rows && state->top + i < count; ++i) {
    const int item = state->top + i;
    if (item == state->cursor) {
      FillRect(dc, CellRect(0, row + 1 + i, width), StockObject::kHighlightBrush);
    }
    DrawLabel(dc, window->surface.get(), state->items[item], 0, row + 1 + i, width, false);
  }
  if (bar) {
    SelectObject(dc, StockObject::kSystemFont);
    // The thumb lies between the arrows and follows the cursor, not the first item shown. With 6
    // rows and 11 items, cursor 5 gives 1 + 5 * 3 / 10 = 2 and cursor 10 gives 4, just above the
    // lower arrow. Two rows or fewer have arrows only.
    const int thumb =
        rows <= 2 ? 0 : 1 + (count <= 1 ? 0 : state->cursor * (rows - 3) / (count - 1));
    for (int i = 0; i < rows; ++i) {
      char32_t c = kTrack;
      if (i == 0) {
        c = kArrowUp;
      } else if (i == rows - 1) {
        c = kArrowDown;
      } else if (i == thumb) {
        c = kThumb;
      }
      window->surface->PutChar(row + 1 + i, columns - 1, c);
    }
  }
}

intptr_t ComboProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
  if (window->control == nullptr) {
    window->control = std::make_unique<ComboState>();
    window->first_shown_row = ClosedRow(*window);
    window->shown_rows = 1;
  }
  ComboState* state = ControlOf<ComboState>(handle);
  const int count = static_cast<int>(state->items.size());
  switch (message) {
    case kWmPaint: {
      PaintStruct paint;
      Hdc dc = BeginPaint(handle, &paint);
      PaintCombo(handle, dc);
      EndPaint(handle, paint);
      return 0;
    }
    case kWmEraseBackground:
      FillRect(reinterpret_cast<Hdc>(wparam),
               Rect{0, 0, window->surface->width_pixels(), window->surface->height_pixels()},
               StockObject::kWhiteBrush);
      return 1;
    case kWmGetDlgCode:
      return kDlgcWantArrows | kDlgcWantChars;
    case kCbAddString:
      state->items.push_back(TextOf(lparam));
      InvalidateRect(handle, nullptr, true);
      return count;
    case kCbDeleteString: {
      const auto index = static_cast<int>(static_cast<intptr_t>(wparam));
      if (index < 0 || index >= count) {
        return kCbErr;
      }
      state->items.erase(state->items.begin() + index);
      if (state->selection == index) {
        state->selection = -1;
      } else if (state->selection > index) {
        --state->selection;
      }
      InvalidateRect(handle, nullptr, true);
      return count - 1;
    }
    case kCbResetContent:
      state->items.clear();
      state->selection = -1;
      InvalidateRect(handle, nullptr, true);
      return 0;
    case kCbGetCount:
      return count;
    case kCbGetCurSel:
      return state->selection;
    case kCbSetCurSel: {
      const auto index = static_cast<int>(static_cast<intptr_t>(wparam));
      InvalidateRect(handle, nullptr, true);
      if (index < 0 || index >= count) {
        state->selection = -1;
        return kCbErr;
      }
      state->selection = index;
      return index;
    }
    case kCbGetLbTextLen: {
      const auto index = static_cast<int>(static_cast<intptr_t>(wparam));
      return index < 0 || index >= count ? kCbErr
                                         : static_cast<intptr_t>(state->items[index].size());
    }
    case kCbGetLbText: {
      const auto index = static_cast<int>(static_cast<intptr_t>(wparam));
      if (index < 0 || index >= count || lparam == 0) {
        return kCbErr;
      }
      // The caller's buffer must hold kCbGetLbTextLen + 1 bytes, as the system's callers know.
      const std::string& text = state->items[index];
      std::copy(text.begin(), text.end(), reinterpret_cast<char*>(lparam));
      reinterpret_cast<char*>(lparam)[text.size()] = '\0';
      return static_cast<intptr_t>(text.size());
    }
    case kCbShowDropDown:
      ShowList(handle, wparam != 0);
      return 1;
    case kCbGetDroppedState:
      return state->dropped ? 1 : 0;
    case kWmGetTextLength:
      return state->selection < 0 ? 0
                                  : static_cast<intptr_t>(state->items[state->selection].size());
    case kWmGetText:
      return CopyOut(state->selection < 0 ? std::string() : state->items[state->selection], wparam,
                     lparam);
    case kWmSetFocus:
    case kWmEnable:
      InvalidateRect(handle, nullptr, true);
      return 0;
    case kWmKillFocus:
      ShowList(handle, false);
      InvalidateRect(handle, nullptr, true);
      return 0;
    case kWmLButtonDown:
    case kWmLButtonDblClk: {
      SetFocus(handle);
      const int row = YOfLparam(lparam) / kCellHeightPixels;
      const int closed = ClosedRow(*window);
      if (state->dropped && row > closed) {
        const int item = state->top + row - closed - 1;
        if (item < count) {
          Select(handle, item, true);
        }
      }
      ShowList(handle, !state->dropped && row <= closed);
      return 0;
    }
    case input::kWmSysKeyDown:
      if (wparam == input::kVkDown || wparam == input::kVkUp) {
        ShowList(handle, !state->dropped);
        return 0;
      }
      return DefWindowProc(handle, message, wparam, lparam);
    case kWmMouseWheel: {
      // Each notch is an arrow key: the open list's cursor moves, or the selection.
      const int notches = static_cast<int16_t>(HiWord(wparam)) / 120;
      for (int i = 0; i < std::abs(notches); ++i) {
        SendMessage(handle, input::kWmKeyDown, notches > 0 ? input::kVkUp : input::kVkDown, 0);
      }
      return 0;
    }
    case input::kWmKeyDown: {
      const int rows = ListRows(*window);
      if (wparam == (input::kVkF1 + 3)) {
        ShowList(handle, !state->dropped);
        return 0;
      }
      if (state->dropped) {
        switch (wparam) {
          case input::kVkUp:
            MoveCursor(handle, state->cursor - 1);
            break;
          case input::kVkDown:
            MoveCursor(handle, state->cursor + 1);
            break;
          case input::kVkPrior:
            MoveCursor(handle, state->cursor - rows);
            break;
          case input::kVkNext:
            MoveCursor(handle, state->cursor + rows);
            break;
          case input::kVkHome:
            MoveCursor(handle, 0);
            break;
          case input::kVkEnd:
            MoveCursor(handle, count - 1);
            break;
          case input::kVkReturn:
            Select(handle, state->cursor, true);
            ShowList(handle, false);
            break;
          case input::kVkEscape:
            ShowList(handle, false);
            break;
          default:
            break;
        }
        return 0;
      }
      switch (wparam) {
        case input::kVkUp:
        case input::kVkLeft:
          Select(handle, state->selection - 1, true);
          break;
        case input::kVkDown:
        case input::kVkRight:
          Select(handle, state->selection + 1, true);
          break;
        case input::kVkPrior:
          Select(handle, state->selection - rows, true);
          break;
        case input::kVkNext:
          Select(handle, state->selection + rows, true);
          break;
        case input::kVkHome:
          Select(handle, 0, true);
          break;
        case input::kVkEnd:
          Select(handle, count - 1, true);
          break;
        default:
          break;
      }
      return 0;
    }
    case input::kWmChar: {
      // A letter goes to the next item that starts with it.
      const int c = std::toupper(static_cast<unsigned char>(wparam));
      if (c <= ' ' || count == 0) {
        return 0;
      }
      const int from = state->dropped ? state->cursor : state->selection;
      for (int k = 1; k <= count; ++k) {
        const int item = (from + k + count) % count;
        if (!state->items[item].empty() &&
            std::toupper(static_cast<unsigned char>(state->items[item][0])) == c) {
          if (state->dropped) {
            MoveCursor(handle, item);
          } else {
            Select(handle, item, true);
          }
          break;
        }
      }
      return 0;
    }
    default:
      return DefWindowProc(handle, message, wparam, lparam);
  }
}

// The names IsControlClassName knows. RegisterControlClasses has its own list of the same five, so
// a new control must go into both.
constexpr std::string_view kControlClasses[] = {kButtonClass, kEditClass, kStaticClass,
                                                kComboBoxClass, kScrollBarClass};

}  // namespace

namespace internal {

// Gives the row on which the paint code puts a control's text, so that code outside can line other
// things up with it. An unknown window gives 0.
int ControlTextRow(Hwnd handle) {
  const Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
  if (GetClassName(handle) == kComboBoxClass) {
    return ClosedRow(*window);
  }
  return TextRow(*window, window->rect.height());
}

bool IsControlClassName(std::string_view name) {
  for (std::string_view control : kControlClasses) {
    // The sizes must be compared first, because std::equal reads as many characters from `name` as
    // `control` has. Upper and lower case count as the same.
    if (control.size() == name.size() &&
        std::equal(control.begin(), control.end(), name.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) ==
                 std::toupper(static_cast<unsigned char>(b));
        })) {
      return true;
    }
  }
  return false;
}
}  // namespace internal

// Only names and procedures are tied together here; a control's state comes with its first
// message.
void RegisterControlClasses() {
  const struct {
    std::string_view name;
    WindowProc procedure;
  } classes[] = {{kButtonClass, ButtonProc},
                 {kEditClass, EditProc},
                 {kStaticClass, StaticProc},
                 {kComboBoxClass, ComboProc},
                 {kScrollBarClass, ScrollBarProc}};
  for (const auto& entry : classes) {
    WindowClass window_class;
    window_class.name = std::string(entry.name);
    window_class.procedure = entry.procedure;
    RegisterClass(window_class);  // false when it is there already
  }
}

// Moves the thumb and returns the position before. The parent gets no scroll message, so it can
// call this while handling one without starting another.
int SetScrollPos(Hwnd window, int bar, int position, bool redraw) {
  (void)bar;
  ScrollState* state = ControlOf<ScrollState>(window);
  if (state == nullptr) {
    // ScrollBarProc makes the state before it looks at the message, so even one that asks for
    // nothing will do. If there is still none, the call gives up.
    SendMessage(window, kWmNull, 0, 0);  // makes the control's state
    state = ControlOf<ScrollState>(window);
    if (state == nullptr) {
      return 0;
    }
  }
  const int previous = state->position;
  // std::clamp needs its lower bound first, so a range set the wrong way round is put in order:
  // with 100 to 0, position 150 becomes 100.
  state->position = std::clamp(position, std::min(state->minimum, state->maximum),
                               std::max(state->minimum, state->maximum));
  if (redraw) {
    InvalidateRect(window, nullptr, true);
  }
  return previous;
}

int GetScrollPos(Hwnd window, int bar) {
  (void)bar;
  const ScrollState* state = ControlOf<ScrollState>(window);
  // Before the first message there is no state, and 0 is also the position a new scroll bar starts
  // with.
  return state == nullptr ? 0 : state->position;
}

bool SetScrollRange(Hwnd window, int bar, int minimum, int maximum, bool redraw) {
  (void)bar;
  ScrollState* state = ControlOf<ScrollState>(window);
  if (state == nullptr) {
    SendMessage(window, kWmNull, 0, 0);
    state = ControlOf<ScrollState>(window);
    if (state == nullptr) {
      return false;
    }
  }
  state->minimum = minimum;
  state->maximum = maximum;
  // The old position is pulled into the new range: 80 becomes 50 when the range changes from 0 to
  // 100 to 0 to 50.
  state->position =
      std::clamp(state->position, std::min(minimum, maximum), std::max(minimum, maximum));
  if (redraw) {
    InvalidateRect(window, nullptr, true);
  }
  return true;
}

// Unlike the setters, this does not make missing state: it returns false and leaves both results
// untouched. Neither pointer may be null.
bool GetScrollRange(Hwnd window, int bar, int* minimum, int* maximum) {
  (void)bar;
  const ScrollState* state = ControlOf<ScrollState>(window);
  if (state == nullptr) {
    return false;
  }
  *minimum = state->minimum;
  *maximum = state->maximum;
  return true;
}

int ComboAddString(Hwnd combo, std::string_view text) {
  // A string_view need not end in a NUL, but the message needs one. The copy lives until
  // SendMessage returns, and by then the combo box has its own.
  const std::string copy(text);
  return static_cast<int>(
      SendMessage(combo, kCbAddString, 0, reinterpret_cast<intptr_t>(copy.c_str())));
}

int ComboCount(Hwnd combo) {
  return static_cast<int>(SendMessage(combo, kCbGetCount, 0, 0));
}

int ComboGetCurSel(Hwnd combo) {
  // A window that does not exist must not answer with a number that could pass for an item's
  // index.
  return Find(combo) == nullptr ? static_cast<int>(kCbErr)
                                : static_cast<int>(SendMessage(combo, kCbGetCurSel, 0, 0));
}

int ComboSetCurSel(Hwnd combo, int index) {
  return static_cast<int>(
      SendMessage(combo, kCbSetCurSel, static_cast<uintptr_t>(static_cast<intptr_t>(index)), 0));
}

std::string ComboItemText(Hwnd combo, int index) {
  const intptr_t length = SendMessage(combo, kCbGetLbTextLen, static_cast<uintptr_t>(index), 0);
  // kCbErr is negative: a bad index gives an empty string, which looks the same as an item with no
  // text.
  if (length < 0) {
    return {};
  }
  // One byte more for the NUL that kCbGetLbText writes; the resize below takes it off again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(combo, kCbGetLbText, static_cast<uintptr_t>(index),
              reinterpret_cast<intptr_t>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace platform::ui
