#include "platform/os/process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/os/files.h"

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

// The file execv() should run for `program`: as given when it holds a "/", else the first
// executable of that name in PATH (as execvp() would find it, but before fork(), where searching
// is still safe).
std::string FindProgram(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    return program;
  }
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) {
      return program;  // not found: execv() gives ENOENT
    }
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
            const StartOptions& options) {
  if (options.working_directory.empty() && !options.end_with_parent &&
      options.standard_output.empty() && options.input_descriptor < 0 &&
      options.output_descriptor < 0 && options.error_descriptor < 0 &&
      !options.discard_standard_error && !options.only_standard_descriptors) {
    return Start(program, arguments);
  }
  const std::string file = FindProgram(program);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  // The child reports a failed chdir() or execv() through this pipe; a successful exec closes
  // it unwritten, so the caller can tell "not started" from "started and failed".
  int output = -1;
  const int input = options.input_descriptor;
  int null_output = -1;
  if (options.discard_standard_error && options.error_descriptor < 0) {
    null_output = open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  const int error_output = options.error_descriptor >= 0 ? options.error_descriptor : null_output;
  const int output_descriptor = options.output_descriptor;
  auto close_own = [&] {
    if (output >= 0) {
      close(output);
    }
    if (null_output >= 0) {
      close(null_output);
    }
  };
  if (!options.standard_output.empty()) {
    output = open(options.standard_output.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (output < 0) {
      const int error = errno;
      close_own();
      errno = error;
      return -1;
    }
  }
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    const int error = errno;
    close_own();
    errno = error;
    return -1;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    close_own();
    errno = error;
    return -1;
  }
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    close(report[0]);
    // A server blocks its stop signals and ignores SIGPIPE for its own threads; its helpers
    // must still end on them (the end_with_parent signal included).
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    int error = 0;
    if (options.end_with_parent && (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent)) {
      error = ESRCH;  // the parent is gone already
    } else if (!options.working_directory.empty() &&
               chdir(options.working_directory.c_str()) != 0) {
      error = errno;
    } else if (output >= 0 && dup2(output, STDOUT_FILENO) < 0) {
      error = errno;
    } else if (output < 0 && output_descriptor >= 0 && dup2(output_descriptor, STDOUT_FILENO) < 0) {
      error = errno;
    } else if (input >= 0 && dup2(input, STDIN_FILENO) < 0) {
      error = errno;
    } else if (error_output >= 0 && dup2(error_output, STDERR_FILENO) < 0) {
      error = errno;
    } else {
      // Marked, not closed: the report pipe must stay open until the exec succeeds.
      if (options.only_standard_descriptors) {
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
      }
      execv(file.c_str(), argv.data());
      error = errno;
    }
    [[maybe_unused]] const ssize_t ignored = write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  close_own();
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    errno = error;
    return -1;
  }
  return pid;
}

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

void Terminate(pid_t pid) {
  if (pid > 0) {
    kill(pid, SIGTERM);
  }
}

void Kill(pid_t pid) {
  if (pid > 0) {
    kill(pid, SIGKILL);
  }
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
  // The log is opened here, under the rule of every written file: a link planted under its name
  // must not get someone else's file emptied and filled with the utility's output.
  const Result<int> opened = files::OpenForWritingOwnFile(log_path, false, 0644);
  if (!opened.ok()) {
    errno = opened.status().code();
    return -1;
  }
  const int log = *opened;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, log, 1);
  posix_spawn_file_actions_adddup2(&actions, log, 2);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  // A failed file action or exec is reported here, not as a child that exits at once.
  const int error =
      posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(log);
  if (error != 0) {
    errno = error;
    return -1;
  }
  return pid;
}

bool RunIsolated(const std::function<std::string()>& work, IsolatedOutcome* outcome) {
  *outcome = IsolatedOutcome{};
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    errno = error;
    return false;
  }
  if (child == 0) {
    close(pipe_ends[0]);
    for (const int fault : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) {
      signal(fault, SIG_DFL);
    }
    signal(SIGPIPE, SIG_IGN);
    if (const int null = open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
      dup2(null, STDERR_FILENO);
    }
    const std::string answer = work();
    for (size_t written = 0; written < answer.size();) {
      const ssize_t n = write(pipe_ends[1], answer.data() + written, answer.size() - written);
      if (n <= 0) {
        break;
      }
      written += static_cast<size_t>(n);
    }
    _exit(answer.empty() ? 0 : 1);
  }
  close(pipe_ends[1]);
  char buffer[512];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      break;
    }
    outcome->answer.append(buffer, static_cast<size_t>(n));
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  outcome->succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  outcome->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return true;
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
