#include "engine/core/status_window.h"

#include <algorithm>

#include "engine/core/text.h"
#include "platform/ui/ui.h"

namespace core {
namespace {

namespace ui = platform::ui;

constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 130;
constexpr int kMargin = 5;
// The bar's rectangle: 30 pixels high, its bottom 5 pixels above the client area's.
constexpr int kBarTopAboveBottom = 35;

constexpr char kStatusText[] =
    "Spanish to English Translator 1.0\n"
    "Rule-based machine translation";

ui::Hwnd status_window = ui::kNoWindow;

// For a client area of 320 x 112 this gives left 5, top 77, right 315, bottom 107.
ui::Rect ProgressRect(const ui::Rect& client) {
  return ui::Rect{client.left + kMargin, client.bottom - kBarTopAboveBottom, client.right - kMargin,
                  client.bottom - kMargin};
}

}  // namespace

bool CreateStatusWindow() {
  ui::WindowClass window_class;
  window_class.name = "LOR";
  window_class.style = ui::kCsHRedraw | ui::kCsVRedraw;
  window_class.background = ui::StockObject::kWhiteBrush;
  // A second run in the same process finds the class already registered, which is as good.
  ui::RegisterClass(window_class);

  // On a 640 x 480 screen the corner is (160, 175). The size is that of the whole window, caption
  // included, so the client area is lower than 130.
  const int left = (ui::GetSystemMetrics(ui::kSmCxScreen) - kWindowWidth) / 2;
  const int top = (ui::GetSystemMetrics(ui::kSmCyScreen) - kWindowHeight) / 2;
  const ui::Hwnd window =
      ui::CreateWindow("LOR", "LOR", ui::kWsPopup | ui::kWsCaption | ui::kWsVisible, left, top,
                       kWindowWidth, kWindowHeight, ui::kNoWindow);
  if (window == ui::kNoWindow) {
    return false;
  }
  // Set only on success, so a failed creation leaves the previous handle in place.
  status_window = window;
  ui::FlashWindow(window, true);
  ui::SetCursor(ui::Cursor::kWait);
  return true;
}

void PaintStatusWindow() {
  // Invalidating with erase and updating at once makes the background fill happen now, before the
  // drawing below; a later erase would wipe it out.
  ui::InvalidateRect(status_window, nullptr, true);
  ui::UpdateWindow(status_window);
  ui::Hdc dc = ui::GetDC(status_window);
  if (dc == nullptr) {
    return;
  }
  ui::Rect client;
  ui::GetClientRect(status_window, &client);
  ui::SelectObject(dc, ui::StockObject::kSystemFont);
  const ui::Rect text_rect{client.left + kMargin, client.top + kMargin, client.right - kMargin,
                           client.bottom};
  ui::DrawText(dc, kStatusText, text_rect, ui::kDtLeft | ui::kDtTop);
  const ui::Rect bar = ProgressRect(client);
  ui::Rectangle(dc, bar.left, bar.top, bar.right, bar.bottom);
  ui::ReleaseDC(status_window, dc);
}

void DrawProgress(int percent) {
  ui::Hdc dc = ui::GetDC(status_window);
  if (dc == nullptr) {
    return;
  }
  percent = std::clamp(percent, 0, 100);
  ui::Rect client;
  ui::GetClientRect(status_window, &client);
  const ui::Rect bar = ProgressRect(client);
  // One pixel in from each side, so the fills never touch the frame: a bar of 5 to 315 leaves 6 to
  // 314, 308 pixels.
  const ui::Rect inner{bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1};
  // Multiplying before dividing keeps the precision: at 50, 6 + 308 * 50 / 100 = 160. At 0 the
  // grey part is empty, and at 100 the split equals the right edge.
  const int split = inner.left + (inner.right - inner.left) * percent / 100;
  ui::FillRect(dc, ui::Rect{inner.left, inner.top, split, inner.bottom},
               ui::StockObject::kLightGrayBrush);
  // The column at the split itself is left as it was, as the bar has always been drawn.
  if (split < inner.right) {
    // Also wipes what an earlier, higher percentage and its label left on this side.
    ui::FillRect(dc, ui::Rect{split + 1, inner.top, inner.right, inner.bottom},
                 ui::StockObject::kWhiteBrush);
  }
  // Keeps the grey and white fills visible behind the label's characters.
  ui::SetBkMode(dc, ui::BackgroundMode::kTransparent);
  const Text label = IntToText(percent) + "%";
  ui::DrawText(dc, label.view(), inner, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine);
  ui::ReleaseDC(status_window, dc);
}

}  // namespace core
