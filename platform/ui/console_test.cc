#include "platform/ui/console.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace platform::console {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseConsoleBackend(ConsoleBackend::kHeadless);
    ResetHeadlessConsole();
  }
  void TearDown() override { ResetHeadlessConsole(); }
};

TEST_F(ConsoleTest, ShowsFrameAndArrowCharactersAsTheirUnicodeShapes) {
  struct Case {
    unsigned char byte;
    char32_t shown;
  };
  const Case kCases[] = {
      {0xC9, U'\u2554'}, {0xBB, U'\u2557'}, {0xC8, U'\u255A'}, {0xBC, U'\u255D'},
      {0xCD, U'\u2550'}, {0xBA, U'\u2551'}, {24, U'\u2191'},   {25, U'\u2193'},
      {0xA4, U'\u00F1'}, {'a', U'a'},       {0, U' '},         {0x7F, U'\u2302'},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(DisplayChar(c.byte), c.shown);
  }
}

TEST_F(ConsoleTest, DrawsCellsAndDropsWhatFallsOffTheScreen) {
  PutChar(1, 1, 0xC9, kNormal);
  WriteText(2, 1, "\xCD\xCD", kNormal);
  PutChar(4, 1, 0xBB, kNormal);
  WriteText(2, 2, "a\xA4", kHighlight);
  PutChar(4, 2, 24, kNormal);
  // Off the screen on every side: nothing may be written, nothing may crash.
  PutChar(0, 1, 'x', kNormal);
  PutChar(81, 1, 'x', kNormal);
  PutChar(1, 0, 'x', kNormal);
  PutChar(1, 26, 'x', kNormal);
  WriteText(78, 25, "abcdef", kNormal);  // only "abc" fits

  const Screen& screen = CurrentScreen();
  EXPECT_EQ(screen.Text(1, 1, 4, 2),
            "╔══╗\n"
            " añ↑");
  EXPECT_EQ(screen.Attributes(1, 1, 4, 2),
            "....\n"
            ".##.");
  EXPECT_EQ(screen.Text(76, 25, 80, 25), "  abc");
  EXPECT_EQ(screen.Text(79, 24, 82, 24), "    ");  // beyond the edge reads as blanks
}

TEST_F(ConsoleTest, SetAttributeKeepsTheCharacter) {
  WriteText(5, 3, "sol", kNormal);
  SetAttribute(6, 3, kHighlight);
  SetAttribute(7, 3, 0x1F);
  EXPECT_EQ(CurrentScreen().Text(5, 3, 7, 3), "sol");
  EXPECT_EQ(CurrentScreen().Attributes(5, 3, 7, 3), ".#?");
}

TEST_F(ConsoleTest, RestoreGivesBackTheScreenSavedLastAndSavesNest) {
  WriteText(1, 1, "one", kNormal);
  SaveScreen();
  WriteText(1, 1, "two", kHighlight);
  SaveScreen();
  WriteText(1, 1, "six", kNormal);

  RestoreScreen();
  EXPECT_EQ(CurrentScreen().Text(1, 1, 3, 1), "two");
  EXPECT_EQ(CurrentScreen().Attributes(1, 1, 3, 1), "###");
  RestoreScreen();
  EXPECT_EQ(CurrentScreen().Text(1, 1, 3, 1), "one");
  EXPECT_EQ(CurrentScreen().Attributes(1, 1, 3, 1), "...");
  RestoreScreen();  // nothing saved: unchanged
  EXPECT_EQ(CurrentScreen().Text(1, 1, 3, 1), "one");
}

TEST_F(ConsoleTest, ScriptedKeysComeInOrderThenEscape) {
  ScriptKeys({kKeyDown, 'q'});
  WriteText(1, 1, "a", kNormal);
  EXPECT_EQ(ReadKey(), kKeyDown);
  WriteText(1, 1, "b", kNormal);
  EXPECT_EQ(ReadKey(), 'q');
  EXPECT_EQ(ReadKey(), kKeyEscape);

  // Each read recorded the screen the user saw while it waited.
  const std::vector<Screen>& screens = ScreensAtKeys();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[0].Text(1, 1, 1, 1), "a");
  EXPECT_EQ(screens[1].Text(1, 1, 1, 1), "b");
}

TEST_F(ConsoleTest, HeadlessAvailabilityIsScripted) {
  EXPECT_TRUE(ConsoleAvailable());
  SetHeadlessAvailable(false);
  EXPECT_FALSE(ConsoleAvailable());
  ResetHeadlessConsole();
  EXPECT_TRUE(ConsoleAvailable());
}

// The terminal back end runs in a child process, so that this process's own standard streams
// and terminal are left alone.
TEST(TerminalConsole, IsUnavailableWhenStandardOutputIsNoTerminal) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    UseConsoleBackend(ConsoleBackend::kTerminal);
    _exit(ConsoleAvailable() ? 1 : 0);
  }
  close(pipe_fds[1]);
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a pipe on standard output was taken for a terminal";
}

// Reads from `fd` into `out` until `wanted` has appeared in it or the other side is gone. The
// limit only keeps a broken back end from hanging the suite; it is no timing requirement.
bool ReadUntil(int fd, const std::string& wanted, std::string& out) {
  constexpr int kGiveUpMs = 20000;
  while (out.find(wanted) == std::string::npos) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, kGiveUpMs) <= 0) {
      return false;
    }
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

// Reads and drops everything until the other side has closed (true) or has gone quiet (false).
bool DrainUntilClosed(int fd) {
  constexpr int kGiveUpMs = 20000;
  for (;;) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, kGiveUpMs) <= 0) {
      return false;
    }
    char buffer[4096];
    if (read(fd, buffer, sizeof buffer) <= 0) {
      return true;
    }
  }
}

TEST(TerminalConsole, DrawsAndReadsKeysThroughAPseudoTerminal) {
  int result_fds[2];
  ASSERT_EQ(pipe(result_fds), 0);
  winsize size = {};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(result_fds[0]);
    setenv("TERM", "xterm", 1);
    UseConsoleBackend(ConsoleBackend::kTerminal);
    if (!ConsoleAvailable()) {
      _exit(3);
    }
    SaveScreen();
    WriteText(10, 5, "\xC9\xCD\xCD\xBB", kNormal);
    WriteText(10, 6, "\xBA", kNormal);
    WriteText(11, 6, "ma\244ana", kHighlight);  // \244 is the code page 437 "ñ"
    std::string keys;
    for (int i = 0; i < 4; ++i) {
      keys += std::to_string(ReadKey()) + " ";
    }
    RestoreScreen();
    if (write(result_fds[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      _exit(4);
    }
    _exit(0);
  }
  close(result_fds[1]);

  // The frame reaches the terminal as box-drawing characters in UTF-8, the word with its ñ.
  std::string shown;
  const bool drawn = ReadUntil(master, "\u2554\u2550\u2550\u2557", shown);
  EXPECT_TRUE(drawn) << shown;
  if (drawn) {
    EXPECT_TRUE(ReadUntil(master, "ma\u00F1ana", shown)) << shown;
    // Down, Up (as the xterm keypad sends them), Enter, and a plain letter.
    const std::string keys = "\x1bOB\x1bOA\rx";
    EXPECT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  int status = 0;
  if (!DrainUntilClosed(master)) {
    kill(child, SIGKILL);  // still waiting for keys it never understood
  }
  waitpid(child, &status, 0);
  close(master);

  std::string result;
  char buffer[256];
  ssize_t n;
  while ((n = read(result_fds[0], buffer, sizeof buffer)) > 0) {
    result.append(buffer, static_cast<size_t>(n));
  }
  close(result_fds[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no terminal seen; 4: result not written";
  EXPECT_EQ(result, "20480 18432 13 120 ");
}

}  // namespace
}  // namespace platform::console
