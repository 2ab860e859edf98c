#include "tools/uidemo/uidemo.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace uidemo {
namespace {

namespace ui = platform::ui;
namespace input = platform::input;

// The whole demo, headless: the list, the dialog grown by "More", and the quit question.
TEST(UidemoTest, TheDemoRunsEndToEndFromAScript) {
  platform::testing::ScopedRuntimeDir runtime_dir;
  input::ResetInput();
  ui::ResetUi();  // after the input system's reset: it sets the window system's key sink
  ui::SetHeadlessScreenSize(80, 25);
  ui::RecordScreensAtInput(true);
  input::SimulateChord({input::kVkDown});
  input::SimulateChord({input::kVkReturn});  // the dialog
  input::SimulateChord({input::kVkTab});
  input::SimulateChord({input::kVkTab});
  input::SimulateChord({input::kVkTab});
  input::SimulateChord({input::kVkSpace});      // More: the size group appears
  input::SimulateChord({input::kVkMenu, 'L'});  // Large, by its mnemonic
  input::SimulateChord({input::kVkReturn});     // OK
  input::SimulateChord({input::kVkEscape});     // quit?
  input::SimulateChord({'Y'});
  EXPECT_EQ(RunDemo(), 0);
  const std::vector<std::string>& screens = ui::ScreensAtInput();
  ASSERT_EQ(screens.size(), 21u);
  // Before OK: the dialog grown to hold the size group.
  // Before OK (the seventeenth input): the dialog grown to hold the size group.
  EXPECT_EQ(screens[16],
            "≡                         UI demo\n"
            "────────────ITEM─────────────┬───────────NUMBER────────────↑\n"
            "uno≡              Demo Dialog                              █\n"
            "dos│                               ╔══════╗ │              ░\n"
            "tre│ Name    Juan                  ║  OK  ║ │              ░\n"
            "cua│                               ╚══════╝ │              ░\n"
            "cin│ Colour  Red                ↓  ┌──────┐ │              ░\n"
            "sei│                               │Cancel│ │              ░\n"
            "sie│ ☐ Bold          ☒ More        └──────┘ │              ░\n"
            "och│                                        │              ░\n"
            "───│                                        │──────────────↓\n"
            "Key│ ┌Size───────────────────┐              │\n"
            " ┌─│ │ ○ Small               │              │\n"
            " │ │ │                       │              │\n"
            " └─│ │ ○ Medium              │              │\n"
            "   │ │ ● Large               │              │\n"
            "   │ └───────────────────────┘              │\n"
            "   └────────────────────────────────────────┘");
  // Before the answer: the question over the main window, the status telling the dialog's end.
  EXPECT_EQ(screens[20],
            "≡                         UI demo\n"
            "────────────ITEM─────────────┬───────────NUMBER────────────↑\n"
            "uno                          1                             █\n"
            "dos                          2                             ░\n"
            "tres                         3                             ░\n"
            "cuatro                       4                             ░\n"
            "cinco            ≡        UI demo                          ░\n"
            "seis             │                        │                ░\n"
            "siete            │ Quit the demo?         │                ░\n"
            "ocho             │                        │                ░\n"
            "─────────────────│  < Yes >      [ No ]   │────────────────↓\n"
            "Dialog: Juan, Red└────────────────────────┘\n"
            " ┌────────┐ ┌────────┐ ┌────────┐ ┌────────┐\n"
            " │ Dialog │ │Message │ │  Help  │ │  Quit  │\n"
            " └────────┘ └────────┘ └────────┘ └────────┘");
  ui::RecordScreensAtInput(false);
  ui::ResetUi();
  input::ResetInput();
}

}  // namespace
}  // namespace uidemo
