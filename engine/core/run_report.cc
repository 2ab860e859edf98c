#include "engine/core/run_report.h"

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/run_state.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"

namespace core {

void NoteDroppedWord() {
  RunState& run = CurrentRun();
  // Only the first drop records a sentence: with sentences_read at 4 it stores 5, and later drops
  // just raise the count.
  if (run.dropped_words++ == 0) {
    run.first_dropping_sentence = run.sentences_read + 1;  // the one being read
  }
}

void NoteStoppedByUser() {
  CurrentRun().stopped_by_user = true;
}

void WriteRunReport() {
  const std::optional<std::string> path = platform::environment::Get("LOR_RUN_REPORT");
  if (!path || path->empty()) {
    return;
  }
  const RunState& run = CurrentRun();
  std::string report;
  if (run.dropped_words > 0) {
    report += "dropped " + std::to_string(run.dropped_words) + " " +
              std::to_string(run.first_dropping_sentence) + "\n";
  }
  if (run.stopped_by_user) {
    report += "stopped\n";
  }
  // The front end that asked for the report finds none and says so; the run itself is done.
  static_cast<void>(platform::files::SavePosixFile(*path, report));
}

}  // namespace core
