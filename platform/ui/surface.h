// What a window's client area shows, kept in two forms: the list of drawing calls with their
// pixel geometry (for tests where geometry matters: a bar's split, a centred text), and a grid
// of character cells (for tests that read a screen, and for the terminal back end, which shows
// the grid). A cell is 8 pixels wide and 16 pixels high; the system font draws one character
// per cell, so pixel and dialog-unit layouts map onto text rows and columns.
//
// Cell rules: a fill paints every cell whose centre pixel lies in its rectangle and clears the
// cell's character; a rectangle frames the cells its edge pixels fall in with box-drawing
// characters and fills the cells inside; a text's characters go into the cells that hold their
// top-left pixels, clipped to the text's rectangle and the grid. A horizontal or vertical line
// draws box-drawing strokes in the cells its pixels fall in (a horizontal line in the top
// quarter of a row: in the row above), joined where lines meet, behind any character already
// drawn there; a line in the white or the null pen is only recorded (it would not show on the
// cell screen). While a
// clip rectangle is set (the update region of a paint), cells outside it are left as they are.
//
// Fonts: the system font and the fixed system font draw code page 437 bytes; the fixed ANSI
// font draws Windows-1252 bytes (the editors' texts). Cells hold the Unicode character shown.
#ifndef PLATFORM_UI_SURFACE_H_
#define PLATFORM_UI_SURFACE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

inline constexpr int kCellWidthPixels = 8;
inline constexpr int kCellHeightPixels = 16;

// A rectangle in pixels; `right` and `bottom` are exclusive, as in every painting call.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Stock drawing objects: brushes, pens and fonts.
enum class StockObject {
  kWhiteBrush,
  kLightGrayBrush,
  kGrayBrush,
  kDarkGrayBrush,
  kBlackBrush,
  kNullBrush,       // draws nothing
  kHighlightBrush,  // the selection shade: a solid brush of the system highlight colour
  kBlackPen,
  kWhitePen,
  kNullPen,
  kGrayPen,     // a created pen of a mid grey (the button shadow)
  kSystemFont,  // the variable-pitch system font (code page 437)
  kSystemFixedFont,
  kAnsiFixedFont,  // the fixed-pitch ANSI font (Windows-1252)
};

enum class BackgroundMode { kOpaque, kTransparent };

// DrawText formats (combinable).
inline constexpr uint32_t kDtLeft = 0x0000;
inline constexpr uint32_t kDtTop = 0x0000;
inline constexpr uint32_t kDtCenter = 0x0001;
inline constexpr uint32_t kDtRight = 0x0002;
inline constexpr uint32_t kDtVCenter = 0x0004;
inline constexpr uint32_t kDtBottom = 0x0008;
inline constexpr uint32_t kDtSingleLine = 0x0020;
inline constexpr uint32_t kDtNoClip = 0x0100;

struct DrawCall {
  enum class Kind { kFillRect, kRectangle, kDrawText, kLine, kScroll };
  Kind kind = Kind::kFillRect;
  Rect rect;  // the call's rectangle, client coordinates (a line: from left,top to right,bottom)
  StockObject brush = StockObject::kWhiteBrush;  // fill, or a rectangle's interior
  StockObject pen = StockObject::kBlackPen;      // a rectangle's outline
  // Texts only:
  std::string text;  // code page 437
  uint32_t format = 0;
  BackgroundMode background_mode = BackgroundMode::kOpaque;
  StockObject font = StockObject::kSystemFont;
  int text_left = 0;  // where the first line's first character went, after alignment
  int text_top = 0;
};

class Surface {
 public:
  Surface(int width_pixels, int height_pixels);

  int width_pixels() const { return width_pixels_; }
  int height_pixels() const { return height_pixels_; }
  int rows() const { return static_cast<int>(cells_.size()); }
  int columns() const { return columns_; }

  // The drawing calls since the surface was made or last cleared, in order. Only the most
  // recent kMaxRecordedCalls are kept, so a long run that redraws its bar stays small.
  static constexpr size_t kMaxRecordedCalls = 4096;
  const std::vector<DrawCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // One row of characters in code page 437, blanks included (0-based).
  std::string Row(int row) const;
  // One letter per cell of `row` for its brush: W white, L light grey, G grey, D dark grey,
  // B black, H highlight.
  std::string Shades(int row) const;
  // All rows in UTF-8, joined by "\n", without trailing blanks or trailing empty rows.
  std::string Text() const;
  StockObject CellBrush(int row, int column) const;
  char32_t CellChar(int row, int column) const;  // a blank outside the grid
  // Puts one character in a cell (not recorded as a call): the glyphs of the controls.
  void PutChar(int row, int column, char32_t character);
  // Puts a character and its shade in a cell (not recorded): a character screen's cell.
  void SetCell(int row, int column, char32_t character, StockObject brush);
  // A mnemonic letter is shown underlined; drawing over the cell clears the mark.
  void Underline(int row, int column);
  bool CellUnderlined(int row, int column) const;

  // Drawing, used by the device context. Each records its call and updates the cells.
  void FillRect(const Rect& rect, StockObject brush);
  void Rectangle(const Rect& rect, StockObject pen, StockObject brush);
  // Lays out `text` (lines split at "\n"; a CR before it is dropped) in `rect` by `format`.
  void DrawText(std::string_view text, const Rect& rect, uint32_t format,
                BackgroundMode background_mode, StockObject font);

  // A line from (x0, y0) to (x1, y1), the end point excluded as the system draws lines.
  void Line(int x0, int y0, int x1, int y1, StockObject pen);
  // Moves the cells of `rect` by `dy` pixels (whole rows; positive: down) inside `clip`; the
  // cells uncovered keep what they had, as the caller repaints them.
  void Scroll(const Rect& rect, int dy, const Rect& clip);
  // Limits every drawing call to `clip` (nullptr: the whole surface). Calls are still recorded.
  void SetClip(const Rect* clip);
  // Gives the surface a new size; the cells that stay inside keep what they show.
  void Resize(int width_pixels, int height_pixels);

  // Bumped by every drawing call, so a viewer can tell that something changed.
  uint64_t version() const { return version_; }

 private:
  struct Cell {
    char32_t character = U' ';
    StockObject brush = StockObject::kWhiteBrush;
    uint8_t strokes = 0;  // line strokes through the cell: 1 up, 2 down, 4 left, 8 right
    bool underline = false;
  };
  Cell* At(int row, int column);
  void Record(DrawCall call);
  void PaintCells(const Rect& rect, StockObject brush);
  bool Clipped(int row, int column) const;
  void AddStrokes(int row, int column, uint8_t strokes);

  int width_pixels_;
  int height_pixels_;
  int columns_;
  std::vector<std::vector<Cell>> cells_;
  std::vector<DrawCall> calls_;
  uint64_t version_ = 0;
  bool clipping_ = false;
  Rect clip_;
};

}  // namespace platform::ui

#endif  // PLATFORM_UI_SURFACE_H_
