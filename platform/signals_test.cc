/*
 * Raises real signals in the test process to check that InterruptionGuard notes them, puts the
 * former actions back and hands a noted signal on to an earlier handler function. The last case
 * runs in a child process, since the signal it raises is meant to kill it.
 */
#include "platform/signals.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace platform::signals {
namespace {

TEST(InterruptionGuard, NotesEveryTerminatingSignalAndRestoresTheHandlers) {
  for (int signal_number : TerminatingSignals()) {
    SCOPED_TRACE(strsignal(signal_number));
    {
      InterruptionGuard guard;
      EXPECT_EQ(guard.Received(), 0);
      ASSERT_EQ(raise(signal_number), 0);  // would end the test without the guard
      EXPECT_EQ(guard.Received(), signal_number);
    }
    // With a null new action sigaction only reads the current one, so the check changes nothing.
    struct sigaction now {};
    sigaction(signal_number, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
}

volatile sig_atomic_t outer_heard = 0;
void OuterHandler(int signal_number) {
  outer_heard = signal_number;
}

TEST(InterruptionGuard, PassesTheSignalOnToTheHandlerThatWasThereBefore) {
  struct sigaction outer {};
  outer.sa_handler = OuterHandler;
  struct sigaction old {};
  sigaction(SIGTERM, &outer, &old);
  outer_heard = 0;
  {
    InterruptionGuard guard;
    raise(SIGTERM);
    EXPECT_EQ(outer_heard, 0) << "not while the guard lives";
  }
  // The guard's destructor calls the earlier handler itself, so the value is there as soon as the
  // scope closes.
  EXPECT_EQ(outer_heard, SIGTERM);
  sigaction(SIGTERM, &old, nullptr);
}

TEST(InterruptionGuardDeathTest, ASignalAfterTheGuardEndsTheProcessAgain) {
  // The child reaches _exit(0) only if SIGQUIT did not kill it, and a normal exit does not satisfy
  // KilledBySignal.
  EXPECT_EXIT(
      {
        { InterruptionGuard guard; }
        raise(SIGQUIT);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGQUIT), "");
}

}  // namespace
}  // namespace platform::signals
