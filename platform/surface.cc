#include "platform/surface.h"

#include <algorithm>

#include "platform/codepage.h"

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
    default:
      return 'W';
  }
}

// Rounds down where "/" rounds towards zero: with b = 16, -1 gives -(16 / 16) = -1 and -17 gives
// -(32 / 16) = -2. Pixels just above or left of the surface so land in cell -1, which At refuses,
// and not in cell 0. `b` must be positive.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Gives at least one line: empty text yields one empty line, and "a\n" yields "a" and an empty
// one. The views point into `text`, which has to outlive them.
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

// A partial cell at the right or bottom edge gets no column or row: 100 pixels of width make 12
// columns. The initialisers build on each other, so the order in which the members are declared
// matters.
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
    out += static_cast<char>(cell.character);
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
    std::string line = Row(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 0) {
      out += '\n';
    }
    out += codepage::Cp437ToUtf8(line);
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

void Surface::PaintCells(const Rect& rect, StockObject brush) {
  if (brush == StockObject::kNullBrush) {
    return;
  }
  for (int row = 0; row < rows(); ++row) {
    for (int column = 0; column < columns_; ++column) {
      const int x = column * kCellWidthPixels + kCellWidthPixels / 2;
      const int y = row * kCellHeightPixels + kCellHeightPixels / 2;
      if (rect.Contains(x, y)) {
        cells_[row][column] = Cell{' ', brush};
      }
    }
  }
}

void Surface::Record(DrawCall call) {
  if (calls_.size() >= kMaxRecordedCalls) {
    // Dropping the older half at once means the remaining calls are moved once in 2048 calls and
    // not at each one. Positions in calls() shift when this happens.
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
      if (Cell* cell = At(row, column)) {
        cell->character = kHorizontal;
      }
    }
  }
  for (int row = top; row <= bottom; ++row) {
    for (int column : {left, right}) {
      if (Cell* cell = At(row, column)) {
        cell->character = kVertical;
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
    if (Cell* cell = At(corner.row, corner.column)) {
      cell->character = corner.character;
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
      Cell* cell = At(FloorDiv(y, kCellHeightPixels), FloorDiv(x, kCellWidthPixels));
      if (cell == nullptr) {
        continue;
      }
      cell->character = static_cast<unsigned char>(line[k]);
      if (background_mode == BackgroundMode::kOpaque) {
        cell->brush = StockObject::kWhiteBrush;
      }
    }
  }
  Record(std::move(call));
}

}  // namespace platform::ui
