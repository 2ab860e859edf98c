// The platform's run-time error report: the one way, besides main, that a program ends itself.
// Used where the system gives up at once, such as an input/output error in the middle of a run
// or exhausted memory.
#ifndef PLATFORM_OS_FATAL_H_
#define PLATFORM_OS_FATAL_H_

#include <functional>
#include <string_view>

namespace platform {

inline constexpr int kFatalExitCode = 255;

// Writes `message` (code page 437, converted for the terminal) and a line end to standard error
// and ends the process with kFatalExitCode, without running destructors or exit handlers: the
// program's state is not to be trusted any more. Buffered output of C streams is flushed first
// so that nothing already written is lost.
[[noreturn]] void FatalError(std::string_view message);

// Runs a program's `body` and gives back its exit status; an exception that escapes it (no
// memory, a library's failure) is reported as one line "PROGRAM: what went wrong" on standard
// error and gives 1, so that no program ends with an abort and a core dump.
int RunReportingExceptions(std::string_view program, const std::function<int()>& body);

}  // namespace platform

#endif  // PLATFORM_OS_FATAL_H_
