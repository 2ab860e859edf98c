#include "tools/common/command.h"

namespace tools {

bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      return true;
    }
  }
  return false;
}

int Program::WrongUse(std::ostream& err, std::string_view command, std::string_view message) const {
  err << name_ << ' ' << command << ": " << message << " (see '" << name_ << ' ' << command
      << " --help')\n";
  return kExitWrongUse;
}

int Program::Failure(std::ostream& err, std::string_view command, std::string_view message) const {
  err << name_ << ' ' << command << ": " << message << "\n";
  return kExitFailure;
}

int Program::Main(std::span<const SubCommand> commands, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err) const {
  if (args.empty()) {
    err << name_ << ": a COMMAND is needed (see '" << name_ << " --help')\n";
    return kExitWrongUse;
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    out << "usage: " << name_ << " COMMAND [ARGS...]\n\nCommands:\n";
    for (const SubCommand& command : commands) {
      out << "  " << name_ << ' ' << command.name << ' ' << command.usage << "\n      "
          << command.summary << "\n";
    }
    out << "\n'" << name_ << " COMMAND --help' describes one command.\n";
    return kExitOk;
  }
  for (const SubCommand& command : commands) {
    if (name == command.name) {
      return command.run({args.begin() + 1, args.end()}, out, err);
    }
  }
  err << name_ << ": unknown command '" << name << "' (see '" << name_ << " --help')\n";
  return kExitWrongUse;
}

}  // namespace tools
