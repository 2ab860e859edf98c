// mivdic: the tool of the English-to-Spanish main dictionary "BREVODIC.DAT"/"BREVODIC.NDX". A
// thin dispatcher over mivdic_lib: each sub-command lives in its NAME_command.{h,cc} and is
// listed once in the table below, which also makes the help text.
#include <iostream>

#include "tools/common/command.h"
#include "tools/mivdic/build_command.h"
#include "tools/mivdic/dump_command.h"
#include "tools/mivdic/find_command.h"
#include "tools/mivdic/import_command.h"
#include "tools/mivdic/init_command.h"

namespace {

// clang-format off
const tools::SubCommand kSubCommands[] = {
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

}  // namespace

int main(int argc, char** argv) {
  return tools::kMivdic.Main(kSubCommands, {argv + 1, argv + argc}, std::cout, std::cerr);
}
