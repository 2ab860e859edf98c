// Push buttons, check boxes, radio buttons and group boxes: the "BUTTON" class (controls.h).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/controls_internal.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::CellRect;
using internal::ControlOf;
using internal::DrawLabel;
using internal::Find;
using internal::Focused;
using internal::Notify;
using internal::ShowOnlyRow;
using internal::TextRow;
using internal::Window;

namespace {

struct ButtonState : internal::ControlState {
  unsigned check = kBstUnchecked;
  bool pressed = false;
};

uint32_t ButtonType(const Window& window) {
  return window.style & 0x0F;
}

void PaintButton(Hwnd handle, Hdc dc) {
  Window* window = Find(handle);
  ButtonState* state = ControlOf<ButtonState>(handle);
  Surface* surface = window->surface.get();
  const int columns = surface->columns();
  const int rows = surface->rows();
  const uint32_t type = ButtonType(*window);
  const int row = TextRow(*window, window->rect.height());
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
      ShowOnlyRow(handle, row);
      // One cell for the box, so that the label fits where the system's narrow glyph does.
      surface->PutChar(row, 0, radio ? (on ? U'\u25CF' : U'\u25CB') : (on ? U'\u2612' : U'\u2610'));
      if (Focused(handle)) {
        int mnemonic = -1;
        const std::string shown = internal::StripMnemonic(window->title, &mnemonic);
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
      if (rows >= 3) {
        const Rect frame{0, 0, columns * kCellWidthPixels, rows * kCellHeightPixels};
        FillRect(dc, frame, StockObject::kLightGrayBrush);
        if (is_default) {
          // A double frame marks the default button.
          SelectObject(dc, StockObject::kSystemFont);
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
  auto first = self;
  while (first != siblings.begin() && (Find(*first)->style & kWsGroup) == 0) {
    --first;
  }
  for (auto it = first; it != siblings.end(); ++it) {
    if (it != first && (Find(*it)->style & kWsGroup) != 0) {
      break;
    }
    const Window* other = Find(*it);
    const uint32_t type = ButtonType(*other);
    if (GetClassName(*it) == kButtonClass &&
        (type == kBsRadioButton || type == kBsAutoRadioButton)) {
      SendMessage(*it, kBmSetCheck, *it == handle ? kBstChecked : kBstUnchecked, 0);
    }
  }
}

void ClickButton(Hwnd handle) {
  const Window* window = Find(handle);
  ButtonState* state = ControlOf<ButtonState>(handle);
  switch (ButtonType(*window)) {
    case kBsGroupBox:
      return;
    case kBsAutoCheckBox:
      SendMessage(handle, kBmSetCheck, state->check == kBstChecked ? kBstUnchecked : kBstChecked,
                  0);
      break;
    case kBsAutoRadioButton:
      CheckInGroup(handle);
      break;
    default:
      break;
  }
  Notify(handle, kBnClicked);
}

intptr_t ButtonProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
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
      return 1;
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
      if (state->check != wparam) {
        state->check = static_cast<unsigned>(wparam);
        InvalidateRect(handle, nullptr, true);
      }
      return 0;
    case kBmSetStyle:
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
      SetCapture(handle);
      InvalidateRect(handle, nullptr, true);
      return 0;
    case kWmLButtonUp: {
      if (!state->pressed) {
        return 0;
      }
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

// The window system finds the class here by its name (the library holds this file, so the
// registration runs as it loads).
const internal::ControlClassRegistration kRegistration({kButtonClass, ButtonProc});

}  // namespace

}  // namespace platform::ui
