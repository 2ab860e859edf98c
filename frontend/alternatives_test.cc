#include "frontend/alternatives.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(FirstAlternatives, TakesOneReadingOfEachGroup) {
  struct Case {
    const char* english;
    const char* expected;
  };
  const Case kCases[] = {
      {"he/she/it/you said", "he said"},
      {"He/she/it/you is true. he/she/it/you was", "It is true. it was"},
      {"He/she/it/you is/are not tired.", "He is not tired."},
      {"I go to/at Boston.", "I go to Boston."},
      {"they/you warned him/you/it to him/her/it/you/them.", "they warned it."},
      {"To him/her/it/you/them goes well.", "Goes well."},
      {"I/he/she/you had.  i/he/she/you said", "I had.  I said"},
      {"The sun have/has dried the soil,\nin/at/on the\n\nday.",
       "The sun has dried the soil,\nin the\n\nday."},
      {"(on/about/upon the desk)", "(on the desk)"},
      // A reading of nothing keeps the paragraph break before it.
      {"It is.\n\nTo him/her/it/you/them. Goes.", "It is.\n\n. Goes."},
      // Not groups: figures, a lone slash, a word in brackets, "/" at an end.
      {"1/2 and 3/4", "1/2 and 3/4"},
      {"[km/h] and / or a/ b /c", "[km/h] and / or a/ b /c"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(FirstAlternatives(c.english), c.expected);
  }
}

TEST(FirstAlternatives, KeepsTheWordBeforeWhenNoPreferenceTakesIt) {
  // "to" is taken only before the "se" reading; "him/her/it/you" (for "le") keeps its "to".
  EXPECT_EQ(FirstAlternatives("I gave it to him/her/it/you now"), "I gave it to him now");
  EXPECT_EQ(FirstAlternatives("I want to him/her/it/you/them"), "I want");
}

// Every pair of ends from a small vocabulary around a cut: where the cut is said to keep the
// pieces apart, cutting the pieces' groups one by one must give the whole text's readings.
TEST(AlternativesStayApart, HoldsExactlyWhereThePiecesMayBeCutApart) {
  const std::vector<std::string> kEnds = {
      "word.",           "he/she/it/you",  "He/she/it/you",     "he/she/it/you.", "to",
      "to him/her/it/you/them", "to him/her/it/you/them.", "To him/her/it/you/them", "is",
      "Is",              "was",            "have/has",          "in/at/on the",   "[palabra]",
      "\"him/you/it\"",  "(to/at",         "1/2",               "",
  };
  const std::vector<std::string> kCuts = {"\n\n", " ", "\r\n\r\n"};
  int apart = 0;
  int together = 0;
  for (const std::string& left_end : kEnds) {
    for (const std::string& right_start : kEnds) {
      for (const std::string& cut : kCuts) {
        const std::string left = "The dog " + left_end + cut;
        const std::string right = right_start + " slept.\n";
        SCOPED_TRACE(left + "|" + right);
        if (AlternativesStayApart(left, right)) {
          ++apart;
          EXPECT_EQ(FirstAlternatives(left) + FirstAlternatives(right),
                    FirstAlternatives(left + right));
        } else {
          ++together;
        }
      }
    }
  }
  // Most cuts keep the pieces apart; those that do not are the groups that reach across.
  EXPECT_GT(apart, together);
  EXPECT_FALSE(AlternativesStayApart("went to", "him/her/it/you/them."));
  EXPECT_FALSE(AlternativesStayApart("so he/she/it/you\n\n", "was there."));
  EXPECT_FALSE(AlternativesStayApart("To him/her/it/you/them\n\n", "goes."));
  // The capital of a "To" that reads as nothing with its group goes past the group's own mark.
  EXPECT_NE(FirstAlternatives("To him/her/it/you/them! ") + FirstAlternatives("go."),
            FirstAlternatives("To him/her/it/you/them! go."));
  EXPECT_FALSE(AlternativesStayApart("To him/her/it/you/them! ", "go."));
  EXPECT_TRUE(AlternativesStayApart("refers to him/her/it/you/them.\n\n", "I/he/she/you was."));
}

// Found by the fuzz target of the reading choice: a reading of nothing at the very end of the
// text took the paragraph break before it along, which the two pieces keep.
TEST(AlternativesStayApart, AReadingOfNothingAtTheEndKeepsTheBreakBeforeIt) {
  struct Case {
    const char* left;
    const char* right;
  };
  const Case kCases[] = {
      {"It ends.\n\n\n", "to/at him/her/it/you/them"},
      {"It ends.\n\n", "to him/her/it/you/them"},
      {"It ends.\n\n", "To him/her/it/you/them\n"},
      {"It ends.\n", " to/at him/her/it/you/them"},  // the blank after the line end goes
      {"[word] \n\n", "to/at him/her/it/you/them"},  // the blank before it stays
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.left) + "|" + c.right);
    const std::string whole = std::string(c.left) + c.right;
    EXPECT_EQ(FirstAlternatives(whole).substr(0, std::string_view(c.left).size()), c.left);
    if (AlternativesStayApart(c.left, c.right)) {
      EXPECT_EQ(FirstAlternatives(whole), FirstAlternatives(c.left) + FirstAlternatives(c.right));
    }
  }
  // Also found by it: a cut inside a word, whose pieces read as two words.
  EXPECT_FALSE(AlternativesStayApart("The dog he/she/i", "t/you was."));
  // And a group whose first reading is the word a preference takes along.
  EXPECT_FALSE(AlternativesStayApart("It ends .\n", "to/at him/her/it/you/them))"));
}

TEST(Quotes, GoToTheEngineAsPlainQuotesAndComeBack) {
  std::vector<std::string> marks;
  const std::string source = "Dijo «ven» y “no” y \"sí\".";
  EXPECT_EQ(QuotesForEngine(source, &marks), "Dijo \"ven\" y \"no\" y \"sí\".");
  EXPECT_EQ(marks, (std::vector<std::string>{"«", "»", "“", "”", "\"", "\""}));
  // As many quotes in the English as in the Spanish: each gets its own mark back.
  EXPECT_EQ(RestoreQuotes("He said \"come\" and \"no\" and \"yes\".", marks),
            "He said «come» and “no” and \"yes\".");
}

TEST(Quotes, AnUnevenCountIsRestoredByPlace) {
  const std::vector<std::string> marks = {"«", "»", "«", "»"};
  EXPECT_EQ(RestoreQuotes("\"Come\", he said. (\"now\"", marks), "«Come», he said. («now»");
  // Without any other mark in the Spanish, plain quotes stay plain.
  EXPECT_EQ(RestoreQuotes("\"a\" \"b", {"\"", "\"", "\""}), "\"a\" \"b");
}

}  // namespace
}  // namespace frontend
