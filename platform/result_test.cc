#include "platform/result.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

Result<std::string> Greeting(bool works) {
  if (!works)
    return Status::FileError("cannot open", "dict/LOR.NDX", ENOENT);
  return "hola";  // converts as the value type would
}

TEST(Result, GivesTheValueOrTheStatusOfTheFailure) {
  Result<std::string> good = Greeting(true);
  ASSERT_TRUE(good.ok());
  EXPECT_TRUE(good.status().ok());
  EXPECT_EQ(*good, "hola");
  EXPECT_EQ(good->size(), 4u);

  Result<std::string> bad = Greeting(false);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.status().code(), ENOENT);
  EXPECT_EQ(bad.status().message(), "cannot open dict/LOR.NDX: No such file or directory");
}

TEST(Result, MovesAValueThatCannotBeCopiedOut) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
  ASSERT_TRUE(made.ok());
  std::unique_ptr<int> taken = std::move(made).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 7);
}

TEST(ResultDeathTest, AValueThatIsNotThereIsABugNotAnEmptyValue) {
  EXPECT_DEATH(
      {
        Result<int> failed = Status::Error(EIO, "cannot read");
        std::printf("%d\n", *failed);
      },
      "value of a failed Result");
  EXPECT_DEATH({ [[maybe_unused]] Result<int> nothing = Status::Ok(); }, "made from an ok Status");
}

}  // namespace
}  // namespace platform
