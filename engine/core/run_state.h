// Everything one run of the engine changes, in one place: the run-wide settings and flags that
// every phase reads, the sentence reader's state that carries from one sentence to the next, and
// where the English goes.
// Reset by assigning a default-constructed value, so the member initialisers below are the only
// statement of the start values. The word store (sentence.h) has its own start, InitSentence.
#ifndef ENGINE_CORE_RUN_STATE_H_
#define ENGINE_CORE_RUN_STATE_H_

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/text.h"

namespace core {

struct RunState {
  // Run-wide settings and flags; the names are the system's own.
  bool StopRequested = false;     // a fatal error or an abandoned choice: every phase returns
  bool EndOfInput = false;        // the source is used up
  bool TestMode = false;          // $TEST: line-per-unit reading and the test-mode layout
  bool DebugMode = false;         // $DEBUG: write "DEBUG.TXT"
  bool InteractiveMode = false;   // $INTERACTIVE: the choose phase asks the user
  bool ContractionsMode = false;  // $CONTRACTIONS: the output forms English contractions
  bool ReaderRules = false;       // $LOR_READER_RULES=1: idiomatic English for a reader
  Text MainDictionaryDir;         // "" or a prefix ending in a backslash
  Text UserDictionaryDir;         // "" or a prefix ending in a backslash

  // The sentence reader's state.
  Text PendingText;                 // the untranslated rest of the current source line
  bool ParagraphEnd = false;        // the sentence just read closes its paragraph
  bool SentenceAllCaps = false;     // every slot of the sentence just read has AllCaps
  bool SentenceInitialCap = false;  // its first word with a letter began with a capital
  Text SourceLineCopy;              // test mode: the current source line, trimmed
  Text ReferenceLine;               // test mode: the line after it, untrimmed
  // For a reader: the words of the sentence just read whose capitals the two flags cannot
  // record ("McCain", "SANParks", "XDR-TB", "el-Gaddafi"), as written, with the slot each was
  // read into. Names are given back in this spelling.
  std::vector<std::pair<int, Text>> WrittenWords;

  // What the run lost, for the run report (run_report.h).
  int sentences_read = 0;
  int dropped_words = 0;            // words the full store had no room for
  int first_dropping_sentence = 0;  // 1-based; 0 while nothing was dropped
  bool stopped_by_user = false;     // Esc in the interactive chooser

  // The target: the open file that WriteTarget appends to (the run loop opens and closes it),
  // or, in tests, a string that collects the bytes instead.
  std::FILE* target_file = nullptr;
  std::string* target_capture = nullptr;
  int output_column = 0;  // characters already written on the current target line
};

RunState& CurrentRun();
void ResetRunState();

}  // namespace core

#endif  // ENGINE_CORE_RUN_STATE_H_
