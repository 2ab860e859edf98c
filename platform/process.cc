#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace platform::process {
namespace {

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  if (WIFSIGNALED(status)) {
    return 128 + WTERMSIG(status);
  }
  return -1;
}

}  // namespace

pid_t Start(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp reports a program that cannot be executed as its own error, not as a child
  // that exits with 127, so the caller can tell the user which it was.
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return pid;
}

bool Wait(pid_t pid, int timeout_ms, int* exit_code) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  auto pause = std::chrono::milliseconds(1);
  while (true) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, timeout_ms < 0 ? 0 : WNOHANG);
    if (done == pid) {
      *exit_code = ExitCodeOf(status);
      return true;
    }
    if (done < 0 && errno != EINTR) {
      return false;  // not our child, or already waited for
    }
    if (done == 0) {
      if (Clock::now() >= deadline) {
        return false;
      }
      // There is no waiting for a child with a time-out; poll, backing off to 50 ms.
      std::this_thread::sleep_for(std::min(
          pause, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())));
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
  }
}

int Run(const std::string& program, const std::vector<std::string>& arguments) {
  const pid_t pid = Start(program, arguments);
  if (pid < 0) {
    return -1;
  }
  int exit_code = -1;
  Wait(pid, -1, &exit_code);
  return exit_code;
}

pid_t StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& log_path) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  // A failed file action or exec is reported here, not as a child that exits at once.
  const int error =
      posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return pid;
}

std::string CurrentProgramPath() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    return "";
  }
  return std::string(path, static_cast<size_t>(length));
}

}  // namespace platform::process
