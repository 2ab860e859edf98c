/*
 * Gives the sub-commands one form for their messages and pairs each kind of failure with its exit
 * code, so a caller can report and return in one statement.
 */
#include "tools/lordic/command.h"

#include <cstring>

namespace lordic {

bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Only whole words match, at any position, even after "--".
    if (arg == "--help" || arg == "-h") {
      return true;
    }
  }
  return false;
}

int WrongUse(std::ostream& err, std::string_view command, std::string_view message) {
  err << "lordic " << command << ": " << message << " (see 'lordic " << command << " --help')\n";
  return kExitWrongUse;
}

int Failure(std::ostream& err, std::string_view command, std::string_view message) {
  err << "lordic " << command << ": " << message << "\n";
  return kExitFailure;
}

// The code must be an errno value, since strerror turns it into the reason.
std::string FileError(std::string_view what, std::string_view path, int error_code) {
  std::string text(what);
  text += ' ';
  text += path;
  text += ": ";
  text += std::strerror(error_code);
  return text;
}

}  // namespace lordic
