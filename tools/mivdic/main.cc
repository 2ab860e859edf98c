// mivdic: the tool of the English-to-Spanish main dictionary "BREVODIC.DAT"/"BREVODIC.NDX". A
// thin dispatcher over mivdic_lib: each sub-command lives in its NAME_command.{h,cc} and is
// listed once in the table below, which also makes the help text.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mivdic/build_command.h"
#include "tools/mivdic/command.h"
#include "tools/mivdic/dump_command.h"
#include "tools/mivdic/find_command.h"
#include "tools/mivdic/import_command.h"
#include "tools/mivdic/init_command.h"

namespace {

struct SubCommand {
  const char* name;
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  const char* usage;    // the arguments, as in "mivdic NAME USAGE"
  const char* summary;  // one line
};

// clang-format off
const SubCommand kSubCommands[] = {
    {"build", mivdic::RunBuildCommand, "[--replace-updated] SOURCE... OUTDIR",
     "write OUTDIR/BREVODIC.DAT and OUTDIR/BREVODIC.NDX from text sources (one that mivaddx\n"
     "      changed is kept, exit status 3, unless --replace-updated)"},
    {"dump", mivdic::RunDumpCommand, "[--source | --check] DIR",
     "print every entry of DIR/BREVODIC.* in key order with its record number, or check it"},
    {"find", mivdic::RunFindCommand, "DIR WORD | DIR --words FILE",
     "show the first entry whose key is not less than WORD"},
    {"import", mivdic::RunImportCommand, "[--data DIR] [--report FILE] OUTPUT",
     "write the default dictionary's source from the installed English-Spanish data"},
    {"init", mivdic::RunInitCommand, "[--from DIR] TARGET",
     "put a copy of the default dictionary into the working folder TARGET"},
};
// clang-format on

void PrintHelp(std::FILE* stream) {
  std::fputs("usage: mivdic COMMAND [ARGS...]\n\nCommands:\n", stream);
  for (const SubCommand& command : kSubCommands) {
    std::fprintf(stream, "  mivdic %s %s\n      %s\n", command.name, command.usage,
                 command.summary);
  }
  std::fputs("\n'mivdic COMMAND --help' describes one command.\n", stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("mivdic: a COMMAND is needed (see 'mivdic --help')\n", stderr);
    return mivdic::kExitWrongUse;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(stdout);
    return mivdic::kExitOk;
  }
  for (const SubCommand& command : kSubCommands) {
    if (name == command.name) {
      return command.run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    }
  }
  std::fprintf(stderr, "mivdic: unknown command '%s' (see 'mivdic --help')\n", argv[1]);
  return mivdic::kExitWrongUse;
}
