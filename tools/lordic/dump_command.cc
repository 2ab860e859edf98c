#include "tools/lordic/dump_command.h"

#include <iostream>
#include <string_view>

#include "engine/dictionary/main_dictionary.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "tools/lordic/command.h"

namespace lordic {
namespace {

constexpr std::string_view kHelp =
    "usage: lordic dump DIR\n"
    "\n"
    "Prints the entries of DIR/LOR.DIC as UTF-8 source lines, in the order of the file, in the\n"
    "form lordic build reads.\n"
    "\n"
    "Exit status: 0 printed, 1 the file could not be read, 2 wrong use.\n";

}  // namespace

int RunDumpCommand(const std::vector<std::string>& args) {
  return RunDumpCommand(args, std::cout, std::cerr);
}

int RunDumpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (WantsHelp(args)) {
    out << kHelp;
    return kExitOk;
  }
  if (args.size() != 1) {
    return WrongUse(err, "dump", "needs exactly one DIR");
  }
  if (args[0].size() > 1 && args[0][0] == '-') {
    return WrongUse(err, "dump", "unknown option " + args[0]);
  }
  const std::string path = args[0] + "/" + dictionary::kDictionaryFileName;
  std::string bytes;
  if (const int code = platform::files::ReadWholeFile(path, &bytes); code != 0) {
    return Failure(err, "dump", FileError("cannot read", path, code));
  }
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  // Lines end as the engine ends them, at CR or LF; CR LF is one line end.
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\r\n");
    out << platform::codepage::Cp437ToUtf8(rest.substr(0, end)) << "\n";
    if (end == std::string_view::npos) {
      break;
    }
    const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
    rest.remove_prefix(end + (crlf ? 2 : 1));
  }
  if (!out.flush()) {
    return Failure(err, "dump", "cannot write the output");
  }
  return kExitOk;
}

}  // namespace lordic
