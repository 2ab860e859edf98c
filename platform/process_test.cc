#include "platform/process.h"

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace platform::process {
namespace {

TEST(Process, RunWaitsAndGivesTheExitCode) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
  };
  // The last shell kills itself with signal 15, so it has no exit status and Run gives 128 + 15 =
  // 143.
  const Case kCases[] = {
      {{"-c", "exit 0"}, 0},
      {{"-c", "exit 7"}, 7},
      {{"-c", "kill -TERM $$"}, 128 + 15},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.arguments[1]);
    EXPECT_EQ(process::Run("sh", c.arguments), c.exit_code);
  }
}

TEST(Process, ArgumentsAreNotParsedByAShell) {
  testing::TempDir dir;
  // A shell would split this at the blanks and run a second command after the ";".
  const std::string tricky = dir.Join("a file; echo $HOME > x");
  EXPECT_EQ(process::Run("touch", {tricky}), 0);
  EXPECT_TRUE(std::filesystem::exists(tricky));
  // A single entry shows that the blanks and the ";" arrived inside one argument.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(Process, AMissingProgramIsAnErrorNotAChild) {
  errno = 0;
  EXPECT_EQ(Start("no-such-program-anywhere", {}), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(process::Run("/nonexistent/program", {}), -1);
}

TEST(Process, StartReturnsAtOnceAndWaitCanTimeOut) {
  const pid_t pid = Start("sleep", {"30"});
  ASSERT_GT(pid, 0);
  int exit_code = -1;
  // A zero time-out asks once with WNOHANG and gives up, leaving `exit_code` unchanged.
  EXPECT_FALSE(Wait(pid, 0, &exit_code));  // still running
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  EXPECT_TRUE(Wait(pid, -1, &exit_code));
  EXPECT_EQ(exit_code, 128 + SIGKILL);
  // The child is already reaped, so waitpid() fails and Wait returns false instead of repeating
  // the old code.
  EXPECT_FALSE(Wait(pid, 0, &exit_code));  // already waited for
}

}  // namespace
}  // namespace platform::process
