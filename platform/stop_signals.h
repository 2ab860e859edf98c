// Ctrl+C, a hang-up and kill as a request to stop, for programs that run until told to: while a
// StopSignals lives, SIGINT, SIGTERM and SIGHUP only note that a stop was asked for, so the
// program can end cleanly at its next look (undoing what it set up on the desktop, say).
#ifndef PLATFORM_STOP_SIGNALS_H_
#define PLATFORM_STOP_SIGNALS_H_

#include <signal.h>

namespace platform::stop_signals {

class StopSignals {
 public:
  StopSignals();   // installs the handlers
  ~StopSignals();  // puts the previous ones back
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked for the stop; 0 while none has.
  static int Requested();

 private:
  static constexpr int kSignals = 3;
  struct sigaction previous_[kSignals];
};

}  // namespace platform::stop_signals

#endif  // PLATFORM_STOP_SIGNALS_H_
