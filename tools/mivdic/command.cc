/*
 * Looks for a help option among a sub-command's arguments and words its two kinds of error answer,
 * each returning the exit code so that a caller can report and leave in one return statement.
 */
#include "tools/mivdic/command.h"

namespace mivdic {

bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      return true;
    }
  }
  return false;
}

int WrongUse(std::ostream& err, std::string_view command, std::string_view message) {
  err << "mivdic " << command << ": " << message << " (see 'mivdic " << command << " --help')\n";
  return kExitWrongUse;
}

int Failure(std::ostream& err, std::string_view command, std::string_view message) {
  err << "mivdic " << command << ": " << message << "\n";
  return kExitFailure;
}

}  // namespace mivdic
