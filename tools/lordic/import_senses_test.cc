#include "tools/lordic/import_senses.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lordic {
namespace {

using Senses = std::vector<std::string>;

EnglishWordCounts CountsOf(std::string_view text) {
  EnglishWordCounts counts;
  counts.AddText(text);
  return counts;
}

TEST(EnglishWordCounts, CountsLowerCasedWordsAndPhrasesAsWordsInARow) {
  const EnglishWordCounts counts = CountsOf(
      "Meat, MEAT and meat-pie; give up? I give. Watch (the) watch. Up, give; give it up.");
  EXPECT_EQ(counts.Count("meat"), 3);
  EXPECT_EQ(counts.Count("pie"), 1);
  EXPECT_EQ(counts.Count("flesh"), 0);
  EXPECT_EQ(counts.SenseCount("to give up"), 1);  // "to" not counted; "give it up" is no match
  // Matches "Up, give", since the comma does not break the row.
  EXPECT_EQ(counts.SenseCount("up give"), 1);
  EXPECT_EQ(counts.SenseCount("the watch"), 1);
  EXPECT_EQ(counts.SenseCount("watch (clock)"), 2);
  EXPECT_EQ(counts.SenseCount("meat loaf"), 0);
  // A sense without letters has no word to look for and counts 0.
  EXPECT_EQ(counts.SenseCount("..."), 0);
}

TEST(OrderSenses, PutsTheCommonerSenseFirstAndKeepsTheDataOrderOnTies) {
  const EnglishWordCounts counts =
      CountsOf("meat meat meat meat flesh watch clock time time time time time hour weather");
  struct Case {
    Senses data;
    Senses expected;
  };
  // With the default's count tripled, flesh weighs 3 and meat 4, so meat leads. In the weather
  // case time has 5, weather 3 and hour 1. Clock and watch both occur once, so the default keeps
  // its place at 3 to 1.
  const Case kCases[] = {
      {{"flesh", "meat"}, {"meat", "flesh"}},  // more than three times as common
      {{"watch", "meat"}, {"meat", "watch"}},
      {{"clock", "watch"}, {"clock", "watch"}},  // counted alike: the data's default
      {{"flesh", "meat", "watch"}, {"meat", "flesh", "watch"}},
      {{"season", "station"}, {"season", "station"}},  // neither counted
      {{"weather", "time", "hour"}, {"time", "weather", "hour"}},
      {{"flesh", "watch", "clock"}, {"flesh", "watch", "clock"}},
      // A verb's sense that only adds the infinitive's "to".
      {{"to want to", "to want", "to love"}, {"to want", "to love"}},
      {{"to have to"}, {"to have to"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.data.front());
    EXPECT_EQ(OrderSenses(c.data, counts), c.expected);
  }
  // Without a corpus every count is 0, so nothing can overtake the default.
  EXPECT_EQ(OrderSenses({"flesh", "meat"}, EnglishWordCounts()), (Senses{"flesh", "meat"}));
}

TEST(OrderSenses, ASenseThatTranslatesBackCountsFiveTimes) {
  std::string text = "hour meat meat meat meat meat meat flesh clock";
  for (int k = 0; k < 14; ++k) {
    text += " time";
  }
  for (int k = 0; k < 20; ++k) {
    text += " year";
  }
  const EnglishWordCounts counts = CountsOf(text);
  struct Case {
    Senses data;
    std::vector<bool> mutual;
    Senses expected;
  };
  const Case kCases[] = {
      {{"hour", "time"}, {true, false}, {"hour", "time"}},  // 1 x 3 x 5 against 14
      {{"hour", "time"}, {false, false}, {"time", "hour"}},
      {{"clock", "year"}, {true, false}, {"year", "clock"}},  // a loose sense far commoner
      {{"clock", "meat"}, {false, true}, {"meat", "clock"}},  // 3 against 6 x 5
      {{"flesh", "meat"}, {true, true}, {"meat", "flesh"}},   // both: the corpus decides
      {{"flesh", "clock"}, {false, true}, {"clock", "flesh"}},  // 3 against 5
      {{"flesh", "clock"}, {}, {"flesh", "clock"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.data.front() + " " + c.data.back());
    EXPECT_EQ(OrderSenses(c.data, counts, c.mutual), c.expected);
  }
}

TEST(EnglishWordCounts, ABritishSpellingCountsItsAmericanOneToo) {
  EnglishWordCounts counts =
      CountsOf("meter meter meter metre subway subway subway subway subway recognize");
  EXPECT_EQ(counts.SenseCount("metre"), 1);
  EXPECT_EQ(OrderSenses({"metre", "subway"}, counts), (Senses{"subway", "metre"}));
  counts.AddSpelling("metre", "meter");
  counts.AddSpelling("recognise", "recognize");
  EXPECT_EQ(counts.SenseCount("metre"), 4);
  EXPECT_EQ(counts.SenseCount("Metre"), 4);
  EXPECT_EQ(counts.SenseCount("to recognise"), 1);  // counted by its American spelling alone
  EXPECT_EQ(counts.SenseCount("meter"), 3);         // the other way is not asked about
  EXPECT_EQ(OrderSenses({"metre", "subway"}, counts), (Senses{"metre", "subway"}));
}

TEST(AmericanSpellingQuery, AsksForTheBaseFormOfAWord) {
  struct Case {
    const char* alternative;
    const char* query;
  };
  const Case kCases[] = {
      {"metre<n><sg>", "^metre<n><sg>$\n"},
      {"centre<n><ND>", "^centre<n><sg>$\n"},
      {"recognise<vblex><inf>", "^recognise<vblex><inf>$\n"},
      {"colourful<adj><m><sg>", "^colourful<adj>$\n"},
      {"clear<adj><sint><m><sg>", "^clear<adj><sint>$\n"},
      {"well-behaved<adj>", "^well-behaved<adj>$\n"},
      {"member# of parliament<n><m><sg>", ""},  // an expression
      {"R\\&D<n><acr><sg>", ""},
      {"in<pr>", ""},
      {"house", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.alternative);
    EXPECT_EQ(AmericanSpellingQuery(c.alternative), c.query);
  }
}

TEST(MutualKey, LowerCasesBothSidesAndDropsAVerbsTo) {
  EXPECT_EQ(MutualKey("Echar de menos", "to Miss"), "echar de menos\tmiss");
  EXPECT_EQ(MutualKey("Ávila", "Avila"), "ávila\tavila");
  EXPECT_NE(MutualKey("hora", "hour"), MutualKey("hora", "time"));
}

TEST(EnglishWordCounts, ReadsADirectoryButTheFortuneIndexes) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lordic-senses-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "food") << "meat and more meat\n%\nbread\n";
  std::ofstream(dir / "food.dat") << "meat meat meat meat";
  EnglishWordCounts counts;
  const platform::Status read = counts.AddDirectory(dir.string());
  ASSERT_TRUE(read.ok()) << read.message();
  EXPECT_EQ(counts.Count("meat"), 2);
  const platform::Status missing = EnglishWordCounts().AddDirectory((dir / "missing").string());
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("missing"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lordic
