// The identify phase: before the dictionaries are consulted, the words and short phrases the
// engine knows by itself get internal entries — numbers and dates, a tag question at the end of
// a question, punctuation, the forms of seven common verbs, closed-class words, pronouns after a
// preposition, six small words and capitalised names. Entries are appended to the slot of their
// first word, so on one slot the entries of earlier passes come first; the phase never changes
// a slot's texts.
#ifndef ENGINE_IDENTIFY_IDENTIFY_H_
#define ENGINE_IDENTIFY_IDENTIFY_H_

#include "engine/core/text.h"

namespace identify {

using core::Text;

// Builds the common-verb form table from the conjugator. REQUIRES: the conjugator's tables are
// loaded (conjugation::LoadIrregularForms). Called once at start-up.
void LoadCommonVerbForms();

// All passes in order, then the "Identify" trace; nothing when a stop is requested.
void IdentifyPhase();

void IdentifyTagQuestion();
void IdentifyPunctuation();
void IdentifyCommonVerbs();
void IdentifyClosedWords();
void IdentifyPrepositionalPronouns();
void IdentifySmallWords();
// With the reader's rules only: "ni" without an entry becomes the conjunction "nor".
void IdentifyNi();
void IdentifyProperNames();

}  // namespace identify

#endif  // ENGINE_IDENTIFY_IDENTIFY_H_
