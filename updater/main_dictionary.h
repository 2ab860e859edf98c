// The English-to-Spanish main dictionary "BREVODIC.DAT"/"BREVODIC.NDX": a keyed file of entry
// strings (updater/entry_string.h). "BREVODIC.NDX" is an LMDB file (no sub-directory) holding
// every index key with its record number (-1: the whole entry string is the key), the list of
// free data records and the number of data records; "BREVODIC.DAT" holds the data records of
// 66 bytes, record n at byte n * 66. Keys are ordered byte by byte as unsigned values, a key
// that is the beginning of a longer one first. docs/english-spanish-dictionary.md gives the
// layout.
//
// Crash safety: every change happens inside an LMDB write transaction, and a data record is
// never written while a committed key points at it. A changed entry's tail goes to a free
// record (copy-on-write); the records it leaves become free only with the commit that removes
// their keys; "BREVODIC.DAT" is flushed to the disk before that commit. An interruption at any
// moment (power loss included) therefore leaves the dictionary as of its last commit, every
// entry whole, no key without its record and no record shared by two keys.
//
// Every program that opens the dictionary takes an advisory lock on "BREVODIC.DAT" first:
// shared to read, exclusive to update, so that a reader never sees a record that an update has
// freed and rewritten, and two updates never interleave. The lock goes with its process.
#ifndef UPDATER_MAIN_DICTIONARY_H_
#define UPDATER_MAIN_DICTIONARY_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/english_spanish_dictionary.h"
#include "platform/os/durable_file.h"
#include "platform/status.h"
#include "updater/entry_string.h"

struct MDB_env;
struct MDB_txn;

namespace updater {

class ReadTransaction;

using formats::english_spanish::kDataFileName;
using formats::english_spanish::kIndexFileName;

// One stored entry: its key, its record number (-1 for none) and the whole entry.
struct StoredEntry {
  std::string key;
  int32_t record = -1;
  std::string entry_string;
};

// A failure's Status names the file and what is wrong, in the words the console shows; its code
// is the system's error where there is one, else 0.
class MainDictionary {
 public:
  enum class Access { kRead, kUpdate };
  enum class Outcome { kAdded, kReplaced, kUnchanged, kDeleted, kAbsent };

  MainDictionary() = default;
  MainDictionary(const MainDictionary&) = delete;
  MainDictionary& operator=(const MainDictionary&) = delete;
  ~MainDictionary() { Close(); }

  // Opens DIR/BREVODIC.DAT and DIR/BREVODIC.NDX ("" or "." for the current directory). Creates
  // neither: a missing file is a problem. Takes the lock (waiting for it, with a line on
  // `note` when it has to wait; with `wait` false it does not wait but gives kBusy) and checks
  // that the index is one of these dictionaries, whole (verified before LMDB reads it), and that
  // "BREVODIC.DAT" holds every record the index counts.
  platform::Status Open(std::string_view dir, Access access, std::ostream* note = nullptr,
                        bool wait = true);
  // The message of Open's failure when another program holds the dictionary and `wait` is
  // false.
  static constexpr char kBusy[] = "in use by another program";
  void Close();

  // The first stored entry whose key is not less than `search_key` (the first entry of all for
  // an empty search key), or nothing at the end of the keys.
  platform::Status Find(std::string_view search_key, std::optional<StoredEntry>* found);
  // Visits every entry in key order until `visit` returns false.
  platform::Status ForEach(const std::function<bool(const StoredEntry&)>& visit);
  // Checks the whole dictionary: every key's record in range, in use by that key alone and not
  // free, every record either in use or free, every entry string whole, one key per English
  // text. Adds one line per fault to `faults`.
  platform::Status Check(std::vector<std::string>* faults);
  // The number of data records in "BREVODIC.DAT", and of those that are free.
  int64_t record_count() const { return record_count_; }
  platform::Status CountFree(int64_t* free_records);

  // Updates, with Access::kUpdate. Begin starts a batch; Store and Delete change one word each,
  // wholly or (with a problem) not at all; Commit makes the batch durable, Abort forgets it.
  platform::Status Begin();
  // Stores `entry` as the only entry of its English text: replaces every stored entry of that
  // text, or adds it. An unchanged entry is left as it is.
  platform::Status Store(const Entry& entry, Outcome* outcome);
  // Removes every entry of the English text `english` (kAbsent when there is none).
  platform::Status Delete(std::string_view english, Outcome* outcome);
  platform::Status Commit();
  void Abort();

  // What the index's meta database says of the updates: whether one has changed a word since
  // the dictionary was built, and the lines RecordApplied kept (the last 32, oldest first).
  platform::Status WasUpdated(bool* updated);
  platform::Status AppliedChangeFiles(std::vector<std::string>* lines);
  // Records in the batch, to be committed with it, that the change file `line` names (one line
  // of text, see change_file::AppliedLine) has been applied in full.
  platform::Status RecordApplied(std::string_view line);

  // Called right before each write that reaches the disk (a data record, the flush of the data
  // file, the commit of the index), so that tests can stop the process at each such point.
  void set_before_write(std::function<void()> hook) { before_write_ = std::move(hook); }

  // Writes a new dictionary of `entries` into DIR, replacing one that is there. Entries are
  // taken in key order; an English text may occur only once. The new files are written under
  // other names and renamed into place, the index removed first, so that an interruption leaves
  // either the old dictionary, or no index at all, or the new dictionary.
  static platform::Status Create(std::string_view dir, std::vector<Entry> entries);

 private:
  // The transaction reads go through: the batch's, the reader's snapshot, or `*own`, begun
  // here. Returns 0 or LMDB's error code.
  int ReadingTransaction(std::optional<ReadTransaction>* own, MDB_txn** txn);
  platform::Status ReadMeta(std::string_view name, std::string* value);
  platform::Status OpenEnvironment(const std::string& index_path, bool read_only);
  platform::Status ReadTail(int32_t record, std::string* tail) const;
  platform::Status Assemble(std::string_view key, int32_t record, std::string* entry_string) const;
  platform::Status KeysOfWord(MDB_txn* txn, std::string_view english,
                              std::vector<std::pair<std::string, int32_t>>* keys);
  platform::Status TakeRecord(MDB_txn* txn, int32_t* record);
  platform::Status Problem(std::string_view file, std::string_view what, int code) const;
  void BeforeWrite() {
    if (before_write_) {
      before_write_();
    }
  }

  std::string dir_;
  Access access_ = Access::kRead;
  platform::files::DurableFile data_;
  MDB_env* env_ = nullptr;
  unsigned keys_db_ = 0;
  unsigned free_db_ = 0;
  unsigned meta_db_ = 0;
  int64_t record_count_ = 0;
  MDB_txn* batch_ = nullptr;
  MDB_txn* snapshot_ = nullptr;  // with Access::kRead: every read sees this one state
  bool data_written_ = false;
  bool words_changed_ = false;  // a word was added, replaced or deleted in the batch
  std::vector<int32_t> freed_in_batch_;  // free from the batch's commit on
  std::function<void()> before_write_;
};

}  // namespace updater

#endif  // UPDATER_MAIN_DICTIONARY_H_
