#include "platform/dialog.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui.h"

namespace platform::ui {
namespace {

// Types a text on the simulated keyboard: letters, digits and the keys of the US layout.
void Type(std::string_view text) {
  // Each character becomes a chord of its own: "Casa" sends Shift+C and then plain A, S and A,
  // with Shift let go after the first letter.
  for (char c : text) {
    bool shift = false;
    uint16_t vk = 0;
    if (c >= 'a' && c <= 'z') {
      // The virtual-key code of a letter is its upper-case ASCII code, so 'c' gives 'c' - 'a' +
      // 'A' = 67. That is the key 'C' also uses; only Shift tells the two apart.
      vk = static_cast<uint16_t>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      vk = static_cast<uint16_t>(c);
      shift = true;
    } else if (c >= '0' && c <= '9') {
      vk = static_cast<uint16_t>(c);
    } else if (c == ' ') {
      vk = input::kVkSpace;
    } else if (c == '.') {
      vk = input::kVkOemPeriod;
    } else if (c == '/') {
      vk = input::kVkOem2;
    } else {
      // A character outside the mapped set marks the test as failed but does not stop it: the rest
      // of the text is still typed, and no chord with key code 0 is sent.
      ADD_FAILURE() << "no key for " << c;
      continue;
    }
    if (shift) {
      input::SimulateChord({input::kVkShift, vk});
    } else {
      input::SimulateChord({vk});
    }
  }
}

// Sends one key without modifiers. Nothing reacts at once; the key waits until a dialog, a message
// box or a message loop asks for input.
void Press(uint16_t vk) {
  input::SimulateChord({vk});
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUi();
    input::ResetInput();
    SetHeadlessScreenSize(80, 25);
    HeadlessMessageLog().clear();
  }
  void TearDown() override {
    ResetUi();
    input::ResetInput();
  }
  Hwnd MainWindow(int width = 440, int height = 266) {
    WindowClass window_class;
    window_class.name = "MAIN";
    window_class.style = kCsDblClks;
    window_class.procedure = [this](Hwnd w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
      main_messages_.push_back(Message{w, m, wp, lp});
      return DefWindowProc(w, m, wp, lp);
    };
    RegisterClass(window_class);
    return CreateWindow("MAIN", "Main", kWsOverlapped | kWsCaption | kWsSysMenu | kWsVisible, 0, 0,
                        width, height);
  }
  std::vector<Message> main_messages_;
  testing::ScopedRuntimeDir runtime_dir_;
};

// Entries give kind, id, text, position, size and style. Their order is also the Tab order: edit
// box 101, then button 1, then button 2, with the label skipped because it takes no focus. The
// button ids double as the dialog's results, 1 for Search and 2 for Cancel. The label has id -1
// since nothing needs to address it.
DialogTemplate SearchDialog() {
  return DialogTemplate{"SEARCH_DIALOG",
                        "Search",
                        kWsPopup | kDsModalFrame | kWsCaption | kWsSysMenu,
                        18,
                        18,
                        131,
                        56,
                        {
                            {ControlKind::kEdit, 101, "", 4, 16, 122, 12, kEsAutoHScroll},
                            {ControlKind::kStatic, -1, "Spanish Term", 5, 4, 82, 8, 0},
                            {ControlKind::kDefPushButton, 1, "Search", 30, 34, 30, 18, 0},
                            {ControlKind::kPushButton, 2, "Cancel", 70, 34, 30, 18, 0},
                        }};
}

TEST_F(DialogTest, Explore) {
  const Hwnd main = MainWindow();
  Type("casa");
  Press(input::kVkTab);
  std::string shown;
  std::string text;
  const intptr_t result = DialogBox(SearchDialog(), main, [&](Hwnd d, uint32_t m, uintptr_t, intptr_t) -> intptr_t {
    if (m == kWmInitDialog) {
      SetDlgItemText(d, 101, "x");
      return 1;
    }
    if (m == kWmDestroy) {
      text = GetDlgItemText(d, 101, 127);
      shown = ScreenText() + "\nfocus:" + GetClassName(GetFocus()) + " active:" + GetClassName(GetActiveWindow());
    }
    return 0;
  });
  EXPECT_EQ(result, kIdCancel);
  EXPECT_EQ(text, "casa");
  std::printf("%s\n", shown.c_str());
}

}  // namespace
}  // namespace platform::ui
