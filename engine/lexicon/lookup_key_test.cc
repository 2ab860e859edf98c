#include "engine/lexicon/lookup_key.h"

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/cp437_literal.h"
#include "engine/core/sentence.h"
#include "engine/core/testing/cp437.h"

using core::operator""_cp437;

namespace lexicon {
namespace {

using core::testing::Cp437;
using core::testing::Utf8;

TEST(StemEndings, HoldsTheTwoHundredSeventeenDistinctEndings) {
  const auto endings = StemEndings();
  const std::set<std::string_view> distinct(endings.begin(), endings.end());
  EXPECT_EQ(distinct.size(), 217u);
  EXPECT_EQ(endings.size(), 217u);
  // Spot checks from each end of the length range and on the accent spelling.
  EXPECT_TRUE(distinct.count(Cp437("íendoselas").view()));
  EXPECT_TRUE(distinct.count(Cp437("é").view()));
  EXPECT_FALSE(distinct.count(Cp437("iéndome").view()));
  EXPECT_FALSE(distinct.count("s"));
}

TEST(Stem, CutsTheLongestEndingUnlessTooLittleRemains) {
  struct Case {
    const char* word;
    const char* stem;
  };
  const Case kCases[] = {
      {"hablamos", "habl"},
      {"casas", "cas"},
      {"libros", "libr"},
      {"mes", "mes"},    // "es" would leave one character
      {"amos", "amos"},  // the whole word is an ending; "os" is not tried instead
      {"as", "as"},
      {"o", "o"},
      {"", ""},
      {"luz", "luz"},       // no ending at all
      {"luces", "lu"},      // "ces" beats "es"
      {"comiendo", "com"},  // "iendo" beats "o"
      {"cantaríamos", "cant"},
      {"dándoselas", "dándoselas"},  // "ándoselas" would leave one character
      {"levantándoselas", "levant"},
      {"diciéndome", "diciéndom"},  // the set spells it "íendome": only "e" matches
      {"escribiíendome", "escribi"},
      {"comprárselo", "compr"},
      {"canción", "canci"},  // "ón"
      {"tomé", "tom"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Utf8(Stem(Cp437(c.word)).view()), c.stem);
  }
}

// The rule written out the slow way, over the whole set: the longest ending not longer than the
// word wins, and a stem of one character or none gives the word back.
Text StemByDefinition(const Text& word) {
  int best = 0;
  for (std::string_view ending : StemEndings()) {
    if (static_cast<int>(ending.size()) > best && word.EndsWith(ending)) {
      best = static_cast<int>(ending.size());
    }
  }
  return word.size() - best <= 1 ? word : word.Substr(0, word.size() - best);
}

TEST(Stem, AgreesWithTheLongestEndingRuleForEveryEndingAndItsTails) {
  // Every ending, each tail of it and each with a letter in front, after stems of 0 to 3
  // letters: this reaches every ending, its near misses and the one-character limit.
  int checked = 0;
  for (std::string_view ending : StemEndings()) {
    for (size_t cut = 0; cut < ending.size(); ++cut) {
      for (const char* stem : {"", "m", "tr", "cas", "xá"_cp437}) {
        for (const char* before : {"", "a", "i", "í"_cp437}) {
          const Text word = std::string(stem) + before + std::string(ending.substr(cut));
          SCOPED_TRACE(Utf8(word.view()));
          ASSERT_EQ(Stem(word), StemByDefinition(word));
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 10000);
}

TEST(IsPairWord, AcceptsTheListedWordsAndLoneMarks) {
  struct Case {
    const char* word;
    bool is_pair_word;
  };
  const Case kCases[] = {
      {"a", true},     {"al", true},    {"con", true},   {"de", true}, {"más", true},
      {"uno", true},   {"sin", true},   {"!", true},     {"/", true},  {":", true},
      {"@", true},     {"{", true},     {"~", true},     {"¿", true},  {"¡", true},
      {"mas", false},  {"un o", false}, {"uno ", false}, {"d", false}, {"", false},
      {"0", false},    {"[", false},    {"a al", true},  // spans two listed words: the rule's own
      {"unos", false}, {"«", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(IsPairWord(Cp437(c.word)), c.is_pair_word);
  }
}

TEST(KeyOfWords, PairsFunctionWordsWithTheStemOfTheNextWord) {
  struct Case {
    const char* word;
    const char* next_word;
    const char* key;
  };
  const Case kCases[] = {
      {"al", "menos", "al men"},
      {"casas", "", "cas"},
      {"casas", "blancas", "cas"},  // not a pair word: the next word does not count
      {"de", "", "de"},
      {"de", "nuevo", "de nuev"},
      {"a", "pesar", "a pes"},
      {"¿", "qué", "¿ qu"},
      {",", "pero", ", per"},
      {"más", "o", "más o"},  // a next word too short to stem stays whole
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.next_word);
    EXPECT_EQ(Utf8(KeyOfWords(Cp437(c.word), Cp437(c.next_word)).view()), c.key);
  }
}

TEST(KeyOfWords, KeepsTheKeyWithinOneText) {
  const Text long_word(std::string(255, 'x'));
  EXPECT_EQ(KeyOfWords("de", long_word).size(), core::kMaxTextLength);
}

class LookupKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { core::ClearSentence(); }
  void TearDown() override { core::ClearSentence(); }
  void Append(std::initializer_list<const char*> words) {
    for (const char* word : words) {
      core::AppendWord(Cp437(word));
    }
  }
};

TEST_F(LookupKeyTest, UsesTheNextSlotOnlyWhileItIsInUse) {
  Append({"al", "menos", "las", "casas", "de"});
  EXPECT_EQ(LookupKey(1), "al men");
  EXPECT_EQ(LookupKey(2), "men");
  EXPECT_EQ(LookupKey(3), "las cas");
  EXPECT_EQ(LookupKey(4), "cas");
  EXPECT_EQ(LookupKey(5), "de");  // final pair word
  // A deleted slot keeps its text as the spare slot; it must not be taken as the next word.
  core::DeleteSlot(5);
  core::DeleteSlot(4);
  EXPECT_EQ(LookupKey(3), "las");
  EXPECT_EQ(LookupKey(0), "");
  EXPECT_EQ(LookupKey(300), "");
}

}  // namespace
}  // namespace lexicon
