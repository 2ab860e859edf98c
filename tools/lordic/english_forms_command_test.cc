#include "tools/lordic/english_forms_command.h"

#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lordic {
namespace {

using ::testing::ElementsAre;

TEST(EnglishFormsCommandTest, CollectsTheInflectableEnglishOfNounsAndVerbs) {
  EnglishWords words;
  CollectEnglishWords(
      "# a comment, with a comma\n"
      "monarca{MASCULINE}{NOUN}{90}, monarch\r\n"
      "consejo{MASCULINE}{NOUN}{90}, advice/council\n"
      "prever{VERB}{77}, to foresee\n"
      "echar{VERB}{01} de menos, to miss\n"
      "casa{FEMININE}{NOUN}, house / home\n"
      "sede{FEMININE}{NOUN}, head office\n"  // two words: not inflected here
      "Londres{PROPER NOUN}, London\n"       // a name has no plural
      "rojo{ADJECTIVE}{92}, red\n"
      "caf\xC3\xA9{MASCULINE}{NOUN}, caf\xC3\xA9\n"  // not plain ASCII
      "no line of an entry\n",
      &words);
  EXPECT_THAT(words.nouns, ElementsAre("advice", "council", "home", "house", "monarch"));
  EXPECT_THAT(words.verbs, ElementsAre("foresee", "miss"));
  EXPECT_THAT(words.nouns_and_adjectives,
              ElementsAre("advice", "council", "home", "house", "monarch", "red"));
}

TEST(EnglishFormsCommandTest, AWordTheAnalyserKnowsOnlyCapitalisedGetsItsCapital) {
  EnglishWords words;
  words.nouns_and_adjectives = {"byzantine", "house", "muslim", "zzz"};
  EXPECT_EQ(AnalyserQueries(words),
            "byzantine\nByzantine\nhouse\nHouse\nmuslim\nMuslim\nzzz\nZzz\n");
  const std::string analyses =
      "^byzantine/*byzantine$\n^Byzantine/byzantine<adj>$\n"
      "^house/house<n><sg>$\n^House/House<n><sg>$\n"
      "^muslim/*muslim$\n^Muslim/muslim<adj>/Muslim<n><sg>$\n"
      "^zzz/*zzz$\n^Zzz/*Zzz$\n";
  EXPECT_THAT(CapitalisedLines(words, analyses),
              ElementsAre("C byzantine Byzantine", "C muslim Muslim"));
}

TEST(EnglishFormsCommandTest, KeepsTheFormsThatTheEnginesRulesGetWrong) {
  EnglishWords words;
  words.nouns = {"box", "campus", "child", "expertise", "monarch", "politics", "stitch", "zloty"};
  words.verbs = {"abominate", "foresee", "stop", "unknownverb"};
  EXPECT_EQ(GeneratorQueries(words),
            "^box<n><pl>$\n^campus<n><pl>$\n^child<n><pl>$\n^expertise<n><pl>$\n"
            "^monarch<n><pl>$\n^politics<n><pl>$\n^stitch<n><pl>$\n^zloty<n><pl>$\n"
            "^abominate<vblex><past>$\n^abominate<vblex><pp>$\n"
            "^foresee<vblex><past>$\n^foresee<vblex><pp>$\n"
            "^stop<vblex><past>$\n^stop<vblex><pp>$\n"
            "^unknownverb<vblex><past>$\n^unknownverb<vblex><pp>$\n");
  // The generator's answers, one a query; "#" marks a word it does not know.
  const std::string answers =
      "boxes\ncampora\nchildren\nexpertise\nmonarchs\npolitics\nstitchs\n#zloty\n"
      "abominateed\nabominateed\nforesaw\nforeseen\nstopped\nstopped\n"
      "#unknownverb\n#unknownverb\n";
  const std::string noun_exc = "zlotys zloty\nzloties zloty_extra\nchildren child\n";
  const std::string verb_exc = "foresaw foresee\nforeseen foresee\nstopped stop\n";
  EXPECT_THAT(EnglishFormLines(words, answers, noun_exc, verb_exc),
              ElementsAre("D foresee foresaw",  // the engine's rule says "foreseed"
                          "N foresee foreseen",
                          "P expertise expertise",  // "expertises"
                          "P monarch monarchs",     // "monarches"
                          "P politics politics",    // "politicses"
                          "P zloty zlotys"));       // WordNet's: the rule says "zloties"
  // Without WordNet only the plain forms stand.
  EXPECT_THAT(EnglishFormLines(words, answers, "", ""),
              ElementsAre("P expertise expertise", "P monarch monarchs", "P politics politics"));
}

TEST(EnglishFormsCommandTest, CapitalisedNounsAndNounsEnglishDoesNotCount) {
  EnglishWords words;
  CollectEnglishWords(
      "checo{MASCULINE}{NOUN}{90}, Czech\n"
      "franc\xC3\xA9s{MASCULINE}{NOUN}{91}, French\n"
      "polaco{MASCULINE}{NOUN}{90}, Pole\n"
      "polo{MASCULINE}{NOUN}{90}, pole\n"  // the lower-case noun's plural is the one looked up
      "efectivo{MASCULINE}{NOUN}{90}, cash\n"
      "zloty{MASCULINE}{NOUN}{90}, zloty\n"
      "ONU{PROPER NOUN}, UN\n"
      "checo{ADJECTIVE}{92}, Czech\n",  // an adjective has no plural
      &words);
  EXPECT_THAT(words.nouns, ElementsAre("Czech", "French", "Pole", "cash", "pole", "zloty"));
  EXPECT_THAT(words.nouns_and_adjectives, ElementsAre("cash", "pole", "zloty"));
  EXPECT_EQ(GeneratorQueries(words),
            "^Czech<n><pl>$\n^French<n><pl>$\n^Pole<n><pl>$\n^cash<n><pl>$\n^pole<n><pl>$\n"
            "^zloty<n><pl>$\n");
  // The analyser reads "cash" as a singular noun; "zloty" it does not know.
  const std::string analyses =
      "^cash/cash<n><sg>/cash<vblex><inf>$\n^Cash/Cash<n><sg>$\n"
      "^pole/pole<n><sg>$\n^Pole/Pole<n><sg>$\n^zloty/*zloty$\n^Zloty/*Zloty$\n";
  const std::set<std::string> singular = SingularNouns(words, analyses);
  EXPECT_THAT(singular, ElementsAre("cash", "pole"));
  // "#" marks a form the generator has no paradigm for.
  const std::string answers = "Czechs\nFrench\nPoles\n#cash\npoles\n#zloty\n";
  EXPECT_THAT(EnglishFormLines(words, answers, "", "", singular),
              ElementsAre("P cash cash",       // the rule says "cashes"
                          "P czech czechs",    // "czeches"
                          "P french french"));  // "frenches"; "zloty" stays the rule's
  EXPECT_THAT(EnglishFormLines(words, answers, "", ""),
              ElementsAre("P czech czechs", "P french french"));
}

TEST(EnglishFormsCommandTest, LorsOwnFormStaysWhereItIsEnglishToo) {
  const std::vector<std::string> lines = {"D foresee foresaw", "P bus busses", "P monarch monarchs",
                                          "P stitch stitchs",  "P cash cash",  "P deer deer"};
  EXPECT_EQ(RuleForms(lines), "foreseed\nbuses\nmonarches\nstitches\ncashes\ndeer\n");
  const std::string analyses =
      "^foreseed/*foreseed$\n^buses/bus<n><pl>$\n^monarches/*monarches$\n"
      "^stitches/stitch<n><pl>/stitch<vblex><pres><p3><sg>$\n"
      "^cashes/cash<vblex><pri><p3><sg>$\n^deer/deer<n><sg>$\n";
  // "cashes" is English only as a verb's form: the noun keeps its singular.
  EXPECT_THAT(WithoutKnownRuleForms(lines, analyses),
              ElementsAre("D foresee foresaw", "P monarch monarchs", "P cash cash"));
}

}  // namespace
}  // namespace lordic
