#include "platform/x11/x11_selection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::x11_selection::Transfer;

struct Step {
  bool piece;  // false: the first property
  bool incremental;
  int format;
  std::string bytes;
  bool more_left;
};

struct Case {
  const char* name;
  size_t max_bytes;
  std::vector<Step> steps;
  Transfer::State state;
  std::string text;
};

TEST(SelectionTransfer, PutsTheOwnersAnswerTogether) {
  const Case cases[] = {
      {"whole text in one property", 100, {{false, false, 8, "Tengo dos libros.", false}},
       Transfer::State::kDone, "Tengo dos libros."},
      {"an empty selection", 100, {{false, false, 8, "", false}}, Transfer::State::kDone, ""},
      {"INCR: pieces up to the empty one, nothing after it", 100,
       {{false, true, 32, "", false},
        {true, false, 8, "Tengo ", false},
        {true, false, 8, "dos libros.", false},
        {true, false, 8, "", false},
        {true, false, 8, "late", false}},
       Transfer::State::kDone, "Tengo dos libros."},
      {"INCR not yet ended", 100,
       {{false, true, 32, "", false}, {true, false, 8, "Tengo", false}},
       Transfer::State::kIncremental, "Tengo"},
      {"a whole text of exactly the limit", 4, {{false, false, 8, "abcd", false}},
       Transfer::State::kDone, "abcd"},
      {"a whole text beyond the limit is refused, not cut", 4,
       {{false, false, 8, "abcd", true}}, Transfer::State::kFailed, ""},
      {"INCR beyond the limit is refused, not cut", 6,
       {{false, true, 32, "", false}, {true, false, 8, "abcd", false}, {true, false, 8, "efg", false}},
       Transfer::State::kFailed, ""},
      {"no text: another format", 100, {{false, false, 32, "abcd", false}},
       Transfer::State::kFailed, ""},
      {"a piece of another format ends the transfer as failed", 100,
       {{false, true, 32, "", false}, {true, false, 16, "ab", false}, {true, false, 8, "", false}},
       Transfer::State::kFailed, ""},
      {"a piece before any INCR is ignored", 100,
       {{true, false, 8, "stray", false}, {false, false, 8, "text", false}},
       Transfer::State::kDone, "text"},
  };
  for (const Case& c : cases) {
    Transfer transfer(c.max_bytes);
    for (const Step& step : c.steps) {
      if (step.piece) {
        transfer.Piece(step.format, step.bytes, step.more_left);
      } else {
        transfer.First(step.incremental, step.format, step.bytes, step.more_left);
      }
    }
    EXPECT_EQ(transfer.state(), c.state) << c.name;
    EXPECT_EQ(transfer.text(), c.text) << c.name;
    EXPECT_EQ(transfer.error().empty(), c.state != Transfer::State::kFailed) << c.name;
  }
}

}  // namespace
