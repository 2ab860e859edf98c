// English verb inflection: turns the English rendering of a verb, as the dictionary and the
// idiom rules leave it in a word slot ("to eat", "to be able", "to be going to eat", "it is
// necessary to eat"), into one inflected form. Plain English text in and out: nothing here
// knows Spanish, tags or slots, and nothing here keeps state.
//
// A verb text is read as prefix, "to ", verb word, rest; only the verb word is inflected and
// the prefix and rest come back unchanged ("to be about to eat" -> "is about to eat"). Irregular
// forms come from two fixed tables, then from the English data's forms when the run loaded
// them (engine/lexicon/english_forms.h: the past and past participle of verbs the tables lack);
// everything else from ending rules, tried in a fixed order.
// Comparisons are exact and case-sensitive; a vowel is one of the lower-case a, e, i, o, u.
#ifndef ENGINE_GENERATE_VERB_INFLECTION_H_
#define ENGINE_GENERATE_VERB_INFLECTION_H_

#include <cstdint>
#include <span>

#include "engine/core/text.h"

namespace generate {

using core::Text;

// The form asked for. The numbers double as the columns of LookupIrregularForm.
enum class EnglishForm : int16_t {
  kPresent = 0,            // "eat" or "eats", depending on the person
  kPast = 1,               // "ate", "stopped"
  kPresentParticiple = 2,  // "eating", "stopping"
  kPastParticiple = 3,     // "eaten", "stopped"
};

// 0 = I, 1 = you (singular), 2 = he / she / it, 3 = we, 4 = you (plural), 5 = they. Only the
// Present depends on it, and only through 0 ("am") and 2 ("is", "eats"); above 5 nothing is
// produced.
using PersonIndex = int16_t;

struct VerbTextParts {
  Text prefix;  // what stands before the first "to ", its trailing blank included
  Text verb_word;
  Text rest;  // what follows the verb word and the blanks after it
};

// Splits at the first occurrence of "to " (wherever it stands, even inside a word). Without
// one, the whole text is the verb word. The verb word ends at the first character of code 32
// or less.
VerbTextParts SplitVerbText(const Text& text);

// The whole text with only its verb word inflected: prefix + " " + word + " " + rest, each
// part with its blank only when it is not empty. The prefix keeps its own trailing blank, so
// "it is necessary to eat" gives "it is necessary  eats": the output splits at blanks later.
Text InflectEnglishVerb(EnglishForm form, PersonIndex person, const Text& text);

// One verb word inflected; the empty text when person > 5 or the form is none of the four.
// "was" stays "was" in the Past, and the modal words keep their shape: "can"/"could" give
// "could" for the PastParticiple and "can" for every other form, likewise "will"/"would",
// "may"/"might" and "shall"/"should".
Text InflectVerbWord(const Text& word, EnglishForm form, PersonIndex person);

// A form from the irregular tables, or the empty text when no row has `word` as its key.
// Columns 1 (Past) and 3 (PastParticiple) look in the past table first and take its first
// matching row even when that row lacks the form; every column then looks in the forms table,
// whose columns 0 to 3 stand 1 to 4 words after the key. A form may hold alternatives joined
// by "/" ("abided/abode"), returned as they stand.
Text LookupIrregularForm(const Text& word, int column);

// The four forms of one verb word: tables first, then the ending rules.
Text PresentTenseForm(const Text& word, PersonIndex person);
Text PastTenseForm(const Text& word);
Text PresentParticipleOf(const Text& word);
Text PastParticipleOf(const Text& word);

// How many of the word's characters are a, e, i, o or u (lower case only; "y" and accented
// letters do not count).
int CountVowels(const Text& word);

// The irregular tables, row by row in their search order. A past-table row is "key past
// participle"; a forms-table row is "key third-person-present past present-participle
// past-participle"; words are separated by blanks, and texts are code page 437.
std::span<const char* const> EnglishPastTable();
std::span<const char* const> EnglishFormsTable();

}  // namespace generate

#endif  // ENGINE_GENERATE_VERB_INFLECTION_H_
