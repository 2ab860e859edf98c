// Starting other programs: directly, without a shell, so that no file name is ever parsed as
// shell syntax. A program name without a "/" is looked up in PATH.
#ifndef PLATFORM_OS_PROCESS_H_
#define PLATFORM_OS_PROCESS_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::process {

// Starts `program` with `arguments` (its argv[1] onwards) and returns at once with its process
// id, or -1 with errno set when it could not be started (no such program, not executable). The
// child inherits the standard streams and the environment. The caller may Wait for it; a child
// never waited for is reaped when the caller ends.
pid_t Start(const std::string& program, const std::vector<std::string>& arguments);

// How a child is started beyond its arguments.
struct StartOptions {
  // The child's current directory; empty: this process's. Only the child changes directory, so
  // this process never depends on finding its way back (its own may have been removed).
  std::string working_directory;
  // The child is sent SIGTERM when this process ends, however it ends (SIGKILL included), so a
  // helper never runs on for nobody.
  bool end_with_parent = false;
  // A file that the child's standard output goes to (made or emptied, mode 0600); empty: this
  // process's standard output.
  std::string standard_output;
  // Descriptors the child gets as its standard input, output and error (a pipe to a helper that
  // serves requests one after another); -1: this process's. `standard_output` wins over
  // `output_descriptor`.
  int input_descriptor = -1;
  int output_descriptor = -1;
  int error_descriptor = -1;
  // The child's standard error goes to /dev/null (when that opens), for a helper whose
  // complaints nobody reads; `error_descriptor` wins over it.
  bool discard_standard_error = false;
  // The child gets no descriptor beyond its standard three, also none that this process opened
  // without close-on-exec (a server's client connections, its listening socket).
  bool only_standard_descriptors = false;
};

// Start with `options`; a working directory that cannot be entered is reported as the failure
// to start (errno from chdir).
pid_t Start(const std::string& program, const std::vector<std::string>& arguments,
            const StartOptions& options);

// Waits up to `timeout_ms` (negative: no limit) for a started child to end. True when it has
// ended, with `*exit_code` its exit code, or 128 + the signal that killed it.
bool Wait(pid_t pid, int timeout_ms, int* exit_code);

// Asks a started child to end (SIGTERM), as an interrupted caller does before it waits.
void Terminate(pid_t pid);
// Ends a started child at once (SIGKILL), for one that overran or whose caller cannot wait.
void Kill(pid_t pid);

// Starts `program` and waits for it to end. Returns its exit code as Wait gives it, or -1 with
// errno set when it could not be started.
int Run(const std::string& program, const std::vector<std::string>& arguments);

// Starts `program` detached from the caller, for a utility that must outlive it: in a session
// of its own (no signal from the caller's terminal reaches it), in the current directory, with
// standard input from /dev/null and standard output and error written to `log_path` (created,
// or emptied, under the rule of platform::files::CheckWriteTarget: a link to another user's
// file or to nothing is refused with errno as that rule gives it). Returns at once with its
// process id, or -1 with errno set when the program cannot be executed or the log cannot be
// created. Nobody needs to wait for it.
pid_t StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& log_path);

// What work run in a child process (RunIsolated) came to.
struct IsolatedOutcome {
  std::string answer;    // what the work returned, as far as the child wrote it before it ended
  bool succeeded = false;  // the child exited with 0: the work returned an empty answer
  int signal = 0;        // the signal that ended the child, or 0
};

// Runs `work` in a child process (a copy of this one, made by fork()), for work that may crash
// whoever does it: a library trusting a damaged file. The child writes back what `work`
// returns, and exits with 0 when that is empty, else 1. In the child a fault (SIGSEGV, SIGBUS,
// SIGABRT, SIGFPE, SIGILL) takes its default action, whatever handler this process set up (a
// sanitizer's, a fuzzer's), a broken pipe is ignored, and standard error goes to /dev/null: a
// crash there is the answer, not news for the terminal. Waits for the child. Returns false
// (errno set) when the child cannot be made; `work` has then not run.
bool RunIsolated(const std::function<std::string()>& work, IsolatedOutcome* outcome);

// The absolute path of the running program, or empty when the system does not say.
std::string CurrentProgramPath();

}  // namespace platform::process

#endif  // PLATFORM_OS_PROCESS_H_
