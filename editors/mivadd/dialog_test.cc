#include "editors/mivadd/dialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace mivadd {
namespace {

using Boxes = std::vector<std::string>;

TEST(SetEditBoxes, OnePiecePerBox) {
  // The empty piece between the two slashes keeps a box of its own, so "casero" lands in the third
  // box and not in the second.
  EXPECT_EQ(SetEditBoxes("casa//casero"), (Boxes{"casa", "", "casero", "", ""}));
  EXPECT_EQ(SetEditBoxes(""), (Boxes{"", "", "", "", ""}));
  EXPECT_EQ(SetEditBoxes("a/b/c/d/e/f/g"), (Boxes{"a", "b", "c", "d", "e"}));
}

TEST(GetEditBoxes, JoinsTheShownBoxes) {
  struct Case {
    int classification;
    Boxes boxes;
    const char* spanish;
  };
  const Case kCases[] = {
      {0, {"casa", "", "", "", ""}, "casa"},                // no trace of the empty proper noun
      {0, {"", "Juan", "", "", ""}, "Juan"},                // the proper noun moves forward
      {2, {"casa", "", "casero", "", ""}, "casa//casero"},  // an empty box between
      {2, {"casa", "", "", "", ""}, "casa"},
      {5, {"correr", "hidden", "", "", ""}, "correr"},  // boxes not shown are not read
      {13, {"x", "", "", "", ""}, ""},                  // no valid classification
  };
  // In the third row a "/" goes before the empty second box and another before "casero", which
  // gives "casa//casero". The fourth row collects "casa//" the same way and loses both slashes at
  // the end.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spanish);
    std::vector<std::string> warnings;
    EXPECT_EQ(GetEditBoxes(c.classification, c.boxes, &warnings), c.spanish);
    EXPECT_TRUE(warnings.empty());
  }
}

TEST(GetEditBoxes, CutsAtTheBufferLimitsAndSaysSo) {
  std::vector<std::string> warnings;
  const std::string joined =
      GetEditBoxes(4, {std::string(100, 'a'), std::string(10, 'b'), "", "", ""}, &warnings);
  EXPECT_EQ(joined, std::string(79, 'a'));  // 79 + "/" cut at 80, the "/" removed
  // One warning is for the first box, cut from 100 to 79 characters, the other for the joined
  // text, where 79 + 1 + 10 = 90 characters are cut to 80.
  EXPECT_EQ(warnings.size(), 2u);
}

// The given boxes replace the five default ones, so a caller that passes fewer gets a shorter
// vector.
DialogState State(const std::string& english, Boxes boxes, int classification = 0) {
  DialogState state;
  state.English = english;
  state.boxes = std::move(boxes);
  state.attributes.Classification = classification;
  return state;
}

TEST(CheckDialog, RefusesWhatBreaksTheFilesOrIsCutByTheMainDictionary) {
  struct Case {
    DialogState state;
    const char* refusal_part;  // nullptr: accepted
  };
  const Case kCases[] = {
      {State("house", {"casa", "", "", "", ""}), nullptr},
      {State("", {"casa", "", "", "", ""}), "type the English"},
      {State("  ", {"casa", "", "", "", ""}), "type the English"},
      {State("house, home", {"casa", "", "", "", ""}), "English text cannot contain a comma"},
      {State("house\t", {"casa", "", "", "", ""}), "English text cannot contain a tab"},
      {State(std::string(46, 'e'), {"casa", "", "", "", ""}), "at most 45"},
      {State(std::string(45, 'e'), {"casa", "", "", "", ""}), nullptr},
      {State("house", {"casa, hogar", "", "", "", ""}), "Spanish text cannot contain a comma"},
      {State("house", {"casa/hogar", "", "", "", ""}), "\"/\""},
      {State("house", {"casa\x01", "", "", "", ""}), "Spanish text cannot contain a tab"},
      {State("house", {"", "", "", "", ""}), "at least one Spanish"},
      // A comma in a box the classification does not show is never stored.
      {State("run", {"correr", "a,b", "", "", ""}, 5), nullptr},
      // 40 + 40 characters fit the boxes, but encoded ("<" proper noun ">" root ...) not.
      {State("name", {std::string(40, 'n'), std::string(40, 'p'), "", "", ""}), "at most 50"},
      {State("name", {std::string(50, 'n'), "", "", "", ""}), nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.state.English + "/" + c.state.boxes[0]);
    // CheckDialog changes the texts it is given, so it works on a copy and the table stays const.
    DialogState state = c.state;
    const DialogCheck check = CheckDialog(&state);
    EXPECT_EQ(check.accepted, c.refusal_part == nullptr) << check.refusal;
    // An accepted row has a null refusal_part, which must not reach find: it needs a C string.
    if (c.refusal_part != nullptr) {
      EXPECT_NE(check.refusal.find(c.refusal_part), std::string::npos) << check.refusal;
    }
  }
}

TEST(CheckDialog, ReplacesWhatTheCodePageLacksWithAWarning) {
  using platform::codepage::Utf8ToAnsi;
  DialogState state = State(Utf8ToAnsi(" Ángel"), {Utf8ToAnsi("ángel"), Utf8ToAnsi("Ángel")});
  const DialogCheck check = CheckDialog(&state);
  ASSERT_TRUE(check.accepted) << check.refusal;
  EXPECT_EQ(check.english, "Angel");
  EXPECT_EQ(check.spanish, Utf8ToAnsi("ángel/Angel"));  // á is in code page 437, Á is not
  // "Á" stands in the English text and in the second Spanish box, yet it is reported once.
  ASSERT_EQ(check.warnings.size(), 1u);
  EXPECT_NE(check.warnings[0].find(Utf8ToAnsi("\"Á\" as \"A\"")), std::string::npos);
}

}  // namespace
}  // namespace mivadd
