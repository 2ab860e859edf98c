#include "tools/lordic/import_entries.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/conjugation/conjugation.h"
#include "engine/core/testing/cp437.h"
#include "tools/lordic/import_known_words.h"

namespace lordic {
namespace {

using core::testing::Cp437String;
using ::testing::UnorderedElementsAreArray;

// Builds a lexeme the way the data would give it: each line is one analysis,
// "lemma<tags>:surface", and grouping joins them into a lexeme.
lexical_data::Lexeme LexemeOf(std::initializer_list<const char*> lines) {
  std::vector<lexical_data::Analysis> analyses;
  for (const char* line : lines) {
    // The parse result is dereferenced at once, so each line written in a test must be a
    // well-formed analysis.
    analyses.push_back(*lexical_data::ParseAnalysisLine(line));
  }
  lexical_data::Grouping grouping = lexical_data::GroupLexemes(analyses);
  // Lines that fall into more than one lexeme would leave a test looking at the first alone,
  // because front() ignores the rest; the count makes such a slip in the test data visible.
  EXPECT_EQ(grouping.lexemes.size(), 1u);
  return grouping.lexemes.front();
}

// An entry maker whose identify phase knows the words given (UTF-8).
class EntryMakerTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The table belongs to the conjugation code and
  // not to a maker, so resetting maker_ leaves it loaded.
  static void SetUpTestSuite() { conjugation::LoadIrregularForms(); }

  // Converts to code page 437 because the maker asks its known-word test in that encoding; an
  // accented word stored as UTF-8 would not be found.
  void Know(std::initializer_list<const char*> words) {
    for (const char* word : words) {
      known_.insert(Cp437String(word));
    }
  }
  // Creates the maker at the first call and returns the same one until maker_ is reset. A test can
  // therefore fill in common_words_ first, which the constructor takes by value: words added after
  // this call do not reach a maker that already exists.
  EntryMaker& Maker() {
    if (!maker_) {
      // The lambda holds the fixture and not a copy of the set, so words given to Know later still
      // count, also for a maker built earlier.
      maker_.emplace([this](const core::Text& word) { return known_.count(word.str()) != 0; },
                     common_words_);
    }
    return *maker_;
  }
  // Returns every line the maker holds, not just those of this lexeme. A second call without a
  // reset in between also returns the first lexeme's lines.
  std::vector<std::string> LinesOf(const lexical_data::Lexeme& lexeme,
                                   const std::vector<std::string>& english) {
    Maker().Add(lexeme, english);
    return Maker().Lines();
  }
  std::vector<std::string> Reasons() {
    std::vector<std::string> reasons;
    for (const SkippedItem& item : Maker().skipped()) {
      reasons.push_back(item.reason + ": " + item.spanish);
    }
    return reasons;
  }

  // Code page 437 bytes, as Know stores them.
  std::set<std::string> known_;
  // UTF-8 and lower case, as the maker's constructor expects. Set it before the first call of
  // Maker().
  std::unordered_set<std::string> common_words_;
  // Optional so that a test can discard the maker, with its lines, notes and skipped items, and
  // have the next Maker() call start afresh.
  std::optional<EntryMaker> maker_;
};

using Lines = std::vector<std::string>;

TEST_F(EntryMakerTest, OneEntryPerWordWithClassTagsAndModel) {
  struct Case {
    const char* name;
    lexical_data::Lexeme lexeme;
    std::vector<std::string> english;
    Lines lines;
  };
  const Case kCases[] = {
      {"a noun: gender before the class, as the choose phase's rules look for them",
       LexemeOf({"casa<n><f><sg>:casa", "casa<n><f><pl>:casas"}),
       {"house", "home"},
       {"casa{FEMININE}{NOUN}{90}, house/home"}},
      {"a noun of both genders",
       LexemeOf({"artista<n><mf><sg>:artista", "artista<n><mf><pl>:artistas"}),
       {"artist"},
       {"artista{MASCULINE}{FEMININE}{NOUN}{90}, artist"}},
      {"an irregular plural: no model, and an entry that says what the form is",
       LexemeOf({"carácter<n><m><sg>:carácter", "carácter<n><m><pl>:caracteres"}),
       {"character"},
       {"carácter{MASCULINE}{NOUN}, character",
        "caracteres{MASCULINE}{NOUN}{PLURAL}{CHANGE}, character"}},
      {"a noun used in the plural only, whose English is plural too",
       LexemeOf({"gafas<n><f><pl>:gafas"}),
       {"glasses"},
       {"gafas{PLURAL}{FEMININE}{NOUN}, glasses"}},
      {"an adjective of four forms",
       LexemeOf({"rojo<adj><m><sg>:rojo", "rojo<adj><m><pl>:rojos", "rojo<adj><f><sg>:roja",
                 "rojo<adj><f><pl>:rojas"}),
       {"red"},
       {"rojo{ADJECTIVE}{92}, red"}},
      {"an adjective whose feminine the model misses",
       LexemeOf({"inglés<adj><m><sg>:inglés", "inglés<adj><m><pl>:ingleses",
                 "inglés<adj><f><sg>:inglesa", "inglés<adj><f><pl>:inglesas"}),
       {"English"},
       {"inglés{ADJECTIVE}{93}, English", "inglesa{ADJECTIVE}{FEMININE}, English",
        "inglesas{ADJECTIVE}{FEMININE}{PLURAL}{CHANGE}, English"}},
      {"an adjective of one form for both genders",
       LexemeOf({"grande<adj><mf><sg>:grande", "grande<adj><mf><pl>:grandes"}),
       {"big", "large"},
       {"grande{ADJECTIVE}{90}, big/large"}},
      {"a regular verb, its English as infinitives",
       LexemeOf({"hablar<vblex><inf>:hablar", "hablar<vblex><pri><p1><sg>:hablo",
                 "hablar<vblex><ifi><p3><sg>:habló"}),
       {"speak", "talk"},
       {"hablar{VERB}{01}, to speak/to talk",
        "hablás{VERB}{PRESENT TENSE}{SECOND PERSON}, to speak/to talk"}},
      {"a verb with se",
       LexemeOf({"casarse<vblex><pron><inf>:casar", "casarse<vblex><pron><pri><p1><sg>:caso"}),
       {"get married"},
       {"casás{VERB}{REFLEXIVE}{PRESENT TENSE}{SECOND PERSON}, to get married",
        "casarse{VERB}{REFLEXIVE}{01}, to get married"}},
      {"an English that already has its to",
       LexemeOf({"deber<vbmod><inf>:deber", "deber<vbmod><pri><p1><sg>:debo"}),
       {"have to", "to owe"},
       {"deber{VERB}{01}, to have to/to owe",
        "debés{VERB}{PRESENT TENSE}{SECOND PERSON}, to have to/to owe"}},
      {"an idiom whose first word inflects carries the tags there",
       LexemeOf({"echar<vblex><inf># de menos:echar de menos",
                 "echar<vblex><pri><p1><sg># de menos:echo de menos"}),
       {"miss"},
       {"echar{VERB}{01} de menos, to miss"}},
      {"a fixed expression carries them after its last word",
       LexemeOf({"a pesar de<pr>:a pesar de"}),
       {"in spite of"},
       {"a pesar de{PREPOSITION}, in spite of", "a pesar del{PREPOSITION}, in spite of the"}},
      {"a fixed expression's plural matches as written",
       LexemeOf({"agua mineral<n><f><sg>:agua mineral", "agua mineral<n><f><pl>:aguas minerales"}),
       {"mineral water"},
       {"agua mineral{FEMININE}{NOUN}, mineral water",
        "aguas minerales{FEMININE}{NOUN}{PLURAL}{CHANGE}, mineral water"}},
      {"a noun whose English is a phrase: its plural has an entry with the phrase's head in the "
       "plural, which the engine does not inflect",
       LexemeOf({"parlamentario<n><m><sg>:parlamentario",
                 "parlamentario<n><m><pl>:parlamentarios"}),
       {"member of parliament", "deputy"},
       {"parlamentario{MASCULINE}{NOUN}{90}, member of parliament/deputy",
        "parlamentarios{MASCULINE}{NOUN}{PLURAL}, members of parliament/deputies"}},
      {"a phrase without a preposition has its head last",
       LexemeOf({"piscina<n><f><sg>:piscina", "piscina<n><f><pl>:piscinas"}),
       {"swimming pool"},
       {"piscina{FEMININE}{NOUN}{90}, swimming pool",
        "piscinas{FEMININE}{NOUN}{PLURAL}, swimming pools"}},
      {"an adverb, a conjunction, an interjection",
       LexemeOf({"también<adv>:también"}),
       {"also", "too"},
       {"también{ADVERB}, also/too"}},
      {"a proper noun keeps its capitals",
       LexemeOf({"Londres<np><loc><m><sg>:Londres"}),
       {"London"},
       {"Londres{PROPER NOUN}, London"}},
      {"a capital that code page 437 lacks becomes the letter a source shows there",
       LexemeOf({"Ávila<np><loc><f><sg>:Ávila"}),
       {"Ávila"},
       {"Avila{PROPER NOUN}, Avila"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    maker_.reset();
    EXPECT_THAT(LinesOf(c.lexeme, c.english), UnorderedElementsAreArray(c.lines));
    EXPECT_TRUE(Maker().skipped().empty());
  }
}

TEST_F(EntryMakerTest, APluralOfAPhraseIsOfferedBeforeItsHeadword) {
  // However the corpus counts the plurals, the plural's entry stays before the headword's, which
  // would match the same word first, and keeps the headword's order of senses.
  EnglishWordCounts counts;
  counts.AddText("a swimming pool, the swimming pool, the pool; pools, pools, pools");
  Maker().SetSenseCounts(&counts);
  const Lines lines =
      LinesOf(LexemeOf({"piscina<n><f><sg>:piscina", "piscina<n><f><pl>:piscinas"}),
              {"pool", "swimming pool"});
  EXPECT_THAT(lines, ::testing::ElementsAre("piscina{FEMININE}{NOUN}{90}, pool/swimming pool"));
  maker_.reset();
  Maker().SetSenseCounts(&counts);
  EXPECT_THAT(LinesOf(LexemeOf({"piscina<n><f><sg>:piscina", "piscina<n><f><pl>:piscinas"}),
                      {"swimming pool", "pool"}),
              ::testing::ElementsAre("piscinas{FEMININE}{NOUN}{PLURAL}, swimming pools/pools",
                                     "piscina{FEMININE}{NOUN}{90}, swimming pool/pool"));
}

// Four forms are listed, and only those the entry cannot match get lines: "olemos" is found
// through "oler{VERB}{46}" and gives none, "huelo" and "huela" give one each. The fourth line,
// "olés", is derived from the infinitive.
TEST_F(EntryMakerTest, FormsTheModelMissesGetTheirOwnEntries) {
  const Lines lines =
      LinesOf(LexemeOf({"oler<vblex><inf>:oler", "oler<vblex><pri><p1><sg>:huelo",
                        "oler<vblex><pri><p1><pl>:olemos", "oler<vblex><prs><p3><sg>:huela"}),
              {"smell"});
  const Lines expected = {
      "oler{VERB}{46}, to smell",
      "huelo{VERB}{PRESENT TENSE}{FIRST PERSON}, to smell",
      "huela{VERB}{PRESENT SUBJUNCTIVE TENSE}{THIRD PERSON}, to smell",
      "olés{VERB}{PRESENT TENSE}{SECOND PERSON}, to smell",
  };
  EXPECT_THAT(lines, UnorderedElementsAreArray(expected));
  ASSERT_EQ(Maker().notes().size(), 0u);  // the model reproduces every form; the engine does not
}

// The known forms, "tengo" to "tenido", must give no lines. "tener" itself is not among the known
// words, so its infinitive is written, alone and with pronouns attached, and so is "tenés", which
// the identify phase is not said to know.
TEST_F(EntryMakerTest, TheSevenCommonVerbsGiveOnlyTheirInfinitives) {
  Know({"tengo", "tienes", "tuve", "teniendo", "tenido"});
  const Lines lines =
      LinesOf(LexemeOf({"tener<vblex><inf>:tener", "tener<vblex><pri><p1><sg>:tengo",
                        "tener<vblex><pri><p2><sg>:tienes", "tener<vblex><ifi><p1><sg>:tuve",
                        "tener<vblex><ger>:teniendo", "tener<vblex><pp><m><sg>:tenido"}),
              {"have"});
  // Five lines are compared by text below; the total holds the others in place, so a pronoun added
  // to or dropped from the set changes this number. "tenerme" gains "me" in English, whereas
  // "tenerse" keeps plain "to have".
  ASSERT_EQ(lines.size(), 13u);
  for (const char* line :
       {"tener{VERB}{INFINITIVE}, to have", "tenerme{VERB}{INFINITIVE}{ME}, to have me",
        "tenerse{VERB}{INFINITIVE}{SE}, to have", "tenerles{VERB}{INFINITIVE}{LES}, to have them",
        "tenés{VERB}{PRESENT TENSE}{SECOND PERSON}, to have"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end());
  }
}

// "ir" is nothing but an infinitive ending, with no stem before it, so code that cuts the ending
// off is left with an empty string.
TEST_F(EntryMakerTest, TheShortestInfinitiveIsOne) {
  Know({"voy"});
  const Lines lines =
      LinesOf(LexemeOf({"ir<vblex><inf>:ir", "ir<vblex><pri><p1><sg>:voy"}), {"go"});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ir{VERB}{INFINITIVE}, to go"), lines.end());
  // "voy" is known and gets no line, yet it is not reported as skipped either.
  EXPECT_TRUE(Maker().skipped().empty());
}

// Only "hecho" is known, so the other participles need entries. The masculine singular is the
// untagged case: "hecha" adds {FEMININE}, "hechas" adds {FEMININE}{PLURAL}, and the English stays
// the same for both.
TEST_F(EntryMakerTest, TheCommonVerbsParticiplesOfOtherGendersAndNumbers) {
  Know({"hago", "hecho"});
  const Lines lines =
      LinesOf(LexemeOf({"hacer<vblex><inf>:hacer", "hacer<vblex><pri><p1><sg>:hago",
                        "hacer<vblex><pp><m><sg>:hecho", "hacer<vblex><pp><f><sg>:hecha",
                        "hacer<vblex><pp><f><pl>:hechas"}),
              {"do"});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "hecha{VERB}{PAST PARTICIPLE}{FEMININE}, to do"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "hechas{VERB}{PAST PARTICIPLE}{FEMININE}{PLURAL}, to do"),
            lines.end());
}

TEST_F(EntryMakerTest, FormsWithAttachedPronounsTheMorphologyMisses) {
  lexical_data::Lexeme dar = LexemeOf({
      "dar<vblex><inf>:dar",
      "dar<vblex><pri><p1><sg>:doy",
      "dar<vblex><imp><p2><sg>+prpers<prn><enc><p1><mf><sg>:dame",
      "dar<vblex><imp><p2><sg>+prpers<prn><enc><p3><mf><sg>+lo<prn><enc><p3><nt>:dáselo",
      "dar<vblex><imp><p3><sg>+prpers<prn><enc><p1><mf><pl>:dénos",
      // Found by the morphology through dar's entry: the gerund accented "ándo".
      "dar<vblex><ger>+prpers<prn><enc><p1><mf><sg>:dándome",
      // Pronouns that go with another person than the imperative's.
      "dar<vblex><imp><p3><sg>+prpers<prn><enc><p2><mf><sg>:déte",
      "dar<vblex><imp><p2><sg>+se<prn><enc><ref><p3><mf><sp>:dase",
  });
  // Of the seven forms listed besides the infinitive, three give lines. "doy" gives none, nor do
  // "dándome", "déte" and "dase". In "dáselo" the data has a third-person pronoun where the
  // spelling has "se": the tags follow the spelling, {SE}{LO}, and the English names the thing
  // first, "it to him".
  const Lines expected = {
      "dar{VERB}{20}, to give",
      "dame{VERB}{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}{ME}, to give me",
      "dáselo{VERB}{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}{SE}{LO}, to give it to him",
      "dénos{VERB}{AFFIRMATIVE IMPERATIVE}{THIRD PERSON}{NOS}, to give us",
      "dás{VERB}{PRESENT TENSE}{SECOND PERSON}, to give",
  };
  EXPECT_THAT(LinesOf(dar, {"give"}), UnorderedElementsAreArray(expected));
}

TEST_F(EntryMakerTest, ThePresentOfVosForVerbsInArAndEr) {
  struct Case {
    lexical_data::Lexeme lexeme;
    Lines lines;
  };
  // Listing "quiero" matters: it leads to model 55, while the tests below that list the infinitive
  // alone expect "querer{VERB}{01}".
  const Case kCases[] = {
      // Stem-changing verbs keep the infinitive's stem: querés, not quierés.
      {LexemeOf({"querer<vblex><inf>:querer", "querer<vblex><pri><p1><sg>:quiero"}),
       {"querer{VERB}{55}, to want", "querés{VERB}{PRESENT TENSE}{SECOND PERSON}, to want"}},
      // In -ir it is the vosotros form, which the model already gives.
      {LexemeOf({"vivir<vblex><inf>:vivir", "vivir<vblex><pri><p1><sg>:vivo"}),
       {"vivir{VERB}{01}, to want"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lexeme.lemma);
    maker_.reset();
    // Both verbs get the same English, since only the Spanish side is under test; "vivir" as "to
    // want" is deliberate.
    EXPECT_THAT(LinesOf(c.lexeme, {"want"}), UnorderedElementsAreArray(c.lines));
  }
}

// The article goes to each English alternative and not just the last: "through/across" becomes
// "through the/across the". The uncontracted line remains beside the contracted one.
TEST_F(EntryMakerTest, APrepositionInDeAlsoContractedWithTheArticle) {
  EXPECT_THAT(LinesOf(LexemeOf({"a través de<pr>:a través de"}), {"through", "across"}),
              UnorderedElementsAreArray({"a través de{PREPOSITION}, through/across",
                                         "a través del{PREPOSITION}, through the/across the"}));
  // LinesOf returns all lines made so far, so the two for "a través de" must go before "frente a"
  // is compared.
  maker_.reset();
  EXPECT_THAT(LinesOf(LexemeOf({"frente a<pr>:frente a"}), {"opposite"}),
              UnorderedElementsAreArray(
                  {"frente a{PREPOSITION}, opposite", "frente al{PREPOSITION}, opposite the"}));
}

// The counterpart of "dándome" in the test for "dar": a gerund accented "-ándo" gives no line, one
// accented "-iéndo" gives its own, with the pronoun both as a tag and in the English.
TEST_F(EntryMakerTest, AGerundSpeltIendoWithAPronoun) {
  const Lines lines = LinesOf(LexemeOf({"comer<vblex><inf>:comer", "comer<vblex><pri><p1><sg>:como",
                                        "comer<vblex><ger>+lo<prn><enc><p3><nt>:comiéndolo"}),
                              {"eat"});
  EXPECT_THAT(lines,
              UnorderedElementsAreArray({"comer{VERB}{01}, to eat",
                                         "comiéndolo{VERB}{PRESENT PARTICIPLE}{LO}, to eat it",
                                         "comés{VERB}{PRESENT TENSE}{SECOND PERSON}, to eat"}));
}

// The verb without "se" is added first, so plain insertion order would put its "levántate" ahead;
// the test passes only if the reflexive verb's line is moved before it. In "levántate" the pronoun
// refers back to the person addressed and adds no English, while "levántame" becomes "to raise
// me".
TEST_F(EntryMakerTest, AReflexivePronounHasNoEnglishAndAVerbWithSeComesFirst) {
  Maker().Add(LexemeOf({"levantar<vblex><inf>:levantar",
                        "levantar<vblex><imp><p2><sg>+prpers<prn><enc><p2><mf><sg>:levántate",
                        "levantar<vblex><imp><p2><sg>+prpers<prn><enc><p1><mf><sg>:levántame"}),
              {"raise"});
  Maker().Add(LexemeOf({"levantarse<vblex><pron><inf>:levantar",
                        "levantarse<vblex><pron><imp><p2><sg>+prpers<prn><enc><p2><mf><sg>:"
                        "levántate"}),
              {"get up"});
  // Positions 0 and 3 are the two "levántate" lines and are compared by index below, so keep them
  // there when adding lines.
  const Lines expected = {
      "levántate{VERB}{REFLEXIVE}{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}{TE}, to get up",
      "levantás{VERB}{REFLEXIVE}{PRESENT TENSE}{SECOND PERSON}, to get up",
      "levantar{VERB}{01}, to raise",
      "levántate{VERB}{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}{TE}, to raise",
      "levántame{VERB}{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}{ME}, to raise me",
      "levantás{VERB}{PRESENT TENSE}{SECOND PERSON}, to raise",
      "levantarse{VERB}{REFLEXIVE}{01}, to get up",
  };
  const Lines lines = Maker().Lines();
  EXPECT_THAT(lines, UnorderedElementsAreArray(expected));
  // Both spellings share one lookup key; the reflexive verb's comes first.
  EXPECT_LT(std::find(lines.begin(), lines.end(), expected[0]),
            std::find(lines.begin(), lines.end(), expected[3]));
}

TEST_F(EntryMakerTest, LeavesOutWhatTheEngineHasOrCannotUse) {
  Know({"la", "las", "mí"});
  // Must be set before the first Maker() call, which comes after the reset in the loop.
  common_words_ = {"rosa", "rosas"};
  struct Case {
    const char* name;
    lexical_data::Lexeme lexeme;
    std::vector<std::string> english;
    const char* reason;
  };
  // Reasons are given by their index in kSkipReasons, whose order is that of the report; inserting
  // a reason there shifts the numbers here. Index 7 appears twice because English consisting of
  // the data's placeholder counts as no English.
  const Case kCases[] = {
      {"a closed-class word",
       LexemeOf({"el<det><def><f><sg>:la", "el<det><def><f><pl>:las"}),
       {"the"},
       kSkipReasons[0]},
      {"a function word alone", LexemeOf({"ni<cnjcoo>:ni"}), {"nor"}, kSkipReasons[1]},
      {"a word the reader cuts", LexemeOf({"etc.<adv>:etc."}), {"etc."}, kSkipReasons[2]},
      {"a character outside the code page",
       LexemeOf({"ωmega<n><f><sg>:ωmega"}),
       {"omega"},
       kSkipReasons[3]},
      {"a name spelt like a common word",
       LexemeOf({"Rosa<np><ant><f><sg>:Rosa"}),
       {"Rosa"},
       kSkipReasons[4]},
      {"a plural name",
       LexemeOf({"García<np><cog><mf><pl>:Garcías"}),
       {"Garcías"},
       kSkipReasons[5]},
      {"the data's pronoun placeholder",
       LexemeOf({"prpers<prn><tn><p1><mf><sg>:yo"}),
       {"I"},
       kSkipReasons[6]},
      {"no English", LexemeOf({"barbero<n><m><sg>:barbero"}), {}, kSkipReasons[7]},
      {"too long for a line",
       LexemeOf({"casa<n><f><sg>:casa"}),
       {std::string(250, 'x')},
       kSkipReasons[8]},
      {"English that is the data's placeholder",
       LexemeOf({"ti<prn><tn><p2><mf><sg>:ti"}),
       {"prpers"},
       kSkipReasons[7]},
      {"a verb without an infinitive",
       LexemeOf({"hay<vblex><pri><p3><sg>:hay"}),
       {"there is"},
       kSkipReasons[9]},
      {"two Roman numerals",
       LexemeOf({"siglos iii y iv<n><m><pl>:siglos iii y iv"}),
       {"3rd and 4th centuries"},
       kSkipReasons[10]},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    maker_.reset();
    EXPECT_TRUE(LinesOf(c.lexeme, c.english).empty());
    // A lexeme is reported once however many forms it has: "la" and "las" together give one item.
    // The assertion also guards the element access that follows.
    ASSERT_EQ(Maker().skipped().size(), 1u);
    EXPECT_EQ(Maker().skipped()[0].reason, c.reason);
  }
}

// The skipped case above has two numerals, "iii" and "iv"; a single one, as in "siglo xv", is
// accepted. "mi" is made of the numeral letters m and i, but here it is an ordinary word and must
// not rule out the line.
TEST_F(EntryMakerTest, OneRomanNumeralIsKeptAndSoAreWordsSpeltLikeOne) {
  EXPECT_EQ(LinesOf(LexemeOf({"siglo xv<n><m><sg>:siglo xv"}), {"15th century"}),
            (Lines{"siglo xv{MASCULINE}{NOUN}, 15th century"}));
  maker_.reset();
  EXPECT_EQ(LinesOf(LexemeOf({"mi vida<n><f><sg>:mi vida"}), {"my life"}),
            (Lines{"mi vida{FEMININE}{NOUN}, my life"}));
}

TEST_F(EntryMakerTest, ANameOfCommonWordsIsLeftToThemUnlessItHasAnEnglishName) {
  // Lower-cased, "El País" is "el país", the country: the name would replace the words.
  common_words_ = {"el", "la", "país", "unión", "europea", "costa", "rica"};
  Maker().Add(LexemeOf({"El País<np><al><m><sg>:El País"}), {"El País"});
  Maker().Add(LexemeOf({"Unión Europea<np><org><f><sg>:Unión Europea"}), {"European Union"});
  Maker().Add(LexemeOf({"Los Angeles<np><loc><m><sg>:Los Angeles"}), {"Los Angeles"});
  const Lines lines = Maker().Lines();
  EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::StartsWith("El Pa"))));
  EXPECT_THAT(lines, ::testing::Contains("Unión Europea{PROPER NOUN}, European Union"));
  // "angeles" is no common word ("ángeles" is): the name stays; so does one that opens with a
  // noun, which nobody writes in small letters.
  EXPECT_THAT(lines, ::testing::Contains("Los Angeles{PROPER NOUN}, Los Angeles"));
  Maker().Add(LexemeOf({"Costa Rica<np><loc><f><sg>:Costa Rica"}), {"Costa Rica"});
  EXPECT_THAT(Maker().Lines(), ::testing::Contains("Costa Rica{PROPER NOUN}, Costa Rica"));
}

TEST_F(EntryMakerTest, ANameSpeltLikeACommonWordIsKeptWhenItHasAnEnglishName) {
  common_words_ = {"libia", "cuba"};
  Maker().Add(LexemeOf({"libio<adj><f><sg>:libia"}), {"libyan"});
  Maker().Add(LexemeOf({"Libia<np><loc><f><sg>:Libia"}), {"Libya"});
  Maker().Add(LexemeOf({"Cuba<np><loc><f><sg>:Cuba"}), {"Cuba"});
  const Lines lines = Maker().Lines();
  EXPECT_THAT(lines, ::testing::Contains("Libia{PROPER NOUN}, Libya"));
  EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::StartsWith("Cuba"))));
  // A plural name with an English name of its own is kept too; one without stays left out.
  Maker().Add(LexemeOf({"Alpes<np><loc><m><pl>:Alpes"}), {"Alps"});
  Maker().Add(LexemeOf({"García<np><cog><mf><pl>:Garcías"}), {"Garcías"});
  EXPECT_THAT(Maker().Lines(), ::testing::Contains("Alpes{PROPER NOUN}, Alps"));
  EXPECT_THAT(Maker().Lines(), ::testing::Not(::testing::Contains(::testing::StartsWith("Garc"))));
  // The common word keeps the first place of its key.
  EXPECT_TRUE(lines.front().starts_with("libio") || lines.front().starts_with("libia")) << lines[0];
}

TEST_F(EntryMakerTest, ANounSpeltLikeAKnownWordIsKept) {
  // "sed" is also an imperative of ser, but "la sed" is thirst.
  Know({"sed"});
  // Being known is not enough to leave a word out: the known forms of "tener" disappear from a
  // verb lexeme, but the same test on a noun must not lose its meaning.
  EXPECT_EQ(LinesOf(LexemeOf({"sed<n><f><sg>:sed"}), {"thirst"}),
            (Lines{"sed{FEMININE}{NOUN}, thirst"}));
}

// Alternatives are dropped from the end until the line fits. With "house", 240 letters and "home",
// both later ones go, although "house/home" would have fitted. A first alternative that is itself
// too long leaves nothing to write, which is the skipped "too long for a line" case above.
TEST_F(EntryMakerTest, DropsTrailingAlternativesThatDoNotFit) {
  const std::string long_one(240, 'y');
  EXPECT_EQ(LinesOf(LexemeOf({"casa<n><f><sg>:casa"}), {"house", long_one, "home"}),
            (Lines{"casa{FEMININE}{NOUN}, house"}));
  // Counts shortened lines, not lost alternatives: two were dropped here.
  EXPECT_EQ(Maker().shortened_count(), 1);
}

// The lexemes are added as verb, noun, name, adjective and must come out as adjective, noun, verb,
// name. The comparison is exact, so it also fixes that "cantar" stays before "cantás", the order
// in which one verb's lines are made.
TEST_F(EntryMakerTest, GroupsLinesByClassInTheOrderOfferedFirst) {
  Maker().Add(LexemeOf({"cantar<vblex><inf>:cantar", "cantar<vblex><pri><p1><sg>:canto"}),
              {"sing"});
  Maker().Add(LexemeOf({"canto<n><m><sg>:canto", "canto<n><m><pl>:cantos"}), {"song"});
  Maker().Add(LexemeOf({"Canto<np><loc><m><sg>:Canto"}), {"Canto"});
  Maker().Add(LexemeOf({"cantable<adj><mf><sg>:cantable"}), {"singable"});
  const Lines expected = {
      "cantable{ADJECTIVE}, singable", "canto{MASCULINE}{NOUN}{90}, song",
      "cantar{VERB}{01}, to sing",     "cantás{VERB}{PRESENT TENSE}{SECOND PERSON}, to sing",
      "Canto{PROPER NOUN}, Canto",
  };
  EXPECT_EQ(Maker().Lines(), expected);
}

TEST_F(EntryMakerTest, TheCommonerEnglishOfOneKeyComesFirst) {
  // The maker keeps a pointer to this local and no copy, so everything that reads the counts has
  // to happen inside this test.
  EnglishWordCounts counts;
  // "know" occurs four times and "knowledge" once, and 4 is more than 3 times 1, so the verb
  // overtakes the noun that class order puts first. "sing" occurs once and "song" twice, so there
  // the class order stands.
  counts.AddText("know know know know knowledge sing song song");
  Maker().SetSenseCounts(&counts);
  Maker().Add(LexemeOf({"saber<vblex><inf>:saber"}), {"know"});
  Maker().Add(LexemeOf({"saber<n><m><sg>:saber"}), {"knowledge"});
  Maker().Add(LexemeOf({"cantar<vblex><inf>:cantar", "cantar<vblex><pri><p1><sg>:canto"}),
              {"sing"});
  Maker().Add(LexemeOf({"canto<n><m><sg>:canto"}), {"song"});
  const Lines lines = Maker().Lines();
  // Gives the index of the first line with this beginning, or lines.size() when there is none.
  const auto at = [&lines](std::string_view start) {
    return std::find_if(lines.begin(), lines.end(),
                        [start](const std::string& line) { return line.starts_with(start); }) -
           lines.begin();
  };
  // "know" is more than three times as common as "knowledge": the verb goes first.
  EXPECT_LT(at("saber{VERB}"), at("saber{MASCULINE}{NOUN}"));
  // "sing" is not three times as common as "song": the noun keeps its place.
  EXPECT_LT(at("canto{MASCULINE}{NOUN}"), at("cantar{VERB}"));
}

// One verb's lines end up on both sides of the name: "tomar" keeps its place before the proper
// nouns, and only the derived form moves behind them.
TEST_F(EntryMakerTest, TheVosFormOfAVerbComesAfterANameSpeltLikeIt) {
  Maker().Add(LexemeOf({"tomar<vblex><inf>:tomar"}), {"take"});
  Maker().Add(LexemeOf({"Tomás<np><ant><m><sg>:Tomás"}), {"Tomás"});
  const Lines expected = {
      "tomar{VERB}{01}, to take",
      "Tomás{PROPER NOUN}, Tomás",
      "tomás{VERB}{PRESENT TENSE}{SECOND PERSON}, to take",
  };
  EXPECT_EQ(Maker().Lines(), expected);
}

TEST_F(EntryMakerTest, TwoLexemesOfOneSpellingMakeOneLine) {
  // The data lists "querer" twice, once for "want to" before an infinitive; the engine writes
  // that "to" itself.
  Maker().Add(LexemeOf({"querer<vblex><inf>:querer"}), {"want to"});
  // "want to" has already been reduced to "want", so this "want" is a duplicate and only "love" is
  // added to the existing line. The derived "querés" line takes the merged senses as well.
  Maker().Add(LexemeOf({"querer<vblex><inf>:querer"}), {"want", "love"});
  EXPECT_EQ(Maker().Lines(),
            (Lines{"querer{VERB}{01}, to want/to love",
                   "querés{VERB}{PRESENT TENSE}{SECOND PERSON}, to want/to love"}));
  EXPECT_EQ(Maker().line_count(), 2);
}

// "must" has no infinitive and cannot follow "to", so it is replaced by "have to" before the "to"
// is put in front. "owe" is an ordinary verb and just gains its "to".
TEST_F(EntryMakerTest, AnEnglishModalBecomesAnInfinitive) {
  EXPECT_EQ(LinesOf(LexemeOf({"deber<vblex><inf>:deber"}), {"must", "owe"}),
            (Lines{"deber{VERB}{01}, to have to/to owe",
                   "debés{VERB}{PRESENT TENSE}{SECOND PERSON}, to have to/to owe"}));
}

TEST_F(EntryMakerTest, LinesOfOneKeyStandTogetherInTheOrderMade) {
  // "casa" and "caso" share the key "cas"; "perro" has a key of its own between them.
  Maker().Add(LexemeOf({"casa<n><f><sg>:casa"}), {"house"});
  Maker().Add(LexemeOf({"perro<n><m><sg>:perro"}), {"dog"});
  // Added last, yet it has to move up beside "casa". Within the shared key both are nouns, so the
  // order of adding decides between them.
  Maker().Add(LexemeOf({"caso<n><m><sg>:caso"}), {"case"});
  const Lines expected = {
      "casa{FEMININE}{NOUN}, house",
      "caso{MASCULINE}{NOUN}, case",
      "perro{MASCULINE}{NOUN}, dog",
  };
  EXPECT_EQ(Maker().Lines(), expected);
}

TEST_F(EntryMakerTest, ARepeatedLineIsWrittenOnce) {
  Maker().Add(LexemeOf({"también<adv>:también"}), {"also"});
  Maker().Add(LexemeOf({"también<adv>:también"}), {"also"});
  EXPECT_EQ(Maker().Lines(), (Lines{"también{ADVERB}, also"}));
  EXPECT_EQ(Maker().line_count(), 1);
}

// The real identify phase, asked through the engine.
TEST(IdentifyKnowledge, KnowsWhatTheIdentifyPhaseTranslates) {
  // One object serves all the cases. Constructing it resets the engine's word store, which nothing
  // else may use until it is destroyed.
  IdentifyKnowledge identify;
  struct Case {
    const char* word;
    bool known;
  };
  // "mí" gets its entry only in the second sentence Knows tries, "de mí". "tener" is not known
  // although "tengo" is, which is why the import still writes the infinitives of the common verbs.
  const Case kCases[] = {
      {"la", true},    {"tengo", true},  {"fue", true},   {"dos", true},
      {",", true},     {"mí", true},  // only after a preposition
      {"casa", false}, {"tener", false}, {"rojo", false}, {"que", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(identify.Knows(core::Text(Cp437String(c.word))), c.known);
  }
}

}  // namespace
}  // namespace lordic
