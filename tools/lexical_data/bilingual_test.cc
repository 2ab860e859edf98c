#include "tools/lexical_data/bilingual.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lexical_data {
namespace {

TEST(BilingualQuery, PutsTheTailBeforeTheTagsAndEscapesReservedCharacters) {
  struct Case {
    const char* line;
    const char* query;
  };
  const Case kCases[] = {
      {"casa<n><f><sg>:casa", "^casa<n><f><sg>$\n"},
      {"echar<vblex><inf># de menos:echar de menos", "^echar# de menos<vblex><inf>$\n"},
      {"a pesar de<pr>:a pesar de", "^a pesar de<pr>$\n"},
      {"I+D<n><acr><f><sg>:I+D", "^I\\+D<n><acr><f><sg>$\n"},
      {"TCP/IP<n><acr><m><sg>:TCP/IP", "^TCP\\/IP<n><acr><m><sg>$\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    // The parse result is dereferenced unchecked, so a new case needs a line ParseAnalysisLine
    // accepts. Only lemma, tail and tags reach the query, not the surface after the colon.
    EXPECT_EQ(BilingualQuery(*ParseAnalysisLine(c.line)), c.query);
  }
}

TEST(CleanEnglish, LeavesThePlainWords) {
  struct Case {
    const char* alternative;
    const char* clean;
  };
  const Case kCases[] = {
      {"house<n><sg>", "house"},
      {"get# married<vblex><inf>", "get married"},
      {"plead# for<vblex><inf>", "plead for"},
      {"in spite of<pr>", "in spite of"},
      {"R\\&D<n><acr><sg>", "R&D"},
      {"TCP\\/IP<n>", "TCP/IP"},
      {"@casarse<vblex><inf>", ""},  // unknown to the lookup
      {"*casarse", ""},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.alternative);
    EXPECT_EQ(CleanEnglish(c.alternative), c.clean);
  }
}

TEST(ParseBilingualOutput, OneListPerUnitInTheDataOrder) {
  const std::string output =
      "^casa<n><f><sg>/house<n><sg>/home<n><sg>$\n"
      "^casarse<vblex><pron><inf>/@casarse<vblex><pron><inf>$\n"
      "^cansado<adj><m><sg>/tired<adj><m><sg>/weary<adj><sint><m><sg>/tired<adj>$\n"
      "^TCP\\/IP<n><acr><m><sg>/TCP\\/IP<n><acr><sg>$\n"
      "^echar# de menos<vblex><inf>/miss<vblex><inf>$";
  // The unknown unit keeps an empty list, so the lists stay in step with the queries. "tired"
  // repeats under different tags, so repeats are judged on the cleaned words.
  const std::vector<std::vector<std::string>> expected = {
      {"house", "home"}, {}, {"tired", "weary"},  // a repeat is dropped
      {"TCP/IP"},                                 // an escaped slash separates nothing
      {"miss"},
  };
  EXPECT_EQ(ParseBilingualOutput(output), expected);
}

TEST(ParseBilingualAlternatives, KeepsEachEquivalentAsWrittenToBeAskedTheOtherWay) {
  const std::string output =
      "^parlamentario<n><m><sg>/member# of parliament<n><m><sg>$\n"
      "^casarse<vblex><pron><inf>/@casarse<vblex><pron><inf>$\n"
      "^TCP\\/IP<n><acr><m><sg>/TCP\\/IP<n><acr><sg>$\n"
      "^hora<n><f><sg>/hour<n><sg>/time<n><sg>$";
  const std::vector<std::vector<std::string>> alternatives = ParseBilingualAlternatives(output);
  const std::vector<std::vector<std::string>> expected = {
      {"member# of parliament<n><m><sg>"}, {}, {"TCP\\/IP<n><acr><sg>"},
      {"hour<n><sg>", "time<n><sg>"}};
  EXPECT_EQ(alternatives, expected);
  // Asked again as written, the lookup the other way reads the same unit.
  EXPECT_EQ(BilingualQueryOf(alternatives[0][0]), "^member# of parliament<n><m><sg>$\n");
  EXPECT_EQ(BilingualQueryOf(alternatives[2][0]), "^TCP\\/IP<n><acr><sg>$\n");
}

}  // namespace
}  // namespace lexical_data
