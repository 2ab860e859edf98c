// What the dictionary tools' sub-commands share: their exit codes, the way they answer wrong
// use, and the dispatch from the program's command line. A sub-command lives in its tool's
// NAME_command.{h,cc} as `int RunNAMECommand(args, out, err)`, where args are the words after
// the sub-command's name, and is listed once in its program's table of SubCommands, which also
// makes the help text.
#ifndef TOOLS_COMMON_COMMAND_H_
#define TOOLS_COMMON_COMMAND_H_

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file could not be read or written, or held errors
inline constexpr int kExitWrongUse = 2;

// True when the arguments ask for the sub-command's help ("--help" or "-h" anywhere).
bool WantsHelp(const std::vector<std::string>& args);

struct SubCommand {
  const char* name;
  int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  const char* usage;    // the arguments, as in "PROGRAM NAME USAGE"
  const char* summary;  // one line
};

// One of the tools, by the name its messages begin with.
class Program {
 public:
  constexpr explicit Program(std::string_view name) : name_(name) {}

  // Writes "PROGRAM NAME: MESSAGE (see 'PROGRAM NAME --help')" as one line to `err` and
  // returns kExitWrongUse.
  int WrongUse(std::ostream& err, std::string_view command, std::string_view message) const;
  // Writes "PROGRAM NAME: MESSAGE" as one line to `err` and returns kExitFailure.
  int Failure(std::ostream& err, std::string_view command, std::string_view message) const;

  // Runs the sub-command that args[0] names with the words after it; "--help", "-h" or "help"
  // prints the table to `out`; no name or an unknown one is wrong use.
  int Main(std::span<const SubCommand> commands, const std::vector<std::string>& args,
           std::ostream& out, std::ostream& err) const;

 private:
  std::string_view name_;
};

inline constexpr Program kLordic{"lordic"};
inline constexpr Program kMivdic{"mivdic"};

}  // namespace tools

#endif  // TOOLS_COMMON_COMMAND_H_
