#include "platform/signals.h"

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

volatile sig_atomic_t received = 0;
bool guard_active = false;
struct sigaction previous[kTerminating.size()];

void Note(int signal_number) {
  received = signal_number;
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

InterruptionGuard::InterruptionGuard() {
  if (guard_active) {
    std::abort();
  }
  guard_active = true;
  received = 0;
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kTerminating.size(); ++i) {
    sigaction(kTerminating[i], &action, &previous[i]);
  }
}

InterruptionGuard::~InterruptionGuard() {
  for (size_t i = 0; i < kTerminating.size(); ++i) {
    sigaction(kTerminating[i], &previous[i], nullptr);
  }
  guard_active = false;
  // A handler of the program's own that was there before (a long-running program's stop
  // request) still hears of the signal; a default action is not taken, the caller reports it.
  for (size_t i = 0; i < kTerminating.size(); ++i) {
    if (kTerminating[i] != received || (previous[i].sa_flags & SA_SIGINFO) != 0) {
      continue;
    }
    if (previous[i].sa_handler != SIG_DFL && previous[i].sa_handler != SIG_IGN) {
      previous[i].sa_handler(received);
    }
  }
}

int InterruptionGuard::Received() const {
  return received;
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
