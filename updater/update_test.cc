#include "updater/update.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lmdb.h>

#include "formats/change_record.h"
#include "formats/receipt.h"
#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"
#include "updater/main_dictionary.h"
#include "updater/test_util.h"

namespace updater {
namespace {

using change_file::kAdd;
using change_file::kChange;
using change_file::kDelete;
using testing::Dump;
using testing::E;
using testing::Faults;
using testing::R;

const std::string kLong = std::string(40, 'L');    // takes an entry past 48 bytes
// Differs from kLong in letter and length, so putting one in place of the other is a true
// replacement and is not counted as unchanged.
const std::string kLonger = std::string(44, 'M');  // and so does this

// The line ends are dropped and a final one adds no empty line, so "a\nb\n" gives two elements and
// out_[n] is the printed line n, counted from 0.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

class UpdateTest : public ::testing::Test {
 protected:
  void Build(const std::vector<std::string>& entries) {
    std::vector<Entry> made;
    for (const std::string& text : entries) {
      made.push_back(E(text));
    }
    ASSERT_EQ(MainDictionary::Create(dir_.path(), made).message(), "");
  }
  void WriteChangeFile(const std::vector<change_file::datarec>& records) {
    WriteChangeBytes(change_file::EncodeChangeFile(records));
  }
  void WriteChangeBytes(const std::string& bytes) {
    ASSERT_EQ(platform::files::SaveFile(dir_.Join("MIVUSER.DAT"), bytes).code(), 0);
  }
  // Runs the update; out_ and err_ hold what it said.
  int Run() {
    std::ostringstream out;
    std::ostringstream err;
    UpdateOptions options;
    options.dir = dir_.path();
    options.records_per_commit = 2;
    const int status = RunUpdate(options, out, err);
    out_ = Lines(out.str());
    err_ = err.str();
    return status;
  }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Bytes(const std::string& name) {
    std::string bytes;
    EXPECT_EQ(platform::files::ReadWholeFile(dir_.Join(name), &bytes).code(), 0);
    return bytes;
  }
  change_file::ReceiptStatus Receipt() {
    return change_file::CheckReceipt(dir_.Join("MIVUSER.DAT"), dir_.Join("MIVUSER.RCP"));
  }

  // Built anew for each test, as the whole fixture is, so no test sees the files of another.
  platform::testing::TempDir dir_;
  // Both texts are replaced by each Run, so after a second run they hold that run alone.
  std::vector<std::string> out_;
  std::string err_;
};

TEST_F(UpdateTest, TrailerOnlyChangeFileChangesNothingAndPrintsNoChangeLine) {
  Build({"CAT|GATO|"});
  WriteChangeFile({});
  EXPECT_EQ(Run(), kExitOk);
  EXPECT_EQ(out_, (std::vector<std::string>{
                      "0 added, 0 replaced, 0 unchanged, 0 deleted, 0 to delete not found, "
                      "0 failed",
                      "End of Execution",
                  }));
  EXPECT_EQ(Dump(dir_.path()), std::vector<std::string>{"-1 CAT|GATO|"});
  // A run with no change to make still counts as complete and writes its receipt.
  EXPECT_EQ(Receipt(), change_file::ReceiptStatus::kApplied);
}

TEST_F(UpdateTest, StoreAndDeleteFollowTheEnglishWord) {
  Build({"CAT|GATO|", "CAT FOOD|COMIDA|", "CATALOG|CATALOGO|", "DOG|PERRO|"});
  // A delete needs the whole English text to match, unlike MainDictionary::Find, which would give
  // CATALOG for CATA. The five records fall into batches of 2, 2 and 1.
  WriteChangeFile({
      R(kAdd, "DOG|CAN|  M"),      // present: replaced, one entry
      R(kChange, "BIRD|PAJARO|"),  // absent: added
      R(kDelete, "CATA"),          // only CATALOG begins so: nothing deleted
      R(kDelete, "CAT"),           // CAT goes, CAT FOOD stays
      R(kDelete, "COW"),           // absent: nothing, but its line
  });
  EXPECT_EQ(Run(), kExitOk) << err_;
  EXPECT_EQ(out_, (std::vector<std::string>{
                      "adding DOG CAN",
                      "changing BIRD PAJARO",
                      "deleting CATA",
                      "deleting CAT",
                      "deleting COW",
                      "1 added, 1 replaced, 0 unchanged, 1 deleted, 2 to delete not found, "
                      "0 failed",
                      "End of Execution",
                  }));
  // The two blanks before DOG's M are kept because a code is told by its position; Shown drops
  // trailing blanks alone.
  EXPECT_EQ(Dump(dir_.path()), (std::vector<std::string>{
                                   "-1 BIRD|PAJARO|",
                                   "-1 CAT FOOD|COMIDA|",
                                   "-1 CATALOG|CATALOGO|",
                                   "-1 DOG|CAN|  M",
                               }));
  EXPECT_EQ(err_, "");
}

TEST_F(UpdateTest, ARecordIsTakenOnlyWhileTheEntryIsLongerThanTheKey) {
  // Build hands out records in key order: CATALOG has record 0 and DOG record 1. With none free,
  // CAT has to take a new one, 2; DOG then moves to 0 in the second transaction and its record 1
  // becomes free with that commit.
  Build({"CAT|GATO|", "CATALOG|" + kLong + "|", "DOG|" + kLong + "|"});
  // CAT grows past 48 bytes, CATALOG shrinks to fit the key, DOG stays long.
  WriteChangeFile({R(kChange, "CAT|" + kLonger + "|"), R(kChange, "CATALOG|CATALOGO|"),
                   R(kChange, "DOG|" + kLonger + "|")});
  EXPECT_EQ(Run(), kExitOk) << err_;
  // The first two records share a transaction: CAT cannot take CATALOG's record before that
  // transaction has removed CATALOG's key; DOG, in the next one, takes it.
  EXPECT_EQ(Dump(dir_.path()), (std::vector<std::string>{
                                   "2 CAT|" + kLonger + "|",
                                   "-1 CATALOG|CATALOGO|",
                                   "0 DOG|" + kLonger + "|",
                               }));
  EXPECT_EQ(Faults(dir_.path()), std::vector<std::string>{});
  // DOG's old record is free and is the next one taken, so the data file stops growing.
  const size_t size = Bytes("BREVODIC.DAT").size();
  WriteChangeFile({R(kChange, "DOG|" + kLong + "|")});
  EXPECT_EQ(Run(), kExitOk) << err_;
  // DOG goes from record 0 back to record 1, so three records are still enough for the file.
  EXPECT_EQ(Dump(dir_.path())[2], "1 DOG|" + kLong + "|");
  EXPECT_EQ(Bytes("BREVODIC.DAT").size(), size);
}

TEST_F(UpdateTest, ASecondRunOfTheSameChangeFileChangesNothing) {
  Build({"CAT|GATO|", "DOG|" + kLong + "|"});
  // The delete and the new CAT are records 3 and 4 and share the second transaction. The store has
  // to see the uncommitted delete, or it would count as a replacement instead of an addition.
  WriteChangeFile({R(kAdd, "DOG|" + kLonger + "|"), R(kAdd, "EEL|" + kLong + "|"),
                   R(kDelete, "CAT"), R(kAdd, "CAT|MININO|")});
  ASSERT_EQ(Run(), kExitOk) << err_;
  const std::vector<std::string> once = Dump(dir_.path());
  ASSERT_EQ(Run(), kExitOk) << err_;
  // The order of work differs between the runs, as DOG and EEL now need no write, yet even the
  // record numbers must come out the same.
  EXPECT_EQ(Dump(dir_.path()), once);
  // CAT is deleted and added again; DOG and EEL are as the first run left them.
  EXPECT_EQ(out_[4],
            "1 added, 0 replaced, 2 unchanged, 1 deleted, 0 to delete not found, 0 failed");
  EXPECT_EQ(Faults(dir_.path()), std::vector<std::string>{});
}

TEST_F(UpdateTest, LengthsAboveTheFieldsAreCutAndReported) {
  Build({"CAT|GATO|"});
  // The texts fill their fields of 45 and 50 characters exactly, so a field taken whole gives back
  // the text as it was written.
  std::string bytes = change_file::EncodeChangeFile(
      {R(kAdd, std::string(45, 'E') + "|" + std::string(50, 'S') + "|")});
  // The English length is byte 1 of a record and its 45 bytes of text follow, which puts the
  // Spanish length at 2 + 45 = 47.
  bytes[1] = 60;                       // ing_length
  // 200 is above the range of a signed char, so the expected message also shows that the length is
  // read back as unsigned.
  bytes[47] = static_cast<char>(200);  // esp_length
  WriteChangeBytes(bytes);
  EXPECT_EQ(Run(), kExitOk) << err_;
  EXPECT_EQ(out_[1],
            "  cut: record 1 gives a length of 60 for the English text, more than its field "
            "holds; the field is taken whole");
  EXPECT_EQ(out_[2],
            "  cut: record 1 gives a length of 200 for the Spanish field, more than its field "
            "holds; the field is taken whole");
  // Two texts were cut but in one record, and the count is of records. The line stands after the
  // summary, which is out_[3].
  EXPECT_EQ(out_[4], "1 records had texts longer than their fields, cut");
  EXPECT_EQ(Dump(dir_.path())[0], "-1 CAT|GATO|");
  EXPECT_EQ(Dump(dir_.path())[1], "0 " + std::string(45, 'E') + "|" + std::string(50, 'S') + "|");
}

TEST_F(UpdateTest, AFailedRecordIsReportedAndTheRunGoesOnWithoutAReceipt) {
  Build({"CAT|GATO|"});
  // The first batch holds two failures and nothing to store, and its commit must still succeed for
  // the run to reach DOG.
  WriteChangeFile(
      {R(kAdd, "BAD\x01|X|"), R(kAdd, "|EMPTY|"), R(kDelete, ""), R(kAdd, "DOG|PERRO|")});
  EXPECT_EQ(Run(), kExitFailure);
  EXPECT_EQ(out_, (std::vector<std::string>{
                      "adding BAD\x01 X",
                      "  failed: the English text holds a control character",
                      "adding  EMPTY",
                      "  failed: the English text is empty",
                      "deleting ",
                      "  failed: the English text is empty",
                      "adding DOG PERRO",
                      "1 added, 0 replaced, 0 unchanged, 0 deleted, 0 to delete not found, "
                      "3 failed",
                      "End of Execution",
                  }));
  EXPECT_EQ(err_, "mivaddx: 3 of the changes could not be applied\n");
  // The failures take nothing away from the good record, which is committed all the same.
  EXPECT_EQ(Dump(dir_.path()), (std::vector<std::string>{"-1 CAT|GATO|", "-1 DOG|PERRO|"}));
  EXPECT_EQ(Receipt(), change_file::ReceiptStatus::kNoReceipt);
}

TEST_F(UpdateTest, MissingFilesEndTheRunAndCreateNothing) {
  // With neither file present the message is about the change file, because it is read before the
  // dictionary is opened.
  EXPECT_EQ(Run(), kExitFailure);
  EXPECT_NE(err_.find("cannot read the change file"), std::string::npos) << err_;
  EXPECT_EQ(Files(), std::vector<std::string>{});

  WriteChangeFile({R(kAdd, "DOG|PERRO|")});
  EXPECT_EQ(Run(), kExitFailure);
  EXPECT_NE(err_.find("BREVODIC.NDX: cannot open the dictionary index: No such file"),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("nothing was changed"), std::string::npos) << err_;
  EXPECT_EQ(Files(), std::vector<std::string>{"MIVUSER.DAT"});
  // No change line is printed before the dictionary is open, so a run that fails there leaves the
  // normal output empty.
  EXPECT_EQ(out_, std::vector<std::string>{});
}

TEST_F(UpdateTest, DamagedFilesEndTheRunBeforeAnyChange) {
  Build({"CAT|GATO|", "CATALOG|" + kLong + "|"});
  // An old receipt of this very change file must survive a run that changes nothing.
  WriteChangeFile({R(kAdd, "DOG|PERRO|")});
  ASSERT_EQ(Run(), kExitOk);
  // Kept from after the good run, so that whole files can be compared byte for byte with what the
  // failed runs leave.
  const std::string index = Bytes("BREVODIC.NDX");
  const std::string data = Bytes("BREVODIC.DAT");

  // One encoded record is 342 bytes, and the extra byte makes 343, which 114 does not divide.
  WriteChangeBytes(change_file::EncodeChangeFile({R(kAdd, "EEL|ANGUILA|")}) + "x");
  EXPECT_EQ(Run(), kExitFailure);
  EXPECT_NE(err_.find("MIVUSER.DAT is damaged: 343 bytes, not a whole number of 114-byte "
                      "records; nothing was changed"),
            std::string::npos)
      << err_;
  EXPECT_EQ(Bytes("BREVODIC.NDX"), index);

  // A sound change file again, so that this run gets past the first check and fails at the
  // dictionary.
  WriteChangeFile({R(kAdd, "EEL|ANGUILA|")});
  // CATALOG has the one record, 66 bytes; 10 bytes cannot hold it.
  std::filesystem::resize_file(dir_.Join("BREVODIC.DAT"), 10);
  EXPECT_EQ(Run(), kExitFailure);
  EXPECT_NE(err_.find("BREVODIC.DAT: damaged: 10 bytes, where the index counts 1 records"),
            std::string::npos)
      << err_;
  EXPECT_EQ(Bytes("BREVODIC.NDX"), index);
  // The short data file must stay as it was found, neither filled up to a whole record nor
  // emptied.
  EXPECT_EQ(Bytes("BREVODIC.DAT"), data.substr(0, 10));
}

// Points the first key of the index in DIR at `record`, as a damaged or hostile file would.
void PointFirstKeyAt(const std::string& dir, int32_t record) {
  MDB_env* env = nullptr;
  ASSERT_EQ(mdb_env_create(&env), 0);
  mdb_env_set_maxdbs(env, 3);
  const std::string index = dir + "/BREVODIC.NDX";
  ASSERT_EQ(mdb_env_open(env, index.c_str(), MDB_NOSUBDIR | MDB_NOLOCK, 0664), 0);
  MDB_txn* txn = nullptr;
  ASSERT_EQ(mdb_txn_begin(env, nullptr, 0, &txn), 0);
  MDB_dbi keys;
  ASSERT_EQ(mdb_dbi_open(txn, "keys", 0, &keys), 0);
  MDB_cursor* cursor = nullptr;
  ASSERT_EQ(mdb_cursor_open(txn, keys, &cursor), 0);
  MDB_val key;
  MDB_val value;
  ASSERT_EQ(mdb_cursor_get(cursor, &key, &value, MDB_FIRST), 0);
  const auto bits = static_cast<uint32_t>(record);
  char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
                   static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24 & 0xFF)};
  value = MDB_val{4, bytes};
  ASSERT_EQ(mdb_cursor_put(cursor, &key, &value, MDB_CURRENT), 0);
  mdb_cursor_close(cursor);
  ASSERT_EQ(mdb_txn_commit(txn), 0);
  mdb_env_close(env);
}

// Sets the record count in the index in DIR to `count`, as a hostile file would.
void SetRecordCount(const std::string& dir, int32_t count) {
  MDB_env* env = nullptr;
  ASSERT_EQ(mdb_env_create(&env), 0);
  mdb_env_set_maxdbs(env, 3);
  const std::string index = dir + "/BREVODIC.NDX";
  ASSERT_EQ(mdb_env_open(env, index.c_str(), MDB_NOSUBDIR | MDB_NOLOCK, 0664), 0);
  MDB_txn* txn = nullptr;
  ASSERT_EQ(mdb_txn_begin(env, nullptr, 0, &txn), 0);
  MDB_dbi meta;
  ASSERT_EQ(mdb_dbi_open(txn, "meta", 0, &meta), 0);
  const auto bits = static_cast<uint32_t>(count);
  char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
                   static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24 & 0xFF)};
  char name[] = "records";
  MDB_val key{7, name};
  MDB_val value{4, bytes};
  ASSERT_EQ(mdb_put(txn, meta, &key, &value, 0), 0);
  ASSERT_EQ(mdb_txn_commit(txn), 0);
  mdb_env_close(env);
}

TEST_F(UpdateTest, ACountPastTheDataFileIsRefusedWithoutTryingToHoldIt) {
  Build({"CAT|" + kLong + "|"});
  SetRecordCount(dir_.path(), INT32_MAX);
  WriteChangeFile({R(kAdd, "DOG|PERRO|")});
  EXPECT_EQ(Run(), kExitFailure);
  EXPECT_NE(err_.find("BREVODIC.DAT: damaged: 66 bytes, where the index counts 2147483647 "
                      "records"),
            std::string::npos)
      << err_;
}

TEST_F(UpdateTest, ARecordNumberPastTheCountIsRefusedBeforeAnyChange) {
  Build({"CAT|" + kLong + "|", "DOG|" + kLonger + "|"});
  PointFirstKeyAt(dir_.path(), 1000000);
  const std::string data = Bytes("BREVODIC.DAT");
  WriteChangeFile({R(kAdd, "CAT|GATO|"), R(kAdd, "HORSE|" + kLonger + "|")});
  EXPECT_EQ(Run(), kExitFailure);
  EXPECT_NE(err_.find("record number 1000000 out of range"), std::string::npos) << err_;
  EXPECT_NE(err_.find("nothing was changed"), std::string::npos) << err_;
  // The freed record would have been taken again and written 66 MB into the data file.
  EXPECT_EQ(Bytes("BREVODIC.DAT"), data);
  EXPECT_EQ(Receipt(), change_file::ReceiptStatus::kNoReceipt);
  // The readers refuse it as well.
  ASSERT_EQ(Dump(dir_.path()).size(), 1u);
  EXPECT_NE(Dump(dir_.path())[0].find("out of range"), std::string::npos);
}

TEST_F(UpdateTest, ACutOrChangedIndexIsRefusedAndNeverCrashesTheRun) {
  // Enough entries for branch pages, overflow-free leaves and a free list of pages.
  std::vector<std::string> entries;
  for (int i = 0; i < 3000; ++i) {
    const std::string word = "WORD" + std::to_string(100000 + i);
    entries.push_back(word + "|" + (i % 3 == 0 ? kLong : "PALABRA") + "|");
  }
  Build(entries);
  WriteChangeFile({R(kAdd, "CAT|GATO|"), R(kChange, "WORD100003|" + kLonger + "|"),
                   R(kDelete, "WORD100006")});
  ASSERT_EQ(Run(), kExitOk) << err_;  // the index now has freed pages too
  const std::string index = Bytes("BREVODIC.NDX");
  const std::string data = Bytes("BREVODIC.DAT");
  ASSERT_GT(index.size(), 8u * 4096);
  WriteChangeFile({R(kAdd, "EEL|" + kLonger + "|"), R(kDelete, "WORD100009")});

  // Cut anywhere: always refused, the files left as they are.
  for (const size_t cut : {size_t{0}, size_t{8192}, size_t{12288}, index.size() / 2,
                           index.size() - 4096}) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    ASSERT_EQ(platform::files::SaveFile(dir_.Join("BREVODIC.NDX"), index.substr(0, cut)).code(), 0);
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_NE(err_.find("BREVODIC.NDX: "), std::string::npos) << err_;
    EXPECT_NE(err_.find(cut == 0 ? "empty, not a dictionary index" : "damaged, not used"),
              std::string::npos)
        << err_;
    EXPECT_EQ(Bytes("BREVODIC.NDX"), index.substr(0, cut));
    EXPECT_EQ(Bytes("BREVODIC.DAT"), data);
  }
  // One byte changed in the headers and first entries of every page: the run refuses the
  // index or, where the byte was one LMDB does not need, applies the change file to an index
  // that checks whole; it never crashes.
  int refused = 0;
  for (size_t page = 0; page < index.size() / 4096; ++page) {
    for (const size_t at : {0, 8, 10, 12, 14, 16, 18, 20, 24, 40}) {
      const size_t offset = page * 4096 + at;
      SCOPED_TRACE("byte " + std::to_string(offset));
      std::string changed = index;
      changed[offset] = static_cast<char>(changed[offset] ^ 0x5A);
      ASSERT_EQ(platform::files::SaveFile(dir_.Join("BREVODIC.NDX"), changed).code(), 0);
      ASSERT_EQ(platform::files::SaveFile(dir_.Join("BREVODIC.DAT"), data).code(), 0);
      if (Run() == kExitFailure) {
        ++refused;
        EXPECT_NE(err_.find("nothing was changed"), std::string::npos) << err_;
        EXPECT_EQ(Bytes("BREVODIC.NDX"), changed);
      } else {
        EXPECT_EQ(Faults(dir_.path()), std::vector<std::string>{});
      }
    }
  }
  EXPECT_GT(refused, 0);
}

TEST_F(UpdateTest, AHugeChangeFileIsRefusedByItsSizeBeforeItIsRead) {
  Build({"CAT|GATO|"});
  const std::string index = Bytes("BREVODIC.NDX");
  // Sparse: the size a reader of the whole file would try to hold, on no disk space at all.
  struct Case {
    uintmax_t size;
    const char* said;
  };
  const Case kCases[] = {
      {uintmax_t{100} << 30, "not a whole number of 114-byte records"},
      {uintmax_t{114} * 1000000000, "more than 1000000 records"},
      {uintmax_t{114} * 1000001, "more than 1000000 records"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.size);
    WriteChangeFile({});
    std::filesystem::resize_file(dir_.Join("MIVUSER.DAT"), c.size);
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_NE(err_.find(c.said), std::string::npos) << err_;
    EXPECT_NE(err_.find("nothing was changed"), std::string::npos) << err_;
    EXPECT_EQ(Bytes("BREVODIC.NDX"), index);
  }
}

TEST_F(UpdateTest, AChangeFileSavedAgainWhileItIsAppliedIsNotTakenAsApplied) {
  // The editor saves again while the run is on (at its first write to the disk): by rename, as
  // it does, the run goes on with the version it opened and its receipt names that one; written
  // into the same file, the run cannot tell what it read and gives no receipt.
  struct Case {
    const char* how;
    bool in_place;
    int status;
    change_file::ReceiptStatus receipt;
  };
  const Case kCases[] = {
      {"by rename", false, kExitOk, change_file::ReceiptStatus::kStale},
      {"in place", true, kExitFailure, change_file::ReceiptStatus::kNoReceipt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    Build({"CAT|GATO|"});
    WriteChangeFile({R(kAdd, "DOG|PERRO|"), R(kAdd, "EEL|ANGUILA|")});
    const std::string again =
        change_file::EncodeChangeFile({R(kAdd, "FOX|ZORRO|"), R(kAdd, "GNU|BUEY|")});
    bool saved = false;
    UpdateOptions options;
    options.dir = dir_.path();
    options.before_write = [&] {
      if (saved) {
        return;
      }
      saved = true;
      if (c.in_place) {
        std::fstream(dir_.Join("MIVUSER.DAT"), std::ios::in | std::ios::out | std::ios::binary)
            .write(again.data(), static_cast<std::streamsize>(again.size()));
      } else {
        WriteChangeBytes(again);
      }
    };
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunUpdate(options, out, err), c.status) << err.str();
    if (c.in_place) {
      EXPECT_NE(err.str().find("changed while it was applied; run mivaddx again"),
                std::string::npos)
          << err.str();
    }
    EXPECT_EQ(Receipt(), c.receipt);
    // The next run applies the change file as it is now.
    EXPECT_EQ(Run(), kExitOk) << err_;
    EXPECT_EQ(Receipt(), change_file::ReceiptStatus::kApplied);
    EXPECT_EQ(Dump(dir_.path(), false).back(), "GNU|BUEY|");
  }
}

TEST_F(UpdateTest, AnEmptyIndexIsRefusedAndLeftEmpty) {
  Build({"CAT|GATO|"});
  WriteChangeFile({R(kAdd, "DOG|PERRO|")});
  std::filesystem::resize_file(dir_.Join("BREVODIC.NDX"), 0);
  EXPECT_EQ(Run(), kExitFailure);
  EXPECT_NE(err_.find("BREVODIC.NDX: empty, not a dictionary index; nothing was changed"),
            std::string::npos)
      << err_;
  EXPECT_EQ(std::filesystem::file_size(dir_.Join("BREVODIC.NDX")), 0u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"BREVODIC.DAT", "BREVODIC.NDX", "MIVUSER.DAT"}));
}

TEST_F(UpdateTest, EveryFileTheRunWritesIsWrittenOnlyUnderTheRule) {
  // Each file of the run in turn another user's, or a link to nothing: refused with the rule's
  // words before any change, the files as they were.
  Build({"CAT|GATO|"});
  const bool others = chown(dir_.Join("BREVODIC.DAT").c_str(), 65534, 65534) == 0;
  ASSERT_EQ(chown(dir_.Join("BREVODIC.DAT").c_str(), geteuid(), getegid()), 0);
  struct Case {
    const char* file;
    bool theirs;  // else a link to nothing
    const char* said;
  };
  std::vector<Case> cases = {
      {"BREVODIC.DAT", false, "BREVODIC.DAT: not updated: it is a symbolic link to no file"},
      {"MIVUSER.RCP", false, "MIVUSER.RCP cannot be written: it is a symbolic link to no file"},
  };
  if (others) {
    cases.push_back(
        {"BREVODIC.DAT", true, "BREVODIC.DAT: not updated: it is a file of another user"});
    cases.push_back(
        {"BREVODIC.NDX", true, "BREVODIC.NDX: not updated: it is a file of another user"});
    cases.push_back(
        {"MIVUSER.RCP", true, "MIVUSER.RCP cannot be written: it is a file of another user"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.theirs ? " of another user" : " a link to nothing"));
    Build({"CAT|GATO|"});
    std::filesystem::remove(dir_.Join("MIVUSER.RCP"));
    WriteChangeFile({R(kAdd, "DOG|PERRO|")});
    const std::string path = dir_.Join(c.file);
    if (c.theirs) {
      if (!std::filesystem::exists(path)) {
        ASSERT_EQ(platform::files::SaveFile(path, "someone's").code(), 0);
      }
      ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    } else {
      std::filesystem::remove(path);
      std::filesystem::create_symlink(dir_.Join("nowhere"), path);
    }
    const bool index_is_there = !std::filesystem::is_symlink(dir_.Join("BREVODIC.NDX"));
    const std::string index = index_is_there ? Bytes("BREVODIC.NDX") : "";
    EXPECT_EQ(Run(), kExitFailure);
    EXPECT_NE(err_.find(c.said), std::string::npos) << err_;
    EXPECT_NE(err_.find("nothing was changed"), std::string::npos) << err_;
    EXPECT_FALSE(std::filesystem::exists(dir_.Join("nowhere")));
    if (index_is_there) {
      EXPECT_EQ(Bytes("BREVODIC.NDX"), index);
    }
    EXPECT_NE(Receipt(), change_file::ReceiptStatus::kApplied);
    std::filesystem::remove(path);
  }
}

TEST_F(UpdateTest, TheReceiptNamesTheChangeFileApplied) {
  Build({"CAT|GATO|"});
  WriteChangeFile({R(kAdd, "DOG|PERRO|")});
  ASSERT_EQ(Run(), kExitOk);
  EXPECT_EQ(Receipt(), change_file::ReceiptStatus::kApplied);
  std::string text;
  ASSERT_EQ(platform::files::ReadWholeFile(dir_.Join("MIVUSER.RCP"), &text).code(), 0);
  change_file::Receipt receipt;
  ASSERT_TRUE(change_file::ParseReceipt(text, &receipt));
  EXPECT_EQ(receipt.change_file.size_bytes, 3 * 114);
  EXPECT_EQ(receipt.records_applied, 1);
  // A run killed while it saved its receipt leaves that save's temporary file; the next run
  // removes it.
  const pid_t ended = fork();
  if (ended == 0) {
    _exit(0);
  }
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string left = ".MIVUSER.RCP." + std::to_string(ended) + ".Ab12Cd.tmp";
  ASSERT_EQ(platform::files::SaveFile(dir_.Join(left), "half a receipt").code(), 0);
  ASSERT_EQ(Run(), kExitOk);
  EXPECT_EQ(Files(), (std::vector<std::string>{"BREVODIC.DAT", "BREVODIC.NDX", "MIVUSER.DAT",
                                               "MIVUSER.RCP"}));
  // The editor saves again: the receipt no longer matches.
  WriteChangeFile({R(kAdd, "DOG|PERRO|"), R(kDelete, "CAT")});
  EXPECT_EQ(Receipt(), change_file::ReceiptStatus::kStale);
}

}  // namespace
}  // namespace updater
