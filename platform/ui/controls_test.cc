#include "platform/ui/controls.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

void Press(uint16_t vk) {
  input::SimulateChord({vk});
}

void Shifted(uint16_t vk) {
  input::SimulateChord({input::kVkShift, vk});
}

void Type(std::string_view letters) {
  for (char c : letters) {
    Press(static_cast<uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input::ResetInput();
    ResetUi();
    SetHeadlessScreenSize(40, 10);
    WindowClass window_class;
    window_class.name = "HOST";
    window_class.style = kCsDblClks;
    window_class.procedure = [this](Hwnd w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
      if (m == kWmCommand || m == kWmVScroll || m == kWmLButtonDown || m == kWmLButtonDblClk) {
        seen_.push_back(Message{w, m, wp, lp});
      }
      return DefWindowProc(w, m, wp, lp);
    };
    RegisterClass(window_class);
    host_ = CreateWindow("HOST", "Host", kWsPopup | kWsVisible, 0, 0, 320, 160);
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
  Hwnd Child(std::string_view class_name, std::string_view text, uint32_t style, int x, int y,
             int width, int height, int id) {
    return CreateWindow(class_name, text, kWsChild | kWsVisible | style, x, y, width, height, host_,
                        id);
  }
  Hwnd host_ = kNoWindow;
  std::vector<Message> seen_;
  testing::ScopedRuntimeDir runtime_dir_;
};

// Each control registers itself from its own file: every class is there (its name in any case),
// a program cannot take its name, and a reset that forgets the program's classes keeps them.
TEST_F(ControlsTest, EveryControlClassIsThereAndOutlivesAReset) {
  const std::string_view names[] = {"button", "Edit", "STATIC", "ComboBox", "scrollbar"};
  for (int round = 0; round < 2; ++round) {
    for (std::string_view name : names) {
      SCOPED_TRACE(std::string(name) + (round == 0 ? "" : " after ResetUi"));
      const Hwnd control = Child(name, "&Text", 0, 0, 16, 80, 16, 1);
      ASSERT_NE(control, kNoWindow);
      EXPECT_TRUE(IsWindow(control));
      WindowClass taken;
      taken.name = std::string(name);
      EXPECT_FALSE(RegisterClass(taken));
      DestroyWindow(control);
    }
    ResetUi();
    EXPECT_EQ(CreateWindow("HOST", "Host", kWsPopup, 0, 0, 320, 160), kNoWindow);
    WindowClass host;
    host.name = "HOST";
    ASSERT_TRUE(RegisterClass(host));
    host_ = CreateWindow("HOST", "Host", kWsPopup | kWsVisible, 0, 0, 320, 160);
    ASSERT_NE(host_, kNoWindow);
  }
}

TEST_F(ControlsTest, AnEditBoxKeepsWhatItsLimitAndWidthLetIn) {
  const struct Case {
    const char* name;
    uint32_t style;
    int limit;
    const char* typed;
    const char* text;
  } cases[] = {
      {"scrolling: the limit cuts", kEsAutoHScroll, 5, "abcdefgh", "abcde"},
      {"scrolling: longer than the field", kEsAutoHScroll, 0, "abcdefghijklmnop",
       "abcdefghijklmnop"},
      {"no scrolling: the field's width cuts", 0, 0, "abcdefghijklmnop", "abcdefghi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Hwnd edit = Child(kEditClass, "", c.style, 8, 0, 80, 16, 1);
    SendMessage(edit, kEmLimitText, static_cast<uintptr_t>(c.limit), 0);
    SetFocus(edit);
    Type(c.typed);
    Run();
    EXPECT_EQ(GetWindowText(edit), c.text);
    DestroyWindow(edit);
  }
  // A text set from outside is cut at the limit too, and copied: the caller's buffer may go.
  const Hwnd edit = Child(kEditClass, "", kEsAutoHScroll, 8, 0, 80, 16, 1);
  SendMessage(edit, kEmLimitText, 4, 0);
  {
    std::string temporary = "temporary";
    SetWindowText(edit, temporary);
    temporary.assign(20, 'x');
  }
  EXPECT_EQ(GetWindowText(edit), "temp");
}

TEST_F(ControlsTest, AnEditBoxMovesItsCaretAndReplacesItsSelection) {
  const Hwnd edit = Child(kEditClass, "", kEsAutoHScroll, 8, 0, 80, 16, 1);
  SetFocus(edit);
  Type("house");
  Press(input::kVkHome);
  Press(input::kVkRight);
  Shifted(input::kVkRight);
  Shifted(input::kVkRight);
  Type("x");  // "ouse": "ou" selected and replaced
  Press(input::kVkEnd);
  Press(input::kVkBack);  // the last letter goes
  Press(input::kVkHome);
  Press(input::kVkDelete);
  Run();
  EXPECT_EQ(GetWindowText(edit), "xs");
  // The field scrolls with its caret: its ten cells show the caret's end of a longer text.
  Type("abcdefghijkl");
  Run();
  EXPECT_EQ(ScreenText(), " defghijklx");
}

TEST_F(ControlsTest, AComboBoxListsOpensAndTellsItsParentOfAChange) {
  const Hwnd combo = Child(kComboBoxClass, "", kCbsDropDownList | kWsVScroll, 8, 16, 96, 80, 7);
  for (const char* item : {"Masculine", "Feminine", "None", "Plural", "Singular"}) {
    ComboAddString(combo, item);
  }
  EXPECT_EQ(ComboCount(combo), 5);
  EXPECT_EQ(ComboGetCurSel(combo), kCbErr);
  EXPECT_EQ(ComboSetCurSel(combo, 9), kCbErr);
  EXPECT_EQ(ComboSetCurSel(combo, 0), 0);
  EXPECT_EQ(ComboItemText(combo, 2), "None");
  SetFocus(combo);
  RecordScreensAtInput(true);
  input::SimulateChord({input::kVkMenu, input::kVkDown});  // opens
  Press(input::kVkDown);
  Press(input::kVkDown);
  Press(input::kVkDown);  // the list scrolls: four rows show
  Press(input::kVkReturn);
  Type("f");  // closed: a letter goes to the next item starting with it
  Run();
  RecordScreensAtInput(false);
  EXPECT_EQ(ComboGetCurSel(combo), 1);
  std::vector<unsigned> notifications;
  for (const Message& m : seen_) {
    if (m.message == kWmCommand && LoWord(m.wparam) == 7) {
      notifications.push_back(HiWord(m.wparam));
    }
  }
  EXPECT_EQ(notifications,
            (std::vector<unsigned>{kCbnDropDown, kCbnSelChange, kCbnCloseUp, kCbnSelChange}));
  // Before Enter (the eleventh input): the list open below the box, four of its five items
  // shown beside a scroll bar, the fourth highlighted.
  const std::vector<std::string>& screens = ScreensAtInput();
  ASSERT_GE(screens.size(), 11u);
  EXPECT_EQ(screens[10],
            "\n"
            " Masculine  ↓\n"
            " Masculine  ↑\n"
            " Feminine   █\n"
            " None       ░\n"
            " Plural     ↓");
  EXPECT_EQ(ScreenText(), "\n Feminine   ↓");
}

// The wheel moves a closed combo box's selection, an open one's cursor, a notch an item; a
// control that does not scroll hands the wheel to its window.
TEST_F(ControlsTest, TheWheelMovesAComboBoxAndReachesTheWindowOtherwise) {
  const Hwnd combo = Child(kComboBoxClass, "", kCbsDropDownList | kWsVScroll, 8, 16, 96, 80, 7);
  for (const char* item : {"Masculine", "Feminine", "None", "Plural", "Singular"}) {
    ComboAddString(combo, item);
  }
  ComboSetCurSel(combo, 0);
  SetFocus(combo);
  SubmitMouseWheel(20, 20, -2);  // towards the user: down two
  Run();
  EXPECT_EQ(ComboGetCurSel(combo), 2);
  SubmitMouseWheel(20, 20, 1);
  Run();
  EXPECT_EQ(ComboGetCurSel(combo), 1);
  input::SimulateChord({input::kVkMenu, input::kVkDown});  // open: the wheel moves the cursor
  SubmitMouseWheel(20, 20, -3);
  Press(input::kVkReturn);
  Run();
  EXPECT_EQ(ComboGetCurSel(combo), 4);
  int wheels_at_host = 0;
  WindowClass counting;
  counting.name = "WHEELHOST";
  counting.procedure = [&](Hwnd w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
    wheels_at_host += m == kWmMouseWheel;
    return DefWindowProc(w, m, wp, lp);
  };
  RegisterClass(counting);
  const Hwnd host = CreateWindow("WHEELHOST", "", kWsPopup | kWsVisible, 0, 0, 320, 160);
  const Hwnd button = CreateWindow(kButtonClass, "OK", kWsChild | kWsVisible | kBsPushButton, 8, 8,
                                   48, 32, host, 1);
  SetFocus(button);
  SubmitMouseWheel(20, 20, 1);
  Run();
  EXPECT_EQ(wheels_at_host, 1);
}

TEST_F(ControlsTest, ButtonsAreClickedByMouseAndSpaceAndRadioButtonsByArrows) {
  DialogTemplate dialog;
  dialog.caption = "Buttons";
  dialog.width = 80;
  dialog.height = 48;
  dialog.items = {
      {ControlKind::kCheckBox, 10, "&Check", 4, 0, 60, 8, 0},
      {ControlKind::kRadioButton, 11, "&One", 4, 8, 60, 8, 0},
      {ControlKind::kRadioButton, 12, "&Two", 4, 16, 60, 8, 0},
      {ControlKind::kRadioButton, 13, "T&hree", 4, 24, 60, 8, 0},
      {ControlKind::kDefPushButton, 1, "OK", 4, 32, 24, 8, 0},
  };
  std::vector<int> clicks;
  std::string screen;
  // Space toggles the check box; Tab goes into the radio group, Down checks the next one;
  // Alt+H checks "Three" by its mnemonic; a click on the check box clears it; Enter: OK.
  Press(input::kVkSpace);
  Press(input::kVkTab);
  Press(input::kVkDown);
  input::SimulateChord({input::kVkMenu, 'H'});
  ClickCell(4, 1);  // the check box's label: the dialog's client area starts at cell (1, 1)
  Press(input::kVkReturn);
  unsigned check = 9;
  unsigned one = 9;
  unsigned two = 9;
  unsigned three = 9;
  const intptr_t result =
      DialogBox(dialog, host_, [&](Hwnd d, uint32_t m, uintptr_t wp, intptr_t) -> intptr_t {
        if (m == kWmCommand && HiWord(wp) == kBnClicked) {
          clicks.push_back(static_cast<int>(LoWord(wp)));
        }
        if (m == kWmDestroy) {
          check = IsDlgButtonChecked(d, 10);
          one = IsDlgButtonChecked(d, 11);
          two = IsDlgButtonChecked(d, 12);
          three = IsDlgButtonChecked(d, 13);
          screen = ScreenText();
        }
        return m == kWmInitDialog ? 1 : 0;
      });
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(clicks, (std::vector<int>{10, 12, 13, 10, 1}));
  EXPECT_EQ(check, kBstUnchecked);
  EXPECT_EQ(one, kBstUnchecked);
  EXPECT_EQ(two, kBstUnchecked);
  EXPECT_EQ(three, kBstChecked);
  EXPECT_EQ(screen,
            "≡      Buttons\n"
            "│ ☐ Check            │\n"
            "│ ○ One              │\n"
            "│ ○ Two              │\n"
            "│ ● Three            │\n"
            "│ < OK >             │\n"
            "│                    │\n"
            "└────────────────────┘");
}

TEST_F(ControlsTest, AScrollBarReportsArrowsPagesAndTheReleasedThumb) {
  const Hwnd bar = Child(kScrollBarClass, "", kSbsVert, 304, 0, 8, 160, 100);
  SetScrollRange(bar, kSbCtl, 0, 10000, false);
  SetScrollPos(bar, kSbCtl, 0, true);
  EXPECT_EQ(ScreenText(),
            "                                      ↑\n"
            "                                      █\n"
            "                                      ░\n"
            "                                      ░\n"
            "                                      ░\n"
            "                                      ░\n"
            "                                      ░\n"
            "                                      ░\n"
            "                                      ░\n"
            "                                      ↓");
  ClickCell(38, 0);
  ClickCell(38, 9);
  ClickCell(38, 5);
  // The thumb pressed and released on the last track row: the end of the range.
  SubmitMouseEvent(38 * 8 + 4, 1 * 16 + 8, MouseButton::kLeft, true);
  SubmitMouseEvent(38 * 8 + 4, 8 * 16 + 8, MouseButton::kLeft, false);
  Run();
  std::vector<std::pair<unsigned, unsigned>> requests;
  for (const Message& m : seen_) {
    if (m.message == kWmVScroll && LoWord(m.wparam) != kSbEndScroll) {
      requests.emplace_back(LoWord(m.wparam), HiWord(m.wparam));
    }
  }
  EXPECT_EQ(requests,
            (std::vector<std::pair<unsigned, unsigned>>{
                {kSbLineUp, 0}, {kSbLineDown, 0}, {kSbPageDown, 0}, {kSbThumbPosition, 10000}}));
  SetScrollPos(bar, kSbCtl, 10000, true);
  EXPECT_EQ(GetScrollPos(bar, kSbCtl), 10000);
  const std::string at_end = ScreenText();
  EXPECT_EQ(at_end.substr(at_end.rfind("░") + 3),
            "\n                                      █\n                                      ↓");
}

TEST_F(ControlsTest, ASecondPressInPlaceIsADoubleClickOnlyForClassesThatWantIt) {
  ClickCell(5, 3);
  ClickCell(5, 3);
  ClickCell(5, 3);  // a third press starts afresh
  ClickCell(6, 3);  // another cell: a press of its own
  Run();
  std::vector<uint32_t> kinds;
  for (const Message& m : seen_) {
    if (m.message == kWmLButtonDown || m.message == kWmLButtonDblClk) {
      kinds.push_back(m.message);
      EXPECT_EQ(YOfLparam(m.lparam), 3 * 16 + 8);
    }
  }
  EXPECT_EQ(kinds, (std::vector<uint32_t>{kWmLButtonDown, kWmLButtonDblClk, kWmLButtonDown,
                                          kWmLButtonDown}));
}

// A window paints only its update region; ScrollWindow moves the pixels and marks the strip it
// uncovered, as the list window scrolls its rows.
TEST_F(ControlsTest, ScrollWindowMovesTheCellsAndPaintingIsClippedToTheUpdateRegion) {
  std::vector<std::string> rows = {"zero", "one", "two", "three", "four", "five"};
  int first = 0;
  WindowClass list;
  list.name = "LIST";
  list.procedure = [&](Hwnd w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
    if (m != kWmPaint) {
      return DefWindowProc(w, m, wp, lp);
    }
    PaintStruct paint;
    Hdc dc = BeginPaint(w, &paint);
    // Every row is drawn; only those in the update region reach the cells.
    for (int i = 0; i < 5; ++i) {
      const std::string text =
          rows[static_cast<size_t>(first + i) % rows.size()] + " #" + std::to_string(first);
      DrawText(dc, text, Rect{0, i * 16, 160, i * 16 + 16}, kDtLeft | kDtSingleLine);
    }
    EndPaint(w, paint);
    return 0;
  };
  RegisterClass(list);
  const Hwnd window = CreateWindow("LIST", "", kWsPopup | kWsVisible, 0, 0, 160, 80);
  EXPECT_EQ(ScreenText(), "zero #0\none #0\ntwo #0\nthree #0\nfour #0");
  first = 1;
  const Rect body{0, 16, 160, 80};
  ScrollWindow(window, 0, -16, &body, &body);  // the rows below the first move up one
  Rect update;
  EXPECT_TRUE(GetUpdateRect(window, &update));
  EXPECT_EQ(update, (Rect{0, 64, 160, 80}));
  EXPECT_EQ(ScreenText(), "zero #0\ntwo #0\nthree #0\nfour #0\nfive #1");
  const Rect second_row{0, 16, 160, 32};
  InvalidateRect(window, &second_row, true);
  EXPECT_EQ(ScreenText(), "zero #0\ntwo #1\nthree #0\nfour #0\nfive #1");
}

TEST_F(ControlsTest, AWindowUnderAModalDialogGetsNoClicksAndAWideWindowIsClippedWithAHint) {
  SetHeadlessScreenSize(20, 4);
  WindowClass wide;
  wide.name = "WIDE";
  RegisterClass(wide);
  const Hwnd window =
      CreateWindow("WIDE", "Wide", kWsPopup | kWsCaption | kWsVisible, 0, 0, 400, 100);
  ASSERT_NE(window, kNoWindow);
  // Its caption's title lies past the right edge; the corner says the window goes on.
  EXPECT_EQ(ScreenText(), "\n\n\n                   »");
  EnableWindow(host_, false);
  seen_.clear();
  ClickCell(1, 1);
  Run();
  EXPECT_TRUE(seen_.empty());
}

}  // namespace
}  // namespace platform::ui
