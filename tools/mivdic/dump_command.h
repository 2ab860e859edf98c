// `mivdic dump [--source | --check] DIR`: every entry of DIR/BREVODIC.* in key order, UTF-8,
// one a line: its record number ("-" for none) and its source line, or with --source the source
// line alone, which `mivdic build` reads back; with --check, the faults of the dictionary.
#ifndef TOOLS_MIVDIC_DUMP_COMMAND_H_
#define TOOLS_MIVDIC_DUMP_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace mivdic {

int RunDumpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mivdic

#endif  // TOOLS_MIVDIC_DUMP_COMMAND_H_
