#include "platform/fatal.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FatalErrorDeathTest, ReportsOnStandardErrorAndEndsTheProcess) {
  EXPECT_EXIT(FatalError("Run-time error 101: disk write error"),
              ::testing::ExitedWithCode(kFatalExitCode),
              "^Run-time error 101: disk write error\n$");
}

// Byte A4 is ñ in code page 437. FatalError writes to the descriptor directly and leaves without
// flushing, so "buffered " comes out, and comes first, only because it flushes the C streams
// beforehand.
TEST(FatalErrorDeathTest, ShowsCodePage437AsUtf8AndFlushesWhatWasWritten) {
  EXPECT_EXIT(
      {
        std::fputs("pending ", stderr);  // stderr is unbuffered, but a program may buffer it
        setvbuf(stderr, nullptr, _IOFBF, 1024);
        std::fputs("buffered ", stderr);
        FatalError("ca\xA4on");
      },
      ::testing::ExitedWithCode(kFatalExitCode), "^pending buffered cañon\n$");
}

}  // namespace
}  // namespace platform
