#include "tools/mivdic/import_entries.h"

#include <string>

#include <gtest/gtest.h>

#include "formats/spanish_field.h"
#include "tools/mivdic/source_line.h"

namespace mivdic {
namespace {

using change_file::kAdjectiveBit;
using change_file::kAdverbBit;
using change_file::kNounBit;
using change_file::kPrepositionBit;
using change_file::kVerbBit;

// Covers a second alternative that must be ignored, a multiword with "#", an unknown word marked
// "@", and a unit with no alternative at all. The last check shows that a blank line between units
// yields no unit.
TEST(BilingualAnswer, TakesTheFirstEquivalentWithItsTags) {
  Answer answer;
  ASSERT_TRUE(ParseBilingualAnswer("^cat<n><sg>/gato<n><GD><sg>/minino<n><m><sg>$", &answer));
  EXPECT_EQ(answer.lemma, "gato");
  EXPECT_EQ(answer.tags, (std::vector<std::string>{"n", "GD", "sg"}));
  ASSERT_TRUE(ParseBilingualAnswer("^get# up<vblex><inf>/levantarse<vblex><pron><inf>$", &answer));
  EXPECT_EQ(answer.lemma, "levantarse");
  EXPECT_FALSE(ParseBilingualAnswer("^xyzzy<n><sg>/@xyzzy<n><sg>$", &answer));
  EXPECT_FALSE(ParseBilingualAnswer("^xyzzy<n><sg>$", &answer));
  EXPECT_EQ(BilingualUnits("^a$\n\n^b$\n"), (std::vector<std::string_view>{"^a$", "^b$"}));
}

TEST(AdjectiveEnding, FromTheFourForms) {
  struct Case {
    const char* forms[4];
    int ending;
  };
  // The forms stand in the order the function takes them, masculine plural first. For "alemán"
  // class 6 cuts "án" and leaves "alem", from which "alemanes", "alemanas" and "alemana" follow.
  const Case kCases[] = {
      {{"rápidos", "rápido", "rápidas", "rápida"}, 0},
      {{"españoles", "español", "españolas", "española"}, 1},
      {{"azules", "azul", "azules", "azul"}, 3},
      {{"grandes", "grande", "grandes", "grande"}, 5},
      {{"alemanes", "alemán", "alemanas", "alemana"}, 6},
      {{"burlones", "burlón", "burlonas", "burlona"}, 7},
      {{"felices", "feliz", "felices", "feliz"}, 11},
      {{"#raro", "raro", "#raro", "#raro"}, 12},  // forms the generator does not know
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.forms[1]);
    EXPECT_EQ(AdjectiveEndingOf(c.forms[0], c.forms[1], c.forms[2], c.forms[3]), c.ending);
  }
}

// The entries as source lines.
std::vector<std::string> Lines(EntryCollector& collector) {
  // The collector is taken by non-const reference because Entries() adds to its list of refusals.
  std::vector<std::string> lines;
  for (const updater::Entry& entry : collector.Entries()) {
    lines.push_back(SourceLine(entry));
  }
  return lines;
}

// The expected lines are in key order, not in the order of the calls. "house" has no gender, so
// its line shows only the number, and the capital in "Inglés" is what produces com=M. "quick"
// joins its adjective and adverb in one field because a classification has both parts.
TEST(EntryCollector, OneEntryPerEnglishTextWithTheWidestClassification) {
  EntryCollector collector;
  collector.Add("cat", {kNounBit, "gato", "m", 12});
  collector.Add("run", {kVerbBit, "correr", "", 12});
  collector.Add("run", {kNounBit, "carrera", "f", 12});
  collector.Add("run", {kVerbBit, "funcionar", "", 12});  // a second verb: the first counts
  collector.Add("quick", {kAdjectiveBit, "rápido", "", 0});
  collector.Add("quick", {kAdverbBit, "rápidamente", "", 12});
  collector.Add("about", {kPrepositionBit, "sobre", "", 12});
  collector.Add("fast", {kAdverbBit, "deprisa", "", 12});
  collector.Add("fast", {kPrepositionBit, "x", "", 12});  // no classification has both
  collector.Add("English", {kAdjectiveBit, "Inglés", "", 12});
  collector.Add("house", {kNounBit, "casa", "", 12});
  EXPECT_EQ(Lines(collector), (std::vector<std::string>{
                                  "ABOUT | SOBRE | pao=P",
                                  "CAT | GATO | gen=M num=S",
                                  "ENGLISH | INGLéS | pao=A com=M",
                                  "FAST | DEPRISA | pao=D",
                                  "HOUSE | CASA | num=S",
                                  "QUICK | RáPID/aO=1dAMENTE",
                                  "RUN | <>C/sARRERAgORRER | gen=F num=S",
                              }));
}

// The expected order shows the two stages: refusals from Add() come first, in call order, and
// those from Entries() follow in key order, so "long" precedes "tea" although it was added later.
// The 51 letters are one more than the Spanish field holds.
TEST(EntryCollector, LeavesOutWhatTheRecordCannotHold) {
  EntryCollector collector;
  collector.Add("naïve→", {kAdjectiveBit, "ingenuo", "", 0});
  collector.Add("tea", {kNounBit, "té→", "m", 12});
  collector.Add("long", {kNounBit, std::string(51, 'x'), "m", 12});
  collector.Add(std::string(46, 'e'), {kNounBit, "e", "m", 12});
  EXPECT_EQ(Lines(collector), std::vector<std::string>{});
  std::vector<std::string> reasons;
  for (const LeftOut& item : collector.left_out()) {
    reasons.push_back(item.reason + ": " + item.english);
  }
  EXPECT_EQ(reasons, (std::vector<std::string>{
                         "English that code page 437 cannot spell: naïve→",
                         "English text too long or with \"|\": " + std::string(46, 'e'),
                         "Spanish field longer than 50 bytes: long",
                         "Spanish that code page 437 cannot spell: tea",
                     }));
}

}  // namespace
}  // namespace mivdic
