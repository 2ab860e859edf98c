#include "engine/output/output.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/testing/cp437.h"
#include "engine/lexicon/english_forms.h"

namespace output {
namespace {

using core::testing::Cp437;
using core::testing::Utf8;

// A slot as generation leaves it. Flags: "s" SpaceBefore, "i" InitialCap, "c" AllCaps.
struct Slot {
  const char* english;
  // The default puts a blank before the word, so {"word"} is enough for running text. Punctuation
  // that sticks to the word before it needs an explicit "".
  const char* flags = "s";
  const char* spanish = "";
  // Matters when the English is empty: with Spanish and tags the slot is dropped, with Spanish
  // alone it becomes "[word]" or passes as it stands.
  const char* tags = "";
};

class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetRunState();
    core::ClearSentence();
    ResetColumn();
    core::SetTargetCapture(&target_);
    // Taken once the sentence is empty, so that the comparison in TearDown counts just what this
    // test leaves behind.
    start_ = core::LiveHeap();
  }
  void TearDown() override {
    // The capture points at a member of the fixture, so it is detached before the fixture is
    // destroyed.
    core::SetTargetCapture(nullptr);
    // Must come before the heap comparison: a test that stops the phase leaves its word in the
    // slots, and that would count as a leak.
    core::ClearSentence();
    core::ResetRunState();
    ResetColumn();
    EXPECT_EQ(core::LiveHeap().texts, start_.texts);
    EXPECT_EQ(core::LiveHeap().nodes, start_.nodes);
  }

  // Replaces the sentence. The literals are UTF-8 and are converted to code page 437, where a
  // letter is one byte, because the passes look at single characters.
  static void Fill(const std::vector<Slot>& slots) {
    core::ClearSentence();
    for (const Slot& s : slots) {
      core::AppendWord(Cp437(s.spanish));
      const int i = core::WordCount();
      const std::string_view flags(s.flags);
      // The three flags are written whether on or off, so a row does not depend on what a new slot
      // holds.
      core::SetFlag(i, core::SpaceBefore, flags.find('s') != std::string_view::npos);
      core::SetFlag(i, core::InitialCap, flags.find('i') != std::string_view::npos);
      core::SetFlag(i, core::AllCaps, flags.find('c') != std::string_view::npos);
      core::SetEnglish(i, Cp437(s.english));
      core::SetTags(i, Cp437(s.tags));
    }
  }

  // A sentence of plain words, each after a blank.
  static void Words(const std::vector<std::string>& words) {
    core::ClearSentence();
    for (const std::string& w : words) {
      // With empty Spanish, MarkUntranslated leaves the slot alone. No flag is set here: the
      // blanks the tests expect come from the state AppendWord gives a new slot.
      core::AppendWord("");
      core::SetEnglish(core::WordCount(), w);
    }
  }

  std::string Written() { return Utf8(target_); }

  std::string target_;
  core::HeapCounts start_;
};

TEST(EnglishPlural, FollowsTheLastLetter) {
  struct Case {
    const char* word;
    const char* plural;
  };
  // "policeman" is cut by the three letters of "man" to "police" and gets "men"; "woman" is caught
  // by the same row. "Man" is replaced whole, so its capital has to be put back. A lone "y" has no
  // letter before it to test and falls through to "s". "bank(river)" ends in ")" and takes a plain
  // "s"; CleanWord later turns "bank(river)s" into "banks".
  const Case kCases[] = {
      {"church", "churches"},
      {"potato", "potatoes"},
      {"bus", "buses"},
      {"box", "boxes"},
      {"quiz", "quizes"},
      {"city", "cities"},
      {"fly", "flies"},
      {"day", "days"},
      {"boy", "boys"},
      {"y", "ys"},
      {"leaf", "leaves"},
      {"book", "books"},
      {"bank(river)", "bank(river)s"},
      // Only s, x, z, ch and sh take "es", and the o-words that do.
      {"month", "months"},
      {"bush", "bushes"},
      {"photo", "photos"},
      {"euro", "euros"},
      {"hero", "heroes"},
      {"Tomato", "Tomatoes"},
      // Irregular plurals, the compounds of "man" with them.
      {"woman", "women"},
      {"Man", "Men"},
      {"policeman", "policemen"},
      {"human", "humans"},
      {"child", "children"},
      {"tooth", "teeth"},
      {"foot", "feet"},
      {"mouse", "mice"},
      {"person", "people"},
      {"sheep", "sheep"},
      {"roof", "roofs"},
      {"cliff", "cliffs"},
      {"knife", "knives"},
      {"safe", "safes"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(EnglishPlural(c.word), c.plural);
  }
}

TEST(EnglishPlural, TheEnglishDataGoesBeforeTheRules) {
  lexicon::SetEnglishForms("P monarch monarchs\nP politics politics\nP child kids\n");
  const struct {
    const char* word;
    const char* plural;
  } kCases[] = {
      {"monarch", "monarchs"},                      // the rule says "monarches"
      {"Monarch", "Monarchs"},                      // the capital kept
      {"politics", "politics"}, {"child", "kids"},  // ahead of the irregular table
      {"church", "churches"},                       // not in the data: the rule
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(EnglishPlural(c.word), c.plural) << c.word;
  }
  lexicon::ClearEnglishForms();
  EXPECT_EQ(EnglishPlural("monarch"), "monarches");
  EXPECT_EQ(EnglishPlural("child"), "children");
}

TEST_F(OutputTest, WordsEnglishWritesWithACapitalGetIt) {
  lexicon::SetEnglishForms("C muslim Muslim\nC byzantine Byzantine\n");
  core::AppendWord("x");
  core::SetEnglish(1, "the byzantine muslims");
  SplitEnglishWords();
  CapitaliseEnglishNames();
  lexicon::ClearEnglishForms();
  std::string english;
  for (int i = 1; i <= core::WordCount(); ++i) {
    english += std::string(core::GetEnglish(i).view()) + "|";
  }
  EXPECT_EQ(english, "the|Byzantine|Muslims|");
}

TEST(CleanWord, DropsTheNoteAndSqueezesBlanks) {
  struct Case {
    const char* word;
    const char* cleaned;
  };
  // In "bank (river) " the note goes first and leaves two blanks at the end, which the trim
  // removes. Inner runs lose one blank per pass, so the three in "two   words" take two passes.
  const Case kCases[] = {
      {"bank(river)", "bank"},
      {"bank (river) ", "bank"},
      {"(note)x", "(note)x"},  // a word that begins with "(" is left alone
      {"a)b(c)", "a)b(c)"},    // the first ")" comes before the "("
      {"x(y", "x(y"},
      {"\t two   words  ", "two words"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(CleanWord(c.word), c.cleaned);
  }
}

TEST(CapitaliseFirstLetter, UpperCasesTheFirstLetterOnly) {
  struct Case {
    const char* text;
    const char* capitalised;
    bool has_letter;
  };
  // The search stops at the first letter even if that letter has no capital, which is why the "n"
  // of "ángel" stays small.
  const Case kCases[] = {
      {"[xyzzy]", "[Xyzzy]", true}, {"ñandú", "Ñandú", true}, {"élan", "Élan", true},
      {"ángel", "ángel", true},  // á has no capital in the code page and stays; no other letter
      {"1993", "1993", false},      {"¿", "¿", false},        {"", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8(CapitaliseFirstLetter(Cp437(c.text)).view()), c.capitalised);
    EXPECT_EQ(HasLetter(Cp437(c.text)), c.has_letter);
  }
}

TEST_F(OutputTest, OutputPhaseFormsTheEnglish) {
  struct Case {
    const char* name;
    std::vector<Slot> slots;
    bool contractions;
    bool all_caps;
    const char* written;
  };
  // The rows depend on the order of the passes. In "to to keeps one" the split first gives to, to,
  // go, TO, to; then the first of each doubled pair is cleared, leaving "to go TO"-like pairs
  // reduced to "to go to". In the plural row "post office" is skipped for its blank and "leaf" for
  // its missing {CHANGE}.
  const Case kCases[] = {
      {"an unknown word in brackets with its capital",
       {{"", "si", "xyzzy"}, {"is", "s", "es", "{VERB}"}},
       false,
       false,
       "[Xyzzy] is  "},
      {"a number passes, a tagged word without English goes",
       {{"", "s", "¿", "{PUNCTUATION}"}, {"", "", "1993"}, {"", "", "?"}},
       false,
       false,
       "1993?  "},
      {"a phrase is split and gets the capital on its first word",
       {{"i have eaten"}, {".", ""}},
       false,
       false,
       "i have eaten.  "},
      // The slot squeezed out first becomes the spare that the split brings back into use;
      // its missing blank must not glue the phrase's words together.
      {"a split word gets its blank whatever the reused slot held",
       {{"i have eaten"}, {"", ""}},
       false,
       false,
       "i have eaten  "},
      {"InitialCap on a phrase", {{"the house", "si", "la casa"}}, false, false, "The house  "},
      {"AllCaps on a slot",
       {{"house", "sc", "casa"}, {"red", "s", "roja"}},
       false,
       false,
       "HOUSE red  "},
      {"plurals of one-word nouns only",
       {{"light", "s", "luz", "{FEMININE}{NOUN}{PLURAL}{CHANGE}"},
        {"post office", "s", "correos", "{NOUN}{PLURAL}{CHANGE}"},
        {"leaf", "s", "hoja", "{NOUN}{PLURAL}"}},
       false,
       false,
       "lights post office leaf  "},
      {"an before a vowel",
       {{"a"}, {"apple"}, {"a"}, {"house"}, {"A"}, {"egg"}, {"a"}, {"Umbrella"}},
       false,
       false,
       "an apple a house an egg an Umbrella  "},
      {"to to keeps one", {{"to"}, {"to go"}, {"TO"}, {"to"}}, false, false, "to go to  "},
      {"contractions",
       {{"do not"},
        {"It"},
        {"is"},
        {"i"},
        {"am"},
        {"will"},
        {"not"},
        {"would not"},
        {"could have"}},
       true,
       false,
       "don't it's I'm will not wouldn't could've  "},
      {"without the setting nothing is contracted",
       {{"do not"}, {"i am"}},
       false,
       false,
       "do not i am  "},
      {"a sentence in capitals, still with a lower-case an",
       {{"a", "sc", "UNA"}, {"apple", "sc", "MANZANA"}, {"and a pear"}},
       false,
       true,
       "an APPLE AND A PEAR  "},
      {"a lone y is no vowel for an", {{"a"}, {"year"}}, false, false, "a year  "},
      {"a dropped mark hands its blank to the word after it",
       {{"well"},
        {",", "", ","},
        {"", "s", "¿", "{PUNCTUATION}"},
        {"and", "", "y"},
        {"?", "", "?"}},
       false,
       false,
       "well, and?  "},
      {"but not to a mark",
       {{"x"}, {"", "s", "me", "{REFLEXIVE PRONOUN}"}, {",", "", ","}},
       false,
       false,
       "x,  "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    target_.clear();
    ResetColumn();
    // Both settings are written for each row, since the run state lasts for the whole test and a
    // row would otherwise inherit them from the one before.
    core::CurrentRun().ContractionsMode = c.contractions;
    core::CurrentRun().SentenceAllCaps = c.all_caps;
    Fill(c.slots);
    OutputPhase();
    EXPECT_EQ(Written(), c.written);
    // TakeLine deletes each slot as it adds the word to a line, so a written sentence leaves the
    // store empty.
    EXPECT_EQ(core::WordCount(), 0);
  }
}

TEST_F(OutputTest, ASentenceReadWithACapitalStartsWithOne) {
  struct Case {
    const char* name;
    std::vector<Slot> slots;
    bool initial_cap;
    const char* written;
  };
  const Case kCases[] = {
      {"a verb slot that lost its flags", {{"i have eaten"}, {".", ""}}, true, "I have eaten.  "},
      {"an, written in lower case", {{"a", "si", "una"}, {"apple"}}, true, "An apple  "},
      {"a contraction", {{"it", "si", "eso"}, {"is"}, {"true"}}, true, "It's true  "},
      {"after an opening mark, and a capital inside stays lower",
       {{"¿", "s"}, {"he/she", ""}, {"said"}, {"to"}, {"him"}},
       true,
       "¿He/she said to him  "},
      {"a sentence read in lower case", {{"a", "s", "una"}, {"apple"}}, false, "an apple  "},
      // a number opens the sentence, whether its article went or it came first
      {"a number first",
       {{"15 percent"}, {"of"}, {"the"}, {"votes"}},
       true,
       "15 percent of the votes  "},
      {"a number after an article without English",
       {{"", "si", "el", "{DEFINITE ARTICLE}"}, {"30%", "s", "30%"}, {"grew"}},
       true,
       "30% grew  "},
  };
  core::CurrentRun().ContractionsMode = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    target_.clear();
    ResetColumn();
    core::CurrentRun().SentenceInitialCap = c.initial_cap;
    Fill(c.slots);
    OutputPhase();
    EXPECT_EQ(Written(), c.written);
  }
}

TEST_F(OutputTest, LinesBreakAfterColumnSixty) {
  // Fourteen words of four letters: after thirteen the line holds 64 characters, past 60.
  Words(std::vector<std::string>(14, "word"));
  OutputPhase();
  std::string first;
  for (int k = 0; k < 13; ++k) {
    first += k == 0 ? "word" : " word";
  }
  // The limit is tested before a word is added and ignores that word's length: twelve words make
  // 59 characters, so the thirteenth still goes on and makes 64, and the fourteenth is refused.
  EXPECT_EQ(Written(), first + "\r\nword  ");
  // Four letters of "word" and the two blanks that end a sentence inside a paragraph.
  EXPECT_EQ(Column(), 6);
}

// A new run in the same process (the driver's tests, the fuzzers) must not start its first
// line where the last run's target left off.
TEST_F(OutputTest, ANewRunStartsItsFirstLineAtColumnZero) {
  Words({"one", "two"});
  OutputPhase();
  // Makes sure there is a column to reset; with 0 here the rest would prove nothing.
  ASSERT_GT(Column(), 0);
  core::ResetRunState();
  core::SetTargetCapture(&target_);
  target_.clear();
  Words(std::vector<std::string>(14, "word"));
  OutputPhase();
  // Thirteen words with twelve blanks are 64 characters. Had the 9 columns of "one two  " been
  // kept, the line would have ended after eleven words, at 54.
  EXPECT_EQ(Written().find("\r\n"), 13 * 5 - 1) << Written();
}

TEST_F(OutputTest, ALineOfExactlySixtyTakesOneMoreWord) {
  std::vector<std::string> words = {"sixsix"};
  words.insert(words.end(), 9, "fivef");  // 6 + 9 * 6 = 60 characters
  words.push_back("more");
  words.push_back("last");
  Words(words);
  OutputPhase();
  // At exactly 60 the limit is not yet passed, so "more" is taken and makes 65; "last" then starts
  // a new line.
  EXPECT_EQ(Written(),
            "sixsix fivef fivef fivef fivef fivef fivef fivef fivef fivef more\r\n"
            "last  ");
}

TEST_F(OutputTest, OneCharacterWordsAreAddedPastTheLimit) {
  std::vector<Slot> slots(13, Slot{"word"});
  slots.push_back({",", ""});
  slots.push_back({"x"});
  slots.push_back({"more"});
  slots.push_back({".", ""});
  Fill(slots);
  OutputPhase();
  std::string first;
  for (int k = 0; k < 13; ++k) {
    first += k == 0 ? "word" : " word";
  }
  // After 64 characters the comma and " x" are still added, giving 67, because the limit applies
  // to words longer than one character.
  EXPECT_EQ(Written(), first + ", x\r\nmore.  ");
}

TEST_F(OutputTest, SentencesOfOneParagraphShareALineAndTheLastClosesIt) {
  const char* kSentences[] = {"One", "Two", "Three"};
  for (const char* word : kSentences) {
    // Set before the phase runs, which reads it when the last line is written. The first two
    // sentences leave the column at 6 and 12; the third resets it.
    core::CurrentRun().ParagraphEnd = std::string_view(word) == "Three";
    Fill({{word}, {".", ""}});
    OutputPhase();
  }
  EXPECT_EQ(Written(), "One.  Two.  Three.\r\n\r\n");
  EXPECT_EQ(Column(), 0);
}

TEST_F(OutputTest, ALineFilledByEarlierSentencesEndsBeforeTheNextWord) {
  Words(std::vector<std::string>(12, "long"));  // 59 characters
  OutputPhase();
  // The column stands at 61, the 59 characters and two blanks. "x" goes on regardless, while
  // "next" is refused and opens a line.
  Fill({{"x"}, {"next"}, {".", ""}});  // the one-letter word still fits, "next" does not
  OutputPhase();
  std::string first;
  for (int k = 0; k < 12; ++k) {
    first += k == 0 ? "long" : " long";
  }
  EXPECT_EQ(Written(), first + "  x\r\nnext.  ");

  target_.clear();
  ResetColumn();
  Words(std::vector<std::string>(13, "long"));  // 64 characters, and the two blanks
  OutputPhase();
  Words({"Next"});
  OutputPhase();
  // Here the first word is refused at column 66, so TakeLine returns an empty line and just the
  // line end is written. The column must drop to 0 at that point, or "Next" would be refused again
  // and again.
  EXPECT_EQ(Written(), first + " long  \r\nNext  ");
}

TEST_F(OutputTest, ALineLongerThanAnEngineTextIsWrittenWhole) {
  std::vector<Slot> slots;
  slots.push_back({"start"});
  // One-character words never break a line, so this one grows to 5 + 200 * 2 = 405 characters.
  // WriteBytes has to cut it into pieces, as an engine text holds at most 255.
  for (int k = 0; k < 200; ++k) {
    slots.push_back({","});
  }
  Fill(slots);
  OutputPhase();
  std::string expected = "start";
  for (int k = 0; k < 200; ++k) {
    expected += " ,";
  }
  EXPECT_EQ(Written(), expected + "  ");
}

TEST_F(OutputTest, AFullStoreKeepsTheRestOfAPhraseInsteadOfOverwritingTheNextWord) {
  // Every slot is in use, so the split finds no room for "have eaten" and leaves the phrase whole
  // in slot 1, with "y" untouched after it.
  std::vector<Slot> slots(core::kMaxWords, Slot{"x"});
  slots[0] = {"I have eaten"};
  slots[1] = {"y"};
  Fill(slots);
  OutputPhase();
  // Nothing is lost: the one-character words all join the first line.
  std::string expected = "I have eaten y";
  for (int k = 2; k < core::kMaxWords; ++k) {
    expected += " x";
  }
  EXPECT_EQ(Written(), expected + "  ");
}

TEST_F(OutputTest, TestModeWritesTheTranslationSourceAndReference) {
  core::RunState& run = core::CurrentRun();
  run.TestMode = true;
  run.ParagraphEnd = true;  // ignored in this layout
  run.SourceLineCopy = Cp437("Hola. Adiós.");
  run.ReferenceLine = "Hello. Goodbye. ";

  // Text still pending makes WriteTestSentence return before the source and reference lines;
  // emptying it below marks the last sentence of the line.
  run.PendingText = Cp437("Adiós.");  // the line goes on: only the translation is written
  Fill({{"Hello", "si", "hola"}, {".", "", "."}});
  OutputPhase();
  EXPECT_EQ(Written(), "Hello.  \r\n");
  // The layout clears the flag itself, so the sentence ends with two blanks and one line end
  // instead of an empty line.
  EXPECT_FALSE(run.ParagraphEnd);

  run.PendingText = "";
  Fill({{"Goodbye", "si", "adiós"}, {".", "", "."}});
  OutputPhase();
  EXPECT_EQ(Written(),
            "Hello.  \r\n"
            "Goodbye.  \r\n"
            "Hola. Adiós.\r\n"
            "Hello. Goodbye. \r\n"
            "\r\n");
  EXPECT_EQ(Column(), 0);
}

TEST_F(OutputTest, NothingIsDoneOnceAStopIsRequested) {
  Fill({{"house"}});
  core::CurrentRun().StopRequested = true;
  OutputPhase();
  EXPECT_EQ(Written(), "");
  // The phase returns before its first pass, so the slot is still there.
  EXPECT_EQ(core::WordCount(), 1);
}

TEST_F(OutputTest, TheEmptyReadAtTheEndOfInputWritesNothing) {
  core::RunState& run = core::CurrentRun();
  run.SourceLineCopy = "Hola.";
  run.ReferenceLine = "Hello.";
  for (bool test_mode : {false, true}) {
    SCOPED_TRACE(test_mode);
    run.TestMode = test_mode;
    // The first round leaves this on, and the second would then write nothing at all.
    run.EndOfInput = false;
    Fill({{"Hello"}, {".", ""}});
    OutputPhase();
    const std::string after_last_sentence = Written();
    core::ClearSentence();
    run.EndOfInput = true;  // what the reader leaves when the source is used up
    OutputPhase();
    EXPECT_EQ(Written(), after_last_sentence);
    target_.clear();
  }
}

TEST_F(OutputTest, DebugModeTracesTheFormedSentenceBeforeWritingIt) {
  const std::filesystem::path old_dir = std::filesystem::current_path();
  std::string pattern = std::filesystem::temp_directory_path() / "output_test.XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern.data());
  // The trace file is looked for in the current directory, so the test moves to a directory of its
  // own.
  std::filesystem::current_path(dir);

  core::CurrentRun().DebugMode = true;
  Fill({{"a", "si", "un", "{ARTICLE}"}, {"apple", "s", "manzana", "{NOUN}"}});
  OutputPhase();
  std::ifstream in(dir / "DEBUG.TXT", std::ios::binary);
  std::ostringstream trace;
  trace << in.rdbuf();

  // The current directory belongs to the whole process. It is put back before the directory is
  // removed and before the checks, so a failed check cannot leave later tests in the wrong place.
  std::filesystem::current_path(old_dir);
  std::filesystem::remove_all(dir);
  // Spanish and tags were emptied by the split; "A" has become "an".
  EXPECT_EQ(trace.str(),
            "Form\r\n"
            "1) , an, \r\n"
            "2) , apple, \r\n");
  EXPECT_EQ(Written(), "an apple  ");
}

}  // namespace
}  // namespace output
