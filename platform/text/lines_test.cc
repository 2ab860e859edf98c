#include "platform/text/lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(Lines, SplitsAtLineEndsOfEitherSystem) {
  struct Case {
    std::string text;
    std::vector<std::string_view> lines;
  };
  const Case kCases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\ntwo", {"one", "two"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"\n\nthree\n", {"", "", "three"}},
      {"a\r\r\nb\rc", {"a\r", "b\rc"}},  // only the "\r" of a line end goes
      {"\r\n", {""}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Lines(c.text), c.lines);
  }
}

}  // namespace
}  // namespace platform::text
