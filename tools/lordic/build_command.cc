#include "tools/lordic/build_command.h"

#include <iostream>
#include <string_view>

#include "platform/os/files.h"
#include "platform/status.h"
#include "tools/common/command.h"
#include "tools/lordic/dictionary_builder.h"

namespace lordic {
namespace {

constexpr std::string_view kHelp =
    "usage: lordic build [--cp437] SOURCE... OUTDIR\n"
    "\n"
    "Builds the main dictionary, OUTDIR/LOR.DIC and OUTDIR/LOR.NDX, from text sources read in\n"
    "the order given. Each line of a source is one entry:\n"
    "\n"
    "  SPANISH{TAG}..., ENGLISH/ALTERNATIVE\n"
    "\n"
    "for example \"casa{NOUN}{FEMININE}{90}, house/home\". Only the first comma separates the\n"
    "sides; a line without one has an empty English side. Blank lines and lines whose first\n"
    "non-blank character is \"#\" are comments.\n"
    "\n"
    "Sources are UTF-8 unless --cp437 is given. A line with a character code page 437 lacks,\n"
    "longer than 254 characters in code page 437, or without a Spanish word is reported with its\n"
    "line number; when there is any, nothing is written.\n"
    "\n"
    "Exit status: 0 written, 1 a file could not be read or written or a source has errors,\n"
    "2 wrong use.\n";

}  // namespace

int RunBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kHelp;
    return tools::kExitOk;
  }
  SourceEncoding encoding = SourceEncoding::kUtf8;
  std::vector<std::string> paths;
  bool options_done = false;
  for (const std::string& arg : args) {
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--cp437") {
      encoding = SourceEncoding::kCp437;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      return tools::kLordic.WrongUse(err, "build", "unknown option " + arg);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() < 2) {
    return tools::kLordic.WrongUse(err, "build", "needs at least one SOURCE and the OUTDIR");
  }
  const std::string out_dir = paths.back();
  paths.pop_back();

  DictionaryBuilder builder;
  for (const std::string& path : paths) {
    std::string bytes;
    if (const int code = platform::files::ReadWholeFile(path, &bytes).code(); code != 0) {
      return tools::kLordic.Failure(
          err, "build", platform::Status::FileError("cannot read", path, code).message());
    }
    builder.AddSource(path, bytes, encoding);
  }
  if (builder.error_count() > 0) {
    for (const std::string& description : builder.errors()) {
      err << description << "\n";
    }
    const int hidden = builder.error_count() - static_cast<int>(builder.errors().size());
    if (hidden > 0) {
      err << "... and " << hidden << " more\n";
    }
    return tools::kLordic.Failure(err, "build",
                                  std::to_string(builder.error_count()) +
                                      (builder.error_count() == 1 ? " bad line" : " bad lines") +
                                      "; no dictionary written");
  }
  if (const platform::Status written = WriteDictionary(builder, out_dir); !written.ok()) {
    return tools::kLordic.Failure(err, "build", written.message());
  }
  out << "lordic build: " << builder.entry_count() << " entries, " << builder.record_count()
      << " index records, written to " << out_dir << "\n";
  return tools::kExitOk;
}

}  // namespace lordic
