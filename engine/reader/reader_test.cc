#include "engine/reader/reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/source_file.h"
#include "engine/core/testing/cp437.h"
#include "engine/core/testing/source_fixture.h"
#include "engine/core/tokens.h"

namespace reader {

using core::AllCaps;
using core::AppendWord;
using core::ClearSentence;
using core::CurrentRun;
using core::GetSpanish;
using core::HasFlag;
using core::kMaxWords;
using core::NextToken;
using core::NextTokenLength;
using core::ReadSourceLine;
using core::ResetRunState;
using core::SourceAtEnd;
using core::SourcePosition;
using core::Text;
using core::WordCount;

namespace {

using core::testing::Cp437;
using core::testing::Cp437String;
using core::testing::Utf8;

class ReaderTest : public core::testing::SourceTest {
 protected:
  // Every line ReadSourceLine gives until the source is at its end.
  std::vector<std::string> AllLines() {
    std::vector<std::string> lines;
    // The limit of 100 lines makes a reader that never reaches its end fail the comparison instead
    // of hanging the test.
    while (!SourceAtEnd() && lines.size() < 100) {
      lines.push_back(ReadSourceLine().str());
    }
    return lines;
  }
};

// A read gives at most 255 bytes, its CR LF counted in. The pair is taken as a line end only when
// both bytes fall inside that piece; otherwise they stay in the text as ordinary characters.
TEST_F(ReaderTest, ReadSourceLineSplitsAtCrLfOnlyWithinOnePiece) {
  // The lengths sit around the limit of 255: 253 letters and CR LF fill a piece exactly, 254 leave
  // the CR as its last byte and the LF to the next piece, 255 leave both, and 300 split into 255
  // and 45.
  const std::string a253(253, 'a'), a254(254, 'a'), a255(255, 'a'), a300(300, 'a');
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {"two lines", "uno\r\ndos\r\n", {"uno", "dos"}},
      {"last line without CR LF", "uno\r\ndos", {"uno", "dos"}},
      {"lone CR and LF are characters", "a\rb\nc\r\nd", {"a\rb\nc", "d"}},
      {"LF before CR LF", "x\n\r\ny", {"x\n", "y"}},
      {"blank lines", "\r\n\r\nx", {"", "", "x"}},
      {"CR LF ends the piece exactly", a253 + "\r\nb", {a253, "b"}},
      {"CR LF split across pieces", a254 + "\r\nb", {a254 + "\r", "\nb"}},
      // A line of exactly 255 bytes leaves its CR LF to the next read, as an empty line.
      {"line of 255 bytes", a255 + "\r\nb", {a255, "", "b"}},
      {"long line in pieces", a300 + "\r\nb", {a255, std::string(45, 'a'), "b"}},
      {"NUL bytes are kept", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
      {"empty file", "", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    UseSource(c.bytes);
    EXPECT_EQ(AllLines(), c.lines);
    // ReadNormally depends on this: after a sentence that uses up the last line it reads once more
    // and takes the empty result for the end of a paragraph.
    EXPECT_EQ(ReadSourceLine(), "") << "at the end of the file the line is empty";
  }
}

TEST(NextToken, CutsTrailingMarksAndKeepsBracketsWithTheirOpeners) {
  struct Case {
    const char* text;
    const char* token;
  };
  const Case kCases[] = {
      {"", ""},
      {"amigo, dijo", "amigo"},
      {"amigo(s) son", "amigo(s)"},
      {"(amigo)", "("},
      {"amigo)", "amigo"},
      {"f(x)]", "f(x)"},
      {"x{y}.", "x{y}"},
      {"<a>", "<"},
      {"ab> <x", "ab"},  // the opener stands after the closer
      {"...", "."},
      {"..", "."},
      {"3.5 kilos", "3.5"},
      {"¿Qué?", "¿"},
      {"¡Hola!", "¡"},
      {"qué?\"", "qué"},
      {"-", "-"},
      {"-ya", "-"},
      {"ya-", "ya"},
      {"!", "!"},
      {"dijo:", "dijo"},
      {"uno\tdos", "uno"},
      {"tres\rcuatro", "tres"},
      {"O'Neill's'", "O'Neill's"},
      // A text that starts with white space still gives its first character, so a caller
      // that cuts tokens off the front always moves on.
      {" ya", " "},
      {"\tya.", "\t"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8(NextToken(Cp437(c.text)).view()), c.token);
    // The expected size is taken after conversion, because an accented letter is two bytes in
    // UTF-8 but one in code page 437. Tokenise advances by the size of the token, so the two
    // functions have to agree.
    EXPECT_EQ(NextTokenLength(Cp437(c.text).view()), Cp437(c.token).size());
  }
  // The length is passed explicitly since a plain literal would stop at the NUL. NUL counts as
  // white space, so the token ends after two bytes.
  EXPECT_EQ(NextToken(Text(std::string_view("ab\0cd", 5))), "ab");
  EXPECT_EQ(NextTokenLength(std::string_view("ab\0cd", 5)), 2);
}

TEST(IsAbbreviation, FollowsTheRulesInTheirOrder) {
  struct Case {
    const char* token;
    const char* rest;  // starts with the period
    bool expected;
  };
  const Case kCases[] = {
      {"5", ". Es grande", false},  // a number never is one
      {"1990", ". y", false},
      {"2:30", ".", false},  // nor a time, without a vowel as it is
      {"2.30", ". Luego", false},
      {"", ".", false},
      {"Sr", ". García", true},  // the table, in any case
      {"SRA", ". Pérez", true},
      {"núm", ".  Otro", true},  // the table comes before the two blanks
      {"Ud", ". Es", true},
      {"etc", ".  Luego", false},  // two blanks
      {"tlf", ". Luego", true},    // no vowel
      {"y", ". Luego", true},
      {"pág", ".\tsigue", false},         // a control character follows
      {"EE.UU", ". Los precios", false},  // blank, capital, small letter
      {"etc", ". y más", true},           // blank and a small letter
      {"etc", ". LOS", false},
      {"lo", ".", false},  // a two-letter word of the list
      {"él", ".", false},
      {"sí", ". ", false},
      {"es", ".", false},  // verb forms that end many a sentence: "¿qué es?", "no lo sé"
      {"sé", ".", false},
      {"ve", ". ", false},
      {"vi", ".", false},
      {"ha", ".", false},
      {"pa", ".", true},  // two letters, not in the list
      {"A", ". B. Smith", true},
      {"casa", ".", false},
      {"casa", ". 5", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.token) + c.rest);
    EXPECT_EQ(IsAbbreviation(Cp437(c.token), Cp437(c.rest)), c.expected);
  }
}

TEST(IsAbbreviation, ForAReaderAnAcronymWithoutAVowelEndsTheSentence) {
  struct Case {
    const char* token;
    const char* rest;
    bool expected;
  };
  const Case kCases[] = {
      {"DVD", ".", false},
      {"BBC", ". El", false},
      {"tlf", ". Luego", true},  // in small letters still an abbreviation
      {"Sr", ". García", true},  // and the table's
      {"SRA", ". Pérez", true},
      {"ONU", ".", false},
  };
  core::ResetRunState();
  core::CurrentRun().ReaderRules = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.token) + c.rest);
    EXPECT_EQ(IsAbbreviation(Cp437(c.token), Cp437(c.rest)), c.expected);
  }
  core::CurrentRun().ReaderRules = false;
  EXPECT_TRUE(IsAbbreviation(Cp437("DVD"), Cp437("."))) << "the literal rules as before";
  core::ResetRunState();
}

TEST_F(ReaderTest, TokeniseEndsSentencesAndRecordsFlags) {
  struct Case {
    const char* text;
    const char* words;
    const char* flags;
    bool ended;
    const char* rest;
  };
  const Case kCases[] = {
      {"Hola.  Adiós.", "hola .", "SI -", true, "  Adiós."},
      {"  Adiós.", "adiós .", "SI -", true, ""},
      {"Vino el Sr. García.", "vino el sr. garcía .", "SI S SI SI -", true, ""},
      {"Vive en la calle 5. Es grande.", "vive en la calle 5 .", "SI S S S S -", true,
       " Es grande."},
      {"EE.UU. Los precios suben.", "ee.uu .", "SI -", true, " Los precios suben."},
      {"¿Qué?", "¿ qué ?", "S I -", true, ""},
      {"ONU y OTAN, 3 y DVD.", "onu y otan , 3 y dvd.", "SIA S SIA - S S SI", false, ""},
      {"uno dos", "uno dos", "S S", false, ""},
      {"uno\tdos", "uno", "S", true, "\tdos"},
      {"uno  dos", "uno", "S", true, "  dos"},
      {"uno \x01 dos", "uno", "S", true, " \x01 dos"},
      {"dijo: ven", "dijo :", "S -", true, " ven"},
      {"dijo:ven", "dijo:ven", "S", false, ""},
      {"3.5 kilos", "3.5 kilos", "S S", false, ""},
      {"(entre paréntesis)", "( entre paréntesis )", "S - S -", false, ""},
      {"Hay amigo(s)", "hay amigo(s)", "SI S", false, ""},
      {"¡Ñu!", "¡ ñu !", "S I -", true, ""},
      {"   ", "", "", true, ""},
      {"", "", "", true, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // Tokenise appends to the word store, so words of the previous case would otherwise stand
    // before the new ones.
    ClearSentence();
    Text text = Cp437(c.text);
    EXPECT_EQ(Tokenise(text), c.ended);
    EXPECT_EQ(Words(), c.words);
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(Utf8(text.view()), c.rest);
  }
}

// The filler leaves two free slots, which "Uno" and "dos" take. "TRES" and "CUATRO" no longer
// raise WordCount, and Tokenise sets flags only when the count has grown; without that check their
// capitals would land on "dos". The result is false because the text ran out, not because the
// store was full.
TEST_F(ReaderTest, TokeniseDropsWordsPastTheLastSlotWithTheirFlags) {
  for (int i = 0; i < kMaxWords - 2; ++i) {
    AppendWord("x");
  }
  Text text = "Uno dos TRES CUATRO";
  EXPECT_FALSE(Tokenise(text));
  EXPECT_EQ(WordCount(), kMaxWords);
  EXPECT_EQ(GetSpanish(kMaxWords - 1), "uno");
  EXPECT_EQ(GetSpanish(kMaxWords), "dos");
  EXPECT_FALSE(HasFlag(kMaxWords, AllCaps)) << "a dropped word set the last slot's flags";
}

TEST_F(ReaderTest, ForAReaderWordsWithCapitalsTheFlagsCannotTellAreKeptAsWritten) {
  const auto written = [] {
    std::string out;
    for (const auto& [slot, word] : CurrentRun().WrittenWords) {
      out += std::to_string(slot) + ":" + Utf8(word.view()) + " ";
    }
    return out;
  };
  const char* const kText = "SANParks y McCain, la ONU, el XDR-TB, el-Gaddafi, Tom e IBM. Ñu";
  Text text = Cp437(kText);
  Tokenise(text);
  EXPECT_EQ(written(), "") << "only the reader's rules need the spelling";
  CurrentRun().ReaderRules = true;
  ClearSentence();
  text = Cp437(kText);
  Tokenise(text);
  EXPECT_EQ(written(), "1:SANParks 3:McCain 9:XDR-TB 11:el-Gaddafi ");
}

// One sentence as ReadPhase leaves it: its words and whether it closes a paragraph.
struct Read {
  std::string words;
  bool paragraph_end;
  // Comparing vectors of Read needs this operator, and the one below lets a failed expectation
  // print the sentences readably.
  friend bool operator==(const Read&, const Read&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Read& read) {
    return out << "{\"" << read.words << "\", " << read.paragraph_end << "}";
  }
};

// ParagraphEnd depends on looking ahead: once a sentence uses up its line, the next line is read
// at once. With "Uno." and "Dos." on two lines, the first finds text waiting and gives false, the
// second finds the end of the input and gives true.
TEST_F(ReaderTest, ReadSentenceCutsTheSourceIntoSentences) {
  // One "w" and 99 times " w" make 100 words in 199 characters, short enough for a single read.
  // Three such lines run together into 300 words, past the 256 slots.
  const std::string hundred_words = [] {
    std::string line = "w";
    for (int i = 1; i < 100; ++i) {
      line += " w";
    }
    return line + "\r\n";
  }();
  struct Case {
    const char* name;
    std::string source;  // UTF-8, converted to code page 437
    std::vector<Read> sentences;
  };
  // In the case of the cut word, 253 letters, a blank and "p" fill the 255 bytes. The next piece
  // starts with "alabra", and since pieces are tokenised separately the word stays in two. In the
  // NUL case a line of NULs alone trims to nothing, so it closes the paragraph like a blank line.
  const Case kCases[] = {
      {"two sentences on one line", "Hola.  Adiós.\r\n", {{"hola .", false}, {"adiós .", true}}},
      {"one sentence a line", "Uno.\r\nDos.\r\n", {{"uno .", false}, {"dos .", true}}},
      {"over a line break, then a blank line",
       "Esta frase sigue\r\nen la otra línea.\r\n\r\nOtra.\r\n",
       {{"esta frase sigue en la otra línea .", true}, {"otra .", true}}},
      {"blank lines first", "\r\n\r\n \t \r\nHola\r\n", {{"hola", true}}},
      {"last line without CR LF", "Sin final", {{"sin final", true}}},
      {"tab ends a sentence", "a\tb\r\n", {{"a", false}, {"b", true}}},
      {"CR and LF alone are control characters",
       "Hola\rque tal\ny adiós.",
       {{"hola", false}, {"que tal", false}, {"y adiós .", true}}},
      {"NUL bytes",
       std::string("uno\0dos\r\n\0\0\r\ntres", 17),
       {{"uno", false}, {"dos", true}, {"tres", true}}},
      {"polite address",
       "Ud. es muy amable, y Vds. también, vd uds.\r\n",
       {{"usted es muy amable , y ustedes también , usted ustedes", true}}},
      {"a word cut by the 255-byte piece",
       std::string(253, 'a') + " palabra.\r\n",
       {{std::string(253, 'a') + " p alabra .", true}}},
      {"257 words and more",
       hundred_words + hundred_words + hundred_words + "\r\nFin.",
       {{"(256 words)", true}, {"fin .", true}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The previous case ends with EndOfInput set, which would stop the loop below before its first
    // read.
    ResetRunState();
    UseSource(Cp437String(c.source));
    std::vector<Read> sentences;
    // The longest case has three sentences and needs a fourth read to find the end; the limit of
    // ten only stops a reader that never gets there.
    for (int i = 0; i < 10 && !CurrentRun().EndOfInput; ++i) {
      ReadPhase();
      if (WordCount() > 0) {
        sentences.push_back(
            {WordCount() == kMaxWords ? "(256 words)" : Words(), CurrentRun().ParagraphEnd});
      }
    }
    EXPECT_TRUE(CurrentRun().EndOfInput);
    EXPECT_EQ(WordCount(), 0);
    EXPECT_EQ(sentences, c.sentences);
  }
}

// ExpandPoliteAddress removes the kept period before it compares, so "uds." becomes "ustedes". It
// clears the two capital flags but leaves the space flag, hence the plain S on the first word.
TEST_F(ReaderTest, ReadSentenceClearsTheCapitalsOfExpandedPoliteAddress) {
  UseSource("Ud. es amable. UDS. DIGAN\r\n");
  ReadPhase();
  EXPECT_EQ(Words(), "usted es amable .");
  EXPECT_EQ(Flags(), "S S S -");
  ReadPhase();
  EXPECT_EQ(Words(), "ustedes digan");
  EXPECT_EQ(Flags(), "S SIA");
  EXPECT_FALSE(CurrentRun().SentenceAllCaps) << "taken before the expansion, and the '.' counts";
}

// Without a final mark the first line runs on into the second, giving one sentence of five slots.
// The closing "." has no capital flag, and that alone makes the result false.
TEST_F(ReaderTest, SentenceAllCapsNeedsEverySlot) {
  UseSource(Cp437String("VIVA ESPAÑA\r\nVIVA ESPAÑA.\r\n"));
  ReadPhase();
  EXPECT_EQ(Words(), "viva españa viva españa .");
  EXPECT_FALSE(CurrentRun().SentenceAllCaps);

  // The first read used up its source, so no PendingText is left to come before the new text.
  UseSource(Cp437String("VIVA ESPAÑA\r\n"));
  ReadPhase();
  EXPECT_TRUE(CurrentRun().SentenceAllCaps);
}

TEST_F(ReaderTest, OneCapitalLetterIsNoWordInCapitals) {
  UseSource(Cp437String("A Tom y O le.\r\n"));
  ReadPhase();
  EXPECT_EQ(Words(), "a tom y o le .");
  EXPECT_EQ(Flags(), "SI SI S SI S -") << "and not SIA for A and O";
  // A sentence in capitals is one still, its one-letter words included.
  UseSource(Cp437String("UNA CASA Y UN PERRO\r\n"));
  // "Y" has only the initial-capital flag, but ReadPhase accepts a one-letter word with that flag
  // as written in capitals.
  ReadPhase();
  EXPECT_TRUE(CurrentRun().SentenceAllCaps);
  UseSource(Cp437String("Y tú\r\n"));
  ReadPhase();
  // "Y" passes as a single capital here too; "tú" has neither flag and decides the result.
  EXPECT_FALSE(CurrentRun().SentenceAllCaps);
}

// Slots without a letter are passed over, so "¿" and "2" do not count. The search stops at the
// first word that has one: in "¿tienes Tom?" that is "tienes", and the later capital changes
// nothing.
TEST_F(ReaderTest, SentenceInitialCapIsTheFirstWordWithALetter) {
  struct Case {
    const char* source;
    bool initial_cap;
  };
  const Case kCases[] = {
      {"Tengo dos.\r\n", true},    {"¿Tienes?\r\n", true},  {"tengo dos.\r\n", false},
      {"¿tienes Tom?\r\n", false}, {"2 Libros.\r\n", true}, {"YO NO.\r\n", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source);
    UseSource(Cp437String(c.source));
    ReadPhase();
    EXPECT_EQ(CurrentRun().SentenceInitialCap, c.initial_cap);
  }
}

// The reference line is read only when PendingText is used up. After "Uno." the text "  Dos."
// still waits, so the second step reads no new source line, keeps the same copy and only then
// fetches the reference, with its outer blanks untrimmed.
TEST_F(ReaderTest, TestModeReadsEachLineWithTheLineAfterIt) {
  CurrentRun().TestMode = true;
  UseSource("Uno.  Dos.\r\n  One. Two. \r\n\r\nTres\r\nThree");
  struct Step {
    const char* words;
    const char* source_line;
    const char* reference;
  };
  const Step kSteps[] = {
      {"uno .", "Uno.  Dos.", ""},  // the line is not finished: no reference yet
      {"dos .", "Uno.  Dos.", "  One. Two. "},
      {"tres", "Tres", "Three"},  // the blank line is skipped
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.words);
    ReadPhase();
    EXPECT_EQ(Words(), step.words);
    EXPECT_EQ(CurrentRun().SourceLineCopy, step.source_line);
    EXPECT_EQ(CurrentRun().ReferenceLine, step.reference);
    // ReadForTest does not touch ParagraphEnd, so it keeps its initial value even after a skipped
    // blank line.
    EXPECT_FALSE(CurrentRun().ParagraphEnd);
  }
  ReadPhase();
  EXPECT_EQ(WordCount(), 0);
  EXPECT_TRUE(CurrentRun().EndOfInput);
}

// ReadForTest ignores the result of Tokenise. In normal reading the missing full stop would join
// the English line to the Spanish sentence.
TEST_F(ReaderTest, TestModeNeverRunsASentenceOverTheLineBreak) {
  CurrentRun().TestMode = true;
  UseSource("sin punto\r\nwithout a stop\r\notra\r\nanother\r\n");
  ReadPhase();
  EXPECT_EQ(Words(), "sin punto");
  EXPECT_EQ(CurrentRun().ReferenceLine, "without a stop");
  ReadPhase();
  EXPECT_EQ(Words(), "otra");
  EXPECT_EQ(CurrentRun().ReferenceLine, "another");
}

TEST_F(ReaderTest, ReadSentenceDoesNothingOnceStopped) {
  UseSource("Hola.\r\n");
  // This word shows that ReadPhase returns before it clears the store; the source position of 0
  // below shows that no line was read either.
  AppendWord("antes");
  CurrentRun().StopRequested = true;
  ReadPhase();
  EXPECT_EQ(Words(), "antes");
  EXPECT_FALSE(CurrentRun().EndOfInput);
  EXPECT_EQ(SourcePosition(), 0);
}

// The first read already consumes the blank line while looking ahead, so the second finds no words
// and returns before the trace. The dump shows the words as stored, with "sr." holding its period
// in one slot.
TEST_F(ReaderTest, ParseTraceDumpsEverySentenceRead) {
  CurrentRun().DebugMode = true;
  UseSource(Cp437String("Vino el Sr. García.\r\n\r\n"));
  ReadPhase();
  ReadPhase();
  EXPECT_TRUE(CurrentRun().EndOfInput);
  EXPECT_EQ(FileBytes("DEBUG.TXT"), Cp437String("parse\r\n"
                                                "1) vino, , \r\n"
                                                "2) el, , \r\n"
                                                "3) sr., , \r\n"
                                                "4) garcía, , \r\n"
                                                "5) ., , \r\n"))
      << "an empty read writes no trace";
}

// The read itself succeeds here, so only the DebugMode check in ReadPhase keeps the trace from
// being written.
TEST_F(ReaderTest, NoTraceWithoutDebugMode) {
  UseSource("Hola.\r\n");
  ReadPhase();
  EXPECT_FALSE(std::filesystem::exists("DEBUG.TXT"));
}

}  // namespace
}  // namespace reader
