// lor SOURCE TARGET: translates one Spanish source file into one English target file.
// The program only picks the terminal back ends and hands the phases to the driver; each
// phase's library adds its own line below.
#include "engine/driver/driver.h"
#include "platform/message_box.h"

int main(int argc, char** argv) {
  platform::ui::UseMessageBoxBackend(platform::ui::MessageBoxBackend::kTerminal);

  driver::Phases phases;
  return driver::RunTranslator(argc, argv, phases);
}
