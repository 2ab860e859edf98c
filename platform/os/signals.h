// The process's signals, handled in one place: holding off the signals that would end the
// process while a program has something to undo first (a child to stop, a directory to remove,
// a terminal to restore), a stop asked of a program that runs until told to, the stop signals of
// a program with threads, and a file removed on the way out.
#ifndef PLATFORM_OS_SIGNALS_H_
#define PLATFORM_OS_SIGNALS_H_

#include <signal.h>

#include <initializer_list>
#include <span>
#include <string>
#include <thread>

namespace platform::signals {

// Every signal whose default action ends the process and that a program may catch: hang-up,
// Ctrl+C, Ctrl+\, kill's default, a broken pipe, the timers, the user signals, the resource
// limits. Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) are not among them: after one of
// those the program's state is not to be trusted, and nothing should run on.
std::span<const int> TerminatingSignals();

// Ctrl+C, kill's default and a hang-up: how a user asks a program that runs until told to stop.
std::span<const int> StopRequestSignals();

// While the guard lives, each of its signals (terminating ones; by default all) is noted
// instead of ending the process; the program asks Received() at its own pace and ends in order.
// The previous handlers come back when the guard goes, and a handler function among them is then
// called with the signal that came meanwhile, so an outer stop request is not lost. Guards nest
// (a program's run inside a front end that runs until told to stop): what an inner guard noted
// goes on, at its end, to the guard it covered when that one notes the signal too, and to no one
// else. More than four at once abort: a bug.
class InterruptionGuard {
 public:
  explicit InterruptionGuard(std::span<const int> signal_numbers = TerminatingSignals());
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;

  // The last signal noted during this guard's life, or 0 when none has come.
  int Received() const;

 private:
  friend class StopRequests;
  InterruptionGuard(std::span<const int> signal_numbers, bool stop_request);
  int level_;
};

// The interruption guard of a program that runs until told to stop (an editor, the desktop front
// end): while it lives, StopRequestSignals() only note that a stop was asked for, so the program
// can end cleanly at its next look (keeping unsaved changes, undoing what it set up on the
// desktop). A stop request is for the whole process: Requested() tells the window system's loops
// and dialogs too, which then end as if nobody were there to answer them.
class StopRequests {
 public:
  StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;

  // The signal that asked for the stop, from then until the next StopRequests is made; 0 while
  // none has.
  static int Requested();

 private:
  InterruptionGuard guard_;
};

// Stop signals for a program with threads of its own, which no signal handler can stop in
// order: the signals are blocked in the thread that makes the waiter, and so in every thread it
// starts afterwards (make it before any), and one thread of the program waits for them. They
// stay blocked when the waiter goes: a second Ctrl+C while the program winds down must not cut
// that short.
class SignalWaiter {
 public:
  explicit SignalWaiter(std::initializer_list<int> signal_numbers);
  SignalWaiter(const SignalWaiter&) = delete;
  SignalWaiter& operator=(const SignalWaiter&) = delete;

  // Until one of the signals comes; returns it.
  int Wait() const;
  // Makes the Wait in `thread` return `signal_number` (one of the signals), for a program that
  // stops for a reason of its own.
  static void Wake(std::thread& thread, int signal_number);

 private:
  sigset_t signals_;
};

// From now on a write to a pipe or a socket whose reader has gone fails (EPIPE) instead of
// ending the process, for a program that serves others and must outlive any one of them.
// Children started through platform::process get the default action back.
void IgnoreBrokenPipes();

// From now on each of `signal_numbers` removes the file `path` and ends the process with exit
// code 128 + the signal, for a program that announces itself in a file while it waits
// indefinitely and must not leave the announcement behind. A later call replaces the path; a
// path longer than the system's limit for one (PATH_MAX) is not removed.
void RemoveFileAndExitOn(std::span<const int> signal_numbers, const std::string& path);

}  // namespace platform::signals

#endif  // PLATFORM_OS_SIGNALS_H_
