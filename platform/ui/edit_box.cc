// Single-line edit boxes: the "EDIT" class (controls.h).
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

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
using internal::Notify;
using internal::ShowOnlyRow;
using internal::TextOf;
using internal::TextRow;
using internal::Window;

namespace {

struct EditState : internal::ControlState {
  std::string text;
  int limit = kEditDefaultLimit;
  int caret = 0;
  int anchor = 0;  // the other end of the selection
  int scroll = 0;  // the first character shown
};

int VisibleColumns(const Window& window) {
  return std::max(window.surface->columns(), 1);
}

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
  int room = state->limit - (static_cast<int>(state->text.size()) - (end - start));
  if ((window->style & kEsAutoHScroll) == 0) {
    room = std::min(
        room, VisibleColumns(*window) - 1 - (static_cast<int>(state->text.size()) - (end - start)));
  }
  const std::string_view taken = insert.substr(0, static_cast<size_t>(std::max(room, 0)));
  if (taken.empty() && start == end) {
    return;
  }
  state->text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), taken);
  state->caret = state->anchor = start + static_cast<int>(taken.size());
  KeepCaretVisible(handle);
  InvalidateRect(handle, nullptr, true);
  Notify(handle, kEnChange);
}

intptr_t EditProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
  if (window->control == nullptr) {
    auto state = std::make_unique<EditState>();
    state->text = window->title.substr(0, static_cast<size_t>(state->limit));
    window->control = std::move(state);
  }
  EditState* state = ControlOf<EditState>(handle);
  const int length = static_cast<int>(state->text.size());
  const auto move_caret = [&](int to) {
    state->caret = std::clamp(to, 0, length);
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
      state->limit = wparam == 0 ? kEditDefaultLimit
                                 : static_cast<int>(std::min<uintptr_t>(wparam, 0x7FFFFFFF));
      return 0;
    case kEmSetSel: {
      const int from = static_cast<int>(static_cast<intptr_t>(wparam));
      const int to = static_cast<int>(lparam);
      state->anchor = std::clamp(from < 0 ? length : from, 0, length);
      state->caret = std::clamp(to < 0 ? length : to, 0, length);
      KeepCaretVisible(handle);
      InvalidateRect(handle, nullptr, true);
      return 0;
    }
    case kEmGetSel:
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

// The window system finds the class here by its name (the library holds this file, so the
// registration runs as it loads).
const internal::ControlClassRegistration kRegistration({kEditClass, EditProc});

}  // namespace

}  // namespace platform::ui
