#include "platform/os/signals.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/os/temp_directory.h"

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
  EXPECT_EQ(outer_heard, SIGTERM);
  sigaction(SIGTERM, &old, nullptr);
}

TEST(InterruptionGuard, AnInnerGuardHandsOnlyWhatTheOuterTakesOnToIt) {
  struct Case {
    const char* name;
    int before;  // noted by the stop request before the inner guard, or 0
    int during;  // came while the inner guard lived, or 0
    int requested_after;
  };
  const Case cases[] = {
      {"a stop signal", 0, SIGINT, SIGINT},
      {"a signal the stop request does not take", 0, SIGUSR1, 0},
      {"nothing", 0, 0, 0},
      {"an earlier stop kept", SIGHUP, 0, SIGHUP},
      {"an earlier stop and another signal", SIGTERM, SIGUSR2, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StopRequests stop;
    if (c.before != 0) {
      raise(c.before);
    }
    {
      InterruptionGuard inner;
      EXPECT_EQ(inner.Received(), 0) << "the inner guard's own life only";
      if (c.during != 0) {
        raise(c.during);
      }
      EXPECT_EQ(inner.Received(), c.during);
      EXPECT_EQ(StopRequests::Requested(), c.before) << "not before the inner guard is done";
    }
    EXPECT_EQ(StopRequests::Requested(), c.requested_after);
  }
}

TEST(StopRequests, AreForTheWholeProcessUntilTheNextOne) {
  {
    StopRequests stop;
    EXPECT_EQ(StopRequests::Requested(), 0);
    raise(SIGTERM);
    EXPECT_EQ(StopRequests::Requested(), SIGTERM);
  }
  EXPECT_EQ(StopRequests::Requested(), SIGTERM) << "told to the loops still running";
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  {
    StopRequests next;
    EXPECT_EQ(StopRequests::Requested(), 0);
    // Only the stop signals: any other signal still ends the program.
    for (const int signal_number : TerminatingSignals()) {
      struct sigaction action {};
      sigaction(signal_number, nullptr, &action);
      const bool taken = signal_number == SIGINT || signal_number == SIGTERM ||
                         signal_number == SIGHUP;
      EXPECT_EQ(action.sa_handler != SIG_DFL, taken) << strsignal(signal_number);
    }
  }
}

TEST(InterruptionGuardDeathTest, MoreThanFourAtOnceAreABug) {
  EXPECT_DEATH(
      {
        InterruptionGuard a;
        InterruptionGuard b;
        InterruptionGuard c;
        InterruptionGuard d;
        InterruptionGuard e;
      },
      "");
}

TEST(InterruptionGuardDeathTest, ASignalAfterTheGuardEndsTheProcessAgain) {
  EXPECT_EXIT(
      {
        { InterruptionGuard guard; }
        raise(SIGQUIT);
        _exit(0);
      },
      ::testing::KilledBySignal(SIGQUIT), "");
}

bool IsBlocked(int signal_number) {
  sigset_t now;
  pthread_sigmask(SIG_BLOCK, nullptr, &now);
  return sigismember(&now, signal_number) == 1;
}

// Each case in a thread of its own, as a program starts its threads from the waiter's, so that
// the mask it leaves does not reach the rest of the tests.
TEST(SignalWaiter, OneThreadReceivesTheBlockedSignalsThatCome) {
  std::thread([] {
    {
      const SignalWaiter waiter({SIGUSR1, SIGUSR2});
      EXPECT_TRUE(IsBlocked(SIGUSR1));
      EXPECT_TRUE(IsBlocked(SIGUSR2));
      EXPECT_FALSE(IsBlocked(SIGHUP));
      int received = 0;
      bool inherited = false;
      std::thread waiting([&] {
        inherited = IsBlocked(SIGUSR1) && IsBlocked(SIGUSR2);
        received = waiter.Wait();
      });
      SignalWaiter::Wake(waiting, SIGUSR2);  // also when it comes before the Wait
      waiting.join();
      EXPECT_TRUE(inherited) << "a thread started after the waiter blocks them too";
      EXPECT_EQ(received, SIGUSR2);
      // A signal sent to the thread that holds them waits, and is taken by the next Wait.
      pthread_kill(pthread_self(), SIGUSR1);
      EXPECT_EQ(waiter.Wait(), SIGUSR1);
    }
    EXPECT_TRUE(IsBlocked(SIGUSR1)) << "still blocked once the waiter is gone";
  }).join();
}

TEST(IgnoreBrokenPipes, AWriteToNobodyFailsInsteadOfEndingTheProcess) {
  EXPECT_EXIT(
      {
        IgnoreBrokenPipes();
        int ends[2];
        if (pipe(ends) != 0) {
          _exit(2);
        }
        close(ends[0]);
        _exit(write(ends[1], "x", 1) == -1 && errno == EPIPE ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(RemoveFileAndExitOnDeathTest, EachSignalRemovesTheLatestFileAndEndsWithItsCode) {
  Result<std::unique_ptr<TempDirectory>> made = TempDirectory::Create("signals-test");
  ASSERT_TRUE(made.ok()) << made.status().message();
  const std::unique_ptr<TempDirectory> dir = *std::move(made);
  const std::string earlier = dir->Join("earlier");
  const std::string announced = dir->Join("announced");
  constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
  for (const int signal_number : kSignals) {
    SCOPED_TRACE(strsignal(signal_number));
    std::ofstream(earlier) << "x";
    std::ofstream(announced) << "x";
    EXPECT_EXIT(
        {
          RemoveFileAndExitOn(kSignals, earlier);
          RemoveFileAndExitOn(kSignals, announced);
          raise(signal_number);
          _exit(0);
        },
        ::testing::ExitedWithCode(128 + signal_number), "");
    EXPECT_FALSE(std::ifstream(announced).good());
    EXPECT_TRUE(std::ifstream(earlier).good()) << "only the path of the last call goes";
  }
}

}  // namespace
}  // namespace platform::signals
