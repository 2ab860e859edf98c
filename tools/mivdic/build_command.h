// `mivdic build SOURCE... OUTDIR`: writes the English-to-Spanish main dictionary
// OUTDIR/BREVODIC.DAT and OUTDIR/BREVODIC.NDX from text sources (tools/mivdic/source_line.h),
// replacing the one that is there. An English text may occur once in all the sources; with any
// bad line (reported as FILE:LINE: what, at most 20) nothing is written.
#ifndef TOOLS_MIVDIC_BUILD_COMMAND_H_
#define TOOLS_MIVDIC_BUILD_COMMAND_H_

#include <ostream>
#include <string>
#include <vector>

namespace mivdic {

// The exit code of a build that kept the dictionary there, because it holds changes that
// mivaddx applied.
inline constexpr int kExitKeptUpdated = 3;

int RunBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mivdic

#endif  // TOOLS_MIVDIC_BUILD_COMMAND_H_
