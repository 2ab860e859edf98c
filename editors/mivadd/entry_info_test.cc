#include "editors/mivadd/entry_info.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace mivadd {
namespace {

TEST(GetInfo, TheDefaultNewNoun) {
  // The word adds up from ending 12 (0xC00), capitalization 3 (0x30000) and command 1 (0x40000);
  // the three zero fields add nothing.
  EXPECT_EQ(GetInfo(Attributes{0, 12, 0, 0, 3, 1}), 0x70C00u);
}

TEST(GetInfo, EveryFieldPacksAndUnpacks) {
  for (int classification = 0; classification < kClassificationCount; ++classification) {
    for (int ending = 0; ending < kAdjectiveEndingCount; ending += 4) {
      for (int other = 0; other < 3; ++other) {
        // The small fields run in different directions so that two swapped fields would show: with
        // `other` 0 they are number 0, gender 2, capitalization 1 and command 3.
        const Attributes a{classification, ending, other, 2 - other, other + 1, 3 - other};
        std::vector<std::string> problems;
        EXPECT_EQ(SetInfo(GetInfo(a), &problems), a);
        EXPECT_TRUE(problems.empty());
      }
    }
  }
}

TEST(GetInfo, AComboWithoutSelectionNeverWritesMinusOne) {
  EXPECT_EQ(GetInfo(Attributes{-1, -1, -1, -1, -1, -1}),
            GetInfo(Attributes{0, kNoAdjectiveEnding, kNoNumber, kNoGender, kNoCapitalization,
                               kNoCommand}));
}

TEST(SetInfo, FieldsOutOfRangeGetSafeDefaultsAndAreNamed) {
  std::vector<std::string> problems;
  const Attributes a = SetInfo(0xFFFFFFFFu, &problems);
  EXPECT_EQ(a, (Attributes{0, kNoAdjectiveEnding, kNoNumber, kNoGender, 3, 3}));
  // Capitalization and command are missing from the list because 3 is a valid value for both. Bits
  // 20 to 31 alone are 0xFFF00000, or 4293918720 in decimal.
  EXPECT_EQ(problems,
            (std::vector<std::string>{"Classification 255", "AdjectiveEnding 15", "Number 3",
                                      "Gender 3", "unknown bits 4293918720"}));
}

TEST(ClassFlags, BoxesLabelsAndEnabledCombos) {
  struct Case {
    int classification;
    std::vector<std::string> labels;
    EnabledCombos enabled;  // ending, gender, number
  };
  const Case kCases[] = {
      {0, {"Spanish Noun", "Spanish Proper Noun"}, {false, true, true}},
      {4,
       {"Spanish Noun", "Spanish Proper Noun", "Spanish Verb", "Spanish Adjective",
        "Spanish Adverb"},
       {true, true, true}},
      {5, {"Spanish Verb"}, {false, false, false}},
      {8, {"Spanish Verb", "Spanish Adjective"}, {true, false, false}},
      {11, {"Spanish Pronoun"}, {false, true, true}},
      {12, {"Spanish Preposition"}, {false, false, false}},
      {13, {}, {false, false, false}},  // no valid selection: mask 0
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.classification);
    EXPECT_EQ(BoxLabels(c.classification), c.labels);
    EXPECT_EQ(EnabledFor(c.classification), c.enabled);
  }
  EXPECT_EQ(ClassificationTexts()[9], "Adj., Verb and Adv.");
}

TEST(AdjectiveEndingTexts, ColumnsOfNineUnderTheHeading) {
  using platform::codepage::Utf8ToAnsi;
  const std::vector<std::string>& texts = AdjectiveEndingTexts();
  ASSERT_EQ(texts.size(), 13u);
  EXPECT_EQ(AdjectiveEndingHeading(), "M.P.     M.S.     F.P.     F.S.");
  EXPECT_EQ(texts[0], "os       o        as       a");
  // The columns are nine bytes wide only after the conversion, since á takes two bytes in UTF-8
  // and one in ANSI.
  EXPECT_EQ(texts[6], Utf8ToAnsi("anes     án       anas     ana"));
  EXPECT_EQ(texts[8], Utf8ToAnsi("íes      í        íes      í"));
  EXPECT_EQ(texts[10], Utf8ToAnsi("unos     ún       unas     una"));
  EXPECT_EQ(texts[12], "-        -        -        -");
  EXPECT_EQ(&AdjectiveEndingTexts(), &texts);  // converted once, the same texts every time
  EXPECT_EQ(CapitalizationTexts()[2], "First Letter if Noun");
}

}  // namespace
}  // namespace mivadd
