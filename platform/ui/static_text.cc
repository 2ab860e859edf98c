// Static texts: the "STATIC" class (controls.h).
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/controls_internal.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::DrawLabel;
using internal::Find;
using internal::ShowOnlyRow;
using internal::TextRow;
using internal::Window;

namespace {

intptr_t StaticProc(Hwnd handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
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
      if (window->rect.height() > kCellHeightPixels && align != kSsLeftNoWordWrap &&
          static_cast<int>(shown.size()) > columns) {
        int row = 0;
        std::string_view rest = shown;
        while (!rest.empty() && row < rows) {
          size_t cut = std::min<size_t>(rest.size(), static_cast<size_t>(columns));
          if (cut < rest.size()) {
            const size_t blank = rest.substr(0, cut + 1).find_last_of(' ');
            if (blank != std::string_view::npos && blank > 0) {
              cut = blank;
            }
          }
          DrawLabel(dc, window->surface.get(), rest.substr(0, cut), 0, row, columns, false);
          rest.remove_prefix(std::min(rest.size(), cut));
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

// The window system finds the class here by its name (the library holds this file, so the
// registration runs as it loads).
const internal::ControlClassRegistration kRegistration({kStaticClass, StaticProc});

}  // namespace

}  // namespace platform::ui
