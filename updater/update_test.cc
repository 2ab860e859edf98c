/*
 * Runs the whole update against real files in a temporary directory and checks the console lines,
 * the stored entries, the exit status and the receipt. A test builds a dictionary, writes a change
 * file, either encoded from records or as raw bytes, and calls Run, which leaves the output in
 * out_ and err_. Dump and Faults then open the dictionary afresh, so what they show was committed.
 * Run commits after every two records, and the expected record numbers rest on that.
 */
#include "updater/update.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editors/change_file/change_record.h"
#include "editors/change_file/receipt.h"
#include "platform/files.h"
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
    ASSERT_EQ(MainDictionary::Create(dir_.path(), made), "");
  }
  // EncodeChangeFile puts more after the given records: one record comes out as 3 * 114 = 342
  // bytes, and an empty list still makes a valid change file.
  void WriteChangeFile(const std::vector<change_file::datarec>& records) {
    WriteChangeBytes(change_file::EncodeChangeFile(records));
  }
  // Takes raw bytes so that a test can spoil an encoded file before it is written.
  void WriteChangeBytes(const std::string& bytes) {
    ASSERT_EQ(platform::files::SaveFile(dir_.Join("MIVUSER.DAT"), bytes), 0);
  }
  // Runs the update; out_ and err_ hold what it said.
  int Run() {
    std::ostringstream out;
    std::ostringstream err;
    UpdateOptions options;
    options.dir = dir_.path();
    // Small enough that a test with three records already crosses from one transaction into the
    // next. Another value would change the record numbers expected below.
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
    EXPECT_EQ(platform::files::ReadWholeFile(dir_.Join(name), &bytes), 0);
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

TEST_F(UpdateTest, TheReceiptNamesTheChangeFileApplied) {
  Build({"CAT|GATO|"});
  WriteChangeFile({R(kAdd, "DOG|PERRO|")});
  ASSERT_EQ(Run(), kExitOk);
  EXPECT_EQ(Receipt(), change_file::ReceiptStatus::kApplied);
  std::string text;
  ASSERT_EQ(platform::files::ReadWholeFile(dir_.Join("MIVUSER.RCP"), &text), 0);
  change_file::Receipt receipt;
  ASSERT_TRUE(change_file::ParseReceipt(text, &receipt));
  // The size is that of the whole file, while records_applied below leaves out what the encoder
  // added.
  EXPECT_EQ(receipt.change_file.size_bytes, 3 * 114);
  EXPECT_EQ(receipt.records_applied, 1);
  // The editor saves again: the receipt no longer matches.
  WriteChangeFile({R(kAdd, "DOG|PERRO|"), R(kDelete, "CAT")});
  EXPECT_EQ(Receipt(), change_file::ReceiptStatus::kStale);
}

}  // namespace
}  // namespace updater
