#include "engine/identify/identify.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/conjugation/conjugation.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/identify/testing/identify_fixture.h"
#include "engine/lexicon/entry_text.h"

namespace identify {
namespace {

class IdentifyTest : public testing::IdentifyFixture {
 protected:
  // GoogleTest calls this once for the suite, so the forms are not conjugated again for each test.
  static void SetUpTestSuite() {
    // Must come first, because LoadCommonVerbForms asks the conjugator for every form.
    conjugation::LoadIrregularForms();
    LoadCommonVerbForms();
  }
};

// Covers the marks in front of a tag question: an opening mark alone, a comma with an opening
// mark, a comma alone, and none.
TEST_F(IdentifyTest, TagQuestionsTakeInTheirCommaAndOpeningMark) {
  // The blanks put each mark in its own slot: "?" is slot 3, "no" slot 2, and the opening mark
  // moves the entry to slot 1.
  Sentence("¿ no ?");
  IdentifyTagQuestion();
  EXPECT_EQ(Entries(1), "¿no?{INTERNAL}{PHRASE} = is this so?\n");

  // The whole phase runs here, so slot 3 also shows the comma's own entry, after the phrase.
  Sentence("es bueno , ¿ no es verdad ?");
  IdentifyPhase();
  // The comma taken in keeps its place in the English, so the tag does not stick to "good".
  EXPECT_EQ(Entries(3),
            ", ¿no es verdad?{INTERNAL}{PHRASE} = , isn't this true?\n"
            ",{PUNCTUATION} = ,\n");

  Sentence("está bien , verdad ?");
  IdentifyTagQuestion();
  EXPECT_EQ(Entries(3), ", verdad?{INTERNAL}{PHRASE} = , is this true?\n");

  // The phrase begins at slot 1, so the search for "no" and for marks before it reaches slots
  // below 1 and must find nothing.
  Sentence("es verdad ?");
  IdentifyTagQuestion();
  EXPECT_EQ(Entries(1), "es verdad?{INTERNAL}{PHRASE} = is this true?\n");

  // A question mark with nothing before it, a question that ends in another word, and a tag word
  // without its question mark.
  for (const char* no_tag : {"?", "viene ?", "verdad"}) {
    SCOPED_TRACE(no_tag);
    Sentence(no_tag);
    IdentifyTagQuestion();
    for (int i = 1; i <= core::WordCount(); ++i) {
      EXPECT_EQ(Entries(i), "");
    }
  }
}

TEST_F(IdentifyTest, PunctuationMarksGetThemselvesAsEnglish) {
  // "--" is there because only one-character words count, and "~" because it is the last character
  // of the highest ASCII range.
  Sentence(". ¡ -- ; ~ ¿");
  IdentifyPunctuation();
  EXPECT_EQ(Entries(1), ".{PUNCTUATION} = .\n");
  // The opening marks get the tag but no English, so nothing follows the equals sign.
  EXPECT_EQ(Entries(2), "¡{PUNCTUATION} = \n");
  EXPECT_EQ(Entries(3), "");
  EXPECT_EQ(Entries(4), ";{PUNCTUATION} = ;\n");
  EXPECT_EQ(Entries(5), "~{PUNCTUATION} = ~\n");
  EXPECT_EQ(Entries(6), "¿{PUNCTUATION} = \n");
}

// Each case is a sentence of one word, so slot 1 holds everything the pass produced.
TEST_F(IdentifyTest, CommonVerbFormsTakeTheLowestIndexOfEachVerb) {
  struct Case {
    const char* word;
    const char* entries;
  };
  // "fue" and "fuera" belong to two verbs and list ir before ser, as kCommonVerbs does. "fu" and
  // "fuerax" sort close to real forms and show that the binary search accepts only an equal one.
  const Case kCases[] = {
      {"fue",
       "fue{INTERNAL}{VERB}{PRETERIT TENSE}{THIRD PERSON}{IR} = to go\n"
       "fue{INTERNAL}{VERB}{PRETERIT TENSE}{THIRD PERSON}{SER} = to be\n"},
      {"he", "he{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{HABER} = to have\n"},
      {"puedo", "puedo{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{PODER} = to be able\n"},
      {"está", "está{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{ESTAR} = to be\n"},
      {"hayas",
       "hayas{INTERNAL}{VERB}{PRESENT SUBJUNCTIVE TENSE}{SECOND PERSON}{HABER} = "
       "to have\n"},
      {"teniendo", "teniendo{INTERNAL}{VERB}{PRESENT PARTICIPLE}{TENER} = to have\n"},
      {"hecho", "hecho{INTERNAL}{VERB}{PAST PARTICIPLE}{HACER} = to do\n"},
      {"vamos", "vamos{INTERNAL}{VERB}{PRESENT TENSE}{FORTH PERSON}{IR} = to go\n"},
      {"ser", ""},  // the infinitive is not among the forms
      {"hablo", ""},
      // Persons 1 and 3 of the present subjunctive, and the imperative: the first wins.
      {"sea", "sea{INTERNAL}{VERB}{PRESENT SUBJUNCTIVE TENSE}{FIRST PERSON}{SER} = to be\n"},
      {"fuera",
       "fuera{INTERNAL}{VERB}{IMPERFECT SUBJUNCTIVE TENSE}{FIRST PERSON}{IR} = to go\n"
       "fuera{INTERNAL}{VERB}{IMPERFECT SUBJUNCTIVE TENSE}{FIRST PERSON}{SER} = to be\n"},
      {"fu", ""},  // a part of a form
      {"fueran",
       "fueran{INTERNAL}{VERB}{IMPERFECT SUBJUNCTIVE TENSE}{SIXTH PERSON}{IR} = to go\n"
       "fueran{INTERNAL}{VERB}{IMPERFECT SUBJUNCTIVE TENSE}{SIXTH PERSON}{SER} = "
       "to be\n"},
      {"fuerax", ""},  // a form and more
  };
  for (const Case& c : kCases) {
    // Names the word in a failure message, since all cases share one EXPECT_EQ.
    SCOPED_TRACE(c.word);
    Sentence(c.word);
    IdentifyCommonVerbs();
    EXPECT_EQ(Entries(1), c.entries);
  }
}

// Only the closed-word pass runs, so each slot shows exactly one row of the table.
TEST_F(IdentifyTest, ClosedWordsTakeTheirFirstRow) {
  Sentence("la le se su éstos por y él");
  IdentifyClosedWords();
  EXPECT_EQ(Entries(1), "la{INTERNAL}{DEFINITE ARTICLE} = the\n");
  EXPECT_EQ(Entries(2), "le{INTERNAL}{INDIRECT OBJECT PRONOUN} = him/you\n");
  // The reflexive pronouns have an empty English in their row.
  EXPECT_EQ(Entries(3), "se{INTERNAL}{REFLEXIVE PRONOUN} = \n");
  EXPECT_EQ(Entries(4), "su{INTERNAL}{POSSESSIVE ADJECTIVE} = his/her/your/their\n");
  EXPECT_EQ(Entries(5), "éstos{INTERNAL}{DEMONSTRATIVE PRONOUN} = these (ones)\n");
  EXPECT_EQ(Entries(6), "por{INTERNAL}{PREPOSITION} = by\n");
  EXPECT_EQ(Entries(7), "y{INTERNAL}{CONJUNCTION} = and\n");
  EXPECT_EQ(Entries(8), "él{INTERNAL}{SUBJECT PRONOUN} = he\n");
}

// The accent alone separates the pronoun "éstos" from the adjective "estos", so each must find its
// own row.
TEST_F(IdentifyTest, DemonstrativesTellNearFromFar) {
  Sentence("estos estas esos ése aquéllas éstos");
  IdentifyClosedWords();
  EXPECT_EQ(Entries(1), "estos{INTERNAL}{DEMONSTRATIVE ADJECTIVE} = these\n");
  EXPECT_EQ(Entries(2), "estas{INTERNAL}{DEMONSTRATIVE ADJECTIVE} = these\n");
  EXPECT_EQ(Entries(3), "esos{INTERNAL}{DEMONSTRATIVE ADJECTIVE} = those\n");
  EXPECT_EQ(Entries(4), "ése{INTERNAL}{DEMONSTRATIVE PRONOUN} = that (one)\n");
  EXPECT_EQ(Entries(5), "aquéllas{INTERNAL}{DEMONSTRATIVE PRONOUN} = those (ones)\n");
  EXPECT_EQ(Entries(6), "éstos{INTERNAL}{DEMONSTRATIVE PRONOUN} = these (ones)\n");
}

// Needs the whole phase, because the preposition tags come from the closed-word pass.
TEST_F(IdentifyTest, PronounAfterAPrepositionReplacesEarlierEntries) {
  Sentence("con él para ti él");
  IdentifyPhase();
  // A single line proves that the subject pronoun entry was removed, not just followed by a new
  // one.
  EXPECT_EQ(Entries(2), "él{INTERNAL}{PREPOSITIONAL PRONOUN} = him/it\n");
  EXPECT_EQ(Entries(4), "");  // "ti" without its accent is not the pronoun
  // The word before this one is "ti", not a preposition, so the subject reading stays.
  EXPECT_EQ(Entries(5), "él{INTERNAL}{SUBJECT PRONOUN} = he\n");
}

TEST_F(IdentifyTest, SmallWordsHaveOnlyTheInternalTag) {
  Sentence("no sí si al del más");
  IdentifySmallWords();
  EXPECT_EQ(Entries(1), "no{INTERNAL} = no\n");
  EXPECT_EQ(Entries(4), "al{INTERNAL} = to/at the\n");
  EXPECT_EQ(Entries(6), "más{INTERNAL} = most/more\n");
}

// The Spanish side is expected in lower case and the English side with the capitals of the
// sentence.
TEST_F(IdentifyTest, ProperNamesRunOverDeAndCapitals) {
  Sentence("Fui a ver a Juan Pérez de la Torre");
  IdentifyProperNames();
  EXPECT_EQ(Entries(1), "");
  // "la" has no capital and ends the name after "de", so "Torre" on slot 9 starts a name of its
  // own.
  EXPECT_EQ(Entries(5), "juan pérez de{INTERNAL}{PROPER NOUN} = Juan Pérez de\n");
  EXPECT_EQ(Entries(9), "torre{INTERNAL}{PROPER NOUN} = Torre\n");

  // The opening mark has no letter, so "Vive" on slot 2 counts as the first word despite its
  // capital.
  Sentence("¿ Vive en el Banco de España o en la ONU ?");
  IdentifyProperNames();
  EXPECT_EQ(Entries(2), "");  // the first word with a letter is never a name
  EXPECT_EQ(Entries(5), "banco de españa{INTERNAL}{PROPER NOUN} = Banco de España\n");
  EXPECT_EQ(Entries(11), "onu{INTERNAL}{PROPER NOUN} = ONU\n");

  // With the whole sentence in capitals the pass stops at once, and even "MADRID" gets nothing.
  Sentence("VIVE EN MADRID");
  IdentifyProperNames();
  EXPECT_EQ(Entries(3), "");
}

TEST_F(IdentifyTest, ForAReaderEachCapitalisedWordIsANameOfItsOwn) {
  // The dictionary's readings of "Banco" and "España" must reach the choose phase, which
  // joins the name again.
  core::CurrentRun().ReaderRules = true;
  Sentence("¿ Vive en el Banco de España o en la ONU ?");
  IdentifyProperNames();
  EXPECT_EQ(Entries(5), "banco{INTERNAL}{PROPER NOUN} = Banco\n");
  EXPECT_EQ(Entries(6), "");
  EXPECT_EQ(Entries(7), "españa{INTERNAL}{PROPER NOUN} = España\n");
  EXPECT_EQ(Entries(11), "onu{INTERNAL}{PROPER NOUN} = ONU\n");

  // Choosing on the terminal, the user is asked about the name whole.
  core::CurrentRun().InteractiveMode = true;
  Sentence("¿ Vive en el Banco de España ?");
  IdentifyProperNames();
  EXPECT_EQ(Entries(5), "banco de españa{INTERNAL}{PROPER NOUN} = Banco de España\n");
}

TEST_F(IdentifyTest, ForAReaderAWordWithCapitalsOfItsOwnIsANameAsWritten) {
  // What the sentence reader keeps of "TransCanada ve a el-Gaddafi, P.D. y XDR-TB".
  core::CurrentRun().ReaderRules = true;
  Sentence("TransCanada ve a el-Gaddafi , P.D. y XDR-TB");
  core::CurrentRun().WrittenWords = {{1, core::Text("TransCanada")},
                                     {4, core::Text("el-Gaddafi")},
                                     {6, core::Text("P.D.")},
                                     {8, core::Text("XDR-TB")}};
  IdentifyProperNames();
  // Also the sentence's first word, and one in small letters.
  EXPECT_EQ(Entries(1), "transcanada{INTERNAL}{PROPER NOUN} = TransCanada\n");
  EXPECT_EQ(Entries(4), "el-gaddafi{INTERNAL}{PROPER NOUN} = el-Gaddafi\n");
  EXPECT_EQ(Entries(6), "p.d.{INTERNAL}{PROPER NOUN} = P.D.\n");
  EXPECT_EQ(Entries(8), "xdr-tb{INTERNAL}{PROPER NOUN} = XDR-TB\n");
  // An abbreviation that opens the sentence stays the word it stands for.
  Sentence("P.D. El");
  core::CurrentRun().WrittenWords = {{1, core::Text("P.D.")}};
  IdentifyProperNames();
  EXPECT_EQ(Entries(1), "");
}

TEST_F(IdentifyTest, ForAReaderTheFirstWordOfAQuotationIsNoName) {
  // As the sentence reader leaves 'dice "Esto es" Pelta': a blank before the opening quote and
  // none before the closing one.
  const auto read = [this] {
    Sentence("dice \" Esto es \" Pelta");
    for (int i = 1; i <= core::WordCount(); ++i) {
      core::SetFlag(i, core::SpaceBefore, i != 5);
    }
    IdentifyProperNames();
  };
  core::CurrentRun().ReaderRules = true;
  read();
  EXPECT_EQ(Entries(3), "");  // the choose phase names it if the dictionaries lack it
  EXPECT_EQ(Entries(6), "pelta{INTERNAL}{PROPER NOUN} = Pelta\n");  // after the closing quote
  // Without the reader's rules the literal rules take it for a name, as they always have.
  core::CurrentRun().ReaderRules = false;
  read();
  EXPECT_EQ(Entries(3), "esto{INTERNAL}{PROPER NOUN} = Esto\n");
}

TEST_F(IdentifyTest, ForAReaderNiIsNor) {
  Sentence("ni tú ni Tom");
  IdentifyNi();
  EXPECT_EQ(Entries(1), "");  // the reader's rules are off
  core::CurrentRun().ReaderRules = true;
  Sentence("ni tú ni Tom");
  IdentifyNi();
  EXPECT_EQ(Entries(1), "ni{INTERNAL}{CONJUNCTION} = nor\n");
  EXPECT_EQ(Entries(3), "ni{INTERNAL}{CONJUNCTION} = nor\n");
  EXPECT_EQ(Entries(2), "");
}

TEST_F(IdentifyTest, PassesRunInOrderAndKeepEarlierEntriesFirst) {
  Sentence("Tengo dos libros .");
  IdentifyPhase();
  EXPECT_EQ(Entries(1), "tengo{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{TENER} = to have\n");
  EXPECT_EQ(Entries(2), "dos{INTERNAL}{CARDINAL}{ADJECTIVE} = two\n");
  // "libros" is in none of the built-in tables and stays without an entry.
  EXPECT_EQ(Entries(3), "");
  EXPECT_EQ(Entries(4), ".{PUNCTUATION} = .\n");

  // "una" would normally get an article entry, so an empty slot shows that no pass ran.
  Sentence("una");
  // Set only after the phase call above, which it would have stopped as well.
  core::CurrentRun().StopRequested = true;
  IdentifyPhase();
  EXPECT_EQ(Entries(1), "");
}

}  // namespace
}  // namespace identify
