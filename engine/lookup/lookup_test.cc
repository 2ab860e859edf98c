#include "engine/lookup/lookup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/conjugation/conjugation.h"
#include "engine/core/report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/testing/cp437.h"
#include "engine/core/testing/source_fixture.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/user_dictionary.h"

namespace lookup {

using dictionary::CloseMainDictionary;
using dictionary::kDictionaryFileName;
using dictionary::kIndexFileName;
using dictionary::OpenMainDictionary;
using dictionary::ToggleScrambling;
using lexicon::FieldOf;
using lexicon::IndexUserDictionary;
using lexicon::KeyHash;
using lexicon::kUserDictionaryFileName;
using lexicon::LoadUserDictionary;
using lexicon::MakeEntryText;
using lexicon::ResetUserDictionary;

namespace {

using core::testing::Cp437;
using core::testing::Cp437String;
using core::testing::Utf8;

// One line of a main dictionary and the key it is indexed under, both UTF-8.
struct MainLine {
  const char* line;
  const char* key;
};

// An entry text as "spanish=english" in UTF-8.
std::string Show(const Text& entry) {
  return Utf8(FieldOf(entry, 1).view()) + "=" + Utf8(FieldOf(entry, 2).view());
}

std::string ShowList(const core::EntryNode* list) {
  std::string shown;
  for (const core::EntryNode* node = list; node != nullptr; node = node->next) {
    shown += (shown.empty() ? "" : " | ") + Show(core::NodeText(node));
  }
  return shown;
}

// Each test runs in a working directory of its own, where it writes the dictionaries it needs.
class LookupTest : public core::testing::SourceTest {
 protected:
  static void SetUpTestSuite() { conjugation::LoadIrregularForms(); }

  void SetUp() override {
    SourceTest::SetUp();
    ResetUserDictionary();
    heap_before_ = core::LiveHeap();
  }
  void TearDown() override {
    CloseMainDictionary();
    ResetUserDictionary();
    core::ClearSentence();
    // Whatever the phase attached went back with the sentence.
    EXPECT_EQ(core::LiveHeap().nodes, heap_before_.nodes);
    EXPECT_EQ(core::LiveHeap().texts, heap_before_.texts);
    SourceTest::TearDown();
  }

  // Writes "LOR.DIC" and "LOR.NDX" into the working directory and opens them. Lines sharing a
  // key stay in the given order, as the index keeps equal hashes in file order.
  static void UseMainDictionary(const std::vector<MainLine>& lines) {
    std::string text;
    std::vector<std::pair<int32_t, int32_t>> records;  // {hash, offset}
    for (const MainLine& line : lines) {
      records.push_back({KeyHash(Cp437String(line.key)), static_cast<int32_t>(text.size())});
      text += Cp437String(line.line) + "\r\n";
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ToggleScrambling(reinterpret_cast<unsigned char*>(text.data()), text.size());
    std::string index;
    for (const auto& [hash, offset] : records) {
      for (int32_t value : {offset, hash}) {
        for (int shift = 0; shift < 32; shift += 8) {
          index += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
        }
      }
    }
    std::ofstream(kDictionaryFileName, std::ios::binary) << text;
    std::ofstream(kIndexFileName, std::ios::binary) << index;
    ASSERT_TRUE(OpenMainDictionary("").ok());
  }

  static void UseUserDictionary(const char* utf8) {
    std::ofstream(kUserDictionaryFileName, std::ios::binary) << Cp437String(utf8);
    LoadUserDictionary();
    IndexUserDictionary();
  }

  // Appends the blank-separated words (UTF-8, lower case) as slots.
  static void Sentence(std::string_view words) {
    while (!words.empty()) {
      const size_t blank = words.find(' ');
      core::AppendWord(Cp437(words.substr(0, blank)));
      words = blank == std::string_view::npos ? "" : words.substr(blank + 1);
    }
  }

  // What the identify phase would have attached.
  static void Identified(int i, const char* spanish, const char* english) {
    core::AddEntry(i, core::NewEntryNode(MakeEntryText(Cp437(spanish), Cp437(english))));
  }

  static std::string Entries(int i) { return ShowList(core::GetEntries(i)); }

 private:
  core::HeapCounts heap_before_;
};

TEST_F(LookupTest, ReducesAPluralToItsDictionaryForm) {
  UseMainDictionary(
      {{"libro{NOUN}{MASCULINE}{90}, book", "libr"}, {"libre{ADJECTIVE}{93}, free", "libr"}});
  Sentence("los libros");
  LookupPhase();
  EXPECT_EQ(Entries(1), "");
  EXPECT_EQ(Entries(2), "libro{NOUN}{MASCULINE}{90}{PLURAL}{CHANGE}=book");
}

TEST_F(LookupTest, TheLongestExpressionWins) {
  struct Case {
    const char* name;
    std::vector<MainLine> lines;
    const char* sentence;
    const char* first_slot;
  };
  const MainLine kThreeWords = {"a pesar de{PREPOSITION}, in spite of", "a pes"};
  const MainLine kTwoWords = {"a pesar{ADVERB}, despite", "a pes"};
  const Case kCases[] = {
      {"longer after shorter",
       {kTwoWords, kThreeWords},
       "a pesar de la lluvia",
       "a pesar de{PREPOSITION}=in spite of"},
      {"shorter after longer",
       {kThreeWords, kTwoWords},
       "a pesar de la lluvia",
       "a pesar de{PREPOSITION}=in spite of"},
      // An expression that runs past the end of the sentence never matches.
      {"sentence too short", {kThreeWords, kTwoWords}, "a pesar", "a pesar{ADVERB}=despite"},
      {"untagged word differs", {kThreeWords}, "a pesar del", "a{PREPOSITION}{INTERNAL}=to"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    UseMainDictionary(c.lines);
    Sentence(c.sentence);
    Identified(1, "a{PREPOSITION}{INTERNAL}", "to");
    LookupPhase();
    EXPECT_EQ(Entries(1), c.first_slot);
    core::ClearSentence();
    CloseMainDictionary();
  }
}

// The lookup keeps what it learnt of the lines it read lately. A dictionary written anew puts
// other lines at the same offsets; here the second side has the length of the first but other
// words, and only it may decide.
TEST_F(LookupTest, ALineOfTheSameLengthAtTheSameOffsetIsCutAnew) {
  struct Case {
    const char* line;
    const char* first_slot;
  };
  const Case kCases[] = {
      {"de veras{ADVERB}, really", "de veras{ADVERB}=really"},
      {"de{ADVERB} veras, truly", "de{ADVERB} veras=truly"},
      {"de veras{ADVERB}, really", "de veras{ADVERB}=really"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    UseMainDictionary({{c.line, "de ver"}});
    Sentence("de veras");
    LookupPhase();
    EXPECT_EQ(Entries(1), c.first_slot);
    core::ClearSentence();
    CloseMainDictionary();
  }
}

TEST_F(LookupTest, APairWordIsLookedUpWithTheWordAfterIt) {
  UseMainDictionary({{"de{PREPOSITION}, of", "de"}, {"de nuevo{ADVERB}, again", "de nuev"}});
  Sentence("de nuevo de");
  LookupPhase();
  EXPECT_EQ(Entries(1), "de nuevo{ADVERB}=again");  // not "of": that entry's key is "de"
  EXPECT_EQ(Entries(3), "de{PREPOSITION}=of");      // nothing follows the last "de"
}

TEST_F(LookupTest, ForAReaderAnAbbreviationInsideASentenceFindsItsEntryWithoutTheLastStop) {
  struct Case {
    const char* sentence;
    int slot;
    const char* literal;
    const char* for_a_reader;
  };
  const Case kCases[] = {
      // Inside a sentence the reader keeps the last stop; at its end it does not.
      {"ee.uu. y", 1, "", "EE.UU{PROPER NOUN}=US"},
      {"de ee.uu .", 2, "EE.UU{PROPER NOUN}=US", "EE.UU{PROPER NOUN}=US"},
      // The shortened word is keyed with the word after it as any other.
      {"a.m. de hoy", 1, "", "a.m de hoy{ADVERB}=this morning"},
      // A word without a stop inside is no such abbreviation ("etc.").
      {"etc. y", 1, "", ""},
  };
  UseMainDictionary({{"EE.UU{PROPER NOUN}, US", "ee.uu"},
                     {"a.m de hoy{ADVERB}, this morning", "a.m"},
                     {"etc{ADVERB}, and so on", "etc"}});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sentence);
    for (const bool reader : {false, true}) {
      core::CurrentRun().ReaderRules = reader;
      core::ClearSentence();
      Sentence(c.sentence);
      LookupPhase();
      EXPECT_EQ(Entries(c.slot), reader ? c.for_a_reader : c.literal);
    }
  }
  core::CurrentRun().ReaderRules = false;
}

TEST_F(LookupTest, UserEntriesComeFirstAndAlternativesSplit) {
  UseUserDictionary("banco{NOUN}, bench seat\r\n");
  UseMainDictionary({{"banco{NOUN}{90}, bank/bench", "banc"}});
  Sentence("banco bancos");
  LookupPhase();
  EXPECT_EQ(Entries(1), "banco{NOUN}=bench seat | banco{NOUN}{90}=bank | banco{NOUN}{90}=bench");
  EXPECT_EQ(Entries(2),
            "banco{NOUN}{90}{PLURAL}{CHANGE}=bank | banco{NOUN}{90}{PLURAL}{CHANGE}=bench");
}

TEST_F(LookupTest, ALongerMainEntryReplacesUserEntries) {
  UseUserDictionary("a{PREPOSITION}, at\r\n");
  UseMainDictionary({{"a pesar de{PREPOSITION}, in spite of", "a pes"}});
  Sentence("a pesar de todo");
  LookupPhase();
  EXPECT_EQ(Entries(1), "a pesar de{PREPOSITION}=in spite of");
}

TEST_F(LookupTest, UserVerbsTakeTheirFormsAndPronouns) {
  UseUserDictionary(
      "hablar{VERB}{01}, speak\r\n"
      "cantar{VERB}{TRANSITIVE}, sing\r\n"
      "ir{VERB}{INTRANSITIVE}{41}, go\r\n");
  Sentence("hablándome canto cantar ir");
  LookupPhase();
  EXPECT_EQ(Entries(1), "hablar{VERB}{01}{PRESENT PARTICIPLE}{ME}=speak");
  EXPECT_EQ(Entries(2), "");  // no model: only the word itself matches
  EXPECT_EQ(Entries(3), "cantar{VERB}{TRANSITIVE}=sing");
  EXPECT_EQ(Entries(4), "ir{VERB}{INTRANSITIVE}{41}{INFINITIVE}=go");
}

TEST_F(LookupTest, IdentifiedEntriesCompeteByLength) {
  UseMainDictionary({{"él{PRONOUN}, he", "él"}, {"dos{ADJECTIVE}, two", "dos"}});
  Sentence("él dos libros");
  Identified(1, "él{PRONOUN}{INTERNAL}", "he/she/it");  // "/" inside one rendering
  Identified(2, "dos{NUMBER}{INTERNAL}", "two");
  Identified(2, "dos libros{NUMBER}{INTERNAL}", "two books");
  LookupPhase();
  EXPECT_EQ(Entries(1), "él{PRONOUN}{INTERNAL}=he/she/it | él{PRONOUN}=he");
  EXPECT_EQ(Entries(2), "dos libros{NUMBER}{INTERNAL}=two books");
}

TEST_F(LookupTest, NeverOffersEstarEn) {
  UseMainDictionary({{"estar en{PHRASE}, be in", "est"},
                     {"{PHRASE}estar en{VERB}, be in", "est"},  // tags anywhere are stripped
                     {"estar en casa{PHRASE}, be at home", "est"},
                     {"estar{VERB}{36}, be", "est"}});
  Sentence("estar en casa");
  LookupPhase();
  EXPECT_EQ(Entries(1), "estar en casa{PHRASE}=be at home");
  core::ClearSentence();
  Sentence("estar en el");
  LookupPhase();
  EXPECT_EQ(Entries(1), "estar{VERB}{36}{INFINITIVE}=be");
}

TEST_F(LookupTest, MatchesUntaggedWordsWhateverTheirCase) {
  UseMainDictionary({{"Buenos Aires{PROPER NOUN}, Buenos Aires", "buen"}});
  Sentence("buenos aires");
  LookupPhase();
  EXPECT_EQ(Entries(1), "Buenos Aires{PROPER NOUN}=Buenos Aires");
}

TEST_F(LookupTest, WithoutDictionariesOnlyIdentifiedEntriesRemain) {
  Sentence("hola , amigo");
  Identified(2, ",{PUNCTUATION}", ",");
  LookupPhase();
  EXPECT_EQ(Entries(1), "");
  EXPECT_EQ(Entries(2), ",{PUNCTUATION}=,");
  EXPECT_EQ(Entries(3), "");
}

TEST_F(LookupTest, TracesTheFinalCandidatesInDebugMode) {
  UseMainDictionary({{"libro{NOUN}{90}, book/volume", "libr"}});
  Sentence("libros");
  core::CurrentRun().DebugMode = true;
  LookupPhase();
  const std::string traced = FileBytes("DEBUG.TXT");
  EXPECT_EQ(traced, std::string("Lookup\r\n1) libros, , \r\n") +
                        "***  libro{NOUN}{90}{PLURAL}{CHANGE}" + '\0' + "book\r\n" +
                        "***  libro{NOUN}{90}{PLURAL}{CHANGE}" + '\0' + "volume\r\n");
  // The same dump as the trace writes for the slots as they now are.
  std::filesystem::remove("DEBUG.TXT");
  core::TraceSentence("Lookup");
  EXPECT_EQ(FileBytes("DEBUG.TXT"), traced);
}

TEST_F(LookupTest, DoesNothingOnceStopped) {
  UseMainDictionary({{"libro{NOUN}{90}, book", "libr"}});
  Sentence("libros");
  Identified(1, "libros{INTERNAL}", "x");
  core::CurrentRun().DebugMode = true;
  core::CurrentRun().StopRequested = true;
  LookupPhase();
  EXPECT_EQ(Entries(1), "libros{INTERNAL}=x");
  EXPECT_EQ(FileBytes("DEBUG.TXT"), "");
}

TEST(SplitEntryWords, AttachesTheFinalTagsToTheLastWord) {
  struct Case {
    const char* spanish;
    std::vector<std::string> words;
  };
  const Case kCases[] = {
      {"a pesar de{PREPOSITION}", {"a", "pesar", "de{PREPOSITION}"}},
      {"casa{NOUN}{FEMININE}{90}", {"casa{NOUN}{FEMININE}{90}"}},
      {"  casa {NOUN}{90} ", {"casa{NOUN}{90}"}},
      {"casa{NOUN} {90}", {"casa{NOUN}{90}"}},  // only the groups at the very end move
      {"de{X} la", {"de{X}", "la"}},
      {"sin embargo,{CONJUNCTION}", {"sin", "embargo", ",{CONJUNCTION}"}},
      {"{NOUN}", {}},
      {"", {}},
      {"casa}", {"casa", "}"}},  // a brace without its opener is a mark of its own
      // Groups before the end are cut like any text: "{" opens a token of its own.
      {"casa {NOUN} {X}", {"casa", "{", "NOUN", "}{X}"}},
      {"{}}", {}},  // one group from the last "{" to the end
      {"a{b}c{d}", {"a{b}c{d}"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spanish);
    std::vector<std::string> words;
    for (const Text& word : SplitEntryWords(Cp437(c.spanish))) {
      words.push_back(Utf8(word.view()));
    }
    EXPECT_EQ(words, c.words);
  }
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override { heap_before_ = core::LiveHeap(); }
  void TearDown() override {
    core::FreeNodeList(list_);
    EXPECT_EQ(core::LiveHeap().nodes, heap_before_.nodes);
    EXPECT_EQ(core::LiveHeap().texts, heap_before_.texts);
  }
  void Add(const std::string& text) { core::AppendNode(list_, core::NewEntryNode(text)); }

  core::EntryNode* list_ = nullptr;

 private:
  core::HeapCounts heap_before_;
};

TEST_F(ListTest, ExpandAlternativesSplitsTheEnglishSideInPlace) {
  const std::string nul(1, '\0');
  struct Case {
    std::vector<std::string> texts;
    const char* expanded;
  };
  const Case kCases[] = {
      {{"banco{NOUN}" + nul + "bank/bench"}, "banco{NOUN}=bank | banco{NOUN}=bench"},
      {{"a" + nul + "x", "b" + nul + "p/q/r", "c" + nul + "y"}, "a=x | b=p | b=q | b=r | c=y"},
      {{"a" + nul + "/x/"}, "a= | a=x | a="},
      {{"él{INTERNAL}" + nul + "he/she"}, "él{INTERNAL}=he/she"},
      {{"y/o"}, "y/o="},  // a text without a separator has no English side to split
      {{"y/o{CONJUNCTION}" + nul + "and/or"}, "y/o{CONJUNCTION}=and | y/o{CONJUNCTION}=or"},
      {{"a" + nul + "b" + nul + "c/d"}, "a=b | a=d"},  // split after the first NUL
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expanded);
    for (const std::string& text : c.texts) {
      Add(Cp437String(text));
    }
    ExpandAlternatives(&list_);
    EXPECT_EQ(ShowList(list_), c.expanded);
    core::FreeNodeList(list_);
    list_ = nullptr;
  }
}

TEST_F(ListTest, MatchEntryKeepsOnlyTheLongest) {
  const std::vector<Text> words = {Cp437("a"), Cp437("pesar"), Cp437("de"), Cp437("todo")};
  Candidates candidates;
  MatchEntry(words, &candidates, Cp437("a{PREPOSITION}"), "to");
  MatchEntry(words, &candidates, Cp437("a pesar de{PREPOSITION}"), "in spite of");
  EXPECT_EQ(candidates.longest, 3);
  MatchEntry(words, &candidates, Cp437("a pesar{ADVERB}"), "despite");     // shorter: ignored
  MatchEntry(words, &candidates, Cp437("a pesar del{PREPOSITION}"), "x");  // does not match
  MatchEntry(words, &candidates, Cp437("A Pesar de"), "notwithstanding");
  MatchEntry(words, &candidates, Cp437("a pesar de todo y"), "x");  // runs past the end
  list_ = candidates.list;
  EXPECT_EQ(ShowList(list_), "a pesar de{PREPOSITION}=in spite of | A Pesar de=notwithstanding");
}

}  // namespace
}  // namespace lookup
