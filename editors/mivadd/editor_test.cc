#include "editors/mivadd/editor.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "formats/change_record.h"
#include "formats/receipt.h"
#include "platform/os/durable_file.h"
#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"
#include "updater/test_util.h"

namespace mivadd {
namespace {

class MivaddEditorTest : public ::testing::Test {
 protected:
  void Open(const std::string& text_file) {
    ASSERT_EQ(platform::files::SaveFile(dir_.Join("MIVUSER.TXT"), text_file).code(), 0);
    editor_ = OpenEditor(dir_.path(), &messages_);
  }
  // The dialog filled in and checked, as OK leaves it.
  DialogCheck Checked(DialogState state, const std::string& english, const std::string& spanish) {
    state.English = english;
    state.boxes = SetEditBoxes(spanish);
    DialogCheck check = CheckDialog(&state);
    EXPECT_TRUE(check.accepted) << check.refusal;
    attributes_ = state.attributes;
    return check;
  }
  void Select(int index) {
    common::ShowEntryFirst(editor_.model.list, editor_.model.count(), index);
  }
  std::string Text() {
    std::string bytes;
    EXPECT_EQ(platform::files::ReadWholeFile(dir_.Join("MIVUSER.TXT"), &bytes).code(), 0);
    return bytes;
  }

  platform::testing::TempDir dir_;
  Editor editor_;
  std::vector<std::string> messages_;
  Attributes attributes_;
};

TEST_F(MivaddEditorTest, AddRefusesASpellingThatDiffersOnlyInCase) {
  Open("House, casa, 30C00\r\n");
  EXPECT_TRUE(messages_.empty());
  const DialogCheck check = Checked(AddState(), "house", "hogar");
  EXPECT_EQ(ApplyAdd(editor_, check, attributes_).message(), kDuplicateMessage);
  EXPECT_FALSE(editor_.model.modified);
  EXPECT_TRUE(ApplyAdd(editor_, Checked(AddState(), "home", "hogar"), attributes_).ok());
  EXPECT_TRUE(editor_.model.modified);
  EXPECT_EQ(editor_.model.list, (common::ListState{0, 0, 2}));
  ASSERT_TRUE(SaveEditor(editor_).ok());
  EXPECT_EQ(Text(), "home, hogar, 70C00\r\nHouse, casa, 30C00\r\n");
}

TEST_F(MivaddEditorTest, EditingOnlyTheCaseQueuesNothing) {
  Open("house, casa, 30C00\r\n");
  std::string warning;
  std::optional<DialogState> state = EditState(editor_, &warning);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->attributes.Command, kChangeCommand);
  EXPECT_TRUE(ApplyEdit(editor_, Checked(*state, "House", "casa"), attributes_).ok());
  EXPECT_TRUE(editor_.delete_str.empty());
  ASSERT_TRUE(SaveEditor(editor_).ok());
  EXPECT_EQ(Text(), "House, casa, B0C00\r\n");
}

TEST_F(MivaddEditorTest, ANewSpellingQueuesTheOldOneAndKeepsTheCommand) {
  Open("cat, gato, 70C00\r\ndog, perro, 30C00\r\n");
  std::string warning;
  std::optional<DialogState> state = EditState(editor_, &warning);  // "cat", still to be added
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->attributes.Command, kAddCommand);
  EXPECT_EQ(ApplyEdit(editor_, Checked(*state, "dog", "gato"), attributes_).message(),
            kDuplicateMessage);
  EXPECT_TRUE(ApplyEdit(editor_, Checked(*state, "kitten", "gatito"), attributes_).ok());
  EXPECT_EQ(editor_.delete_str, std::vector<std::string>{"cat"});
  EXPECT_EQ(editor_.model.selected(), 1);  // "kitten" after "dog"
  Select(0);
  EXPECT_EQ(DeleteQuestion(editor_), "Delete?\n\nEnglish: dog\nSpanish: perro");
  EXPECT_TRUE(DeleteSelected(editor_).ok());
  ASSERT_TRUE(SaveEditor(editor_).ok());
  EXPECT_EQ(Text(), "cat, -, C0000\r\ndog, -, C0000\r\nkitten, gatito, 70C00\r\n");
}

TEST_F(MivaddEditorTest, QueueAndTableLimitsAreRefused) {
  std::string file;
  for (int i = 0; i < kMaxDeletions; ++i) {
    file += "w" + std::to_string(i) + ", -, C0000\r\n";
  }
  file += "cat, gato, 30C00\r\n";
  Open(file);
  EXPECT_TRUE(editor_.complete);
  const platform::Status refusal = DeleteSelected(editor_);
  ASSERT_FALSE(refusal.ok());
  EXPECT_NE(refusal.message().find("256 deletions"), std::string::npos);
  EXPECT_EQ(editor_.model.count(), 1);
  std::string warning;
  const std::optional<DialogState> state = EditState(editor_, &warning);
  EXPECT_FALSE(ApplyEdit(editor_, Checked(*state, "kitten", "gato"), attributes_).ok());
  EXPECT_TRUE(ApplyEdit(editor_, Checked(*state, "CAT", "gato"), attributes_).ok());
}

TEST_F(MivaddEditorTest, AppliedCommandsAreClearedAtStartAndPendingOnesAnnounced) {
  Open("gone, -, C0000\r\ncat, gato, 70C00\r\n");
  ASSERT_EQ(messages_.size(), 1u);  // no main dictionary: the commands stay pending
  EXPECT_NE(messages_[0].find("not been applied"), std::string::npos) << messages_[0];
  EXPECT_EQ(editor_.delete_str, std::vector<std::string>{"gone"});
  EXPECT_EQ(editor_.model.entries[0].info, 0x70C00u);
  // The utility applied them: an index not older than the text file, and its receipt.
  editor_.model.modified = true;
  ASSERT_TRUE(SaveEditor(editor_).ok());
  std::string bytes;
  change_file::Receipt receipt;
  ASSERT_EQ(platform::files::ReadWholeFileWithIdentity(dir_.Join("MIVUSER.DAT"), &bytes,
                                                       &receipt.change_file)
                .code(),
            0);
  receipt.checksum = change_file::Checksum(bytes);
  ASSERT_EQ(updater::testing::RecordApplied(dir_.path(), receipt), "");
  ASSERT_EQ(change_file::WriteReceipt(dir_.Join("MIVUSER.RCP"), receipt).code(), 0);
  editor_ = OpenEditor(dir_.path(), &messages_);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(editor_.delete_str.empty());
  EXPECT_EQ(editor_.model.entries[0].info, 0x30C00u);
}

// What stands in the files' place and is not the user's own regular file is neither read nor
// written, and a refused file keeps the other one from being written too.
TEST_F(MivaddEditorTest, FilesThatAreNotTheUsersRegularFilesAreNeitherReadNorWritten) {
  namespace fs = std::filesystem;
  const std::string text = dir_.Join("MIVUSER.TXT");
  const std::string data = dir_.Join("MIVUSER.DAT");
  const std::string victim = dir_.Join("elsewhere/victim");
  const struct Case {
    const char* name;
    std::function<void()> plant;
    bool loads;                 // the list is editable
    const char* refused_file;   // named in the save's refusal; nullptr: the save succeeds
  } cases[] = {
      {"a FIFO as the text file", [&] { ASSERT_EQ(mkfifo(text.c_str(), 0600), 0); }, false,
       nullptr},
      {"a link to a device as the text file", [&] { fs::create_symlink("/dev/zero", text); },
       false, nullptr},
      {"a link to no file as the change file",
       [&] {
         ASSERT_EQ(platform::files::SaveFile(text, "House, casa, 30C00\r\n").code(), 0);
         fs::create_symlink(victim, data);
       },
       true, "MIVUSER.DAT"},
      {"a link to no file as the text file", [&] { fs::create_symlink(victim, text); }, true,
       "MIVUSER.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(text);
    fs::remove(data);
    c.plant();
    const auto text_before = fs::symlink_status(text).type();
    std::string before;
    if (text_before == fs::file_type::regular) {
      static_cast<void>(platform::files::ReadWholeFile(text, &before));
    }
    editor_ = OpenEditor(dir_.path(), &messages_);
    EXPECT_EQ(editor_.complete, c.loads);
    const bool added = ApplyAdd(editor_, Checked(AddState(), "home", "hogar"), attributes_).ok();
    EXPECT_EQ(added, c.loads);
    const platform::Status saved = SaveEditor(editor_);
    EXPECT_FALSE(saved.ok());
    if (c.refused_file != nullptr) {
      EXPECT_NE(saved.message().find(c.refused_file), std::string::npos) << saved.message();
      EXPECT_NE(saved.message().find("link to no file"), std::string::npos) << saved.message();
    }
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_EQ(fs::symlink_status(text).type(), text_before);
    if (text_before == fs::file_type::regular) {
      std::string after;
      static_cast<void>(platform::files::ReadWholeFile(text, &after));
      EXPECT_EQ(after, before);
    }
  }
}

// The gender, number and ending boxes a classification disables keep whatever they showed; what
// is saved for them is the value that means none, in the text file and in the change record.
TEST_F(MivaddEditorTest, FieldsAClassificationLacksAreSavedAsNone) {
  const struct Case {
    int classification;
    char gen, num;
  } cases[] = {{0, 'M', 'S'}, {5, ' ', ' '}, {6, ' ', ' '}, {11, 'M', 'S'}, {12, ' ', ' '}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classification);
    Open("");
    DialogState state = AddState();  // masculine, singular, as the boxes start
    state.attributes.Classification = c.classification;
    state.attributes.AdjectiveEnding = 0;
    ASSERT_TRUE(ApplyAdd(editor_, Checked(state, "word", "palabra"), attributes_).ok());
    ASSERT_TRUE(SaveEditor(editor_).ok());
    const Attributes saved = SetInfo(editor_.model.entries.at(0).info);
    EXPECT_EQ(saved.Gender, c.gen == ' ' ? kNoGender : 0);
    EXPECT_EQ(saved.Number, c.num == ' ' ? kNoNumber : 0);
    EXPECT_EQ(saved.AdjectiveEnding, c.classification == 6 ? 0 : kNoAdjectiveEnding);
    std::string change;
    ASSERT_EQ(platform::files::ReadWholeFile(dir_.Join("MIVUSER.DAT"), &change).code(), 0);
    ASSERT_GE(change.size(), change_file::kRecordSize);
    const change_file::datarec record =
        change_file::DecodeRecord(std::string_view(change).substr(0, change_file::kRecordSize))
            .record;
    EXPECT_EQ(record.gen, c.gen);
    EXPECT_EQ(record.num, c.num);
  }
}

// A text file edited with another program in UTF-8 is read as UTF-8 and saved in code page 437;
// one in code page 437 is never taken for UTF-8.
TEST_F(MivaddEditorTest, AUtf8TextFileIsReadAsUtf8AndSavedInCodePage437) {
  Open("fast, r\xC3\xA1pido, 30C00\r\n");
  ASSERT_EQ(editor_.model.count(), 1);
  EXPECT_EQ(editor_.model.entries[0].spanish, "r\xE1pido");  // ANSI in memory
  EXPECT_TRUE(editor_.model.modified);
  ASSERT_FALSE(messages_.empty());
  EXPECT_NE(messages_.back().find("UTF-8"), std::string::npos);
  ASSERT_TRUE(SaveEditor(editor_).ok());
  EXPECT_EQ(Text(), "fast, r\xA0pido, 30C00\r\n");
  Open("fast, r\xA0pido, 30C00\r\n");
  EXPECT_EQ(editor_.model.entries.at(0).spanish, "r\xE1pido");
  EXPECT_FALSE(editor_.model.modified);
}

TEST_F(MivaddEditorTest, AMissingFileGivesAnEmptyList) {
  editor_ = OpenEditor(dir_.path(), &messages_);
  EXPECT_EQ(messages_, std::vector<std::string>{"can't read user dictionary."});
  EXPECT_EQ(editor_.model.count(), 0);
  EXPECT_EQ(DeleteQuestion(editor_), std::nullopt);
}

TEST(UpdateUtilityProgram, TheVariableOrTheProgramBesideTheEditor) {
  EXPECT_EQ(UpdateUtilityProgram(nullptr, "/opt/lor/bin/mivadd"), "/opt/lor/bin/mivaddx");
  EXPECT_EQ(UpdateUtilityProgram("", "/opt/lor/bin/mivadd"), "/opt/lor/bin/mivaddx");
  EXPECT_EQ(UpdateUtilityProgram("/usr/local/bin/other", "/opt/mivadd"), "/usr/local/bin/other");
  // A path without a slash has no directory to look in, so the bare name is left for PATH.
  EXPECT_EQ(UpdateUtilityProgram(nullptr, ""), "mivaddx");
}

TEST(UpdateUtilityProgram, TheOneOfTheBuildTreeWhenNoneIsBeside) {
  platform::testing::TempDir dir;
  const std::string build = dir.Join("build");
  std::filesystem::create_directories(build + "/editors/mivadd");
  std::filesystem::create_directories(build + "/updater");
  ASSERT_EQ(platform::files::SaveFile(build + "/CMakeCache.txt", "").code(), 0);
  ASSERT_EQ(platform::files::SaveFile(build + "/updater/mivaddx", "#!/bin/sh\n").code(), 0);
  ASSERT_EQ(chmod((build + "/updater/mivaddx").c_str(), 0755), 0);
  EXPECT_EQ(UpdateUtilityProgram(nullptr, build + "/editors/mivadd/mivadd"),
            build + "/updater/mivaddx");
  // One beside the editor comes first.
  ASSERT_EQ(platform::files::SaveFile(build + "/editors/mivadd/mivaddx", "#!/bin/sh\n").code(), 0);
  ASSERT_EQ(chmod((build + "/editors/mivadd/mivaddx").c_str(), 0755), 0);
  EXPECT_EQ(UpdateUtilityProgram(nullptr, build + "/editors/mivadd/mivadd"),
            build + "/editors/mivadd/mivaddx");
}

TEST(MissingMainDictionaryMessage, NamesWhatIsMissingAndTheCommandThatFixesIt) {
  platform::testing::TempDir dir;
  platform::Status missing = MissingMainDictionaryMessage(dir.path());
  ASSERT_FALSE(missing.ok());
  std::string message = missing.message();
  EXPECT_NE(message.find("BREVODIC.DAT and BREVODIC.NDX missing"), std::string::npos) << message;
  EXPECT_NE(message.find("mivdic init " + dir.path()), std::string::npos) << message;
  ASSERT_EQ(platform::files::SaveFile(dir.Join("brevodic.dat"), "data").code(), 0);
  missing = MissingMainDictionaryMessage(dir.path());
  ASSERT_FALSE(missing.ok());
  message = missing.message();
  EXPECT_NE(message.find("(BREVODIC.NDX missing)"), std::string::npos) << message;
  // A folder in the index's place is no index.
  ASSERT_EQ(mkdir(dir.Join("BREVODIC.NDX").c_str(), 0755), 0);
  EXPECT_FALSE(MissingMainDictionaryMessage(dir.path()).ok());
  ASSERT_EQ(rmdir(dir.Join("BREVODIC.NDX").c_str()), 0);
  ASSERT_EQ(platform::files::SaveFile(dir.Join("BREVODIC.NDX"), "index").code(), 0);
  EXPECT_TRUE(MissingMainDictionaryMessage(dir.path()).ok());
}

// Sets an environment variable and the current directory for one test.
class ScopedUtilityRun {
 public:
  // The old directory is read before it is changed, so that the destructor can go back to it.
  // Declared after the TempDir, this object is destroyed first, and the process has left the
  // directory by the time `dir` goes.
  ScopedUtilityRun(const std::string& program, const std::string& directory) {
    setenv(kUpdateUtilityVariable, program.c_str(), 1);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(directory);
  }
  ~ScopedUtilityRun() {
    unsetenv(kUpdateUtilityVariable);
    std::filesystem::current_path(old_);
  }

 private:
  std::filesystem::path old_;
};

// Waits at most 500 × 10 ms = 5 seconds, so a utility that never starts fails the test and does
// not hang it.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::filesystem::exists(path);
}

std::string Contents(const std::string& path) {
  std::string bytes;
  static_cast<void>(platform::files::ReadWholeFile(path, &bytes));
  return bytes;
}

TEST(RunDosProgram, StartsTheUtilityInTheCurrentDirectoryWithoutWaiting) {
  platform::testing::TempDir dir;
  const std::string utility = dir.Join("stand-in");
  // It records where it ran and with what, waits until the test lets it go, and says so.
  std::ofstream(utility) << "#!/bin/sh\n"
                            "pwd > started.txt; echo \"$#:$*\" >> started.txt\n"
                            "while [ ! -e go ]; do sleep 0.01; done\n"
                            "echo applied; echo oops >&2; touch finished\n";
  std::filesystem::permissions(utility, std::filesystem::perms::owner_all);
  const std::string work = dir.Join("work");
  std::filesystem::create_directory(work);
  ScopedUtilityRun run(utility, work);
  EXPECT_TRUE(RunDosProgram().ok());  // returns while the utility still waits
  ASSERT_TRUE(WaitForFile(work + "/started.txt"));
  EXPECT_FALSE(std::filesystem::exists(work + "/finished"));
  std::ofstream(work + "/go").close();
  ASSERT_TRUE(WaitForFile(work + "/finished"));
  EXPECT_EQ(Contents(work + "/started.txt"), std::filesystem::canonical(work).string() + "\n0:\n");
  EXPECT_EQ(Contents(work + "/MIVADDX.LOG"), "applied\noops\n");
}

TEST(RunDosProgram, AMissingUtilityIsReportedAndTheCommandsStayPending) {
  platform::testing::TempDir dir;
  ASSERT_EQ(platform::files::SaveFile(dir.Join("MIVUSER.TXT"), "cat, gato, 70C00\r\n").code(), 0);
  ScopedUtilityRun run(dir.Join("no-such-utility"), dir.path());
  const platform::Status failure = RunDosProgram();
  ASSERT_FALSE(failure.ok());
  const std::string& message = failure.message();
  EXPECT_EQ(message.rfind("Unable to run DOS program MIVADDX.EXE", 0), 0u) << message;
  std::vector<std::string> messages;
  const Editor editor = OpenEditor("", &messages);
  ASSERT_EQ(editor.model.count(), 1);
  EXPECT_EQ(SetInfo(editor.model.entries[0].info).Command, kAddCommand);
  ASSERT_EQ(messages.size(), 1u);
}

}  // namespace
}  // namespace mivadd
