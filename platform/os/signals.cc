#include "platform/os/signals.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace platform::signals {
namespace {

// clang-format off
constexpr std::array kTerminating = {
    SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
    SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT,
};
// clang-format on

constexpr std::array kStopRequests = {SIGINT, SIGTERM, SIGHUP};

// The live guards, innermost last. A signal is noted by the innermost guard that takes it: the
// handler looks, as an inner guard's handler sits over the outer's for the signals both take.
constexpr int kMostLevels = 4;
struct Level {
  volatile sig_atomic_t takes[NSIG];
  volatile sig_atomic_t received;
  volatile sig_atomic_t stop_request;  // a StopRequests' guard
  struct sigaction previous[kTerminating.size()];
};
Level levels[kMostLevels];
volatile sig_atomic_t live_levels = 0;
volatile sig_atomic_t stop_requested = 0;

void Note(int signal_number) {
  if (signal_number <= 0 || signal_number >= NSIG) {
    return;
  }
  for (int i = live_levels - 1; i >= 0; --i) {
    if (levels[i].takes[signal_number] != 0) {
      levels[i].received = signal_number;
      if (levels[i].stop_request != 0) {
        stop_requested = signal_number;
      }
      return;
    }
  }
}

// Filled before the handlers are installed, read only by them.
char file_to_remove[PATH_MAX] = "";

void RemoveFileAndExit(int signal_number) {
  if (file_to_remove[0] != '\0') {
    unlink(file_to_remove);
  }
  _exit(128 + signal_number);
}

}  // namespace

std::span<const int> TerminatingSignals() {
  return kTerminating;
}

std::span<const int> StopRequestSignals() {
  return kStopRequests;
}

InterruptionGuard::InterruptionGuard(std::span<const int> signal_numbers)
    : InterruptionGuard(signal_numbers, false) {}

InterruptionGuard::InterruptionGuard(std::span<const int> signal_numbers, bool stop_request)
    : level_(live_levels) {
  if (level_ >= kMostLevels) {
    std::abort();
  }
  Level& level = levels[level_];
  for (volatile sig_atomic_t& takes : level.takes) {
    takes = 0;
  }
  for (const int signal_number : signal_numbers) {
    if (signal_number > 0 && signal_number < NSIG) {
      level.takes[signal_number] = 1;
    }
  }
  level.received = 0;
  level.stop_request = stop_request ? 1 : 0;
  if (stop_request) {
    stop_requested = 0;
  }
  live_levels = level_ + 1;
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kTerminating.size(); ++i) {
    if (level.takes[kTerminating[i]] != 0) {
      sigaction(kTerminating[i], &action, &level.previous[i]);
    }
  }
}

InterruptionGuard::~InterruptionGuard() {
  Level& level = levels[level_];
  for (size_t i = 0; i < kTerminating.size(); ++i) {
    if (level.takes[kTerminating[i]] != 0) {
      sigaction(kTerminating[i], &level.previous[i], nullptr);
    }
  }
  live_levels = level_;
  const int received = level.received;
  // A handler of the program's own that was there before (a long-running program's stop
  // request, an outer guard's) still hears of the signal; a default action is not taken, the
  // caller reports it.
  for (size_t i = 0; i < kTerminating.size(); ++i) {
    if (kTerminating[i] != received || level.takes[received] == 0 ||
        (level.previous[i].sa_flags & SA_SIGINFO) != 0) {
      continue;
    }
    if (level.previous[i].sa_handler != SIG_DFL && level.previous[i].sa_handler != SIG_IGN) {
      level.previous[i].sa_handler(received);
    }
  }
}

int InterruptionGuard::Received() const {
  return levels[level_].received;
}

StopRequests::StopRequests() : guard_(StopRequestSignals(), true) {}

int StopRequests::Requested() {
  return stop_requested;
}

SignalWaiter::SignalWaiter(std::initializer_list<int> signal_numbers) {
  sigemptyset(&signals_);
  for (const int signal_number : signal_numbers) {
    sigaddset(&signals_, signal_number);
  }
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

int SignalWaiter::Wait() const {
  int received = 0;
  sigwait(&signals_, &received);
  return received;
}

void SignalWaiter::Wake(std::thread& thread, int signal_number) {
  pthread_kill(thread.native_handle(), signal_number);
}

void IgnoreBrokenPipes() {
  signal(SIGPIPE, SIG_IGN);
}

void RemoveFileAndExitOn(std::span<const int> signal_numbers, const std::string& path) {
  file_to_remove[0] = '\0';
  if (path.size() < sizeof file_to_remove) {
    std::memcpy(file_to_remove, path.c_str(), path.size() + 1);
  }
  struct sigaction action {};
  action.sa_handler = RemoveFileAndExit;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : signal_numbers) {
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace platform::signals
