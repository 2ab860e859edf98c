// The lookup phase: for every slot of the sentence, the dictionary entries that can start
// there. Single words and multi-word expressions from the user dictionary and then the main
// dictionary are tested against the sentence words from that slot on, with the morphology for
// every tagged entry word; only the entries with the most words survive, and those compete
// with what the identify phase already put on the slot. A survivor whose English side holds
// alternatives ("bank/bench") becomes one candidate per alternative. The slot's entry list is
// then the candidate list, user entries before main ones of the same length, each in its
// dictionary's order.
//
// A candidate is an entry text: the matched Spanish words joined by single blanks (tagged
// words carrying the tags of the recognised form), the field separator, the English side.
//
// Runs after the identify phase; reads the user dictionary (user_dictionary.h) and the open
// main dictionary (main_dictionary.h); a dictionary that is not loaded or not open simply
// offers nothing. Slot texts and flags are not changed. Between calls the phase keeps what it
// learnt of the dictionary lines it read lately (ordinary memory, 512 KB), each kept line
// serving only a line of exactly its bytes, so that no result depends on earlier calls.
#ifndef ENGINE_LOOKUP_LOOKUP_H_
#define ENGINE_LOOKUP_LOOKUP_H_

#include <span>
#include <vector>

#include "engine/core/sentence.h"
#include "engine/core/text.h"

namespace lookup {

using core::Text;

// Does nothing when StopRequested is set. Otherwise gives slots 1 to WordCount() their final
// candidate lists and, in debug mode, traces the sentence under "Lookup".
void LookupPhase();

// The candidates of one slot while they are being collected. Every entry of `list` has
// `longest` Spanish words (WordCountOf its first field). The list is owned by whoever holds the
// struct until it is handed to a slot with AddEntry or released with FreeNodeList.
struct Candidates {
  core::EntryNode* list = nullptr;
  int longest = 1;
};

// The entries the identify phase left on slot i (1-based) that have the greatest length (at
// least 1), copied in their order; the slot's own list is released. A slot without entries
// gives an empty list with length 1.
Candidates KeepLongestEntries(int i);

// Offers one dictionary entry, Spanish side `spanish` (trimmed, tags included) and English
// side `english`, to the slot whose sentence words from the slot on are `words` (lower case).
// An entry shorter than the candidates so far is ignored at once, then every untagged entry
// word must equal its sentence word (lower-cased) before the tagged ones are run through the
// morphology. A matching entry longer than the candidates so far replaces them all; one of the
// same length is appended. An entry that needs more words than the sentence has left never
// matches.
void MatchEntry(std::span<const Text> words, Candidates* candidates, const Text& spanish,
                const Text& english);

// The entry words of a Spanish side, cut with the sentence reader's token rule; the tag
// groups that end the side are attached to its last word: "a pesar de{PREPOSITION}" gives
// "a", "pesar", "de{PREPOSITION}". A side without words gives none.
std::vector<Text> SplitEntryWords(const Text& spanish);

// Replaces, in place, every entry whose English side holds "/"-separated alternatives by one
// entry per alternative (an empty alternative gives an empty English side). Entries made by
// the engine itself ("{INTERNAL}") are left whole, since their "/" belongs to one rendering
// ("he/she/it").
void ExpandAlternatives(core::EntryNode** list);

}  // namespace lookup

#endif  // ENGINE_LOOKUP_LOOKUP_H_
