// The hook through which the dictionary builder indexes an entry under more keys than the one
// of its headword. The lookup phase finds an entry only under the key of the sentence word it
// starts at, and an inflected form whose stem differs from the headword's ("luces" for "luz",
// "encuentro" for "encontrar", "compuso" for "componer") has a key of its own: an entry with an
// inflection model must be indexed under the key of every such form as well.
#ifndef TOOLS_LORDIC_EXTRA_KEY_WORDS_H_
#define TOOLS_LORDIC_EXTRA_KEY_WORDS_H_

#include <vector>

#include "engine/core/text.h"

namespace lordic {

using core::Text;

// The words, besides the first word of `spanish_side` (an entry's Spanish side with its tags, in
// code page 437), that a sentence can show in its place and still match the entry. The builder
// keys each of them with the rest of the entry as it keys the first word; words whose key equals
// one already given add no record. Order and repeats do not matter.
std::vector<Text> ExtraKeyWords(const Text& spanish_side);

// The same contract, for builders that are handed another source of forms (tests).
using ExtraKeyWordsFunction = std::vector<Text> (*)(const Text& spanish_side);

}  // namespace lordic

#endif  // TOOLS_LORDIC_EXTRA_KEY_WORDS_H_
