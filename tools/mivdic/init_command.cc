#include "tools/mivdic/init_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "formats/english_spanish_dictionary.h"
#include "platform/os/files.h"
#include "platform/os/program_files.h"
#include "platform/status.h"
#include "tools/common/command.h"

namespace mivdic {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kName = "init";

constexpr std::string_view kHelp =
    "usage: mivdic init [--from DIR] TARGET\n"
    "\n"
    "Copies the default English-to-Spanish main dictionary, BREVODIC.DAT and BREVODIC.NDX,\n"
    "into the folder TARGET (made when missing), where mivadd and mivaddx work on it. A\n"
    "folder that has a main dictionary already is left as it is.\n"
    "\n"
    "  --from DIR  copy the dictionary of DIR instead of the default one (the one the set-up\n"
    "              built, or the installed one, beside this program)\n"
    "\n"
    "Exit status: 0 copied, 1 nothing copied (no default dictionary, TARGET has one, a file\n"
    "could not be written), 2 wrong use.\n";

// The data file first: an index in the folder means a whole dictionary.
constexpr const char* kFiles[] = {formats::english_spanish::kDataFileName,
                                  formats::english_spanish::kIndexFileName};

}  // namespace

int RunInitCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kHelp;
    return tools::kExitOk;
  }
  std::string from;
  std::string target;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--from") {
      if (i + 1 == args.size()) {
        return tools::kMivdic.WrongUse(err, kName, "--from needs a folder");
      }
      from = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return tools::kMivdic.WrongUse(err, kName, "unknown option " + args[i]);
    } else if (target.empty()) {
      target = args[i];
    } else {
      return tools::kMivdic.WrongUse(err, kName, "one TARGET folder only");
    }
  }
  if (target.empty()) {
    return tools::kMivdic.WrongUse(err, kName, "no TARGET folder");
  }
  if (from.empty()) {
    from = platform::program_files::DefaultDictionaryDirectory(
        platform::program_files::ProgramDirectory());
    if (from.empty()) {
      return tools::kMivdic.Failure(
          err, kName,
          "no default dictionary beside this program (an installed tree has it in "
          "share/lor/dict, a build tree in dict/ after 'bash scripts/setup.sh'); "
          "name one with --from DIR");
    }
  }
  for (const char* name : kFiles) {
    std::error_code code;
    if (!fs::is_regular_file(fs::path(from) / name, code)) {
      return tools::kMivdic.Failure(err, kName,
                                    (fs::path(from) / name).string() + ": no such dictionary file");
    }
  }
  std::error_code code;
  fs::create_directories(target, code);
  if (code || !fs::is_directory(target, code)) {
    return tools::kMivdic.Failure(err, kName,
                                  target + ": " + (code ? code.message() : "not a folder"));
  }
  for (const char* name : kFiles) {
    if (fs::exists(fs::symlink_status(fs::path(target) / name, code))) {
      return tools::kMivdic.Failure(
          err, kName,
          (fs::path(target) / name).string() +
              " exists: the folder has a main dictionary already, left as it is");
    }
  }
  for (const char* name : kFiles) {
    const platform::Status copied = platform::files::CopyToNewFile(
        (fs::path(from) / name).string(), (fs::path(target) / name).string());
    if (!copied.ok()) {
      return tools::kMivdic.Failure(err, kName, copied.message());
    }
  }
  out << "mivdic init: copied BREVODIC.DAT and BREVODIC.NDX from " << from << " into " << target
      << "\n";
  return tools::kExitOk;
}

}  // namespace mivdic
