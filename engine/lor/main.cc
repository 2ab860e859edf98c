// lor SOURCE TARGET: translates one Spanish source file into one English target file.
// The program only picks the terminal back end (message boxes on the terminal, the status
// window drawn in place on standard error when that is a terminal) and hands over to the run
// loop, which calls the phases itself.
#include "engine/driver/driver.h"
#include "platform/os/fatal.h"
#include "platform/ui/console.h"
#include "platform/ui/ui.h"

int main(int argc, char** argv) {
  platform::ui::UseBackend(platform::ui::Backend::kTerminal);
  platform::console::UseConsoleBackend(platform::console::ConsoleBackend::kTerminal);
  return platform::RunReportingExceptions("lor", [&] { return driver::RunTranslator(argc, argv); });
}
