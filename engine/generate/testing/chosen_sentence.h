// Test helper: the word store as the choose phase leaves it, written one slot per string, and
// the results read back as readable strings.
//
// A slot is "Spanish{TAGS}=English" in UTF-8, the chosen entry text with "=" for its field
// separator: the slot gets the Spanish without its tags, the tags and the English, as
// ApplyChoices writes them. Without "=" the word had no entry and gets "[word]" and no tags. A
// capital at the start marks a capitalised source word: the Spanish is lower-cased and the slot
// gets InitialCap.
#ifndef ENGINE_GENERATE_TESTING_CHOSEN_SENTENCE_H_
#define ENGINE_GENERATE_TESTING_CHOSEN_SENTENCE_H_

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/sentence.h"

namespace generate::testing {

// Slots that many tests share, with the tags the identify, lookup and choose phases give them.
inline constexpr std::string_view kA = "a{INTERNAL}{PREPOSITION}=to/at";
inline constexpr std::string_view kArticle = "el{INTERNAL}{DEFINITE ARTICLE}=the";
inline constexpr std::string_view kComer = "comer{VERB}{01}{INFINITIVE}=to eat";
inline constexpr std::string_view kComido = "comer{VERB}{01}{PAST PARTICIPLE}=to eat";
inline constexpr std::string_view kComo = "comer{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to eat";
inline constexpr std::string_view kEstoy =
    "estoy{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{ESTAR}=to be";
inline constexpr std::string_view kGrande = "grande{ADJECTIVE}=big";
inline constexpr std::string_view kHa =
    "ha{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{HABER}=to have";
inline constexpr std::string_view kNo = "no{INTERNAL}=no";
inline constexpr std::string_view kYo = "yo{INTERNAL}{SUBJECT PRONOUN}=I";

// Replaces the sentence with the given slots.
void FillChosenSentence(const std::vector<std::string_view>& slots);

// The English of every slot in use, in UTF-8, joined by " | ". Within a slot, runs of blanks
// count as one and blanks at the ends are dropped, as the output splits the text into words.
std::string EnglishOfSlots();
// The same for the Spanish texts.
std::string SpanishOfSlots();

// Starts every test from an empty sentence and default run state, and checks at the end that
// the sentence released everything it held.
class ChosenSentenceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  core::HeapCounts start_;
};

}  // namespace generate::testing

#endif  // ENGINE_GENERATE_TESTING_CHOSEN_SENTENCE_H_
