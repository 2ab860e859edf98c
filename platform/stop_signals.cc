/*
 * Installs one handler for the stop signals that does no more than store the signal's number,
 * which Requested reads back. The constructor forgets any earlier request before installing, and
 * the destructor restores the saved actions.
 */
#include "platform/stop_signals.h"

namespace platform::stop_signals {
namespace {

// Needs kSignals entries, the count both loops use; previous_[i] belongs to kHandled[i].
constexpr int kHandled[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t requested_by = 0;

void NoteStop(int signal_number) {
  requested_by = signal_number;
}

}  // namespace

StopSignals::StopSignals() {
  requested_by = 0;
  struct sigaction action {};
  action.sa_handler = NoteStop;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignals; ++i) {
    sigaction(kHandled[i], &action, &previous_[i]);
  }
}

StopSignals::~StopSignals() {
  for (int i = 0; i < kSignals; ++i) {
    sigaction(kHandled[i], &previous_[i], nullptr);
  }
}

int StopSignals::Requested() {
  return requested_by;
}

}  // namespace platform::stop_signals
