// lordic: the dictionary tool. A thin dispatcher over lordic_lib: each sub-command lives in its
// NAME_command.{h,cc} and is listed once in the table below, which also makes the help text.
#include <iostream>

#include "platform/os/fatal.h"
#include "tools/common/command.h"
#include "tools/lordic/build_command.h"
#include "tools/lordic/conjugate_command.h"
#include "tools/lordic/dump_command.h"
#include "tools/lordic/english_forms_command.h"
#include "tools/lordic/find_command.h"
#include "tools/lordic/import_command.h"

namespace {

// clang-format off
const tools::SubCommand kSubCommands[] = {
    {"build", lordic::RunBuildCommand, "[--cp437] SOURCE... OUTDIR",
     "write OUTDIR/LOR.DIC and OUTDIR/LOR.NDX from text sources"},
    {"conjugate", lordic::RunConjugateCommand, "MODEL INFINITIVE [--cp437]",
     "print the 63 forms of a Spanish verb under a conjugation model"},
    {"dump", lordic::RunDumpCommand, "DIR", "print DIR/LOR.DIC as UTF-8 source lines"},
    {"english-forms", lordic::RunEnglishFormsCommand,
     "[--data DIR] [--wordnet DIR] SOURCE... OUTPUT",
     "write the English forms lor's rules get wrong (LORENG.TXT) from the English data"},
    {"find", lordic::RunFindCommand, "DIR WORD [NEXT]",
     "show the key of WORD and the lines lor finds for it"},
    {"import", lordic::RunImportCommand, "[--data DIR] [--report FILE] [--jobs N] OUTPUT",
     "write the default dictionary's source from the installed Spanish-English data"},
};
// clang-format on

}  // namespace

int main(int argc, char** argv) {
  return platform::RunReportingExceptions("lordic", [&] {
    return tools::kLordic.Main(kSubCommands, {argv + 1, argv + argc}, std::cout, std::cerr);
  });
}
