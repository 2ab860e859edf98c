#include "updater/main_dictionary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include <lmdb.h>

namespace updater {
namespace {

constexpr char kFormat[] = "BREVODIC 1";
constexpr char kFormatKey[] = "format";
constexpr char kRecordsKey[] = "records";
constexpr size_t kMapBytes = size_t{1} << 30;  // room for far more than any dictionary here
constexpr int32_t kNoRecord = -1;

MDB_val Val(std::string_view bytes) {
  return MDB_val{bytes.size(), const_cast<char*>(bytes.data())};
}
std::string_view View(const MDB_val& val) {
  return std::string_view(static_cast<const char*>(val.mv_data), val.mv_size);
}

// Record numbers as index values: four bytes, little-endian, two's complement.
std::string RecordValue(int32_t record) {
  const auto bits = static_cast<uint32_t>(record);
  return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
                     static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24 & 0xFF)};
}
std::optional<int32_t> RecordOfValue(std::string_view value) {
  if (value.size() != 4) {
    return std::nullopt;
  }
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) {
    bits = bits << 8 | static_cast<unsigned char>(value[static_cast<size_t>(i)]);
  }
  return static_cast<int32_t>(bits);
}
// Free record numbers as keys: four bytes, big-endian, so that key order is number order.
std::string FreeKey(int32_t record) {
  const auto bits = static_cast<uint32_t>(record);
  return std::string{static_cast<char>(bits >> 24 & 0xFF), static_cast<char>(bits >> 16 & 0xFF),
                     static_cast<char>(bits >> 8 & 0xFF), static_cast<char>(bits & 0xFF)};
}
std::optional<int32_t> RecordOfFreeKey(std::string_view key) {
  if (key.size() != 4) {
    return std::nullopt;
  }
  uint32_t bits = 0;
  for (const char c : key) {
    bits = bits << 8 | static_cast<unsigned char>(c);
  }
  return static_cast<int32_t>(bits);
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  if (dir.empty() || dir == ".") {
    return std::string(name);
  }
  std::string path(dir);
  if (path.back() != '/') {
    path += '/';
  }
  return path + std::string(name);
}

std::string LmdbProblem(std::string_view path, std::string_view what, int code) {
  return std::string(path) + ": " + std::string(what) + ": " + mdb_strerror(code);
}

}  // namespace

// A read-only transaction that ends with its scope.
class ReadTransaction {
 public:
  explicit ReadTransaction(MDB_env* env) { code_ = mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn_); }
  ~ReadTransaction() {
    if (code_ == 0) {
      mdb_txn_abort(txn_);
    }
  }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;
  int code() const { return code_; }
  MDB_txn* get() const { return txn_; }

 private:
  MDB_txn* txn_ = nullptr;
  int code_ = 0;
};

namespace {

// A cursor that is closed with its scope.
class Cursor {
 public:
  Cursor(MDB_txn* txn, MDB_dbi dbi) { code_ = mdb_cursor_open(txn, dbi, &cursor_); }
  ~Cursor() {
    if (code_ == 0) {
      mdb_cursor_close(cursor_);
    }
  }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;
  int code() const { return code_; }
  MDB_cursor* get() const { return cursor_; }

 private:
  MDB_cursor* cursor_ = nullptr;
  int code_ = 0;
};

std::string ReadRecordCount(MDB_txn* txn, MDB_dbi meta, const std::string& path, int64_t* count) {
  MDB_val key = Val(kRecordsKey);
  MDB_val value;
  const int code = mdb_get(txn, meta, &key, &value);
  if (code != 0) {
    return LmdbProblem(path, "no record count", code);
  }
  const std::optional<int32_t> records = RecordOfValue(View(value));
  if (!records || *records < 0) {
    return path + ": the record count is damaged";
  }
  *count = *records;
  return "";
}

}  // namespace

std::string MainDictionary::Problem(std::string_view file, std::string_view what, int code) const {
  std::string text = JoinPath(dir_, file) + ": " + std::string(what);
  if (code != 0) {
    text += ": ";
    text += std::strerror(code);
  }
  return text;
}

std::string MainDictionary::Open(std::string_view dir, Access access, std::ostream* note) {
  Close();
  dir_ = std::string(dir);
  access_ = access;
  const std::string data_path = JoinPath(dir, kDataFileName);
  const std::string index_path = JoinPath(dir, kIndexFileName);
  // Both files must be there before LMDB sees the index: its open would create an empty one,
  // which a later look at the time stamps would take for an applied update.
  platform::files::FileIdentity identity;
  if (const int code = platform::files::IdentifyFile(index_path, &identity); code != 0) {
    return Problem(kIndexFileName, "cannot open the dictionary index", code);
  }
  const auto mode = access == Access::kUpdate ? platform::files::DurableFile::Mode::kReadWrite
                                              : platform::files::DurableFile::Mode::kRead;
  const auto lock = access == Access::kUpdate ? platform::files::DurableFile::Lock::kExclusive
                                              : platform::files::DurableFile::Lock::kShared;
  // A new dictionary may be put in place (by rename) while this one waits for its lock: the
  // lock then holds a file that is no longer the dictionary, so open the new one and wait again.
  for (bool waited = false;;) {
    if (const int code = data_.Open(data_path, mode); code != 0) {
      return Problem(kDataFileName, "cannot open the dictionary data", code);
    }
    int code = data_.TakeLock(lock, false);
    if (code == EWOULDBLOCK) {
      if (note != nullptr && !waited) {
        *note << "waiting for another program to finish with " << data_path << "\n" << std::flush;
      }
      waited = true;
      code = data_.TakeLock(lock, true);
    }
    if (code != 0) {
      data_.Close();
      return Problem(kDataFileName, "cannot lock", code);
    }
    if (data_.IsAt(data_path)) {
      break;
    }
  }
  if (std::string problem = OpenEnvironment(index_path, access == Access::kRead);
      !problem.empty()) {
    Close();
    return problem;
  }
  if (access == Access::kRead) {
    if (const int begun = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &snapshot_); begun != 0) {
      snapshot_ = nullptr;
      Close();
      return LmdbProblem(index_path, "cannot read", begun);
    }
  }
  const int64_t size = data_.Size();
  if (size < record_count_ * static_cast<int64_t>(kRecordBytes)) {
    const std::string problem =
        Problem(kDataFileName,
                "damaged: " + std::to_string(size) + " bytes, where the index counts " +
                    std::to_string(record_count_) + " records of 66 bytes",
                0);
    Close();
    return problem;
  }
  return "";
}

std::string MainDictionary::OpenEnvironment(const std::string& index_path, bool read_only) {
  int code = mdb_env_create(&env_);
  if (code != 0) {
    env_ = nullptr;
    return LmdbProblem(index_path, "cannot open", code);
  }
  mdb_env_set_maxdbs(env_, 3);
  mdb_env_set_mapsize(env_, kMapBytes);
  code = mdb_env_open(env_, index_path.c_str(), MDB_NOSUBDIR | (read_only ? MDB_RDONLY : 0), 0664);
  if (code == EACCES && read_only) {
    // A folder the user may not write, such as the installed default dictionary's: no lock
    // file can be made there, and none is needed, since nobody writes a dictionary there.
    mdb_env_close(env_);
    if ((code = mdb_env_create(&env_)) != 0) {
      env_ = nullptr;
      return LmdbProblem(index_path, "cannot open", code);
    }
    mdb_env_set_maxdbs(env_, 3);
    mdb_env_set_mapsize(env_, kMapBytes);
    code = mdb_env_open(env_, index_path.c_str(), MDB_NOSUBDIR | MDB_RDONLY | MDB_NOLOCK, 0664);
  }
  if (code != 0) {
    return LmdbProblem(index_path, "cannot open the dictionary index", code);
  }
  MDB_txn* txn = nullptr;
  code = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn);
  if (code != 0) {
    return LmdbProblem(index_path, "cannot read", code);
  }
  std::string problem;
  if ((code = mdb_dbi_open(txn, "keys", 0, &keys_db_)) != 0 ||
      (code = mdb_dbi_open(txn, "free", 0, &free_db_)) != 0 ||
      (code = mdb_dbi_open(txn, "meta", 0, &meta_db_)) != 0) {
    problem = LmdbProblem(index_path, "not an English-to-Spanish dictionary index", code);
  } else {
    MDB_val key = Val(kFormatKey);
    MDB_val value;
    if (mdb_get(txn, meta_db_, &key, &value) != 0 || View(value) != kFormat) {
      problem = index_path + ": not an English-to-Spanish dictionary index of this version";
    } else {
      problem = ReadRecordCount(txn, meta_db_, index_path, &record_count_);
    }
  }
  // Committing a read-only transaction keeps the database handles open for later ones.
  if (problem.empty()) {
    mdb_txn_commit(txn);
  } else {
    mdb_txn_abort(txn);
  }
  return problem;
}

void MainDictionary::Close() {
  Abort();
  if (snapshot_ != nullptr) {
    mdb_txn_abort(snapshot_);
    snapshot_ = nullptr;
  }
  if (env_ != nullptr) {
    mdb_env_close(env_);
    env_ = nullptr;
  }
  data_.Close();
  record_count_ = 0;
}

std::string MainDictionary::ReadTail(int32_t record, std::string* tail) const {
  std::string bytes(kRecordBytes, '\0');
  if (const int code = data_.ReadAt(int64_t{record} * static_cast<int64_t>(kRecordBytes),
                                    bytes.data(), bytes.size());
      code != 0) {
    return Problem(kDataFileName, "cannot read record " + std::to_string(record), code);
  }
  const std::optional<std::string_view> read = TailOfRecord(bytes);
  if (!read) {
    return Problem(kDataFileName, "record " + std::to_string(record) + " is damaged", 0);
  }
  *tail = std::string(*read);
  return "";
}

std::string MainDictionary::Assemble(std::string_view key, int32_t record,
                                     std::string* entry_string) const {
  *entry_string = std::string(key);
  if (record == kNoRecord) {
    return "";
  }
  std::string tail;
  if (std::string problem = ReadTail(record, &tail); !problem.empty()) {
    return problem;
  }
  *entry_string += tail;
  return "";
}

int MainDictionary::ReadingTransaction(std::optional<ReadTransaction>* own, MDB_txn** txn) {
  // Inside a batch the batch's own changes count; a reader keeps one snapshot, which no update
  // can overtake while it holds its lock; otherwise the last commit.
  *txn = batch_ != nullptr ? batch_ : snapshot_;
  if (*txn != nullptr) {
    return 0;
  }
  own->emplace(env_);
  *txn = (*own)->get();
  return (*own)->code();
}

std::string MainDictionary::Find(std::string_view search_key, std::optional<StoredEntry>* found) {
  found->reset();
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  std::optional<ReadTransaction> read;
  MDB_txn* txn = nullptr;
  if (const int code = ReadingTransaction(&read, &txn); code != 0) {
    return LmdbProblem(index_path, "cannot read", code);
  }
  Cursor cursor(txn, keys_db_);
  if (cursor.code() != 0) {
    return LmdbProblem(index_path, "cannot read", cursor.code());
  }
  // LMDB refuses an empty key to search from; every key is not less than it.
  MDB_val key = Val(search_key);
  MDB_val value;
  int code =
      mdb_cursor_get(cursor.get(), &key, &value, search_key.empty() ? MDB_FIRST : MDB_SET_RANGE);
  if (code == MDB_NOTFOUND) {
    return "";
  }
  if (code != 0) {
    return LmdbProblem(index_path, "cannot read", code);
  }
  StoredEntry entry;
  entry.key = std::string(View(key));
  const std::optional<int32_t> record = RecordOfValue(View(value));
  if (!record) {
    return index_path + ": the record number of a key is damaged";
  }
  entry.record = *record;
  if (std::string problem = Assemble(entry.key, entry.record, &entry.entry_string);
      !problem.empty()) {
    return problem;
  }
  *found = std::move(entry);
  return "";
}

std::string MainDictionary::ForEach(const std::function<bool(const StoredEntry&)>& visit) {
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  std::optional<ReadTransaction> read;
  MDB_txn* txn = nullptr;
  if (const int code = ReadingTransaction(&read, &txn); code != 0) {
    return LmdbProblem(index_path, "cannot read", code);
  }
  Cursor cursor(txn, keys_db_);
  if (cursor.code() != 0) {
    return LmdbProblem(index_path, "cannot read", cursor.code());
  }
  MDB_val key;
  MDB_val value;
  for (int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_FIRST); code != MDB_NOTFOUND;
       code = mdb_cursor_get(cursor.get(), &key, &value, MDB_NEXT)) {
    if (code != 0) {
      return LmdbProblem(index_path, "cannot read", code);
    }
    StoredEntry entry;
    entry.key = std::string(View(key));
    const std::optional<int32_t> record = RecordOfValue(View(value));
    if (!record) {
      return index_path + ": the record number of a key is damaged";
    }
    entry.record = *record;
    if (std::string problem = Assemble(entry.key, entry.record, &entry.entry_string);
        !problem.empty()) {
      return problem;
    }
    if (!visit(entry)) {
      break;
    }
  }
  return "";
}

std::string MainDictionary::CountFree(int64_t* free_records) {
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  std::optional<ReadTransaction> read;
  MDB_txn* txn = nullptr;
  if (const int code = ReadingTransaction(&read, &txn); code != 0) {
    return LmdbProblem(index_path, "cannot read", code);
  }
  MDB_stat stat;
  if (const int code = mdb_stat(txn, free_db_, &stat); code != 0) {
    return LmdbProblem(index_path, "cannot read", code);
  }
  *free_records = static_cast<int64_t>(stat.ms_entries);
  return "";
}

std::string MainDictionary::Check(std::vector<std::string>* faults) {
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  std::vector<int> users(static_cast<size_t>(record_count_), 0);
  std::string previous_english;
  bool first = true;
  // Read faults of single entries are faults of the dictionary, not of the check.
  std::optional<ReadTransaction> read;
  MDB_txn* txn = nullptr;
  if (const int code = ReadingTransaction(&read, &txn); code != 0) {
    return LmdbProblem(index_path, "cannot read", code);
  }
  {
    Cursor cursor(txn, keys_db_);
    if (cursor.code() != 0) {
      return LmdbProblem(index_path, "cannot read", cursor.code());
    }
    MDB_val key;
    MDB_val value;
    for (int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_FIRST); code != MDB_NOTFOUND;
         code = mdb_cursor_get(cursor.get(), &key, &value, MDB_NEXT)) {
      if (code != 0) {
        return LmdbProblem(index_path, "cannot read", code);
      }
      const std::string_view key_bytes = View(key);
      const std::string shown = "key \"" + std::string(EnglishOfKey(key_bytes)) + "\"";
      const std::optional<int32_t> record = RecordOfValue(View(value));
      if (!record || *record < kNoRecord || *record >= record_count_) {
        faults->push_back(shown + ": record number out of range");
        continue;
      }
      std::string entry_string(key_bytes);
      if (*record != kNoRecord) {
        ++users[static_cast<size_t>(*record)];
        if (users[static_cast<size_t>(*record)] == 2) {
          faults->push_back(shown + ": record " + std::to_string(*record) +
                            " is used by another key too");
        }
        if (key_bytes.size() != kMaxKeyBytes) {
          faults->push_back(shown + ": a key with a record must be 48 bytes");
        }
        std::string tail;
        if (std::string problem = ReadTail(*record, &tail); !problem.empty()) {
          faults->push_back(shown + ": " + problem);
          continue;
        }
        entry_string += tail;
      }
      if (!ParseEntryString(entry_string)) {
        faults->push_back(shown + ": not a whole entry");
      }
      const std::string english(EnglishOfKey(key_bytes));
      if (!first && english == previous_english) {
        faults->push_back(shown + ": a second entry of the same English text");
      }
      previous_english = english;
      first = false;
    }
  }
  Cursor cursor(txn, free_db_);
  if (cursor.code() != 0) {
    return LmdbProblem(index_path, "cannot read", cursor.code());
  }
  MDB_val key;
  MDB_val value;
  for (int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_FIRST); code != MDB_NOTFOUND;
       code = mdb_cursor_get(cursor.get(), &key, &value, MDB_NEXT)) {
    if (code != 0) {
      return LmdbProblem(index_path, "cannot read", code);
    }
    const std::optional<int32_t> record = RecordOfFreeKey(View(key));
    if (!record || *record < 0 || *record >= record_count_) {
      faults->push_back("free list: record number out of range");
      continue;
    }
    if (users[static_cast<size_t>(*record)] > 0) {
      faults->push_back("free list: record " + std::to_string(*record) + " is in use");
    }
    users[static_cast<size_t>(*record)] = -1;
  }
  for (size_t record = 0; record < users.size(); ++record) {
    if (users[record] == 0) {
      faults->push_back("record " + std::to_string(record) + " is neither in use nor free");
    }
  }
  return "";
}

std::string MainDictionary::Begin() {
  if (access_ != Access::kUpdate || env_ == nullptr) {
    return JoinPath(dir_, kIndexFileName) + ": not open for updating";
  }
  if (batch_ != nullptr) {
    return "";
  }
  if (const int code = mdb_txn_begin(env_, nullptr, 0, &batch_); code != 0) {
    batch_ = nullptr;
    return LmdbProblem(JoinPath(dir_, kIndexFileName), "cannot start an update", code);
  }
  data_written_ = false;
  freed_in_batch_.clear();
  return "";
}

std::string MainDictionary::KeysOfWord(MDB_txn* txn, std::string_view english,
                                       std::vector<std::pair<std::string, int32_t>>* keys) {
  keys->clear();
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  Cursor cursor(txn, keys_db_);
  if (cursor.code() != 0) {
    return LmdbProblem(index_path, "cannot read", cursor.code());
  }
  // The first key not less than the English text is its first entry when it has one; its
  // other entries (a dictionary built elsewhere may hold several) follow it directly, since
  // they all begin with the text and 0x01.
  const std::string prefix = std::string(english) + kEnglishEnd;
  MDB_val key = Val(english);
  MDB_val value;
  for (int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_SET_RANGE); code != MDB_NOTFOUND;
       code = mdb_cursor_get(cursor.get(), &key, &value, MDB_NEXT)) {
    if (code != 0) {
      return LmdbProblem(index_path, "cannot read", code);
    }
    const std::string_view found = View(key);
    if (found.substr(0, prefix.size()) != prefix) {
      break;
    }
    const std::optional<int32_t> record = RecordOfValue(View(value));
    if (!record || *record < kNoRecord) {
      return index_path + ": the record number of a key is damaged";
    }
    keys->emplace_back(std::string(found), *record);
  }
  return "";
}

std::string MainDictionary::TakeRecord(MDB_txn* txn, int32_t* record) {
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  {
    Cursor cursor(txn, free_db_);
    if (cursor.code() != 0) {
      return LmdbProblem(index_path, "cannot read", cursor.code());
    }
    MDB_val key;
    MDB_val value;
    const int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_FIRST);
    if (code == 0) {
      const std::optional<int32_t> free_record = RecordOfFreeKey(View(key));
      if (!free_record) {
        return index_path + ": the free list is damaged";
      }
      *record = *free_record;
      if (const int del = mdb_cursor_del(cursor.get(), 0); del != 0) {
        return LmdbProblem(index_path, "cannot take a free record", del);
      }
      return "";
    }
    if (code != MDB_NOTFOUND) {
      return LmdbProblem(index_path, "cannot read", code);
    }
  }
  int64_t count = 0;
  if (std::string problem = ReadRecordCount(txn, meta_db_, index_path, &count); !problem.empty()) {
    return problem;
  }
  if (count >= INT32_MAX) {
    return Problem(kDataFileName, "full", 0);
  }
  *record = static_cast<int32_t>(count);
  MDB_val key = Val(kRecordsKey);
  const std::string new_count = RecordValue(static_cast<int32_t>(count + 1));
  MDB_val value = Val(new_count);
  if (const int code = mdb_put(txn, meta_db_, &key, &value, 0); code != 0) {
    return LmdbProblem(index_path, "cannot count a new record", code);
  }
  return "";
}

std::string MainDictionary::Store(const Entry& entry, Outcome* outcome) {
  if (std::string problem = EntryProblem(entry); !problem.empty()) {
    return problem;
  }
  if (std::string problem = Begin(); !problem.empty()) {
    return problem;
  }
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  const std::string entry_string = EntryString(entry);
  // One word's change is a transaction of its own inside the batch, so that a failure half
  // way leaves the word as it was.
  MDB_txn* txn = nullptr;
  if (const int code = mdb_txn_begin(env_, batch_, 0, &txn); code != 0) {
    return LmdbProblem(index_path, "cannot start a change", code);
  }
  auto fail = [&](std::string problem) {
    mdb_txn_abort(txn);
    return problem;
  };
  std::vector<std::pair<std::string, int32_t>> old_keys;
  if (std::string problem = KeysOfWord(txn, entry.english, &old_keys); !problem.empty()) {
    return fail(problem);
  }
  if (old_keys.size() == 1) {
    std::string old_entry;
    if (std::string problem = Assemble(old_keys[0].first, old_keys[0].second, &old_entry);
        problem.empty() && old_entry == entry_string) {
      *outcome = Outcome::kUnchanged;
      mdb_txn_abort(txn);
      return "";
    }
  }
  std::vector<int32_t> freed;
  for (const auto& [key_bytes, record] : old_keys) {
    MDB_val key = Val(key_bytes);
    if (const int code = mdb_del(txn, keys_db_, &key, nullptr); code != 0) {
      return fail(LmdbProblem(index_path, "cannot remove the old key", code));
    }
    if (record != kNoRecord) {
      freed.push_back(record);
    }
  }
  int32_t record = kNoRecord;
  const std::string_view tail = TailOf(entry_string);
  if (!tail.empty()) {
    if (std::string problem = TakeRecord(txn, &record); !problem.empty()) {
      return fail(problem);
    }
    const std::string bytes = DataRecord(tail);
    BeforeWrite();
    if (const int code = data_.WriteAt(int64_t{record} * static_cast<int64_t>(kRecordBytes),
                                       bytes.data(), bytes.size());
        code != 0) {
      return fail(Problem(kDataFileName, "cannot write record " + std::to_string(record), code));
    }
    data_written_ = true;
  }
  const std::string key_bytes(KeyOf(entry_string));
  MDB_val key = Val(key_bytes);
  const std::string record_value = RecordValue(record);
  MDB_val value = Val(record_value);
  if (const int code = mdb_put(txn, keys_db_, &key, &value, 0); code != 0) {
    return fail(LmdbProblem(index_path, "cannot add the key", code));
  }
  if (const int code = mdb_txn_commit(txn); code != 0) {
    return LmdbProblem(index_path, "cannot add the key", code);
  }
  freed_in_batch_.insert(freed_in_batch_.end(), freed.begin(), freed.end());
  *outcome = old_keys.empty() ? Outcome::kAdded : Outcome::kReplaced;
  return "";
}

std::string MainDictionary::Delete(std::string_view english, Outcome* outcome) {
  if (std::string problem = Begin(); !problem.empty()) {
    return problem;
  }
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  MDB_txn* txn = nullptr;
  if (const int code = mdb_txn_begin(env_, batch_, 0, &txn); code != 0) {
    return LmdbProblem(index_path, "cannot start a change", code);
  }
  std::vector<std::pair<std::string, int32_t>> old_keys;
  std::vector<int32_t> freed;
  if (english.empty()) {
    mdb_txn_abort(txn);
    return "the English text is empty";
  }
  if (std::string problem = KeysOfWord(txn, english, &old_keys); !problem.empty()) {
    mdb_txn_abort(txn);
    return problem;
  }
  for (const auto& [key_bytes, record] : old_keys) {
    MDB_val key = Val(key_bytes);
    if (const int code = mdb_del(txn, keys_db_, &key, nullptr); code != 0) {
      mdb_txn_abort(txn);
      return LmdbProblem(index_path, "cannot remove the key", code);
    }
    if (record != kNoRecord) {
      freed.push_back(record);
    }
  }
  if (const int code = mdb_txn_commit(txn); code != 0) {
    return LmdbProblem(index_path, "cannot remove the key", code);
  }
  freed_in_batch_.insert(freed_in_batch_.end(), freed.begin(), freed.end());
  *outcome = old_keys.empty() ? Outcome::kAbsent : Outcome::kDeleted;
  return "";
}

std::string MainDictionary::Commit() {
  if (batch_ == nullptr) {
    return "";
  }
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  // The records the batch's keys left become free in the commit that removes those keys, so
  // that no record is rewritten while a committed key still points at it.
  for (const int32_t record : freed_in_batch_) {
    const std::string free_key = FreeKey(record);
    MDB_val key = Val(free_key);
    MDB_val value = Val("");
    if (const int code = mdb_put(batch_, free_db_, &key, &value, 0); code != 0) {
      Abort();
      return LmdbProblem(index_path, "cannot free a record", code);
    }
  }
  // The new records must be on the disk before the keys that point at them.
  if (data_written_) {
    BeforeWrite();
    if (const int code = data_.Sync(); code != 0) {
      Abort();
      return Problem(kDataFileName, "cannot flush to the disk", code);
    }
  }
  int64_t count = 0;
  std::string problem = ReadRecordCount(batch_, meta_db_, index_path, &count);
  BeforeWrite();
  const int code = mdb_txn_commit(batch_);
  batch_ = nullptr;
  freed_in_batch_.clear();
  data_written_ = false;
  if (code != 0) {
    return LmdbProblem(index_path, "cannot save the changes", code);
  }
  if (problem.empty()) {
    record_count_ = count;
  }
  return problem;
}

void MainDictionary::Abort() {
  if (batch_ != nullptr) {
    mdb_txn_abort(batch_);
    batch_ = nullptr;
  }
  freed_in_batch_.clear();
  data_written_ = false;
}

std::string MainDictionary::Create(std::string_view dir, std::vector<Entry> entries) {
  std::vector<std::string> strings;
  strings.reserve(entries.size());
  for (const Entry& entry : entries) {
    if (std::string problem = EntryProblem(entry); !problem.empty()) {
      return entry.english + ": " + problem;
    }
    strings.push_back(EntryString(entry));
  }
  std::sort(strings.begin(), strings.end());
  for (size_t i = 1; i < strings.size(); ++i) {
    if (EnglishOfKey(strings[i]) == EnglishOfKey(strings[i - 1])) {
      return std::string(EnglishOfKey(strings[i])) + ": more than one entry";
    }
  }
  const std::string data_path = JoinPath(dir, kDataFileName);
  const std::string index_path = JoinPath(dir, kIndexFileName);
  const std::string new_data_path = data_path + ".new";
  const std::string new_index_path = index_path + ".new";
  const std::string new_lock_path = new_index_path + "-lock";
  for (const std::string& path : {new_data_path, new_index_path, new_lock_path}) {
    if (const int code = platform::files::RemoveFileDurably(path); code != 0) {
      return path + ": cannot remove: " + std::strerror(code);
    }
  }

  // The data records, in key order.
  std::string records;
  std::vector<int32_t> record_of(strings.size(), kNoRecord);
  int32_t record_count = 0;
  for (size_t i = 0; i < strings.size(); ++i) {
    const std::string_view tail = TailOf(strings[i]);
    if (!tail.empty()) {
      record_of[i] = record_count++;
      records += DataRecord(tail);
    }
  }
  {
    platform::files::DurableFile data;
    int code = data.Create(new_data_path);
    if (code == 0) {
      code = data.WriteAt(0, records.data(), records.size());
    }
    if (code == 0) {
      code = data.Sync();
    }
    if (code != 0) {
      platform::files::RemoveFileDurably(new_data_path);
      return new_data_path + ": cannot write: " + std::strerror(code);
    }
  }

  // The index, filled in key order.
  MDB_env* env = nullptr;
  int code = mdb_env_create(&env);
  std::string problem;
  if (code == 0) {
    mdb_env_set_maxdbs(env, 3);
    mdb_env_set_mapsize(env, kMapBytes);
    code = mdb_env_open(env, new_index_path.c_str(), MDB_NOSUBDIR, 0664);
  }
  MDB_txn* txn = nullptr;
  if (code == 0) {
    code = mdb_txn_begin(env, nullptr, 0, &txn);
  }
  if (code == 0) {
    MDB_dbi keys;
    MDB_dbi free_list;
    MDB_dbi meta;
    if ((code = mdb_dbi_open(txn, "keys", MDB_CREATE, &keys)) == 0 &&
        (code = mdb_dbi_open(txn, "free", MDB_CREATE, &free_list)) == 0 &&
        (code = mdb_dbi_open(txn, "meta", MDB_CREATE, &meta)) == 0) {
      for (size_t i = 0; i < strings.size() && code == 0; ++i) {
        MDB_val key = Val(KeyOf(strings[i]));
        const std::string record_value = RecordValue(record_of[i]);
        MDB_val value = Val(record_value);
        code = mdb_put(txn, keys, &key, &value, MDB_APPEND);
      }
      MDB_val format_key = Val(kFormatKey);
      MDB_val format_value = Val(kFormat);
      if (code == 0) {
        code = mdb_put(txn, meta, &format_key, &format_value, 0);
      }
      MDB_val records_key = Val(kRecordsKey);
      const std::string count_value = RecordValue(record_count);
      MDB_val records_value = Val(count_value);
      if (code == 0) {
        code = mdb_put(txn, meta, &records_key, &records_value, 0);
      }
    }
    if (code == 0) {
      code = mdb_txn_commit(txn);
    } else {
      mdb_txn_abort(txn);
    }
  }
  if (env != nullptr) {
    mdb_env_close(env);
  }
  platform::files::RemoveFileDurably(new_lock_path);
  if (code != 0) {
    platform::files::RemoveFileDurably(new_data_path);
    platform::files::RemoveFileDurably(new_index_path);
    return LmdbProblem(new_index_path, "cannot write", code);
  }

  // Into place, holding off every other program that uses the old dictionary. The old index
  // goes first: a data file without an index is refused, where a new data file under the old
  // index would mix the entries of both.
  platform::files::DurableFile old_data;
  if (old_data.Open(data_path, platform::files::DurableFile::Mode::kRead) == 0) {
    old_data.TakeLock(platform::files::DurableFile::Lock::kExclusive, true);
  }
  if ((code = platform::files::RemoveFileDurably(index_path)) != 0 ||
      (code = platform::files::RenameFileDurably(new_data_path, data_path)) != 0 ||
      (code = platform::files::RenameFileDurably(new_index_path, index_path)) != 0) {
    return index_path + ": cannot put the new dictionary in place: " + std::strerror(code);
  }
  return "";
}

}  // namespace updater
