// Drop-down lists: the "COMBOBOX" class (controls.h).
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/controls_internal.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::CellRect;
using internal::ControlOf;
using internal::CopyOut;
using internal::DrawLabel;
using internal::Find;
using internal::Focused;
using internal::kArrowDown;
using internal::kArrowUp;
using internal::kThumb;
using internal::kTrack;
using internal::Notify;
using internal::TextOf;
using internal::TextRow;
using internal::Window;

namespace {

struct ComboState : internal::ControlState {
  std::vector<std::string> items;
  int selection = -1;
  bool dropped = false;
  int cursor = 0;  // the highlighted item while dropped
  int top = 0;     // the first item shown while dropped
};

int ClosedRow(const Window& window) {
  return TextRow(window, 12 * 2);  // one edit-box height: 12 dialog units
}

int ListRows(const Window& window) {
  return std::max(window.surface->rows() - ClosedRow(window) - 1, 1);
}

void ShowList(Hwnd handle, bool show) {
  Window* window = Find(handle);
  ComboState* state = ControlOf<ComboState>(handle);
  if (state->dropped == show) {
    return;
  }
  state->dropped = show;
  window->above_siblings = show;
  window->first_shown_row = ClosedRow(*window);
  window->shown_rows = show ? -1 : 1;
  if (show) {
    state->cursor = std::max(state->selection, 0);
    state->top = std::clamp(state->cursor - ListRows(*window) + 1, 0, state->cursor);
    Notify(handle, kCbnDropDown);
  } else {
    Notify(handle, kCbnCloseUp);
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
  index = std::clamp(index, 0, count - 1);
  if (index == state->selection) {
    return;
  }
  state->selection = index;
  InvalidateRect(handle, nullptr, true);
  if (notify) {
    Notify(handle, kCbnSelChange);
  }
}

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

// The window system finds the class here by its name (the library holds this file, so the
// registration runs as it loads).
const internal::ControlClassRegistration kRegistration({kComboBoxClass, ComboProc, ClosedRow});

}  // namespace

int ComboAddString(Hwnd combo, std::string_view text) {
  const std::string copy(text);
  return static_cast<int>(
      SendMessage(combo, kCbAddString, 0, reinterpret_cast<intptr_t>(copy.c_str())));
}

int ComboCount(Hwnd combo) {
  return static_cast<int>(SendMessage(combo, kCbGetCount, 0, 0));
}

int ComboGetCurSel(Hwnd combo) {
  return Find(combo) == nullptr ? static_cast<int>(kCbErr)
                                : static_cast<int>(SendMessage(combo, kCbGetCurSel, 0, 0));
}

int ComboSetCurSel(Hwnd combo, int index) {
  return static_cast<int>(
      SendMessage(combo, kCbSetCurSel, static_cast<uintptr_t>(static_cast<intptr_t>(index)), 0));
}

std::string ComboItemText(Hwnd combo, int index) {
  const intptr_t length = SendMessage(combo, kCbGetLbTextLen, static_cast<uintptr_t>(index), 0);
  if (length < 0) {
    return {};
  }
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(combo, kCbGetLbText, static_cast<uintptr_t>(index),
              reinterpret_cast<intptr_t>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace platform::ui
