#include "editors/common/list_window.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editors/common/commands.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/help.h"
#include "platform/ui/input.h"
#include "platform/ui/message_box.h"
#include "platform/ui/screen.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/ui.h"

namespace common {
namespace {

namespace ui = platform::ui;
namespace input = platform::input;

// AppName is also the single-instance lock's name, so ASecondInstanceIsTurnedAway must take its
// lock under the same "LISTTEST".
ListWindowConfig SpanishConfig() {
  ListWindowConfig config;
  config.AppName = "LISTTEST";
  config.WindowTitle = "Test Dictionary";
  config.HelpName = "LISTTEST.HLP";
  config.key = kSpanishKey;
  config.right_field = &ENTRY::english;
  config.left_heading = "SPANISH";
  config.right_heading = "ENGLISH";
  config.search_label = "Spanish Term";
  config.search_failure = "Spanish term was not found.";
  config.shift_moves_entry = true;
  return config;
}

// The count must be from 0 to 14, the number of words in the table. The words are zero-padded so
// that their order in the list is also their sorted order.
EntryList Numbered(int count) {
  static const char* const kWords[] = {"a01", "a02", "a03", "a04", "a05", "a06", "a07",
                                       "a08", "a09", "a10", "a11", "a12", "a13", "a14"};
  EntryList entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back(ENTRY{kWords[i], std::string("e") + kWords[i], 0, ""});
  }
  return entries;
}

// The window with a table given by the test; what the callbacks were asked is recorded.
class ListWindowTest : public ::testing::Test {
 protected:
  // Resets only the input and ui state. The model, calls_ and write_succeeds_ keep their values,
  // so a test that runs several cases has to reset those itself.
  void SetUp() override {
    input::ResetInput();
    ui::ResetUi();
    ui::SetHeadlessScreenSize(80, 25);
    ui::HeadlessMessageLog().clear();
    ui::HeadlessMessageAnswers().clear();
  }
  void TearDown() override {
    ui::RecordScreensAtInput(false);
    ui::ClearScreensAtInput();
    ui::ResetUi();
    input::ResetInput();
  }

  // Runs the window over `entries` with `keys` (each a chord) scripted, and returns the
  // screen when the script ran out (or the window closed).
  std::string Run(EntryList entries, const std::vector<std::vector<uint16_t>>& keys) {
    file_entries_ = std::move(entries);
    for (const std::vector<uint16_t>& chord : keys) {
      for (uint16_t key : chord)
        input::SimulateKey(key, true);
      for (auto key = chord.rbegin(); key != chord.rend(); ++key) {
        input::SimulateKey(*key, false);
      }
    }
    ListWindowCallbacks callbacks;
    callbacks.read = [this](ui::Hwnd) { model_.entries = file_entries_; };
    callbacks.edit = [this](ui::Hwnd) {
      if (model_.selected())
        calls_.push_back("edit " + model_.entries[*model_.selected()].spanish);
      if (signal_in_edit_ != 0)
        raise(signal_in_edit_);  // arrives while the editor's dialog would be open
    };
    callbacks.add = [this](ui::Hwnd) {
      calls_.push_back("add");
      model_.entries.insert(model_.entries.begin(), ENTRY{"nuevo", "new", 0, ""});
      model_.modified = true;
    };
    callbacks.remove = [this](ui::Hwnd) {
      if (model_.selected()) {
        calls_.push_back("delete " + model_.entries[*model_.selected()].spanish);
        model_.entries.erase(model_.entries.begin() + *model_.selected());
        model_.modified = true;
      }
    };
    callbacks.move_entry = [this](ui::Hwnd, int direction) {
      calls_.push_back("move " + std::to_string(direction));
      return false;
    };
    callbacks.write = [this](ui::Hwnd) {
      calls_.push_back("write");
      return write_succeeds_;
    };
    callbacks.recover = [this](ui::Hwnd) { calls_.push_back("recover"); };
    window_ = std::make_unique<ListWindow>(SpanishConfig(), callbacks, &model_);
    exit_code_ = window_->Run();
    return ui::ScreenText();
  }

  // Skips one line break per row, so row 0 is the caption, row 1 the headings and row 2 the first
  // list row. A screen with too few rows gives an empty string.
  std::string Row(const std::string& screen, int row) {
    size_t start = 0;
    for (int i = 0; i < row; ++i) {
      start = screen.find('\n', start);
      if (start == std::string::npos)
        return "";
      ++start;
    }
    // The last row has no line break after it. The find then gives npos, the length becomes huge,
    // and substr cuts it off at the end of the text.
    return screen.substr(start, screen.find('\n', start) - start);
  }

  platform::testing::ScopedRuntimeDir runtime_dir_;
  EntryList file_entries_;
  ListModel model_;
  std::unique_ptr<ListWindow> window_;
  std::vector<std::string> calls_;
  bool write_succeeds_ = true;
  int signal_in_edit_ = 0;
  // Starts at a value the tests never expect, so a 0 shows that Run returned it.
  int exit_code_ = -1;
};

using Keys = std::vector<std::vector<uint16_t>>;
// The row counts from the top of the visible list, as the model's selection does, not from the
// start of the table.
constexpr uint16_t kShift = input::kVkShift;

// The highlighted list row of the screen (its first list row is screen row 2), or -1.
int HighlightedRow() {
  for (int row = 2; row < 2 + kVisibleRows; ++row) {
    if (ui::ScreenShades(row).substr(0, 4) == "HHHH")
      return row - 2;
  }
  return -1;
}

TEST_F(ListWindowTest, ShowsHeadingsRowsScrollBarAndButtons) {
  const std::string screen = Run(Numbered(14), {});
  EXPECT_EQ(screen,
            "≡                   Test Dictionary\n"
            "─────────SPANISH──────────┼─────────ENGLISH──────────┼↑\n"
            "a01                       │ea01                       █\n"
            "a02                       │ea02                       ░\n"
            "a03                       │ea03                       ░\n"
            "a04                       │ea04                       ░\n"
            "a05                       │ea05                       ░\n"
            "a06                       │ea06                       ░\n"
            "a07                       │ea07                       ░\n"
            "a08                       │ea08                       ░\n"
            "a09                       │ea09                       ░\n"
            "a10                       │ea10                       ░\n"
            "a11                       │ea11                       ░\n"
            "┌───────┐┌───────┐─┌──────┐─┌──────┐─┌──────┐─┌──────┐↓\n"
            "│ Edit  ││  Add  │ │Delete│ │Search│ │ Quit │ │ Help │\n"
            "└───────┘└───────┘ └──────┘ └──────┘ └──────┘ └──────┘");
  EXPECT_EQ(HighlightedRow(), 0);
  EXPECT_EQ(ui::GetWindowText(window_->window()), "Test Dictionary");
}

// On a terminal larger than 80 x 25 the window fills it, with the keys told in its last row; a
// resize lays it out again, the selected entry staying selected, and at 80 x 25 the window is
// the designed one again.
TEST_F(ListWindowTest, TheWindowFillsALargerTerminalAndFollowsAResize) {
  const auto lines_of = [](const std::string& screen) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= screen.size()) {
      const size_t end = std::min(screen.find('\n', start), screen.size());
      lines.push_back(screen.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  };
  const auto width = [](const std::string& line) {
    return std::count_if(line.begin(), line.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  ui::SetHeadlessScreenSize(120, 40);
  EntryList many;
  for (int i = 0; i < 60; ++i) {
    many.push_back(ENTRY{"w" + std::to_string(100 + i), "e" + std::to_string(100 + i), 0});
  }
  const std::string big = Run(many, {{input::kVkEnd}});
  std::vector<std::string> lines = lines_of(big);
  ASSERT_EQ(lines.size(), 40u) << big;
  EXPECT_EQ(width(lines[1]), 120) << lines[1];
  EXPECT_EQ(lines[2].substr(0, 5), "w126 ") << big;  // 34 rows: w126 to w159
  EXPECT_EQ(lines[35].substr(0, 5), "w159 ") << big;
  EXPECT_EQ(lines[39].rfind(" F1 Help", 0), 0u) << lines[39];
  EXPECT_NE(lines[39].find("Esc Quit"), std::string::npos);
  EXPECT_EQ(ui::ScreenShades(35).substr(0, 4), "HHHH");  // the last list row, selected
  ui::SetHeadlessScreenSize(80, 25);
  window_->MessageLoop();
  lines = lines_of(ui::ScreenText());
  ASSERT_EQ(lines.size(), 16u) << ui::ScreenText();
  EXPECT_EQ(lines[1], "─────────SPANISH──────────┼─────────ENGLISH──────────┼↑");
  EXPECT_EQ(lines[2], "w149                      │e149                       ░");
  EXPECT_EQ(lines[12], "w159                      │e159                       █");
  EXPECT_EQ(lines[14], "│ Edit  ││  Add  │ │Delete│ │Search│ │ Quit │ │ Help │");
  EXPECT_EQ(HighlightedRow(), 10);
  ui::SetHeadlessScreenSize(120, 40);
  window_->MessageLoop();
  EXPECT_EQ(ui::ScreenText(), big);
}

// The wheel moves the selection three entries a notch, the list sliding when it must.
TEST_F(ListWindowTest, TheWheelScrollsTheList) {
  Run(Numbered(14), {});
  ui::SubmitMouseWheel(100, 100, -2);  // towards the user: down
  window_->MessageLoop();
  EXPECT_EQ(model_.list, (ListState{0, 6, 11}));
  ui::SubmitMouseWheel(100, 100, -2);
  window_->MessageLoop();
  EXPECT_EQ(model_.list, (ListState{2, 10, 11}));  // the selection stopped, then the list slid
  ui::SubmitMouseWheel(100, 100, 1);
  window_->MessageLoop();
  EXPECT_EQ(model_.list, (ListState{2, 7, 11}));
  EXPECT_EQ(HighlightedRow(), 7);
}

// Each script of keys against the list state it leaves, the row shown highlighted and the
// thumb position.
TEST_F(ListWindowTest, KeysScrollTheList) {
  // The selected entry is topindex + selection, and the thumb is that index scaled to 0..10000
  // over count - 1 and cut to a whole number. Two downs in 14 entries give 2 * 10000 / 13 = 1538;
  // eleven downs give entry 1 + 10 = 11 and 8461. With 14 entries and 11 rows, topindex stops at
  // 3.
  struct Case {
    const char* name;
    int count;
    Keys keys;
    int topindex, selection, thumb;
  };
  const Case cases[] = {
      {"down twice", 14, {{input::kVkDown}, {input::kVkDown}}, 0, 2, 1538},
      {"up at the first entry", 14, {{input::kVkUp}}, 0, 0, 0},
      {"down past the last row slides", 14, Keys(11, {input::kVkDown}), 1, 10, 8461},
      {"page down", 14, {{input::kVkNext}}, 3, 10, 10000},
      {"page down twice stays", 14, {{input::kVkNext}, {input::kVkNext}}, 3, 10, 10000},
      {"end then home", 14, {{input::kVkEnd}, {input::kVkHome}}, 0, 0, 0},
      {"end then page up", 14, {{input::kVkEnd}, {input::kVkPrior}}, 0, 0, 0},
      {"end then up", 14, {{input::kVkEnd}, {input::kVkUp}}, 3, 9, 9230},
      {"short list: page down selects the last", 5, {{input::kVkNext}}, 0, 4, 10000},
      {"empty list: page down and end", 0, {{input::kVkNext}, {input::kVkEnd}}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already called SetUp once, but each case needs an empty input queue and a fresh
    // ui. The model is replaced too, or the previous case's scroll position would carry over.
    SetUp();
    model_ = ListModel{};
    Run(Numbered(c.count), c.keys);
    EXPECT_EQ(model_.list.topindex, c.topindex);
    EXPECT_EQ(model_.list.selection, c.selection);
    // An empty list keeps selection 0 but must paint no highlight, hence -1.
    EXPECT_EQ(HighlightedRow(), c.count == 0 ? -1 : c.selection);
    EXPECT_EQ(ui::GetScrollPos(ui::GetDlgItem(window_->window(), kScrollBarId), ui::kSbCtl),
              c.thumb);
    if (c.count > 0) {
      // The first row shows the entry at topindex, after any slide of the pixels.
      EXPECT_EQ(Row(ui::ScreenText(), 2).substr(0, 3), Numbered(14)[c.topindex].spanish);
    }
    TearDown();
  }
}

TEST_F(ListWindowTest, SlidingDownRepaintsTheRowsItMoves) {
  // The first ten downs take the highlight to the bottom row and the last two slide the list, so
  // topindex is 2: the rows run from a03 to a13.
  const std::string screen = Run(Numbered(14), Keys(12, {input::kVkDown}));
  EXPECT_EQ(Row(screen, 2), "a03                       │ea03                       ░");
  EXPECT_EQ(Row(screen, 12), "a13                       │ea13                       ░");
  EXPECT_EQ(HighlightedRow(), 10);
}

// The headings' edges stay in the headings' row: a repainted first row shows no stray stroke.
TEST_F(ListWindowTest, ARepaintedFirstRowKeepsOnlyItsTexts) {
  // Down and then up makes the first row lose and regain its highlight, so it is painted again
  // after the headings were drawn.
  const std::string screen = Run(Numbered(3), {{input::kVkDown}, {input::kVkUp}});
  EXPECT_EQ(Row(screen, 2), "a01                       │ea01                       █");
}

TEST_F(ListWindowTest, ShiftArrowsAskTheEditorToMoveTheEntry) {
  // The plain Down selects entry 1. Both shifted arrows must go to move_entry and not move the
  // selection as well, so it is still 1 at the end.
  Run(Numbered(14), {{input::kVkDown}, {kShift, input::kVkUp}, {kShift, input::kVkDown}});
  EXPECT_EQ(calls_, (std::vector<std::string>{"move -1", "move 1"}));
  EXPECT_EQ(model_.list.selection, 1);
}

TEST_F(ListWindowTest, CommandKeysAndButtonsReachTheEditor) {
  // Return and E both edit a01. D removes a02, leaving two entries, and Insert adds one at the
  // front, which makes three again.
  Run(Numbered(3), {{input::kVkReturn}, {'E'}, {input::kVkDown}, {'D'}, {input::kVkInsert}});
  EXPECT_EQ(calls_, (std::vector<std::string>{"edit a01", "edit a01", "delete a02", "add"}));
  // The added entry went in before the others; the list was brought back into range.
  EXPECT_EQ(model_.count(), 3);
  EXPECT_EQ(model_.list.lines, 3);
  EXPECT_EQ(Row(ui::ScreenText(), 2).substr(0, 5), "nuevo");
  // The window must hold the focus after the commands, or further keys would not reach it.
  EXPECT_EQ(ui::GetFocus(), window_->window());
}

TEST_F(ListWindowTest, MouseSelectsARowAndADoubleClickEdits) {
  file_entries_ = Numbered(3);
  // Clicks are played through the running window: a click on the third row, a double click
  // on the second, and a double click below the last entry, which does nothing.
  Run(Numbered(3), {});
  // The arguments are column and row in screen cells. The list starts at screen row 2, so cell row
  // 4 is list row 2, the third entry.
  ui::ClickCell(5, 4);
  window_->MessageLoop();
  EXPECT_EQ(model_.list.selection, 2);
  EXPECT_EQ(HighlightedRow(), 2);
  // The pair must select the row and give one edit, not one for each click.
  ui::ClickCell(5, 3);
  ui::ClickCell(5, 3);
  window_->MessageLoop();
  EXPECT_EQ(model_.list.selection, 1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"edit a02"}));
  // Screen row 8 is list row 6, past the three entries, so neither the selection nor the calls may
  // change.
  ui::ClickCell(5, 8);
  ui::ClickCell(5, 8);
  window_->MessageLoop();
  EXPECT_EQ(model_.list.selection, 1);
  EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(ListWindowTest, SearchFindsByPrefixIgnoringCaseOfAToZOnly) {
  EntryList entries = {
      {"casa", "house", 0, ""}, {"cosa", "thing", 0, ""}, {"\xE1rbol", "tree", 0, ""}};
  // The fillers make 15 entries, more than the 11 rows, so the list can scroll far enough to put
  // entry 1 in the first row.
  for (int i = 0; i < 12; ++i)
    entries.push_back({"d" + std::to_string(10 + i), "x", 0, ""});
  // "CO" finds "cosa" and shows it in the first row.
  Run(entries, {{'S'}, {kShift, 'C'}, {kShift, 'O'}, {input::kVkReturn}});
  EXPECT_EQ(model_.list.topindex, 1);
  EXPECT_EQ(model_.list.selection, 0);
  // The text is kept as it was typed, although it matched the lower-case "cosa".
  EXPECT_EQ(model_.searchstring, "CO");
  EXPECT_TRUE(ui::HeadlessMessageLog().empty());
}

TEST_F(ListWindowTest, SearchFailureAndCancelledTextKeptForNextTime) {
  EntryList entries = {{"casa", "house", 0, ""}, {"\xE1rbol", "tree", 0, ""}};
  // The last dialog is closed again before Run returns, so its contents can be checked only from
  // screens recorded while the keys are played.
  ui::RecordScreensAtInput(true);
  // A search for "x" fails; "y" typed and cancelled is offered again next time.
  Run(entries, {{'S'},
                {'X'},
                {input::kVkReturn},
                {input::kVkReturn},  // the failure box
                {'S'},
                {input::kVkBack},
                {'Y'},
                {input::kVkEscape},
                {'S'},
                {input::kVkEscape}});
  // Only the failed search may show a message; the two cancelled ones must stay silent.
  ASSERT_EQ(ui::HeadlessMessageLog().size(), 1u);
  EXPECT_EQ(ui::HeadlessMessageLog()[0], "Spanish term was not found.");
  EXPECT_EQ(model_.searchstring, "y");
  // The last search dialog shown offers the cancelled text.
  const std::vector<std::string>& screens = ui::ScreensAtInput();
  // Searching from the end finds the latest screen with the dialog's label, which belongs to the
  // third dialog and not to the one where "y" was typed.
  auto last_dialog = std::find_if(screens.rbegin(), screens.rend(), [](const std::string& screen) {
    return screen.find("Spanish Term") != std::string::npos;
  });
  ASSERT_NE(last_dialog, screens.rend());
  EXPECT_NE(last_dialog->find("    │ y    "), std::string::npos) << *last_dialog;
}

TEST_F(ListWindowTest, ConfirmMenuItemTogglesWithItsCheckMark) {
  Run(Numbered(3), {});
  const ui::Hmenu menu = ui::GetSystemMenu(window_->window(), false);
  // Compares the whole state, so the item must be checked and carry no other flag. After the
  // toggle only the check bit is tested.
  EXPECT_EQ(ui::GetMenuState(menu, kConfirmCommand, ui::kMfByCommand),
            static_cast<int>(ui::kMfChecked));
  ui::SendMessage(window_->window(), ui::kWmSysCommand, kConfirmCommand, 0);
  EXPECT_FALSE(model_.confirm);
  EXPECT_EQ(
      ui::GetMenuState(menu, kConfirmCommand, ui::kMfByCommand) & static_cast<int>(ui::kMfChecked),
      0);
  ui::SendMessage(window_->window(), ui::kWmSysCommand, kConfirmCommand, 0);
  EXPECT_TRUE(model_.confirm);
}

TEST_F(ListWindowTest, CloseSequence) {
  struct Case {
    const char* name;
    Keys keys;
    bool write_succeeds;
    std::vector<std::string> calls;
    std::vector<std::string> questions;
    bool closed;
  };
  const std::string question = "Save changes to user dictionary?";
  const Case cases[] = {
      {"unchanged: no question", {{'Q'}}, true, {}, {}, true},
      {"changed, Yes saves", {{'A'}, {'Q'}, {'Y'}}, true, {"add", "write"}, {question}, true},
      {"changed, No closes without saving",
       {{'A'}, {input::kVkEscape}, {'N'}},
       true,
       {"add"},
       {question},
       true},
      {"Ctrl+C asks as Quit does", {{'A'}, {input::kVkControl, 'C'}, {'Y'}}, true,
       {"add", "write"}, {question}, true},
      {"Cancel goes back to the window", {{'A'}, {'Q'}, {input::kVkEscape}}, true, {"add"},
       {question}, false},
      {"Ctrl+C at the question is its Cancel", {{'A'}, {'Q'}, {input::kVkControl, 'C'}}, true,
       {"add"}, {question}, false},
      {"failed save keeps the window",
       {{'A'}, {'Q'}, {'Y'}},
       false,
       {"add", "write"},
       {question},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    model_ = ListModel{};
    calls_.clear();
    write_succeeds_ = c.write_succeeds;
    Run(Numbered(3), c.keys);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(ui::HeadlessMessageLog(), c.questions);
    EXPECT_EQ(ui::IsWindow(window_->window()), !c.closed);
    if (c.closed) {
      EXPECT_EQ(exit_code_, 0);
    }
    TearDown();
  }
}

// A hang-up, kill or an interrupt from outside ends the window without asking, and the editor
// keeps unsaved changes aside (never by a save over its file); the keys after it are not read.
TEST_F(ListWindowTest, ASignalEndsTheWindowKeepingUnsavedChanges) {
  const struct Case {
    const char* name;
    int signal;
    Keys keys;
    std::vector<std::string> calls;
  } cases[] = {
      {"hang-up with changes", SIGHUP, {{'A'}, {'E'}, {'Q'}, {'Y'}},
       {"add", "edit nuevo", "recover"}},
      {"kill with changes", SIGTERM, {{'D'}, {'E'}, {'Q'}, {'Y'}},
       {"delete a01", "edit a02", "recover"}},
      {"interrupt without changes", SIGINT, {{'E'}, {'A'}}, {"edit a01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    model_ = ListModel{};
    calls_.clear();
    signal_in_edit_ = c.signal;
    Run(Numbered(3), c.keys);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(exit_code_, 128 + c.signal);
    EXPECT_TRUE(ui::HeadlessMessageLog().empty());
    EXPECT_FALSE(ui::IsWindow(window_->window()));
    TearDown();
  }
  signal_in_edit_ = 0;
}

TEST_F(ListWindowTest, WithConfirmOffClosingSavesWithoutAsking) {
  Run(Numbered(3), {});
  // Confirm can be switched off only once the window exists, so the keys are queued after Run and
  // played by a second MessageLoop.
  ui::SendMessage(window_->window(), ui::kWmSysCommand, kConfirmCommand, 0);
  input::SimulateChord({'A'});
  input::SimulateChord({'Q'});
  window_->MessageLoop();
  EXPECT_EQ(calls_, (std::vector<std::string>{"add", "write"}));
  EXPECT_TRUE(ui::HeadlessMessageLog().empty());
  EXPECT_FALSE(ui::IsWindow(window_->window()));
}

TEST_F(ListWindowTest, HelpOpensTheHelpFileAndClosesWithTheWindow) {
  platform::testing::TempDir dir;
  const std::string help = dir.Join("LISTTEST.HLP");
  {
    // The file is closed before the window runs, so its text is on disk when H opens the viewer.
    FILE* file = std::fopen(help.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("List test help\nThe keys of the list.\n", file);
    std::fclose(file);
  }
  ListWindowConfig config = SpanishConfig();
  config.HelpName = help;
  // No callbacks are set, not even read, so the table stays empty and unchanged and the close at
  // the end asks nothing.
  ListWindow window(config, ListWindowCallbacks{}, &model_);
  input::SimulateChord({'H'});
  window.Run();
  const ui::Hwnd viewer = ui::HelpWindowOf(window.window());
  ASSERT_NE(viewer, ui::kNoWindow);
  EXPECT_NE(ui::ScreenText().find("The keys of the list."), std::string::npos);
  ui::SendMessage(window.window(), ui::kWmClose, 0, 0);
  EXPECT_FALSE(ui::IsWindow(viewer));
}

TEST_F(ListWindowTest, ASecondInstanceIsTurnedAway) {
  std::unique_ptr<platform::instance::InstanceLock> first;
  std::string why;
  // The lock stays held by first until the test ends, so Run finds the name taken and returns 0
  // without creating a window.
  ASSERT_EQ(platform::instance::InstanceLock::Acquire("LISTTEST", &first, &why),
            platform::instance::InstanceLock::Result::kAcquired);
  Run(Numbered(3), {});
  EXPECT_EQ(ui::HeadlessMessageLog(), (std::vector<std::string>{"Already running."}));
  EXPECT_EQ(window_->window(), ui::kNoWindow);
  EXPECT_EQ(exit_code_, 0);
}

}  // namespace
}  // namespace common
