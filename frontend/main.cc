// brevo: the UTF-8 front end of the engine. A thin main: parse, read, translate, write.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/alternatives.h"
#include "frontend/desktop.h"
#include "frontend/options.h"
#include "frontend/translate.h"

namespace {

bool ReadInput(const std::string& name, std::string* text) {
  if (name == "-") {
    text->assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteOutput(const std::string& name, const std::string& text) {
  if (name == "-") {
    std::cout << text;
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "desktop") {
    return frontend::RunDesktop({args.begin() + 1, args.end()}, argv[0]);
  }
  const frontend::ParsedCommand command = frontend::ParseCommandLine(args);
  switch (command.kind) {
    case frontend::ParsedCommand::Kind::kHelp:
      std::cout << frontend::HelpText();
      return 0;
    case frontend::ParsedCommand::Kind::kError:
      std::cerr << "brevo: " << command.error << "\n";
      return 2;
    case frontend::ParsedCommand::Kind::kTranslate:
      break;
  }
  const frontend::Options& options = command.options;
  std::string text;
  if (!ReadInput(options.input, &text)) {
    std::cerr << "brevo: cannot read " << options.input << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  if (!options.interactive) {
    // The engine's message boxes ask on a terminal; without a user at the keys they must not.
    const int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) {
      dup2(null_fd, STDIN_FILENO);
      close(null_fd);
    }
  }
  const frontend::Outcome outcome = frontend::TranslateForReader(options, text, argv[0]);
  for (const std::string& message : outcome.messages) {
    std::cerr << "brevo: " << message << "\n";
  }
  if (!outcome.error.empty()) {
    std::cerr << "brevo: " << outcome.error << "\n";
  }
  if (outcome.exit_code != 0) {
    return outcome.exit_code;
  }
  if (!WriteOutput(options.output, outcome.english)) {
    std::cerr << "brevo: cannot write " << options.output << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  return 0;
}
