// The window system's painting: device contexts, update regions, drawing, pens and brushes (ui.h).
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::ClientRect;
using internal::Find;
using internal::LiveContext;
using internal::RefreshTerminal;
using internal::State;
using internal::Window;

// --- Painting --------------------------------------------------------------------------------

Hdc GetDC(Hwnd handle) {
  if (Find(handle) == nullptr) {
    return nullptr;
  }
  auto dc = std::make_unique<DeviceContext>();
  dc->window = handle;
  State().contexts.push_back(std::move(dc));
  return State().contexts.back().get();
}

void ReleaseDC(Hwnd handle, Hdc dc) {
  auto& contexts = State().contexts;
  const auto it =
      std::find_if(contexts.begin(), contexts.end(),
                   [dc](const std::unique_ptr<DeviceContext>& c) { return c.get() == dc; });
  if (it != contexts.end()) {
    contexts.erase(it);
  }
  if (State().on_terminal == handle) {
    RefreshTerminal();
  }
}

Hdc BeginPaint(Hwnd handle, PaintStruct* paint) {
  Window* window = Find(handle);
  if (window == nullptr) {
    *paint = PaintStruct{};
    return nullptr;
  }
  paint->dc = GetDC(handle);
  paint->paint = window->needs_paint ? window->update : ClientRect(*window);
  paint->erase = false;
  const bool erase = window->needs_erase;
  window->needs_paint = false;
  window->needs_erase = false;
  window->update = Rect{};
  const Rect clip = paint->paint;
  window->surface->SetClip(&clip);
  if (erase) {
    paint->erase =
        SendMessage(handle, kWmEraseBackground, reinterpret_cast<uintptr_t>(paint->dc), 0) == 0;
  }
  return paint->dc;
}

void EndPaint(Hwnd handle, const PaintStruct& paint) {
  if (Window* window = Find(handle)) {
    window->surface->SetClip(nullptr);
  }
  ReleaseDC(handle, paint.dc);
}

namespace {
Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) {
    return b;
  }
  if (b.empty()) {
    return a;
  }
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}
Rect Intersect(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  return r.empty() ? Rect{} : r;
}
}  // namespace

bool InvalidateRect(Hwnd handle, const Rect* rect, bool erase) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  const Rect client = ClientRect(*window);
  const Rect marked = rect == nullptr ? client : Intersect(*rect, client);
  if (marked.empty() && rect != nullptr) {
    return true;
  }
  window->update = window->needs_paint ? Union(window->update, marked) : marked;
  window->needs_paint = true;
  window->needs_erase = window->needs_erase || erase;
  return true;
}

bool ValidateRect(Hwnd handle, const Rect* rect) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  if (rect == nullptr ||
      (window->needs_paint && Intersect(*rect, window->update) == window->update)) {
    window->needs_paint = false;
    window->needs_erase = false;
    window->update = Rect{};
  }
  return true;
}

bool GetUpdateRect(Hwnd handle, Rect* rect) {
  const Window* window = Find(handle);
  if (window == nullptr || !window->needs_paint) {
    if (rect != nullptr) {
      *rect = Rect{};
    }
    return false;
  }
  if (rect != nullptr) {
    *rect = window->update;
  }
  return true;
}

bool ScrollWindow(Hwnd handle, int dx, int dy, const Rect* scroll, const Rect* clip) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  (void)dx;  // our windows scroll vertically only
  const Rect client = ClientRect(*window);
  const Rect area = scroll == nullptr ? client : *scroll;
  const Rect limit = clip == nullptr ? client : Intersect(*clip, client);
  window->surface->Scroll(area, dy, limit);
  // The strip the move uncovered waits for painting.
  Rect uncovered = Intersect(area, limit);
  if (dy > 0) {
    uncovered.bottom = std::min(uncovered.bottom, uncovered.top + dy);
  } else if (dy < 0) {
    uncovered.top = std::max(uncovered.top, uncovered.bottom + dy);
  }
  if (!uncovered.empty()) {
    InvalidateRect(handle, &uncovered, true);
  }
  return true;
}

bool UpdateWindow(Hwnd handle) {
  Window* window = Find(handle);
  if (window == nullptr) {
    return false;
  }
  if (window->needs_paint) {
    SendMessage(handle, kWmPaint, 0, 0);
  }
  return true;
}

StockObject SelectObject(Hdc dc, StockObject object) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr) {
    return object;
  }
  switch (object) {
    case StockObject::kBlackPen:
    case StockObject::kWhitePen:
    case StockObject::kNullPen:
    case StockObject::kGrayPen:
      return std::exchange(context->pen, object);
    case StockObject::kSystemFont:
    case StockObject::kSystemFixedFont:
    case StockObject::kAnsiFixedFont:
      return std::exchange(context->font, object);
    default:
      return std::exchange(context->brush, object);
  }
}

BackgroundMode SetBkMode(Hdc dc, BackgroundMode mode) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr) {
    return mode;
  }
  return std::exchange(context->background_mode, mode);
}

void FillRect(Hdc dc, const Rect& rect, StockObject brush) {
  if (DeviceContext* context = LiveContext(dc)) {
    Find(context->window)->surface->FillRect(rect, brush);
  }
}

void Rectangle(Hdc dc, int left, int top, int right, int bottom) {
  if (DeviceContext* context = LiveContext(dc)) {
    Find(context->window)
        ->surface->Rectangle(Rect{left, top, right, bottom}, context->pen, context->brush);
  }
}

int DrawText(Hdc dc, std::string_view text, const Rect& rect, uint32_t format) {
  DeviceContext* context = LiveContext(dc);
  if (context == nullptr) {
    return 0;
  }
  Find(context->window)
      ->surface->DrawText(text, rect, format, context->background_mode, context->font);
  if ((format & kDtSingleLine) != 0) {
    return kCellHeightPixels;
  }
  return static_cast<int>(std::count(text.begin(), text.end(), '\n') + 1) * kCellHeightPixels;
}

namespace internal {

void PaintPending() {
  // Repeats until nothing waits: painting may mark more (a parent's erase, a child's state).
  for (int round = 0; round < 8; ++round) {
    bool painted = false;
    std::vector<Hwnd> order;
    for (const auto& [handle, window] : State().windows) {
      order.push_back(handle);
    }
    // Parents before children: a parent's erase must not wipe a child painted before it.
    std::stable_sort(order.begin(), order.end(), [](Hwnd a, Hwnd b) {
      int depth_a = 0;
      int depth_b = 0;
      for (const Window* w = Find(a); w != nullptr && w->is_child(); w = Find(w->parent)) {
        ++depth_a;
      }
      for (const Window* w = Find(b); w != nullptr && w->is_child(); w = Find(w->parent)) {
        ++depth_b;
      }
      return depth_a < depth_b;
    });
    for (Hwnd handle : order) {
      Window* window = Find(handle);
      if (window != nullptr && window->needs_paint && IsWindowVisible(handle)) {
        SendMessage(handle, kWmPaint, 0, 0);
        if (Window* after = Find(handle); after != nullptr && after->needs_paint) {
          // A procedure that does not validate must not loop for ever.
          ValidateRect(handle, nullptr);
        }
        painted = true;
      }
    }
    if (!painted) {
      return;
    }
  }
}

}  // namespace internal

// --- Pens, brushes and colours --------------------------------------------------------------

namespace {

std::map<Hgdiobj, StockObject>& GdiObjects() {
  static std::map<Hgdiobj, StockObject> objects;
  return objects;
}

Hgdiobj NextGdiHandle() {
  static Hgdiobj next = 1;
  return next++;
}

bool IsGrey(Colour colour) {
  const int r = colour & 0xFF;
  const int g = (colour >> 8) & 0xFF;
  const int b = (colour >> 16) & 0xFF;
  return std::abs(r - g) < 24 && std::abs(g - b) < 24 && std::abs(r - b) < 24;
}

int Level(Colour colour) {
  return static_cast<int>(((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF)) / 3);
}

}  // namespace

Colour GetSysColor(int index) {
  switch (index) {
    case kColorWindow:
    case kColorHighlightText:
      return Rgb(255, 255, 255);
    case kColorHighlight:
      return Rgb(0, 0, 128);
    case kColorBtnFace:
      return Rgb(192, 192, 192);
    case kColorBtnShadow:
      return Rgb(128, 128, 128);
    default:
      return Rgb(0, 0, 0);
  }
}

Hgdiobj CreatePen(int style, int width, Colour colour) {
  (void)style;
  (void)width;
  StockObject pen = StockObject::kBlackPen;
  if (IsGrey(colour)) {
    const int level = Level(colour);
    pen = level >= 224  ? StockObject::kWhitePen
          : level >= 64 ? StockObject::kGrayPen
                        : StockObject::kBlackPen;
  }
  const Hgdiobj handle = NextGdiHandle();
  GdiObjects()[handle] = pen;
  return handle;
}

Hgdiobj CreateSolidBrush(Colour colour) {
  StockObject brush = StockObject::kHighlightBrush;
  if (IsGrey(colour)) {
    const int level = Level(colour);
    brush = level >= 224   ? StockObject::kWhiteBrush
            : level >= 160 ? StockObject::kLightGrayBrush
            : level >= 96  ? StockObject::kGrayBrush
            : level >= 32  ? StockObject::kDarkGrayBrush
                           : StockObject::kBlackBrush;
  }
  const Hgdiobj handle = NextGdiHandle();
  GdiObjects()[handle] = brush;
  return handle;
}

bool DeleteObject(Hgdiobj object) {
  return GdiObjects().erase(object) != 0;
}

StockObject ShadeOf(Hgdiobj object) {
  const auto it = GdiObjects().find(object);
  return it == GdiObjects().end() ? StockObject::kNullBrush : it->second;
}

StockObject SelectObject(Hdc dc, Hgdiobj object) {
  const auto it = GdiObjects().find(object);
  if (it == GdiObjects().end() || LiveContext(dc) == nullptr) {
    return StockObject::kNullBrush;
  }
  return SelectObject(dc, it->second);
}

void FillRect(Hdc dc, const Rect& rect, Hgdiobj brush) {
  const auto it = GdiObjects().find(brush);
  if (it != GdiObjects().end()) {
    FillRect(dc, rect, it->second);
  }
}

void MoveTo(Hdc dc, int x, int y) {
  if (DeviceContext* context = LiveContext(dc)) {
    context->x = x;
    context->y = y;
  }
}

void LineTo(Hdc dc, int x, int y) {
  if (DeviceContext* context = LiveContext(dc)) {
    Find(context->window)->surface->Line(context->x, context->y, x, y, context->pen);
    context->x = x;
    context->y = y;
  }
}

}  // namespace platform::ui
