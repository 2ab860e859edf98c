#include "editors/loradd/entry_info.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace loradd {
namespace {

using platform::codepage::Utf8ToAnsi;

TEST(GetInfo, PacksWhatSetInfoUnpacks) {
  for (int word_class = 0; word_class < kWordClassCount; ++word_class) {
    // Steps of 0x15 give 13 mixes of the eight flag bits, from 0 to 0xFC; the six from 0x93 up
    // have the irregular bit set.
    for (uint32_t flags = 0; flags < 0x100; flags += 0x15) {
      // The model is added only along with the irregular bit. GetInfo drops a model without it,
      // and the round trip would then fail.
      const uint32_t info = flags | static_cast<uint32_t>(word_class) << kWordClassShift |
                            ((flags & kIrregular) ? 39u << kConjugationModelShift : 0);
      SCOPED_TRACE(info);
      DialogState state;
      SetInfo(info, &state);
      EXPECT_EQ(GetInfo(state), info);
    }
  }
}

TEST(GetInfo, NoValueOutOfItsFieldReachesTheWord) {
  DialogState state;
  state.WordClass = -1;  // a combo box without a selection
  state.Irregular = true;
  state.ConjugationModel = -1;
  // The bad model takes the irregular bit with it, so just the phrase class is left: 0x700.
  EXPECT_EQ(GetInfo(state), static_cast<uint32_t>(kPhrase) << kWordClassShift);
  state.WordClass = kVerb;
  // 78 is the first index past the list. It would still fit in the field's seven bits, so the
  // refusal must come from the count and not from the mask.
  state.ConjugationModel = kConjugationModelCount;
  EXPECT_EQ(GetInfo(state), static_cast<uint32_t>(kVerb) << kWordClassShift);
}

TEST(ShowAndTell, GroupsAndHeightByClass) {
  struct Case {
    int word_class;
    AttributeGroups groups;
    int height_control;
  };
  const Case kCases[] = {
      {kAdjective, AttributeGroups::kGenderNumber, 121},  // the "Forms" box below the groups
      {kAdverb, AttributeGroups::kNone, 2},
      {kArticle, AttributeGroups::kGenderNumber, 107},
      {kConjunction, AttributeGroups::kNone, 2},
      {kNoun, AttributeGroups::kGenderNumber, 121},
      {kPastParticiple, AttributeGroups::kNone, 2},
      {kPresentParticiple, AttributeGroups::kNone, 2},
      {kPhrase, AttributeGroups::kNone, 2},
      {kPreposition, AttributeGroups::kNone, 2},
      {kPronoun, AttributeGroups::kGenderNumber, 107},
      {kProperNoun, AttributeGroups::kGenderNumber, 107},
      {kVerb, AttributeGroups::kVerb, 113},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(WordClassTexts()[c.word_class]);
    EXPECT_EQ(GroupsFor(c.word_class), c.groups);
    EXPECT_EQ(HeightControl(c.word_class), c.height_control);
    std::vector<int> all = ShownControls(c.word_class);
    const std::vector<int> hidden = HiddenControls(c.word_class);
    all.insert(all.end(), hidden.begin(), hidden.end());
    std::sort(all.begin(), all.end());
    std::vector<int> expected;
    for (int id = 107; id <= 120; ++id) {
      expected.push_back(id);
    }
    EXPECT_EQ(all, expected);  // every attribute control is either shown or hidden
  }
  EXPECT_EQ(ShownControls(kVerb).front(), 113);
  EXPECT_EQ(ShownControls(kNoun).back(), 112);
  EXPECT_TRUE(ShownControls(kAdverb).empty());
}

TEST(ComboTexts, ClassesAndModelsInTheirOrder) {
  ASSERT_EQ(WordClassTexts().size(), 12u);
  EXPECT_EQ(WordClassTexts()[3], "Conjuction");
  const std::vector<std::string>& models = ConjugationModelNames();
  ASSERT_EQ(models.size(), 78u);
  EXPECT_EQ(models[0], "adquirir");            // 02
  EXPECT_EQ(models[5], Utf8ToAnsi("argüir"));  // 07
  EXPECT_EQ(models[39], "ir");                 // 41
  EXPECT_EQ(models[43], Utf8ToAnsi("oír"));    // 45
  EXPECT_EQ(models[57], Utf8ToAnsi("reñir"));  // 59
  // Also shows that the "e" after the escaped ñ is a letter of its own and not part of the escape.
  EXPECT_EQ(models[66], Utf8ToAnsi("tañer"));  // 68
  EXPECT_EQ(models[77], "yacer");              // 79
}

TEST(CheckDialog, RefusesTextsThatBreakTheFile) {
  struct Case {
    const char* spanish;
    const char* english;
    const char* refusal_part;  // nullptr: accepted
  };
  // The comma is accepted in English and refused in Spanish. The row of three blanks expects the
  // refusal for an empty text, which holds only if blanks are removed before that test.
  const Case kCases[] = {
      {"casa", "house, home", nullptr},
      {"casa/hogar", "home", nullptr},
      {"", "house", "type the Spanish"},
      {"   ", "house", "type the Spanish"},
      {"casa, hogar", "house", "comma"},
      {"casa{NOUN}", "house", "\"{\" or \"}\""},
      {"casa}", "house", "\"{\" or \"}\""},
      {"casa\tgrande", "house", "Spanish text cannot contain a tab"},
      {"casa\x7F", "house", "Spanish text cannot contain a tab"},
      {"casa", "big\x01house", "English text cannot contain a tab"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spanish);
    // A new state for each case, since CheckDialog changes the texts in place.
    DialogState state;
    state.Spanish = c.spanish;
    state.English = c.english;
    const DialogCheck check = CheckDialog(&state);
    EXPECT_EQ(check.accepted, c.refusal_part == nullptr);
    if (c.refusal_part != nullptr) {
      // Looks for a part of the message, enough to tell which rule refused the text.
      EXPECT_NE(check.refusal.find(c.refusal_part), std::string::npos) << check.refusal;
    }
  }
}

TEST(CheckDialog, TidiesTheTextsAndNamesEachReplacedCharacter) {
  DialogState state;
  state.Spanish = Utf8ToAnsi("  Ángel");
  state.English = Utf8ToAnsi(" angel (Ángel, Ó)");
  const DialogCheck check = CheckDialog(&state);
  ASSERT_TRUE(check.accepted) << check.refusal;
  EXPECT_EQ(state.Spanish, "Angel");
  EXPECT_EQ(state.English, "angel (Angel, O)");
  // Á occurs in both texts and Ó in one, yet there is one warning, which names them in the order
  // they were met.
  ASSERT_EQ(check.warnings.size(), 1u);
  EXPECT_NE(check.warnings[0].find(Utf8ToAnsi("\"Á\" as \"A\", \"Ó\" as \"O\"")), std::string::npos)
      << check.warnings[0];
  // A character the file has is no warning: é, ñ and ü are in code page 437.
  state.Spanish = Utf8ToAnsi("pingüino ñandú café");
  // The English text was tidied by the first call, so it adds no warning to this one.
  EXPECT_TRUE(CheckDialog(&state).warnings.empty());
}

}  // namespace
}  // namespace loradd

namespace loradd {
namespace {

TEST(SuggestedInflection, TheRegularGroupOfTheEnding) {
  const struct Case {
    const char* spanish;
    int word_class;
    int group;
  } cases[] = {
      {"casa", kNoun, 90},        {"caf\xE9", kNoun, 90},      {"\xE1rbol", kNoun, 91},
      {"ciudad ", kNoun, 91},     {"crisis", kNoun, 0},        {"rojo", kAdjective, 92},
      {"espa\xF1ol", kAdjective, 93}, {"trabajador", kAdjective, 93}, {"grande", kAdjective, 0},
      {"feliz", kAdjective, 0},   {"casa", kVerb, 0},          {"casa", kPronoun, 0},
      {"", kNoun, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spanish);
    EXPECT_EQ(SuggestedInflection(c.spanish, c.word_class), c.group);
  }
}

TEST(GetInfo, KeepsOnlyTheInflectionGroupsOfTheClass) {
  DialogState noun;
  noun.WordClass = kNoun;
  noun.Inflection = 91;
  EXPECT_EQ(InflectionOf(GetInfo(noun)), 91);
  noun.Inflection = 92;  // an adjective's group
  EXPECT_EQ(InflectionOf(GetInfo(noun)), 0);
  DialogState verb;
  verb.WordClass = kVerb;
  verb.Inflection = 90;
  EXPECT_EQ(InflectionOf(GetInfo(verb)), 0);
  DialogState back;
  SetInfo(GetInfo(noun), &back);
  noun.Inflection = 91;
  SetInfo(GetInfo(noun), &back);
  EXPECT_EQ(back.Inflection, 91);
}

}  // namespace
}  // namespace loradd
