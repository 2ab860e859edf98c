#include "updater/main_dictionary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/durable_file.h"
#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"
#include "updater/test_util.h"

namespace updater {
namespace {

using testing::Dump;
using testing::E;
using testing::Faults;
using testing::Shown;

const std::string kLong = std::string(40, 'L');  // takes an entry past 48 bytes

class MainDictionaryTest : public ::testing::Test {
 protected:
  void Build(const std::vector<std::string>& entries) {
    std::vector<Entry> made;
    for (const std::string& text : entries) {
      made.push_back(E(text));
    }
    ASSERT_EQ(MainDictionary::Create(dir_.path(), made).message(), "");
  }
  // The entry Find gives for `word`, as text, or "end".
  std::string Find(const std::string& word) {
    MainDictionary dictionary;
    EXPECT_EQ(dictionary.Open(dir_.path(), MainDictionary::Access::kRead).message(), "");
    std::optional<StoredEntry> found;
    EXPECT_EQ(dictionary.Find(word, &found).message(), "");
    return found ? std::to_string(found->record) + " " + Shown(found->entry_string) : "end";
  }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  platform::testing::TempDir dir_;
};

TEST_F(MainDictionaryTest, BuildsInKeyOrderWithRecordsForLongEntriesOnly) {
  // Given out of key order, so the listing below matches only if Create sorts. CATALOG alone is
  // too long for its key and gets the first record, 0.
  Build({"DOG|PERRO|", "CAT FOOD|COMIDA PARA GATOS|", "CAT|GATO|", "CATALOG|" + kLong + "|"});
  EXPECT_EQ(Files(), (std::vector<std::string>{"BREVODIC.DAT", "BREVODIC.NDX"}));
  // CAT comes before CAT FOOD although a bar would sort behind a blank: Shown puts the bar in
  // place of the stored end mark, which sorts below the blank.
  EXPECT_EQ(Dump(dir_.path()), (std::vector<std::string>{
                                   "-1 CAT|GATO|",
                                   "-1 CAT FOOD|COMIDA PARA GATOS|",
                                   "0 CATALOG|" + kLong + "|",
                                   "-1 DOG|PERRO|",
                               }));
  EXPECT_EQ(Faults(dir_.path()), std::vector<std::string>{});
}

TEST_F(MainDictionaryTest, FindGivesTheFirstKeyNotLessThanTheWord) {
  Build({"CAT|GATO|", "CAT FOOD|COMIDA|", "CATALOG|" + kLong + "|", "DOG|PERRO|"});
  struct Case {
    const char* word;
    std::string found;
  };
  // A stored key goes on after its English text, so the word CAT is less than the key of CAT and
  // finds it. DOGS finds nothing: the fourth byte of DOG's key is the end mark, which is below S,
  // so that key is less than the word and no other follows.
  const Case kCases[] = {
      {"CAT", "-1 CAT|GATO|"},
      {"CAT FOOD", "-1 CAT FOOD|COMIDA|"},
      {"CATA", "0 CATALOG|" + kLong + "|"},
      {"", "-1 CAT|GATO|"},  // the empty search key: the first entry
      {"A", "-1 CAT|GATO|"},
      {"DOG", "-1 DOG|PERRO|"},
      {"DOGS", "end"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(Find(c.word), c.found);
  }
}

TEST_F(MainDictionaryTest, RefusesTwoEntriesOfOneWord) {
  EXPECT_EQ(MainDictionary::Create(dir_.path(), {E("CAT|GATO|"), E("CAT|MININO|")}).message(),
            "CAT: more than one entry");
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

TEST_F(MainDictionaryTest, OpenCreatesNothingWhereADictionaryIsMissing) {
  MainDictionary dictionary;
  const std::string problem =
      dictionary.Open(dir_.path(), MainDictionary::Access::kUpdate).message();
  EXPECT_NE(problem.find("BREVODIC.NDX: cannot open the dictionary index"), std::string::npos)
      << problem;
  EXPECT_EQ(Files(), std::vector<std::string>{});

  Build({"CAT|GATO|"});
  ASSERT_EQ(platform::files::RemoveFileDurably(dir_.Join("BREVODIC.DAT")).code(), 0);
  EXPECT_NE(
      dictionary.Open(dir_.path(), MainDictionary::Access::kUpdate).message().find("BREVODIC.DAT"),
      std::string::npos);
  EXPECT_EQ(Files(), (std::vector<std::string>{"BREVODIC.NDX"}));
}

TEST_F(MainDictionaryTest, RefusesATruncatedDataFileAndAForeignIndex) {
  Build({"CAT|GATO|", "CATALOG|" + kLong + "|", "DOGMA|" + kLong + "|"});
  std::filesystem::resize_file(dir_.Join("BREVODIC.DAT"), 66 + 30);
  MainDictionary dictionary;
  EXPECT_NE(dictionary.Open(dir_.path(), MainDictionary::Access::kUpdate)
                .message()
                .find("BREVODIC.DAT: damaged: 96 bytes, where the index counts 2 records"),
            std::string::npos);

  ASSERT_EQ(platform::files::SaveFile(dir_.Join("BREVODIC.NDX"), std::string(8192, 'x')).code(), 0);
  EXPECT_NE(dictionary.Open(dir_.path(), MainDictionary::Access::kRead).message(), "");
}

TEST_F(MainDictionaryTest, CheckFindsADamagedRecordInUseAndIgnoresAFreeOne) {
  Build({"CATALOG|" + kLong + "|", "DOGMA|" + kLong + "|"});
  {
    MainDictionary dictionary;
    ASSERT_EQ(dictionary.Open(dir_.path(), MainDictionary::Access::kUpdate).message(), "");
    MainDictionary::Outcome outcome;
    ASSERT_EQ(dictionary.Delete("DOGMA", &outcome).message(), "");
    EXPECT_EQ(outcome, MainDictionary::Outcome::kDeleted);
    ASSERT_EQ(dictionary.Commit().message(), "");
  }
  EXPECT_EQ(Faults(dir_.path()), std::vector<std::string>{});  // record 1 is free now
  std::string data;
  ASSERT_EQ(platform::files::ReadWholeFile(dir_.Join("BREVODIC.DAT"), &data).code(), 0);
  data[66] = 70;  // a length byte no record may hold, in the free record
  ASSERT_EQ(platform::files::SaveFile(dir_.Join("BREVODIC.DAT"), data).code(), 0);
  EXPECT_EQ(Faults(dir_.path()), std::vector<std::string>{});
  data[0] = 70;  // and in the record of CATALOG
  ASSERT_EQ(platform::files::SaveFile(dir_.Join("BREVODIC.DAT"), data).code(), 0);
  const std::vector<std::string> faults = Faults(dir_.path());
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("record 0 is damaged"), std::string::npos) << faults[0];
}

TEST_F(MainDictionaryTest, AReaderRefusesAnEntryItsRecordDoesNotComplete) {
  // The record holds the end of the Spanish field (0x02) and the codes; the end becomes a
  // letter: the record's length is whole, the entry is not.
  Build({"CATALOG|" + kLong + "|"});
  std::string data;
  ASSERT_EQ(platform::files::ReadWholeFile(dir_.Join("BREVODIC.DAT"), &data).code(), 0);
  ASSERT_EQ(data[1], kSpanishEnd);
  data[1] = 'X';
  ASSERT_EQ(platform::files::SaveFile(dir_.Join("BREVODIC.DAT"), data).code(), 0);
  const std::vector<std::string> dump = Dump(dir_.path());
  ASSERT_EQ(dump.size(), 1u);
  EXPECT_NE(dump[0].find("record 0 does not complete its entry \"CATALOG\""), std::string::npos)
      << dump[0];
  MainDictionary dictionary;
  ASSERT_EQ(dictionary.Open(dir_.path(), MainDictionary::Access::kRead).message(), "");
  std::optional<StoredEntry> found;
  EXPECT_NE(dictionary.Find("CATALOG", &found).message(), "");
  EXPECT_FALSE(found);
}

TEST_F(MainDictionaryTest, ASecondUpdateWaitsForTheFirst) {
  Build({"CAT|GATO|"});
  MainDictionary first;
  ASSERT_EQ(first.Open(dir_.path(), MainDictionary::Access::kUpdate).message(), "");
  std::atomic<bool> opened = false;
  std::ostringstream note;
  std::thread second([&] {
    MainDictionary dictionary;
    EXPECT_EQ(dictionary.Open(dir_.path(), MainDictionary::Access::kUpdate, &note).message(), "");
    opened = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(opened);
  first.Close();
  second.join();
  EXPECT_TRUE(opened);
  EXPECT_NE(note.str().find("waiting for another program to finish with"), std::string::npos);
}

TEST_F(MainDictionaryTest, AnUpdateThatWaitedUsesTheDictionaryPutInPlaceMeanwhile) {
  Build({"CAT|GATO|", "CATALOG|" + kLong + "|"});
  platform::testing::TempDir other;
  ASSERT_EQ(
      MainDictionary::Create(other.path(), {E("DOG|" + kLong + "|"), E("EEL|ANGUILA|")}).message(),
      "");
  // A builder holds the old dictionary while it renames the new one into place.
  platform::files::DurableFile builder;
  ASSERT_EQ(
      builder.Open(dir_.Join("BREVODIC.DAT"), platform::files::DurableFile::Mode::kRead).code(), 0);
  ASSERT_EQ(builder.TakeLock(platform::files::DurableFile::Lock::kExclusive, false).code(), 0);
  std::string problem = "not opened";
  std::thread update([&] {
    MainDictionary dictionary;
    problem = dictionary.Open(dir_.path(), MainDictionary::Access::kUpdate).message();
    MainDictionary::Outcome outcome;
    if (problem.empty()) {
      problem = dictionary.Store(E("FOX|" + kLong + "|"), &outcome).message();
    }
    if (problem.empty()) {
      problem = dictionary.Commit().message();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(platform::files::RemoveFileDurably(dir_.Join("BREVODIC.NDX")).code(), 0);
  ASSERT_EQ(
      platform::files::RenameFileDurably(other.Join("BREVODIC.DAT"), dir_.Join("BREVODIC.DAT"))
          .code(),
      0);
  ASSERT_EQ(
      platform::files::RenameFileDurably(other.Join("BREVODIC.NDX"), dir_.Join("BREVODIC.NDX"))
          .code(),
      0);
  builder.Close();
  update.join();
  EXPECT_EQ(problem, "");
  EXPECT_EQ(Dump(dir_.path()), (std::vector<std::string>{
                                   "0 DOG|" + kLong + "|",
                                   "-1 EEL|ANGUILA|",
                                   "1 FOX|" + kLong + "|",
                               }));
  EXPECT_EQ(Faults(dir_.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace updater
