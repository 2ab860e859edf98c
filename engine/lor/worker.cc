// lorworker: the engine as a long-lived helper of a server, so that a request costs a run and
// not the start of a process. It works in its current directory as lor does: each line read on
// standard input asks for one run of "source.txt" into "target.txt", exactly the run that
// `lor source.txt target.txt` makes, from a fresh run state; when it is over, the worker writes
// "done" and a line end on standard output. The line is "1" to apply the reader's rules and
// "0" not to. The front end's window is not told (the answer on the pipe is the end of the
// run); the message log and the run report are "messages.txt" and "report.txt" beside the
// source, and the engine's own windows are announced in "windows" there, so that nothing of a
// run is outside the directory. End of input ends the worker. The protocol is in docs/ipc.md.
#include <iostream>
#include <string>

#include "engine/driver/driver.h"
#include "platform/os/environment.h"
#include "platform/os/fatal.h"
#include "platform/os/files.h"
#include "platform/ui/console.h"
#include "platform/ui/front_end.h"
#include "platform/ui/ui.h"

namespace {

// The tables never change once loaded; a run reloading them would only cost time.
void LoadTablesOnce() {
  static bool loaded = false;
  if (!loaded) {
    driver::EnginePhases().load_tables();
    loaded = true;
  }
}

int Serve() {
  // Message boxes on a pipe print to standard error and return; nobody answers them.
  platform::ui::UseBackend(platform::ui::Backend::kTerminal);
  platform::console::UseConsoleBackend(platform::console::ConsoleBackend::kTerminal);
  platform::environment::Set(platform::front_end::kMessageLogVariable, "messages.txt");
  platform::environment::Set(platform::front_end::kRunReportVariable, "report.txt");
  // The status window of every run is announced and withdrawn here: private, and on the same
  // file system as the run's files.
  // There already from an earlier run is the usual case; announcing a window makes the
  // directory again if it is missing.
  static_cast<void>(platform::files::MakeDirectory("windows", 0700));
  if (const std::string here = platform::files::CurrentDirectory(); !here.empty()) {
    platform::environment::Set("LOR_RUNTIME_DIR", here + "/windows");
  }
  driver::Phases phases = driver::EnginePhases();
  phases.load_tables = LoadTablesOnce;
  char program[] = "lor";
  char source[] = "source.txt";
  char target[] = "target.txt";
  char* argv[] = {program, source, target, nullptr};
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line != "0" && line != "1") {
      std::cout << "refused\n" << std::flush;
      continue;
    }
    platform::environment::Set(platform::front_end::kReaderRulesVariable, line);
    driver::RunWithoutNotice(3, argv, phases);
    std::cout << "done\n" << std::flush;
  }
  return 0;
}

}  // namespace

int main() {
  return platform::RunReportingExceptions("lorworker", [] { return Serve(); });
}
