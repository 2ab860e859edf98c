#include "platform/os/stop_signals.h"

#include <signal.h>

#include <gtest/gtest.h>

#include "platform/os/environment.h"

namespace platform {
namespace {

volatile sig_atomic_t earlier_handler_ran = 0;
void EarlierHandler(int) {
  earlier_handler_ran = 1;
}

TEST(StopSignals, NoteTheSignalWhileTheyLiveAndPutTheEarlierHandlerBack) {
  struct sigaction earlier {};
  earlier.sa_handler = EarlierHandler;
  sigemptyset(&earlier.sa_mask);
  struct sigaction saved {};
  sigaction(SIGTERM, &earlier, &saved);
  {
    stop_signals::StopSignals stop;
    EXPECT_EQ(stop.Requested(), 0);
    raise(SIGTERM);
    EXPECT_EQ(stop.Requested(), SIGTERM);
    EXPECT_EQ(earlier_handler_ran, 0);
  }
  raise(SIGTERM);
  EXPECT_EQ(earlier_handler_ran, 1);
  sigaction(SIGTERM, &saved, nullptr);
}

TEST(Environment, ScopedRestorePutsAVariableBackOrUnsetsIt) {
  environment::Set("LOR_TEST_VARIABLE", std::nullopt);
  {
    environment::ScopedRestore restore("LOR_TEST_VARIABLE");
    environment::Set("LOR_TEST_VARIABLE", "elsewhere");
    EXPECT_EQ(environment::Get("LOR_TEST_VARIABLE"), "elsewhere");
  }
  EXPECT_EQ(environment::Get("LOR_TEST_VARIABLE"), std::nullopt);
  environment::Set("LOR_TEST_VARIABLE", "");
  {
    environment::ScopedRestore restore("LOR_TEST_VARIABLE");
    environment::Set("LOR_TEST_VARIABLE", std::nullopt);
  }
  EXPECT_EQ(environment::Get("LOR_TEST_VARIABLE"), "");
  environment::Set("LOR_TEST_VARIABLE", std::nullopt);
}

}  // namespace
}  // namespace platform
