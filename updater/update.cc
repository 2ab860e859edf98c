#include "updater/update.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "formats/change_record.h"
#include "formats/receipt.h"
#include "platform/os/durable_file.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"
#include "updater/entry_string.h"
#include "updater/main_dictionary.h"

namespace updater {
namespace {

// More records than any editor's change file holds by far (the editor keeps 4096 entries): a
// larger file is no change file, and reading it would only take the machine's time.
constexpr int64_t kMaxChangeRecords = 1000000;

// For "" and "." the bare name is returned, so messages show no directory. Otherwise exactly one
// slash is ensured at the joint: "data" and "data/" both give "data/NAME".
std::string JoinPath(const std::string& dir, std::string_view name) {
  if (dir.empty() || dir == ".") {
    return std::string(name);
  }
  return dir + (dir.back() == '/' ? "" : "/") + std::string(name);
}

// Either file of a main dictionary, of any case as the folder's files are found.
bool HasMainDictionaryFile(const std::string& dir) {
  for (const char* name : {kIndexFileName, kDataFileName}) {
    if (platform::files::Exists(platform::files::ResolveDosPath(JoinPath(dir, name)))) {
      return true;
    }
  }
  return false;
}

// A record that is not skipped raises exactly one of the first six counts. `cut` is counted beside
// them, so it belongs to neither side of applied plus failed.
struct Counts {
  int64_t added = 0;
  int64_t replaced = 0;
  int64_t unchanged = 0;
  int64_t deleted = 0;
  int64_t absent = 0;
  int64_t failed = 0;
  int64_t cut = 0;
  int64_t applied() const { return added + replaced + unchanged + deleted + absent; }
};

// Record texts stay in code page 437 all the way to the dictionary; this conversion serves the
// console lines alone.
std::string Shown(std::string_view cp437) {
  return platform::codepage::Cp437ToUtf8(cp437);
}

// The console line of a record, before it is applied; empty for a record that is skipped.
std::string RecordLine(const change_file::datarec& record) {
  switch (record.command) {
    case change_file::kAdd:
      return "adding " + Shown(record.ing) + " " + Shown(record.esp);
    case change_file::kChange:
      return "changing " + Shown(record.ing) + " " + Shown(record.esp);
    case change_file::kDelete:
      return "deleting " + Shown(record.ing);
    // The empty line is also the filter: RunUpdate drops such a record before Apply, which would
    // otherwise store it, as it treats whatever is not a delete as an entry.
    default:
      return "";
  }
}

// Applies one A, C or D record.
platform::Status Apply(const change_file::datarec& record, MainDictionary& dictionary,
                       Counts& counts) {
  MainDictionary::Outcome outcome = MainDictionary::Outcome::kAbsent;
  platform::Status problem = platform::Status::Ok();
  if (record.command == change_file::kDelete) {
    Entry word{record.ing, "", std::string(kCodeCount, ' ')};
    problem = EntryProblem(word);
    if (problem.ok()) {
      problem = dictionary.Delete(record.ing, &outcome);
    }
  } else {
    problem =
        dictionary.Store(Entry{record.ing, record.esp, change_file::CodesOf(record)}, &outcome);
  }
  if (!problem.ok()) {
    return problem;
  }
  switch (outcome) {
    case MainDictionary::Outcome::kAdded:
      ++counts.added;
      break;
    case MainDictionary::Outcome::kReplaced:
      ++counts.replaced;
      break;
    case MainDictionary::Outcome::kUnchanged:
      ++counts.unchanged;
      break;
    case MainDictionary::Outcome::kDeleted:
      ++counts.deleted;
      break;
    case MainDictionary::Outcome::kAbsent:
      ++counts.absent;
      break;
  }
  return platform::Status::Ok();
}

}  // namespace

int RunUpdate(const UpdateOptions& options, std::ostream& out, std::ostream& err) {
  const std::string change_path = JoinPath(options.dir, change_file::kChangeFileName);
  const std::string receipt_path = JoinPath(options.dir, change_file::kReceiptFileName);

  // The change file is checked by its size before the dictionary is touched, so that a damaged
  // one changes nothing, and then read one record at a time: its size is the user's to choose.
  platform::files::DurableFile change;
  change_file::Receipt receipt;
  struct stat before;
  platform::Status opened = change.Open(change_path, platform::files::DurableFile::Mode::kRead);
  if (opened.ok()) {
    opened = change.Stat(&before);
  }
  if (!opened.ok()) {
    err << "mivaddx: cannot read the change file " << change_path << ": "
        << std::strerror(opened.code()) << "\n";
    return kExitFailure;
  }
  const int64_t size = before.st_size;
  if (size % static_cast<int64_t>(change_file::kRecordSize) != 0) {
    err << "mivaddx: " << change_path << " is damaged: " << size
        << " bytes, not a whole number of 114-byte records; nothing was changed\n";
    return kExitFailure;
  }
  if (size > kMaxChangeRecords * static_cast<int64_t>(change_file::kRecordSize)) {
    err << "mivaddx: " << change_path << " is not a change file of the editor: " << size
        << " bytes, more than " << kMaxChangeRecords << " records; nothing was changed\n";
    return kExitFailure;
  }
  receipt.change_file = platform::files::IdentityOf(before);
  receipt.checksum = change_file::kChecksumStart;
  const int64_t record_count = size / static_cast<int64_t>(change_file::kRecordSize);

  // A run killed while it wrote its receipt left the temporary file of that save.
  platform::files::RemoveAbandonedSaves(options.dir);
  MainDictionary dictionary;
  dictionary.set_before_write(options.before_write);
  if (const platform::Status problem =
          dictionary.Open(options.dir, MainDictionary::Access::kUpdate, &out);
      !problem.ok()) {
    err << "mivaddx: " << problem.message() << "; nothing was changed\n";
    if (!HasMainDictionaryFile(options.dir)) {
      // A working folder the user made without its copy of the default dictionary.
      err << "mivaddx: this folder has no main dictionary: 'mivdic init "
          << (options.dir.empty() ? "." : options.dir)
          << "' puts a copy of the default one there\n";
    }
    return kExitFailure;
  }
  // The receipt is written under the rule of every written file; what the rule refuses is
  // refused before anything changes, not after every change was made.
  if (const platform::Status writable =
          platform::files::CheckWriteTarget(platform::files::ResolveDosPath(receipt_path));
      !writable.ok()) {
    err << "mivaddx: the receipt " << receipt_path
        << " cannot be written: " << platform::files::WriteErrorText(writable.code())
        << "; nothing was changed\n";
    return kExitFailure;
  }
  // From the first change on, no receipt may claim that this change file is applied.
  if (options.before_write) {
    options.before_write();
  }
  if (const platform::Status removed = platform::files::RemoveFileDurably(receipt_path);
      !removed.ok()) {
    err << "mivaddx: cannot remove the old receipt " << receipt_path << ": "
        << std::strerror(removed.code()) << "; nothing was changed\n";
    return kExitFailure;
  }

  Counts counts;
  int64_t in_batch = 0;
  std::string bytes(change_file::kRecordSize, ' ');
  for (int64_t i = 0; i < record_count; ++i) {
    if (const platform::Status read = change.ReadAt(
            i * static_cast<int64_t>(change_file::kRecordSize), bytes.data(), bytes.size());
        !read.ok()) {
      ++counts.failed;
      err << "mivaddx: cannot read the change file " << change_path << " on from record " << i + 1
          << ": " << std::strerror(read.code()) << "\n";
      break;
    }
    receipt.checksum = change_file::Checksum(bytes, receipt.checksum);
    const change_file::DecodedRecord decoded = change_file::DecodeRecord(bytes);
    const std::string line = RecordLine(decoded.record);
    if (line.empty()) {
      continue;
    }
    out << line << "\n";
    if (decoded.ing_was_cut() || decoded.esp_was_cut()) {
      ++counts.cut;
    }
    if (decoded.ing_was_cut()) {
      out << "  cut: record " << i + 1 << " gives a length of " << decoded.stored_ing_length
          << " for the English text, more than its field holds; the field is taken whole\n";
    }
    if (decoded.esp_was_cut()) {
      out << "  cut: record " << i + 1 << " gives a length of " << decoded.stored_esp_length
          << " for the Spanish field, more than its field holds; the field is taken whole\n";
    }
    if (const platform::Status problem = Apply(decoded.record, dictionary, counts); !problem.ok()) {
      ++counts.failed;
      out << "  failed: " << problem.message() << "\n";
    }
    if (++in_batch >= options.records_per_commit) {
      in_batch = 0;
      if (const platform::Status problem = dictionary.Commit(); !problem.ok()) {
        err << "mivaddx: " << problem.message()
            << "; the records since the last save are not applied\n";
        out << "End of Execution\n";
        return kExitFailure;
      }
    }
  }
  // The receipt names the version that was read; an editor's save meanwhile is another one.
  struct stat after;
  const bool changed =
      !change.Stat(&after).ok() || platform::files::IdentityOf(after) != receipt.change_file;
  // The dictionary itself records, in the commit of the last records, that this change file is
  // applied in full, so that the receipt is believed only of this very dictionary.
  if (counts.failed == 0 && !changed) {
    if (const platform::Status problem =
            dictionary.RecordApplied(change_file::AppliedLine(receipt));
        !problem.ok()) {
      err << "mivaddx: " << problem.message()
          << "; the records since the last save are not applied\n";
      out << "End of Execution\n";
      return kExitFailure;
    }
  }
  if (const platform::Status problem = dictionary.Commit(); !problem.ok()) {
    err << "mivaddx: " << problem.message()
        << "; the records since the last save are not applied\n";
    out << "End of Execution\n";
    return kExitFailure;
  }
  dictionary.Close();

  out << counts.added << " added, " << counts.replaced << " replaced, " << counts.unchanged
      << " unchanged, " << counts.deleted << " deleted, " << counts.absent
      << " to delete not found, " << counts.failed << " failed\n";
  if (counts.cut > 0) {
    out << counts.cut << " records had texts longer than their fields, cut\n";
  }
  int status = kExitOk;
  if (changed && counts.failed == 0) {
    err << "mivaddx: " << change_path
        << " changed while it was applied; run mivaddx again to apply it as it is now\n";
    status = kExitFailure;
  } else if (counts.failed > 0) {
    err << "mivaddx: " << counts.failed << " of the changes could not be applied\n";
    status = kExitFailure;
  } else {
    receipt.records_applied = counts.applied();
    if (options.before_write) {
      options.before_write();
    }
    if (const platform::Status written = change_file::WriteReceipt(receipt_path, receipt);
        !written.ok()) {
      err << "mivaddx: the changes are applied, but the receipt " << receipt_path
          << " cannot be written: " << std::strerror(written.code()) << "\n";
      status = kExitFailure;
    }
  }
  out << "End of Execution\n";
  return status;
}

}  // namespace updater
