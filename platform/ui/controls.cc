#include "platform/ui/controls.h"

#include <algorithm>
#include <string>

#include "platform/ui/controls_internal.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {
namespace internal {

bool Focused(Hwnd handle) {
  return GetFocus() == handle;
}

int TextRow(const Window& window, int height) {
  if (window.text_row >= 0 && window.text_row < window.surface->rows()) {
    return window.text_row;
  }
  const int top = window.rect.top;
  const int first =
      top >= 0 ? top / kCellHeightPixels : -((-top + kCellHeightPixels - 1) / kCellHeightPixels);
  const int middle = top + std::max(height, 1) / 2;
  const int row = (middle >= 0 ? middle / kCellHeightPixels : -1) - first;
  return std::clamp(row, 0, std::max(window.surface->rows() - 1, 0));
}

void DrawLabel(Hdc dc, Surface* surface, std::string_view text, int column, int row, int width,
               bool prefix) {
  int mnemonic = -1;
  const std::string shown = prefix ? StripMnemonic(text, &mnemonic) : std::string(text);
  const int n = std::min<int>(static_cast<int>(shown.size()), std::max(width, 0));
  if (n <= 0) {
    return;
  }
  SelectObject(dc, StockObject::kAnsiFixedFont);
  const Rect rect{column * kCellWidthPixels, row * kCellHeightPixels,
                  (column + n) * kCellWidthPixels, (row + 1) * kCellHeightPixels};
  DrawText(dc, std::string_view(shown).substr(0, n), rect, kDtLeft | kDtSingleLine);
  if (mnemonic >= 0 && mnemonic < n) {
    surface->Underline(row, column + mnemonic);
  }
}

void ShowOnlyRow(Hwnd handle, int row) {
  Window* window = Find(handle);
  window->first_shown_row = row;
  window->shown_rows = 1;
}

Rect CellRect(int column, int row, int columns, int rows) {
  return Rect{column * kCellWidthPixels, row * kCellHeightPixels,
              (column + columns) * kCellWidthPixels, (row + rows) * kCellHeightPixels};
}

void Notify(Hwnd control, unsigned code) {
  const Window* window = Find(control);
  if (window == nullptr || !window->is_child()) {
    return;
  }
  SendMessage(window->parent, kWmCommand, MakeWparam(static_cast<unsigned>(window->id), code),
              static_cast<intptr_t>(control));
}

std::string TextOf(intptr_t lparam) {
  return lparam == 0 ? std::string() : std::string(reinterpret_cast<const char*>(lparam));
}

intptr_t CopyOut(const std::string& text, uintptr_t size, intptr_t buffer) {
  if (size == 0 || buffer == 0) {
    return 0;
  }
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::copy_n(text.data(), n, reinterpret_cast<char*>(buffer));
  reinterpret_cast<char*>(buffer)[n] = '\0';
  return static_cast<intptr_t>(n);
}

int ControlTextRow(Hwnd handle) {
  const Window* window = Find(handle);
  if (window == nullptr) {
    return 0;
  }
  for (const ControlClass& control : ControlClasses()) {
    if (control.text_row != nullptr && window->window_class.name == control.name) {
      return control.text_row(*window);
    }
  }
  return TextRow(*window, window->rect.height());
}

}  // namespace internal

void RegisterControlClasses() {
  internal::RegisterControlWindowClasses();
}

}  // namespace platform::ui
