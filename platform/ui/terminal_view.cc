#include "platform/ui/terminal_view.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/text/codepage.h"

namespace platform::ui::internal {
namespace {

// Select Graphic Rendition sequences for a cell's brush: white is the terminal's own colours,
// so the window reads well on dark and light terminals alike; the greys and black are drawn
// as backgrounds with a contrasting foreground.
const char* BrushAttributes(StockObject brush) {
  switch (brush) {
    case StockObject::kLightGrayBrush:
      return "\x1b[0;30;47m";
    case StockObject::kGrayBrush:
      return "\x1b[0;30;100m";
    case StockObject::kDarkGrayBrush:
      return "\x1b[0;37;100m";
    case StockObject::kBlackBrush:
      return "\x1b[0;37;40m";
    default:
      return "\x1b[0m";
  }
}

constexpr const char* kCaptionAttributes = "\x1b[0;1;37;44m";
constexpr const char* kInvertedCaptionAttributes = "\x1b[0;1;34;47m";

struct BlockState {
  int lines_on_screen = 0;
  std::vector<std::string> last;
};

BlockState& Block() {
  static BlockState state;
  return state;
}

bool WindowSize(winsize* size) {
  return ioctl(STDERR_FILENO, TIOCGWINSZ, size) == 0 && size->ws_col > 0 && size->ws_row > 0;
}

void WriteAll(const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(STDERR_FILENO, bytes.data() + written, bytes.size() - written);
    if (n <= 0) {
      return;  // the terminal went away; the run goes on without its view
    }
    written += static_cast<size_t>(n);
  }
}

}  // namespace

bool TerminalAvailable() {
  return isatty(STDERR_FILENO) == 1;
}

int TerminalColumns() {
  winsize size;
  return WindowSize(&size) ? size.ws_col : 80;
}

int TerminalRows() {
  winsize size;
  return WindowSize(&size) ? size.ws_row : 25;
}

std::vector<std::string> RenderBlock(std::string_view title, bool caption_inverted,
                                     const Surface& surface, int max_columns) {
  const int width = std::max(0, std::min(surface.columns(), max_columns));
  std::vector<std::string> lines;

  // The caption: the title centred, as the system draws captions.
  std::string caption(static_cast<size_t>(width), ' ');
  std::string shown(title.substr(0, static_cast<size_t>(width)));
  caption.replace(static_cast<size_t>(width - static_cast<int>(shown.size())) / 2, shown.size(),
                  shown);
  std::string line = caption_inverted ? kInvertedCaptionAttributes : kCaptionAttributes;
  for (char c : caption) {
    const auto byte = static_cast<unsigned char>(c);
    line += codepage::Cp437ToUtf8(std::string(1, byte < 0x20 || byte == 0x7F ? ' ' : c));
  }
  line += "\x1b[0m";
  lines.push_back(std::move(line));

  for (int row = 0; row < surface.rows(); ++row) {
    line.clear();
    const char* current = nullptr;
    for (int column = 0; column < width; ++column) {
      const char* attributes = BrushAttributes(surface.CellBrush(row, column));
      if (attributes != current) {
        line += attributes;
        current = attributes;
      }
      const char32_t c = surface.CellChar(row, column);
      codepage::AppendUtf8(c < 0x20 || c == 0x7F ? U' ' : c, line);
    }
    line += "\x1b[0m";
    lines.push_back(std::move(line));
  }
  return lines;
}

void ShowBlock(const std::vector<std::string>& lines) {
  BlockState& block = Block();
  if (!TerminalAvailable() ||
      (lines == block.last && block.lines_on_screen == static_cast<int>(lines.size()))) {
    return;
  }
  std::string out;
  if (block.lines_on_screen > 0) {
    // Back to the block's first line, and clear what a taller block left below.
    out += "\r\x1b[" + std::to_string(block.lines_on_screen) + "A\x1b[J";
  }
  for (const std::string& line : lines) {
    out += "\r\x1b[2K";
    out += line;
    out += '\n';
  }
  WriteAll(out);
  block.lines_on_screen = static_cast<int>(lines.size());
  block.last = lines;
}

void ForgetBlock() {
  Block() = BlockState{};
}

}  // namespace platform::ui::internal
