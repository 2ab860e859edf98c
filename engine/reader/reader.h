// The sentence reader: turns the source file (source_file.h) into one sentence of the word
// store (sentence.h) at a time. It reads the source line by line, cuts the text into tokens
// (words, numbers and single punctuation marks, see tokens.h), decides where a sentence ends,
// keeps the period of an abbreviation with its word, lower-cases every token and records its
// spacing and capitalisation in the slot flags. Text after the end of a sentence waits in
// CurrentRun().PendingText for the next call.
//
// A sentence ends after a final mark (! . : ; ?) followed by white space or the end of the
// text, at two white-space characters in a row, at a control character (below code 32, a tab
// among them), at a blank line and at the end of the input; never at a plain line break.
// White space is any byte of code 32 or less, NUL, a lone CR and a lone LF included.
#ifndef ENGINE_READER_READER_H_
#define ENGINE_READER_READER_H_

#include "engine/core/text.h"

namespace reader {

using core::Text;

// Whether the period that starts `rest` belongs to `token` as an abbreviation's period
// (true) or is a mark of its own (false). `rest` is the text after the token, period included.
// Numbers never take the period; "sr", "sra", "núm", "vds", "uds", "ud" and "vd" always do;
// other words by what follows the period and by their vowels and length.
bool IsAbbreviation(const Text& token, const Text& rest);

// Appends the tokens of `text` to the sentence until a sentence end or the end of `text`, and
// leaves the rest in `text`. Returns true when a sentence end was found (also for a text that
// is empty after trimming), false when the text was used up first. Tokens beyond the 256th of
// the sentence are dropped with their flags.
bool Tokenise(Text& text);

// Called once per sentence: clears the word store and fills it with the next sentence. In test
// mode each source line is a unit of its own, and the line after it is kept as the reference
// line. When there are no more words, sets EndOfInput and leaves the store empty. Does nothing
// when StopRequested is set. After a read with words: expands "ud"/"vd" to "usted" and
// "uds"/"vds" to "ustedes", redraws the progress bar and writes the "parse" trace.
void ReadPhase();

}  // namespace reader

#endif  // ENGINE_READER_READER_H_
