#include "platform/os/fatal.h"

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FatalErrorDeathTest, ReportsOnStandardErrorAndEndsTheProcess) {
  EXPECT_EXIT(FatalError("Run-time error 101: disk write error"),
              ::testing::ExitedWithCode(kFatalExitCode),
              "^Run-time error 101: disk write error\n$");
}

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

TEST(RunReportingExceptions, GivesTheStatusOrReportsWhatEscapedInOneLine) {
  struct Case {
    const char* name;
    std::function<int()> body;
    int status;
    const char* report;
  };
  const Case kCases[] = {
      {"status", [] { return 7; }, 7, ""},
      {"no memory", []() -> int { throw std::bad_alloc(); }, 1, "prog: out of memory\n"},
      {"library", []() -> int { throw std::runtime_error("disk on fire"); }, 1,
       "prog: disk on fire\n"},
      {"anything", []() -> int { throw 42; }, 1, "prog: unexpected failure\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunReportingExceptions("prog", c.body), c.status);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report);
  }
}

}  // namespace
}  // namespace platform
