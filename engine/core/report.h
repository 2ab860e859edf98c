// The run's ways out to the user and to files: message boxes, the trace file "DEBUG.TXT", the
// target file and the progress bar. Every phase reports through these, never directly.
#ifndef ENGINE_CORE_REPORT_H_
#define ENGINE_CORE_REPORT_H_

#include <cstdio>
#include <string>

#include "engine/core/text.h"

namespace core {

// A modal message box with the default caption and one OK button; returns when it is closed.
void ReportError(const Text& text);

// When DebugMode is on: appends `text` and CR LF to "DEBUG.TXT" in the current directory,
// opening and closing the file for every line.
void TraceLine(const Text& text);

// The dump of the word store under `title` (see the trace layout in docs/trace-file.md).
void TraceSentence(const Text& title);

// Appends the bytes of `text` to the target file, adding nothing. A write error ends the
// process with the run-time error report.
void WriteTarget(const Text& text);

// Where WriteTarget writes: the open target file, or (tests) a string that collects the bytes.
void SetTargetFile(std::FILE* file);
void SetTargetCapture(std::string* capture);

// Redraws the progress bar from the source file's position and size.
void ShowProgress();

}  // namespace core

#endif  // ENGINE_CORE_REPORT_H_
