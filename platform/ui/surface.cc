#include "platform/ui/surface.h"

#include <algorithm>

#include "platform/text/codepage.h"

namespace platform::ui {
namespace {

// Code page 437 box-drawing characters for a rectangle's frame.
constexpr unsigned char kTopLeft = 0xDA;
constexpr unsigned char kTopRight = 0xBF;
constexpr unsigned char kBottomLeft = 0xC0;
constexpr unsigned char kBottomRight = 0xD9;
constexpr unsigned char kHorizontal = 0xC4;
constexpr unsigned char kVertical = 0xB3;

char ShadeLetter(StockObject brush) {
  switch (brush) {
    case StockObject::kLightGrayBrush:
      return 'L';
    case StockObject::kGrayBrush:
      return 'G';
    case StockObject::kDarkGrayBrush:
      return 'D';
    case StockObject::kBlackBrush:
      return 'B';
    case StockObject::kHighlightBrush:
      return 'H';
    default:
      return 'W';
  }
}

char32_t Glyph(unsigned char cp437) {
  return codepage::Cp437ToUnicode(cp437);
}

// The box-drawing character for the strokes through a cell (1 up, 2 down, 4 left, 8 right).
char32_t StrokeGlyph(uint8_t strokes) {
  static constexpr char32_t kGlyphs[16] = {
      U' ',      U'\u2502', U'\u2502', U'\u2502', U'\u2500', U'\u2518', U'\u2510', U'\u2524',
      U'\u2500', U'\u2514', U'\u250C', U'\u251C', U'\u2500', U'\u2534', U'\u252C', U'\u253C'};
  return kGlyphs[strokes & 15];
}

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      return lines;
    }
    start = end + 1;
  }
}

}  // namespace

Surface::Surface(int width_pixels, int height_pixels)
    : width_pixels_(std::max(width_pixels, 0)),
      height_pixels_(std::max(height_pixels, 0)),
      columns_(width_pixels_ / kCellWidthPixels),
      cells_(height_pixels_ / kCellHeightPixels, std::vector<Cell>(columns_)) {}

Surface::Cell* Surface::At(int row, int column) {
  if (row < 0 || row >= rows() || column < 0 || column >= columns_) {
    return nullptr;
  }
  return &cells_[row][column];
}

std::string Surface::Row(int row) const {
  std::string out;
  if (row < 0 || row >= rows()) {
    return out;
  }
  for (const Cell& cell : cells_[row]) {
    if (cell.character < 0x80) {
      out += static_cast<char>(cell.character);
      continue;
    }
    const unsigned char byte = codepage::UnicodeToCp437(cell.character);
    out += static_cast<char>(byte == 0 ? '?' : byte);
  }
  return out;
}

std::string Surface::Shades(int row) const {
  std::string out;
  if (row < 0 || row >= rows()) {
    return out;
  }
  for (const Cell& cell : cells_[row]) {
    out += ShadeLetter(cell.brush);
  }
  return out;
}

std::string Surface::Text() const {
  std::string out;
  for (int row = 0; row < rows(); ++row) {
    std::string line;
    for (const Cell& cell : cells_[row]) {
      codepage::AppendUtf8(cell.character, line);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 0) {
      out += '\n';
    }
    out += line;
  }
  out.erase(out.find_last_not_of('\n') + 1);
  return out;
}

StockObject Surface::CellBrush(int row, int column) const {
  if (row < 0 || row >= rows() || column < 0 || column >= columns_) {
    return StockObject::kWhiteBrush;
  }
  return cells_[row][column].brush;
}

char32_t Surface::CellChar(int row, int column) const {
  if (row < 0 || row >= rows() || column < 0 || column >= columns_) {
    return U' ';
  }
  return cells_[row][column].character;
}

void Surface::PutChar(int row, int column, char32_t character) {
  if (Cell* cell = At(row, column); cell != nullptr && !Clipped(row, column)) {
    cell->character = character;
    cell->strokes = 0;
    cell->underline = false;
    ++version_;
  }
}

void Surface::SetCell(int row, int column, char32_t character, StockObject brush) {
  if (Cell* cell = At(row, column); cell != nullptr && !Clipped(row, column)) {
    *cell = Cell{character, brush, 0, false};
    ++version_;
  }
}

void Surface::Underline(int row, int column) {
  if (Cell* cell = At(row, column); cell != nullptr && !Clipped(row, column)) {
    cell->underline = true;
  }
}

bool Surface::CellUnderlined(int row, int column) const {
  if (row < 0 || row >= rows() || column < 0 || column >= columns_) {
    return false;
  }
  return cells_[row][column].underline;
}

bool Surface::Clipped(int row, int column) const {
  if (!clipping_) {
    return false;
  }
  return !clip_.Contains(column * kCellWidthPixels + kCellWidthPixels / 2,
                         row * kCellHeightPixels + kCellHeightPixels / 2);
}

void Surface::SetClip(const Rect* clip) {
  clipping_ = clip != nullptr;
  if (clip != nullptr) {
    clip_ = *clip;
  }
}

void Surface::Resize(int width_pixels, int height_pixels) {
  width_pixels_ = std::max(width_pixels, 0);
  height_pixels_ = std::max(height_pixels, 0);
  columns_ = width_pixels_ / kCellWidthPixels;
  cells_.resize(height_pixels_ / kCellHeightPixels);
  for (std::vector<Cell>& row : cells_) {
    row.resize(columns_);
  }
  ++version_;
}

void Surface::AddStrokes(int row, int column, uint8_t strokes) {
  Cell* cell = At(row, column);
  if (cell == nullptr || Clipped(row, column)) {
    return;
  }
  // A character drawn in the cell stays readable: lines pass behind text.
  if (cell->strokes == 0 && cell->character != U' ') {
    return;
  }
  cell->strokes |= strokes;
  cell->character = StrokeGlyph(cell->strokes);
}

void Surface::Line(int x0, int y0, int x1, int y1, StockObject pen) {
  DrawCall call;
  call.kind = DrawCall::Kind::kLine;
  call.rect = Rect{x0, y0, x1, y1};
  call.pen = pen;
  Record(std::move(call));
  if (pen == StockObject::kWhitePen || pen == StockObject::kNullPen) {
    return;
  }
  if (y0 == y1 && x0 != x1) {
    // A line in the top quarter of a cell row separates it from the row above: it is drawn
    // there, so that the row below keeps its text (a heading's rule above a list's first row).
    const int row = FloorDiv(y0 - kCellHeightPixels / 4, kCellHeightPixels);
    const int first = FloorDiv(std::min(x0, x1 + 1), kCellWidthPixels);
    const int last = FloorDiv(std::max(x0, x1 + 1) - 1, kCellWidthPixels);
    for (int column = first; column <= last; ++column) {
      AddStrokes(row, column,
                 static_cast<uint8_t>((column > first ? 4 : 0) | (column < last ? 8 : 0) |
                                      (first == last ? 12 : 0)));
    }
  } else if (x0 == x1 && y0 != y1) {
    const int column = FloorDiv(x0, kCellWidthPixels);
    const int first = FloorDiv(std::min(y0, y1 + 1), kCellHeightPixels);
    const int last = FloorDiv(std::max(y0, y1 + 1) - 1, kCellHeightPixels);
    for (int row = first; row <= last; ++row) {
      AddStrokes(row, column,
                 static_cast<uint8_t>((row > first ? 1 : 0) | (row < last ? 2 : 0) |
                                      (first == last ? 3 : 0)));
    }
  }
}

void Surface::Scroll(const Rect& rect, int dy, const Rect& clip) {
  DrawCall call;
  call.kind = DrawCall::Kind::kScroll;
  call.rect = rect;
  call.text_top = dy;
  Record(std::move(call));
  const int shift = dy / kCellHeightPixels;
  if (shift == 0) {
    return;
  }
  const auto inside = [&](const Rect& r, int row, int column) {
    return r.Contains(column * kCellWidthPixels + kCellWidthPixels / 2,
                      row * kCellHeightPixels + kCellHeightPixels / 2);
  };
  const std::vector<std::vector<Cell>> before = cells_;
  for (int row = 0; row < rows(); ++row) {
    for (int column = 0; column < columns_; ++column) {
      const int from = row - shift;
      if (!inside(clip, row, column) || from < 0 || from >= rows() || !inside(rect, from, column)) {
        continue;
      }
      cells_[row][column] = before[from][column];
    }
  }
}

void Surface::PaintCells(const Rect& rect, StockObject brush) {
  if (brush == StockObject::kNullBrush) {
    return;
  }
  for (int row = 0; row < rows(); ++row) {
    for (int column = 0; column < columns_; ++column) {
      const int x = column * kCellWidthPixels + kCellWidthPixels / 2;
      const int y = row * kCellHeightPixels + kCellHeightPixels / 2;
      if (rect.Contains(x, y) && !Clipped(row, column)) {
        cells_[row][column] = Cell{U' ', brush, 0, false};
      }
    }
  }
}

void Surface::Record(DrawCall call) {
  if (calls_.size() >= kMaxRecordedCalls) {
    calls_.erase(calls_.begin(), calls_.begin() + kMaxRecordedCalls / 2);
  }
  calls_.push_back(std::move(call));
  ++version_;
}

void Surface::FillRect(const Rect& rect, StockObject brush) {
  DrawCall call;
  call.kind = DrawCall::Kind::kFillRect;
  call.rect = rect;
  call.brush = brush;
  Record(std::move(call));
  PaintCells(rect, brush);
}

void Surface::Rectangle(const Rect& rect, StockObject pen, StockObject brush) {
  DrawCall call;
  call.kind = DrawCall::Kind::kRectangle;
  call.rect = rect;
  call.brush = brush;
  call.pen = pen;
  Record(std::move(call));
  if (rect.empty()) {
    return;
  }
  PaintCells(Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, brush);
  if (pen == StockObject::kNullPen) {
    return;
  }
  const int top = FloorDiv(rect.top, kCellHeightPixels);
  const int bottom = FloorDiv(rect.bottom - 1, kCellHeightPixels);
  const int left = FloorDiv(rect.left, kCellWidthPixels);
  const int right = FloorDiv(rect.right - 1, kCellWidthPixels);
  for (int column = left; column <= right; ++column) {
    for (int row : {top, bottom}) {
      if (Cell* cell = At(row, column); cell != nullptr && !Clipped(row, column)) {
        cell->character = Glyph(kHorizontal);
      }
    }
  }
  for (int row = top; row <= bottom; ++row) {
    for (int column : {left, right}) {
      if (Cell* cell = At(row, column); cell != nullptr && !Clipped(row, column)) {
        cell->character = Glyph(kVertical);
      }
    }
  }
  const struct {
    int row, column;
    unsigned char character;
  } corners[] = {{top, left, kTopLeft},
                 {top, right, kTopRight},
                 {bottom, left, kBottomLeft},
                 {bottom, right, kBottomRight}};
  for (const auto& corner : corners) {
    if (Cell* cell = At(corner.row, corner.column);
        cell != nullptr && !Clipped(corner.row, corner.column)) {
      cell->character = Glyph(corner.character);
    }
  }
}

void Surface::DrawText(std::string_view text, const Rect& rect, uint32_t format,
                       BackgroundMode background_mode, StockObject font) {
  std::vector<std::string_view> lines = SplitLines(text);
  std::string single;
  if ((format & kDtSingleLine) != 0) {
    // One line: line ends are shown as nothing, as the system's single-line layout does.
    for (char c : text) {
      if (c != '\r' && c != '\n') {
        single += c;
      }
    }
    lines.assign(1, single);
  }
  const int block_height = static_cast<int>(lines.size()) * kCellHeightPixels;
  int top = rect.top;
  if ((format & kDtSingleLine) != 0 && (format & kDtVCenter) != 0) {
    top = rect.top + (rect.height() - block_height) / 2;
  } else if ((format & kDtSingleLine) != 0 && (format & kDtBottom) != 0) {
    top = rect.bottom - block_height;
  }

  DrawCall call;
  call.kind = DrawCall::Kind::kDrawText;
  call.rect = rect;
  call.text = std::string(text);
  call.format = format;
  call.background_mode = background_mode;
  call.font = font;
  call.text_top = top;

  const bool clip = (format & kDtNoClip) == 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const int line_width = static_cast<int>(line.size()) * kCellWidthPixels;
    int left = rect.left;
    if ((format & kDtCenter) != 0) {
      left = rect.left + (rect.width() - line_width) / 2;
    } else if ((format & kDtRight) != 0) {
      left = rect.right - line_width;
    }
    const int y = top + static_cast<int>(i) * kCellHeightPixels;
    if (i == 0) {
      call.text_left = left;
    }
    if (clip && (y < rect.top || y >= rect.bottom)) {
      continue;
    }
    for (size_t k = 0; k < line.size(); ++k) {
      const int x = left + static_cast<int>(k) * kCellWidthPixels;
      if (clip && (x < rect.left || x >= rect.right)) {
        continue;
      }
      const int row = FloorDiv(y, kCellHeightPixels);
      const int column = FloorDiv(x, kCellWidthPixels);
      Cell* cell = At(row, column);
      if (cell == nullptr || Clipped(row, column)) {
        continue;
      }
      const auto byte = static_cast<unsigned char>(line[k]);
      cell->character =
          font == StockObject::kAnsiFixedFont ? codepage::AnsiToUnicode(byte) : Glyph(byte);
      cell->strokes = 0;
      cell->underline = false;
      if (background_mode == BackgroundMode::kOpaque) {
        cell->brush = StockObject::kWhiteBrush;
      }
    }
  }
  Record(std::move(call));
}

}  // namespace platform::ui
