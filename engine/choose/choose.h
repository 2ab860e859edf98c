// The choose phase: after lookup every slot may hold several candidate entries; this phase
// keeps one per slot and writes it into the slot (its Spanish words without tags, its tags and
// its English side), so that generation and output see one reading per word. A word without
// any entry gets "[" + word + "]" as its English, so the reader sees what was not translated.
//
// Two strategies pick the entry:
//  - automatic (the default): word-class pattern rules over neighbouring slots, then a
//    preference for the only slot that can be a verb, and otherwise the first candidate, the
//    one the dictionaries list first. "como" always becomes the adverb "as".
//  - interactive (InteractiveMode): the user picks from a list on the character screen
//    (platform/ui/console.h) for every slot with at least two candidates, or skips the word; Esc
//    abandons the run. Without a screen to ask on, the phase says so once and chooses
//    automatically for the rest of the run, so that no text is lost.
//
// Slot positions are 1-based; candidate and list indexes are 0-based.
#ifndef ENGINE_CHOOSE_CHOOSE_H_
#define ENGINE_CHOOSE_CHOOSE_H_

#include <vector>

#include "engine/core/text.h"

namespace choose {

using core::Text;

// The phase as the sentence loop calls it: nothing when a stop is requested; otherwise one of
// the strategies, ApplyChoices (also after the user abandoned the choice, which sets
// StopRequested), and the "Choose" trace.
void ChoosePhase();

// Leaves exactly one candidate on every slot that has any; slots without candidates stay so.
// In DebugMode every rule that matches writes "index = " + slot + ", rule = " + rule.
void ChooseAutomatically();

// Asks the user about every slot with two or more candidates and leaves the answer as its only
// candidate. Stops at once, leaving the slot's candidates as they are, when the user abandons.
void ChooseInteractively();

// Shows the sentence with the word of slot `position` highlighted and the slot's candidates
// under it, and gives the entry text chosen: a candidate's text, for the SKIP line the word as
// its own English (word, separator, word, without tags), or the empty text when the user
// abandoned (StopRequested is then set). The screen is saved before and restored after.
Text AskUser(int position);

// A list in a frame from (left, top) to (right, bottom), one line per interior row, scrolled
// with the Up and Down keys; gives the 0-based index of the line chosen with Enter, or -1 for
// Esc. Lines are cut or padded to the interior width. REQUIRES: at least one interior row and
// column (right - left >= 2, bottom - top >= 2).
int ListBox(int left, int top, int right, int bottom, const std::vector<Text>& lines);

// A double-line frame around a rectangle of blanks, corners included, in the normal attribute.
void DrawFrame(int left, int top, int right, int bottom);

// Writes the first candidate of every slot into the slot and releases the candidates. An entry
// of n words consumes the n - 1 slots after it, which are cleared and squeezed out; a slot
// without candidates gets "[" + word + "]" as its English.
void ApplyChoices();

}  // namespace choose

#endif  // ENGINE_CHOOSE_CHOOSE_H_
