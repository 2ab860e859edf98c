#include "tools/mivdic/dump_command.h"

#include <cstdio>
#include <string_view>

#include "platform/text/codepage.h"
#include "tools/common/command.h"
#include "tools/mivdic/source_line.h"
#include "updater/main_dictionary.h"

namespace mivdic {
namespace {

constexpr std::string_view kName = "dump";

constexpr std::string_view kHelp =
    "usage: mivdic dump [--source | --check] DIR\n"
    "\n"
    "Prints every entry of the English-to-Spanish main dictionary DIR/BREVODIC.DAT and\n"
    "DIR/BREVODIC.NDX in key order, UTF-8, one a line: the number of its data record (\"-\"\n"
    "when the whole entry is in its key) and the entry as 'mivdic build' reads it.\n"
    "\n"
    "  --source  the entries alone, for 'mivdic build'\n"
    "  --check   check the dictionary instead: every key's record in use by that key alone,\n"
    "            every record in use or free, every entry whole, one entry per English text\n"
    "\n"
    "Exit status: 0 printed (or no fault found), 1 the dictionary could not be read (or has\n"
    "faults), 2 wrong use.\n";

// The printed form of a stored entry; an entry string that is not whole is shown as it is.
std::string Line(const updater::StoredEntry& stored) {
  // Parsing and then writing the entry anew gives the form that the build command reads. A string
  // that does not parse is marked instead of dropped, so the dump still shows a line for it.
  const std::optional<updater::Entry> entry = updater::ParseEntryString(stored.entry_string);
  if (!entry) {
    return "(damaged) " + platform::codepage::Cp437ToUtf8(stored.entry_string);
  }
  return SourceLine(*entry);
}

}  // namespace

int RunDumpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kHelp;
    return tools::kExitOk;
  }
  bool source = false;
  bool check = false;
  std::vector<std::string> dirs;
  for (const std::string& arg : args) {
    if (arg == "--source") {
      source = true;
    } else if (arg == "--check") {
      check = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return tools::kMivdic.WrongUse(err, kName, "unknown option " + arg);
    } else {
      dirs.push_back(arg);
    }
  }
  if (dirs.size() != 1 || (source && check)) {
    return tools::kMivdic.WrongUse(err, kName,
                                   "needs exactly one DIR and at most one of --source and --check");
  }
  updater::MainDictionary dictionary;
  if (const platform::Status problem =
          dictionary.Open(dirs[0], updater::MainDictionary::Access::kRead, &err);
      !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  if (check) {
    std::vector<std::string> faults;
    if (const platform::Status problem = dictionary.Check(&faults); !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    for (const std::string& fault : faults) {
      out << platform::codepage::Cp437ToUtf8(fault) << "\n";
    }
    int64_t free_records = 0;
    if (const platform::Status problem = dictionary.CountFree(&free_records); !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    out << faults.size() << " faults; " << dictionary.record_count() << " data records, "
        << free_records << " of them free\n";
    return faults.empty() ? tools::kExitOk : tools::kExitFailure;
  }
  const platform::Status problem = dictionary.ForEach([&](const updater::StoredEntry& stored) {
    if (source) {
      out << Line(stored) << "\n";
    } else {
      char record[16];
      if (stored.record < 0) {
        std::snprintf(record, sizeof record, "%7s", "-");
      } else {
        std::snprintf(record, sizeof record, "%7d", static_cast<int>(stored.record));
      }
      out << record << "  " << Line(stored) << "\n";
    }
    return static_cast<bool>(out);
  });
  if (!problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  if (!out.flush()) {
    return tools::kMivdic.Failure(err, kName, "cannot write the output");
  }
  return tools::kExitOk;
}

}  // namespace mivdic
