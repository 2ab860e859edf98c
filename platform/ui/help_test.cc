#include "platform/ui/help.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

namespace platform::ui {
namespace {

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input::ResetInput();
    ResetUi();
    HeadlessMessageLog().clear();
    SetHeadlessScreenSize(40, 6);
    WindowClass main_class;
    main_class.name = "EDITOR";
    RegisterClass(main_class);
    main_ = CreateWindow("EDITOR", "Editor", kWsPopup | kWsCaption | kWsVisible, 0, 0, 320, 96);
    help_file_ = dir_.Join("EDITOR.HLP");
    std::ofstream(help_file_) << "Editor help\n"
                                 "Index\n"
                                 "  Edit\n"
                                 "  Add\n"
                                 "  Añadir\n"
                                 "  Delete\n"
                                 "  Search\n";
  }
  void TearDown() override {
    ResetUi();
    input::ResetInput();
  }
  void Run() {
    Message message;
    while (PeekMessage(&message, true)) {
      TranslateMessage(message);
      DispatchMessage(message);
    }
  }
  testing::TempDir dir_;
  testing::ScopedRuntimeDir runtime_dir_;
  std::string help_file_;
  Hwnd main_ = kNoWindow;
};

TEST_F(HelpTest, TheIndexIsShownAndScrolledAndClosedForItsWindow) {
  ASSERT_TRUE(WinHelp(main_, help_file_, kHelpIndex, 0));
  const Hwnd viewer = HelpWindowOf(main_);
  ASSERT_NE(viewer, kNoWindow);
  EXPECT_EQ(GetFocus(), viewer);
  EXPECT_EQ(ScreenText(),
            "≡             Editor help\n"
            " Index\n"
            "   Edit\n"
            "   Add\n"
            "   Añadir\n"
            " Esc close   Up Down PgUp PgDn Home End");
  input::SimulateChord({input::kVkNext});
  Run();
  EXPECT_EQ(ScreenText(),
            "≡             Editor help\n"
            "   Add\n"
            "   Añadir\n"
            "   Delete\n"
            "   Search\n"
            " Esc close   Up Down PgUp PgDn Home End");
  input::SimulateChord({input::kVkEscape});
  Run();
  EXPECT_EQ(HelpWindowOf(main_), kNoWindow);
  EXPECT_EQ(GetFocus(), main_);
  // Quitting for a window closes its viewer.
  ASSERT_TRUE(WinHelp(main_, help_file_, kHelpIndex, 0));
  EXPECT_TRUE(WinHelp(main_, help_file_, kHelpQuit, 0));
  EXPECT_EQ(HelpWindowOf(main_), kNoWindow);
  EXPECT_TRUE(HeadlessMessageLog().empty());
}

TEST_F(HelpTest, AMissingFileGivesAMessageBox) {
  EXPECT_FALSE(WinHelp(main_, dir_.Join("NOSUCH.HLP"), kHelpIndex, 0));
  ASSERT_EQ(HeadlessMessageLog().size(), 1u);
  EXPECT_NE(HeadlessMessageLog()[0].find("NOSUCH.HLP"), std::string::npos);
  EXPECT_EQ(HelpWindowOf(main_), kNoWindow);
  EXPECT_TRUE(IsWindowEnabled(main_));
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// On a narrow screen a long line wraps under the text it continues (under its own start when
// that text begins too far right), and the title's underline does not stand alone at the top.
TEST_F(HelpTest, LongLinesWrapUnderTheirTextAndTheTitleKeepsItsUnderline) {
  const struct Case {
    int columns;
    std::string screen;
  } cases[] = {
      {60,
       "≡                       Editor help\n"
       " KEYS\n"
       "   Shift+Up, Shift+Down  move the entry before or after\n"
       "                         another entry with the same Spanish\n"
       "                         text\n"
       "\n"
       "\n"
       " Esc close   Up Down PgUp PgDn Home End scroll   lines 1-4 o"},
      {40,
       "≡             Editor help\n"
       " KEYS\n"
       "   Shift+Up, Shift+Down  move the entry\n"
       "   before or after another entry with\n"
       "   the same Spanish text\n"
       "\n"
       "\n"
       " Esc close   Up Down PgUp PgDn Home End"},
  };
  std::ofstream(help_file_) << "Editor help\n"
                               "===========\n"
                               "KEYS\n"
                               "  Shift+Up, Shift+Down  move the entry before or after another "
                               "entry with the same Spanish text\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    SetHeadlessScreenSize(c.columns, 8);
    ASSERT_TRUE(WinHelp(main_, help_file_, kHelpIndex, 0));
    EXPECT_EQ(ScreenText(), c.screen);
    WinHelp(main_, help_file_, kHelpQuit, 0);
  }
  // Open at 40 columns, then the terminal grows to 60: the viewer follows and wraps anew.
  SetHeadlessScreenSize(40, 8);
  ASSERT_TRUE(WinHelp(main_, help_file_, kHelpIndex, 0));
  SetHeadlessScreenSize(60, 8);
  Run();
  EXPECT_EQ(ScreenText(), cases[0].screen);
}

}  // namespace
}  // namespace platform::ui
