#include "engine/core/report.h"

#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/source_file.h"
#include "engine/core/status_window.h"
#include "formats/trace_file.h"
#include "platform/os/fatal.h"
#include "platform/os/files.h"
#include "platform/ui/message_box.h"

namespace core {
namespace {

// Writes the pieces of one trace line and its CR LF; pieces are not joined into one text, so a
// long slot line is not cut at 255 characters.
void AppendTraceBytes(std::FILE* trace, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) {
    std::fwrite(piece.data(), 1, piece.size(), trace);
  }
  std::fputs("\r\n", trace);
}

}  // namespace

void ReportError(const Text& text) {
  platform::ui::MessageBox(text.view(), "", platform::ui::kMbOk);
}

void TraceLine(const Text& text) {
  if (!CurrentRun().DebugMode) {
    return;
  }
  std::FILE* trace = platform::files::OpenForWritingNoFollow(formats::trace_file::kFileName, "ab");
  if (trace == nullptr) {
    return;
  }
  AppendTraceBytes(trace, {text.view()});
  std::fclose(trace);
}

void TraceSentence(const Text& title) {
  if (!CurrentRun().DebugMode) {
    return;
  }
  // One open for the whole dump: a line per slot and per entry, in the layout of TraceLine.
  std::FILE* trace = platform::files::OpenForWritingNoFollow(formats::trace_file::kFileName, "ab");
  if (trace == nullptr) {
    return;
  }
  AppendTraceBytes(trace, {title.view()});
  for (int i = 1; i <= WordCount(); ++i) {
    const Text number = IntToText(i);
    const Text spanish = GetSpanish(i);
    const Text english = GetEnglish(i);
    const Text tags = GetTags(i);
    AppendTraceBytes(
        trace, {number.view(), ") ", spanish.view(), ", ", english.view(), ", ", tags.view()});
    for (const EntryNode* node = GetEntries(i); node != nullptr; node = node->next) {
      const Text entry = NodeText(node);
      AppendTraceBytes(trace, {"***  ", entry.view()});
    }
  }
  std::fclose(trace);
}

void SetTargetFile(std::FILE* file) {
  CurrentRun().target_file = file;
  CurrentRun().target_capture = nullptr;
}

void SetTargetCapture(std::string* capture) {
  CurrentRun().target_capture = capture;
  CurrentRun().target_file = nullptr;
}

void WriteTarget(const Text& text) {
  const RunState& run = CurrentRun();
  if (run.target_capture != nullptr) {
    run.target_capture->append(text.view());
    return;
  }
  if (run.target_file == nullptr) {
    return;
  }
  if (std::fwrite(text.data(), 1, text.size(), run.target_file) !=
      static_cast<size_t>(text.size())) {
    platform::FatalError("Run-time error 101: disk write error");
  }
}

void ShowProgress() {
  // Before the source is open (or in a test without one) there is no position to show.
  if (!SourceIsOpen()) {
    return;
  }
  DrawProgress(SourcePercent());
}

}  // namespace core
