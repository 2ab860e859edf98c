// The whole cycle with the real update utility: the editor saves and starts it, it applies the
// change file to the main dictionary and writes its receipt, and the editor started again finds
// its commands applied.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "editors/mivadd/editor.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/testing/temp_dir.h"

namespace mivadd {
namespace {

// The utility works in the current directory.
class ScopedCurrentDirectory {
 public:
  // The old directory is stored in the initialiser list, before the body changes it.
  explicit ScopedCurrentDirectory(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~ScopedCurrentDirectory() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

std::string Dump() {
  const pid_t pid =
      platform::process::StartDetached(MIVDIC_PROGRAM, {"dump", "--source", "."}, "dump.txt");
  int exit_code = -1;
  EXPECT_TRUE(pid > 0 && platform::process::Wait(pid, 30000, &exit_code));
  EXPECT_EQ(exit_code, 0);
  std::string bytes;
  static_cast<void>(platform::files::ReadWholeFile("dump.txt", &bytes));
  return bytes;
}

TEST(MivaddWithTheUpdateUtility, SavedChangesReachTheMainDictionaryAndAreThenCleared) {
  platform::testing::TempDir dir;
  ScopedCurrentDirectory here(dir.path());
  ASSERT_EQ(
      platform::files::SaveFile("source.txt", "CAT | GATO | gen=M\nDOG | PERRO | gen=M\n").code(),
      0);
  ASSERT_EQ(platform::process::Run(MIVDIC_PROGRAM, {"build", "source.txt", "."}), 0);
  ASSERT_EQ(
      platform::files::SaveFile("MIVUSER.TXT", "cat, gato, 30C00\r\ndog, perro, 30C00\r\n").code(),
      0);

  std::vector<std::string> messages;
  Editor editor = OpenEditor("", &messages);
  ASSERT_TRUE(messages.empty());
  DialogState state = AddState();
  state.English = "house";
  state.boxes = SetEditBoxes("casa");
  state.attributes.Gender = 1;
  DialogCheck checked = CheckDialog(&state);
  ASSERT_TRUE(checked.accepted);
  ASSERT_TRUE(ApplyAdd(editor, checked, state.attributes).ok());
  common::ShowEntryFirst(editor.model.list, editor.model.count(), 1);  // "dog"
  ASSERT_TRUE(DeleteSelected(editor).ok());
  ASSERT_TRUE(SaveEditor(editor).ok());

  setenv(kUpdateUtilityVariable, MIVADDX_PROGRAM, 1);
  const platform::Status failure = RunDosProgram();
  unsetenv(kUpdateUtilityVariable);
  ASSERT_TRUE(failure.ok()) << failure.message();
  for (int i = 0; i < 1000 && !std::filesystem::exists("MIVUSER.RCP"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists("MIVUSER.RCP"));
  EXPECT_EQ(Dump(), "CAT | GATO | gen=M\nHOUSE | CASA | gen=F num=S\n");

  editor = OpenEditor("", &messages);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_TRUE(editor.delete_str.empty());
  ASSERT_EQ(editor.model.count(), 2);
  EXPECT_EQ(editor.model.entries[1].english, "house");
  EXPECT_EQ(SetInfo(editor.model.entries[1].info).Command, kNoCommand);
}

}  // namespace
}  // namespace mivadd
