#include "tools/lordic/english_forms_command.h"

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

TEST(EnglishFormsCommandTest, LorsOwnFormStaysWhereItIsEnglishToo) {
  const std::vector<std::string> lines = {"D foresee foresaw", "P bus busses", "P monarch monarchs",
                                          "P stitch stitchs"};
  EXPECT_EQ(RuleForms(lines), "foreseed\nbuses\nmonarches\nstitches\n");
  const std::string analyses =
      "^foreseed/*foreseed$\n^buses/bus<n><pl>$\n^monarches/*monarches$\n"
      "^stitches/stitch<n><pl>/stitch<vblex><pres><p3><sg>$\n";
  EXPECT_THAT(WithoutKnownRuleForms(lines, analyses),
              ElementsAre("D foresee foresaw", "P monarch monarchs"));
}

}  // namespace
}  // namespace lordic
