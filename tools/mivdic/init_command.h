// `mivdic init [--from DIR] TARGET`: puts a copy of the default English-to-Spanish main
// dictionary (BREVODIC.DAT and BREVODIC.NDX) into the working folder TARGET, where mivadd and
// mivaddx then work on it. A folder that has either file already is left as it is.
#ifndef TOOLS_MIVDIC_INIT_COMMAND_H_
#define TOOLS_MIVDIC_INIT_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace mivdic {

int RunInitCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mivdic

#endif  // TOOLS_MIVDIC_INIT_COMMAND_H_
