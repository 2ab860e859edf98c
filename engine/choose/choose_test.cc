#include "engine/choose/choose.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/letters.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/testing/cp437.h"
#include "engine/lexicon/entry_text.h"
#include "platform/ui/console.h"
#include "platform/ui/message_box.h"

namespace choose {
namespace {

using core::testing::Cp437;
using core::testing::Utf8;
namespace console = platform::console;

// A word as the lookup phase leaves it, with its candidates written "Spanish side|English
// side" (the "|" stands for the field separator).
struct Word {
  // Written in UTF-8 here; Fill converts it to code page 437 before it reaches the sentence.
  const char* word;
  // The order matters: it is the order of the dictionaries, and the first entry wins where no rule
  // or preference applies. An empty list makes the word an unknown one.
  std::vector<const char*> entries;
};

// Gives each test an empty sentence and a console without a screen, and turns a leaked text or
// node into a failure of the test that leaked it.
class ChooseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetRunState();
    core::ClearSentence();
    // Has to come before the other console calls, so that the reset and the scripted keys go to
    // the headless console and no test waits for a real keyboard.
    console::UseConsoleBackend(console::ConsoleBackend::kHeadless);
    console::ResetHeadlessConsole();
    platform::ui::HeadlessMessageLog().clear();
    // Taken last, once the old sentence is released; otherwise freeing leftovers during the test
    // would make the counts in TearDown differ.
    start_ = core::LiveHeap();
  }
  // Releases the sentence and the recorded state first and compares afterwards, so that what still
  // counts as live beyond start_ was lost by the test or by the code it ran.
  void TearDown() override {
    core::ClearSentence();
    console::ResetHeadlessConsole();
    core::ResetRunState();
    EXPECT_EQ(core::LiveHeap().texts, start_.texts);
    EXPECT_EQ(core::LiveHeap().nodes, start_.nodes);
  }

  // Converts first and splits at the first bar afterwards, so the position found fits the
  // converted text. The string must contain a bar; nothing after it gives an empty English side,
  // as in "¿{PUNCTUATION}|".
  static Text Entry(std::string_view utf8) {
    const Text text = Cp437(utf8);
    const int bar = text.Find('|');
    return lexicon::MakeEntryText(text.Substr(0, bar), text.Substr(bar + 1));
  }

  // Replaces the whole sentence, so a test can call it again for its next case. That is needed
  // after ChoosePhase, which uses up the candidates.
  static void Fill(const std::vector<Word>& words) {
    core::ClearSentence();
    for (const Word& w : words) {
      core::AppendWord(Cp437(w.word));
      for (const char* entry : w.entries) {
        // Positions are 1-based, so WordCount() is the position of the slot just appended. The new
        // node is handed over to that slot and is released with it.
        core::AddEntry(core::WordCount(), core::NewEntryNode(Entry(entry)));
      }
    }
  }

  // The slots' English texts (or Spanish, or tags), joined by "|", in UTF-8.
  template <typename Getter>
  static std::string Join(Getter get) {
    // Bars go between slots, not after the last, so an empty text still shows as a place of its
    // own: two slots without English give "|", and an empty first slot gives a leading bar.
    std::string out;
    for (int i = 1; i <= core::WordCount(); ++i) {
      if (i > 1) {
        out += "|";
      }
      out += Utf8(get(i).view());
    }
    return out;
  }
  static std::string English() { return Join(core::GetEnglish); }
  static std::string Spanish() { return Join(core::GetSpanish); }
  static std::string Tags() { return Join(core::GetTags); }

  // Live texts and nodes at the start of the test, the values TearDown expects to find again.
  core::HeapCounts start_;
};

// The number of slots with a verb reading decides which mechanism a case reaches. In "leo el
// libro" both leo and libro can be verbs, so the single-verb preference stays out and rule 2 gives
// "book"; without leo, libro is the only possible verb and becomes "to free" despite the same
// rule. Removing a seemingly idle verb from a sentence therefore changes what the case tests.
TEST_F(ChooseTest, AutomaticStrategyPicksByRulesVerbPreferenceAndOrder) {
  struct Case {
    const char* name;
    std::vector<Word> words;
    const char* english;
  };
  const Case kCases[] = {
      {"rule 2 gives the noun after el",
       {{"leo", {"leer{VERB}|to read"}},
        {"el", {"el{ARTICLE}|the"}},
        {"libro", {"librar{VERB}|to free", "libro{MASCULINE}{NOUN}|book"}}},
       "to read|the|book"},
      {"the only slot with a verb reading gets it, over rule 2",
       {{"el", {"el{ARTICLE}|the"}},
        {"libro", {"librar{VERB}|to free", "libro{MASCULINE}{NOUN}|book"}}},
       "the|to free"},
      {"the single-verb preference takes the verb reading wherever it stands in the list",
       {{"hoy", {"hoy{ADVERB}|today"}},
        {"bajo", {"bajo{PREPOSITION}|under", "bajo{ADJECTIVE}|low", "bajar{VERB}|to lower"}}},
       "today|to lower"},
      {"a tag string matches only as a contiguous text",
       {{"leo", {"leer{VERB}|to read"}},
        {"el", {"el{ARTICLE}|the"}},
        {"libro",
         {"librar{VERB}|to free", "libro{NOUN}|pound", "libro{MASCULINE}{90}{NOUN}|book"}}},
       "to read|the|pound"},  // rule 19 ("el {NOUN}") takes the first noun instead
      {"rule 14 gives the verb after no",
       {{"no", {"no{ADVERB}|not"}},
        {"canto", {"canto{MASCULINE}{NOUN}|song", "cantar{VERB}|to sing"}},
        {"y", {"y{CONJUNCTION}|and"}},
        {"bailo", {"bailar{VERB}|to dance"}}},
       "not|to sing|and|to dance"},
      {"rule 15 with a code page 437 pronoun",
       {{"tú", {"tú{SUBJECT PRONOUN}{PRONOUN}|you"}},
        {"cantas", {"cantar{NOUN}|song", "cantar{VERB}|to sing"}},
        {"y", {"y{CONJUNCTION}|and"}},
        {"bailas", {"bailar{VERB}|to dance"}}},
       "you|to sing|and|to dance"},
      {"rule 9: article, adjective and noun, all plural feminine",
       {{"vi", {"ver{VERB}|to see"}},
        {"las", {"las{ARTICLE}|the"}},
        {"buenas", {"buena{PLURAL}{FEMININE}{ADJECTIVE}|good"}},
        {"obras", {"obrar{VERB}|to work", "obra{PLURAL}{FEMININE}{NOUN}|work"}}},
       "to see|the|good|work"},
      {"a rule at a later slot overwrites an earlier one's choice",
       {{"casa", {"casa{FEMININE}{NOUN}|house"}},
        {"bajo", {"bajo{PREPOSITION}|under", "bajo{ADJECTIVE}|low", "bajo{ADVERB}|down"}}},
       "house|down"},  // rule 17 chose "low" at slot 1, rule 21 "down" at slot 2
      {"without rule or verb the first candidate wins",
       {{"banco", {"banco{MASCULINE}{NOUN}|bank", "banco{MASCULINE}{NOUN}|bench"}}},
       "bank"},
      {"como becomes the adverb as, even when a rule chose another reading for it",
       {{"yo", {"yo{SUBJECT PRONOUN}{PRONOUN}|I"}},
        {"como", {"como{CONJUNCTION}|like", "comer{VERB}|to eat"}}},
       "I|as"},
      {"como without entries stays unknown", {{"como", {}}}, "[como]"},
      {"a word without entries is shown in brackets",
       {{"xyzzy", {}}, {"es", {"ser{VERB}|to be"}}},
       "[xyzzy]|to be"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fill(c.words);
    ChoosePhase();
    EXPECT_EQ(English(), c.english);
    // ApplyChoices must release the candidates of unknown words' neighbours and chosen words
    // alike; a list left behind would be taken up again by a later phase run on the same slots.
    for (int i = 1; i <= core::WordCount(); ++i) {
      EXPECT_EQ(core::GetEntries(i), nullptr) << "slot " << i << " kept its candidates";
    }
  }
}

TEST_F(ChooseTest, ForAReaderACommonVerbFormIsNoBareNoun) {
  struct Case {
    const char* name;
    std::vector<Word> words;
    const char* literal;
    const char* for_a_reader;
  };
  const Word kEra = {"era", {"era{INTERNAL}{VERB}{SER}|to be", "era{FEMININE}{NOUN}|era"}};
  const Word kTarde = {"tarde", {"tardar{VERB}|to take", "tarde{ADVERB}|late"}};
  const Case kCases[] = {
      {"after an adverb",
       {{"ya", {"ya{ADVERB}|already"}}, kEra, kTarde},
       "already|era|late",
       "already|to be|late"},
      {"after a noun",
       {{"casa", {"casa{FEMININE}{NOUN}|house", "casar{VERB}|to marry"}},
        kEra,
        {"grande", {"grande{ADJECTIVE}|big"}}},
       "house|era|big",
       "house|to be|big"},
      {"an article keeps the noun",
       {{"la", {"la{INTERNAL}{DEFINITE ARTICLE}|the"}}, kEra, kTarde},
       "the|era|late",
       "the|era|late"},
      {"a preposition keeps the noun",
       {{"copa", {"copa{FEMININE}{NOUN}|cup"}},
        {"de", {"de{INTERNAL}{PREPOSITION}|of"}},
        {"vino", {"vino{MASCULINE}{NOUN}|wine", "vino{INTERNAL}{VERB}{IR}|to come"}},
        kTarde},
       "cup|of|wine|late",
       "cup|of|wine|late"},
      {"a name the dictionary knows is given in English",
       {{"vivo", {"vivir{VERB}|to live"}},
        {"en", {"en{INTERNAL}{PREPOSITION}|in"}},
        {"España", {"españa{INTERNAL}{PROPER NOUN}|España", "España{PROPER NOUN}|Spain"}}},
       "to live|in|España",
       "to live|in|Spain"},
      {"fue is ser unless a way or a place follows",
       {{"fue", {"fue{INTERNAL}{VERB}{IR}|to go", "fue{INTERNAL}{VERB}{SER}|to be"}},
        {"una", {"una{INTERNAL}{INDEFINITE ARTICLE}|a"}},
        {"decisión", {"decisión{FEMININE}{NOUN}|decision"}}},
       "to go|a|decision",
       "to be|a|decision"},
      {"fue a is ir",
       {{"fue", {"fue{INTERNAL}{VERB}{IR}|to go", "fue{INTERNAL}{VERB}{SER}|to be"}},
        {"a", {"a{INTERNAL}{PREPOSITION}|to"}},
        {"Roma", {"Roma{PROPER NOUN}|Rome"}}},
       "to go|to|Rome",
       "to go|to|Rome"},
      {"se fue is ir",
       {{"se", {"se{INTERNAL}{REFLEXIVE PRONOUN}|"}},
        {"fue", {"fue{INTERNAL}{VERB}{IR}|to go", "fue{INTERNAL}{VERB}{SER}|to be"}},
        {"ayer", {"ayer{ADVERB}|yesterday"}}},
       "|to go|yesterday",
       "|to go|yesterday"},
      {"como before a noun phrase compares",
       {{"como", {"comer{VERB}|to eat"}}, {"lluvia", {"lluvia{FEMININE}{NOUN}|rain"}}},
       "as|rain",
       "like|rain"},
      {"como before a clause or after tan stays as",
       {{"tan", {"tan{ADVERB}|so"}},
        {"alto", {"alto{ADJECTIVE}|tall"}},
        {"como", {"comer{VERB}|to eat"}},
        {"él", {"él{INTERNAL}{SUBJECT PRONOUN}|he"}},
        {"como", {"comer{VERB}|to eat"}},
        {"dijo", {"decir{VERB}|to say"}}},
       "so|tall|as|he|as|to say",
       "so|tall|as|he|as|to say"},
      {"a plural after an article is a noun, not a verb with its object pronoun",
       {{"de", {"de{INTERNAL}{PREPOSITION}|of"}},
        {"las", {"las{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"cosas",
         {"cosa{FEMININE}{NOUN}{90}{PLURAL}{CHANGE}|thing",
          "coser{VERB}{01}{SECOND PERSON}|to sew"}},
        {"más", {"más{ADVERB}|more"}}},
       "of|the|to sew|more",
       "of|the|thing|more"},
      {"after a number, and after a possessive and an adjective",
       {{"con", {"con{INTERNAL}{PREPOSITION}|with"}},
        {"14", {"14{INTERNAL}{NUMBER}{ADJECTIVE}|14"}},
        {"esposas", {"esposar{VERB}{01}|to manacle", "esposas{FEMININE}{NOUN}{PLURAL}|wife"}},
        {"y", {"y{INTERNAL}{CONJUNCTION}|and"}},
        {"sus", {"sus{INTERNAL}{POSSESSIVE ADJECTIVE}|his"}},
        {"primeras", {"primero{ADJECTIVE}{FEMININE}{PLURAL}|first"}},
        {"obras", {"obrar{VERB}{01}|to work", "obra{FEMININE}{NOUN}{PLURAL}|work"}}},
       "with|14|to manacle|and|his|first|to work",
       "with|14|wife|and|his|first|work"},
      {"after a preposition a finite verb is a noun, after según it stays a verb",
       {{"millón", {"millón{INTERNAL}{CARDINAL}{ADJECTIVE}|million"}},
        {"de", {"de{INTERNAL}{PREPOSITION}|of"}},
        {"casas",
         {"casar{VERB}{01}{PRESENT TENSE}{SECOND PERSON}|to marry",
          "casa{FEMININE}{NOUN}{PLURAL}|house"}},
        {"según", {"según{INTERNAL}{PREPOSITION}|according to"}},
        {"dice", {"decir{VERB}{PRESENT TENSE}{THIRD PERSON}|to say", "dice{MASCULINE}{NOUN}|dice"}},
        {"para", {"para{INTERNAL}{PREPOSITION}|for"}},
        {"comer", {"comer{VERB}{INFINITIVE}|to eat", "comer{MASCULINE}{NOUN}|eating"}}},
       "million|of|to marry|according to|to say|for|to eat",
       "million|of|house|according to|to say|for|to eat"},
      {"before a number or an adverb a word that can be an adverb is one, after an article not",
       {{"solo", {"solo{MASCULINE}{NOUN}|solo", "solo{ADVERB}|only"}},
        {"tres", {"tres{INTERNAL}{CARDINAL}{ADJECTIVE}|three"}},
        {"viste", {"ver{VERB}{PRETERIT TENSE}{SECOND PERSON}|to see"}},
        {"solo", {"solo{MASCULINE}{NOUN}|solo", "solo{ADVERB}|only"}},
        {"ligeramente", {"ligeramente{ADVERB}|slightly"}},
        {"el", {"el{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"solo", {"solo{MASCULINE}{NOUN}|solo", "solo{ADVERB}|only"}},
        {"3", {"3{INTERNAL}{NUMBER}{ADJECTIVE}|3"}}},
       "solo|three|to see|solo|slightly|the|solo|3",
       "only|three|to see|only|slightly|the|solo|3"},
      {"after a determiner a word given first as an adjective goes before its noun",
       {{"la", {"la{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"mayor", {"mayor{ADJECTIVE}{91}|main", "mayor{MASCULINE}{FEMININE}{NOUN}{90}|elder"}},
        {"parte",
         {"partir{VERB}{01}{PRESENT TENSE}{THIRD PERSON}|to split",
          "parte{FEMININE}{NOUN}{90}|part"}},
        {"y", {"y{INTERNAL}{CONJUNCTION}|and"}},
        {"un", {"un{INTERNAL}{INDEFINITE ARTICLE}|a"}},
        {"periódico",
         {"periódico{MASCULINE}{NOUN}{90}|newspaper", "periódico{ADJECTIVE}{92}|periodic"}},
        {"habla",
         {"hablar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}|to speak",
          "habla{FEMININE}{NOUN}{90}|speech"}}},
       "the|elder|to split|and|a|newspaper|to speak",
       "the|main|part|and|a|newspaper|to speak"},
      {"a participle after an article is a noun, and after ser an adjective",
       {{"las", {"las{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"heridas",
         {"herir{VERB}{PAST PARTICIPLE}{FEMININE}{PLURAL}|to wound",
          "herida{FEMININE}{NOUN}{PLURAL}|wound"}},
        {"fueron",
         {"fueron{INTERNAL}{VERB}{PRETERIT TENSE}{IR}|to go",
          "fueron{INTERNAL}{VERB}{PRETERIT TENSE}{SER}|to be"}},
        {"graves", {"gravar{VERB}{01}{SECOND PERSON}|to tax", "grave{ADJECTIVE}{PLURAL}|grave"}}},
       "the|to wound|to go|to tax",
       "the|wound|to be|grave"},
      {"after estar an adjective before a noun",
       {{"están", {"están{INTERNAL}{VERB}{PRESENT TENSE}{ESTAR}|to be"}},
        {"listas",
         {"lista{FEMININE}{NOUN}{PLURAL}|list", "listar{VERB}{01}|to list",
          "listo{ADJECTIVE}{FEMININE}{PLURAL}|ready"}}},
       "to be|list",
       "to be|ready"},
      {"las is the object pronoun after no, or where the noun would not agree",
       {{"no", {"no{INTERNAL}|not"}},
        {"los", {"los{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"ama", {"amar{VERB}{01}{THIRD PERSON}|to love", "ama{FEMININE}{NOUN}|mistress"}},
        {"y", {"y{INTERNAL}{CONJUNCTION}|and"}},
        {"Juan", {"Juan{INTERNAL}{PROPER NOUN}|Juan"}},
        {"las", {"las{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"llama", {"llamar{VERB}{01}{THIRD PERSON}|to call", "llama{FEMININE}{NOUN}|flame"}}},
       "not|the|to love|and|Juan|the|to call",
       "not|the|to love|and|Juan|the|to call"},
      {"a plural adjective with no noun beside it is the noun, after an adverb not",
       {{"sin", {"sin{INTERNAL}{PREPOSITION}|without"}},
        {"marineros",
         {"marinero{ADJECTIVE}{PLURAL}|seafaring", "marinero{MASCULINE}{NOUN}{PLURAL}|sailor"}},
        {"y", {"y{INTERNAL}{CONJUNCTION}|and"}},
        {"son", {"son{INTERNAL}{VERB}{SER}|to be"}},
        {"muy", {"muy{INTERNAL}{ADVERB}|very"}},
        {"diferentes",
         {"diferente{ADJECTIVE}{PLURAL}|different", "diferente{NOUN}{PLURAL}|difference"}}},
       "without|seafaring|and|to be|very|different",
       "without|sailor|and|to be|very|different"},
      {"beside a word no dictionary knows the adjective stays",
       {{"vi", {"ver{VERB}{FIRST PERSON}|to see"}},
        {"hombrecillos", {}},
        {"verdes", {"verde{ADJECTIVE}{PLURAL}|green", "verde{MASCULINE}{NOUN}{PLURAL}|greenery"}}},
       "to see|[hombrecillos]|green",
       "to see|[hombrecillos]|green"},
      {"an article that the only verb of the sentence would be stays the article",
       {{"hacé", {}},
        {"una", {"una{INTERNAL}{INDEFINITE ARTICLE}|a", "unir{VERB}{01}{THIRD PERSON}|to join"}},
        {"oración", {"oración{FEMININE}{NOUN}|sentence"}}},
       "[hacé]|to join|sentence",
       "[hacé]|a|sentence"},
      {"an adjective introduces a noun too",
       {{"en", {"en{INTERNAL}{PREPOSITION}|in"}},
        {"diferentes", {"diferente{ADJECTIVE}{90}{PLURAL}|different"}},
        {"partes",
         {"partir{VERB}{01}{SECOND PERSON}|to split", "parte{FEMININE}{NOUN}{PLURAL}|part"}}},
       "in|different|to split",
       "in|different|part"},
      {"an adjective after its noun introduces nothing: the verb after it stays one",
       {{"el", {"el{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"banco", {"banco{MASCULINE}{NOUN}|bank"}},
        {"americano", {"americano{ADJECTIVE}|American"}},
        kEra,
        {"fuerte", {"fuerte{ADJECTIVE}|strong"}}},
       "the|bank|American|to be|strong",
       "the|bank|American|to be|strong"},
      {"after the infinitive estar an adjective",
       {{"estar", {"estar{VERB}{36}{INFINITIVE}|to be"}},
        {"listo", {"listar{VERB}{01}{FIRST PERSON}|to list", "listo{ADJECTIVE}|ready"}}},
       "to be|to list",
       "to be|ready"},
      {"after a determiner and a noun, a verb in their person",
       {{"creo", {"creer{VERB}{01}{FIRST PERSON}|to believe"}},
        {"que", {"que{INTERNAL}{CONJUNCTION}|that"}},
        {"el", {"el{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"tiempo", {"tiempo{MASCULINE}{NOUN}|time"}},
        {"pasa",
         {"pasa{FEMININE}{NOUN}|raisin", "pasar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}|to pass"}},
        {"muy", {"muy{INTERNAL}{ADVERB}|very"}}},
       "to believe|that|the|time|raisin|very",
       "to believe|that|the|time|to pass|very"},
      {"but not in another person",
       {{"creo", {"creer{VERB}{01}{FIRST PERSON}|to believe"}},
        {"los", {"los{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"tiempos", {"tiempo{MASCULINE}{NOUN}{PLURAL}|time"}},
        {"pasa",
         {"pasa{FEMININE}{NOUN}|raisin", "pasar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}|to pass"}},
        {"muy", {"muy{INTERNAL}{ADVERB}|very"}}},
       "to believe|the|time|raisin|very",
       "to believe|the|time|raisin|very"},
      {"lo before an adjective is the article, before a verb the pronoun",
       {{"dijo", {"decir{VERB}{THIRD PERSON}|to say"}},
        {"lo", {"lo{INTERNAL}{DIRECT OBJECT PRONOUN}|him/you"}},
        {"mismo", {"mismo{ADJECTIVE}|same"}},
        {"y", {"y{INTERNAL}{CONJUNCTION}|and"}},
        {"lo", {"lo{INTERNAL}{DIRECT OBJECT PRONOUN}|him/you"}},
        {"hizo", {"hacer{VERB}{THIRD PERSON}|to do"}}},
       "to say|him/you|same|and|him/you|to do",
       "to say|the|same|and|him/you|to do"},
      {"after a noun a word that can be an adjective is one",
       {{"banco", {"banco{MASCULINE}{NOUN}|bank"}},
        {"suizo", {"suizo{ADJECTIVE}|swiss", "suizo{MASCULINE}{NOUN}|Swiss person"}},
        {"ya", {"ya{ADVERB}|already"}}},
       "bank|Swiss person|already",
       "bank|swiss|already"},
      {"ni before a verb is even, before a noun nor",
       {{"no", {"no{INTERNAL}|not"}},
        {"ni", {"ni{INTERNAL}{CONJUNCTION}|nor"}},
        {"imaginar", {"imaginar{VERB}{INFINITIVE}|to imagine"}},
        {"ni", {"ni{INTERNAL}{CONJUNCTION}|nor"}},
        {"Tom", {"Tom{PROPER NOUN}|Tom"}}},
       "not|nor|to imagine|nor|Tom",
       "not|even|to imagine|nor|Tom"},
      {"an infinitive after al stays a verb",
       {{"al", {"al{INTERNAL}{ARTICLE}|to the"}},
        {"amanecer", {"amanecer{VERB}{INFINITIVE}|to dawn", "amanecer{MASCULINE}{NOUN}|dawn"}}},
       "to the|to dawn",
       "to the|to dawn"},
      {"after no a verb is no affirmative command",
       {{"no", {"no{INTERNAL}|no"}},
        {"di",
         {"decir{VERB}{21}{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}|to say",
          "dar{VERB}{20}{PRETERIT TENSE}{FIRST PERSON}|to give"}},
        {"nada", {"nada{PRONOUN}|nothing"}}},
       "no|to say|nothing",
       "no|to give|nothing"},
      {"a verb of the dictionary is no common verb",
       {{"ya", {"ya{ADVERB}|already"}},
        {"canto", {"canto{MASCULINE}{NOUN}|song", "cantar{VERB}|to sing"}},
        kTarde},
       "already|song|late",
       "already|song|late"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const bool reader : {false, true}) {
      core::CurrentRun().ReaderRules = reader;
      Fill(c.words);
      ChoosePhase();
      EXPECT_EQ(English(), reader ? c.for_a_reader : c.literal);
    }
  }
}

TEST_F(ChooseTest, ForAReaderAFirstPluralSharedWithThePreteriteTellsOfThePastAfterIt) {
  const Word kComimos = {"comimos", {"comer{VERB}{02}{PRETERIT TENSE}{FORTH PERSON}|to eat"}};
  const Word kCaminamos = {"caminamos",
                           {"caminar{VERB}{01}{PRESENT TENSE}{FORTH PERSON}|to walk"}};
  const char* kPresentAr = "{VERB}{01}{PRESENT TENSE}{FORTH PERSON}";
  struct Case {
    const char* name;
    std::vector<Word> words;
    const char* literal;  // the tags of the last word
    const char* for_a_reader;
  };
  const Case kCases[] = {
      {"-amos of an -ar verb after a preterite",
       {kComimos, {"y", {"y{INTERNAL}{CONJUNCTION}|and"}}, kCaminamos},
       kPresentAr,
       "{VERB}{01}{PRETERIT TENSE}{FORTH PERSON}"},
      {"-imos of an -ir verb after ayer",
       {{"ayer", {"ayer{ADVERB}|yesterday"}},
        {"vivimos", {"vivir{VERB}{03}{PRESENT TENSE}{FORTH PERSON}|to live"}}},
       "{VERB}{03}{PRESENT TENSE}{FORTH PERSON}",
       "{VERB}{03}{PRETERIT TENSE}{FORTH PERSON}"},
      {"-emos is the present alone",
       {kComimos, {"bebemos", {"beber{VERB}{02}{PRESENT TENSE}{FORTH PERSON}|to drink"}}},
       "{VERB}{02}{PRESENT TENSE}{FORTH PERSON}",
       "{VERB}{02}{PRESENT TENSE}{FORTH PERSON}"},
      {"ahora brings the tale back to the present",
       {kComimos, {"ahora", {"ahora{ADVERB}|now"}}, kCaminamos},
       kPresentAr,
       kPresentAr},
      {"nothing of the past before", {{"hoy", {"hoy{ADVERB}|today"}}, kCaminamos}, kPresentAr,
       kPresentAr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const bool reader : {false, true}) {
      core::CurrentRun().ReaderRules = reader;
      Fill(c.words);
      ChoosePhase();
      EXPECT_EQ(Utf8(core::GetTags(core::WordCount()).view()), reader ? c.for_a_reader : c.literal);
    }
  }
  core::CurrentRun().ReaderRules = false;
}

TEST_F(ChooseTest, ForAReaderANameOfKnownWordsIsTranslated) {
  // As the identify phase leaves them for a reader: every capitalised word a name of its own.
  const auto name = [](const char* word, std::vector<const char*> readings) {
    std::string spanish = Utf8(core::LowerCase(Cp437(word)).view());
    static std::deque<std::string> texts;  // keeps its strings in place as it grows
    texts.push_back(spanish + "{INTERNAL}{PROPER NOUN}|" + word);
    readings.insert(readings.begin(), texts.back().c_str());
    return Word{word, readings};
  };
  const Word kLa = {"la", {"la{INTERNAL}{DEFINITE ARTICLE}|the"}};
  const Word kDe = {"de", {"de{INTERNAL}{PREPOSITION}|of"}};
  struct Case {
    const char* name;
    std::vector<Word> words;
    const char* english;
  };
  const Case kCases[] = {
      {"after an article, nouns and adjectives in English order",
       {kLa, name("Unión", {"unión{FEMININE}{NOUN}|union"}),
        name("Europea",
             {"europeo{ADJECTIVE}{FEMININE}|european", "europea{FEMININE}{NOUN}|European"})},
       "the|European Union"},
      {"de is of, an unknown word stays as written",
       {kLa, name("Universidad", {"universidad{FEMININE}{NOUN}|university"}), kDe,
        name("Dundee", {})},
       "the|University of Dundee"},
      {"the sense that agrees with the article",
       {kLa, name("Corte", {"corte{MASCULINE}{NOUN}|cut", "corte{FEMININE}{NOUN}|court"})},
       "the|Court"},
      {"a name shared through y",
       {{"el", {"el{INTERNAL}{DEFINITE ARTICLE}|the"}},
        name("Instituto", {"instituto{MASCULINE}{NOUN}|institute"}),
        kDe,
        name("Estadística", {"estadística{FEMININE}{NOUN}|statistics"}),
        {"y", {"y{INTERNAL}{CONJUNCTION}|and"}},
        name("Geografía", {"geografía{FEMININE}{NOUN}|geography"})},
       "the|Institute of Statistics|and|Geography"},
      {"without a determiner only names the dictionary knows",
       {{"en", {"en{INTERNAL}{PREPOSITION}|in"}},
        name("Grecia", {"Grecia{PROPER NOUN}|Greece"}),
        {"con", {"con{INTERNAL}{PREPOSITION}|with"}},
        name("Rosa", {"rosa{FEMININE}{NOUN}|rose"}),
        name("Blanco", {"blanco{ADJECTIVE}|white"})},
       "in|Greece|with|Rosa Blanco"},
      {"an adjective between the determiner and the name; a plural inside a name",
       {{"el", {"el{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"nuevo", {"nuevo{ADJECTIVE}|new"}},
        name("Gobierno", {"gobierno{MASCULINE}{NOUN}|government"}),
        {"de", {"de{INTERNAL}{PREPOSITION}|of"}},
        name("Ministros", {"ministro{MASCULINE}{NOUN}{PLURAL}{CHANGE}|minister"})},
       "the|new|Government of Ministers"},
      {"a plural without a determiner is no person's name",
       {{"una", {"una{INTERNAL}{INDEFINITE ARTICLE}|a"}},
        {"docena", {"docena{FEMININE}{NOUN}|dozen"}},
        {"de", {"de{INTERNAL}{PREPOSITION}|of"}},
        name("Ministros", {"ministro{MASCULINE}{NOUN}{PLURAL}{CHANGE}|minister"}),
        name("Comunidades", {"comunidad{FEMININE}{NOUN}{PLURAL}{CHANGE}|community"}),
        {"y", {"y{INTERNAL}{CONJUNCTION}|and"}},
        name("Rosa", {"rosa{FEMININE}{NOUN}|rose"})},
       "a|dozen|of|Ministers Communities|and|Rosa"},
      {"a name entry after the engine's own verb form",
       {{"el", {"el{INTERNAL}{DEFINITE ARTICLE}|the"}},
        {"Estado",
         {"estado{INTERNAL}{VERB}{PAST PARTICIPLE}{ESTAR}|to be",
          "estado{INTERNAL}{PROPER NOUN}|Estado", "estado{MASCULINE}{NOUN}|state"}}},
       "the|State"},
      {"a name that starts with a common plural is read as words throughout",
       {{"cantan", {"cantar{VERB}{SIXTH PERSON}|to sing"}},
        name("Estudiantes", {"estudiante{MASCULINE}{NOUN}{PLURAL}{CHANGE}|student"}),
        kDe,
        name("Terciopelo", {"terciopelo{MASCULINE}{NOUN}|velvet"})},
       "to sing|Students of Velvet"},
      {"a surname after a first name no dictionary knows is no common word",
       {{"con", {"con{INTERNAL}{PREPOSITION}|with"}}, name("Jakub", {}),
        name("Casillas", {"casilla{FEMININE}{NOUN}{PLURAL}{CHANGE}|box"})},
       "with|Jakub Casillas"},
      {"but a plural after an unknown word and de is read, and so is the de before it",
       {{"con", {"con{INTERNAL}{PREPOSITION}|with"}}, name("Xyzzy", {}), kDe,
        name("Ministros", {"ministro{MASCULINE}{NOUN}{PLURAL}{CHANGE}|minister"})},
       "with|Xyzzy of Ministers"},
      {"a person's name stays as written",
       {kLa, name("Rosa", {"Rosa{PROPER NOUN}|Rosa", "rosa{FEMININE}{NOUN}|rose"}),
        name("Blanco", {"blanco{ADJECTIVE}|white"})},
       "the|Rosa Blanco"},
      {"acronyms are kept, unless the dictionary gives an acronym",
       {kLa,
        name("ONU", {"onu{FEMININE}{NOUN}|onu"}),
        {"y", {"y{INTERNAL}{CONJUNCTION}|and"}},
        name("UE", {"ue{FEMININE}{NOUN}|EU"})},
       "the|ONU|and|EU"},
      {"one known word stays the common noun, its capital kept",
       {{"el", {"el{INTERNAL}{DEFINITE ARTICLE}|the"}},
        name("Presidente", {"presidente{MASCULINE}{NOUN}|president"}),
        {"europeo", {"europeo{ADJECTIVE}|european"}}},
       "the|President|european"},
  };
  core::CurrentRun().ReaderRules = true;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Fill(c.words);
    for (int i = 1; i <= core::WordCount(); ++i) {
      const Text word = Cp437(c.words[i - 1].word);
      core::SetSpanish(i, core::LowerCase(word));
      core::SetFlag(i, core::InitialCap, core::IsUpperLetter(word[0]));
      core::SetFlag(i, core::AllCaps, word.size() > 1 && core::IsUpperLetter(word[1]));
    }
    ChoosePhase();
    EXPECT_EQ(English(), c.english);
  }
  // The common noun keeps its tags, for what generation and output do with nouns.
  EXPECT_EQ(Tags(), "{INTERNAL}{DEFINITE ARTICLE}|{MASCULINE}{NOUN}|{ADJECTIVE}")
      << "after the case of one known word";
}

TEST_F(ChooseTest, ForAReaderAnUnknownCapitalisedWordThatOpensASentenceOrQuoteIsAName) {
  // Words written as in the text, each with a blank before it but a closing quote. A word
  // without readings is one the dictionaries lack.
  struct Case {
    const char* name;
    std::vector<Word> words;
    const char* english;
    bool reader_rules = true;
  };
  const Word kFue = {"fue", {"ser{VERB}{THIRD PERSON}|was"}};
  const Word kQuote = {"\"", {"\"{PUNCTUATION}|\""}};
  const Case kCases[] = {
      {"the sentence's first word", {{"Tymoshenko", {}}, kFue}, "Tymoshenko|was"},
      {"after an opening question mark", {{"¿", {"¿{PUNCTUATION}|"}}, {"Pelta", {}}, kFue},
       "|Pelta|was"},
      {"after an opening quote", {{"dijo", {"decir{VERB}|said"}}, kQuote, {"Rajchl", {}}, kFue},
       "said|\"|Rajchl|was"},
      {"an acronym in capitals", {{"SAP", {}}, kFue}, "SAP|was"},
      {"an adverb in -mente is a word the dictionaries lack",
       {{"Interanualmente", {}}, kFue}, "[interanualmente]|was"},
      {"before de it heads a noun phrase",
       {{"Sucedáneo", {}}, {"de", {"de{PREPOSITION}|of"}}}, "[sucedáneo]|of"},
      {"after a closing quote",
       {kQuote, {"bien", {"bien{ADVERB}|well"}}, kQuote, {"Xyzzy", {}}},
       "\"|well|\"|[xyzzy]"},
      {"inside the sentence a word in small letters stays unknown",
       {kFue, {"Xyzzy", {}}, {"grajos", {}}}, "was|[xyzzy]|[grajos]"},
      {"without the reader's rules", {{"Tymoshenko", {}}, kFue}, "[tymoshenko]|was", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    core::CurrentRun().ReaderRules = c.reader_rules;
    Fill(c.words);
    int quotes = 0;  // every second one closes
    for (int i = 1; i <= core::WordCount(); ++i) {
      const Text word = Cp437(c.words[i - 1].word);
      core::SetSpanish(i, core::LowerCase(word));
      core::SetFlag(i, core::InitialCap, core::IsUpperLetter(word[0]));
      core::SetFlag(i, core::AllCaps, word.size() > 1 && core::IsUpperLetter(word[1]));
      const bool closing = word == "\"" && ++quotes % 2 == 0;
      core::SetFlag(i, core::SpaceBefore, !closing);
    }
    ChoosePhase();
    EXPECT_EQ(English(), c.english);
  }
}

TEST_F(ChooseTest, ForAReaderANameHeadedByAnAcronymIsNotPutInCapitalsWhole) {
  core::CurrentRun().ReaderRules = true;
  Fill({{"con", {"con{INTERNAL}{PREPOSITION}|with"}},
        {"fc", {"fc{INTERNAL}{PROPER NOUN}|FC"}},
        {"barcelona", {"barcelona{INTERNAL}{PROPER NOUN}|Barcelona"}},
        {"y", {"y{INTERNAL}{CONJUNCTION}|and"}},
        {"ibm", {"ibm{INTERNAL}{PROPER NOUN}|IBM"}}});
  for (int i : {2, 3, 5}) {
    core::SetFlag(i, core::InitialCap, true);
  }
  core::SetFlag(2, core::AllCaps, true);
  core::SetFlag(5, core::AllCaps, true);
  ChoosePhase();
  EXPECT_EQ(English(), "with|FC Barcelona|and|IBM");
  EXPECT_FALSE(core::HasFlag(2, core::AllCaps));  // the output would give "FC BARCELONA"
  EXPECT_TRUE(core::HasFlag(2, core::InitialCap));
  EXPECT_TRUE(core::HasFlag(4, core::AllCaps)) << "an acronym alone keeps its flag";
}

// The only candidate is "comer", so neither the Spanish "como" nor the tag {ADVERB} can come from
// the list: the entry is replaced as a whole, not just its English side.
TEST_F(ChooseTest, ComoGetsItsFixedEntry) {
  Fill({{"como", {"comer{VERB}|to eat"}}});
  ChoosePhase();
  EXPECT_EQ(Spanish(), "como");
  EXPECT_EQ(Tags(), "{ADVERB}");
  EXPECT_EQ(English(), "as");
}

TEST_F(ChooseTest, MultiWordEntryConsumesTheFollowingSlots) {
  Fill({{"ella", {"ella{PRONOUN}|she"}},
        {"lo", {"lo{PRONOUN}|it"}},
        {"hizo", {"hacer{VERB}|to do"}},
        {"a", {"a pesar de{PREPOSITION}|in spite of", "a{PREPOSITION}|to"}},
        {"pesar", {"pesar{VERB}|to weigh"}},
        {"de", {"de{PREPOSITION}|of"}},
        {"todo", {"todo{PRONOUN}|everything"}}});
  ChoosePhase();
  EXPECT_EQ(Spanish(), "ella|lo|hacer|a pesar de|todo");
  EXPECT_EQ(English(), "she|it|to do|in spite of|everything");
  EXPECT_EQ(Tags(), "{PRONOUN}|{PRONOUN}|{VERB}|{PREPOSITION}|{PRONOUN}");
}

// Calls ApplyChoices without a strategy before it, so "casas" still has two candidates; the first
// is written with its tags in their order and the second is dropped. "qué" has no entry and keeps
// its Spanish word and empty tags.
TEST_F(ChooseTest, ApplyChoicesWritesTheFirstEntryAndBracketsUnknownWords) {
  Fill({{"¿", {"¿{PUNCTUATION}|"}},
        {"casas", {"casa{PLURAL}{CHANGE}{FEMININE}{NOUN}|house", "casar{VERB}|to marry"}},
        {"qué", {}}});
  ApplyChoices();
  EXPECT_EQ(Spanish(), "¿|casa|qué");
  EXPECT_EQ(English(), "|house|[qué]");  // a mark without English keeps its slot and tags
  EXPECT_EQ(Tags(), "{PUNCTUATION}|{PLURAL}{CHANGE}{FEMININE}{NOUN}|");
}

// The exception to the brackets: a number or a mark without an entry gets an empty English side.
// "p.m." contains letters and counts as an unknown word in spite of its full stops.
TEST_F(ChooseTest, NumbersAndMarksWithoutEntriesAreNoUnknownWords) {
  Fill({{"2:30", {}}, {"...", {}}, {"p.m.", {}}});
  ApplyChoices();
  EXPECT_EQ(English(), "||[p.m.]");  // the output passes the first two through as they are
}

// The bar alone means that both English sides are still empty: neither "bank" nor "[xyzzy]" was
// written. The candidates stay on their slot, and ClearSentence in TearDown releases them.
TEST_F(ChooseTest, NothingHappensOnceAStopIsRequested) {
  Fill({{"banco", {"banco{NOUN}|bank"}}, {"xyzzy", {}}});
  core::CurrentRun().StopRequested = true;
  ChoosePhase();
  EXPECT_EQ(English(), "|");
  EXPECT_NE(core::GetEntries(1), nullptr);
}

// Runs the test in a directory of its own, since the trace file is written to the current one.
class ScopedTraceDirectory {
 public:
  // The old directory is remembered before the change, as the destructor has to go back to it.
  ScopedTraceDirectory() : old_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "choose_test.XXXXXX");
    // mkdtemp creates the directory and writes its final name over the six X in the buffer, which
    // is why pattern is a modifiable string and not a literal.
    dir_ = mkdtemp(pattern.data());
    std::filesystem::current_path(dir_);
  }
  // Leaves the directory before deleting it, so that the process does not stand in a removed one
  // and the tests that follow find their usual current directory.
  ~ScopedTraceDirectory() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  // Reads in binary mode so that the "\r\n" line ends arrive unchanged for the comparison. If no
  // trace was written, the result is empty.
  std::string Trace() const {
    std::ifstream in(dir_ / "DEBUG.TXT", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

// The index in a rule line is the slot where the pattern starts, not the slot whose entry it
// picks: the match at 2 covers "el libro" and picks the noun in slot 3, and the match at 3 covers
// "libro rojo". The rule lines come before the "Choose" block, which lists the slots as they are
// after the choices were applied.
TEST_F(ChooseTest, DebugModeTracesTheRulesAndTheChosenSentence) {
  // Must exist before ChoosePhase runs, because the trace goes to the current directory; its
  // destructor removes the trace at the end of the test body.
  ScopedTraceDirectory dir;
  core::CurrentRun().DebugMode = true;
  Fill({{"leo", {"leer{VERB}|to read"}},
        {"el", {"el{ARTICLE}|the"}},
        {"libro", {"librar{VERB}|to free", "libro{MASCULINE}{NOUN}|book"}},
        {"rojo", {"rojo{MASCULINE}{ADJECTIVE}|red"}}});
  ChoosePhase();
  EXPECT_EQ(dir.Trace(),
            "index = 2, rule = un/el/al/del {MASCULINE}{NOUN}\r\n"
            "index = 3, rule = {NOUN} {ADJECTIVE}\r\n"
            "Choose\r\n"
            "1) leer, to read, {VERB}\r\n"
            "2) el, the, {ARTICLE}\r\n"
            "3) libro, book, {MASCULINE}{NOUN}\r\n"
            "4) rojo, red, {MASCULINE}{ADJECTIVE}\r\n");
}

// ---- The interactive strategy on the headless console ----

const std::vector<Word> kBajoSentence = {
    {"ella", {"ella{PRONOUN}|she"}},
    {"canta", {"cantar{VERB}|to sing"}},
    {"muy", {"muy{ADVERB}|very"}},
    {"bajo",
     {"bajo{PREPOSITION}|under", "bajo{ADJECTIVE}{MASCULINE}|low", "bajo{ADVERB}|down",
      "bajar{VERB}{PRESENT TENSE}{FIRST PERSON}|to lower", "bajo{ADJECTIVE}{NOUN}|bass",
      "bajo|short"}},
    {"hoy", {"hoy{ADVERB}|today"}},
};

// The chooser's part of the screen: columns 9 to 71, rows 5 to 19.
std::string Chooser(const console::Screen& screen) {
  // The corners are inclusive: 63 columns by 15 rows, the frame counted in, so 61 columns remain
  // for text.
  return screen.Text(9, 5, 71, 19);
}
// Covers the same rectangle as Chooser, so a character and its attribute have the same place in
// both strings. "#" stands for highlighted, "." for normal.
std::string ChooserAttributes(const console::Screen& screen) {
  return screen.Attributes(9, 5, 71, 19);
}

// Of the five slots only "bajo" has several candidates, so one Enter answers the whole sentence.
// Each line shows the word class alone out of the tags, so {VERB}{PRESENT TENSE}{FIRST PERSON}
// becomes "(verb)"; the entry with both {ADJECTIVE} and {NOUN} is shown as a noun, and the one
// without tags gets no parentheses.
TEST_F(ChooseTest, AskUserDrawsTheSentenceAndTheCandidates) {
  core::CurrentRun().InteractiveMode = true;
  Fill(kBajoSentence);
  console::ScriptKeys({console::kKeyEnter});
  ChoosePhase();

  // One key read gives one picture. The ASSERT stops the test here if none was taken, since the
  // next line would index an empty list.
  ASSERT_EQ(console::ScreensAtKeys().size(), 1u);
  const console::Screen& shown = console::ScreensAtKeys()[0];
  EXPECT_EQ(Chooser(shown),
            "╔═════════════════════════════════════════════════════════════╗\n"
            "║ella canta muy bajo hoy                                      ║\n"
            "╔═════════════════════════════════════════════════════════════╗\n"
            "║1) bajo (preposition), under                                 ║\n"
            "║2) bajo (adjective), low                                     ║\n"
            "║3) bajo (adverb), down                                       ║\n"
            "║4) bajar (verb), to lower                                    ║\n"
            "║5) bajo (noun), bass                                         ║\n"
            "║6) bajo, short                                               ║\n"
            "║7) ****** SKIP ******                                        ║\n"
            "║                                                             ║\n"
            "║                                                             ║\n"
            "║                                                             ║\n"
            "║                                                             ║\n"
            "╚═════════════════════════════════════════════════════════════╝");
  // The word asked about and the line under the cursor are highlighted.
  EXPECT_EQ(ChooserAttributes(shown),
            "...............................................................\n"
            "................####...........................................\n"
            "...............................................................\n"
            ".#############################################################.\n"
            "...............................................................\n"
            "...............................................................\n"
            "...............................................................\n"
            "...............................................................\n"
            "...............................................................\n"
            "...............................................................\n"
            "...............................................................\n"
            "...............................................................\n"
            "...............................................................\n"
            "...............................................................\n"
            "...............................................................");
  // Nothing else on the screen, and the screen comes back blank afterwards.
  EXPECT_EQ(shown.Text(1, 1, 80, 4), console::Screen().Text(1, 1, 80, 4));
  // A default Screen is blank, like the console before the call, so this shows that AskUser
  // restored what it had saved.
  EXPECT_EQ(console::CurrentScreen().Text(1, 1, 80, 25), console::Screen().Text(1, 1, 80, 25));
  EXPECT_EQ(English(), "she|to sing|very|under|today");
}

// Scripts `count` presses of Down.
void ScriptDowns(int count) {
  // ScriptKeys adds to the keys already queued, so the presses pile up and the keys a test scripts
  // afterwards follow them.
  for (int k = 0; k < count; ++k) {
    console::ScriptKeys({console::kKeyDown});
  }
}

// The list has seven lines: the six candidates of "bajo" at indexes 0 to 5 and SKIP at 6. Twelve
// Downs therefore stop at 6, and one Up from there lands on 5, "short"; without the stop at the
// end, that Up would not leave SKIP.
TEST_F(ChooseTest, EachKeySequenceGivesItsChoice) {
  using console::kKeyEnter;
  using console::kKeyEscape;
  using console::kKeyUp;
  struct Case {
    const char* name;
    int downs;                        // pressed first
    std::initializer_list<int> then;  // pressed after them
    const char* english;              // of "bajo"
    const char* tags;
    // Expected value of both StopRequested and stopped_by_user; true for Esc alone.
    bool stopped;
  };
  // clang-format off
  const Case kCases[] = {
      {"Enter takes the first",   0, {kKeyEnter},              "under", "{PREPOSITION}",  false},
      {"Down once",               1, {kKeyEnter},              "low",   "{ADJECTIVE}{MASCULINE}",
       false},
      {"Down twice and back Up",  2, {kKeyUp, kKeyEnter},      "low",   "{ADJECTIVE}{MASCULINE}",
       false},
      {"Up at the top stays",     0, {kKeyUp, kKeyEnter},      "under", "{PREPOSITION}",  false},
      {"other keys do nothing",   0, {'x', ' ', 0, kKeyEnter}, "under", "{PREPOSITION}",  false},
      {"the last candidate",      5, {kKeyEnter},              "short", "",               false},
      {"SKIP keeps the word",     6, {kKeyEnter},              "bajo",  "",               false},
      {"Down past the end stays", 12, {kKeyEnter},             "bajo",  "",               false},
      {"Down past the end, Up",   12, {kKeyUp, kKeyEnter},     "short", "",               false},
      // Abandoned: the slot keeps its candidates and ApplyChoices still takes the first.
      {"Esc abandons the run",    1, {kKeyEscape},             "under", "{PREPOSITION}",  true},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Needed for each case: a StopRequested left over from Esc would make ChoosePhase return
    // without doing anything. The reset also clears InteractiveMode, which is why the next line
    // sets it again.
    core::ResetRunState();
    core::CurrentRun().InteractiveMode = true;
    console::ResetHeadlessConsole();
    Fill(kBajoSentence);
    ScriptDowns(c.downs);
    console::ScriptKeys(c.then);
    ChoosePhase();
    EXPECT_EQ(Utf8(core::GetEnglish(4).view()), c.english);
    // Holds for every case because none of them picks index 3, "bajar"; a case added for that line
    // would need its own expected Spanish.
    EXPECT_EQ(Utf8(core::GetSpanish(4).view()), "bajo");
    EXPECT_EQ(Utf8(core::GetTags(4).view()), c.tags);
    EXPECT_EQ(core::CurrentRun().StopRequested, c.stopped);
    EXPECT_EQ(core::CurrentRun().stopped_by_user, c.stopped) << "for the front end's report";
  }
}

// "el" has one candidate and "xyzzy" none, so neither is asked about. Two keys go to "banco" and
// Esc to "bajo". The answer "bench" survives the Esc, "bajo" falls back to its first candidate,
// and the unknown word is still bracketed, since ApplyChoices runs after an abandoned choice too.
TEST_F(ChooseTest, OnlySlotsWithSeveralCandidatesAreAskedAndEscStopsAtOnce) {
  core::CurrentRun().InteractiveMode = true;
  Fill({{"el", {"el{ARTICLE}|the"}},
        {"banco", {"banco{NOUN}|bank", "banco{NOUN}|bench"}},
        {"bajo", {"bajo{PREPOSITION}|under", "bajo{ADJECTIVE}|low"}},
        {"xyzzy", {}}});
  console::ScriptKeys({console::kKeyDown, console::kKeyEnter, console::kKeyEscape});
  ChoosePhase();

  const std::vector<console::Screen>& screens = console::ScreensAtKeys();
  // Three keys, three pictures: 0 and 1 belong to "banco" (before Down and before Enter), 2 to
  // "bajo".
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[0].Text(9, 6, 71, 6),
            "║el banco bajo xyzzy                                          ║");
  EXPECT_EQ(screens[0].Attributes(9, 6, 71, 6),
            "....#####......................................................");
  // Ten normal cells come first: the frame and the nine characters of "el banco ".
  EXPECT_EQ(screens[2].Attributes(9, 6, 71, 6),
            "..........####.................................................");
  EXPECT_TRUE(core::CurrentRun().StopRequested);
  EXPECT_EQ(English(), "the|bench|under|[xyzzy]");
}

TEST_F(ChooseTest, TheListScrollsAndShowsArrows) {
  core::CurrentRun().InteractiveMode = true;
  std::vector<std::string> texts;
  for (int n = 1; n <= 14; ++n) {
    texts.push_back("banco{NOUN}|sense " + std::to_string(n));
  }
  // Pointers are collected only after texts is complete, because a push_back that moves the
  // strings could leave earlier c_str() pointers dangling.
  std::vector<const char*> entries;
  for (const std::string& t : texts) {
    entries.push_back(t.c_str());
  }
  Fill({{"el", {"el{ARTICLE}|the"}}, {"banco", entries}});
  ScriptDowns(14);
  console::ScriptKeys({console::kKeyEnter});
  ChoosePhase();

  const std::vector<console::Screen>& screens = console::ScreensAtKeys();
  ASSERT_EQ(screens.size(), 15u);
  // At first only the way down is open.
  EXPECT_EQ(screens[0].Text(71, 8, 71, 18), "║\n║\n║\n║\n║\n║\n║\n║\n║\n║\n↓");
  // Ten steps bring the cursor to the bottom row; the eleventh scrolls by one line.
  EXPECT_EQ(Chooser(screens[11]),
            "╔═════════════════════════════════════════════════════════════╗\n"
            "║el banco                                                     ║\n"
            "╔═════════════════════════════════════════════════════════════╗\n"
            "║2) banco (noun), sense 2                                     ↑\n"
            "║3) banco (noun), sense 3                                     ║\n"
            "║4) banco (noun), sense 4                                     ║\n"
            "║5) banco (noun), sense 5                                     ║\n"
            "║6) banco (noun), sense 6                                     ║\n"
            "║7) banco (noun), sense 7                                     ║\n"
            "║8) banco (noun), sense 8                                     ║\n"
            "║9) banco (noun), sense 9                                     ║\n"
            "║10) banco (noun), sense 10                                   ║\n"
            "║11) banco (noun), sense 11                                   ║\n"
            "║12) banco (noun), sense 12                                   ↓\n"
            "╚═════════════════════════════════════════════════════════════╝");
  // The highlight fills the interior width of 61 cells (columns 10 to 70), blanks after the text
  // included; the frame with its arrow stays normal.
  EXPECT_EQ(screens[11].Attributes(10, 18, 70, 18), std::string(61, '#'));
  // At the end of the list only the way up is open.
  EXPECT_EQ(screens[14].Text(71, 8, 71, 18), "↑\n║\n║\n║\n║\n║\n║\n║\n║\n║\n║");
  // Columns 10 to 30 hold 21 characters, so the last asterisk of the SKIP line is cut off by the
  // comparison, not by the list.
  EXPECT_EQ(screens[14].Text(10, 18, 30, 18), "15) ****** SKIP *****");
  EXPECT_EQ(English(), "the|banco");  // Enter on SKIP
}

// Calls ListBox directly, without a sentence. The index runs 0, 1, 2, 1, 0, 0, 1: the second Down
// scrolls, the first Up moves only the cursor, the second Up scrolls back, the third has no
// effect, and the last Down leaves index 1 for Enter.
TEST_F(ChooseTest, UpAtTheTopRowScrollsBack) {
  std::vector<Text> lines;
  for (int n = 1; n <= 6; ++n) {
    lines.push_back("line " + core::IntToText(n));
  }
  // A frame with two interior rows: two Downs scroll by one, then two Ups scroll back to 0.
  console::ScriptKeys({console::kKeyDown, console::kKeyDown, console::kKeyUp, console::kKeyUp,
                       console::kKeyUp, console::kKeyDown, console::kKeyEnter});
  EXPECT_EQ(ListBox(1, 1, 10, 4, lines), 1);
  const std::vector<console::Screen>& screens = console::ScreensAtKeys();
  ASSERT_EQ(screens.size(), 7u);
  EXPECT_EQ(screens[2].Text(1, 1, 10, 4),
            "╔════════╗\n"
            "║line 2  ↑\n"
            "║line 3  ↓\n"
            "╚════════╝");
  EXPECT_EQ(screens[4].Text(1, 1, 10, 4),
            "╔════════╗\n"
            "║line 1  ║\n"
            "║line 2  ↓\n"
            "╚════════╝");
}

// Each word takes five cells with its blank, so 12 fit into the 61 columns and 150 words need 13
// rows. Eleven are shown, rows 3 to 13, starting with word 25, because the list below must keep
// one interior row between its two frame lines.
TEST_F(ChooseTest, AVeryLongSentenceShowsTheRowsAroundTheWordAndKeepsTheList) {
  core::CurrentRun().InteractiveMode = true;
  // Owns the characters that words points into; it is filled before the first c_str() is taken and
  // must outlive Fill.
  std::vector<std::string> names;
  for (int n = 1; n <= 150; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "p%03d", n);
    names.push_back(name);
  }
  std::vector<Word> words;
  for (const std::string& name : names) {
    words.push_back({name.c_str(), {}});
  }
  // Only the last word gets candidates, so the question is about the word in the last row, the one
  // that a display starting at the first word would not reach.
  words.back().entries = {"p150{NOUN}|last", "p150{VERB}|to end"};
  Fill(words);
  console::ScriptKeys({console::kKeyEnter});
  ChoosePhase();

  ASSERT_EQ(console::ScreensAtKeys().size(), 1u);
  const console::Screen& shown = console::ScreensAtKeys()[0];
  EXPECT_EQ(Chooser(shown),
            "╔═════════════════════════════════════════════════════════════╗\n"
            "║p025 p026 p027 p028 p029 p030 p031 p032 p033 p034 p035 p036  ║\n"
            "║p037 p038 p039 p040 p041 p042 p043 p044 p045 p046 p047 p048  ║\n"
            "║p049 p050 p051 p052 p053 p054 p055 p056 p057 p058 p059 p060  ║\n"
            "║p061 p062 p063 p064 p065 p066 p067 p068 p069 p070 p071 p072  ║\n"
            "║p073 p074 p075 p076 p077 p078 p079 p080 p081 p082 p083 p084  ║\n"
            "║p085 p086 p087 p088 p089 p090 p091 p092 p093 p094 p095 p096  ║\n"
            "║p097 p098 p099 p100 p101 p102 p103 p104 p105 p106 p107 p108  ║\n"
            "║p109 p110 p111 p112 p113 p114 p115 p116 p117 p118 p119 p120  ║\n"
            "║p121 p122 p123 p124 p125 p126 p127 p128 p129 p130 p131 p132  ║\n"
            "║p133 p134 p135 p136 p137 p138 p139 p140 p141 p142 p143 p144  ║\n"
            "║p145 p146 p147 p148 p149 p150                                ║\n"
            "╔═════════════════════════════════════════════════════════════╗\n"
            "║1) p150 (noun), last                                         ↓\n"
            "╚═════════════════════════════════════════════════════════════╝");
  // "p150" is the sixth word of its row: the frame and five words of five cells make 26 normal
  // cells before it.
  EXPECT_EQ(shown.Attributes(9, 16, 71, 16),
            "..........................####.................................");
  EXPECT_EQ(core::GetEnglish(150), "last");
}

// Asks for the interactive strategy with no screen to show it on. "libro" and "es" can both be
// verbs, so rule 2 decides and gives "book", which also tells the automatic choice apart from
// merely taking the first candidate, "to free".
TEST_F(ChooseTest, WithoutATerminalItSaysSoOnceAndChoosesAutomatically) {
  core::CurrentRun().InteractiveMode = true;
  console::SetHeadlessAvailable(false);
  // Two sentences in the same run, with no reset between them: the phase has to remember that it
  // has already given its message, and the second sentence must still be translated.
  for (int sentence = 0; sentence < 2; ++sentence) {
    SCOPED_TRACE(sentence);
    Fill({{"el", {"el{ARTICLE}|the"}},
          {"libro", {"librar{VERB}|to free", "libro{MASCULINE}{NOUN}|book"}},
          {"es", {"ser{VERB}|to be"}}});
    ChoosePhase();
    EXPECT_EQ(English(), "the|book|to be");
  }
  // Compares the whole log, so a second copy of the message would fail the test just as a missing
  // one would.
  EXPECT_EQ(platform::ui::HeadlessMessageLog(),
            std::vector<std::string>{
                "Interactive choice needs a terminal; the words are chosen automatically."});
  EXPECT_TRUE(console::ScreensAtKeys().empty());
  EXPECT_FALSE(core::CurrentRun().StopRequested);
}

}  // namespace
}  // namespace choose
