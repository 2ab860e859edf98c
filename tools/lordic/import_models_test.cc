#include "tools/lordic/import_models.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/conjugation/conjugation.h"

namespace lordic {
namespace {

// Verb form numbers used in the tables: (tense - 1) * 6 + person.
constexpr int Form(int tense, int person) {
  return (tense - 1) * 6 + person;
}
constexpr int kGerund = 61;
constexpr int kParticiple = 62;

using Unrecognised = std::vector<std::pair<int, std::string>>;

class ImportModels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { conjugation::LoadIrregularForms(); }
};

// Listed forms as the data gives them; each table row lists only what its verb needs to tell
// its model apart, the way a dictionary lists some tenses of a verb and not others.
TEST_F(ImportModels, VerbsOfKnownModels) {
  struct Case {
    const char* infinitive;
    ListedForms forms;
    int model;
  };
  const Case kCases[] = {
      {"hablar",
       {{Form(1, 1), {"hablo"}},
        {Form(1, 5), {"habláis"}},
        {Form(3, 3), {"habló"}},
        {Form(6, 1), {"hable"}},
        {kGerund, {"hablando"}},
        {kParticiple, {"hablado"}}},
       1},
      {"contar",
       {{Form(1, 1), {"cuento"}},
        {Form(1, 4), {"contamos"}},
        {Form(1, 6), {"cuentan"}},
        {Form(6, 3), {"cuente"}},
        {Form(3, 1), {"conté"}}},
       19},
      // Not a model verb itself: its forms come by analogy with contar.
      {"encontrar",
       {{Form(1, 1), {"encuentro"}},
        {Form(1, 4), {"encontramos"}},
        {Form(6, 1), {"encuentre"}},
        {Form(3, 1), {"encontré"}}},
       19},
      {"componer",
       {{Form(1, 1), {"compongo"}},
        {Form(3, 3), {"compuso"}},
        {Form(4, 1), {"compondré"}},
        {kParticiple, {"compuesto"}}},
       54},
      {"parecer",
       {{Form(1, 1), {"parezco"}}, {Form(1, 2), {"pareces"}}, {Form(6, 4), {"parezcamos"}}},
       17},
      {"pedir",
       {{Form(1, 1), {"pido"}},
        {Form(1, 4), {"pedimos"}},
        {Form(3, 6), {"pidieron"}},
        {kGerund, {"pidiendo"}}},
       48},
      // Regular but for the participle.
      {"escribir",
       {{Form(1, 1), {"escribo"}}, {Form(3, 1), {"escribí"}}, {kParticiple, {"escrito"}}},
       80},
      {"abrir", {{Form(1, 1), {"abro"}}, {kParticiple, {"abierto"}}}, 80},
      // z becomes c before e: alzar (4) and arcaizar (6) both reproduce these forms and end like
      // the verb in "zar"; the lower number wins.
      {"cazar", {{Form(1, 1), {"cazo"}}, {Form(3, 1), {"cacé"}}, {Form(6, 3), {"cace"}}}, 4},
      // Listed only where it is regular: every model that agrees ties, and 1 wins.
      {"cazar", {{Form(1, 1), {"cazo"}}, {Form(1, 2), {"cazas"}}, {Form(4, 1), {"cazaré"}}}, 1},
      // The -se imperfect subjunctive of a model verb comes from its preterit.
      {"tener",
       {{Form(1, 1), {"tengo"}},
        {Form(3, 1), {"tuve"}},
        {Form(8, 1), {"tuviese"}},
        {Form(4, 1), {"tendré"}}},
       69},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.infinitive);
    const ModelChoice choice = ChooseVerbModel(c.infinitive, c.forms);
    EXPECT_EQ(choice.model, c.model);
    EXPECT_EQ(choice.listed, static_cast<int>(c.forms.size()));
    EXPECT_EQ(choice.reproduced, choice.listed);
    EXPECT_TRUE(choice.unrecognised.empty());
  }
}

TEST_F(ImportModels, VerbFormsNoModelReproducesNeedEntriesOfTheirOwn) {
  struct Case {
    const char* infinitive;
    ListedForms forms;
    int model;
    int reproduced;
    Unrecognised unrecognised;
  };
  const Case kCases[] = {
      // A regional spelling beside the standard one: the model stays, the variant is listed.
      {"contar",
       {{Form(1, 1), {"cuento"}}, {Form(1, 5), {"contáis", "contais"}}, {Form(6, 1), {"cuente"}}},
       19,
       3,
       {{Form(1, 5), "contais"}}},
      // A form that changes the first letter: the model reproduces it, but the engine compares
      // first letters before it generates any form, so the entry alone would never find it.
      {"oler",
       {{Form(1, 1), {"huelo"}}, {Form(1, 4), {"olemos"}}, {Form(6, 3), {"huela"}}},
       46,
       3,
       {{Form(1, 1), "huelo"}, {Form(6, 3), "huela"}}},
      // An irregular preterit that no model derives: the best model misses it.
      {"hablar",
       {{Form(1, 1), {"hablo"}}, {Form(3, 1), {"hablí"}}, {Form(6, 1), {"hable"}}},
       1,
       2,
       {{Form(3, 1), "hablí"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.infinitive);
    const ModelChoice choice = ChooseVerbModel(c.infinitive, c.forms);
    EXPECT_EQ(choice.model, c.model);
    EXPECT_EQ(choice.reproduced, c.reproduced);
    EXPECT_EQ(choice.unrecognised, c.unrecognised);
  }
}

TEST_F(ImportModels, NounsByTheirListedPlural) {
  struct Case {
    const char* singular;
    ListedForms forms;
    int model;
    Unrecognised unrecognised;
  };
  const Case kCases[] = {
      {"casa", {{1, {"casa"}}, {2, {"casas"}}}, 90, {}},
      {"canción", {{1, {"canción"}}, {2, {"canciones"}}}, 91, {}},
      {"luz", {{1, {"luz"}}, {2, {"luces"}}}, 91, {}},
      {"país", {{1, {"país"}}, {2, {"países"}}}, 91, {}},
      {"mes", {{1, {"mes"}}, {2, {"meses"}}}, 91, {}},
      {"lápiz", {{1, {"lápiz"}}, {2, {"lápices"}}}, 91, {}},
      // Invariable: no model would only invent "crisiss"; the headword serves both numbers.
      {"crisis", {{1, {"crisis"}}, {2, {"crisis"}}}, 0, {}},
      // No plural listed: nothing to decide from, so no model either.
      {"salud", {{1, {"salud"}}}, 0, {}},
      // An accent that moves or appears: neither model, and the plural gets its own entry.
      {"carácter", {{1, {"carácter"}}, {2, {"caracteres"}}}, 0, {{2, "caracteres"}}},
      {"régimen", {{1, {"régimen"}}, {2, {"regímenes"}}}, 0, {{2, "regímenes"}}},
      // Both plurals in use: the -s model reproduces one, the other gets its own entry.
      {"club", {{1, {"club"}}, {2, {"clubs", "clubes"}}}, 90, {{2, "clubes"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.singular);
    const ModelChoice choice = ChooseNumberModel(c.singular, c.forms);
    EXPECT_EQ(choice.model, c.model);
    EXPECT_EQ(choice.unrecognised, c.unrecognised);
  }
}

TEST_F(ImportModels, AdjectivesByTheirListedForms) {
  struct Case {
    const char* headword;
    bool by_gender;
    ListedForms forms;
    int model;
    Unrecognised unrecognised;
  };
  const Case kCases[] = {
      {"rojo", true, {{1, {"rojo"}}, {2, {"rojos"}}, {3, {"roja"}}, {4, {"rojas"}}}, 92, {}},
      {"español",
       true,
       {{1, {"español"}}, {2, {"españoles"}}, {3, {"española"}}, {4, {"españolas"}}},
       93,
       {}},
      // The -es plural loses the accent, the feminine does too: the model keeps the plural.
      {"inglés",
       true,
       {{1, {"inglés"}}, {2, {"ingleses"}}, {3, {"inglesa"}}, {4, {"inglesas"}}},
       93,
       {{3, "inglesa"}, {4, "inglesas"}}},
      // A shortened masculine singular before nouns.
      {"alguno",
       true,
       {{1, {"algún"}}, {2, {"algunos"}}, {3, {"alguna"}}, {4, {"algunas"}}},
       92,
       {{1, "algún"}}},
      // A neuter form listed for both genders and numbers does not hide the model.
      {"todo",
       true,
       {{1, {"todo"}}, {2, {"todos", "todo"}}, {3, {"toda", "todo"}}, {4, {"todas", "todo"}}},
       92,
       {}},
      // One form for both genders: the noun models, by number alone.
      {"grande", false, {{1, {"grande"}}, {2, {"grandes"}}}, 90, {}},
      {"feliz", false, {{1, {"feliz"}}, {2, {"felices"}}}, 91, {}},
      {"gris", false, {{1, {"gris"}}, {2, {"grises"}}}, 91, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.headword);
    const ModelChoice choice = c.by_gender ? ChooseGenderModel(c.headword, c.forms)
                                           : ChooseNumberModel(c.headword, c.forms);
    EXPECT_EQ(choice.model, c.model);
    EXPECT_EQ(choice.unrecognised, c.unrecognised);
  }
}

lexical_data::Lexeme LexemeOf(std::initializer_list<const char*> lines) {
  std::vector<lexical_data::Analysis> analyses;
  for (const char* line : lines) {
    analyses.push_back(*lexical_data::ParseAnalysisLine(line));
  }
  lexical_data::Grouping grouping = lexical_data::GroupLexemes(analyses);
  EXPECT_EQ(grouping.lexemes.size(), 1u);
  return grouping.lexemes.front();
}

TEST(VerbFormsOf, NumbersTheDataTagsAsTheMorphologyDoes) {
  const lexical_data::Lexeme verb = LexemeOf({
      "hablar<vblex><pri><p1><sg>:hablo",
      "hablar<vblex><pri><p2><pl>:habláis",
      "hablar<vblex><ifi><p3><pl>:hablaron",
      "hablar<vblex><pis><p1><pl>:habláramos",
      "hablar<vblex><pis><p1><pl>:hablásemos",
      "hablar<vblex><imp><p2><sg>:habla",
      "hablar<vblex><imp><p3><pl>:hablen",
      "hablar<vblex><ger>:hablando",
      "hablar<vblex><pp><m><sg>:hablado",
      // Derived by the morphology from the masculine singular, or without a number at all.
      "hablar<vblex><pp><f><pl>:habladas",
      "hablar<vblex><fts><p1><sg>:hablare",
      "hablar<vblex><inf>:hablar",
  });
  const ListedForms expected = {
      {Form(1, 1), {"hablo"}},      {Form(1, 5), {"habláis"}},    {Form(3, 6), {"hablaron"}},
      {Form(7, 4), {"habláramos"}}, {Form(8, 4), {"hablásemos"}}, {Form(9, 2), {"habla"}},
      {Form(9, 6), {"hablen"}},     {kGerund, {"hablando"}},      {kParticiple, {"hablado"}},
  };
  EXPECT_EQ(VerbFormsOf(verb), expected);
}

TEST(VerbFormsOf, TakesTheHeadOfAnExpression) {
  const lexical_data::Lexeme idiom = LexemeOf({
      "echar<vblex><pri><p1><sg># de menos:echo de menos",
      "echar<vblex><ifi><p3><sg># de menos:echó de menos",
  });
  const ListedForms expected = {{Form(1, 1), {"echo"}}, {Form(3, 3), {"echó"}}};
  EXPECT_EQ(VerbFormsOf(idiom), expected);
}

TEST(NominalFormsOf, CountsFormsOfBothGendersOrNumbersForEach) {
  const lexical_data::Lexeme adjective = LexemeOf({
      "azul<adj><mf><sg>:azul",
      "azul<adj><mf><pl>:azules",
  });
  EXPECT_FALSE(InflectsForGender(adjective));
  EXPECT_EQ(NominalFormsOf(adjective, false), (ListedForms{{1, {"azul"}}, {2, {"azules"}}}));
  EXPECT_EQ(NominalFormsOf(adjective, true),
            (ListedForms{{1, {"azul"}}, {2, {"azules"}}, {3, {"azul"}}, {4, {"azules"}}}));

  const lexical_data::Lexeme invariable = LexemeOf({"crisis<n><f><sp>:crisis"});
  EXPECT_EQ(NominalFormsOf(invariable, false), (ListedForms{{1, {"crisis"}}, {2, {"crisis"}}}));
}

TEST(InflectsForGender, OnlyWhenAFeminineFormDiffers) {
  EXPECT_TRUE(InflectsForGender(LexemeOf({
      "rojo<adj><m><sg>:rojo",
      "rojo<adj><f><sg>:roja",
  })));
  // Tagged for each gender, but spelt alike: number is all that changes.
  EXPECT_FALSE(InflectsForGender(LexemeOf({
      "gris<adj><m><sg>:gris",
      "gris<adj><f><sg>:gris",
      "gris<adj><m><pl>:grises",
      "gris<adj><f><pl>:grises",
  })));
}

}  // namespace
}  // namespace lordic
