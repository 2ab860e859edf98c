// lordic build [--cp437] SOURCE... OUTDIR: writes OUTDIR/LOR.DIC and OUTDIR/LOR.NDX from text
// sources, concatenated in the order given.
#ifndef TOOLS_LORDIC_BUILD_COMMAND_H_
#define TOOLS_LORDIC_BUILD_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace lordic {

// Exit codes as in command.h; a source with bad lines is a failure, and nothing is written.
int RunBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lordic

#endif  // TOOLS_LORDIC_BUILD_COMMAND_H_
