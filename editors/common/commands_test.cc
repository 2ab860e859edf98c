#include "editors/common/commands.h"

#include <gtest/gtest.h>

#include "platform/ui/input.h"

namespace common {
namespace {

TEST(ActionForKey, TheKeyboardTable) {
  namespace input = platform::input;
  struct Case {
    uint16_t key;
    KeyAction action;
  };
  const auto letter = [](char c) { return static_cast<uint16_t>(input::kVkA + (c - 'A')); };
  const Case kCases[] = {
      {input::kVkReturn, {kEditCommand, {}}},
      {letter('E'), {kEditCommand, {}}},
      {input::kVkEscape, {kQuitCommand, {}}},
      {letter('Q'), {kQuitCommand, {}}},
      {input::kVkInsert, {kAddCommand, {}}},
      {letter('A'), {kAddCommand, {}}},
      {input::kVkDelete, {kDeleteCommand, {}}},
      {letter('D'), {kDeleteCommand, {}}},
      {letter('H'), {kHelpCommand, {}}},
      {input::kVkF1, {kHelpCommand, {}}},  // the help key of terminal programs
      {letter('S'), {kSearchCommand, {}}},
      {input::kVkOem2, {kSearchCommand, {}}},  // "/"
      {input::kVkPrior, {0, ScrollRequest::kPageUp}},
      {input::kVkNext, {0, ScrollRequest::kPageDown}},
      {input::kVkEnd, {0, ScrollRequest::kBottom}},
      {input::kVkHome, {0, ScrollRequest::kTop}},
      {input::kVkUp, {0, ScrollRequest::kLineUp}},
      {input::kVkDown, {0, ScrollRequest::kLineDown}},
      {letter('Z'), {}},  // other keys are ignored
      {input::kVkLeft, {}},
      {static_cast<uint16_t>(input::kVkF1 + 1), {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ActionForKey(c.key), c.action);
  }
}

}  // namespace
}  // namespace common
