#include "engine/identify/numbers.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/testing/cp437.h"
#include "engine/identify/testing/identify_fixture.h"
#include "engine/lexicon/entry_text.h"

namespace identify {
namespace {

using core::testing::Cp437;

using NumbersTest = testing::IdentifyFixture;

// "diez y seis" is matched as a phrase, "diez y" ends before any unit, and "treinta y cinco y dos"
// shows that the pattern starts afresh after a hyphen is made.
TEST(CardinalToEnglish, JoinsTensAndUnitsWithAHyphen) {
  struct Case {
    const char* spanish;
    const char* english;
  };
  const Case kCases[] = {
      {"doscientos treinta y cinco", "two hundred thirty-five"},
      {"mil novecientos noventa y tres", "thousand nine hundred ninety-three"},
      {"diez y seis", "sixteen"},
      {"veinte y uno", "twenty-one"},
      {"dos y tres", "two and three"},  // no tens word before "y"
      {"y dos", "and two"},
      {"treinta y cinco y dos", "thirty-five and two"},
      {"doce", "twelve"},
      {"diez y nueve mil", "nineteen thousand"},
      {"diez y", "ten and"},
      {"veintitrés millones", "twenty-three million"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spanish);
    EXPECT_EQ(CardinalToEnglish(Cp437(c.spanish)), c.english);
  }
}

// "décimo quinto" stays two words because "tenth" does not end in "ty", and "primero vigésimo"
// shows that only the final word takes the ending.
TEST(OrdinalToEnglish, EndsTheLastCardinalWordAsAnOrdinal) {
  struct Case {
    const char* spanish;
    const char* english;
  };
  const Case kCases[] = {
      {"vigésimo primero", "twenty-first"},
      {"vigésimo", "twentieth"},
      {"centésimo", "hundredth"},
      {"cuadragésimo", "fortieth"},
      {"décimo quinto", "tenth fifth"},
      {"ducentésimo", "two hundredth"},
      {"milésimo", "thousandth"},
      {"primer", "first"},
      {"trigésimo segundo", "thirty-second"},
      {"primero vigésimo", "first twentieth"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spanish);
    EXPECT_EQ(OrdinalToEnglish(Cp437(c.spanish)), c.english);
  }
}

// The unchanged words each miss a condition: "1.000.000" has two periods, "a1,5" holds a letter,
// "1/2" has one slash and "123456789/1/1" has eleven digits.
TEST(ConvertNumeral, ExchangesSeparatorsAndDateFields) {
  struct Case {
    const char* word;
    const char* converted;
  };
  const Case kCases[] = {
      {"1.500", "1,500"},
      {"3,5", "3.5"},
      {"1.500,25", "1,500.25"},
      {"1.000.000", "1.000.000"},
      {"25/12/1993", "12/25/1993"},
      {"25-12-93", "12-25-93"},
      {"1993", "1993"},
      {"5.", "5."},
      {"$1,5", "$1.5"},
      {"a1,5", "a1,5"},
      {"1/2", "1/2"},
      {"123456789/1/1", "123456789/1/1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ConvertNumeral(c.word), c.converted);
  }
}

TEST_F(NumbersTest, CardinalRunsGetOneEntryOnTheirFirstSlot) {
  // The number fills slots 2 to 5, but only slot 2 carries the entry; the lone "y" is slot 7 and
  // the lone "una" slot 10.
  Sentence("tengo doscientos treinta y cinco libros y casas de una");
  IdentifyCardinals();
  EXPECT_EQ(Entries(1), "");
  EXPECT_EQ(Entries(2),
            "doscientos treinta y cinco{INTERNAL}{CARDINAL}{ADJECTIVE} = two hundred "
            "thirty-five\n");
  EXPECT_EQ(Entries(3), "");
  EXPECT_EQ(Entries(7), "");  // a lone "y" and a lone "una" get nothing
  EXPECT_EQ(Entries(10), "");
  // Two table words in a row form one run, so the exclusion of a lone "y" or "una" does not apply
  // here.
  Sentence("y una");
  IdentifyCardinals();
  EXPECT_EQ(Entries(1), "y una{INTERNAL}{CARDINAL}{ADJECTIVE} = and one\n");

  // For a reader the "y" that starts a run is the conjunction, and the number starts after it.
  core::CurrentRun().ReaderRules = true;
  // The run at slot 3 shrinks to "una" and is dropped, the one at slot 6 moves to "dos" in slot 7,
  // and the "y" inside the run at slot 9 stays.
  Sentence("un pueblo y una ciudad y dos casas treinta y una");
  IdentifyCardinals();
  EXPECT_EQ(Entries(3), "");
  EXPECT_EQ(Entries(4), "");
  EXPECT_EQ(Entries(6), "");
  EXPECT_EQ(Entries(7), "dos{INTERNAL}{CARDINAL}{ADJECTIVE} = two\n");
  EXPECT_EQ(Entries(9), "treinta y una{INTERNAL}{CARDINAL}{ADJECTIVE} = thirty-one\n");
  core::CurrentRun().ReaderRules = false;
}

TEST_F(NumbersTest, ForAReaderLargeNumbersAreReadAsEnglishCountsThem) {
  struct Case {
    const char* sentence;
    int slot;
    const char* literal;
    const char* for_a_reader;
  };
  const Case kCases[] = {
      {"tiene mil millones", 2, "mil millones{INTERNAL}{CARDINAL}{ADJECTIVE} = thousand million\n",
       "mil millones{INTERNAL}{CARDINAL}{ADJECTIVE} = a billion\n"},
      {"medio millón de casas", 2, "millón{INTERNAL}{CARDINAL}{ADJECTIVE} = million\n",
       "millón de{INTERNAL}{CARDINAL}{ADJECTIVE} = a million\n"},
      {"dos mil millones de euros", 1,
       "dos mil millones{INTERNAL}{CARDINAL}{ADJECTIVE} = two thousand million\n",
       "dos mil millones de{INTERNAL}{CARDINAL}{ADJECTIVE} = two billion\n"},
      {"tres millones de personas", 1,
       "tres millones{INTERNAL}{CARDINAL}{ADJECTIVE} = three million\n",
       "tres millones de{INTERNAL}{CARDINAL}{ADJECTIVE} = three million\n"},
      {"2,3 millones de personas", 2, "millones{INTERNAL}{CARDINAL}{ADJECTIVE} = million\n",
       "millones de{INTERNAL}{CARDINAL}{ADJECTIVE} = million\n"},
      {"un millón de casas", 2, "millón{INTERNAL}{CARDINAL}{ADJECTIVE} = million\n",
       "millón de{INTERNAL}{CARDINAL}{ADJECTIVE} = million\n"},
      // Without a number before it, "millones" is a quantity and keeps its "de".
      {"hay millones de personas", 2, "millones{INTERNAL}{CARDINAL}{ADJECTIVE} = million\n",
       "millones{INTERNAL}{CARDINAL}{ADJECTIVE} = millions\n"},
      // Other numbers keep their "de" ("dos de ellos"), and so do millions at the end.
      {"dos de ellos", 1, "dos{INTERNAL}{CARDINAL}{ADJECTIVE} = two\n",
       "dos{INTERNAL}{CARDINAL}{ADJECTIVE} = two\n"},
      {"son tres millones", 2, "tres millones{INTERNAL}{CARDINAL}{ADJECTIVE} = three million\n",
       "tres millones{INTERNAL}{CARDINAL}{ADJECTIVE} = three million\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sentence);
    for (const bool reader : {false, true}) {
      core::CurrentRun().ReaderRules = reader;
      Sentence(c.sentence);
      IdentifyCardinals();
      EXPECT_EQ(Entries(c.slot), reader ? c.for_a_reader : c.literal);
    }
  }
  core::CurrentRun().ReaderRules = false;
}

// Both passes work on the same sentence, and "hola" in slot 7 shows that a word without digits
// gets no entry from either.
TEST_F(NumbersTest, OrdinalsAndNumeralsAreTagged) {
  Sentence("el vigésimo primero de 1.500 y hola");
  IdentifyOrdinals();
  IdentifyNumerals();
  EXPECT_EQ(Entries(2), "vigésimo primero{INTERNAL}{ORDINAL}{NOUN} = twenty-first\n");
  EXPECT_EQ(Entries(5), "1.500{INTERNAL}{NUMBER}{ADJECTIVE} = 1,500\n");
  EXPECT_EQ(Entries(7), "");
}

TEST_F(NumbersTest, DatesFollowTheFirstMatchingPattern) {
  struct Case {
    const char* sentence;
    int slot;
    const char* entry;
  };
  // `slot` is where the entry must start: at the article if there is one, otherwise at the day,
  // which is slot 2 after "nació".
  const Case kCases[] = {
      {"el 5 de mayo de 1993", 1,
       "el 5 de mayo de 1993{INTERNAL}{DATE}{PROPER NOUN} = May 5, 1993\n"},
      {"nació 5 de mayo de 1993", 2,
       "5 de mayo de 1993{INTERNAL}{DATE}{PROPER NOUN} = May 5, 1993\n"},
      {"del 5 de febrero", 1, "del 5 de febrero{INTERNAL}{DATE}{PROPER NOUN} = February 5\n"},
      {"5 de mayo", 1, "5 de mayo{INTERNAL}{DATE}{PROPER NOUN} = May 5\n"},
      {"en el mayo", 2, "el mayo{INTERNAL}{DATE}{PROPER NOUN} = May\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sentence);
    Sentence(c.sentence);
    IdentifyDates();
    EXPECT_EQ(Entries(c.slot), c.entry);
  }
  Sentence("mayo");
  IdentifyDates();
  EXPECT_EQ(Entries(1), "");
}

}  // namespace
}  // namespace identify
