// Vertical scroll bars: the "SCROLLBAR" class, and a window's own bar (controls.h).
#include <algorithm>
#include <memory>

#include "platform/ui/controls.h"
#include "platform/ui/controls_internal.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::ControlOf;
using internal::Find;
using internal::kArrowDown;
using internal::kArrowUp;
using internal::kThumb;
using internal::kTrack;
using internal::Window;

namespace {

struct ScrollState : internal::ControlState {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
  bool dragging = false;
};

// The track's rows lie between the two arrows.
int TrackRows(const Window& window) {
  return std::max(window.surface->rows() - 2, 1);
}

int ThumbRow(const Window& window, const ScrollState& state) {
  const int track = TrackRows(window);
  if (state.maximum <= state.minimum) {
    return 1;
  }
  const long long offset = static_cast<long long>(state.position - state.minimum) * (track - 1) /
                           (state.maximum - state.minimum);
  return 1 + static_cast<int>(offset);
}

int PositionOfRow(const Window& window, const ScrollState& state, int row) {
  const int track = TrackRows(window);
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
      if (row <= 0) {
        SendScroll(handle, kSbLineUp, 0);
      } else if (row >= rows - 1) {
        SendScroll(handle, kSbLineDown, 0);
      } else if (row == thumb) {
        state->dragging = true;
        SetCapture(handle);
        return 0;
      } else {
        SendScroll(handle, row < thumb ? kSbPageUp : kSbPageDown, 0);
      }
      SendScroll(handle, kSbEndScroll, 0);
      return 0;
    }
    case kWmMouseMove:
      if (state->dragging) {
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
        SendScroll(handle, kSbThumbPosition, PositionOfRow(*window, *state, row));
        SendScroll(handle, kSbEndScroll, 0);
      }
      return 0;
    default:
      return DefWindowProc(handle, message, wparam, lparam);
  }
}

// The window system finds the class here by its name (the library holds this file, so the
// registration runs as it loads).
const internal::ControlClassRegistration kRegistration({kScrollBarClass, ScrollBarProc});

}  // namespace

int SetScrollPos(Hwnd window, int bar, int position, bool redraw) {
  (void)bar;
  ScrollState* state = ControlOf<ScrollState>(window);
  if (state == nullptr) {
    SendMessage(window, kWmNull, 0, 0);  // makes the control's state
    state = ControlOf<ScrollState>(window);
    if (state == nullptr) {
      return 0;
    }
  }
  const int previous = state->position;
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
  state->position =
      std::clamp(state->position, std::min(minimum, maximum), std::max(minimum, maximum));
  if (redraw) {
    InvalidateRect(window, nullptr, true);
  }
  return true;
}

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

}  // namespace platform::ui
