#include "platform/help.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/codepage.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace platform::ui {
namespace {

constexpr std::string_view kHelpClass = "LORHELP";

struct Viewer {
  // The window that asked for help, not the viewer's own handle, which is the map key.
  Hwnd owner = kNoWindow;
  std::vector<std::string> lines;  // ANSI
  // Index of the first line shown; the key handler keeps it between 0 and the last useful top.
  int top = 0;
};

std::map<Hwnd, Viewer>& Viewers() {
  static std::map<Hwnd, Viewer> viewers;
  return viewers;
}

std::string ProgramDirectory() {
  char path[4096];
  // readlink does not terminate the result, so the returned length is what bounds the string.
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
  // At least 1, so that paging still moves in a window too low for text. A client area of five
  // rows gives four text rows.
  return std::max(client.height() / kCellHeightPixels - 1, 1);  // the last row is the key line
}

intptr_t HelpProc(Hwnd window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto it = Viewers().find(window);
  switch (message) {
    case kWmPaint: {
      PaintStruct paint;
      Hdc dc = BeginPaint(window, &paint);
      if (it != Viewers().end()) {
        const Viewer& viewer = it->second;
        Rect client;
        GetClientRect(window, &client);
        const int rows = PageRows(window);
        SelectObject(dc, StockObject::kAnsiFixedFont);
        // Stops at the page or at the end of the text, whichever comes first, so a short file
        // leaves rows blank.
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
    case input::kWmKeyDown: {
      if (it == Viewers().end()) {
        return 0;
      }
      Viewer& viewer = it->second;
      const int rows = PageRows(window);
      // The top that puts the last line on the last text row: 6 lines on 4 rows give 2. It is 0
      // when everything fits.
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
          // The destroy message erases the map entry that `viewer` refers to, so nothing may touch
          // it after this call.
          DestroyWindow(window);
          return 0;
        default:
          return 0;
      }
      // The keys above may overshoot in either direction; here the result is brought back into
      // range, and the window is redrawn only if it moved.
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
    // The IsWindow test skips an entry whose window no longer exists.
    if (state.owner == window && IsWindow(viewer)) {
      return viewer;
    }
  }
  return kNoWindow;
}

bool WinHelp(Hwnd window, std::string_view help_file, unsigned command, uintptr_t data) {
  (void)data;
  if (command == kHelpQuit) {
    // The search starts again after each window, because destroying one erases its entry and would
    // invalidate an iterator into the map.
    while (const Hwnd viewer = HelpWindowOf(window)) {
      DestroyWindow(viewer);
    }
    return true;
  }
  std::string text;
  // Read before the open viewer is closed, so a file that cannot be read leaves that viewer
  // standing.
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
  // Equality is allowed so that a text without a final newline is complete and an empty one still
  // passes once. For "T\nA\n" the last pass sees an empty piece at the end, which is dropped;
  // blank lines inside the text are kept.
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
    if (first) {
      // An empty first line leaves the file name as the title.
      if (!ansi.empty()) {
        title = ansi;
      }
      first = false;
    } else if (end < text.size() || !line.empty()) {
      viewer.lines.push_back(ansi);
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
  // Stored before the window is shown, so that painting finds the lines.
  Viewers()[help] = std::move(viewer);
  ShowWindow(help, kSwShow);
  SetActiveWindow(help);
  SetFocus(help);
  return true;
}

}  // namespace platform::ui
