// The key rule shared by both dictionaries and by whatever writes the main dictionary: a word is
// reduced to its stem by cutting the longest known inflection ending, and a short function word
// (a "pair word") or a lone punctuation mark is keyed together with the stem of the word after
// it, so that "al menos" and "al cabo" land under different keys instead of one crowded "al".
//
// Texts are code page 437 and lower case, as the sentence reader leaves them; nothing here
// changes case. Keys go through KeyHash (entry_text.h) into the indexes, so a writer of the main
// dictionary must call KeyOfWords on the first words of each entry, never a copy of the rule.
#ifndef ENGINE_LEXICON_LOOKUP_KEY_H_
#define ENGINE_LEXICON_LOOKUP_KEY_H_

#include <span>
#include <string_view>

#include "engine/core/text.h"

namespace lexicon {

using core::Text;

// `word` without its longest ending from the ending set, unless that would leave one character
// or none, in which case the word comes back whole: "hablamos" -> "habl", "mes" -> "mes".
// Endings match byte for byte, so accents must be spelled as in the set.
Text Stem(const Text& word);

// True for a lone mark (codes 0x21-0x2F, 0x3A-0x40, 0x7B-0x7E, "¿", "¡") and for the function
// words a al con de el en la las lo los más ni no por se sin un uno.
bool IsPairWord(const Text& word);

// The key of a dictionary entry that starts with `word`, followed by `next_word` ("" when
// nothing follows): a pair word with a following word gives word + " " + Stem(next_word), a
// pair word alone gives itself, and any other word gives Stem(word).
Text KeyOfWords(const Text& word, const Text& next_word);

// The key under which the lookup phase searches the main dictionary for slot position i
// (1-based), that is KeyOfWords(slot i, slot i + 1); past the last slot the next word is empty.
Text LookupKey(int i);

// The distinct endings Stem removes, in code page 437; exposed so tests can check the set.
std::span<const std::string_view> StemEndings();

}  // namespace lexicon

#endif  // ENGINE_LEXICON_LOOKUP_KEY_H_
