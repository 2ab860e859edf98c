// Numbers and dates written in words or digits, turned into English internal entries by four
// passes over the current sentence: cardinals (doscientos treinta y cinco), ordinals (vigésimo
// primero), digit numbers (decimal comma and thousands point exchanged, day and month of numeric
// dates exchanged) and dates with a month name (el 5 de mayo de 1993). Each pass attaches an
// entry to the first slot of what it recognised; an entry of n words covers n slots.
#ifndef ENGINE_IDENTIFY_NUMBERS_H_
#define ENGINE_IDENTIFY_NUMBERS_H_

#include "engine/core/text.h"

namespace identify {

using core::Text;

void IdentifyCardinals();
void IdentifyOrdinals();
void IdentifyNumerals();
void IdentifyDates();

// The conversions behind the passes; `words` is a run of table words joined by single spaces.
Text CardinalToEnglish(const Text& words);
Text OrdinalToEnglish(const Text& words);
// The digit text with its separators exchanged, or numeric date fields swapped; otherwise the
// text itself.
Text ConvertNumeral(const Text& word);

}  // namespace identify

#endif  // ENGINE_IDENTIFY_NUMBERS_H_
