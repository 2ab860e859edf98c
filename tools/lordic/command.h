// What every lordic sub-command shares: its exit codes and the way it answers wrong use. A
// sub-command lives in NAME_command.{h,cc} as `int RunNAMECommand(args)`, where args are the
// words after the sub-command's name, and is listed once in main.cc.
#ifndef TOOLS_LORDIC_COMMAND_H_
#define TOOLS_LORDIC_COMMAND_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lordic {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file could not be read or written, or held errors
inline constexpr int kExitWrongUse = 2;

// True when the arguments ask for the sub-command's help ("--help" or "-h" anywhere).
bool WantsHelp(const std::vector<std::string>& args);

// Writes "lordic NAME: MESSAGE (see 'lordic NAME --help')" as one line to `err` and returns
// kExitWrongUse.
int WrongUse(std::ostream& err, std::string_view command, std::string_view message);

// Writes "lordic NAME: MESSAGE" as one line to `err` and returns kExitFailure.
int Failure(std::ostream& err, std::string_view command, std::string_view message);

// "cannot read PATH: REASON" style text for an errno value.
std::string FileError(std::string_view what, std::string_view path, int error_code);

}  // namespace lordic

#endif  // TOOLS_LORDIC_COMMAND_H_
