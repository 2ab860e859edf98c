/*
 * Checks the conjugator against literal Spanish forms: tables of cases pair a model, tense, person
 * and infinitive with the expected text. Expectations are written in UTF-8, while the library
 * works on code page 437 bytes, so the two string helpers convert the infinitive on the way in and
 * the form on the way out. Most tests go through ConjugateVerb, which strips a pronoun, picks a
 * rule by tense and falls back to the regular endings; the last one calls RegularForm directly.
 * The irregular-form table is the one piece of shared state, and it has to be loaded before any
 * test asks for an irregular model.
 */
#include "engine/conjugation/conjugation.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/testing/cp437.h"

namespace conjugation {
namespace {

using core::testing::Cp437;
using core::testing::Utf8;

// Every test of this binary reads the built-in table; load it once per process, as the driver
// does at start-up.
class TableEnvironment : public ::testing::Environment {
 public:
  // GoogleTest calls this after main has started and before the first test, so a test body may
  // rely on the table, while initialisers of namespace-scope objects may not.
  void SetUp() override { LoadIrregularForms(); }
};
// Registration has to happen before RUN_ALL_TESTS, which the initialiser of this namespace-scope
// pointer ensures. GoogleTest takes ownership of the environment and deletes it, so nothing here
// may do so.
const auto* const kTableEnvironment = ::testing::AddGlobalTestEnvironment(new TableEnvironment);

// Has the value of the library's kModelRegular, which sits in an unnamed namespace in
// conjugation.cc and cannot be named from here.
constexpr int kRegular = 1;

// The six persons of one tense, space-separated, in UTF-8 so that a failure reads as Spanish.
std::string SixForms(int model, int tense, const char* infinitive) {
  // A person without a form still keeps its separator, so an empty result shows up as a doubled,
  // leading or trailing space and fails the comparison instead of shifting the other forms
  // unnoticed.
  std::string forms;
  for (int person = 1; person <= 6; ++person) {
    if (person > 1) {
      forms += ' ';
    }
    // The rules compare single bytes, such as 0xA1 for í, so a UTF-8 infinitive with an accent
    // would not be recognised; hence the conversion before the call.
    forms += Utf8(ConjugateVerb(model, tense, person, Cp437(infinitive)).view());
  }
  return forms;
}

// An empty Text comes back as "", so a case table can expect "cannot be served" with an empty
// literal.
std::string OneForm(int model, int tense, int person, const char* infinitive) {
  return Utf8(ConjugateVerb(model, tense, person, Cp437(infinitive)).view());
}

TEST(ConjugateVerb, RegularVerbsOfTheThreeClassesInEveryTense) {
  struct Case {
    const char* infinitive;
    int tense;
    const char* forms;
  };
  // clang-format off
  const Case kCases[] = {
      {"hablar", kPresent, "hablo hablas habla hablamos habláis hablan"},
      {"hablar", kImperfect, "hablaba hablabas hablaba hablábamos hablabais hablaban"},
      {"hablar", kPreterit, "hablé hablaste habló hablamos hablasteis hablaron"},
      {"hablar", kFuture, "hablaré hablarás hablará hablaremos hablaréis hablarán"},
      {"hablar", kConditional, "hablaría hablarías hablaría hablaríamos hablaríais hablarían"},
      {"hablar", kPresentSubjunctive, "hable hables hable hablemos habléis hablen"},
      {"hablar", kImperfectSubjunctiveRa, "hablara hablaras hablara habláramos hablarais hablaran"},
      {"hablar", kImperfectSubjunctiveSe, "hablase hablases hablase hablásemos hablaseis hablasen"},
      {"hablar", kAffirmativeImperative, "- habla hable hablemos hablad hablen"},
      {"hablar", kNegativeImperative, "- hables hable hablemos habléis hablen"},
      {"comer", kPresent, "como comes come comemos coméis comen"},
      {"comer", kImperfect, "comía comías comía comíamos comíais comían"},
      {"comer", kPreterit, "comí comiste comió comimos comisteis comieron"},
      {"comer", kFuture, "comeré comerás comerá comeremos comeréis comerán"},
      {"comer", kConditional, "comería comerías comería comeríamos comeríais comerían"},
      {"comer", kPresentSubjunctive, "coma comas coma comamos comáis coman"},
      {"comer", kImperfectSubjunctiveRa, "comiera comieras comiera comiéramos comierais comieran"},
      {"comer", kImperfectSubjunctiveSe, "comiese comieses comiese comiésemos comieseis comiesen"},
      {"comer", kAffirmativeImperative, "- come coma comamos comed coman"},
      {"comer", kNegativeImperative, "- comas coma comamos comáis coman"},
      {"vivir", kPresent, "vivo vives vive vivimos vivís viven"},
      {"vivir", kImperfect, "vivía vivías vivía vivíamos vivíais vivían"},
      {"vivir", kPreterit, "viví viviste vivió vivimos vivisteis vivieron"},
      {"vivir", kFuture, "viviré vivirás vivirá viviremos viviréis vivirán"},
      {"vivir", kConditional, "viviría vivirías viviría viviríamos viviríais vivirían"},
      {"vivir", kPresentSubjunctive, "viva vivas viva vivamos viváis vivan"},
      {"vivir", kImperfectSubjunctiveRa, "viviera vivieras viviera viviéramos vivierais vivieran"},
      {"vivir", kImperfectSubjunctiveSe, "viviese vivieses viviese viviésemos vivieseis viviesen"},
      {"vivir", kAffirmativeImperative, "- vive viva vivamos vivid vivan"},
      {"vivir", kNegativeImperative, "- vivas viva vivamos viváis vivan"},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.infinitive) + " tense " + std::to_string(c.tense));
    // Model 1 returns from ConjugateVerb before the switch on the tense, so these strings test the
    // ending table alone. Even the imperfect subjunctive and the imperatives are read from their
    // own rows here: hablar, tense 7, person 4 is "habl" + "áramos", not a form built from the
    // preterit.
    EXPECT_EQ(SixForms(kRegular, c.tense, c.infinitive), c.forms);
  }
}

TEST(ConjugateVerb, ParticiplesAreTheSameForEveryPerson) {
  struct Case {
    const char* infinitive;
    const char* gerund;
    const char* participle;
  };
  const Case kCases[] = {
      {"hablar", "hablando", "hablado"},
      {"comer", "comiendo", "comido"},
      {"vivir", "viviendo", "vivido"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.infinitive);
    // The ending table repeats the participle endings in all six person columns, so any person
    // from 1 to 6 must work: comer gives "com" + "iendo" each time.
    for (int person = 1; person <= 6; ++person) {
      EXPECT_EQ(OneForm(kRegular, kPresentParticiple, person, c.infinitive), c.gerund);
      EXPECT_EQ(OneForm(kRegular, kPastParticiple, person, c.infinitive), c.participle);
    }
  }
}

TEST(ConjugateVerb, RequestsThatCannotBeServedGiveTheEmptyText) {
  struct Case {
    int model;
    int tense;
    int person;
    const char* infinitive;
  };
  // The cases fail at different points. Person and tense are checked first, which also turns away
  // code 255 of the infinitive rows. Then the word is checked, before the model matters, so
  // "pongo" fails under model 54 as well. "hablarsese" loses one "se" and is left as "hablarse",
  // which does not end in r. The model 80 participles fail last: no ending rule fits, and that
  // branch returns its empty text without trying the regular form.
  const Case kCases[] = {
      {kRegular, kPresent, 1, "hablo"},       // not an infinitive
      {kRegular, kPresent, 1, "hablarlo"},    // only "se" and "le" are taken off
      {kRegular, kPresent, 1, "hablarsese"},  // and only once
      {kRegular, kPresent, 1, "r"},
      {kRegular, kPresent, 1, "se"},  // nothing is left after "se"
      {kRegular, kPresent, 1, ""},
      {kRegular, kPresent, 1, "hablor"},
      {kRegular, kPresent, 0, "hablar"},
      {kRegular, kPresent, 7, "hablar"},
      {kRegular, 0, 1, "hablar"},
      {kRegular, 13, 1, "hablar"},
      {kRegular, kInfinitiveRow, 1, "hablar"},
      {54, kPresent, 1, "pongo"},
      {54, kPresent, 7, "poner"},
      {54, 13, 1, "poner"},
      {80, kPastParticiple, 1, "vivir"},  // model 80 knows only its own endings
      {80, kPastParticiple, 1, "hablar"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.infinitive) + " model " + std::to_string(c.model) + " tense " +
                 std::to_string(c.tense) + " person " + std::to_string(c.person));
    const Text form = ConjugateVerb(c.model, c.tense, c.person, Cp437(c.infinitive));
    EXPECT_TRUE(form.empty()) << Utf8(form.view());
  }
  // IsInfinitive and ConjugateVerb share one check of the word, so the words refused above have to
  // be refused here too.
  for (const char* word : {"hablo", "hablarlo", "hablarsese", "r", "se", "", "hablor"}) {
    EXPECT_FALSE(IsInfinitive(Cp437(word))) << word;
  }
  for (const char* word : {"hablar", "hablarse", "hablarle", "reír", "ar", "irse"}) {
    EXPECT_TRUE(IsInfinitive(Cp437(word))) << word;
  }
  // Two letters are enough: an ending without a stem still conjugates.
  EXPECT_EQ(OneForm(kRegular, kPresent, 1, "ar"), "o");
}

TEST(ConjugateVerb, OneReflexiveOrObjectPronounIsTakenOff) {
  struct Case {
    int model;
    int tense;
    int person;
    const char* infinitive;
    const char* expected;
  };
  // The pronoun has to come off before any comparison with a whole infinitive. "irse" must already
  // be "ir" to match the list of own imperatives, the "vamos" rule and the model's own infinitive,
  // which returns the stored form "voy" directly. abstenerse becomes abstener and then gets its
  // change by analogy with its model.
  const Case kCases[] = {
      {kRegular, kPresent, 1, "hablarse", "hablo"},
      {kRegular, kPresent, 1, "hablarle", "hablo"},
      {kRegular, kAffirmativeImperative, 5, "lavarse", "lavad"},
      {41, kAffirmativeImperative, 4, "irse", "vamos"},
      {41, kAffirmativeImperative, 2, "irse", "ve"},
      {41, kPresent, 1, "irse", "voy"},
      {69, kPresent, 1, "abstenerse", "abstengo"},
      {58, kPresent, 1, "reírse", "río"},
      {66, kPresent, 3, "serle", "es"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.infinitive);
    EXPECT_EQ(OneForm(c.model, c.tense, c.person, c.infinitive), c.expected);
  }
}

TEST(ConjugateVerb, AccentedInfinitiveEndingsCountAsTheirClass) {
  // reír and oír are -ir verbs: their regular endings are those of vivir.
  EXPECT_EQ(OneForm(kRegular, kImperfect, 1, "reír"), "reía");
  // í is a single byte in code page 437, so cutting two bytes removes all of "ír" together with
  // its accent: "o" + "iremos".
  EXPECT_EQ(OneForm(kRegular, kFuture, 4, "oír"), "oiremos");
  EXPECT_EQ(OneForm(58, kConditional, 3, "sonreír"), "sonreiría");
  EXPECT_EQ(OneForm(45, kImperfect, 5, "oír"), "oíais");
}

TEST(ConjugateVerb, ImperfectSubjunctiveComesFromThePreteritThirdPersonPlural) {
  struct Case {
    int model;
    int tense;
    int person;
    const char* infinitive;
    const char* expected;
  };
  // For models other than 1 the form is the preterit's person 6 with "ron" replaced. poder:
  // "pudieron" becomes "pudie", then "pudieramos" with 10 letters; for person 4 the letter at
  // index 10 - 6 = 4, the "e" before "ramos", gets the accent, giving "pudiéramos". An irregular
  // preterit stem therefore carries over to both subjunctives. The two kRegular rows come from the
  // ending table and must follow the same pattern.
  const Case kCases[] = {
      {kRegular, kImperfectSubjunctiveRa, 4, "hablar", "habláramos"},
      {kRegular, kImperfectSubjunctiveSe, 4, "comer", "comiésemos"},
      {72, kImperfectSubjunctiveRa, 4, "atraer", "atrajéramos"},
      {53, kImperfectSubjunctiveRa, 4, "poder", "pudiéramos"},
      {53, kImperfectSubjunctiveSe, 5, "poder", "pudieseis"},
      {66, kImperfectSubjunctiveSe, 4, "ser", "fuésemos"},
      {41, kImperfectSubjunctiveRa, 1, "ir", "fuera"},
      {20, kImperfectSubjunctiveRa, 4, "dar", "diéramos"},
      {58, kImperfectSubjunctiveRa, 4, "sonreír", "sonriéramos"},
      {45, kImperfectSubjunctiveSe, 6, "oír", "oyesen"},
      {54, kImperfectSubjunctiveRa, 2, "componer", "compusieras"},
      {80, kImperfectSubjunctiveRa, 4, "escribir", "escribiéramos"},
      {38, kImperfectSubjunctiveRa, 1, "garantir", "garantiera"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.infinitive) + " tense " + std::to_string(c.tense) + " person " +
                 std::to_string(c.person));
    EXPECT_EQ(OneForm(c.model, c.tense, c.person, c.infinitive), c.expected);
  }
}

TEST(ConjugateVerb, OnlyTheListedInfinitivesHaveTheirOwnTuImperative) {
  struct Case {
    int model;
    const char* infinitive;
    const char* expected;
  };
  // clang-format off
  const Case kCases[] = {
      {20, "dar", "da"},       {21, "decir", "di"},     {36, "estar", "está"},
      {39, "haber", "he"},     {40, "hacer", "haz"},    {41, "ir", "ve"},
      {54, "poner", "pon"},    {54, "proponer", "propón"}, {63, "salir", "sal"},
      {66, "ser", "sé"},       {69, "tener", "ten"},    {76, "venir", "ven"},
      {77, "ver", "ve"},       {79, "yacer", "yaz"},
      // Every other verb takes its third person singular present.
      {40, "deshacer", "deshace"}, {54, "componer", "compone"}, {69, "mantener", "mantiene"},
      {76, "convenir", "conviene"}, {19, "contar", "cuenta"},  {62, "saber", "sabe"},
      // The list is searched only for models other than 1.
      {kRegular, "ser", "se"},
      // garantir has no tú imperative at all.
      {38, "garantir", "-"},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.infinitive);
    // Model 38 is answered with "-" before the list is searched. The list compares the complete
    // infinitive, so deshacer does not match hacer and goes on to the present, person 3, under its
    // own model.
    EXPECT_EQ(OneForm(c.model, kAffirmativeImperative, 2, c.infinitive), c.expected);
  }
}

TEST(ConjugateVerb, ImperativesOfTheOtherPersons) {
  struct Case {
    int model;
    const char* infinitive;
    const char* affirmative;
    const char* negative;
  };
  // Person 5 is the infinitive with its r changed to d, so the accent stays: "reír" gives "reíd".
  // Persons 3, 4 and 6 come from the present subjunctive, except "vamos", which belongs to the
  // affirmative alone; the negative keeps "vayamos". The two dashes of garantir have separate
  // causes: person 1 never has an imperative, and person 2 is missing for model 38.
  const Case kCases[] = {
      {41, "ir", "- ve vaya vamos id vayan", "- vayas vaya vayamos vayáis vayan"},
      {54, "poner", "- pon ponga pongamos poned pongan", "- pongas ponga pongamos pongáis pongan"},
      {58, "reír", "- ríe ría riamos reíd rían", "- rías ría riamos riáis rían"},
      {45, "oír", "- oye oiga oigamos oíd oigan", "- oigas oiga oigamos oigáis oigan"},
      {38, "garantir", "- - garanta garantamos garantid garantan",
       "- garantas garanta garantamos garantáis garantan"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.infinitive);
    EXPECT_EQ(SixForms(c.model, kAffirmativeImperative, c.infinitive), c.affirmative);
    EXPECT_EQ(SixForms(c.model, kNegativeImperative, c.infinitive), c.negative);
  }
}

TEST(ConjugateVerb, ModelEightyBuildsOnlyThePastParticipleFromTheEnding) {
  struct Case {
    const char* infinitive;
    const char* participle;
    const char* present_first;
  };
  // Rules match the end of the word, so prefixed verbs need no entry: entreabrir loses 3 letters
  // and becomes "entreab" + "ierto". The cut differs by rule: imprimir loses 4, "impr" + "eso".
  // vivir fits no rule and has no participle under this model, yet its present is still served.
  const Case kCases[] = {
      {"abrir", "abierto", "abro"},       {"entreabrir", "entreabierto", "entreabro"},
      {"cubrir", "cubierto", "cubro"},    {"descubrir", "descubierto", "descubro"},
      {"escribir", "escrito", "escribo"}, {"describir", "descrito", "describo"},
      {"freír", "frito", "freo"},         {"imprimir", "impreso", "imprimo"},
      {"romper", "roto", "rompo"},        {"vivir", "", "vivo"},
      {"abrirse", "abierto", "abro"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.infinitive);
    EXPECT_EQ(OneForm(80, kPastParticiple, 1, c.infinitive), c.participle);
    EXPECT_EQ(OneForm(80, kPresent, 1, c.infinitive), c.present_first);
  }
  EXPECT_EQ(SixForms(80, kPreterit, "escribir"),
            "escribí escribiste escribió escribimos escribisteis escribieron");
  EXPECT_EQ(OneForm(80, kPresentParticiple, 1, "escribir"), "escribiendo");
}

TEST(ConjugateVerb, ARowShorterThanThePersonLeavesTheRestRegular) {
  struct Case {
    int model;
    int tense;
    int person;
    const char* infinitive;
    const char* expected;
  };
  // A row that stops early makes ModelForm, and so DeriveForm, return the empty text, and
  // ConjugateVerb then uses the regular form: asir, person 3, is "as" + "e". A stored "-" is not
  // empty, so it is passed on as the answer and not replaced by a regular form.
  const Case kCases[] = {
      {8, kPresent, 1, "asir", "asgo"},
      {8, kPresent, 3, "asir", "ase"},
      {38, kPresentSubjunctive, 1, "garantir", "-"},
      {38, kPresentSubjunctive, 2, "garantir", "garantas"},
      {38, kPresent, 4, "garantir", "garantimos"},
      {38, kPresent, 1, "garantir", "-"},
      {38, kPresent, 6, "garantir", "-"},
      // The gerund row holds one form; asked for another person it is regular.
      {41, kPresentParticiple, 1, "ir", "yendo"},
      {41, kPresentParticiple, 3, "ir", "iendo"},
      {14, kPresent, 6, "caber", "caben"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.infinitive) + " tense " + std::to_string(c.tense) + " person " +
                 std::to_string(c.person));
    EXPECT_EQ(OneForm(c.model, c.tense, c.person, c.infinitive), c.expected);
  }
}

TEST(ConjugateVerb, ModelsWithoutRowsAreRegular) {
  // Callers pass 1 to 80 only; anything else has no rows, and then only the regular endings
  // are left.
  EXPECT_EQ(OneForm(0, kPresent, 1, "contar"), "conto");
  EXPECT_EQ(OneForm(81, kPreterit, 3, "poner"), "ponió");
  // The own imperatives are looked up by infinitive whatever the model, apart from 1 and 38, so a
  // model without rows still gives "ten" and not the regular "tene".
  EXPECT_EQ(OneForm(255, kAffirmativeImperative, 2, "tener"), "ten");
}

TEST(ConjugateVerb, EveryModelGivesEveryInfinitiveAFormInEveryTense) {
  // Odd infinitives too: a bare ending, an accented one, one at the longest a text can be, and
  // words whose letters the models' changes cannot find. Run under the sanitizers, this also
  // shows that no walk reads or writes outside its texts.
  const std::string longest = std::string(253, 'o') + "ar";
  const Text kInfinitives[] = {Cp437("hablar"), Cp437("ar"),    Cp437("ír"),
                               Cp437("aír"),    Cp437("zzzer"), Text(longest),
                               Cp437("irse"),   Cp437("ñoñer"), Cp437("componerle")};
  // Stops at 79 because model 80 rightly gives an empty past participle for endings outside its
  // rules, such as hablar.
  for (int model = 1; model <= 79; ++model) {
    for (const Text& infinitive : kInfinitives) {
      for (int tense = 1; tense <= 12; ++tense) {
        for (int person = 1; person <= 6; ++person) {
          const Text form = ConjugateVerb(model, tense, person, infinitive);
          // "-" counts as a form here. ASSERT leaves the test at the first empty one, which keeps
          // a broken rule from reporting up to 79 * 9 * 12 * 6 = 51192 failures.
          ASSERT_FALSE(form.empty()) << "model " << model << " tense " << tense << " person "
                                     << person << " " << Utf8(infinitive.view());
        }
      }
    }
  }
}

TEST(RegularForm, StemAndEnding) {
  struct Case {
    int tense;
    int person;
    const char* verb;
    const char* expected;
  };
  // No model is involved, so poner gives the regular "ponió". "hablarse" is refused because it
  // ends in e; taking the pronoun off is ConjugateVerb's task. For "ir" the stem is empty and the
  // ending alone, "ido", is the form.
  const Case kCases[] = {
      {kImperfect, 4, "hablar", "hablábamos"},
      {kPreterit, 3, "poner", "ponió"},
      {kAffirmativeImperative, 1, "hablar", "-"},
      {kNegativeImperative, 1, "vivir", "-"},
      {kPresent, 5, "reír", "reís"},
      {kPresent, 1, "hablarse", ""},  // RegularForm takes no pronoun off
      {kPresent, 1, "hablo", ""},
      {kPresent, 1, "r", ""},
      {kPresentParticiple, 4, "dar", "dando"},
      {kPastParticiple, 6, "ir", "ido"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.verb);
    EXPECT_EQ(Utf8(RegularForm(c.tense, c.person, Cp437(c.verb)).view()), c.expected);
  }
}

}  // namespace
}  // namespace conjugation
