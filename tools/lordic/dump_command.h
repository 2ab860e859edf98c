// lordic dump DIR: prints DIR/LOR.DIC back as UTF-8 source lines, in file order.
#ifndef TOOLS_LORDIC_DUMP_COMMAND_H_
#define TOOLS_LORDIC_DUMP_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace lordic {

int RunDumpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lordic

#endif  // TOOLS_LORDIC_DUMP_COMMAND_H_
