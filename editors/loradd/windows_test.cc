#include "editors/loradd/windows.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace loradd {
namespace {

namespace ui = platform::ui;
namespace input = platform::input;

using Keys = std::vector<std::vector<uint16_t>>;
constexpr uint16_t kShift = input::kVkShift;

// A chord {kCharacter, c} is the character c (ANSI) as the terminal hands on one that no key
// types: an accented letter, a pasted text.
constexpr uint16_t kCharacter = 0;

void Play(const Keys& keys) {
  for (const std::vector<uint16_t>& chord : keys) {
    if (chord.size() == 2 && chord[0] == kCharacter) {
      ui::SubmitCharacter(static_cast<char>(chord[1]));
      continue;
    }
    for (uint16_t key : chord)
      input::SimulateKey(key, true);
    for (auto key = chord.rbegin(); key != chord.rend(); ++key)
      input::SimulateKey(*key, false);
  }
}

// Letters, digits and blanks typed one key each (capitals with Shift).
Keys Type(const std::string& text) {
  Keys keys;
  for (char c : text) {
    // Letter keys carry the code of the capital, so 'g' is sent as 'G' alone and 'G' as Shift with
    // 'G'. Digits fall through to the last branch, where the character is its own key code; other
    // punctuation would need a branch like the comma's.
    if (c >= 'a' && c <= 'z')
      keys.push_back({static_cast<uint16_t>(c - 'a' + 'A')});
    else if (c >= 'A' && c <= 'Z')
      keys.push_back({kShift, static_cast<uint16_t>(c)});
    else if (c == ' ')
      keys.push_back({input::kVkSpace});
    else if (c == ',')
      keys.push_back({input::kVkOemComma});
    else
      keys.push_back({static_cast<uint16_t>(c)});
  }
  return keys;
}

// The left script is taken by value, so the copy grows and the caller's list is unchanged.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps each "\r\n" as it is on disk, so the tests compare exact bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The stream closes when the function returns, so the bytes are in the file before the editor
  // opens it.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class LoraddWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input::ResetInput();
    ui::ResetUi();
    ui::SetHeadlessScreenSize(80, 25);
    ui::HeadlessMessageLog().clear();
    ui::RecordScreensAtInput(true);
  }
  void TearDown() override {
    ui::RecordScreensAtInput(false);
    ui::ClearScreensAtInput();
    ui::ResetUi();
    input::ResetInput();
  }
  // The screens shown before each key-down (every other recorded screen is a key-up's).
  std::string ScreenBefore(size_t key) { return ui::ScreensAtInput().at(2 * key); }

  platform::testing::ScopedRuntimeDir runtime_dir_;
  platform::testing::TempDir dir_;
  // Must stay below dir_, since members are initialised in the order they are declared and this
  // one uses it.
  std::string path_ = dir_.Join("LORUSER.TXT");
};

// The dialog's screen rows between its caption and its frame's bottom, for a class.
struct DialogLook {
  bool gender_number;
  bool verb;
  int rows;  // the dialog's height in rows of cells, caption and frame included
};

DialogLook LookOf(const std::string& screen) {
  // The groups are recognised by their captions, so a hidden group must leave no text on the
  // screen.
  DialogLook look{screen.find("Gender") != std::string::npos,
                  screen.find("Conjugation") != std::string::npos, 0};
  // The dialog stands alone on the screen: its rows run from its caption to the end.
  std::istringstream lines(screen);
  std::string line;
  bool inside = false;
  while (std::getline(lines, line)) {
    // The mark is set before the row is counted, so the caption's row is included. The picture in
    // TheEditDialogScreen gives 15 this way.
    if (line.find("Add / Edit") != std::string::npos)
      inside = true;
    if (inside)
      ++look.rows;
  }
  return look;
}

TEST_F(LoraddWindowsTest, DialogShowsTheGroupsOfItsClassAndFitsItsHeight) {
  struct Case {
    int word_class;
    DialogLook look;
  };
  const Case cases[] = {
      // A noun and an adjective have the "Forms" box of their inflection groups below.
      {kNoun, {true, false, 15}}, {kAdjective, {true, false, 15}}, {kProperNoun, {true, false, 14}},
      {kVerb, {false, true, 15}}, {kAdverb, {false, false, 9}},    {kPhrase, {false, false, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word_class);
    SetUp();
    DialogState state;
    state.Spanish = "casa";
    state.WordClass = c.word_class;
    Play({{input::kVkEscape}});
    EXPECT_FALSE(RunEditDialog(ui::kNoWindow, &state));
    const DialogLook look = LookOf(ScreenBefore(0));
    EXPECT_EQ(look.gender_number, c.look.gender_number) << ScreenBefore(0);
    EXPECT_EQ(look.verb, c.look.verb) << ScreenBefore(0);
    EXPECT_EQ(look.rows, c.look.rows) << ScreenBefore(0);
    TearDown();
  }
}

TEST_F(LoraddWindowsTest, ChangingTheClassInTheDialogSwapsTheGroups) {
  DialogState state;
  state.Spanish = "casa";
  state.WordClass = kNoun;
  // To the class box; Down to past participle (neither group), then on to the verb class.
  Play(Keys{{input::kVkTab}, {input::kVkTab}, {input::kVkDown}} + Keys(6, {input::kVkDown}) +
       Keys{{input::kVkEscape}});
  EXPECT_FALSE(RunEditDialog(ui::kNoWindow, &state));
  EXPECT_EQ(state.WordClass, kNoun);  // cancelled: nothing taken
  const DialogLook noun = LookOf(ScreenBefore(2));
  const DialogLook participle = LookOf(ScreenBefore(3));
  const DialogLook verb = LookOf(ScreenBefore(9));
  EXPECT_TRUE(noun.gender_number);
  EXPECT_EQ(noun.rows, 15);
  EXPECT_FALSE(participle.gender_number || participle.verb) << ScreenBefore(3);
  EXPECT_EQ(participle.rows, 9);
  EXPECT_TRUE(verb.verb) << ScreenBefore(9);
  EXPECT_EQ(verb.rows, 15);
}

TEST_F(LoraddWindowsTest, TheEditDialogScreen) {
  DialogState state;
  state.Spanish = "ir";
  state.English = "go";
  state.WordClass = kVerb;
  state.intransitive = true;
  state.Irregular = true;
  state.ConjugationModel = 39;  // 41 ir
  Play({{input::kVkEscape}});
  RunEditDialog(ui::kNoWindow, &state);
  EXPECT_EQ(ScreenBefore(0),
            "  ≡                 Add / Edit\n"
            "  │                                    ╔══════╗│\n"
            "  │Spanishir                           ║  OK  ║│\n"
            "  │                                    ╚══════╝│\n"
            "  │Englishgo                           ┌──────┐│\n"
            "  │                                    │Cancel││\n"
            "  │Class  Verb                ↓        └──────┘│\n"
            "  │┌Type────────────────┐ ┌Conjugation────────┐│\n"
            "  ││                    │ │                   ││\n"
            "  ││ ☐ Reflexive        │ │○ Regular          ││\n"
            "  ││ ☐ Transitive       │ │● Irregular        ││\n"
            "  ││                    │ │                   ││\n"
            "  ││ ☒ Intransitive     │ │ir                ↓││\n"
            "  │└────────────────────┘ └───────────────────┘│\n"
            "  └────────────────────────────────────────────┘");
}

// Scripts of keys against the file they leave.
TEST_F(LoraddWindowsTest, KeysAgainstTheWrittenFile) {
  const std::string start =
      "banco, bank\r\nbanco, bench\r\ncasa {NOUN}{FEMININE}, house\r\nir{VERB}{INTRANSITIVE}{41}, "
      "go\r\n";
  struct Case {
    const char* name;
    Keys keys;
    std::string file;
  };
  const Case cases[] = {
      {"nothing changed: nothing asked, nothing written", {{'Q'}}, start},
      {"add a masculine noun",
       Keys{{'A'}} + Type("gato") + Keys{{input::kVkTab}} + Type("cat") +
           Keys{{input::kVkTab},
                {input::kVkUp},
                {input::kVkUp},
                {input::kVkUp},
                {input::kVkTab},
                {input::kVkSpace},
                {input::kVkReturn},
                {'Q'},
                {'Y'}},
       // A new noun ending in a vowel gets the group of plurals in -s.
       "banco, bank\r\nbanco, bench\r\ncasa {NOUN}{FEMININE}, house\r\ngato{NOUN}{MASCULINE}{90}, "
       "cat\r\nir{VERB}{INTRANSITIVE}{41}, go\r\n"},
      {"a new homonym goes before the others",
       Keys{{input::kVkInsert}} + Type("banco") + Keys{{input::kVkTab}} + Type("shoal") +
           Keys{{input::kVkReturn}, {'Q'}, {'Y'}},
       "banco{PHRASE}, shoal\r\nbanco, bank\r\nbanco, bench\r\ncasa {NOUN}{FEMININE}, house\r\n"
       "ir{VERB}{INTRANSITIVE}{41}, go\r\n"},
      {"delete asked and answered Yes",
       {{input::kVkEnd}, {'D'}, {'Y'}, {'Q'}, {'Y'}},
       "banco, bank\r\nbanco, bench\r\ncasa {NOUN}{FEMININE}, house\r\n"},
      {"delete answered No", {{input::kVkEnd}, {input::kVkDelete}, {'N'}, {'Q'}}, start},
      {"Shift+Down swaps homonyms",
       {{kShift, input::kVkDown}, {input::kVkEscape}, {'Y'}},
       "banco, bench\r\nbanco, bank\r\ncasa {NOUN}{FEMININE}, house\r\n"
       "ir{VERB}{INTRANSITIVE}{41}, go\r\n"},
      {"Shift+Up to a different word does nothing",
       {{input::kVkDown}, {input::kVkDown}, {kShift, input::kVkUp}, {'Q'}},
       start},
      {"saved without asking with Confirm off",
       {{input::kVkMenu, input::kVkSpace},
        {input::kVkDown},
        {input::kVkReturn},
        {input::kVkEnd},
        {'D'},
        {'Q'}},
       "banco, bank\r\nbanco, bench\r\ncasa {NOUN}{FEMININE}, house\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    WriteFile(path_, start);
    Play(c.keys);
    EXPECT_EQ(RunLoradd(path_), 0);
    EXPECT_EQ(ReadFile(path_), c.file);
    TearDown();
  }
}

// Accented letters come from the terminal as characters, the other letters as keys: typed ahead
// (before the dialog is open) and mixed, they reach the box in the order they were typed.
TEST_F(LoraddWindowsTest, CharactersAndKeysTypedAheadKeepTheirOrder) {
  WriteFile(path_, "");
  const Keys accent_first = Keys{{kCharacter, 0xE1}} + Type("rbol");            // árbol
  const Keys accent_inside = Type("canci") + Keys{{kCharacter, 0xF3}} + Type("n");  // canción
  Play(Keys{{'A'}} + accent_first + Keys{{input::kVkTab}} + Type("tree") +
       Keys{{input::kVkReturn}, {'A'}} + accent_inside + Keys{{kCharacter, ' '}} + Type("bonita") +
       Keys{{input::kVkTab}} + Type("song") + Keys{{input::kVkReturn}, {'Q'}, {'Y'}});
  EXPECT_EQ(RunLoradd(path_), 0);
  // In the file's code page 437: á 0xA0, ó 0xA2.
  EXPECT_EQ(ReadFile(path_), "canci\xA2n bonita{PHRASE}, song\r\n\xA0rbol{PHRASE}, tree\r\n");
}

// Changes kept by an editor ended by a signal are offered at the next start.
TEST_F(LoraddWindowsTest, KeptChangesAreOfferedAtTheNextStart) {
  const std::string file = "casa, house\r\n";
  const std::string kept = "casa, house\r\ngato{PHRASE}, cat\r\n";
  const struct Case {
    const char* name;
    Keys keys;
    std::string file_after;
    bool kept_after;
  } cases[] = {
      {"Yes: edited and saved", {{'Y'}, {'Q'}, {'Y'}}, kept, false},
      {"Yes, then not saved: kept for another time", {{'Y'}, {'Q'}, {'N'}}, file, true},
      {"No: discarded", {{'N'}, {'Q'}}, file, false},
      {"Cancel: kept for later", {{input::kVkEscape}, {'Q'}}, file, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    WriteFile(path_, file);
    WriteFile(path_ + ".recover", kept);
    Play(c.keys);
    EXPECT_EQ(RunLoradd(path_), 0);
    ASSERT_FALSE(ui::HeadlessMessageLog().empty());
    EXPECT_NE(ui::HeadlessMessageLog()[0].find("LORUSER.TXT.recover"), std::string::npos)
        << ui::HeadlessMessageLog()[0];
    EXPECT_EQ(ReadFile(path_), c.file_after);
    EXPECT_EQ(std::ifstream(path_ + ".recover").good(), c.kept_after);
    TearDown();
  }
}

// A save killed half-way leaves its temporary file; the next start removes it, and only it.
TEST_F(LoraddWindowsTest, TemporariesOfAKilledSaveAreRemovedAtTheNextStart) {
  WriteFile(path_, "casa, house\r\n");
  const std::string left = dir_.Join(".LORUSER.TXT.a1B2c3");
  const std::string others[] = {dir_.Join(".LORUSER.TXT.toolongname"), dir_.Join(".OTHER.TXT.a1B2c3"),
                                dir_.Join("LORUSER.TXT.a1B2c3")};
  WriteFile(left, "casa, ho");
  for (const std::string& other : others) {
    WriteFile(other, "x");
  }
  Play({{'Q'}});
  EXPECT_EQ(RunLoradd(path_), 0);
  EXPECT_FALSE(std::ifstream(left).good());
  for (const std::string& other : others) {
    EXPECT_TRUE(std::ifstream(other).good()) << other;
  }
}

// What stands in the file's place and is not the user's own regular file: the editor neither
// hangs on it nor reads it without end, and never writes it or through it. A link to the user's
// own file is read and written through, and stays a link.
TEST_F(LoraddWindowsTest, OnlyTheUsersRegularFileIsReadAndWritten) {
  namespace fs = std::filesystem;
  const std::string own = dir_.Join("mine.txt");
  const std::string victim = dir_.Join("elsewhere/victim");
  const Keys add_and_save = Keys{{'A'}} + Type("gato") + Keys{{input::kVkTab}} + Type("cat") +
                            Keys{{input::kVkReturn}, {'Q'}, {'Y'}, {input::kVkReturn}};
  const struct Case {
    const char* name;
    std::function<void()> plant;
    const char* told;  // in one of the messages
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", path_); },
       "not a regular file"},
      {"a directory", [&] { fs::create_directory(path_); }, "not a regular file"},
      {"a link to no file", [&] { fs::create_symlink(victim, path_); }, "link to no file"},
      {"a link to a file of one's own",
       [&] {
         WriteFile(own, "casa, house\r\n");
         fs::create_symlink(own, path_);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fs::remove(path_);
    c.plant();
    const auto type_before = fs::symlink_status(path_).type();
    // Enter answers the message about the file, where there is one.
    Play(type_before == fs::file_type::symlink && c.told == nullptr
             ? add_and_save
             : Keys{{input::kVkReturn}} + add_and_save);
    RunLoradd(path_);
    const std::vector<std::string>& log = ui::HeadlessMessageLog();
    if (c.told != nullptr) {
      EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& m) {
        return m.find(c.told) != std::string::npos;
      })) << (log.empty() ? "" : log.back());
    }
    EXPECT_EQ(fs::symlink_status(path_).type(), type_before);
    EXPECT_FALSE(fs::exists(victim));
    TearDown();
  }
  EXPECT_EQ(ReadFile(own), "casa, house\r\ngato{PHRASE}, cat\r\n");
}

// A file larger than the editor can hold is read only up to its bound and never saved.
TEST_F(LoraddWindowsTest, AFileLargerThanTheEditorHoldsIsReadInPartAndKept) {
  const std::string huge = "casa, " + std::string(5 * 1024 * 1024, 'x') + "\r\n";
  WriteFile(path_, huge);
  Play(Keys{{'D'}, {'Y'}, {'Q'}, {'Y'}});
  RunLoradd(path_);
  ASSERT_FALSE(ui::HeadlessMessageLog().empty());
  EXPECT_NE(ui::HeadlessMessageLog()[0].find("more than 4096 entries"), std::string::npos);
  EXPECT_EQ(ReadFile(path_), huge);
}

// Lines the user did not change keep their bytes through a save, whatever code page 437 holds
// that the screen's code page lacks (box drawing, Greek, signs) and a NUL inside a line; an
// edit that changes nothing changes no byte either.
TEST_F(LoraddWindowsTest, UntouchedLinesKeepTheirBytes) {
  using namespace std::string_literals;
  const std::string kept =
      "alfa \xE0\xE1\xE2{NOUN}, alpha beta gamma\r\n"      // α ß Γ
      "caja \xC3\xC4\xB0, box \xF3 \xF2 \xEC\r\n"         // ├ ─ ░, ≤ ≥ ∞
      "casa{NOUN}\0{FEMININE}, house\r\n"s                 // a NUL inside the first field
      "peseta, \x9E coin\r\n";                            // ₧
  const std::string start = kept + "zeta, last\r\n";
  const struct Case {
    const char* name;
    Keys keys;
  } cases[] = {
      {"another entry deleted", {{input::kVkReturn}, {input::kVkEnd}, {'D'}, {'Y'}, {'Q'}, {'Y'}}},
      {"edited without a change, another deleted",
       {{input::kVkReturn},
        {input::kVkDown},
        {input::kVkReturn},
        {input::kVkReturn},
        {input::kVkEnd},
        {'D'},
        {'Y'},
        {'Q'},
        {'Y'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    WriteFile(path_, start);
    Play(c.keys);
    EXPECT_EQ(RunLoradd(path_), 0);
    ASSERT_FALSE(ui::HeadlessMessageLog().empty());
    EXPECT_NE(ui::HeadlessMessageLog()[0].find("NUL"), std::string::npos);
    EXPECT_EQ(ReadFile(path_), kept);
    TearDown();
  }
}

// A dictionary edited with another program in UTF-8 is read as UTF-8, said so, and saved in the
// engine's code page 437; a file of code page 437 is never taken for UTF-8.
TEST_F(LoraddWindowsTest, AUtf8DictionaryIsReadAsUtf8AndSavedInCodePage437) {
  const struct Case {
    const char* name;
    std::string file;
    Keys keys;
    std::string after;
    bool told;
  } cases[] = {
      {"UTF-8, saved", "\xC3\xA1rbol, tree\r\ncanci\xC3\xB3n, song \xE2\x82\xAC\r\n",
       {{input::kVkReturn}, {'Q'}, {'Y'}}, "canci\xA2n, song EUR\r\n\xA0rbol, tree\r\n", true},  // € has no letter there
      {"UTF-8, not saved", "canci\xC3\xB3n, song\r\n", {{input::kVkReturn}, {'Q'}, {'N'}},
       "canci\xC3\xB3n, song\r\n", true},
      {"code page 437", "canci\xA2n, song\r\n\xA0rbol, tree\r\n", {{'Q'}},
       "canci\xA2n, song\r\n\xA0rbol, tree\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    WriteFile(path_, c.file);
    Play(c.keys);
    EXPECT_EQ(RunLoradd(path_), 0);
    const std::vector<std::string>& log = ui::HeadlessMessageLog();
    EXPECT_EQ(!log.empty() && log[0].find("UTF-8") != std::string::npos, c.told);
    EXPECT_EQ(ReadFile(path_), c.after);
    TearDown();
  }
}

TEST_F(LoraddWindowsTest, ChoosingRegularForAVerbWritesModelOne) {
  WriteFile(path_, "ir{VERB}{INTRANSITIVE}{41}, go\r\n");
  Play({{input::kVkReturn}});
  // Counted from 0 in the picture of TheEditDialogScreen, column 27 of row 9 is the circle before
  // "Regular". The click is queued between the key that opens the entry and the one that presses
  // OK.
  ui::ClickCell(27, 9);  // "Regular"
  Play({{input::kVkReturn}, {'Q'}, {'Y'}});
  RunLoradd(path_);
  EXPECT_EQ(ReadFile(path_), "ir{VERB}{INTRANSITIVE}{01}, go\r\n");
}

TEST_F(LoraddWindowsTest, ATextThatWouldBreakTheFileIsRefusedInTheDialog) {
  WriteFile(path_, "casa, house\r\n");
  // "a,b" refused; the dialog stays and Esc cancels it; nothing changed, nothing asked.
  Play(Keys{{'A'}} + Type("a,b") +
       Keys{{input::kVkReturn}, {input::kVkReturn}, {input::kVkEscape}, {'Q'}});
  EXPECT_EQ(RunLoradd(path_), 0);
  // One box in all, the refusal: a question about saving would mean that the cancelled text had
  // reached the list.
  ASSERT_EQ(ui::HeadlessMessageLog().size(), 1u);
  EXPECT_NE(ui::HeadlessMessageLog()[0].find("cannot contain a comma"), std::string::npos);
  EXPECT_EQ(ReadFile(path_), "casa, house\r\n");
}

TEST_F(LoraddWindowsTest, AFailedSaveSaysSoAndKeepsTheWindowWithTheChanges) {
  const std::string path = dir_.Join("missing/LORUSER.TXT");
  // The first Return closes the message about the unreadable file and the last one the message
  // about the failed save; between them an entry is added and the save is confirmed.
  Play(Keys{{input::kVkReturn}, {'A'}} + Type("gato") + Keys{{input::kVkTab}} + Type("cat") +
       Keys{{input::kVkReturn}, {'Q'}, {'Y'}, {input::kVkReturn}});
  RunLoradd(path);
  const std::vector<std::string>& log = ui::HeadlessMessageLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "can't read user dictionary.");
  EXPECT_EQ(log[1], "Save changes to user dictionary?");
  // Only the start is compared, as the message goes on after this sentence.
  EXPECT_EQ(log[2].rfind("can't write user dictionary.", 0), 0u) << log[2];
  // The window is still there with the new entry.
  EXPECT_NE(ui::FindWindow(AppName), ui::kNoWindow);
  EXPECT_NE(ui::ScreenText().find("gato"), std::string::npos);
}

}  // namespace
}  // namespace loradd
