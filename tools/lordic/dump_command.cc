#include "tools/lordic/dump_command.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/dictionary/main_dictionary.h"
#include "platform/os/files.h"
#include "platform/status.h"
#include "platform/text/codepage.h"
#include "tools/common/command.h"

namespace lordic {
namespace {

constexpr std::string_view kHelp =
    "usage: lordic dump DIR\n"
    "\n"
    "Prints the entries of DIR/LOR.DIC as UTF-8 source lines, in the order of the file, in the\n"
    "form lordic build reads.\n"
    "\n"
    "Exit status: 0 printed, 1 the file could not be read, 2 wrong use.\n";

constexpr size_t kBlockBytes = 64 * 1024;

}  // namespace

int RunDumpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kHelp;
    return tools::kExitOk;
  }
  if (args.size() != 1) {
    return tools::kLordic.WrongUse(err, "dump", "needs exactly one DIR");
  }
  if (args[0].size() > 1 && args[0][0] == '-') {
    return tools::kLordic.WrongUse(err, "dump", "unknown option " + args[0]);
  }
  const std::string path = args[0] + "/" + dictionary::kDictionaryFileName;
  std::FILE* file = platform::files::OpenFile(path, "rb");
  if (file == nullptr) {
    return tools::kLordic.Failure(
        err, "dump", platform::Status::FileError("cannot read", path, errno).message());
  }
  // Streamed a block at a time, so that a file of any size dumps in constant memory. Lines end
  // as the engine ends them, at CR or LF; CR LF is one line end, also across two blocks.
  std::string block(kBlockBytes, '\0');
  bool after_cr = false;
  bool in_line = false;  // bytes of an unfinished line have been printed
  size_t count;
  while ((count = std::fread(block.data(), 1, block.size(), file)) > 0) {
    dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(block.data()), count);
    std::string_view rest(block.data(), count);
    if (after_cr && rest.front() == '\n') {
      rest.remove_prefix(1);
    }
    after_cr = false;
    while (!rest.empty()) {
      const size_t end = rest.find_first_of("\r\n");
      out << platform::codepage::Cp437ToUtf8(rest.substr(0, end));
      if (end == std::string_view::npos) {
        in_line = true;
        break;
      }
      out << "\n";
      in_line = false;
      const bool cr = rest[end] == '\r';
      rest.remove_prefix(end + 1);
      if (cr && !rest.empty() && rest.front() == '\n') {
        rest.remove_prefix(1);
      } else if (cr && rest.empty()) {
        after_cr = true;
      }
    }
  }
  const bool read_failed = std::ferror(file) != 0;
  const int read_error = errno;
  std::fclose(file);
  if (read_failed) {
    return tools::kLordic.Failure(
        err, "dump",
        platform::Status::FileError("cannot read", path, read_error != 0 ? read_error : EIO)
            .message());
  }
  if (in_line) {
    out << "\n";
  }
  if (!out.flush()) {
    return tools::kLordic.Failure(err, "dump", "cannot write the output");
  }
  return tools::kExitOk;
}

}  // namespace lordic
