#include "editors/mivadd/user_files.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/receipt.h"
#include "platform/os/durable_file.h"
#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"
#include "platform/text/codepage.h"
#include "updater/main_dictionary.h"
#include "updater/test_util.h"

namespace mivadd {
namespace {

using platform::codepage::Utf8ToAnsi;
using platform::codepage::Utf8ToCp437;

// A change record spelt out field by field (code page 437), independently of the encoder.
std::string Record(char command, const std::string& ing, const std::string& esp, char pao, char gen,
                   char num, char com) {
  // The record starts as blanks, so bytes that no field sets stay blank. The English text has 45
  // bytes from offset 2 and the Spanish 50 from offset 48, each after a length byte; a longer text
  // would run into the next field.
  std::string bytes(114, ' ');
  bytes[0] = command;
  bytes[1] = static_cast<char>(ing.size());
  bytes.replace(2, ing.size(), ing);
  bytes[47] = static_cast<char>(esp.size());
  bytes.replace(48, esp.size(), esp);
  bytes[98] = pao;
  bytes[101] = gen;
  bytes[102] = num;
  bytes[113] = com;
  return bytes;
}

// Only the command and the English word: the Spanish length is a blank like the rest.
std::string Delete(const std::string& ing) {
  std::string bytes = Record('D', ing, "", ' ', ' ', ' ', ' ');
  // Record has stored a length of 0 here, but a delete record carries a blank.
  bytes[47] = ' ';
  return bytes;
}

struct Row {
  const char* english;  // UTF-8
  const char* spanish;  // UTF-8, composite
  uint32_t info;
  const char* info_text;  // as "MIVUSER.TXT" holds it
  // Left empty for "dog", whose command is none; adding it to the expected bytes then adds
  // nothing.
  std::string record;     // empty: not in the change file
};

// Every classification, every gender, number and capitalization, the commands none, add and
// change, in the editor's order.
const std::vector<Row>& Rows() {
  // The info word explains the last characters of a record. In "walk", 0x81C01 is classification
  // 1, ending 12, number 1, gender 0, capitalization 0 and command 2, hence 'C' in front and 'M',
  // 'P', 'T' behind. Its Spanish pieces are PASEO, an empty proper noun and PASEAR: "<>" encloses
  // the empty one, PASE is the common beginning, and "sO" and "gAR" are what is left of the noun
  // and the verb.
  static const std::vector<Row> rows = {
      {"bark", "ladrar/azul", 0x7AC08, "7AC08",
       Record('A', "BARK", "/aAZULgLADRAR", ' ', ' ', ' ', ' ')},
      {"clean", "limpiar/limpio/limpiamente", 0x8A409, "8A409",
       Record('C', "CLEAN", "LIMPI/aO=6gARdAMENTE", ' ', ' ', ' ', 'T')},
      {"cleaning", "limpieza//limpiar/limpio", 0xA0103, "A0103",
       Record('C', "CLEANING", "<>LIMPI/sEZAaO=2gAR", ' ', 'M', 'S', 'S')},
      {"dog", "perro", 0x30C00, "30C00", ""},
      {"fast", "rapidez/Rapido/rapidar/rápido/rápidamente", 0x76304, "76304",
       Record('A', "FAST", "<RAPIDO>R/sAPIDEZa\xA0PIDO=5gAPIDARd\xA0PIDAMENTE", ' ', 'F', ' ',
              ' ')},
      {"happy", "feliz", 0x7AB06, "7AB06", Record('A', "HAPPY", "FELIZ=Z", 'A', ' ', ' ', ' ')},
      {"he", "él", 0x90C0B, "90C0B", Record('C', "HE", "\x82L", 'N', 'M', 'S', 'M')},
      {"home", "casa//casero", 0x5A002, "5A002",
       Record('A', "HOME", "<>CAS/sAaERO=1", ' ', ' ', ' ', 'M')},
      {"house", "casa", 0x74C00, "74C00", Record('A', "HOUSE", "CASA", ' ', 'F', 'S', ' ')},
      {"run", "correr", 0xBAC05, "BAC05", Record('C', "RUN", "CORRER", 'V', ' ', ' ', ' ')},
      {"slow", "lento/lentamente", 0xBA007, "BA007",
       Record('C', "SLOW", "LENT/aO=1dAMENTE", ' ', ' ', ' ', ' ')},
      {"walk", "paseo//pasear", 0x81C01, "81C01",
       Record('C', "WALK", "<>PASE/sOgAR", ' ', 'M', 'P', 'T')},
      {"well", "bien", 0x7AC0A, "7AC0A", Record('A', "WELL", "BIEN", 'D', ' ', ' ', ' ')},
      {"without", "sin", 0x7AC0C, "7AC0C", Record('A', "WITHOUT", "SIN", 'P', ' ', ' ', ' ')},
  };
  return rows;
}

common::EntryList Entries() {
  common::EntryList entries;
  for (const Row& row : Rows()) {
    // An ENTRY takes the Spanish text first and the English second, the reverse of a Row.
    entries.push_back({Utf8ToAnsi(row.spanish), Utf8ToAnsi(row.english), row.info, ""});
  }
  return entries;
}

// The mixed case shows the difference between the files: the text file keeps "Old Word", the
// change file holds "OLD WORD".
const std::vector<std::string> kDeletions = {"Old Word", "gone"};

TEST(FormatTextFile, DeletionsFirstThenEveryEntry) {
  std::string expected = "Old Word, -, C0000\r\ngone, -, C0000\r\n";
  for (const Row& row : Rows()) {
    expected +=
        Utf8ToCp437(std::string(row.english) + ", " + row.spanish + ", " + row.info_text) + "\r\n";
  }
  EXPECT_EQ(FormatTextFile(kDeletions, Entries()), expected);
}

TEST(FormatChangeFile, ByteForByte) {
  std::string expected = Delete("OLD WORD") + Delete("GONE");
  for (const Row& row : Rows()) {
    expected += row.record;
  }
  // Two blank trailer records close the file. With 2 deletions and 13 of the 14 rows this makes 17
  // records, or 1938 bytes.
  expected += std::string(2 * 114, ' ');
  const std::string bytes = FormatChangeFile(kDeletions, Entries());
  // The sizes must agree before the loop takes pieces of `expected`, and comparing record by
  // record makes a failure name the record instead of printing the whole file.
  ASSERT_EQ(bytes.size(), expected.size());
  for (size_t record = 0; record < bytes.size() / 114; ++record) {
    SCOPED_TRACE(record);
    EXPECT_EQ(bytes.substr(record * 114, 114), expected.substr(record * 114, 114));
  }
}

TEST(FormatChangeFile, OneDeletionIsThreeRecords) {
  // The entry's command is none, so it adds no record: one deletion and two trailers give 3 * 114
  // = 342 bytes.
  const std::string bytes = FormatChangeFile({"cat"}, {{"gato", "cat2", 0x30C00, ""}});
  EXPECT_EQ(bytes.size(), 342u);
  EXPECT_EQ(bytes, Delete("CAT") + std::string(228, ' '));
}

TEST(CopyValuesIn, EveryAdjectiveEnding) {
  // Indexed by ending number. The last one, 12, means no ending and adds no code at all.
  const char* const kCodes[] = {"=1", "=2", "=4", "=5", "=6", "=7", "=M",
                                "=O", "=S", "=T", "=U", "=Z", ""};
  for (int ending = 0; ending < kAdjectiveEndingCount; ++ending) {
    SCOPED_TRACE(ending);
    // Classification 6 is an adjective alone, so the field is the plain word followed by its code,
    // without roots or piece markers.
    Attributes attributes{6, ending, 2, 2, 3, 1};
    EXPECT_EQ(CopyValuesIn("BLUE", "AZUL", attributes).esp, std::string("AZUL") + kCodes[ending]);
  }
}

TEST(CopyValuesIn, PiecesRootsAndCuts) {
  struct Case {
    int classification;
    const char* spanish;
    const char* esp;
  };
  // The rows cover how the text is split at "/" and joined again. In "A/B" the verb A and the
  // adjective B share no beginning, so the root before the "/" is empty and each piece follows its
  // marker in full, adjective first.
  const Case kCases[] = {
      {0, "CASA", "CASA"},         // a noun alone: no "/"
      {0, "", ""},                 // nothing at all
      {1, "PASEO", "PASEO"},       // the text runs out: one piece
      {2, "CASA//", "<>/sCASAa"},  // empty pieces are pieces: the root is empty
      {12, "SIN/CON", "SIN"},      // pieces beyond the mask are not used
      {8, "A/B", "/aBgA"},         // no common beginning
      {11, "\x82L", "\x82L"},      // accented letters are neither folded nor markers
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spanish);
    EXPECT_EQ(CopyValuesIn("X", c.spanish, Attributes{c.classification, 12, 2, 2, 3, 1}).esp,
              c.esp);
  }
  // A verb alone has no markers, so the lengths show the field capacities directly: 60 bytes of
  // English are cut to 45 and 70 of Spanish to 50.
  const change_file::datarec cut =
      CopyValuesIn(std::string(60, 'E'), std::string(70, 'S'), Attributes{5, 12, 2, 2, 3, 2});
  EXPECT_EQ(cut.ing.size(), 45u);
  EXPECT_EQ(cut.esp.size(), 50u);
}

TEST(ParseTextFile, RoundTripOfTheTextFile) {
  const std::string bytes = FormatTextFile(kDeletions, Entries());
  const LoadResult loaded = ParseTextFile(bytes, false);
  // The streamed message is evaluated only when the check fails, and then there is a first message
  // to show.
  EXPECT_TRUE(loaded.messages.empty()) << loaded.messages[0];
  EXPECT_TRUE(loaded.complete);
  EXPECT_TRUE(loaded.has_pending_commands);
  EXPECT_EQ(loaded.delete_str, kDeletions);
  // This holds because the info words in the table are all in range, so unpacking and packing them
  // again changes no bit.
  EXPECT_EQ(loaded.entries, Entries());
  EXPECT_EQ(FormatTextFile(loaded.delete_str, loaded.entries), bytes);
}

TEST(ParseTextFile, AppliedCommandsAreForgotten) {
  const LoadResult loaded = ParseTextFile(FormatTextFile(kDeletions, Entries()), true);
  EXPECT_TRUE(loaded.delete_str.empty());
  ASSERT_EQ(loaded.entries.size(), Rows().size());
  for (const common::ENTRY& entry : loaded.entries) {
    // The commands are cleared but the entries stay, including those that were to be added or
    // changed.
    EXPECT_EQ(SetInfo(entry.info).Command, kNoCommand) << entry.english;
  }
  // With no command left, a change file made from this result consists of the two trailers alone.
  EXPECT_EQ(FormatChangeFile(loaded.delete_str, loaded.entries), std::string(228, ' '));
}

TEST(ParseTextFile, BadLinesAndOutOfRangeFields) {
  const std::string bytes =
      "  dog , perro, 30c00\r\n"  // blanks before the comma belong to the English
      "no fields\r\n"
      "cat, gato\r\n"
      ", gato, 0\r\n"
      "bird, pájaro, zz\r\n"
      "\r\n"
      "odd, raro, 7FC0D\r\n";  // Classification 13, number 3, gender 3
  const LoadResult loaded = ParseTextFile(bytes, false);
  ASSERT_EQ(loaded.entries.size(), 2u);
  // Leading blanks are skipped, but the one before the comma is part of the text. The lower-case
  // "30c00" on the same line reads as 0x30C00.
  EXPECT_EQ(loaded.entries[0].english, "dog ");
  EXPECT_EQ(loaded.entries[0].info, 0x30C00u);
  const Attributes odd = SetInfo(loaded.entries[1].info);
  // The fields in range survive next to the replaced ones: ending 12, capitalization 3 and the add
  // command come through from 7FC0D.
  EXPECT_EQ(odd, (Attributes{0, 12, 2, 2, 3, kAddCommand}));
  ASSERT_EQ(loaded.messages.size(), 2u);
  EXPECT_EQ(loaded.messages[0],
            "MIVUSER.TXT, line 7: out of range: Classification 13, Number 3, Gender 3. The "
            "entry keeps safe defaults.");
  EXPECT_EQ(loaded.messages[1],
            "MIVUSER.TXT: 4 lines without their three fields were left out (line 2, 3, 4, 5).");
}

TEST(ParseTextFile, LimitsAreRefusedNotTruncated) {
  std::string bytes;
  // One deletion more than the limit, so that 256 are kept and the last one makes the result
  // incomplete.
  for (int i = 0; i < kMaxDeletions + 1; ++i) {
    bytes += "w" + std::to_string(i) + ", -, C0000\r\n";
  }
  const LoadResult loaded = ParseTextFile(bytes, false);
  EXPECT_FALSE(loaded.complete);
  EXPECT_EQ(loaded.delete_str.size(), static_cast<size_t>(kMaxDeletions));
  ASSERT_FALSE(loaded.messages.empty());
  // The message about the limit is added after the others, so it is the last in the list.
  EXPECT_NE(loaded.messages.back().find("will not be saved"), std::string::npos);
}

class ResetCommandsTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_EQ(platform::files::SaveFile(dir_.Join(name), bytes).code(), 0);
  }
  // Sets a file's last change `seconds` from now.
  void Age(const std::string& name, int seconds) {
    std::filesystem::last_write_time(
        dir_.Join(name),
        std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
  }
  // The receipt of the change file as it is now.
  change_file::Receipt Receipt() {
    std::string bytes;
    change_file::Receipt receipt;
    EXPECT_EQ(platform::files::ReadWholeFileWithIdentity(dir_.Join("MIVUSER.DAT"), &bytes,
                                                         &receipt.change_file)
                  .code(),
              0);
    receipt.checksum = change_file::Checksum(bytes);
    return receipt;
  }
  void WriteReceiptForTheChangeFile() {
    std::string bytes;
    change_file::Receipt receipt;
    ASSERT_EQ(platform::files::ReadWholeFileWithIdentity(dir_.Join("MIVUSER.DAT"), &bytes,
                                                         &receipt.change_file)
                  .code(),
              0);
    receipt.checksum = change_file::Checksum(bytes);
    receipt.records_applied = 1;
    ASSERT_EQ(updater::testing::RecordApplied(dir_.path(), receipt), "");
    ASSERT_EQ(change_file::WriteReceipt(dir_.Join("MIVUSER.RCP"), receipt).code(), 0);
  }
  platform::testing::TempDir dir_;
};

TEST_F(ResetCommandsTest, AppliedOnlyWithAnOlderTextFileAndAReceiptForTheChangeFile) {
  ASSERT_TRUE(WriteDictionary(dir_.path(), {"cat"}, Entries()).ok());
  EXPECT_FALSE(ResetCommands(dir_.path()).applied);  // no main dictionary
  ASSERT_EQ(updater::MainDictionary::Create(dir_.path(), {}).message(), "");
  Age("MIVUSER.TXT", -3600);
  CommandsState state = ResetCommands(dir_.path());
  EXPECT_FALSE(state.applied);  // the utility never reported
  EXPECT_NE(state.why_not.find("did not report"), std::string::npos) << state.why_not;
  WriteReceiptForTheChangeFile();
  EXPECT_TRUE(ResetCommands(dir_.path()).applied);
  // The text file is newer than the index: not applied, whatever the receipt says.
  Age("MIVUSER.TXT", 3600);
  state = ResetCommands(dir_.path());
  EXPECT_FALSE(state.applied);
  EXPECT_NE(state.why_not.find("older than MIVUSER.TXT"), std::string::npos) << state.why_not;
  Age("MIVUSER.TXT", -3600);
  // The dictionary built again since (the set-up, mivdic build): its changes are lost, and the
  // receipt proves nothing of it.
  ASSERT_EQ(updater::MainDictionary::Create(dir_.path(), {}).message(), "");
  Age("MIVUSER.TXT", -3600);
  state = ResetCommands(dir_.path());
  EXPECT_FALSE(state.applied);
  EXPECT_NE(state.why_not.find("built again after the update utility applied them"),
            std::string::npos)
      << state.why_not;
  ASSERT_EQ(updater::testing::RecordApplied(dir_.path(), Receipt()), "");
  Age("MIVUSER.TXT", -3600);
  EXPECT_TRUE(ResetCommands(dir_.path()).applied);
  {
    // A run of the update utility at work holds the dictionary: the editor does not wait for it.
    updater::MainDictionary update;
    ASSERT_EQ(update.Open(dir_.path(), updater::MainDictionary::Access::kUpdate).message(), "");
    state = ResetCommands(dir_.path());
    EXPECT_FALSE(state.applied);
    EXPECT_NE(state.why_not.find("still applying them"), std::string::npos) << state.why_not;
  }
  // A change file written after the receipt: the receipt is stale.
  Write("MIVUSER.DAT", FormatChangeFile({"dog"}, {}));
  state = ResetCommands(dir_.path());
  EXPECT_FALSE(state.applied);
  EXPECT_NE(state.why_not.find("older change file"), std::string::npos) << state.why_not;
}

TEST_F(ResetCommandsTest, ASaveRemovesTheOldReceipt) {
  ASSERT_TRUE(WriteDictionary(dir_.path(), {}, Entries()).ok());
  WriteReceiptForTheChangeFile();
  ASSERT_TRUE(WriteDictionary(dir_.path(), {"cat"}, Entries()).ok());
  EXPECT_FALSE(std::filesystem::exists(dir_.Join("MIVUSER.RCP")));
  std::string text;
  ASSERT_EQ(platform::files::ReadWholeFile(dir_.Join("MIVUSER.TXT"), &text).code(), 0);
  EXPECT_EQ(text, FormatTextFile({"cat"}, Entries()));
  std::string change;
  ASSERT_EQ(platform::files::ReadWholeFile(dir_.Join("MIVUSER.DAT"), &change).code(), 0);
  EXPECT_EQ(change, FormatChangeFile({"cat"}, Entries()));
}

TEST_F(ResetCommandsTest, AFailedSaveSaysWhichFile) {
  platform::Status saved = WriteDictionary(dir_.Join("missing"), {}, Entries());
  EXPECT_FALSE(saved.ok());
  EXPECT_EQ(saved.message().rfind("can't write user dictionary.", 0), 0u) << saved.message();
  // The change file cannot replace a directory of its name; the text file was written.
  std::filesystem::create_directory(dir_.Join("MIVUSER.DAT"));
  Write("MIVUSER.DAT/x", "keeps the directory non-empty");
  saved = WriteDictionary(dir_.path(), {}, Entries());
  EXPECT_FALSE(saved.ok());
  EXPECT_EQ(saved.message().rfind("Can't write user dictionary data file.", 0), 0u)
      << saved.message();
}

}  // namespace
}  // namespace mivadd
