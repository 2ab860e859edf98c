/*
 * Pins the pronoun tables down word by word and code by code, so that a change to one entry shows
 * up as the row it breaks. Each test walks a constant table and compares the functions' results
 * with literals, keeping no state between rows. The first table feeds one Spanish word to the five
 * recognisers, the second feeds one code to the renderings, so the codes are what ties the two
 * together. The remaining tests cover what depends on more than a code: the verb's person, the
 * subject that narrows "se", and the text edit that puts a reflexive into a phrase.
 */
#include "engine/generate/pronouns.h"

#include <gtest/gtest.h>

#include "engine/core/testing/cp437.h"

namespace generate {
namespace {

using core::testing::Cp437;

// One row per word: its code in each role, -1 where that recogniser refuses it.
TEST(PronounRecognisers, EachRoleAcceptsOnlyItsOwnWords) {
  struct Case {
    const char* word;
    PronounCode subject;
    // "me", "te", "nos" and "os" give the same code here and in the next two columns. The code
    // therefore does not say which role was meant; that is settled by which recogniser the caller
    // asks.
    PronounCode reflexive;
    PronounCode indirect;
    PronounCode direct;
    // Codes 3 to 13 repeat the subject column, since those words serve both roles. Only the first
    // two persons differ: "yo" (1) and "tú" (2) are refused here, and "mí" (25) and "tí" (26) take
    // their place.
    PronounCode prepositional;
  };
  // clang-format off
  const Case kCases[] = {
      {"yo",       1, -1, -1, -1, -1},
      {"tú",       2, -1, -1, -1, -1},
      {"él",       3, -1, -1, -1,  3},
      {"ella",     4, -1, -1, -1,  4},
      {"ello",     5, -1, -1, -1,  5},
      {"usted",    6, -1, -1, -1,  6},
      {"nosotros", 7, -1, -1, -1,  7},
      {"nosotras", 8, -1, -1, -1,  8},
      {"vosotros", 9, -1, -1, -1,  9},
      {"vosotras", 10, -1, -1, -1, 10},
      {"ellos",    11, -1, -1, -1, 11},
      {"ellas",    12, -1, -1, -1, 12},
      {"ustedes",  13, -1, -1, -1, 13},
      {"me",       -1, 14, 14, 14, -1},
      {"te",       -1, 15, 15, 15, -1},
      {"se",       -1, 16, 16, -1, -1},
      {"nos",      -1, 17, 17, 17, -1},
      {"os",       -1, 18, 18, 18, -1},
      {"le",       -1, -1, 19, 19, -1},
      {"les",      -1, -1, 20, -1, -1},
      {"lo",       -1, -1, -1, 21, -1},
      {"la",       -1, -1, -1, 22, -1},
      {"los",      -1, -1, -1, 23, -1},
      {"las",      -1, -1, -1, 24, -1},
      {"mí",       -1, -1, -1, -1, 25},
      {"tí",       -1, -1, -1, -1, 26},
      // Near misses: no accent, a capital, a longer word, nothing.
      {"el",       -1, -1, -1, -1, -1},
      {"tu",       -1, -1, -1, -1, -1},
      {"ti",       -1, -1, -1, -1, -1},
      {"mi",       -1, -1, -1, -1, -1},
      {"Yo",       -1, -1, -1, -1, -1},
      {"lola",     -1, -1, -1, -1, -1},
      {"",         -1, -1, -1, -1, -1},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    // The recognisers compare code page 437 text exactly, so the accented words must be converted
    // first, or rows such as "él" and "mí" could not match.
    const Text word = Cp437(c.word);
    // EXPECT rather than ASSERT lets the other roles of the same word still be checked after a
    // mismatch.
    EXPECT_EQ(SubjectPronounCode(word), c.subject);
    EXPECT_EQ(ReflexivePronounCode(word), c.reflexive);
    EXPECT_EQ(IndirectPronounCode(word), c.indirect);
    EXPECT_EQ(DirectPronounCode(word), c.direct);
    EXPECT_EQ(PrepositionalPronounCode(word), c.prepositional);
  }
}

// One row per code: its person and its text in every role that lists it.
TEST(PronounRenderings, EveryCodeInEveryRole) {
  struct Case {
    PronounCode code;
    // The person follows the Spanish verb, not the English text: "usted" (6) is person 3 and
    // "ustedes" (13) person 6, though both read "you", as does "tú" with person 2.
    PersonNumber person;
    const char* subject;
    const char* direct;
    const char* indirect;
    const char* reflexive;  // with no subject person
  };
  // clang-format off
  const Case kCases[] = {
      {1,  1,  "I",      "",           "",                        ""},
      {2,  2,  "you",    "",           "",                        ""},
      {3,  3,  "he/it",  "",           "",                        ""},
      {4,  3,  "she/it", "",           "",                        ""},
      {5,  3,  "it",     "",           "",                        ""},
      {6,  3,  "you",    "",           "",                        ""},
      {7,  4,  "we",     "",           "",                        ""},
      {8,  4,  "we",     "",           "",                        ""},
      {9,  5,  "you",    "",           "",                        ""},
      {10, 5,  "you",    "",           "",                        ""},
      {11, 6,  "they",   "",           "",                        ""},
      {12, 6,  "they",   "",           "",                        ""},
      {13, 6,  "you",    "",           "",                        ""},
      {14, -1, "",       "me",         "to me",                   "myself"},
      {15, -1, "",       "you",        "to you",                  "yourself"},
      {16, -1, "",       "",           "to him/her/it/you/them",
       "himself/herself/itself/yourself/themselves/yourselves"},
      {17, -1, "",       "us",         "to us",                   "ourselves"},
      {18, -1, "",       "you",        "to you",                  "yourselves"},
      {19, -1, "",       "him",        "to him/her/it/you",       ""},
      {20, -1, "",       "",           "to them/you",             ""},
      {21, -1, "",       "him/you/it", "",                        ""},
      {22, -1, "",       "her/you/it", "",                        ""},
      {23, -1, "",       "them/you",   "",                        ""},
      {24, -1, "",       "them/you",   "",                        ""},
      {25, -1, "",       "",           "",                        ""},
      {26, -1, "",       "",           "",                        ""},
      {-1, -1, "",       "",           "",                        ""},
      {0,  -1, "",       "",           "",                        ""},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SubjectPersonNumber(c.code), c.person);
    EXPECT_EQ(SubjectPronounEnglish(c.code), c.subject);
    EXPECT_EQ(DirectObjectEnglish(c.code), c.direct);
    EXPECT_EQ(IndirectObjectEnglish(c.code), c.indirect);
    // Without a subject person "se" (16) must list its singular and plural readings together.
    EXPECT_EQ(ReflexiveEnglish(c.code, kNoPerson), c.reflexive);
  }
}

TEST(PersonPronounEnglish, ThePersonOfTheVerbSuppliesTheSubject) {
  struct Case {
    PersonNumber person;
    const char* expected;
  };
  // Person 3 includes "you" because "usted" takes that verb form, and person 6 does for "ustedes".
  // The rows -1 and 7 lie just outside the range 1 to 6 and must give empty text.
  const Case kCases[] = {
      {1, "I"}, {2, "you"}, {3, "he/she/it/you"}, {4, "we"}, {5, "you"}, {6, "they/you"},
      {-1, ""}, {7, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.person);
    EXPECT_EQ(PersonPronounEnglish(c.person), c.expected);
  }
}

TEST(ReflexiveEnglish, TheSubjectNarrowsOnlySe) {
  struct Case {
    PronounCode code;
    PersonNumber subject_person;
    const char* expected;
  };
  // Person 3 keeps the four singular readings of "se" and person 6 the two plural ones. Persons 1
  // and 4 select neither group, so all six stay. Codes 14 and 17 already have one reading, which a
  // differing subject person must not change.
  const Case kCases[] = {
      {16, 3, "himself/herself/itself/yourself"},
      {16, 6, "themselves/yourselves"},
      {16, 1, "himself/herself/itself/yourself/themselves/yourselves"},
      {16, 4, "himself/herself/itself/yourself/themselves/yourselves"},
      {14, 3, "myself"},
      {17, 6, "ourselves"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.subject_person);
    EXPECT_EQ(ReflexiveEnglish(c.code, c.subject_person), c.expected);
  }
}

TEST(InsertReflexive, ReplacesTheFirstPlaceholderOnly) {
  struct Case {
    const char* phrase;
    const char* reflexive;
    const char* expected;
  };
  const Case kCases[] = {
      {"to wash onesself", "myself", "to wash myself"},
      {"onesself", "ourselves", "ourselves"},
      {"to see onesself in onesself", "yourself", "to see yourself in onesself"},
      {"to wash", "myself", "to wash"},
      {"to wash oneself", "myself", "to wash oneself"},
      {"I wash onesself ", "", "I wash  "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.phrase);
    // InsertReflexive edits its argument in place, so each row works on a fresh copy of its
    // constant phrase.
    Text phrase = c.phrase;
    InsertReflexive(phrase, c.reflexive);
    EXPECT_EQ(phrase, c.expected);
  }
}

}  // namespace
}  // namespace generate
