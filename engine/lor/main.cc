// lor SOURCE TARGET: translates one Spanish source file into one English target file.
// The program only picks the terminal back end (message boxes on the terminal, the status
// window drawn in place on standard error when that is a terminal) and hands the phases to the
// driver; each phase's library adds its own line below.
#include "engine/choose/choose.h"
#include "engine/conjugation/conjugation.h"
#include "engine/driver/driver.h"
#include "engine/generate/generate.h"
#include "engine/identify/identify.h"
#include "engine/lexicon/main_dictionary.h"
#include "engine/lexicon/user_dictionary.h"
#include "engine/lookup/lookup.h"
#include "engine/output/output.h"
#include "platform/console.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  platform::ui::UseBackend(platform::ui::Backend::kTerminal);
  platform::console::UseConsoleBackend(platform::console::ConsoleBackend::kTerminal);

  driver::Phases phases;
  phases.load_tables = [] {
    conjugation::LoadIrregularForms();
    identify::LoadCommonVerbForms();
  };
  phases.identify = identify::IdentifyPhase;
  phases.load_user_dictionary = [] {
    lexicon::LoadUserDictionary();
    lexicon::IndexUserDictionary();
  };
  phases.open_main_dictionary = [] { lexicon::OpenMainDictionary(); };
  phases.close_main_dictionary = lexicon::CloseMainDictionary;
  phases.lookup = lookup::LookupPhase;
  phases.choose = choose::ChoosePhase;
  phases.generate = generate::GeneratePhase;
  phases.finish = output::OutputPhase;
  return driver::RunTranslator(argc, argv, phases);
}
