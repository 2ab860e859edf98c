#include "tools/mivdic/build_command.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

#include "platform/os/files.h"
#include "tools/common/command.h"
#include "tools/mivdic/source_line.h"
#include "updater/main_dictionary.h"

namespace mivdic {
namespace {

constexpr std::string_view kName = "build";
// Limits only what is printed, as the count goes on past it. The closing message spells the number
// out, so change both together.
constexpr int kMaxReportedErrors = 20;

constexpr std::string_view kHelp =
    "usage: mivdic build [--replace-updated] SOURCE... OUTDIR\n"
    "\n"
    "Writes the English-to-Spanish main dictionary OUTDIR/BREVODIC.DAT and OUTDIR/BREVODIC.NDX\n"
    "from text sources, UTF-8, one entry a line:\n"
    "\n"
    "    ENGLISH | SPANISH FIELD | CODE=VALUE ...     for example: CAT | GATO | gen=M num=S\n"
    "\n"
    "An existing dictionary there is replaced, unless mivaddx has changed it: the changes would\n"
    "be lost, so it is kept (exit status 3) unless --replace-updated is given. Each English text\n"
    "may occur only once; with any bad line nothing is written.\n"
    "\n"
    "Exit status: 0 built, 1 a source could not be read, held errors, or the dictionary could\n"
    "not be written, 2 wrong use, 3 the dictionary there was changed by mivaddx and is kept.\n";

}  // namespace

int RunBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kHelp;
    return tools::kExitOk;
  }
  std::vector<std::string> files;
  bool replace_updated = false;
  for (const std::string& arg : args) {
    if (arg == "--replace-updated") {
      replace_updated = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return tools::kMivdic.WrongUse(err, kName, "unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() < 2) {
    return tools::kMivdic.WrongUse(err, kName, "needs at least one SOURCE and the OUTDIR");
  }
  // Said before the build, which would otherwise name its temporary file as what it cannot write.
  if (std::error_code code; !std::filesystem::is_directory(files.back(), code)) {
    return tools::kMivdic.Failure(
        err, kName,
        files.back() + ": no such folder (the dictionary is written into an existing one)");
  }
  std::vector<updater::Entry> entries;
  std::map<std::string, std::string> where;  // English text -> FILE:LINE of its entry
  int errors = 0;
  for (size_t s = 0; s + 1 < files.size(); ++s) {
    const std::string& path = files[s];
    std::string bytes;
    if (const int code = platform::files::ReadWholeFile(path, &bytes).code(); code != 0) {
      return tools::kMivdic.Failure(err, kName, "cannot read " + path + ": " + std::strerror(code));
    }
    std::string_view rest = bytes;
    for (int number = 1; !rest.empty(); ++number) {
      const size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (IsCommentLine(line)) {
        continue;
      }
      const std::string place = path + ":" + std::to_string(number);
      platform::Result<updater::Entry> entry = ParseSourceLine(line);
      std::string problem = entry.status().message();
      if (entry.ok()) {
        const auto [it, added] = where.emplace(entry->english, place);
        if (!added) {
          problem = "a second entry of this English text (the first is at " + it->second + ")";
        }
      }
      if (!problem.empty()) {
        if (++errors <= kMaxReportedErrors) {
          err << place << ": " << problem << "\n";
        }
        continue;
      }
      entries.push_back(*std::move(entry));
    }
  }
  if (errors > 0) {
    return tools::kMivdic.Failure(
        err, kName,
        std::to_string(errors) + " bad lines" +
            (errors > kMaxReportedErrors ? " (the first 20 are shown)" : "") +
            "; nothing was written");
  }
  // The changes mivaddx applied live only in the dictionary (the editors keep no copy once the
  // receipt is there): a new build over it would drop them without a word.
  if (!replace_updated) {
    updater::MainDictionary old;
    bool updated = false;
    if (old.Open(files.back(), updater::MainDictionary::Access::kRead).ok() &&
        old.WasUpdated(&updated).ok() && updated) {
      err << "mivdic build: " << files.back() << "/" << updater::kIndexFileName
          << " holds changes that mivaddx applied; kept as it is (give --replace-updated to "
             "build a new one over it)\n";
      return kExitKeptUpdated;
    }
  }
  const size_t count = entries.size();
  if (const platform::Status problem =
          updater::MainDictionary::Create(files.back(), std::move(entries));
      !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  out << "mivdic build: " << count << " entries in " << files.back() << "/"
      << updater::kDataFileName << " and " << updater::kIndexFileName << "\n";
  return tools::kExitOk;
}

}  // namespace mivdic
