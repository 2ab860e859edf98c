#include "tools/mivdic/find_command.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/os/files.h"
#include "platform/text/codepage.h"
#include "tools/common/command.h"
#include "tools/mivdic/source_line.h"
#include "updater/main_dictionary.h"

namespace mivdic {
namespace {

constexpr std::string_view kName = "find";

constexpr std::string_view kHelp =
    "usage: mivdic find DIR WORD\n"
    "       mivdic find DIR --words FILE\n"
    "\n"
    "Finds WORD (UTF-8; letters a to z count as capitals) in the English-to-Spanish main\n"
    "dictionary DIR/BREVODIC.DAT and DIR/BREVODIC.NDX as the update utility does: the first\n"
    "entry whose key is not less than the word. Prints the record number and the entry, and\n"
    "says when it is not the word's own entry. With --words, finds every line of FILE and\n"
    "prints one line per word: the word, \"=\" when its own entry was found, \">\" and the\n"
    "English text of the next entry otherwise (\"> (end)\" past the last); the count and the\n"
    "time go to standard error.\n"
    "\n"
    "Exit status: 0 looked up, 1 the dictionary or FILE could not be read, 2 wrong use.\n";

// Gives the word the form of the stored English text: code page 437 with a to z as capitals, so
// "cat" becomes "CAT".
std::string SearchKey(std::string_view word) {
  return updater::UpperCaseAscii(platform::codepage::Utf8ToCp437(word));
}

// Find returns the first key not less than the word, so a result alone proves nothing. For "CATA"
// it yields CATALOG, whose English text differs, and the answer is false; past the last entry
// there is no result and it is false as well.
bool IsOwnEntry(const std::optional<updater::StoredEntry>& found, const std::string& key) {
  return found && updater::EnglishOfKey(found->key) == key;
}

}  // namespace

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kHelp;
    return tools::kExitOk;
  }
  const bool batch = args.size() == 3 && args[1] == "--words";
  if (!batch && args.size() != 2) {
    return tools::kMivdic.WrongUse(err, kName, "needs DIR and WORD, or DIR --words FILE");
  }
  updater::MainDictionary dictionary;
  if (const platform::Status problem =
          dictionary.Open(args[0], updater::MainDictionary::Access::kRead, &err);
      !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  if (!batch) {
    const std::string key = SearchKey(args[1]);
    std::optional<updater::StoredEntry> found;
    if (const platform::Status problem = dictionary.Find(key, &found); !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    if (!found) {
      out << "(end) no entry at or after " << args[1] << "\n";
      return tools::kExitOk;
    }
    const std::optional<updater::Entry> entry = updater::ParseEntryString(found->entry_string);
    char record[16];
    std::snprintf(record, sizeof record, "%7d", static_cast<int>(found->record));
    out << (found->record < 0 ? "      -" : record) << "  "
        << (entry ? SourceLine(*entry)
                  : "(damaged) " + platform::codepage::Cp437ToUtf8(found->entry_string))
        << "\n";
    if (!IsOwnEntry(found, key)) {
      out << "(" << args[1] << " is not in the dictionary; this is the next entry)\n";
    }
    return tools::kExitOk;
  }

  std::string words;
  if (const int code = platform::files::ReadWholeFile(args[2], &words).code(); code != 0) {
    return tools::kMivdic.Failure(err, kName,
                                  "cannot read " + args[2] + ": " + std::strerror(code));
  }
  const auto start = std::chrono::steady_clock::now();
  int64_t count = 0;
  int64_t own = 0;
  std::string_view rest = words;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::string key = SearchKey(word);
    std::optional<updater::StoredEntry> found;
    if (const platform::Status problem = dictionary.Find(key, &found); !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    ++count;
    out << word;
    if (IsOwnEntry(found, key)) {
      ++own;
      out << " =\n";
    } else if (found) {
      out << " > " << platform::codepage::Cp437ToUtf8(updater::EnglishOfKey(found->key)) << "\n";
    } else {
      out << " > (end)\n";
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  err << "mivdic find: " << count << " words, " << own << " found, " << seconds << " s, "
      << static_cast<int64_t>(seconds > 0 ? static_cast<double>(count) / seconds : 0)
      << " words per second\n";
  if (!out.flush()) {
    return tools::kMivdic.Failure(err, kName, "cannot write the output");
  }
  return tools::kExitOk;
}

}  // namespace mivdic
