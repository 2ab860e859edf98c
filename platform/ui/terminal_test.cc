// The terminal back end on a pseudo-terminal: the in-place view of a window and message boxes
// that read their answer. Each case runs in a child process whose standard streams are the
// pseudo-terminal (or /dev/null), so nothing reaches the terminal running the tests.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/text/codepage.h"
#include "platform/ui/message_box.h"
#include "platform/ui/terminal_view.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

struct ChildResult {
  int exit_code = -1;
  std::string terminal_output;  // what the child wrote to the pseudo-terminal
};

// Runs `body` in a child whose standard input and error are the slave side of a new
// pseudo-terminal (standard input /dev/null when `stdin_is_terminal` is false); `typed` is
// what the user types. The child's exit code is body's result.
ChildResult RunOnTerminal(const std::function<int()>& body, bool stdin_is_terminal,
                          const std::string& typed = "") {
  ChildResult result;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return result;
  }
  const std::string slave_name = ptsname(master);
  const pid_t child = fork();
  if (child == 0) {
    const int slave = open(slave_name.c_str(), O_RDWR);
    const int null = open("/dev/null", O_RDONLY);
    dup2(stdin_is_terminal ? slave : null, STDIN_FILENO);
    dup2(slave, STDERR_FILENO);
    _exit(body());
  }
  if (!typed.empty()) {
    EXPECT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  }
  // Read until the child has ended and the terminal has nothing more to give.
  int status = 0;
  bool ended = false;
  while (true) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, ended ? 0 : 50) > 0) {
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) {
        break;
      }
      result.terminal_output.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (ended) {
      break;
    }
    ended = waitpid(child, &status, WNOHANG) == child;
  }
  if (!ended) {
    waitpid(child, &status, 0);  // the terminal closed before the child was seen to end
  }
  close(master);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The terminal turns each "\n" into "\r\n" on the way out.
std::string Lines(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return out;
}

TEST(TerminalMessageBox, WithoutATerminalToAskAnOkBoxJustPrintsItsText) {
  const ChildResult result = RunOnTerminal(
      [] {
        UseBackend(Backend::kTerminal);
        return MessageBox("Can't find window.", "", kMbOk);
      },
      /*stdin_is_terminal=*/false);
  EXPECT_EQ(result.exit_code, kIdOk);
  EXPECT_EQ(result.terminal_output, Lines("Can't find window.\n"));
}

TEST(TerminalMessageBox, WithoutATerminalToAskAQuestionIsAnsweredCautiously) {
  struct Case {
    unsigned style;
    int answer;
  };
  const Case kCases[] = {{kMbYesNo, kIdNo}, {kMbYesNoCancel, kIdCancel}, {kMbOkCancel, kIdCancel}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.style);
    const ChildResult result = RunOnTerminal(
        [&c] {
          UseBackend(Backend::kTerminal);
          return MessageBox("Save the changes?", "", c.style);
        },
        /*stdin_is_terminal=*/false);
    EXPECT_EQ(result.exit_code, c.answer);
  }
}

TEST(TerminalMessageBox, ShowsItsButtonsAndReadsTheAnswer) {
  struct Case {
    const char* typed;
    unsigned style;
    int answer;
  };
  const Case kCases[] = {
      {"n\n", kMbYesNo, kIdNo},
      {"Y\n", kMbYesNoCancel, kIdYes},
      {"\n", kMbOkCancel, kIdOk},          // Enter takes the first button
      {"x\nc\n", kMbOkCancel, kIdCancel},  // a key that is no button asks again
      {"\n", kMbOk, kIdOk},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    const ChildResult result = RunOnTerminal(
        [&c] {
          UseBackend(Backend::kTerminal);
          return MessageBox(codepage::Utf8ToCp437("Entrada añadida."), "LORADD", c.style);
        },
        /*stdin_is_terminal=*/true, c.typed);
    EXPECT_EQ(result.exit_code, c.answer);
    EXPECT_NE(result.terminal_output.find("-- LORADD --"), std::string::npos);
    EXPECT_NE(result.terminal_output.find("Entrada añadida."), std::string::npos);
  }
  const ChildResult result = RunOnTerminal(
      [] {
        UseBackend(Backend::kTerminal);
        return MessageBox("Really?", "", kMbYesNoCancel);
      },
      /*stdin_is_terminal=*/true, "y\n");
  EXPECT_NE(result.terminal_output.find("[Y]es  [N]o  [C]ancel ? "), std::string::npos)
      << result.terminal_output;
}

TEST(TerminalView, RendersTheCaptionAndTheCellsCutToTheTerminal) {
  Surface surface(48, 32);
  surface.FillRect(Rect{0, 16, 24, 32}, StockObject::kLightGrayBrush);
  surface.DrawText("hi\x1B", Rect{0, 0, 48, 16}, kDtLeft, BackgroundMode::kOpaque,
                   StockObject::kSystemFont);
  const std::vector<std::string> lines = internal::RenderBlock("LOR", false, surface, 4);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\x1b[0;1;37;44mLOR \x1b[0m");
  EXPECT_EQ(lines[1], "\x1b[0mhi  \x1b[0m");  // the escape byte is shown as a blank
  EXPECT_EQ(lines[2], "\x1b[0;30;47m   \x1b[0m \x1b[0m");
}

TEST(TerminalView, TheStatusWindowIsRedrawnInPlaceAndOnlyWhenItChanges) {
  const ChildResult result = RunOnTerminal(
      [] {
        testing::ScopedRuntimeDir runtime_dir;
        UseBackend(Backend::kTerminal);
        WindowClass window_class;
        window_class.name = "LOR";
        RegisterClass(window_class);
        const Hwnd window = CreateWindow("LOR", "LOR", kWsPopup | kWsCaption | kWsVisible, 0, 0, 80,
                                         50);  // a caption and two rows
        Hdc dc = GetDC(window);
        DrawText(dc, "10%", Rect{0, 0, 80, 32}, kDtLeft);
        ReleaseDC(window, dc);
        dc = GetDC(window);
        DrawText(dc, "10%", Rect{0, 0, 80, 32}, kDtLeft);  // the same again: nothing to show
        ReleaseDC(window, dc);
        MessageBox("note", "", kMbOk);  // written below the window
        dc = GetDC(window);
        DrawText(dc, "20%", Rect{0, 0, 80, 32}, kDtLeft);
        ReleaseDC(window, dc);
        return 0;
      },
      /*stdin_is_terminal=*/false);
  EXPECT_EQ(result.exit_code, 0);
  const std::string& out = result.terminal_output;
  // Shown when made visible (blank), redrawn in place once for "10%" (up 3 lines), then
  // afresh below the message box for "20%" (no cursor movement).
  const size_t first = out.find("\x1b[2K");
  ASSERT_NE(first, std::string::npos);
  const size_t up = out.find("\r\x1b[3A\x1b[J");
  ASSERT_NE(up, std::string::npos) << out;
  const size_t ten = out.find("10%");
  const size_t note = out.find("note\r\n");
  const size_t twenty = out.find("20%");
  ASSERT_NE(ten, std::string::npos);
  ASSERT_NE(note, std::string::npos);
  ASSERT_NE(twenty, std::string::npos);
  EXPECT_LT(up, ten);
  EXPECT_LT(ten, note);
  EXPECT_LT(note, twenty);
  EXPECT_EQ(out.find("10%", ten + 1), std::string::npos);            // drawn once only
  EXPECT_EQ(out.find("\x1b[3A", up + 2), std::string::npos) << out;  // moved up once only
}

TEST(TerminalView, NothingIsShownWhenStandardErrorIsNoTerminal) {
  testing::TempDir dir;
  const std::string log = dir.Join("stderr");
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT, 0600);
    dup2(fd, STDERR_FILENO);
    {  // ended before _exit, so the registry's directory goes with it
      testing::ScopedRuntimeDir runtime_dir;
      UseBackend(Backend::kTerminal);
      WindowClass window_class;
      window_class.name = "LOR";
      RegisterClass(window_class);
      const Hwnd window = CreateWindow("LOR", "LOR", kWsPopup | kWsVisible, 0, 0, 80, 32);
      Hdc dc = GetDC(window);
      DrawText(dc, "50%", Rect{0, 0, 80, 32}, kDtLeft);
      ReleaseDC(window, dc);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(std::filesystem::file_size(log), 0u);
}

}  // namespace
}  // namespace platform::ui
