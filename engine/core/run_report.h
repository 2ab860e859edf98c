// What a run lost that its output does not show, for the program that started the engine: words
// past the store's 256 that were dropped, and a run the user ended with Esc. The engine itself
// says nothing of them (the store limit is the system's own); a front end that names a file in
// LOR_RUN_REPORT finds there, at the end of every run, one line per fact (docs/ipc.md):
//
//   dropped WORDS SENTENCE    WORDS words dropped in all; SENTENCE the first sentence (1-based)
//                             that lost words
//   stopped                   the user ended the run before the end of the text
//
// An empty file: nothing was lost.
#ifndef ENGINE_CORE_RUN_REPORT_H_
#define ENGINE_CORE_RUN_REPORT_H_

namespace core {

// Counts a word the store had no room for, in the sentence being read.
void NoteDroppedWord();
// Notes that the user ended the run.
void NoteStoppedByUser();

// Writes the report of the run to the file that LOR_RUN_REPORT names (when it is set).
void WriteRunReport();

}  // namespace core

#endif  // ENGINE_CORE_RUN_REPORT_H_
