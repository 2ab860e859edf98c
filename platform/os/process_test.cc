#include "platform/os/process.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace platform::process {
namespace {

TEST(Process, RunWaitsAndGivesTheExitCode) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
  };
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
  EXPECT_FALSE(Wait(pid, 0, &exit_code));  // still running
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  EXPECT_TRUE(Wait(pid, -1, &exit_code));
  EXPECT_EQ(exit_code, 128 + SIGKILL);
  EXPECT_FALSE(Wait(pid, 0, &exit_code));  // already waited for
}

TEST(Process, AChildCanStartInAnotherDirectory) {
  testing::TempDir dir;
  const std::string here = std::filesystem::current_path().string();
  const pid_t pid =
      Start("sh", {"-c", "pwd > where.txt"},
            {.working_directory = dir.path(), .end_with_parent = false, .standard_output = ""});
  ASSERT_GT(pid, 0);
  int exit_code = -1;
  ASSERT_TRUE(Wait(pid, -1, &exit_code));
  EXPECT_EQ(exit_code, 0);
  std::ifstream where(dir.Join("where.txt"));
  std::string line;
  std::getline(where, line);
  EXPECT_EQ(std::filesystem::canonical(line), std::filesystem::canonical(dir.path()));
  EXPECT_EQ(std::filesystem::current_path().string(), here) << "only the child moves";

  errno = 0;
  EXPECT_EQ(Start("sh", {"-c", "true"},
                  {.working_directory = dir.Join("missing"),
                   .end_with_parent = false,
                   .standard_output = ""}),
            -1);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(Start("no-such-program-anywhere", {},
                  {.working_directory = "", .end_with_parent = true, .standard_output = ""}),
            -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST(Process, AChildsStandardOutputCanGoToAFile) {
  testing::TempDir dir;
  const std::string output = dir.Join("out.txt");
  std::ofstream(output) << "an older and longer content";
  const pid_t pid =
      Start("sh", {"-c", "echo one; echo two >&2"},
            {.working_directory = "", .end_with_parent = false, .standard_output = output});
  ASSERT_GT(pid, 0);
  int exit_code = -1;
  ASSERT_TRUE(Wait(pid, -1, &exit_code));
  EXPECT_EQ(exit_code, 0);
  std::ifstream in(output);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "one\n");

  errno = 0;
  EXPECT_EQ(Start("sh", {"-c", "true"},
                  {.working_directory = "",
                   .end_with_parent = false,
                   .standard_output = dir.Join("missing/out.txt")}),
            -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST(Process, AChildStartedToEndWithItsParentEndsWhenTheParentIsKilled) {
  // Orphans come back to this process, so it can see how the grandchild ended.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int pids[2];
  ASSERT_EQ(pipe(pids), 0);
  const pid_t parent = fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    const pid_t child = Start(
        "sleep", {"30"}, {.working_directory = "", .end_with_parent = true, .standard_output = ""});
    [[maybe_unused]] const ssize_t ignored = write(pids[1], &child, sizeof child);
    pause();  // until killed
    _exit(0);
  }
  close(pids[1]);
  pid_t child = -1;
  ASSERT_EQ(read(pids[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
  close(pids[0]);
  ASSERT_GT(child, 0);
  kill(parent, SIGKILL);
  int exit_code = -1;
  EXPECT_TRUE(Wait(parent, -1, &exit_code));
  const bool ended = Wait(child, 5000, &exit_code);
  if (!ended) {
    kill(child, SIGKILL);
    Wait(child, -1, &exit_code);
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_TRUE(ended) << "the child ran on after its parent was killed";
  EXPECT_EQ(exit_code, 128 + SIGTERM);
}

TEST(Process, StartDetachedWritesItsOutputToTheLogInItsOwnSession) {
  testing::TempDir dir;
  const std::string log = dir.Join("utility.log");
  // The child prints its session id and its standard input (empty: /dev/null).
  const std::string script = "echo out; echo err >&2; cut -d ' ' -f 6 /proc/$$/stat; cat; exit 3";
  const pid_t pid = StartDetached("sh", {"-c", script}, log);
  ASSERT_GT(pid, 0);
  int exit_code = -1;
  ASSERT_TRUE(Wait(pid, 10000, &exit_code));
  EXPECT_EQ(exit_code, 3);
  std::string text;
  std::FILE* file = std::fopen(log.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char buffer[256];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, n);
  }
  std::fclose(file);
  EXPECT_EQ(text, "out\nerr\n" + std::to_string(pid) + "\n");  // its own session leader
}

TEST(Process, StartDetachedReportsWhatCannotStart) {
  testing::TempDir dir;
  errno = 0;
  EXPECT_EQ(StartDetached("no-such-program-anywhere", {}, dir.Join("log")), -1);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(StartDetached("true", {}, dir.Join("missing/log")), -1);
  EXPECT_EQ(errno, ENOENT);
}

TEST(Process, StartDetachedNeverWritesItsLogThroughAPlantedLink) {
  testing::TempDir dir;
  {
    std::ofstream(dir.Join("victim")) << "not yours";
  }
  std::filesystem::create_symlink(dir.Join("victim"), dir.Join("theirs.log"));
  std::filesystem::create_symlink(dir.Join("nowhere"), dir.Join("dangling.log"));
  std::vector<std::pair<std::string, int>> refused = {{"dangling.log", ELOOP}};
  // Only the super-user can give the victim away; for others the row is not there to try.
  if (chown(dir.Join("victim").c_str(), 65534, 65534) == 0) {
    refused.push_back({"theirs.log", EPERM});
  }
  for (const auto& [name, error] : refused) {
    errno = 0;
    EXPECT_EQ(StartDetached("echo", {"output"}, dir.Join(name)), -1) << name;
    EXPECT_EQ(errno, error) << name;
  }
  std::ifstream victim(dir.Join("victim"));
  std::string text((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "not yours");
  EXPECT_FALSE(std::filesystem::exists(dir.Join("nowhere")));
}

TEST(Process, AChildsStandardErrorCanBeDiscarded) {
  testing::TempDir dir;
  const std::string output = dir.Join("out.txt");
  const pid_t pid = Start("sh", {"-c", "readlink /proc/self/fd/2; echo lost >&2"},
                          {.working_directory = "",
                           .end_with_parent = false,
                           .standard_output = output,
                           .discard_standard_error = true});
  ASSERT_GT(pid, 0);
  int exit_code = -1;
  ASSERT_TRUE(Wait(pid, -1, &exit_code));
  EXPECT_EQ(exit_code, 0);
  std::ifstream in(output);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "/dev/null\n");
}

TEST(RunIsolated, GivesTheAnswerOfTheWorkOrTheSignalThatEndedIt) {
  struct Case {
    const char* name;
    std::function<std::string()> work;
    bool succeeded;
    std::string answer;
    int signal;
  };
  const Case cases[] = {
      {"nothing to say", [] { return std::string(); }, true, "", 0},
      {"a fault found", [] { return std::string("page 7 is damaged"); }, false,
       "page 7 is damaged", 0},
      {"a long answer", [] { return std::string(100000, 'x'); }, false, std::string(100000, 'x'),
       0},
      {"a crash", []() -> std::string { raise(SIGSEGV); return "after the crash"; }, false, "",
       SIGSEGV},
      {"an assertion", []() -> std::string { abort(); }, false, "", SIGABRT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IsolatedOutcome outcome;
    outcome.answer = "stale";
    ASSERT_TRUE(RunIsolated(c.work, &outcome));
    EXPECT_EQ(outcome.succeeded, c.succeeded);
    EXPECT_EQ(outcome.answer, c.answer);
    EXPECT_EQ(outcome.signal, c.signal);
  }
}

TEST(RunIsolated, TheChildIsQuietAndSurvivesABrokenPipe) {
  IsolatedOutcome outcome;
  ASSERT_TRUE(RunIsolated(
      [] {
        std::string said = std::filesystem::read_symlink("/proc/self/fd/2").string();
        int ends[2];
        if (pipe(ends) != 0) {
          return std::string("no pipe");
        }
        close(ends[0]);
        if (write(ends[1], "x", 1) != -1 || errno != EPIPE) {
          said += " and a write to nobody did not fail with EPIPE";
        }
        close(ends[1]);
        return said;
      },
      &outcome));
  EXPECT_EQ(outcome.answer, "/dev/null");
  EXPECT_EQ(outcome.signal, 0);
}

TEST(Process, CurrentProgramPathNamesThisTest) {
  const std::string path = CurrentProgramPath();
  EXPECT_EQ(std::filesystem::path(path).filename(), "platform_test");
  EXPECT_TRUE(std::filesystem::path(path).is_absolute());
}

}  // namespace
}  // namespace platform::process
