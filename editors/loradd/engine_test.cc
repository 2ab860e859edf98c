// The editor's file as the engine reads it: entries added and edited here are what `lor` finds
// in its next translation, inflected forms included.
#include <unistd.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editors/loradd/editor.h"
#include "editors/loradd/windows.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"

namespace loradd {
namespace {

// The engine and the dictionary tool work in the current directory.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& path) {
    char old[4096];
    if (getcwd(old, sizeof old) != nullptr) {
      old_ = old;
    }
    ok_ = chdir(path.c_str()) == 0;
  }
  ~ScopedCurrentDirectory() {
    if (!old_.empty() && chdir(old_.c_str()) != 0) {
      ADD_FAILURE() << "cannot return to " << old_;
    }
  }
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

TEST(LoraddWithTheEngine, AddedAndEditedEntriesAreTranslatedWithTheirInflections) {
  platform::testing::TempDir dir;
  platform::testing::ScopedRuntimeDir windows;  // no real front end hears of these runs
  ScopedCurrentDirectory here(dir.path());
  ASSERT_TRUE(here.ok());
  // An empty main dictionary: every English word below comes from the user dictionary.
  ASSERT_EQ(platform::files::SaveFile("empty.txt", "").code(), 0);
  ASSERT_EQ(platform::process::Run(LORDIC_PROGRAM, {"build", "empty.txt", "."}), 0);
  ASSERT_EQ(platform::files::SaveFile("LORUSER.TXT", "casa{NOUN}{FEMININE}{90}, house\r\n").code(),
            0);

  std::vector<std::string> messages;
  Editor editor = OpenEditor("LORUSER.TXT", &messages);
  ASSERT_TRUE(messages.empty());
  std::string warning;
  std::optional<DialogState> edited = EditState(editor, &warning);
  ASSERT_TRUE(edited.has_value());
  edited->English = "home";
  ASSERT_TRUE(CheckDialog(&*edited).accepted);
  ApplyEdit(editor, *edited);
  DialogState added = AddState();
  added.Spanish = "cantar";
  added.English = "sing";
  added.WordClass = kVerb;
  added.transitive = true;  // and "Regular"
  ASSERT_TRUE(CheckDialog(&added).accepted);
  ASSERT_TRUE(ApplyAdd(editor, added).ok());
  ASSERT_TRUE(SaveEditor(editor, "LORUSER.TXT").ok());

  ASSERT_EQ(platform::files::SaveFile("source.txt", "Canto.\r\nVeo las casas.\r\n").code(), 0);
  ASSERT_EQ(platform::process::Run(LOR_PROGRAM, {"source.txt", "target.txt"}), 0);
  std::string target;
  ASSERT_EQ(platform::files::ReadWholeFile("target.txt", &target).code(), 0);
  // "canto" reaches "cantar" only through its regular model, "casas" "casa" through {90}.
  EXPECT_THAT(target, ::testing::HasSubstr("I sing."));
  EXPECT_THAT(target, ::testing::HasSubstr("the homes."));
}

// The same through the editor's window, driven by keys as a user types them.
TEST(LoraddWithTheEngine, AnEntryAddedByKeysIsUsedInTheNextTranslation) {
  namespace input = platform::input;
  namespace ui = platform::ui;
  platform::testing::TempDir dir;
  platform::testing::ScopedRuntimeDir windows;
  ScopedCurrentDirectory here(dir.path());
  ASSERT_TRUE(here.ok());
  ASSERT_EQ(platform::files::SaveFile("empty.txt", "").code(), 0);
  ASSERT_EQ(platform::process::Run(LORDIC_PROGRAM, {"build", "empty.txt", "."}), 0);
  ASSERT_EQ(platform::files::SaveFile("LORUSER.TXT", "casa{NOUN}{FEMININE}{90}, house\r\n").code(),
            0);

  input::ResetInput();
  ui::ResetUi();
  auto key = [](std::initializer_list<uint16_t> chord) { input::SimulateChord(chord); };
  auto type = [&key](const std::string& text) {
    for (char c : text)
      key({static_cast<uint16_t>(c - 'a' + 'A')});
  };
  // Edit "casa": its English becomes "home".
  key({input::kVkReturn});
  key({input::kVkTab});
  for (int i = 0; i < 5; ++i)
    key({input::kVkBack});
  type("home");
  key({input::kVkReturn});
  // Add "cantar", "sing", a transitive verb, regular.
  key({input::kVkInsert});
  type("cantar");
  key({input::kVkTab});
  type("sing");
  key({input::kVkTab});
  for (int i = 0; i < 4; ++i)
    key({input::kVkDown});  // phrase to verb
  key({input::kVkTab});
  key({input::kVkTab});
  key({input::kVkSpace});  // "Transitive"
  key({input::kVkReturn});
  // Add "blorpo", "widget", a noun: it gets the group its ending suggests, plurals in -s.
  key({input::kVkInsert});
  type("blorpo");
  key({input::kVkTab});
  type("widget");
  key({input::kVkTab});
  for (int i = 0; i < 3; ++i)
    key({input::kVkUp});  // phrase to noun
  key({input::kVkReturn});
  key({'Q'});
  key({'Y'});
  EXPECT_EQ(RunLoradd("LORUSER.TXT"), 0);
  ui::ResetUi();
  input::ResetInput();
  std::string saved;
  ASSERT_EQ(platform::files::ReadWholeFile("LORUSER.TXT", &saved).code(), 0);
  EXPECT_EQ(saved,
            "blorpo{NOUN}{90}, widget\r\ncantar{VERB}{TRANSITIVE}{01}, sing\r\n"
            "casa{NOUN}{FEMININE}{90}, home\r\n");

  ASSERT_EQ(platform::files::SaveFile("source.txt", "Canto.\r\nVeo las casas.\r\nLos blorpos.\r\n")
                .code(),
            0);
  ASSERT_EQ(platform::process::Run(LOR_PROGRAM, {"source.txt", "target.txt"}), 0);
  std::string target;
  ASSERT_EQ(platform::files::ReadWholeFile("target.txt", &target).code(), 0);
  EXPECT_THAT(target, ::testing::HasSubstr("I sing."));
  EXPECT_THAT(target, ::testing::HasSubstr("the homes."));
  EXPECT_THAT(target, ::testing::HasSubstr("The widgets."));  // found in the plural
}

}  // namespace
}  // namespace loradd
