// What every mivdic sub-command shares: its exit codes and the way it answers wrong use. A
// sub-command lives in NAME_command.{h,cc} as `int RunNAMECommand(args, out, err)`, where args
// are the words after the sub-command's name, and is listed once in main.cc.
#ifndef TOOLS_MIVDIC_COMMAND_H_
#define TOOLS_MIVDIC_COMMAND_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mivdic {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file could not be read or written, or held errors
inline constexpr int kExitWrongUse = 2;
// build: the dictionary there holds changes that mivaddx applied; it is kept.
inline constexpr int kExitKeptUpdated = 3;

// True when the arguments ask for the sub-command's help ("--help" or "-h" anywhere).
bool WantsHelp(const std::vector<std::string>& args);

// Writes "mivdic NAME: MESSAGE (see 'mivdic NAME --help')" and returns kExitWrongUse.
int WrongUse(std::ostream& err, std::string_view command, std::string_view message);

// Writes "mivdic NAME: MESSAGE" and returns kExitFailure.
int Failure(std::ostream& err, std::string_view command, std::string_view message);

}  // namespace mivdic

#endif  // TOOLS_MIVDIC_COMMAND_H_
