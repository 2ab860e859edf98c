// Inside the platform: what the controls (one file each, controls.cc for what they share) draw
// and tell with. Nothing outside the controls includes this.
#ifndef PLATFORM_UI_CONTROLS_INTERNAL_H_
#define PLATFORM_UI_CONTROLS_INTERNAL_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/surface.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui::internal {

// Characters the controls draw, in Windows-1252 (the fixed ANSI font) or code page 437.
inline constexpr char32_t kArrowUp = U'\u2191';
inline constexpr char32_t kArrowDown = U'\u2193';
inline constexpr char32_t kTrack = U'\u2591';
inline constexpr char32_t kThumb = U'\u2588';

bool Focused(Hwnd handle);
// The row of a single-line control: the one that holds the middle of its rectangle (for a
// combo box, the middle of its closed part, one edit-box height), unless the dialog aligned it.
int TextRow(const Window& window, int height);
// Draws `text` (ANSI, "&" marking the mnemonic) at cell (column, row) of the control, cut at
// `width` cells; the mnemonic letter underlined.
void DrawLabel(Hdc dc, Surface* surface, std::string_view text, int column, int row, int width,
               bool prefix = true);
// A single-line control shows its text row only.
void ShowOnlyRow(Hwnd handle, int row);
Rect CellRect(int column, int row, int columns, int rows = 1);
// Tells the control's parent (kWmCommand with the control's id and `code`).
void Notify(Hwnd control, unsigned code);
// A message's NUL-terminated text, and a text copied into a caller's buffer of `size` bytes.
std::string TextOf(intptr_t lparam);
intptr_t CopyOut(const std::string& text, uintptr_t size, intptr_t buffer);

}  // namespace platform::ui::internal

#endif  // PLATFORM_UI_CONTROLS_INTERNAL_H_
