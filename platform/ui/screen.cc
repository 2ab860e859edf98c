#include "platform/ui/screen.h"

#include <algorithm>

#include "platform/text/codepage.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform::ui {

using internal::Find;
using internal::State;
using internal::Window;

namespace {

int headless_columns = 80;
int headless_rows = 25;

struct Clip {
  int left, top, right, bottom;  // cells, right and bottom exclusive
  bool Contains(int column, int row) const {
    return column >= left && column < right && row >= top && row < bottom;
  }
  Clip Intersect(const Clip& other) const {
    return Clip{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
  }
};

class Composer {
 public:
  explicit Composer(Screen* screen) : screen_(*screen) {}

  void Put(int column, int row, char32_t c, StockObject shade, const Clip& clip, bool dim = false,
           bool underline = false) {
    if (column < 0 || row < 0 || column >= screen_.columns || row >= screen_.rows) {
      clipped_ = true;
      return;
    }
    if (!clip.Contains(column, row)) {
      return;
    }
    ScreenCell& cell = screen_.cells[row * screen_.columns + column];
    cell.character = c;
    cell.shade = shade;
    cell.dim = dim;
    cell.underline = underline;
  }

  void Text(int column, int row, std::string_view ansi, StockObject shade, const Clip& clip) {
    for (size_t i = 0; i < ansi.size(); ++i) {
      Put(column + static_cast<int>(i), row,
          codepage::AnsiToUnicode(static_cast<unsigned char>(ansi[i])), shade, clip);
    }
  }

  void Surface(const ui::Surface& surface, int column, int row, int rows, const Clip& clip,
               bool dim) {
    for (int r = 0; r < std::min(rows, surface.rows()); ++r) {
      for (int c = 0; c < surface.columns(); ++c) {
        if (column + c >= screen_.columns || row + r >= screen_.rows) {
          if (clip.Contains(column + c, row + r)) {
            clipped_ = true;
          }
          continue;
        }
        Put(column + c, row + r, surface.CellChar(r, c), surface.CellBrush(r, c), clip, dim,
            surface.CellUnderlined(r, c));
      }
    }
  }

  void Children(Hwnd parent, const Clip& clip, bool dim) {
    std::vector<Hwnd> children = ChildWindows(parent);
    std::stable_partition(children.begin(), children.end(),
                          [](Hwnd h) { return !Find(h)->above_siblings; });
    for (Hwnd handle : children) {
      const Window* child = Find(handle);
      if (!child->visible) {
        continue;
      }
      int column = 0;
      int row = 0;
      internal::WindowOrigin(handle, &column, &row);
      const int first = std::clamp(child->first_shown_row, 0, child->surface->rows());
      const int rows = child->shown_rows >= 0
                           ? std::min(child->shown_rows, child->surface->rows() - first)
                           : child->surface->rows() - first;
      // An open list may reach past its dialog, as a drop-down list does.
      const Clip shown{column, row + first, column + child->surface->columns(), row + first + rows};
      const Clip own = child->above_siblings
                           ? Clip{0, 0, screen_.columns, screen_.rows}.Intersect(shown)
                           : clip.Intersect(shown);
      const bool child_dim = dim || !child->enabled;
      Surface(*child->surface, column, row, child->surface->rows(), own, child_dim);
      Children(handle, own, child_dim);
    }
  }

  void TopLevel(Hwnd handle) {
    const Window* window = Find(handle);
    int column = 0;
    int row = 0;
    internal::WindowOrigin(handle, &column, &row);
    int client_column = 0;
    int client_row = 0;
    internal::ClientOrigin(handle, &client_column, &client_row);
    const Clip screen{0, 0, screen_.columns, screen_.rows};
    const int columns =
        std::max(window->rect.width() / kCellWidthPixels, window->surface->columns());
    const bool frame = internal::HasFrame(*window);
    const int last_row = client_row + window->surface->rows() - 1 + (frame ? 1 : 0);
    if (internal::HasCaptionRow(*window)) {
      const bool active = State().active == handle || window->caption_inverted;
      const StockObject shade =
          active ? StockObject::kHighlightBrush : StockObject::kLightGrayBrush;
      for (int c = 0; c < columns; ++c) {
        Put(column + c, row, U' ', shade, screen);
      }
      const std::string title =
          window->title.substr(0, static_cast<size_t>(std::max(columns - 2, 0)));
      Text(column + (columns - static_cast<int>(title.size())) / 2, row, title, shade, screen);
      if ((window->style & kWsSysMenu) != 0) {
        Put(column, row, U'\u2261', shade, screen);  // ≡
      }
    }
    if (frame) {
      for (int r = row + 1; r < last_row; ++r) {
        Put(column, r, U'\u2502', StockObject::kWhiteBrush, screen);
        Put(column + columns - 1, r, U'\u2502', StockObject::kWhiteBrush, screen);
      }
      for (int c = 1; c < columns - 1; ++c) {
        Put(column + c, last_row, U'\u2500', StockObject::kWhiteBrush, screen);
      }
      Put(column, last_row, U'\u2514', StockObject::kWhiteBrush, screen);
      Put(column + columns - 1, last_row, U'\u2518', StockObject::kWhiteBrush, screen);
    }
    const Clip client{client_column, client_row, client_column + window->surface->columns(),
                      client_row + window->surface->rows()};
    Surface(*window->surface, client_column, client_row, window->surface->rows(),
            screen.Intersect(client), false);
    if (column + columns > screen_.columns || last_row >= screen_.rows || column < 0 || row < 0) {
      clipped_ = true;
    }
    Children(handle, screen.Intersect(client), !window->enabled && false);
    if (State().menu_window == handle) {
      Menu(handle, column, row + 1);
    }
  }

  void Menu(Hwnd handle, int column, int row) {
    const Window* window = Find(handle);
    const Clip screen{0, 0, screen_.columns, screen_.rows};
    size_t width = 0;
    for (const internal::MenuItem& item : window->system_menu) {
      width = std::max(width, internal::StripMnemonic(item.text, nullptr).size());
    }
    const int columns = static_cast<int>(width) + 4;
    const int items = static_cast<int>(window->system_menu.size());
    for (int c = 0; c < columns; ++c) {
      Put(column + c, row,
          c == 0             ? U'\u250C'
          : c == columns - 1 ? U'\u2510'
                             : U'\u2500',
          StockObject::kWhiteBrush, screen);
      Put(column + c, row + items + 1,
          c == 0             ? U'\u2514'
          : c == columns - 1 ? U'\u2518'
                             : U'\u2500',
          StockObject::kWhiteBrush, screen);
    }
    for (int i = 0; i < items; ++i) {
      const internal::MenuItem& item = window->system_menu[i];
      const StockObject shade =
          i == State().menu_cursor ? StockObject::kHighlightBrush : StockObject::kWhiteBrush;
      Put(column, row + 1 + i, U'\u2502', StockObject::kWhiteBrush, screen);
      Put(column + columns - 1, row + 1 + i, U'\u2502', StockObject::kWhiteBrush, screen);
      for (int c = 1; c < columns - 1; ++c) {
        Put(column + c, row + 1 + i, item.text.empty() ? U'\u2500' : U' ', shade, screen);
      }
      if (item.checked) {
        Put(column + 1, row + 1 + i, U'\u221A', shade, screen);  // √
      }
      int mnemonic = -1;
      const std::string text = internal::StripMnemonic(item.text, &mnemonic);
      Text(column + 2, row + 1 + i, text, shade, screen);
      if (mnemonic >= 0) {
        Put(column + 2 + mnemonic, row + 1 + i,
            codepage::AnsiToUnicode(static_cast<unsigned char>(text[mnemonic])), shade, screen,
            false, true);
      }
    }
  }

  bool clipped() const { return clipped_; }

 private:
  Screen& screen_;
  bool clipped_ = false;
};

}  // namespace

int ScreenColumns() {
  int columns = 0;
  int rows = 0;
  return internal::TerminalScreenSize(&columns, &rows) ? columns : headless_columns;
}

int ScreenRows() {
  int columns = 0;
  int rows = 0;
  return internal::TerminalScreenSize(&columns, &rows) ? rows : headless_rows;
}

void SetHeadlessScreenSize(int columns, int rows) {
  const bool changed = headless_columns != std::max(columns, 1) || headless_rows != std::max(rows, 1);
  headless_columns = std::max(columns, 1);
  headless_rows = std::max(rows, 1);
  if (changed) {
    internal::ScreenSizeChanged();  // as a terminal that was resized
  }
}

Screen ComposeScreen() {
  internal::PaintPending();
  Screen screen;
  screen.columns = ScreenColumns();
  screen.rows = ScreenRows();
  screen.cells.assign(static_cast<size_t>(screen.columns) * screen.rows, ScreenCell{});
  Composer composer(&screen);
  for (Hwnd handle : State().z_order) {
    const Window* window = Find(handle);
    if (window != nullptr && window->visible) {
      composer.TopLevel(handle);
    }
  }
  if (composer.clipped()) {
    // A window reaches past the screen: say so in the corner.
    ScreenCell& corner = screen.cells.back();
    corner.character = U'\u00BB';
    corner.shade = StockObject::kHighlightBrush;
  }
  // The caret of a focused edit box.
  const Hwnd focus = GetFocus();
  if (GetClassName(focus) == "EDIT" && IsWindowVisible(focus)) {
    int column = 0;
    int row = 0;
    internal::WindowOrigin(focus, &column, &row);
    const Window* window = Find(focus);
    const int caret = HiWord(static_cast<uintptr_t>(SendMessage(focus, 0x00B0, 0, 0)));
    screen.cursor_column = column + std::min(caret, std::max(window->surface->columns() - 1, 0));
    screen.cursor_row = row + (window->rect.top % kCellHeightPixels + window->rect.height() / 2) /
                                  kCellHeightPixels;
    if (screen.cursor_column >= screen.columns || screen.cursor_row >= screen.rows) {
      screen.cursor_column = screen.cursor_row = -1;
    }
  }
  return screen;
}

std::string ScreenText() {
  const Screen screen = ComposeScreen();
  std::string out;
  std::vector<std::string> lines;
  for (int row = 0; row < screen.rows; ++row) {
    std::string line;
    for (int column = 0; column < screen.columns; ++column) {
      codepage::AppendUtf8(screen.At(column, row).character, line);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    out += (i > 0 ? "\n" : "") + lines[i];
  }
  return out;
}

std::string ScreenShades(int row) {
  const Screen screen = ComposeScreen();
  std::string out;
  if (row < 0 || row >= screen.rows) {
    return out;
  }
  for (int column = 0; column < screen.columns; ++column) {
    switch (screen.At(column, row).shade) {
      case StockObject::kLightGrayBrush:
        out += 'L';
        break;
      case StockObject::kGrayBrush:
        out += 'G';
        break;
      case StockObject::kDarkGrayBrush:
        out += 'D';
        break;
      case StockObject::kBlackBrush:
        out += 'B';
        break;
      case StockObject::kHighlightBrush:
        out += 'H';
        break;
      default:
        out += 'W';
        break;
    }
  }
  return out;
}

}  // namespace platform::ui
