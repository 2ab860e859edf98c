// The output phase, last in the sentence loop: after generation every slot holds its English
// (verb slots whole phrases, some slots nothing). This phase makes the English presentable —
// plurals, brackets around words no dictionary knows, capitals from the source, one word per
// slot, "an" before vowels, optional contractions — and writes it to the target file as running
// text in lines of about 60 columns, with CR LF line ends and an empty line after a paragraph.
//
// Between sentences it keeps only `Column`, the number of characters already on the current
// output line. The sentence is consumed by the writing: afterwards the word store is empty.
#ifndef ENGINE_OUTPUT_OUTPUT_H_
#define ENGINE_OUTPUT_OUTPUT_H_

#include <string>

#include "engine/core/text.h"

namespace output {

using core::Text;

// The phase: nothing when a stop is requested; otherwise the passes below in order, the "Form"
// trace in DebugMode, and the sentence written in the running or the test-mode layout. The
// empty sentence of the read that found the source used up (EndOfInput) is not written.
void OutputPhase();

// The passes, each over the slots 1 to the count it finds when it starts (SplitEnglishWords
// excepted, which follows the slots it inserts).
void PluraliseNouns();  // slots tagged {CHANGE}{PLURAL}{NOUN} with a one-word English
// Spanish but no English: dropped when tagged (its blank passing to a word right after it),
// else "[word]" or as is.
void MarkUntranslated();
void RestoreCapitals();  // AllCaps upper-cases the English, InitialCap its first letter
// One word per slot: a multi-word English is split at its blanks into slots of its own, each
// with SpaceBefore. Spanish and tags are emptied everywhere, so a slot without English goes at
// the next squeeze. With the store full the rest of a phrase stays in its slot, unsplit.
void SplitEnglishWords();
// A word that English writes with a capital ("Byzantine", "Muslims": nationalities and
// religions) gets it, as the English data's forms say (engine/lexicon/english_forms.h); nothing
// without them.
void CapitaliseEnglishNames();
void DropDoubledTo();      // "to to" keeps one "to"
void UpperCaseAll();       // every English text in capitals
void ChooseAn();           // "a"/"A" before a vowel becomes "an"
void ApplyContractions();  // "do not" becomes "don't" and the like
// The first word with a letter gets its capital back, when the sentence read began with one:
// a verb slot loses its flags in generation, and "an" and contractions are written in lower
// case.
void CapitaliseSentenceStart();

// The plural of one English noun: the English data's plural when the run loaded one
// (engine/lexicon/english_forms.h), then a table of irregular plurals (women, children, feet,
// people; the compounds of "man"), then -es after s, x, z, ch, sh and the nouns in "o" that
// take it (potatoes, but photos); -ies for a consonant and y; -ves for f (but roofs, cliffs)
// and for knife, wife and life; -s otherwise (months, euros).
Text EnglishPlural(const Text& word);
// Letters here: A-Z, a-z and the code page 437 bytes 0x80-0x9A and 0xA0-0xA5.
bool HasLetter(const Text& text);
bool HasLetterOrDigit(const Text& text);
// Upper-cases the first character that is a letter, if it has a capital.
Text CapitaliseFirstLetter(const Text& text);
// A word made ready to be written: a "(...)" note after its first character removed, blanks
// and control characters trimmed at both ends, runs of blanks squeezed to one.
Text CleanWord(const Text& word);

// One output line taken from the front of the sentence: words are added while the line and the
// Column before it stay within 60 characters; a one-character word (a full stop, a comma) is
// always added. `finished` tells that the sentence is used up. The line is no engine text: it
// may be longer than 255 characters.
struct TakenLine {
  std::string line;
  bool finished = false;
};
TakenLine TakeLine();

// Writes the whole sentence as running text: full lines end with CR LF; the last line ends
// with CR LF CR LF when ParagraphEnd, otherwise with two blanks, and the next sentence goes on
// from there.
void WriteSentence();

// The test-mode layout: the translation on a line of its own; after the last sentence of a
// source line, that line and its reference line, then an empty line.
void WriteTestSentence();

// Characters already written on the current output line (CurrentRun().output_column); 0 at the
// start of a run, and again after ResetColumn.
int Column();
void ResetColumn();

}  // namespace output

#endif  // ENGINE_OUTPUT_OUTPUT_H_
