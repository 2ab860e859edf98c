#include "platform/os/environment.h"

#include <gtest/gtest.h>

namespace platform::environment {
namespace {

constexpr const char* kName = "LOR_ENVIRONMENT_TEST";

TEST(Environment, ScopedVariablePutsBackTheOldValueOrItsAbsence) {
  Set(kName, std::nullopt);
  {
    ScopedVariable outer(kName, "outer");
    EXPECT_EQ(Get(kName), "outer");
    {
      ScopedVariable inner(kName, "");
      EXPECT_EQ(Get(kName), "") << "an empty value is a value";
      EXPECT_EQ(GetOr(kName, "fallback"), "fallback");
    }
    EXPECT_EQ(Get(kName), "outer");
  }
  EXPECT_EQ(Get(kName), std::nullopt);
}

TEST(Environment, TemporaryRootFollowsTmpdir) {
  {
    ScopedVariable tmpdir("TMPDIR", "/somewhere/else");
    EXPECT_EQ(TemporaryRoot(), "/somewhere/else");
  }
  ScopedVariable tmpdir("TMPDIR", "");
  EXPECT_EQ(TemporaryRoot(), "/tmp");
}

}  // namespace
}  // namespace platform::environment
