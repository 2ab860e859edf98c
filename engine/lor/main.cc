// lor SOURCE TARGET: translates one Spanish source file into one English target file.
// The program only picks the terminal back end (message boxes on the terminal, the status
// window drawn in place on standard error when that is a terminal) and hands the phases to the
// driver; each phase's library adds its own line below.
#include "engine/analysis/choose.h"
#include "engine/analysis/identify.h"
#include "engine/conjugation/conjugation.h"
#include "engine/driver/driver.h"
#include "engine/generation/generation.h"
#include "engine/generation/output.h"
#include "engine/lexicon/dictionary_check.h"
#include "engine/lexicon/lookup.h"
#include "engine/lexicon/main_dictionary.h"
#include "engine/lexicon/user_dictionary.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  platform::ui::UseBackend(platform::ui::Backend::kTerminal);
  platform::console::UseConsoleBackend(platform::console::ConsoleBackend::kTerminal);

  driver::Phases phases;
  phases.load_tables = [] {
    conjugation::LoadIrregularForms();
    analysis::LoadCommonVerbForms();
  };
  phases.identify = analysis::IdentifyPhase;
  phases.load_user_dictionary = [] {
    lexicon::LoadUserDictionary();
    lexicon::IndexUserDictionary();
  };
  phases.open_main_dictionary = [] { lexicon::OpenCheckedMainDictionary(); };
  phases.close_main_dictionary = lexicon::CloseMainDictionary;
  phases.lookup = lexicon::LookupPhase;
  phases.choose = analysis::ChoosePhase;
  phases.generate = generation::GenerateEnglish;
  phases.finish = generation::FinishSentence;
  return platform::RunReportingExceptions(
      "lor", [&] { return driver::RunTranslator(argc, argv, phases); });
}
