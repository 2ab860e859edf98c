// The update utility killed (SIGKILL) right before each of its writes to the disk in turn: the
// dictionary must then hold the state after some prefix of the change file, every entry whole,
// no record shared or lost, and a second run must finish the job.
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/change_record.h"
#include "formats/receipt.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/testing/temp_dir.h"
#include "updater/main_dictionary.h"
#include "updater/test_util.h"

namespace updater {
namespace {

using testing::Dump;
using testing::E;
using testing::Faults;
using testing::R;
using testing::Shown;

constexpr int kKilled = 128 + 9;

// Runs mivaddx in `dir`, its output to a log there, killed (SIGKILL) after `kill_after`
// seconds when that is not empty; the exit code as Wait gives it.
int RunProgramFor(const std::string& dir, const std::string& kill_after) {
  setenv("MIVADDX_TEST_RECORDS_PER_COMMIT", "3", 1);
  const int code = platform::process::Run(
      "/bin/sh", {"-c", "cd \"$1\" && exec timeout -s KILL \"$3\" \"$2\" >mivaddx.log 2>&1", "sh",
                  dir, MIVADDX_PROGRAM, kill_after});
  unsetenv("MIVADDX_TEST_RECORDS_PER_COMMIT");
  return code;
}

// Runs mivaddx in `dir`, its output to a log there; the exit code as Wait gives it.
int RunProgram(const std::string& dir, const char* kill_at) {
  setenv("MIVADDX_TEST_RECORDS_PER_COMMIT", "3", 1);
  if (kill_at != nullptr) {
    setenv("MIVADDX_TEST_KILL_AT", kill_at, 1);
  } else {
    unsetenv("MIVADDX_TEST_KILL_AT");
  }
  const int code = platform::process::Run(
      "/bin/sh", {"-c", "cd \"$1\" && exec \"$2\" >mivaddx.log 2>&1", "sh", dir, MIVADDX_PROGRAM});
  unsetenv("MIVADDX_TEST_KILL_AT");
  unsetenv("MIVADDX_TEST_RECORDS_PER_COMMIT");
  return code;
}

class CrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string l = std::string(40, 'L');
    const std::string m = std::string(44, 'M');
    for (int i = 0; i < 12; ++i) {
      const std::string word = "WORD" + std::to_string(10 + i);
      initial_.push_back(word + "|" + (i % 2 == 0 ? l : "PALABRA") + "|");
    }
    initial_.push_back("CAT|GATO|");
    initial_.push_back("CAT FOOD|" + l + "|");
    // Every kind of change, some words changed several times, long and short entries mixed.
    for (int round = 0; round < 3; ++round) {
      const std::string r = std::to_string(round);
      for (int i = 0; i < 12; i += 1 + round) {
        const std::string word = "WORD" + std::to_string(10 + i);
        switch ((i + round) % 4) {
          case 0:
            changes_.push_back(R(change_file::kChange, word + "|" + m + r + "|"));
            break;
          case 1:
            changes_.push_back(R(change_file::kAdd, word + "|CORTA" + r + "|  F"));
            break;
          case 2:
            changes_.push_back(R(change_file::kDelete, word));
            break;
          default:
            changes_.push_back(R(change_file::kAdd, word + "|" + l + r + "|V"));
            break;
        }
      }
      changes_.push_back(R(change_file::kAdd, "NEW" + r + "|" + m + "|"));
      changes_.push_back(R(change_file::kDelete, round == 1 ? "CAT" : "CAT FOOD"));
    }
    // The dictionary after each prefix of the change file, as the lines of a dump.
    std::map<std::string, std::string> state;
    for (const std::string& text : initial_) {
      const Entry entry = E(text);
      state[entry.english] = Shown(EntryString(entry));
    }
    prefixes_.push_back(Lines(state));
    for (const change_file::datarec& record : changes_) {
      if (record.command == change_file::kDelete) {
        state.erase(record.ing);
      } else {
        state[record.ing] =
            Shown(EntryString(Entry{record.ing, record.esp, change_file::CodesOf(record)}));
      }
      prefixes_.push_back(Lines(state));
    }
  }

  static std::vector<std::string> Lines(const std::map<std::string, std::string>& state) {
    // Key order is the order of the entry strings, not of the English texts alone.
    std::map<std::string, std::string> by_key;
    for (const auto& [english, shown] : state) {
      by_key[english + kEnglishEnd] = shown;
    }
    std::vector<std::string> lines;
    for (const auto& [key, shown] : by_key) {
      lines.push_back(shown);
    }
    return lines;
  }

  void Prepare(const platform::testing::TempDir& dir) {
    std::vector<Entry> entries;
    for (const std::string& text : initial_) {
      entries.push_back(E(text));
    }
    ASSERT_EQ(MainDictionary::Create(dir.path(), entries).message(), "");
    ASSERT_EQ(
        platform::files::SaveFile(dir.Join("MIVUSER.DAT"), change_file::EncodeChangeFile(changes_))
            .code(),
        0);
  }

  // The prefix of the change file that the dictionary in `dir` shows, or -1 for none.
  int PrefixShown(const std::string& dir) {
    const std::vector<std::string> dump = Dump(dir, false);
    for (size_t i = prefixes_.size(); i-- > 0;) {
      if (prefixes_[i] == dump) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  std::vector<std::string> initial_;
  std::vector<change_file::datarec> changes_;
  std::vector<std::vector<std::string>> prefixes_;
};

TEST_F(CrashTest, AKillBeforeAnyWriteLeavesAPrefixAndARerunFinishes) {
  const int records = static_cast<int>(changes_.size());
  int last_prefix = 0;
  int kill_at = 1;
  for (;; ++kill_at) {
    SCOPED_TRACE("killed before write " + std::to_string(kill_at));
    platform::testing::TempDir dir;
    Prepare(dir);
    const int code = RunProgram(dir.path(), std::to_string(kill_at).c_str());
    if (code == 0) {
      EXPECT_EQ(PrefixShown(dir.path()), records);
      break;
    }
    ASSERT_EQ(code, kKilled);
    EXPECT_EQ(Faults(dir.path()), std::vector<std::string>{});
    const int prefix = PrefixShown(dir.path());
    ASSERT_GE(prefix, 0) << "not the state after any prefix of the change file";
    // Transactions of three records: only whole ones are applied, and a later kill never
    // leaves less applied than an earlier one.
    EXPECT_TRUE(prefix % 3 == 0 || prefix == records) << prefix;
    EXPECT_GE(prefix, last_prefix);
    last_prefix = prefix;
    EXPECT_EQ(change_file::CheckReceipt(dir.Join("MIVUSER.DAT"), dir.Join("MIVUSER.RCP")),
              change_file::ReceiptStatus::kNoReceipt);

    ASSERT_EQ(RunProgram(dir.path(), nullptr), 0);
    EXPECT_EQ(PrefixShown(dir.path()), records);
    EXPECT_EQ(Faults(dir.path()), std::vector<std::string>{});
    EXPECT_EQ(change_file::CheckReceipt(dir.Join("MIVUSER.DAT"), dir.Join("MIVUSER.RCP")),
              change_file::ReceiptStatus::kApplied);
    ASSERT_LT(kill_at, 1000) << "the run never ends";
  }
  // Every batch's data flush and commit, and the receipt, were points of a kill.
  EXPECT_GT(kill_at, records / 3 * 2);
}

// Killed at moments no write point names (inside a commit, between two system calls): the
// same guarantees.
TEST_F(CrashTest, AKillAtAnyMomentLeavesAPrefix) {
  const int records = static_cast<int>(changes_.size());
  for (int delay_ms = 1; delay_ms <= 12; ++delay_ms) {
    SCOPED_TRACE("killed after " + std::to_string(delay_ms) + " ms");
    platform::testing::TempDir dir;
    Prepare(dir);
    const int code = RunProgramFor(
        dir.path(), "0.0" + std::to_string(delay_ms / 10) + std::to_string(delay_ms % 10));
    ASSERT_TRUE(code == 0 || code == kKilled) << code;
    EXPECT_EQ(Faults(dir.path()), std::vector<std::string>{});
    const int prefix = PrefixShown(dir.path());
    ASSERT_GE(prefix, 0) << "not the state after any prefix of the change file";
    EXPECT_TRUE(prefix % 3 == 0 || prefix == records) << prefix;
    ASSERT_EQ(RunProgram(dir.path(), nullptr), 0);
    EXPECT_EQ(PrefixShown(dir.path()), records);
  }
}

}  // namespace
}  // namespace updater
