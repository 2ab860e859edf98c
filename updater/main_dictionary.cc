#include "updater/main_dictionary.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <set>
#include <utility>

#include <lmdb.h>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/random_access_file.h"

namespace updater {
namespace {

constexpr char kFormat[] = "BREVODIC 1";
constexpr char kFormatKey[] = "format";
constexpr char kRecordsKey[] = "records";
constexpr char kUpdatedKey[] = "updated";  // "yes" once an update has changed a word
constexpr char kAppliedKey[] = "applied";  // the change files applied, one line each
constexpr size_t kAppliedKept = 32;        // the most recent ones
constexpr size_t kMapBytes = size_t{1} << 30;  // room for far more than any dictionary here
constexpr int32_t kNoRecord = -1;
// No lock file beside the index: every program takes the lock on "BREVODIC.DAT" first (shared to
// read, exclusive to update), which keeps readers and the writer apart as LMDB's own lock would,
// and a lock file would be one more file written under a name nobody gave.
constexpr unsigned kEnvFlags = MDB_NOSUBDIR | MDB_NOLOCK;

// Borrows the bytes without copying them, so the string behind the view must live until the LMDB
// call is done. That is why callers put a RecordValue or FreeKey result in a named string first.
// The const_cast is there because MDB_val has no const pointer.
MDB_val Val(std::string_view bytes) {
  return MDB_val{bytes.size(), const_cast<char*>(bytes.data())};
}
// The view points into memory that LMDB owns and is valid until the transaction ends or, in a
// write transaction, until the next change. Whatever has to last longer is copied into a
// std::string.
std::string_view View(const MDB_val& val) {
  return std::string_view(static_cast<const char*>(val.mv_data), val.mv_size);
}

// Record numbers as index values: four bytes, little-endian, two's complement.
std::string RecordValue(int32_t record) {
  // The shifts are done on the unsigned value so that negative numbers are well defined. Record
  // 258 (0x102) becomes the bytes 02 01 00 00.
  const auto bits = static_cast<uint32_t>(record);
  return std::string{static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
                     static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24 & 0xFF)};
}
// Reverses RecordValue, starting from the last byte, which is the highest. A value of any other
// length than four gives nullopt, which callers report as damage. The range is not checked here:
// negative numbers come back as they are.
std::optional<int32_t> RecordOfValue(std::string_view value) {
  if (value.size() != 4) {
    return std::nullopt;
  }
  uint32_t bits = 0;
  for (int i = 3; i >= 0; --i) {
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and
    // overwrite the higher bits.
    bits = bits << 8 | static_cast<unsigned char>(value[static_cast<size_t>(i)]);
  }
  return static_cast<int32_t>(bits);
}
// Free record numbers as keys: four bytes, big-endian, so that key order is number order.
std::string FreeKey(int32_t record) {
  // LMDB compares keys byte by byte from the front. Record 2 is 00 00 00 02 and record 256 is 00
  // 00 01 00, so 2 sorts first; with the byte order of RecordValue, 256 would come before it.
  // TakeRecord relies on this to get the lowest free number with MDB_FIRST.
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

// An empty directory and "." both give the bare name, so messages show "BREVODIC.DAT" without a
// "./" in front. A slash is added only when the directory does not already end in one.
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

// For codes returned by LMDB calls. mdb_strerror knows both LMDB's own negative codes and the
// system's errno values, whereas MainDictionary::Problem uses strerror and suits the file calls.
std::string LmdbProblem(std::string_view path, std::string_view what, int code) {
  return std::string(path) + ": " + std::string(what) + ": " + mdb_strerror(code);
}

// LMDB's own codes are negative; the others are the system's.
platform::Status LmdbFailure(std::string_view path, std::string_view what, int code) {
  return platform::Status::Error(code > 0 ? code : 0, LmdbProblem(path, what, code));
}

// LMDB reports a write that the disk took only in part as EIO; on a full disk that is what a
// write does, and the user is owed the reason: ENOSPC when the file system of `path` has no
// room left (less than a page for each of a few writes), else `code` as it was.
int WriteError(const std::string& path, int code) {
  if (code != EIO) {
    return code;
  }
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  if (const std::optional<uint64_t> room = platform::files::AvailableBytes(dir);
      room && *room < 64 * 1024) {
    return ENOSPC;
  }
  return code;
}

}  // namespace

// A read-only transaction that ends with its scope.
class ReadTransaction {
 public:
  // The constructor cannot return a failure, so it keeps the code; check code() before using
  // get(). The destructor aborts only a transaction that did begin. For a read-only transaction
  // aborting loses nothing, it just gives up the snapshot.
  explicit ReadTransaction(MDB_env* env) { code_ = mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn_); }
  ~ReadTransaction() {
    if (code_ == 0) {
      mdb_txn_abort(txn_);
    }
  }
  // A copy would abort the same transaction a second time. ReadingTransaction therefore builds the
  // object in place with optional::emplace.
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
  // A cursor must not outlive a write transaction, because LMDB closes that transaction's cursors
  // when it ends and the destructor would close this one again. Declare it after the
  // ReadTransaction it uses, so that it is destroyed first, or in a scope that ends before the
  // commit or abort.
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

// Reads the count as the given transaction sees it: inside a batch this includes records the batch
// has added, while record_count_ still holds the last committed number.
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


// The pages of the index as LMDB lays them out (its file format, version 1, 64-bit): a page
// header of 16 bytes (page number, 2 bytes unused, flags, then the two ends of the free space,
// or an overflow run's page count), the node offsets after it; a node is 8 bytes (data size or
// child page number, flags, key size) followed by its key and its data.
namespace page_format {
constexpr size_t kHeader = 16;
constexpr size_t kNode = 8;
constexpr uint16_t kBranch = 0x01;
constexpr uint16_t kLeaf = 0x02;
constexpr uint16_t kOverflow = 0x04;
constexpr uint16_t kBigData = 0x01;  // node flags: the data is on overflow pages
constexpr uint16_t kSubData = 0x02;  // the data is the record of a named database
constexpr size_t kDbRecord = 48;     // flags, depth, page counts, entries, root
constexpr size_t kMetaDbs = kHeader + 24;
constexpr size_t kMetaLastPage = kMetaDbs + 2 * kDbRecord;
constexpr size_t kMetaTxn = kMetaLastPage + 8;
constexpr uint32_t kMagic = 0xBEEFC0DE;
constexpr uint64_t kNoPage = ~uint64_t{0};

template <typename T>
T Read(const std::string& bytes, size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}
}  // namespace page_format

// Checks every page that the index's trees reach, without LMDB: each in the file and reached
// once, numbered as it lies, of the kind its place calls for, its nodes inside it; overflow runs
// inside the file. LMDB itself reads page headers and node offsets as they stand, so a page that
// passes here is one it can read and copy for writing. Adds the pages reached to `*used`.
std::string CheckPages(platform::files::RandomAccessFile& file, size_t page_size,
                       uint64_t last_page, std::vector<bool>* used) {
  namespace pf = page_format;
  std::string page(page_size, '\0');
  auto load = [&](uint64_t number) {
    return file.ReadAt(static_cast<int64_t>(number * page_size),
                       reinterpret_cast<unsigned char*>(page.data()),
                       page_size) == static_cast<ssize_t>(page_size);
  };
  // The newer of the two meta pages is the one in force, as LMDB takes it.
  std::string meta;
  uint64_t newest = 0;
  for (uint64_t number : {uint64_t{0}, uint64_t{1}}) {
    if (!load(number) || pf::Read<uint32_t>(page, pf::kHeader) != pf::kMagic) {
      return "meta page " + std::to_string(number) + " is damaged";
    }
    const uint64_t txn = pf::Read<uint64_t>(page, pf::kMetaTxn);
    if (meta.empty() || txn > newest) {
      meta = page;
      newest = txn;
    }
  }
  if (pf::Read<uint64_t>(meta, pf::kMetaLastPage) != last_page) {
    return "the meta page is damaged";
  }
  used->assign(last_page + 1, false);
  (*used)[0] = (*used)[1] = true;
  struct Pending {
    uint64_t number;
    int depth;       // levels still to go; 1: a leaf
    bool databases;  // a page of the list of databases, whose leaves name more trees
    size_t tree;
  };
  // Per tree: what its record counts (branch, leaf and overflow pages, entries), and what the
  // walk found. A changed count of nodes leaves a page well formed but loses entries.
  struct Counts {
    uint64_t expected[4];
    uint64_t found[4] = {0, 0, 0, 0};
  };
  std::vector<Counts> trees;
  std::vector<Pending> pending;
  auto add_tree = [&](const std::string& bytes, size_t record, bool databases) -> std::string {
    const uint16_t depth = pf::Read<uint16_t>(bytes, record + 6);
    const uint64_t root = pf::Read<uint64_t>(bytes, record + 40);
    Counts counts;
    for (size_t i = 0; i < 4; ++i) {
      counts.expected[i] = pf::Read<uint64_t>(bytes, record + 8 + 8 * i);
    }
    trees.push_back(counts);
    if (root == pf::kNoPage) {
      return "";
    }
    if (depth < 1 || depth > 64) {
      return "a tree's depth is damaged";
    }
    pending.push_back({root, depth, databases, trees.size() - 1});
    return "";
  };
  for (const bool databases : {false, true}) {
    if (std::string fault = add_tree(meta, pf::kMetaDbs + (databases ? pf::kDbRecord : 0),
                                     databases);
        !fault.empty()) {
      return fault;
    }
  }
  auto claim = [&](uint64_t number) {
    if (number < 2 || number > last_page || (*used)[number]) {
      return false;
    }
    (*used)[number] = true;
    return true;
  };
  while (!pending.empty()) {
    const Pending at = pending.back();
    pending.pop_back();
    const std::string where = "page " + std::to_string(at.number);
    if (!claim(at.number) || !load(at.number)) {
      return where + ": reached twice or outside the file";
    }
    const uint16_t flags = pf::Read<uint16_t>(page, 10);
    const uint16_t lower = pf::Read<uint16_t>(page, 12);
    const uint16_t upper = pf::Read<uint16_t>(page, 14);
    if (pf::Read<uint64_t>(page, 0) != at.number ||
        flags != (at.depth == 1 ? pf::kLeaf : pf::kBranch) || lower < pf::kHeader + 2 ||
        (lower - pf::kHeader) % 2 != 0 || lower > upper || upper > page_size) {
      return where + ": its header is damaged";
    }
    const size_t nodes = (lower - pf::kHeader) / 2;
    uint64_t* found = trees[at.tree].found;
    ++found[at.depth > 1 ? 0 : 1];
    if (at.depth == 1) {
      found[3] += nodes;
    }
    for (size_t i = 0; i < nodes; ++i) {
      const size_t node = pf::Read<uint16_t>(page, pf::kHeader + 2 * i);
      if (node < upper || node + pf::kNode > page_size) {
        return where + ": a node lies outside it";
      }
      const uint16_t lo = pf::Read<uint16_t>(page, node);
      const uint16_t hi = pf::Read<uint16_t>(page, node + 2);
      const uint16_t node_flags = pf::Read<uint16_t>(page, node + 4);
      const size_t key_size = pf::Read<uint16_t>(page, node + 6);
      const size_t data = node + pf::kNode + key_size;
      if (data > page_size) {
        return where + ": a key runs past its end";
      }
      if (at.depth > 1) {
        const uint64_t child = lo | uint64_t{hi} << 16 | uint64_t{node_flags} << 32;
        pending.push_back({child, at.depth - 1, at.databases, at.tree});
        continue;
      }
      const size_t data_size = lo | size_t{hi} << 16;
      if (node_flags == pf::kBigData) {
        if (data + 8 > page_size) {
          return where + ": a node runs past its end";
        }
        const uint64_t first = pf::Read<uint64_t>(page, data);
        std::string run(page_size, '\0');
        if (first < 2 || first > last_page ||
            file.ReadAt(static_cast<int64_t>(first * page_size),
                        reinterpret_cast<unsigned char*>(run.data()),
                        page_size) != static_cast<ssize_t>(page_size)) {
          return where + ": an overflow page is outside the file";
        }
        const uint32_t count = pf::Read<uint32_t>(run, 12);
        if (pf::Read<uint64_t>(run, 0) != first || pf::Read<uint16_t>(run, 10) != pf::kOverflow ||
            count < 1 || first + count - 1 > last_page ||
            uint64_t{count} * page_size < data_size + pf::kHeader) {
          return "page " + std::to_string(first) + ": its overflow header is damaged";
        }
        for (uint64_t number = first; number < first + count; ++number) {
          if (!claim(number)) {
            return "page " + std::to_string(number) + ": reached twice";
          }
        }
        found[2] += count;
      } else if (node_flags == pf::kSubData && at.databases) {
        if (data_size != pf::kDbRecord || data + data_size > page_size) {
          return where + ": a database record is damaged";
        }
        if (std::string fault = add_tree(page, data, false); !fault.empty()) {
          return fault;
        }
      } else if (node_flags != 0 || data + data_size > page_size) {
        return where + ": a node runs past its end";
      }
    }
  }
  for (const Counts& counts : trees) {
    if (!std::equal(counts.expected, counts.expected + 4, counts.found)) {
      return "a tree holds other pages or entries than it counts";
    }
  }
  return "";
}

// Walks every page of the index as LMDB reads it and checks what this program relies on: the
// file as long as its pages, every database readable to its end, every key after the one before
// it, every record number a key or the free list holds within the count, LMDB's own lists of
// free pages well formed. With `as_update`, every page is also copied for writing, as an update
// does to the pages it changes (in a transaction that is never committed: nothing is written).
// Returns "" or the fault. Runs in a child process (VerifyIndex): on a damaged file LMDB may
// crash.
std::string WalkIndex(const std::string& index_path, bool as_update, int64_t data_records) {
  MDB_env* env = nullptr;
  if (mdb_env_create(&env) != 0) {
    return "cannot be opened";
  }
  mdb_env_set_maxdbs(env, 3);
  mdb_env_set_mapsize(env, kMapBytes);
  // The size is checked before any page is touched: past the end lies a bus error.
  const std::optional<platform::files::FileInfo> file = platform::files::Examine(index_path);
  if (!file) {
    return "cannot be examined";
  }
  int code = mdb_env_open(env, index_path.c_str(), kEnvFlags | MDB_RDONLY, 0664);
  if (code != 0) {
    return std::string("not an index: ") + mdb_strerror(code);
  }
  MDB_envinfo info;
  MDB_stat stat;
  if (mdb_env_info(env, &info) != 0 || mdb_env_stat(env, &stat) != 0) {
    return "cannot be examined";
  }
  const uint64_t last_page = info.me_last_pgno;
  const uint64_t needed = (last_page + 1) * stat.ms_psize;
  if (file->size_bytes < needed) {
    return "cut short: " + std::to_string(file->size_bytes) + " bytes, where its pages take " +
           std::to_string(needed);
  }
  std::vector<bool> used;
  {
    platform::files::RandomAccessFile pages;
    if (!pages.Open(index_path, platform::files::RandomAccessFile::Access::kRead).ok()) {
      return "cannot be read";
    }
    std::string fault = CheckPages(pages, stat.ms_psize, last_page, &used);
    pages.Close();
    if (!fault.empty()) {
      return fault;
    }
  }
  // Returns "" or the fault; the transaction is left to the end of the process.
  auto walk_all = [&](bool writing) -> std::string {
    MDB_txn* txn = nullptr;
    if ((code = mdb_txn_begin(env, nullptr, writing ? 0 : MDB_RDONLY, &txn)) != 0) {
      return std::string("cannot be read: ") + mdb_strerror(code);
    }
    MDB_dbi main = 0;
    MDB_dbi keys = 0;
    MDB_dbi free_list = 0;
    MDB_dbi meta = 0;
    if ((code = mdb_dbi_open(txn, nullptr, 0, &main)) != 0 ||
        (code = mdb_dbi_open(txn, "keys", 0, &keys)) != 0 ||
        (code = mdb_dbi_open(txn, "free", 0, &free_list)) != 0 ||
        (code = mdb_dbi_open(txn, "meta", 0, &meta)) != 0) {
      return std::string("a database is missing: ") + mdb_strerror(code);
    }
    int64_t count = 0;
    if (std::string problem = ReadRecordCount(txn, meta, index_path, &count); !problem.empty()) {
      return "the record count is missing or damaged";
    }
    // A count the data file cannot hold is refused by the caller with its own words; the record
    // numbers are then not worth tracking (nor a hostile count's memory).
    if (count > data_records) {
      return std::string();
    }
    std::vector<char> in_use(static_cast<size_t>(count), 0);
    // Database 0 is LMDB's own list of free pages, which every update reads.
    struct Walk {
      MDB_dbi dbi;
      const char* name;
    };
    // LMDB lets only a reader walk its own list.
    std::vector<Walk> walks = {{main, "list of databases"}, {keys, "keys"},
                               {free_list, "free list"}, {meta, "meta"}};
    if (!writing) {
      walks.insert(walks.begin(), Walk{0, "page list"});
    }
    for (const Walk& walk : walks) {
      MDB_cursor* cursor = nullptr;
      if ((code = mdb_cursor_open(txn, walk.dbi, &cursor)) != 0) {
        return std::string(walk.name) + ": " + mdb_strerror(code);
      }
      std::string previous;
      bool first = true;
      volatile unsigned char touched = 0;  // every byte read, so that overflow pages are reached
      MDB_val key;
      MDB_val value;
      for (code = mdb_cursor_get(cursor, &key, &value, MDB_FIRST); code == 0;
           code = mdb_cursor_get(cursor, &key, &value, MDB_NEXT)) {
        const std::string_view key_bytes = View(key);
        const std::string_view value_bytes = View(value);
        for (const char c : value_bytes) {
          touched = touched ^ static_cast<unsigned char>(c);
        }
        if (walk.dbi != 0 && !first && key_bytes <= std::string_view(previous)) {
          return std::string(walk.name) + ": the keys are out of order";
        }
        if (walk.dbi == 0) {
          // A list of page numbers: its length, then that many numbers, highest first.
          size_t listed = 0;
          if (value_bytes.size() < sizeof listed ||
              (std::memcpy(&listed, value_bytes.data(), sizeof listed),
               value_bytes.size() != (listed + 1) * sizeof listed)) {
            return "a list of free pages is damaged";
          }
          size_t before = SIZE_MAX;
          for (size_t i = 1; i <= listed; ++i) {
            size_t page = 0;
            std::memcpy(&page, value_bytes.data() + i * sizeof page, sizeof page);
            if (page < 2 || page > last_page || page >= before || used[page]) {
              return "a list of free pages is damaged";
            }
            before = page;
          }
        }
        if (writing && walk.dbi != main) {
          // The same value put back: LMDB copies every page on the way to the key for writing.
          MDB_val same = value;
          if ((code = mdb_cursor_put(cursor, &key, &same, MDB_CURRENT)) != 0) {
            return std::string(walk.name) + ": " + mdb_strerror(code);
          }
        }
        if (walk.dbi == keys) {
          const std::optional<int32_t> record = RecordOfValue(value_bytes);
          if (!record || *record < kNoRecord || *record >= count) {
            return "key \"" + std::string(EnglishOfKey(key_bytes)) + "\": record number " +
                   (record ? std::to_string(*record) : "damaged") + " out of range";
          }
          if (*record != kNoRecord &&
              std::exchange(in_use[static_cast<size_t>(*record)], char{1}) != 0) {
            return "record " + std::to_string(*record) + " is used by two keys";
          }
          // A key is a whole entry, or the first 48 bytes of one whose tail is in a record.
          if (*record == kNoRecord ? !ParseEntryString(key_bytes)
                                   : key_bytes.size() != kMaxKeyBytes) {
            return "key \"" + std::string(EnglishOfKey(key_bytes)) + "\": not a whole entry";
          }
        }
        if (walk.dbi == free_list) {
          const std::optional<int32_t> record = RecordOfFreeKey(key_bytes);
          if (!record || *record < 0 || *record >= count) {
            return "free list: record number out of range";
          }
          if (std::exchange(in_use[static_cast<size_t>(*record)], char{1}) != 0) {
            return "record " + std::to_string(*record) + " is both free and in use";
          }
        }
        previous.assign(key_bytes);
        first = false;
      }
      mdb_cursor_close(cursor);
      if (code != MDB_NOTFOUND) {
        return std::string(walk.name) + ": " + mdb_strerror(code);
      }
    }
    mdb_txn_abort(txn);
    return "";
  };
  if (std::string fault = walk_all(false); !fault.empty()) {
    return fault;
  }
  if (!as_update) {
    mdb_env_close(env);
    return "";
  }
  if (as_update) {
    // The same file once more, for writing; the read-only look above came first so that a cut
    // file is never opened for writing.
    mdb_env_close(env);
    if (mdb_env_create(&env) != 0) {
      return "cannot be opened";
    }
    mdb_env_set_maxdbs(env, 3);
    mdb_env_set_mapsize(env, kMapBytes);
    if ((code = mdb_env_open(env, index_path.c_str(), kEnvFlags, 0664)) != 0) {
      return std::string("not an index: ") + mdb_strerror(code);
    }
  }
  std::string fault = walk_all(true);
  mdb_env_close(env);
  return fault;
}

// LMDB trusts its file: a page number past the end of a cut file is a bus error, one changed
// byte in a page a wild read or an assertion. So before this process lets LMDB at the index, a
// child process walks it (WalkIndex), for an update also the way an update writes; a child that
// crashes, or finds a fault, means a damaged index. Returns "" or the fault.
std::string VerifyIndex(const std::string& index_path, bool as_update, int64_t data_records) {
  platform::process::IsolatedOutcome outcome;
  if (!platform::process::RunIsolated(
          [&] { return WalkIndex(index_path, as_update, data_records); }, &outcome)) {
    return std::string("cannot be verified: ") + std::strerror(errno);
  }
  if (outcome.succeeded) {
    return "";
  }
  std::string fault = outcome.answer;
  if (fault.empty()) {
    fault = outcome.signal != 0 ? "a page of it cannot be read (" +
                                      std::string(strsignal(outcome.signal)) + " in LMDB)"
                                : "cannot be verified";
  }
  return fault;
}
}  // namespace

platform::Status MainDictionary::Problem(std::string_view file, std::string_view what,
                                         int code) const {
  std::string text = JoinPath(dir_, file) + ": " + std::string(what);
  if (code != 0) {
    text += ": ";
    text += std::strerror(code);
  }
  return platform::Status::Error(code, std::move(text));
}

platform::Status MainDictionary::Open(std::string_view dir, Access access, std::ostream* note,
                                      bool wait) {
  Close();
  dir_ = std::string(dir);
  access_ = access;
  const std::string data_path = JoinPath(dir, kDataFileName);
  const std::string index_path = JoinPath(dir, kIndexFileName);
  // Both files must be there before LMDB sees the index: its open would create an empty one,
  // which a later look at the time stamps would take for an applied update.
  const platform::Result<platform::files::FileIdentity> identity =
      platform::files::IdentifyFile(index_path);
  if (!identity.ok()) {
    return Problem(kIndexFileName, "cannot open the dictionary index", identity.status().code());
  }
  if (identity->size_bytes == 0) {
    return Problem(kIndexFileName, "empty, not a dictionary index", 0);
  }
  if (access == Access::kUpdate) {
    for (const char* name : {kDataFileName, kIndexFileName}) {
      if (const platform::Status writable = platform::files::CheckWriteTarget(
              platform::files::ResolveDosPath(JoinPath(dir, name)));
          !writable.ok()) {
        return Problem(name, "not updated: " + platform::files::WriteErrorText(writable.code()), 0);
      }
    }
  }
  const auto mode = access == Access::kUpdate ? platform::files::DurableFile::Mode::kReadWrite
                                              : platform::files::DurableFile::Mode::kRead;
  const auto lock = access == Access::kUpdate ? platform::files::DurableFile::Lock::kExclusive
                                              : platform::files::DurableFile::Lock::kShared;
  // A new dictionary may be put in place (by rename) while this one waits for its lock: the
  // lock then holds a file that is no longer the dictionary, so open the new one and wait again.
  for (bool waited = false;;) {
    if (const platform::Status opened = data_.Open(data_path, mode); !opened.ok()) {
      return Problem(kDataFileName, "cannot open the dictionary data", opened.code());
    }
    int code = data_.TakeLock(lock, false).code();
    if (code == EWOULDBLOCK && !wait) {
      data_.Close();
      return platform::Status::Error(EWOULDBLOCK, kBusy);
    }
    if (code == EWOULDBLOCK) {
      if (note != nullptr && !waited) {
        *note << "waiting for another program to finish with " << data_path << "\n" << std::flush;
      }
      waited = true;
      code = data_.TakeLock(lock, true).code();
    }
    if (code != 0) {
      data_.Close();
      return Problem(kDataFileName, "cannot lock", code);
    }
    if (data_.IsAt(data_path)) {
      break;
    }
  }
  const platform::Result<int64_t> data_size = data_.Size();
  if (!data_size.ok()) {
    Close();
    return data_size.status();
  }
  const int64_t data_records = *data_size / static_cast<int64_t>(kRecordBytes);
  if (std::string fault = VerifyIndex(index_path, access == Access::kUpdate, data_records);
      !fault.empty()) {
    Close();
    return platform::Status::Failure(index_path + ": damaged, not used: " + fault +
                                     " (build the dictionary again, or put back a copy)");
  }
  if (platform::Status problem = OpenEnvironment(index_path, access == Access::kRead);
      !problem.ok()) {
    Close();
    return problem;
  }
  if (access == Access::kRead) {
    if (const int begun = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &snapshot_); begun != 0) {
      snapshot_ = nullptr;
      Close();
      return LmdbFailure(index_path, "cannot read", begun);
    }
  }
  const platform::Result<int64_t> sized = data_.Size();
  if (!sized.ok()) {
    Close();
    return sized.status();
  }
  const int64_t size = *sized;
  if (size < record_count_ * static_cast<int64_t>(kRecordBytes)) {
    const platform::Status problem =
        Problem(kDataFileName,
                "damaged: " + std::to_string(size) + " bytes, where the index counts " +
                    std::to_string(record_count_) + " records of 66 bytes",
                0);
    Close();
    return problem;
  }
  return platform::Status::Ok();
}

platform::Status MainDictionary::OpenEnvironment(const std::string& index_path, bool read_only) {
  int code = mdb_env_create(&env_);
  if (code != 0) {
    env_ = nullptr;
    return LmdbFailure(index_path, "cannot open", code);
  }
  mdb_env_set_maxdbs(env_, 3);
  mdb_env_set_mapsize(env_, kMapBytes);
  code = mdb_env_open(env_, index_path.c_str(), kEnvFlags | (read_only ? MDB_RDONLY : 0), 0664);
  if (code != 0) {
    return LmdbFailure(index_path, "cannot open the dictionary index", code);
  }
  MDB_txn* txn = nullptr;
  code = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn);
  if (code != 0) {
    return LmdbFailure(index_path, "cannot read", code);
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
  return problem.empty() ? platform::Status::Ok() : platform::Status::Failure(problem);
}

// Transactions must end before their environment is closed, so the batch and the snapshot go
// first. The data file carries the lock and is closed last, which keeps other programs out until
// the index is closed too. May be called in any state, also after an Open that failed half way; an
// open batch is dropped, not saved.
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

platform::Status MainDictionary::ReadTail(int32_t record, std::string* tail) const {
  // Inside a batch the count grows with every record taken; KeysOfWord checked against it.
  if (record < 0 || (batch_ == nullptr && record >= record_count_)) {
    return Problem(kDataFileName,
                   "record number " + std::to_string(record) + " out of range (the index counts " +
                       std::to_string(record_count_) + ")",
                   0);
  }
  std::string bytes(kRecordBytes, '\0');
  if (const platform::Status read = data_.ReadAt(
          int64_t{record} * static_cast<int64_t>(kRecordBytes), bytes.data(), bytes.size());
      !read.ok()) {
    return Problem(kDataFileName, "cannot read record " + std::to_string(record), read.code());
  }
  const std::optional<std::string_view> read = TailOfRecord(bytes);
  if (!read) {
    return Problem(kDataFileName, "record " + std::to_string(record) + " is damaged", 0);
  }
  *tail = std::string(*read);
  return platform::Status::Ok();
}

platform::Status MainDictionary::Assemble(std::string_view key, int32_t record,
                                          std::string* entry_string) const {
  *entry_string = std::string(key);
  if (record == kNoRecord) {
    return platform::Status::Ok();
  }
  std::string tail;
  if (platform::Status problem = ReadTail(record, &tail); !problem.ok()) {
    return problem;
  }
  *entry_string += tail;
  // A reader never hands on a damaged entry as one (`mivdic dump --check` lists them all).
  if (!ParseEntryString(*entry_string)) {
    return Problem(kDataFileName,
                   "record " + std::to_string(record) + " does not complete its entry \"" +
                       std::string(EnglishOfKey(key)) + "\"",
                   0);
  }
  return platform::Status::Ok();
}

// Picks the transaction to read from and returns an LMDB code, 0 when txn can be used. A
// transaction started here belongs to own, so the caller must keep own alive as long as it uses
// txn; a batch or snapshot stays the dictionary's and is not ended by the caller.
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

platform::Status MainDictionary::Find(std::string_view search_key,
                                      std::optional<StoredEntry>* found) {
  found->reset();
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  std::optional<ReadTransaction> read;
  MDB_txn* txn = nullptr;
  if (const int code = ReadingTransaction(&read, &txn); code != 0) {
    return LmdbFailure(index_path, "cannot read", code);
  }
  Cursor cursor(txn, keys_db_);
  if (cursor.code() != 0) {
    return LmdbFailure(index_path, "cannot read", cursor.code());
  }
  // LMDB refuses an empty key to search from; every key is not less than it.
  MDB_val key = Val(search_key);
  MDB_val value;
  int code =
      mdb_cursor_get(cursor.get(), &key, &value, search_key.empty() ? MDB_FIRST : MDB_SET_RANGE);
  if (code == MDB_NOTFOUND) {
    return platform::Status::Ok();
  }
  if (code != 0) {
    return LmdbFailure(index_path, "cannot read", code);
  }
  StoredEntry entry;
  entry.key = std::string(View(key));
  const std::optional<int32_t> record = RecordOfValue(View(value));
  if (!record) {
    return platform::Status::Failure(index_path + ": the record number of a key is damaged");
  }
  entry.record = *record;
  if (platform::Status problem = Assemble(entry.key, entry.record, &entry.entry_string);
      !problem.ok()) {
    return problem;
  }
  *found = std::move(entry);
  return platform::Status::Ok();
}

platform::Status MainDictionary::ForEach(const std::function<bool(const StoredEntry&)>& visit) {
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  std::optional<ReadTransaction> read;
  MDB_txn* txn = nullptr;
  if (const int code = ReadingTransaction(&read, &txn); code != 0) {
    return LmdbFailure(index_path, "cannot read", code);
  }
  Cursor cursor(txn, keys_db_);
  if (cursor.code() != 0) {
    return LmdbFailure(index_path, "cannot read", cursor.code());
  }
  MDB_val key;
  MDB_val value;
  for (int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_FIRST); code != MDB_NOTFOUND;
       code = mdb_cursor_get(cursor.get(), &key, &value, MDB_NEXT)) {
    if (code != 0) {
      return LmdbFailure(index_path, "cannot read", code);
    }
    StoredEntry entry;
    entry.key = std::string(View(key));
    const std::optional<int32_t> record = RecordOfValue(View(value));
    if (!record) {
      return platform::Status::Failure(index_path + ": the record number of a key is damaged");
    }
    entry.record = *record;
    if (platform::Status problem = Assemble(entry.key, entry.record, &entry.entry_string);
        !problem.ok()) {
      return problem;
    }
    if (!visit(entry)) {
      break;
    }
  }
  return platform::Status::Ok();
}

platform::Status MainDictionary::CountFree(int64_t* free_records) {
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  std::optional<ReadTransaction> read;
  MDB_txn* txn = nullptr;
  if (const int code = ReadingTransaction(&read, &txn); code != 0) {
    return LmdbFailure(index_path, "cannot read", code);
  }
  MDB_stat stat;
  if (const int code = mdb_stat(txn, free_db_, &stat); code != 0) {
    return LmdbFailure(index_path, "cannot read", code);
  }
  *free_records = static_cast<int64_t>(stat.ms_entries);
  return platform::Status::Ok();
}

platform::Status MainDictionary::Check(std::vector<std::string>* faults) {
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  std::vector<int> users(static_cast<size_t>(record_count_), 0);
  std::string previous_english;
  bool first = true;
  // Read faults of single entries are faults of the dictionary, not of the check.
  std::optional<ReadTransaction> read;
  MDB_txn* txn = nullptr;
  if (const int code = ReadingTransaction(&read, &txn); code != 0) {
    return LmdbFailure(index_path, "cannot read", code);
  }
  {
    Cursor cursor(txn, keys_db_);
    if (cursor.code() != 0) {
      return LmdbFailure(index_path, "cannot read", cursor.code());
    }
    MDB_val key;
    MDB_val value;
    for (int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_FIRST); code != MDB_NOTFOUND;
         code = mdb_cursor_get(cursor.get(), &key, &value, MDB_NEXT)) {
      if (code != 0) {
        return LmdbFailure(index_path, "cannot read", code);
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
        if (platform::Status problem = ReadTail(*record, &tail); !problem.ok()) {
          faults->push_back(shown + ": " + problem.message());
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
    return LmdbFailure(index_path, "cannot read", cursor.code());
  }
  MDB_val key;
  MDB_val value;
  for (int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_FIRST); code != MDB_NOTFOUND;
       code = mdb_cursor_get(cursor.get(), &key, &value, MDB_NEXT)) {
    if (code != 0) {
      return LmdbFailure(index_path, "cannot read", code);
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
  return platform::Status::Ok();
}

platform::Status MainDictionary::Begin() {
  if (access_ != Access::kUpdate || env_ == nullptr) {
    return platform::Status::Failure(JoinPath(dir_, kIndexFileName) + ": not open for updating");
  }
  if (batch_ != nullptr) {
    return platform::Status::Ok();
  }
  if (const int code = mdb_txn_begin(env_, nullptr, 0, &batch_); code != 0) {
    batch_ = nullptr;
    return LmdbFailure(JoinPath(dir_, kIndexFileName), "cannot start an update", code);
  }
  data_written_ = false;
  freed_in_batch_.clear();
  return platform::Status::Ok();
}

platform::Status MainDictionary::KeysOfWord(MDB_txn* txn, std::string_view english,
                                            std::vector<std::pair<std::string, int32_t>>* keys) {
  keys->clear();
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  Cursor cursor(txn, keys_db_);
  if (cursor.code() != 0) {
    return LmdbFailure(index_path, "cannot read", cursor.code());
  }
  // The first key not less than the English text is its first entry when it has one; its
  // other entries (a dictionary built elsewhere may hold several) follow it directly, since
  // they all begin with the text and 0x01.
  const std::string prefix = std::string(english) + kEnglishEnd;
  // A record number past the count would be freed, taken again and written far past the end.
  int64_t count = 0;
  if (std::string problem = ReadRecordCount(txn, meta_db_, index_path, &count); !problem.empty()) {
    return platform::Status::Failure(problem);
  }
  MDB_val key = Val(english);
  MDB_val value;
  for (int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_SET_RANGE); code != MDB_NOTFOUND;
       code = mdb_cursor_get(cursor.get(), &key, &value, MDB_NEXT)) {
    if (code != 0) {
      return LmdbFailure(index_path, "cannot read", code);
    }
    const std::string_view found = View(key);
    if (found.substr(0, prefix.size()) != prefix) {
      break;
    }
    const std::optional<int32_t> record = RecordOfValue(View(value));
    if (!record || *record < kNoRecord || *record >= count) {
      return platform::Status::Failure(index_path + ": the record number of a key is damaged");
    }
    keys->emplace_back(std::string(found), *record);
  }
  return platform::Status::Ok();
}

platform::Status MainDictionary::TakeRecord(MDB_txn* txn, int32_t* record) {
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  {
    Cursor cursor(txn, free_db_);
    if (cursor.code() != 0) {
      return LmdbFailure(index_path, "cannot read", cursor.code());
    }
    MDB_val key;
    MDB_val value;
    const int code = mdb_cursor_get(cursor.get(), &key, &value, MDB_FIRST);
    if (code == 0) {
      const std::optional<int32_t> free_record = RecordOfFreeKey(View(key));
      int64_t count = 0;
      if (std::string problem = ReadRecordCount(txn, meta_db_, index_path, &count);
          !problem.empty()) {
        return platform::Status::Failure(problem);
      }
      if (!free_record || *free_record < 0 || *free_record >= count) {
        return platform::Status::Failure(index_path + ": the free list is damaged");
      }
      *record = *free_record;
      if (const int del = mdb_cursor_del(cursor.get(), 0); del != 0) {
        return LmdbFailure(index_path, "cannot take a free record", del);
      }
      return platform::Status::Ok();
    }
    if (code != MDB_NOTFOUND) {
      return LmdbFailure(index_path, "cannot read", code);
    }
  }
  int64_t count = 0;
  if (std::string problem = ReadRecordCount(txn, meta_db_, index_path, &count); !problem.empty()) {
    return platform::Status::Failure(problem);
  }
  if (count >= INT32_MAX) {
    return Problem(kDataFileName, "full", 0);
  }
  *record = static_cast<int32_t>(count);
  MDB_val key = Val(kRecordsKey);
  const std::string new_count = RecordValue(static_cast<int32_t>(count + 1));
  MDB_val value = Val(new_count);
  if (const int code = mdb_put(txn, meta_db_, &key, &value, 0); code != 0) {
    return LmdbFailure(index_path, "cannot count a new record", code);
  }
  return platform::Status::Ok();
}

platform::Status MainDictionary::Store(const Entry& entry, Outcome* outcome) {
  if (platform::Status problem = EntryProblem(entry); !problem.ok()) {
    return problem;
  }
  if (platform::Status problem = Begin(); !problem.ok()) {
    return problem;
  }
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  const std::string entry_string = EntryString(entry);
  // One word's change is a transaction of its own inside the batch, so that a failure half
  // way leaves the word as it was.
  MDB_txn* txn = nullptr;
  if (const int code = mdb_txn_begin(env_, batch_, 0, &txn); code != 0) {
    return LmdbFailure(index_path, "cannot start a change", code);
  }
  auto fail = [&](platform::Status problem) {
    mdb_txn_abort(txn);
    return problem;
  };
  std::vector<std::pair<std::string, int32_t>> old_keys;
  if (platform::Status problem = KeysOfWord(txn, entry.english, &old_keys); !problem.ok()) {
    return fail(problem);
  }
  if (old_keys.size() == 1) {
    std::string old_entry;
    if (platform::Status problem = Assemble(old_keys[0].first, old_keys[0].second, &old_entry);
        problem.ok() && old_entry == entry_string) {
      *outcome = Outcome::kUnchanged;
      mdb_txn_abort(txn);
      return platform::Status::Ok();
    }
  }
  std::vector<int32_t> freed;
  for (const auto& [key_bytes, record] : old_keys) {
    MDB_val key = Val(key_bytes);
    if (const int code = mdb_del(txn, keys_db_, &key, nullptr); code != 0) {
      return fail(LmdbFailure(index_path, "cannot remove the old key", code));
    }
    if (record != kNoRecord) {
      freed.push_back(record);
    }
  }
  int32_t record = kNoRecord;
  const std::string_view tail = TailOf(entry_string);
  if (!tail.empty()) {
    if (platform::Status problem = TakeRecord(txn, &record); !problem.ok()) {
      return fail(problem);
    }
    const std::string bytes = DataRecord(tail);
    BeforeWrite();
    if (const platform::Status written = data_.WriteAt(
            int64_t{record} * static_cast<int64_t>(kRecordBytes), bytes.data(), bytes.size());
        !written.ok()) {
      return fail(
          Problem(kDataFileName, "cannot write record " + std::to_string(record), written.code()));
    }
    data_written_ = true;
  }
  const std::string key_bytes(KeyOf(entry_string));
  MDB_val key = Val(key_bytes);
  const std::string record_value = RecordValue(record);
  MDB_val value = Val(record_value);
  if (const int code = mdb_put(txn, keys_db_, &key, &value, 0); code != 0) {
    return fail(LmdbFailure(index_path, "cannot add the key", code));
  }
  if (const int code = mdb_txn_commit(txn); code != 0) {
    return LmdbFailure(index_path, "cannot add the key", code);
  }
  freed_in_batch_.insert(freed_in_batch_.end(), freed.begin(), freed.end());
  *outcome = old_keys.empty() ? Outcome::kAdded : Outcome::kReplaced;
  words_changed_ = true;
  return platform::Status::Ok();
}

platform::Status MainDictionary::Delete(std::string_view english, Outcome* outcome) {
  if (platform::Status problem = Begin(); !problem.ok()) {
    return problem;
  }
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  MDB_txn* txn = nullptr;
  if (const int code = mdb_txn_begin(env_, batch_, 0, &txn); code != 0) {
    return LmdbFailure(index_path, "cannot start a change", code);
  }
  std::vector<std::pair<std::string, int32_t>> old_keys;
  std::vector<int32_t> freed;
  if (english.empty()) {
    mdb_txn_abort(txn);
    return platform::Status::Failure("the English text is empty");
  }
  if (platform::Status problem = KeysOfWord(txn, english, &old_keys); !problem.ok()) {
    mdb_txn_abort(txn);
    return problem;
  }
  for (const auto& [key_bytes, record] : old_keys) {
    MDB_val key = Val(key_bytes);
    if (const int code = mdb_del(txn, keys_db_, &key, nullptr); code != 0) {
      mdb_txn_abort(txn);
      return LmdbFailure(index_path, "cannot remove the key", code);
    }
    if (record != kNoRecord) {
      freed.push_back(record);
    }
  }
  if (const int code = mdb_txn_commit(txn); code != 0) {
    return LmdbFailure(index_path, "cannot remove the key", code);
  }
  freed_in_batch_.insert(freed_in_batch_.end(), freed.begin(), freed.end());
  *outcome = old_keys.empty() ? Outcome::kAbsent : Outcome::kDeleted;
  words_changed_ = words_changed_ || !old_keys.empty();
  return platform::Status::Ok();
}

platform::Status MainDictionary::ReadMeta(std::string_view name, std::string* value) {
  value->clear();
  const std::string index_path = JoinPath(dir_, kIndexFileName);
  std::optional<ReadTransaction> read;
  MDB_txn* txn = nullptr;
  if (const int code = ReadingTransaction(&read, &txn); code != 0) {
    return LmdbFailure(index_path, "cannot read", code);
  }
  MDB_val key = Val(name);
  MDB_val found;
  const int code = mdb_get(txn, meta_db_, &key, &found);
  if (code == 0) {
    *value = std::string(View(found));
  } else if (code != MDB_NOTFOUND) {
    return LmdbFailure(index_path, "cannot read", code);
  }
  return platform::Status::Ok();
}

platform::Status MainDictionary::AppliedChangeFiles(std::vector<std::string>* lines) {
  lines->clear();
  std::string text;
  if (platform::Status problem = ReadMeta(kAppliedKey, &text); !problem.ok()) {
    return problem;
  }
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = std::min(text.find('\n', begin), text.size());
    lines->push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return platform::Status::Ok();
}

platform::Status MainDictionary::WasUpdated(bool* updated) {
  std::string value;
  platform::Status problem = ReadMeta(kUpdatedKey, &value);
  *updated = value == "yes";
  return problem;
}

platform::Status MainDictionary::RecordApplied(std::string_view line) {
  if (line.empty() || line.find('\n') != std::string_view::npos) {
    return platform::Status::Failure("not a line: " + std::string(line));
  }
  if (platform::Status problem = Begin(); !problem.ok()) {
    return problem;
  }
  std::vector<std::string> lines;
  if (platform::Status problem = AppliedChangeFiles(&lines); !problem.ok()) {
    return problem;
  }
  lines.emplace_back(line);
  const size_t first = lines.size() > kAppliedKept ? lines.size() - kAppliedKept : 0;
  std::string text;
  for (size_t i = first; i < lines.size(); ++i) {
    text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
  }
  MDB_val key = Val(kAppliedKey);
  MDB_val value = Val(text);
  if (const int code = mdb_put(batch_, meta_db_, &key, &value, 0); code != 0) {
    return LmdbFailure(JoinPath(dir_, kIndexFileName), "cannot record the change file", code);
  }
  return platform::Status::Ok();
}

platform::Status MainDictionary::Commit() {
  if (batch_ == nullptr) {
    return platform::Status::Ok();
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
      return LmdbFailure(index_path, "cannot free a record", code);
    }
  }
  // The new records must be on the disk before the keys that point at them.
  if (data_written_) {
    BeforeWrite();
    if (const platform::Status synced = data_.Sync(); !synced.ok()) {
      Abort();
      return Problem(kDataFileName, "cannot flush to the disk", synced.code());
    }
  }
  // A dictionary that an update has changed says so, for whoever would build a new one over it.
  if (words_changed_) {
    MDB_val key = Val(kUpdatedKey);
    MDB_val value = Val("yes");
    if (const int code = mdb_put(batch_, meta_db_, &key, &value, 0); code != 0) {
      Abort();
      return LmdbFailure(index_path, "cannot save the changes", code);
    }
  }
  int64_t count = 0;
  std::string problem = ReadRecordCount(batch_, meta_db_, index_path, &count);
  BeforeWrite();
  const int code = mdb_txn_commit(batch_);
  batch_ = nullptr;
  freed_in_batch_.clear();
  data_written_ = false;
  words_changed_ = false;
  if (code != 0) {
    return LmdbFailure(index_path, "cannot save the changes", WriteError(index_path, code));
  }
  if (problem.empty()) {
    record_count_ = count;
  }
  return problem.empty() ? platform::Status::Ok() : platform::Status::Failure(problem);
}

void MainDictionary::Abort() {
  if (batch_ != nullptr) {
    mdb_txn_abort(batch_);
    batch_ = nullptr;
  }
  freed_in_batch_.clear();
  data_written_ = false;
  words_changed_ = false;
}

platform::Status MainDictionary::Create(std::string_view dir, std::vector<Entry> entries) {
  std::vector<std::string> strings;
  strings.reserve(entries.size());
  for (const Entry& entry : entries) {
    if (const platform::Status problem = EntryProblem(entry); !problem.ok()) {
      return platform::Status::Failure(entry.english + ": " + problem.message());
    }
    strings.push_back(EntryString(entry));
  }
  std::sort(strings.begin(), strings.end());
  for (size_t i = 1; i < strings.size(); ++i) {
    if (EnglishOfKey(strings[i]) == EnglishOfKey(strings[i - 1])) {
      return platform::Status::Failure(std::string(EnglishOfKey(strings[i])) +
                                       ": more than one entry");
    }
  }
  // Written under the rule of every written file: a link is followed to the user's own regular
  // file, which is then what gets replaced (the link stays); anything else is refused.
  std::string data_path = JoinPath(dir, kDataFileName);
  std::string index_path = JoinPath(dir, kIndexFileName);
  for (std::string* path : {&data_path, &index_path}) {
    *path = platform::files::ResolveDosPath(*path);
    if (const platform::Status writable = platform::files::CheckWriteTarget(*path);
        !writable.ok()) {
      return platform::Status::Failure(
          *path + ": not written: " + platform::files::WriteErrorText(writable.code()));
    }
    if (std::filesystem::is_symlink(*path)) {
      if (const std::optional<std::string> real = platform::files::RealPath(*path)) {
        *path = *real;
      }
    }
  }
  const std::string new_data_path = data_path + ".new";
  const std::string new_index_path = index_path + ".new";
  const std::string new_lock_path = new_index_path + "-lock";
  for (const std::string& path : {new_data_path, new_index_path, new_lock_path}) {
    if (const int code = platform::files::RemoveFileDurably(path).code(); code != 0) {
      return platform::Status::Error(code, path + ": cannot remove: " + std::strerror(code));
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
    int code = data.Create(new_data_path).code();
    if (code == 0) {
      code = data.WriteAt(0, records.data(), records.size()).code();
    }
    if (code == 0) {
      code = data.Sync().code();
    }
    if (code != 0) {
      // A part left behind is removed again before the next build writes it.
      static_cast<void>(platform::files::RemoveFileDurably(new_data_path));
      return platform::Status::Error(code,
                                     new_data_path + ": cannot write: " + std::strerror(code));
    }
  }

  // The index, filled in key order.
  MDB_env* env = nullptr;
  int code = mdb_env_create(&env);
  std::string problem;
  if (code == 0) {
    mdb_env_set_maxdbs(env, 3);
    mdb_env_set_mapsize(env, kMapBytes);
    code = mdb_env_open(env, new_index_path.c_str(), kEnvFlags, 0664);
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
  // The new files are scratch until they are put in place: what stays of them is removed again
  // before the next build writes them.
  static_cast<void>(platform::files::RemoveFileDurably(new_lock_path));
  if (code != 0) {
    static_cast<void>(platform::files::RemoveFileDurably(new_data_path));
    static_cast<void>(platform::files::RemoveFileDurably(new_index_path));
    return LmdbFailure(new_index_path, "cannot write", WriteError(new_index_path, code));
  }

  // Into place, holding off every other program that uses the old dictionary. The old index
  // goes first: a data file without an index is refused, where a new data file under the old
  // index would mix the entries of both.
  platform::files::DurableFile old_data;
  if (old_data.Open(data_path, platform::files::DurableFile::Mode::kRead).ok()) {
    // The lock only waits for the programs still using the old files; one that cannot be taken
    // does not hold the new dictionary back.
    static_cast<void>(old_data.TakeLock(platform::files::DurableFile::Lock::kExclusive, true));
  }
  if ((code = platform::files::RemoveFileDurably(index_path).code()) != 0 ||
      (code = platform::files::RenameFileDurably(new_data_path, data_path).code()) != 0 ||
      (code = platform::files::RenameFileDurably(new_index_path, index_path).code()) != 0) {
    return platform::Status::Error(
        code, index_path + ": cannot put the new dictionary in place: " + std::strerror(code));
  }
  return platform::Status::Ok();
}

}  // namespace updater
