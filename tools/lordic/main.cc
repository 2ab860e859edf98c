// lordic: the dictionary tool. A thin dispatcher over lordic_lib: each sub-command lives in its
// NAME_command.{h,cc} and is listed once in the table below, which also makes the help text.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fatal.h"
#include "tools/lordic/build_command.h"
#include "tools/lordic/command.h"
#include "tools/lordic/conjugate_command.h"
#include "tools/lordic/dump_command.h"
#include "tools/lordic/english_forms_command.h"
#include "tools/lordic/find_command.h"
#include "tools/lordic/import_command.h"

namespace {

struct SubCommand {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* usage;    // the arguments, as in "lordic NAME USAGE"
  const char* summary;  // one line
};

// clang-format off
const SubCommand kSubCommands[] = {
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

void PrintHelp(std::FILE* stream) {
  std::fputs("usage: lordic COMMAND [ARGS...]\n\nCommands:\n", stream);
  for (const SubCommand& command : kSubCommands) {
    std::fprintf(stream, "  lordic %s %s\n      %s\n", command.name, command.usage,
                 command.summary);
  }
  std::fputs("\n'lordic COMMAND --help' describes one command.\n", stream);
}

}  // namespace

int Main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("lordic: a COMMAND is needed (see 'lordic --help')\n", stderr);
    return lordic::kExitWrongUse;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return lordic::kExitOk;
  }
  for (const SubCommand& command : kSubCommands) {
    if (name == command.name) {
      return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::fprintf(stderr, "lordic: unknown command '%s' (see 'lordic --help')\n", argv[1]);
  return lordic::kExitWrongUse;
}

int main(int argc, char** argv) {
  return platform::RunReportingExceptions("lordic", [&] { return Main(argc, argv); });
}
