#include "platform/ui/help.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

namespace platform::ui {
namespace {

constexpr std::string_view kHelpClass = "LORHELP";

struct Viewer {
  Hwnd owner = kNoWindow;
  std::vector<std::string> source;  // the file's lines after the title, ANSI
  std::vector<std::string> lines;   // as shown: wrapped to the window's width
  int width = 0;                    // the columns `lines` were wrapped to
  int top = 0;
};

// The column a line's wrapped rest is indented to: where its text after a gap of two or more
// blanks begins (the description of a key in a table of keys), else its own indentation.
size_t HangingIndent(std::string_view line, int width) {
  const size_t own = std::min(line.find_first_not_of(' '), line.size());
  const size_t gap = line.find("  ", own);
  if (gap != std::string_view::npos) {
    const size_t text = line.find_first_not_of(' ', gap);
    if (text != std::string_view::npos && text < static_cast<size_t>(width) / 2) {
      return text;
    }
  }
  return own < static_cast<size_t>(width) / 2 ? own : 0;
}

// Lines longer than `width` broken at blanks (a word longer than a line is broken where it must),
// the rest indented under the text it continues.
std::vector<std::string> WrapHelpLines(const std::vector<std::string>& source, int width) {
  width = std::max(width, 8);
  std::vector<std::string> lines;
  for (const std::string& line : source) {
    if (line.size() <= static_cast<size_t>(width)) {
      lines.push_back(line);
      continue;
    }
    const size_t indent = HangingIndent(line, width);
    std::string_view rest = line;
    std::string prefix;
    while (prefix.size() + rest.size() > static_cast<size_t>(width)) {
      const size_t room = static_cast<size_t>(width) - prefix.size();
      size_t cut = rest.rfind(' ', room);
      size_t next = cut + 1;
      const size_t own = std::min(rest.find_first_not_of(' '), rest.size());
      if (cut == std::string_view::npos || cut <= own) {
        cut = room;
        next = room;
      }
      lines.push_back(prefix + std::string(rest.substr(0, cut)));
      rest.remove_prefix(next);
      while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
      }
      prefix.assign(indent, ' ');
    }
    if (!rest.empty()) {
      lines.push_back(prefix + std::string(rest));
    }
  }
  return lines;
}

// The text's columns in the viewer: its client width less the margin at the left.
int TextColumns(Hwnd window) {
  Rect client;
  GetClientRect(window, &client);
  return std::max(client.width() / kCellWidthPixels - 1, 1);
}

void Rewrap(Hwnd window, Viewer& viewer) {
  const int width = TextColumns(window);
  if (width == viewer.width) {
    return;
  }
  viewer.lines = WrapHelpLines(viewer.source, width);
  viewer.width = width;
  viewer.top = std::clamp(viewer.top, 0, std::max(static_cast<int>(viewer.lines.size()) - 1, 0));
}

std::map<Hwnd, Viewer>& Viewers() {
  static std::map<Hwnd, Viewer> viewers;
  return viewers;
}

std::string ProgramDirectory() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) {
    return {};
  }
  std::string full(path, static_cast<size_t>(n));
  const size_t slash = full.rfind('/');
  return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

bool ReadHelpFile(std::string_view name, std::string* text) {
  std::vector<std::string> candidates = {std::string(name)};
  if (name.find('/') == std::string_view::npos) {
    const std::string directory = ProgramDirectory();
    if (!directory.empty()) {
      candidates.push_back(directory + "/" + std::string(name));
      // An installed tree keeps them with its data: PREFIX/bin/PROGRAM, PREFIX/share/lor/help.
      candidates.push_back(directory + "/../share/lor/help/" + std::string(name));
    }
  }
  for (const std::string& candidate : candidates) {
    std::ifstream in(candidate, std::ios::binary);
    if (in) {
      std::ostringstream content;
      content << in.rdbuf();
      *text = content.str();
      return true;
    }
  }
  return false;
}

int PageRows(Hwnd window) {
  Rect client;
  GetClientRect(window, &client);
  return std::max(client.height() / kCellHeightPixels - 1, 1);  // the last row is the key line
}

intptr_t HelpProc(Hwnd window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto it = Viewers().find(window);
  switch (message) {
    case kWmPaint: {
      PaintStruct paint;
      Hdc dc = BeginPaint(window, &paint);
      if (it != Viewers().end()) {
        Viewer& viewer = it->second;
        Rewrap(window, viewer);
        Rect client;
        GetClientRect(window, &client);
        const int rows = PageRows(window);
        SelectObject(dc, StockObject::kAnsiFixedFont);
        for (int i = 0; i < rows && viewer.top + i < static_cast<int>(viewer.lines.size()); ++i) {
          DrawText(dc, viewer.lines[static_cast<size_t>(viewer.top + i)],
                   Rect{kCellWidthPixels, i * kCellHeightPixels, client.right,
                        (i + 1) * kCellHeightPixels},
                   kDtLeft | kDtSingleLine);
        }
        const Rect keys{0, rows * kCellHeightPixels, client.right, (rows + 1) * kCellHeightPixels};
        FillRect(dc, keys, StockObject::kLightGrayBrush);
        SetBkMode(dc, BackgroundMode::kTransparent);
        const int last = std::min(viewer.top + rows, static_cast<int>(viewer.lines.size()));
        const std::string status = " Esc close   Up Down PgUp PgDn Home End scroll   lines " +
                                   std::to_string(viewer.lines.empty() ? 0 : viewer.top + 1) + "-" +
                                   std::to_string(last) + " of " +
                                   std::to_string(viewer.lines.size());
        DrawText(dc, status, keys, kDtLeft | kDtSingleLine);
      }
      EndPaint(window, paint);
      return 0;
    }
    case kWmDisplayChange:
      // The terminal changed size: the viewer still covers it, its lines wrapped anew.
      SetWindowPos(window, kNoWindow, 0, 0, ScreenColumns() * kCellWidthPixels,
                   (ScreenRows() - 1) * kCellHeightPixels + kCaptionHeightPixels,
                   kSwpNoMove | kSwpNoZOrder);
      InvalidateRect(window, nullptr, true);
      return 0;
    case kWmMouseWheel: {
      // Three lines a notch, as the arrows scroll them.
      const int notches = static_cast<int16_t>(HiWord(wparam)) / 120;
      for (int i = 0; i < 3 * std::abs(notches); ++i) {
        HelpProc(window, input::kWmKeyDown, notches > 0 ? input::kVkUp : input::kVkDown, 0);
      }
      return 0;
    }
    case input::kWmKeyDown: {
      if (it == Viewers().end()) {
        return 0;
      }
      Viewer& viewer = it->second;
      Rewrap(window, viewer);
      const int rows = PageRows(window);
      const int last_top = std::max(static_cast<int>(viewer.lines.size()) - rows, 0);
      int top = viewer.top;
      switch (wparam) {
        case input::kVkUp:
          --top;
          break;
        case input::kVkDown:
          ++top;
          break;
        case input::kVkPrior:
          top -= rows;
          break;
        case input::kVkNext:
          top += rows;
          break;
        case input::kVkHome:
          top = 0;
          break;
        case input::kVkEnd:
          top = last_top;
          break;
        case input::kVkEscape:
          DestroyWindow(window);
          return 0;
        default:
          return 0;
      }
      top = std::clamp(top, 0, last_top);
      if (top != viewer.top) {
        viewer.top = top;
        InvalidateRect(window, nullptr, true);
      }
      return 0;
    }
    case kWmDestroy:
      Viewers().erase(window);
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace

Hwnd HelpWindowOf(Hwnd window) {
  for (const auto& [viewer, state] : Viewers()) {
    if (state.owner == window && IsWindow(viewer)) {
      return viewer;
    }
  }
  return kNoWindow;
}

bool WinHelp(Hwnd window, std::string_view help_file, unsigned command, uintptr_t data) {
  (void)data;
  if (command == kHelpQuit) {
    while (const Hwnd viewer = HelpWindowOf(window)) {
      DestroyWindow(viewer);
    }
    return true;
  }
  std::string text;
  if (!ReadHelpFile(help_file, &text)) {
    MessageBox(window, "Cannot open the help file " + std::string(help_file) + ".", "Help", kMbOk);
    return false;
  }
  if (const Hwnd open = HelpWindowOf(window)) {
    DestroyWindow(open);  // opened again: at the index, with the file as it is now
  }
  Viewer viewer;
  viewer.owner = window;
  std::string title = std::string(help_file);
  size_t start = 0;
  bool first = true;
  bool after_title = false;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const std::string ansi = codepage::Utf8ToAnsi(line);
    const bool underline =
        !ansi.empty() && (ansi.find_first_not_of('=') == std::string::npos ||
                          ansi.find_first_not_of('-') == std::string::npos);
    if (first) {
      if (!ansi.empty()) {
        title = ansi;
      }
      first = false;
      after_title = true;
    } else if (after_title && underline) {
      // The title's underline belongs to the title, which the caption shows: alone at the top
      // of the page it would underline nothing.
      after_title = false;
    } else if (end < text.size() || !line.empty()) {
      after_title = false;
      viewer.source.push_back(ansi);
    }
    start = end + 1;
  }
  WindowClass help_class;
  help_class.name = std::string(kHelpClass);
  help_class.procedure = HelpProc;
  RegisterClass(help_class);
  // The whole screen: the caption row, then the text rows and the key line.
  const Hwnd help =
      CreateWindow(kHelpClass, title, kWsPopup | kWsCaption | kWsSysMenu, 0, 0,
                   ScreenColumns() * kCellWidthPixels,
                   (ScreenRows() - 1) * kCellHeightPixels + kCaptionHeightPixels, window);
  if (help == kNoWindow) {
    return false;
  }
  Viewers()[help] = std::move(viewer);
  ShowWindow(help, kSwShow);
  SetActiveWindow(help);
  SetFocus(help);
  return true;
}

}  // namespace platform::ui
