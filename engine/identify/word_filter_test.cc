#include "engine/identify/word_filter.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/cp437_literal.h"

using core::operator""_cp437;

namespace identify {
namespace {

struct Row {
  std::string_view spanish;
};

// A filter may let words through that no row has, but never turn away a row's word.
TEST(WordFilter, PassesEveryWordOfItsTableAndTurnsAwayOthers) {
  static const std::string kLong(70, 'x');
  static const Row kRows[] = {{"de"}, {"del"}, {"áun"_cp437}, {""}, {kLong}};
  const WordFilter filter(kRows);
  for (const Row& row : kRows) {
    EXPECT_TRUE(filter.MayHold(row.spanish)) << row.spanish;
  }
  EXPECT_TRUE(filter.MayHold(std::string(80, 'x')));  // lengths of 63 and more are one
  for (const std::string_view other : {"d", "dela", "la", "á"_cp437, "x", "íun"_cp437}) {
    EXPECT_FALSE(filter.MayHold(other)) << other;
  }
}

}  // namespace
}  // namespace identify
