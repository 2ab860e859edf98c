/*
 * Checks the generation and matching of Spanish word forms against tables of hand-written words
 * and tags. Most tables pass a sentence word and a dictionary entry through the fixture's Match,
 * which converts both from UTF-8 to code page 437, runs MatchWordForm and converts the result
 * back. Other tests call the steps beneath it directly: building a form, filtering by last letter,
 * naming tags and making plurals. The last two check that RecognisedForms lists the words that
 * MatchWordForm accepts. The conjugator's tables are loaded once for the fixture, while the
 * matcher's caches live on from test to test, so no expectation may rest on which words were
 * matched earlier.
 */
#include "engine/lexicon/morphology.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/conjugation/conjugation.h"
#include "engine/core/testing/cp437.h"
#include "engine/lexicon/entry_text.h"

namespace lexicon {
namespace {

using core::testing::Cp437;
using core::testing::Utf8;

// Shared by the tests that may conjugate a verb. EsPlural, FormTags and CliticTags use plain TEST
// instead and so do not get the conjugator's tables from here; a new case that generates verb
// forms belongs under this fixture.
class MorphologyTest : public ::testing::Test {
 protected:
  // Google Test calls this once, before the first test of the suite, and not before each test.
  // Verb forms come from the conjugator, so without this load the verb cases would have no
  // irregular forms to compare with.
  static void SetUpTestSuite() { conjugation::LoadIrregularForms(); }

  // The result word in UTF-8, or "no match".
  static std::string Match(const char* word, const char* entry_word) {
    // A marker that is neither empty nor an entry word in the tables, so a match that fails after
    // writing part of its answer shows up below.
    Text result = "untouched";
    // Source literals are UTF-8 but the matcher compares code page 437 bytes, where an accented
    // letter is one byte. Unconverted, "hablé" would end in two bytes and could not equal the
    // generated form.
    if (!MatchWordForm(Cp437(word), Cp437(entry_word), &result)) {
      EXPECT_EQ(result, "untouched") << "a failed match must leave the result alone";
      return "no match";
    }
    return Utf8(result.view());
  }
};

// Covers model 1 for the three infinitive endings. The tags follow from the lowest form number
// that equals the word: "hablamos" is both form 4 (present) and form 16, (3 - 1) * 6 + 4
// (preterit), and the expected answer is the present because 4 is tried first.
TEST_F(MorphologyTest, RecognisesRegularVerbForms) {
  struct Case {
    const char* word;
    const char* entry_word;
    const char* expected;
  };
  // The expected text is the entry word exactly as written, capitals and other tags included,
  // followed by the tags of the form. Where two forms are spelt alike, the row fixes which one
  // wins, so changing the order of trial breaks these rows.
  const Case kCases[] = {
      {"hablamos", "hablar{VERB}{01}", "hablar{VERB}{01}{PRESENT TENSE}{FORTH PERSON}"},
      {"hablo", "hablar{VERB}{01}", "hablar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}"},
      // The present tense comes before the imperative, which has the same form.
      {"habla", "hablar{VERB}{01}", "hablar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}"},
      {"hablé", "hablar{VERB}{01}", "hablar{VERB}{01}{PRETERIT TENSE}{FIRST PERSON}"},
      {"habló", "hablar{VERB}{01}", "hablar{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}"},
      {"hablará", "hablar{VERB}{01}", "hablar{VERB}{01}{FUTURE TENSE}{THIRD PERSON}"},
      {"hablaríais", "hablar{VERB}{01}", "hablar{VERB}{01}{CONDITIONAL TENSE}{FIFTH PERSON}"},
      // Persons 1 and 3 share the form; the first person wins.
      {"hable", "hablar{VERB}{01}", "hablar{VERB}{01}{PRESENT SUBJUNCTIVE TENSE}{FIRST PERSON}"},
      {"hablasen", "hablar{VERB}{01}",
       "hablar{VERB}{01}{IMPERFECT SUBJUNCTIVE TENSE}{SIXTH PERSON}"},
      {"hablad", "hablar{VERB}{01}", "hablar{VERB}{01}{AFFIRMATIVE IMPERATIVE}{FIFTH PERSON}"},
      {"comíamos", "comer{VERB}{01}", "comer{VERB}{01}{IMPERFECT TENSE}{FORTH PERSON}"},
      {"comí", "comer{VERB}{01}", "comer{VERB}{01}{PRETERIT TENSE}{FIRST PERSON}"},
      {"vivieron", "vivir{VERB}{01}", "vivir{VERB}{01}{PRETERIT TENSE}{SIXTH PERSON}"},
      // The last-letter filter lets only "e" through for persons 1 and 3 of the present
      // subjunctive, so the -er subjunctive "coma" is read as the equal imperative.
      {"coma", "comer{VERB}{01}", "comer{VERB}{01}{AFFIRMATIVE IMPERATIVE}{THIRD PERSON}"},
      {"hablar", "hablar{VERB}{TRANSITIVE}{01}", "hablar{VERB}{TRANSITIVE}{01}{INFINITIVE}"},
      {"hablando", "hablar{VERB}{01}", "hablar{VERB}{01}{PRESENT PARTICIPLE}"},
      // An entry word in capitals still matches the lower-case sentence word.
      {"hablamos", "Hablar{VERB}{01}", "Hablar{VERB}{01}{PRESENT TENSE}{FORTH PERSON}"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Match(c.word, c.entry_word), c.expected);
  }
}

// Here the model number in the entry selects the stem changes. "compuso" is form 15, (3 - 1) * 6 +
// 3, hence preterit and third person.
TEST_F(MorphologyTest, RecognisesIrregularVerbsThroughTheirModel) {
  struct Case {
    const char* word;
    const char* entry_word;
    const char* expected;
  };
  // "encontramos" stands beside "encuentro" because the stem change does not reach the fourth
  // person. "decírselo" is the infinitive with its next-to-last letter accented, "decír", plus the
  // pair "selo".
  const Case kCases[] = {
      {"encuentro", "encontrar{VERB}{19}", "encontrar{VERB}{19}{PRESENT TENSE}{FIRST PERSON}"},
      {"encontramos", "encontrar{VERB}{19}", "encontrar{VERB}{19}{PRESENT TENSE}{FORTH PERSON}"},
      {"compuso", "componer{VERB}{54}", "componer{VERB}{54}{PRETERIT TENSE}{THIRD PERSON}"},
      {"compuesto", "componer{VERB}{54}", "componer{VERB}{54}{PAST PARTICIPLE}"},
      {"compuestas", "componer{VERB}{54}", "componer{VERB}{54}{PAST PARTICIPLE}{FEMININE}{PLURAL}"},
      {"pongo", "poner{VERB}{54}", "poner{VERB}{54}{PRESENT TENSE}{FIRST PERSON}"},
      {"dicho", "decir{VERB}{21}", "decir{VERB}{21}{PAST PARTICIPLE}"},
      {"diciendo", "decir{VERB}{21}", "decir{VERB}{21}{PRESENT PARTICIPLE}"},
      {"diciéndome", "decir{VERB}{21}", "no match"},  // the gerund is accented "íendo"
      {"decírselo", "decir{VERB}{21}", "decir{VERB}{21}{INFINITIVE}{SE}{LO}"},
      // The first letters differ, so the form is never generated.
      {"voy", "ir{VERB}{INTRANSITIVE}{41}", "no match"},
      {"ir", "ir{VERB}{INTRANSITIVE}{41}", "ir{VERB}{INTRANSITIVE}{41}{INFINITIVE}"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Match(c.word, c.entry_word), c.expected);
  }
}

// The forms of recently matched verbs are kept between calls; what a match gives must not depend
// on what was matched before: not on the same headword under another model, nor on the many
// other verbs matched in between, whose forms take the places of earlier ones.
TEST_F(MorphologyTest, AMatchDoesNotDependOnTheMatchesBeforeIt) {
  struct Case {
    const char* word;
    const char* entry_word;
    const char* expected;
  };
  // The same words appear under models 01 and 19 of one headword with opposite answers. If kept
  // forms were looked up by headword alone, "cuento" would wrongly match under 01 once model 19
  // had been used, or "conto" under 19 after 01.
  const Case kCases[] = {
      {"conto", "contar{VERB}{01}", "contar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}"},
      {"cuento", "contar{VERB}{19}", "contar{VERB}{19}{PRESENT TENSE}{FIRST PERSON}"},
      {"cuento", "contar{VERB}{01}", "no match"},
      {"conto", "contar{VERB}{19}", "no match"},
      {"contado", "contar{VERB}{19}", "contar{VERB}{19}{PAST PARTICIPLE}"},
      {"contando", "contar{VERB}{01}", "contar{VERB}{01}{PRESENT PARTICIPLE}"},
      {"pongo", "poner{VERB}{54}", "poner{VERB}{54}{PRESENT TENSE}{FIRST PERSON}"},
      {"puesto", "poner{VERB}{54}", "poner{VERB}{54}{PAST PARTICIPLE}"},
      {"poníendolo", "poner{VERB}{54}", "poner{VERB}{54}{PRESENT PARTICIPLE}{LO}"},
      {"dijeron", "decir{VERB}{21}", "decir{VERB}{21}{PRETERIT TENSE}{SIXTH PERSON}"},
  };
  // Regular verbs that no case uses, more of them than the kept forms have room for.
  const auto match_other_verbs = [] {
    // Each pass uses a new headword, from "v0xar" to "v2999xar", so its forms cannot be shared
    // with another verb of the same run.
    for (int n = 0; n < 3000; ++n) {
      const std::string stem = "v" + std::to_string(n) + "x";
      Text result;
      // "v0xamos" is form 4 of "v0xar", so the match has to succeed. That also checks the answers
      // while older forms are being displaced, not just afterwards.
      EXPECT_TRUE(MatchWordForm(Cp437((stem + "amos").c_str()),
                                Cp437((stem + "ar{VERB}{01}").c_str()), &result));
    }
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // With ten rows, round 1 starts at index 10 - 1 - 0 = 9 and ends at 0. Each row then follows a
    // different neighbour than in round 0, which would expose an answer left over from the
    // previous call.
    for (int k = 0; k < static_cast<int>(std::size(kCases)); ++k) {
      // Forwards, then backwards, then forwards again after the others.
      const Case& c = kCases[round == 1 ? std::size(kCases) - 1 - k : k];
      // The entry word is part of the trace because the word alone does not identify a row:
      // "cuento" and "conto" each occur twice.
      SCOPED_TRACE(std::string(c.word) + " " + c.entry_word);
      EXPECT_EQ(Match(c.word, c.entry_word), c.expected);
    }
    // Runs after the rows of a round, so rounds 1 and 2 begin with the kept forms largely taken up
    // by other verbs and must generate theirs again with the same result.
    match_other_verbs();
  }
}

// Accent and pronoun have to agree. The gerund takes a pronoun only when accented, and the
// infinitive is plain before a single pronoun but accented before a "se" pair.
TEST_F(MorphologyTest, RecognisesAttachedPronouns) {
  struct Case {
    const char* word;
    const char* entry_word;
    const char* expected;
  };
  // The accented -er gerund is expected as "comíendo", so "comíendolo" matches and "comiéndolo"
  // does not. "hablarm" shows that the rest after the infinitive must be a whole pronoun, not the
  // beginning of one.
  const Case kCases[] = {
      {"hablándome", "hablar{VERB}{01}", "hablar{VERB}{01}{PRESENT PARTICIPLE}{ME}"},
      {"hablándoselas", "hablar{VERB}{01}", "hablar{VERB}{01}{PRESENT PARTICIPLE}{SE}{LAS}"},
      {"hablándose", "hablar{VERB}{01}", "hablar{VERB}{01}{PRESENT PARTICIPLE}{SE}"},
      {"comíendolo", "comer{VERB}{01}", "comer{VERB}{01}{PRESENT PARTICIPLE}{LO}"},
      {"comiéndolo", "comer{VERB}{01}", "no match"},
      {"hablandome", "hablar{VERB}{01}", "no match"},  // unaccented gerund takes no pronoun
      {"hablarme", "hablar{VERB}{01}", "hablar{VERB}{01}{INFINITIVE}{ME}"},
      {"hablarles", "hablar{VERB}{01}", "hablar{VERB}{01}{INFINITIVE}{LES}"},
      {"hablarse", "hablar{VERB}{01}", "hablar{VERB}{01}{INFINITIVE}{SE}"},
      {"hablárselo", "hablar{VERB}{01}", "hablar{VERB}{01}{INFINITIVE}{SE}{LO}"},
      {"comérsenos", "comer{VERB}{01}", "comer{VERB}{01}{INFINITIVE}{SE}{NOS}"},
      {"escribírseos", "escribir{VERB}{01}", "escribir{VERB}{01}{INFINITIVE}{SE}{OS}"},
      // A "se" pair needs the accented infinitive, a single pronoun the plain one.
      {"hablarselo", "hablar{VERB}{01}", "no match"},
      {"hablárme", "hablar{VERB}{01}", "no match"},
      {"hablarmelo", "hablar{VERB}{01}", "no match"},
      {"hablarm", "hablar{VERB}{01}", "no match"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Match(c.word, c.entry_word), c.expected);
  }
}

// The participle agrees in gender and number like an adjective, but its plural tags are {PLURAL}
// alone, without the {CHANGE} that noun and adjective plurals carry.
TEST_F(MorphologyTest, RecognisesThePastParticipleInItsFourForms) {
  struct Case {
    const char* word;
    const char* expected;
  };
  // The last two rows share the stem "cansad" with the valid forms. They fail because what follows
  // the stem must be exactly "o", "os", "a" or "as", with nothing left over.
  const Case kCases[] = {
      {"cansado", "cansar{VERB}{01}{PAST PARTICIPLE}"},
      {"cansados", "cansar{VERB}{01}{PAST PARTICIPLE}{PLURAL}"},
      {"cansada", "cansar{VERB}{01}{PAST PARTICIPLE}{FEMININE}"},
      {"cansadas", "cansar{VERB}{01}{PAST PARTICIPLE}{FEMININE}{PLURAL}"},
      {"cansadoss", "no match"},
      {"cansadx", "no match"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Match(c.word, "cansar{VERB}{01}"), c.expected);
  }
}

// Covers models 90 to 93 through the full match, with tags. The rejected rows guard the choice of
// rule: "casaes" would be the -es plural used on an -s noun, and "luzes" a plural that kept its z.
TEST_F(MorphologyTest, RecognisesNounAndAdjectiveForms) {
  struct Case {
    const char* word;
    const char* entry_word;
    const char* expected;
  };
  // For model 93 the plural and the feminine are built differently. "inglés" loses its accent in
  // "ingleses" through the -es rule, while the feminine adds "a" to the unchanged headword.
  const Case kCases[] = {
      {"casas", "casa{NOUN}{FEMININE}{90}", "casa{NOUN}{FEMININE}{90}{PLURAL}{CHANGE}"},
      {"casa", "casa{NOUN}{FEMININE}{90}", "casa{NOUN}{FEMININE}{90}"},  // singular: no tags
      {"casaes", "casa{NOUN}{FEMININE}{90}", "no match"},
      {"luces", "luz{NOUN}{FEMININE}{91}", "luz{NOUN}{FEMININE}{91}{PLURAL}{CHANGE}"},
      {"luzes", "luz{NOUN}{FEMININE}{91}", "no match"},
      {"canciones", "canción{NOUN}{91}", "canción{NOUN}{91}{PLURAL}{CHANGE}"},
      {"rojo", "rojo{ADJECTIVE}{92}", "rojo{ADJECTIVE}{92}{MASCULINE}"},
      {"rojos", "rojo{ADJECTIVE}{92}", "rojo{ADJECTIVE}{92}{MASCULINE}{PLURAL}{CHANGE}"},
      {"roja", "rojo{ADJECTIVE}{92}", "rojo{ADJECTIVE}{92}{FEMININE}"},
      {"rojas", "rojo{ADJECTIVE}{92}", "rojo{ADJECTIVE}{92}{FEMININE}{PLURAL}{CHANGE}"},
      {"español", "español{ADJECTIVE}{93}", "español{ADJECTIVE}{93}{MASCULINE}"},
      {"españoles", "español{ADJECTIVE}{93}", "español{ADJECTIVE}{93}{MASCULINE}{PLURAL}{CHANGE}"},
      {"española", "español{ADJECTIVE}{93}", "español{ADJECTIVE}{93}{FEMININE}"},
      {"españolas", "español{ADJECTIVE}{93}", "español{ADJECTIVE}{93}{FEMININE}{PLURAL}{CHANGE}"},
      {"inglesa", "inglés{ADJECTIVE}{93}", "no match"},  // "inglésa": the accent stays
      {"ingleses", "inglés{ADJECTIVE}{93}", "inglés{ADJECTIVE}{93}{MASCULINE}{PLURAL}{CHANGE}"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Match(c.word, c.entry_word), c.expected);
  }
}

// Separates three situations: no model, where the word is compared with the lower-cased headword;
// an unknown model such as 95, which has no forms and so rejects even the headword; and model 00,
// which counts as no model.
TEST_F(MorphologyTest, WordsWithoutAModelMatchOnlyThemselves) {
  struct Case {
    const char* word;
    const char* entry_word;
    const char* expected;
  };
  // An empty word matches only an empty entry, as the two rows with "" show. "-" against
  // "garantir" already fails on its first letter; MissingVerbFormsNeverMatch calls MatchInflection
  // to go past that check.
  const Case kCases[] = {
      {"casa", "casa{NOUN}", "casa{NOUN}"},
      {"casas", "casa{NOUN}", "no match"},
      {"madrid", "Madrid{PROPER NOUN}", "Madrid{PROPER NOUN}"},
      {"madrid", "Madrid", "Madrid"},
      {"de", "de", "de"},
      {"del", "de", "no match"},
      // Tags on both sides of the word are stripped before comparing.
      {"casa", "{NOUN}casa{FEMININE}", "{NOUN}casa{FEMININE}"},
      // A model the morphology does not know matches nothing, not even the headword.
      {"casa", "casa{NOUN}{95}", "no match"},
      {"casa", "casa{NOUN}{00}", "casa{NOUN}{00}"},  // model 0 is "no model"
      {"comer", "hablar{VERB}{01}", "no match"},
      {"", "hablar{VERB}{01}", "no match"},
      {"", "", ""},
      {"-", "garantir{VERB}{38}", "no match"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    SCOPED_TRACE(c.entry_word);
    EXPECT_EQ(Match(c.word, c.entry_word), c.expected);
  }
}

TEST_F(MorphologyTest, MissingVerbFormsNeverMatch) {
  // garantir lacks the singular present; the conjugator answers "-" for it, and "-" must not
  // match the sentence token "-" nor, with letters added, anything else.
  Text tags = "untouched";
  // MatchInflection is called directly because MatchWordForm would turn "-" away on the first
  // letter, before the conjugator's placeholder could be compared with it.
  EXPECT_FALSE(MatchInflection(38, Text("-"), Text("garantir"), &tags));
  EXPECT_EQ(tags, "untouched");
  // A headword that is no infinitive has no conjugated forms to offer.
  EXPECT_FALSE(MatchInflection(1, Text("s"), Text("sxq"), &tags));
  // Under the regular model the same headword has its forms, so the failures above come from the
  // model or the headword and not from a matcher that rejects everything. As with "hablamos", form
  // 4 wins over the equal preterit.
  EXPECT_TRUE(MatchInflection(1, Text("garantimos"), Text("garantir"), &tags));
  EXPECT_EQ(tags, "{PRESENT TENSE}{FORTH PERSON}");
}

// Compares the filter with the conjugator over the 60 finite forms of one verb per infinitive
// ending. A filter that is too strict would make MatchWordForm miss real forms without any error.
TEST_F(MorphologyTest, RegularLastLetterNeverHidesARegularForm) {
  // The filter may only reject what the conjugator would not produce; the two exceptions are
  // the -er/-ir present subjunctive persons 1 and 3, which the filter rejects on purpose.
  for (const char* verb : {"hablar", "comer", "vivir"}) {
    for (int form = 1; form <= kLastFiniteForm; ++form) {
      const Text text = FormOf(1, form, Text(verb));
      if (text.empty() || text == "-") {
        // A form that does not exist has no last letter to compare, so the filter is probed with
        // two common endings instead. It must turn both away.
        EXPECT_FALSE(FormPossible(1, form, 'a') || FormPossible(1, form, 'o')) << verb << form;
        continue;
      }
      const bool is_ar_verb = std::string_view(verb).ends_with("ar");
      // Form 31 is (6 - 1) * 6 + 1 and form 33 is (6 - 1) * 6 + 3, persons 1 and 3 of the present
      // subjunctive. For "comer" both are "coma", ending in "a"; for "hablar" they are "hable",
      // which the filter lets through.
      const bool deliberate = !is_ar_verb && (form == 31 || form == 33);
      SCOPED_TRACE(std::string(verb) + " form " + std::to_string(form) + ": " + Utf8(text.view()));
      // The equality works in both directions: other forms must pass, and the two exceptions must
      // be rejected. Loosening the filter therefore fails here too, since it would change the
      // reading of "coma" from imperative to subjunctive.
      EXPECT_EQ(FormPossible(1, form, text.back()), !deliberate);
    }
  }
}

TEST_F(MorphologyTest, FormPossibleFiltersNounsAndAdjectivesByTheirLastLetter) {
  struct Case {
    int model;
    int form;
    char last;
    bool possible;
  };
  // Plural forms have to end in "s" and the feminine singular in "a". The singular of model 93 is
  // the headword itself, which the filter does not receive, so "l" has to pass there.
  const Case kCases[] = {
      {90, 1, 'a', true}, {90, 2, 's', true},  {90, 2, 'a', false}, {91, 2, 'z', false},
      {92, 3, 'a', true}, {92, 3, 'o', false}, {92, 4, 's', true},  {93, 2, 'l', false},
      {93, 1, 'l', true}, {19, 1, 'x', true},  // irregular models are not filtered
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.model << "/" << c.form << " " << c.last);
    EXPECT_EQ(FormPossible(c.model, c.form, c.last), c.possible);
  }
}

// Checks the generator alone, without filter or tags. Rows with an empty expected text mark the
// limits: form 64 lies past the infinitive (63), form 3 does not exist for a noun, model 94 has no
// forms, and an empty headword gives nothing.
TEST_F(MorphologyTest, FormOfBuildsEachModelsForms) {
  struct Case {
    int model;
    int form;
    const char* headword;
    const char* expected;
  };
  const Case kCases[] = {
      {1, 4, "hablar", "hablamos"},
      {1, 61, "hablar", "hablando"},
      {1, 62, "comer", "comido"},
      {1, 63, "vivir", "vivir"},
      {1, 64, "vivir", ""},
      {90, 2, "libro", "libros"},
      {90, 3, "libro", ""},
      {91, 2, "mes", "meses"},
      {92, 3, "rojo", "roja"},
      {92, 4, "rojo", "rojas"},
      {93, 2, "feliz", "felices"},
      {93, 3, "español", "española"},
      {93, 4, "español", "españolas"},
      {94, 1, "casa", ""},
      {90, 1, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.model << "/" << c.form << " " << c.headword);
    EXPECT_EQ(Utf8(FormOf(c.model, c.form, Cp437(c.headword)).view()), c.expected);
  }
}

// The accent is dropped when it stands on the last vowel before a final consonant, as in "jardín".
// It stays when it falls earlier ("lápiz", "álbum"), when the accented vowel ends the word
// ("tabú"), and in "país", where it keeps "a" and "í" apart.
TEST(EsPlural, AddsEsAndAdjustsAccentsAndZ) {
  struct Case {
    const char* headword;
    const char* plural;
  };
  // The last two rows are the shortest inputs for each rule: in "ún" no letter precedes the
  // accented vowel, and in "z" nothing precedes the letter that becomes "c". Code that looks back
  // from the end must cope with both.
  const Case kCases[] = {
      {"canción", "canciones"},
      {"inglés", "ingleses"},
      {"país", "países"},
      {"luz", "luces"},
      {"mes", "meses"},
      {"jardín", "jardines"},
      {"autobús", "autobuses"},
      {"almacén", "almacenes"},
      {"lápiz", "lápices"},
      {"álbum", "álbumes"},
      {"tabú", "tabúes"},
      {"ún", "unes"},
      {"z", "ces"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.headword);
    EXPECT_EQ(Utf8(EsPlural(Cp437(c.headword)).view()), c.plural);
  }
}

// The tags depend on the kind of model and the form number, not on the headword. Forms 37, (7 - 1)
// * 6 + 1, and 48, (8 - 1) * 6 + 6, lie in different tense codes but share one tense name, so the
// -ra and -se forms cannot be told apart by their tags.
TEST(FormTags, NamesTenseAndPersonOrGenderAndNumber) {
  struct Case {
    int model;
    int form;
    const char* tags;
  };
  const Case kCases[] = {
      {1, 1, "{PRESENT TENSE}{FIRST PERSON}"},
      {19, 16, "{PRETERIT TENSE}{FORTH PERSON}"},
      {1, 37, "{IMPERFECT SUBJUNCTIVE TENSE}{FIRST PERSON}"},  // -ra
      {1, 48, "{IMPERFECT SUBJUNCTIVE TENSE}{SIXTH PERSON}"},  // -se
      {80, 60, "{NEGATIVE IMPERATIVE}{SIXTH PERSON}"},
      {1, 61, "{PRESENT PARTICIPLE}"},
      {1, 62, "{PAST PARTICIPLE}"},
      {1, 63, "{INFINITIVE}"},
      {90, 1, ""},
      {91, 2, "{PLURAL}{CHANGE}"},
      {92, 1, "{MASCULINE}"},
      {93, 4, "{FEMININE}{PLURAL}{CHANGE}"},
      {95, 1, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.model << "/" << c.form);
    EXPECT_EQ(FormTags(c.model, c.form), c.tags);
  }
}

// A pair is split after "se", so "selas" gives {SE}{LAS}. "se" alone must stay a single tag with
// no empty one behind it.
TEST(CliticTags, SplitsSePairs) {
  struct Case {
    const char* ending;
    const char* tags;
  };
  const Case kCases[] = {
      {"me", "{ME}"},       {"se", "{SE}"},       {"nos", "{NOS}"},       {"les", "{LES}"},
      {"selo", "{SE}{LO}"}, {"seos", "{SE}{OS}"}, {"selas", "{SE}{LAS}"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ending);
    EXPECT_EQ(CliticTags(c.ending), c.tags);
  }
}

// Checks the list in both directions: the words it holds must match, and a nearby word must match
// exactly when it is listed. A change to the matcher that is not made in RecognisedForms, or the
// reverse, fails here.
TEST_F(MorphologyTest, RecognisedFormsAreExactlyTheWordsThatMatch) {
  // Besides ordinary verbs, nouns and adjectives, the table has entries without a model, the
  // unknown model 95, and the headword "-", which looks like the conjugator's mark for a missing
  // form but is a real word here.
  const char* const kEntryWords[] = {
      "hablar{VERB}{01}",    "comer{VERB}{01}",     "vivir{VERB}{01}",
      "encontrar{VERB}{19}", "componer{VERB}{54}",  "decir{VERB}{21}",
      "ir{VERB}{41}",        "garantir{VERB}{38}",  "escribir{VERB}{80}",
      "luz{NOUN}{91}",       "rojo{ADJECTIVE}{92}", "español{ADJECTIVE}{93}",
      "casa{NOUN}{90}",      "Casa{NOUN}",          "de",
      "casa{NOUN}{95}",      "-{NOUN}{91}",         "-{ADJECTIVE}{92}",
  };
  for (const char* utf8 : kEntryWords) {
    SCOPED_TRACE(utf8);
    const Text entry_word = Cp437(utf8);
    const std::vector<Text> forms = RecognisedForms(entry_word);
    Text result;
    for (const Text& form : forms) {
      EXPECT_TRUE(MatchWordForm(form, entry_word, &result)) << Utf8(form.view());
    }
    // Words close to the forms, unfiltered and misspelt: those that match must be listed.
    std::vector<Text> near_misses;
    const int brace = entry_word.Find('{');
    // Find gives a negative index when the entry has no tags, as with "de"; the whole entry is
    // then the headword.
    const Text headword = brace < 0 ? entry_word : entry_word.Substr(0, brace);
    const int model = ModelNumber(entry_word);
    // Runs to 63 for nouns and adjectives as well. Forms a model lacks come back empty, so the
    // candidates then shrink to the bare endings, which must not match either.
    for (int form = 1; form <= kInfinitiveForm; ++form) {
      const Text text = FormOf(model, form, headword);
      // Taken straight from FormOf, without the last-letter or first-letter check. For "ir" this
      // brings in "voy", which has to be both unlisted and unmatched.
      near_misses.push_back(text);
      near_misses.push_back(text + "s");
      near_misses.push_back(text + "me");
      // The endings are added to every form, suitable or not: "hablar" with "me" is a word that
      // must be listed, while "hablamos" with "me" must not be. "sélo" has its accent in the wrong
      // place for a "se" pair.
      near_misses.push_back(text + Cp437("sélo"));
    }
    for (const Text& word : near_misses) {
      const bool listed = std::find(forms.begin(), forms.end(), word) != forms.end();
      EXPECT_EQ(MatchWordForm(word, entry_word, &result), listed) << Utf8(word.view());
    }
  }
}

// The previous test would still pass if matcher and list lost the same form together. These rows
// name the forms outright, so such a loss is noticed.
TEST_F(MorphologyTest, RecognisedFormsReachChangedStems) {
  struct Case {
    const char* entry_word;
    const char* form;
    bool listed;
  };
  // "ido" is listed and "voy" is not, though both belong to "ir", because a form must begin with
  // the headword's first letter. "Casa" gives "casa" without a model, while model 95 gives an
  // empty list.
  const Case kCases[] = {
      {"encontrar{VERB}{19}", "encuentro", true},
      {"componer{VERB}{54}", "compuso", true},
      {"componer{VERB}{54}", "compuestas", true},
      {"luz{NOUN}{91}", "luces", true},
      {"hablar{VERB}{01}", "hablándome", true},
      {"hablar{VERB}{01}", "hablárselo", true},
      {"decir{VERB}{21}", "dicíendolo", true},
      {"ir{VERB}{41}", "voy", false},
      {"ir{VERB}{41}", "ido", true},
      {"garantir{VERB}{38}", "-", false},
      {"casa{NOUN}{95}", "casa", false},
      {"Casa{NOUN}", "casa", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.entry_word) + " " + c.form);
    const std::vector<Text> forms = RecognisedForms(Cp437(c.entry_word));
    EXPECT_EQ(std::find(forms.begin(), forms.end(), Cp437(c.form)) != forms.end(), c.listed);
  }
}

}  // namespace
}  // namespace lexicon
