/*
 * Checks the path from a listing line to a lexeme: ParseAnalysisLine reads lines, WordClassOf
 * classifies them and GroupLexemes collects them in order of first appearance. The patterns that
 * ask the lister for those lines are checked last. Apart from the pattern tests, the inputs are
 * literal listing lines, so no lister is needed. Several expectations depend on input order,
 * because lexemes are looked up by index.
 */
#include "tools/lexical_data/listing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lexical_data {
namespace {

TEST(ParseAnalysisLine, ReadsLemmaTagsTailAndSurface) {
  struct Case {
    const char* line;
    const char* lemma;
    std::vector<std::string> tags;
    const char* tail;
    const char* surface;
  };
  // The lemma ends at the first "<", so the plus sign in "I+D" stays part of it; only a plus sign
  // after the tags starts an attached pronoun. The last case ends in a carriage return, which is
  // cut off before anything else is read and so must not show up in the surface.
  const Case kCases[] = {
      {"casa<n><f><pl>:casas", "casa", {"n", "f", "pl"}, "", "casas"},
      {"a pesar de<pr>:a pesar de", "a pesar de", {"pr"}, "", "a pesar de"},
      {"echar<vblex><pri><p1><sg># de menos:echo de menos",
       "echar",
       {"vblex", "pri", "p1", "sg"},
       "de menos",
       "echo de menos"},
      {"casarse<vblex><pron><inf>:casar", "casarse", {"vblex", "pron", "inf"}, "", "casar"},
      {"I+D<n><acr><f><sg>:I+D", "I+D", {"n", "acr", "f", "sg"}, "", "I+D"},
      {"casa<n><f><sg>:casa\r", "casa", {"n", "f", "sg"}, "", "casa"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const std::optional<Analysis> analysis = ParseAnalysisLine(c.line);
    // Guards the dereferences below. A failure here leaves the whole test, so the cases after the
    // failing one are not run.
    ASSERT_TRUE(analysis.has_value());
    EXPECT_EQ(analysis->lemma, c.lemma);
    EXPECT_EQ(analysis->tags, c.tags);
    EXPECT_EQ(analysis->tail, c.tail);
    EXPECT_EQ(analysis->surface, c.surface);
  }
}

TEST(ParseAnalysisLine, RefusesLinesThatHoldNoSingleAnalysis) {
  // The lines stop the parser at different steps. "casa<n><f:casas" fails while tags are read,
  // since no ">" follows the second "<". The contraction fails because its second part has no
  // "enc" tag. The line ending in "<nt>" reads its pronoun "lo" in full and fails only at the
  // missing colon.
  const char* const kLines[] = {
      "",
      "casas",                                         // no tags
      "casa<n><f><pl>",                                // no surface
      "casa<n><f><pl>:",                               // empty surface
      "<n><f><pl>:casas",                              // no lemma
      "casa<n><f:casas",                               // unclosed tag
      "de<pr>+el<det><def><m><sg>:del",                // contraction
      "hablar<vblex><inf>+casa<n><f><sg>:hablarcasa",  // joined, but no pronoun
      "hablar<vblex><inf>+lo<prn><enc><p3><nt>",       // no surface
      "echar<vblex><inf># de menos",                   // tail without a surface
  };
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseAnalysisLine(line).has_value());
  }
}

TEST(ParseAnalysisLine, ReadsAttachedPronounsAsTheirWrittenWords) {
  struct Case {
    const char* line;
    std::vector<std::string> tags;
    std::vector<std::string> clitics;
    const char* tail;
  };
  // The word comes from the lemma or the tags, not from the surface: "dáselo" gives "le", although
  // "se" is written, because its first pronoun is third person singular with the tag "mf", which
  // matches neither "m" nor "f". "lo" and "se" are taken straight from the lemma. In the last case
  // the tail comes after the pronoun, so it must be read after the pronouns.
  const Case kCases[] = {
      {"decir<vblex><imp><p2><sg>+prpers<prn><enc><p1><mf><sg>:dime",
       {"vblex", "imp", "p2", "sg"},
       {"me"},
       ""},
      {"dar<vblex><imp><p2><sg>+prpers<prn><enc><p3><mf><sg>+lo<prn><enc><p3><nt>:dáselo",
       {"vblex", "imp", "p2", "sg"},
       {"le", "lo"},
       ""},
      {"sentar<vblex><imp><p3><sg>+se<prn><enc><ref><p3><mf><sp>:siéntese",
       {"vblex", "imp", "p3", "sg"},
       {"se"},
       ""},
      {"hablar<vblex><inf>+prpers<prn><enc><p3><f><pl>:hablarlas", {"vblex", "inf"}, {"las"}, ""},
      {"hablar<vblex><ger>+prpers<prn><enc><p2><mf><pl>:hablándoos", {"vblex", "ger"}, {"os"}, ""},
      {"abogar<vblex><inf>+lo<prn><enc><p3><nt># por:abogarlo por",
       {"vblex", "inf"},
       {"lo"},
       "por"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const std::optional<Analysis> analysis = ParseAnalysisLine(c.line);
    ASSERT_TRUE(analysis.has_value());
    EXPECT_EQ(analysis->tags, c.tags);
    EXPECT_EQ(analysis->clitics, c.clitics);
    EXPECT_EQ(analysis->tail, c.tail);
  }
}

TEST(HeadSurface, CutsTheTailOff) {
  // The surface ends with a blank and the tail "de menos", so exactly that suffix is removed.
  EXPECT_EQ(ParseAnalysisLine("echar<vblex><pri><p1><sg># de menos:echo de menos")->HeadSurface(),
            "echo");
  EXPECT_EQ(ParseAnalysisLine("casa<n><f><pl>:casas")->HeadSurface(), "casas");
  // A tail that inflects with the head: the first word is still the head.
  EXPECT_EQ(ParseAnalysisLine("acción<n><f><pl># cotizada en bolsa:acciones cotizadas en bolsa")
                ->HeadSurface(),
            "acciones");
}

TEST(WordClassOf, MapsTheDataClassesOntoTheEngines) {
  struct Case {
    const char* line;
    std::optional<WordClass> word_class;
  };
  // The three "rel" cases depend on the order of the class table: "aa" and "adv" have rows of
  // their own, and "nn" falls through to the row that takes any second tag. Were that row first,
  // "cuyo" and "donde" would become pronouns too. "num" has no row, so "dos" gives nothing.
  const Case kCases[] = {
      {"casa<n><f><sg>:casa", WordClass::kNoun},
      {"rojo<adj><m><sg>:rojo", WordClass::kAdjective},
      {"alguno<det><qnt><m><pl>:algunos", WordClass::kAdjective},
      {"cuyo<rel><aa><m><sg>:cuyo", WordClass::kAdjective},
      {"donde<rel><adv>:donde", WordClass::kAdverb},
      {"quien<rel><nn><mf><sg>:quien", WordClass::kPronoun},
      {"algo<prn><tn><m><sg>:algo", WordClass::kPronoun},
      {"muy<preadv>:muy", WordClass::kAdverb},
      {"hacia<pr>:hacia", WordClass::kPreposition},
      {"aunque<cnjadv>:aunque", WordClass::kConjunction},
      {"hola<ij>:hola", WordClass::kInterjection},
      {"deber<vbmod><inf>:deber", WordClass::kVerb},
      {"ser<vbser><inf>:ser", WordClass::kVerb},
      {"Londres<np><loc><m><sg>:Londres", WordClass::kProperNoun},
      {"dos<num><mf><pl>:dos", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WordClassOf(*ParseAnalysisLine(c.line)), c.word_class);
  }
}

// Turns literal lines into the input of GroupLexemes, keeping their order. Each line must be one
// the parser accepts, because the result is dereferenced unchecked.
std::vector<Analysis> Parse(std::initializer_list<const char*> lines) {
  std::vector<Analysis> analyses;
  for (const char* line : lines) {
    analyses.push_back(*ParseAnalysisLine(line));
  }
  return analyses;
}

TEST(GroupLexemes, OneLexemePerPartOfSpeechLemmaTailGenderAndSe) {
  // Eleven lines give nine lexemes. The first, third and last lines share the key of part of
  // speech "n", lemma "capital" and gender "m"; the third adds the plural, and the last repeats
  // both tags and surface, so the count stays at 2. Gender is recorded for nouns and proper nouns
  // only, so the adjective's is empty in spite of its "mf" tag.
  const Grouping grouping = GroupLexemes(Parse({
      "capital<n><m><sg>:capital",  // money
      "capital<n><f><sg>:capital",  // city: the other gender is another word
      "capital<n><m><pl>:capitales", "capital<adj><mf><sg>:capital", "deber<vbmod><inf>:deber",
      "deber<vblex><inf>:deber", "casar<vblex><pri><p1><sg>:caso",
      "casarse<vblex><pron><pri><p1><sg>:caso", "echar<vblex><inf>:echar",
      "echar<vblex><inf># de menos:echar de menos",
      "capital<n><m><sg>:capital",  // a repeated line adds nothing
  }));
  struct Expected {
    WordClass word_class;
    const char* lemma;
    const char* tail;
    const char* gender;
    bool is_pronominal;
    size_t analyses;
  };
  const Expected kExpected[] = {
      {WordClass::kNoun, "capital", "", "m", false, 2},
      {WordClass::kNoun, "capital", "", "f", false, 1},
      {WordClass::kAdjective, "capital", "", "", false, 1},
      {WordClass::kVerb, "deber", "", "", false, 1},
      {WordClass::kVerb, "deber", "", "", false, 1},
      {WordClass::kVerb, "casar", "", "", false, 1},
      {WordClass::kVerb, "casarse", "", "", true, 1},
      {WordClass::kVerb, "echar", "", "", false, 1},
      {WordClass::kVerb, "echar", "de menos", "", false, 1},
  };
  // The sizes must agree before the loop indexes both lists with the same number.
  ASSERT_EQ(grouping.lexemes.size(), std::size(kExpected));
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    SCOPED_TRACE(i);
    const Lexeme& lexeme = grouping.lexemes[i];
    EXPECT_EQ(lexeme.word_class, kExpected[i].word_class);
    EXPECT_EQ(lexeme.lemma, kExpected[i].lemma);
    EXPECT_EQ(lexeme.tail, kExpected[i].tail);
    EXPECT_EQ(lexeme.gender, kExpected[i].gender);
    EXPECT_EQ(lexeme.is_pronominal, kExpected[i].is_pronominal);
    EXPECT_EQ(lexeme.analyses.size(), kExpected[i].analyses);
  }
  // The two "deber" rows above are identical, so only the first tag shows that the modal verb came
  // first and was not merged with the full verb.
  EXPECT_EQ(grouping.lexemes[3].analyses[0].tags[0], "vbmod");
  EXPECT_FALSE(grouping.lexemes[7].is_expression());
  EXPECT_TRUE(grouping.lexemes[8].is_expression());
}

TEST(GroupLexemes, FormsWithAttachedPronounsJoinTheirVerb) {
  const Grouping grouping = GroupLexemes(Parse({
      "decir<vblex><inf>:decir",
      "decir<vblex><imp><p2><sg>:di",
      "decir<vblex><imp><p2><sg>+prpers<prn><enc><p1><mf><sg>:dime",
      // A verb listed only with pronouns gives no lexeme.
      "xdecir<vblex><imp><p2><sg>+prpers<prn><enc><p1><mf><sg>:xdime",
  }));
  // "dime" has the same first tag, lemma and tail as "decir" and so finds its lexeme. "xdecir"
  // gets a lexeme too, but its list of plain analyses stays empty, and such lexemes are erased at
  // the end.
  ASSERT_EQ(grouping.lexemes.size(), 1u);
  EXPECT_EQ(grouping.lexemes[0].analyses.size(), 2u);
  ASSERT_EQ(grouping.lexemes[0].clitic_forms.size(), 1u);
  EXPECT_EQ(grouping.lexemes[0].clitic_forms[0].surface, "dime");
}

TEST(GroupLexemes, CountsWhatItLeavesOut) {
  const Grouping grouping = GroupLexemes(Parse({
      "rojo<adj><m><sg>:rojo",
      "rojo<adj><sup><m><sg>:rojísimo",
      "rojo<adj><sup><f><pl>:rojísimas",
      "dos<num><mf><pl>:dos",
  }));
  // "rojo" is kept with its one plain form. The superlatives are counted by form, not by word,
  // which makes 2 for the same lemma.
  ASSERT_EQ(grouping.lexemes.size(), 1u);
  EXPECT_EQ(grouping.lexemes[0].analyses.size(), 1u);
  EXPECT_EQ(grouping.superlatives, 2);
  EXPECT_EQ(grouping.other_classes, 1);
}

TEST(ListingPatterns, OnePatternALineCoveringEveryClassAndExpression) {
  const std::vector<std::string> lines = ListingPatternLines();
  std::string joined;
  for (const std::string& line : lines) {
    joined += line + "\n";
  }
  EXPECT_EQ(ListingPatterns(), joined);
  // A sample from the separate loops that build the list: single words by class, fixed expressions
  // from two words up, and inflecting heads with a tail, here at the shortest length of one word.
  for (const char* wanted : {"*<n><*>", "*<vblex><*>", "*<vbmod><*>", "*<np><*>", "* *<*>",
                             "*<vblex><*># *", "*<n><*># *"}) {
    SCOPED_TRACE(wanted);
    EXPECT_NE(std::find(lines.begin(), lines.end(), wanted), lines.end());
  }
  // Modal verbs are listed before the others, whose lexemes they must precede.
  EXPECT_LT(std::find(lines.begin(), lines.end(), "*<vbmod><*>"),
            std::find(lines.begin(), lines.end(), "*<vblex><*>"));
}

}  // namespace
}  // namespace lexical_data
