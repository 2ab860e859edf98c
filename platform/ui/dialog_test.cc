#include "platform/ui/dialog.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/text/codepage.h"
#include "platform/ui/controls.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace platform::ui {
namespace {

// Types a text on the simulated keyboard: letters, digits and the keys of the US layout.
void Type(std::string_view text) {
  for (char c : text) {
    bool shift = false;
    uint16_t vk = 0;
    if (c >= 'a' && c <= 'z') {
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

void Press(uint16_t vk) {
  input::SimulateChord({vk});
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input::ResetInput();
    ResetUi();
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

// The edit dialog of the Spanish-to-English editor, as its resource table gives it.
DialogTemplate LoraddEditDialog() {
  using K = ControlKind;
  return DialogTemplate{"EDIT_DIALOG",
                        "Add / Edit",
                        kWsPopup | kDsModalFrame | kWsCaption | kWsSysMenu,
                        9,
                        -33,
                        178,
                        103,
                        {
                            {K::kStatic, -1, "Spanish", 2, 7, 26, 8, 0},
                            {K::kEdit, 102, "", 30, 3, 112, 12, kEsAutoHScroll},
                            {K::kStatic, -1, "English", 2, 23, 26, 8, 0},
                            {K::kEdit, 104, "", 30, 19, 112, 12, kEsAutoHScroll},
                            {K::kStatic, -1, "Class", 2, 39, 26, 8, 0},
                            {K::kComboBox, 106, "", 30, 35, 80, 62, kWsVScroll},
                            {K::kGroupBox, 107, "Gender", 2, 50, 84, 36, 0},
                            {K::kCheckBox, 108, "Masculine", 8, 60, 46, 12, 0},
                            {K::kCheckBox, 109, "Feminine", 8, 72, 46, 12, 0},
                            {K::kGroupBox, 110, "Number", 92, 50, 84, 36, 0},
                            {K::kCheckBox, 111, "Singular", 98, 60, 42, 12, 0},
                            {K::kCheckBox, 112, "Plural", 98, 72, 42, 12, 0},
                            {K::kGroupBox, 113, "Type", 2, 50, 84, 50, 0},
                            {K::kCheckBox, 114, "Reflexive", 8, 60, 46, 12, 0},
                            {K::kCheckBox, 115, "Transitive", 8, 72, 46, 12, 0},
                            {K::kCheckBox, 116, "Intransitive", 8, 84, 46, 12, 0},
                            {K::kGroupBox, 117, "Conjugation", 92, 50, 84, 50, 0},
                            {K::kRadioButton, 118, "Regular", 98, 60, 44, 12, 0},
                            {K::kRadioButton, 119, "Irregular", 98, 72, 44, 12, 0},
                            {K::kComboBox, 120, "", 98, 86, 74, 60, kWsVScroll},
                            {K::kPushButton, 1, "OK", 146, 2, 30, 18, 0},
                            {K::kPushButton, 2, "Cancel", 146, 30, 30, 18, 0},
                        }};
}

// The edit dialog of the English-to-Spanish editor.
DialogTemplate MivaddEditDialog() {
  using K = ControlKind;
  return DialogTemplate{"EDIT_DIALOG",
                        "Add / Edit",
                        kWsPopup | kDsModalFrame | kWsCaption | kWsSysMenu,
                        9,
                        -58,
                        197,
                        165,
                        {
                            {K::kStatic, -1, "English Phrase", 2, 5, 66, 8, 0},
                            {K::kEdit, 101, "", 74, 2, 121, 12, kEsAutoHScroll},
                            {K::kStatic, -1, "Classification", 2, 20, 66, 8, 0},
                            {K::kComboBox, 102, "", 74, 16, 121, 52, kWsVScroll},
                            {K::kStatic, 103, "", 2, 33, 70, 8, 0},
                            {K::kEdit, 104, "", 74, 30, 121, 12, kEsAutoHScroll},
                            {K::kStatic, 105, "", 2, 47, 70, 8, 0},
                            {K::kEdit, 106, "", 74, 44, 121, 12, 0},
                            {K::kStatic, 107, "", 2, 61, 70, 8, 0},
                            {K::kEdit, 108, "", 74, 58, 121, 12, 0},
                            {K::kStatic, 109, "", 2, 75, 70, 8, 0},
                            {K::kEdit, 110, "", 74, 72, 121, 12, 0},
                            {K::kStatic, 111, "", 2, 89, 70, 8, 0},
                            {K::kEdit, 112, "", 74, 86, 121, 12, 0},
                            {K::kStatic, -1, "Adj. Ending", 2, 112, 44, 8, 0},
                            {K::kStaticBorder, 114, "", 48, 100, 146, 8, 0},
                            {K::kComboBox, 113, "", 48, 108, 147, 54, kWsVScroll},
                            {K::kStatic, -1, "Gender", 2, 126, 44, 8, 0},
                            {K::kComboBox, 115, "", 48, 122, 76, 48, 0},
                            {K::kStatic, -1, "Number", 2, 140, 44, 8, 0},
                            {K::kComboBox, 117, "", 48, 136, 76, 48, 0},
                            {K::kStatic, -1, "Capitalization", 2, 154, 44, 8, 0},
                            {K::kComboBox, 116, "", 48, 150, 76, 48, 0},
                            {K::kPushButton, 1, "OK", 128, 144, 30, 18, 0},
                            {K::kPushButton, 2, "Cancel", 164, 144, 30, 18, 0},
                        }};
}

enum Key : uint16_t {
  kTab = input::kVkTab,
  kEnter = input::kVkReturn,
  kEsc = input::kVkEscape,
  kDown = input::kVkDown,
  kUp = input::kVkUp,
  kSpace = input::kVkSpace,
};

void Keys(std::initializer_list<uint16_t> keys) {
  for (uint16_t key : keys) {
    Press(key);
  }
}

void ShiftTab() {
  input::SimulateChord({input::kVkShift, input::kVkTab});
}

void Alt(uint16_t key) {
  input::SimulateChord({input::kVkMenu, key});
}

// The search dialog of the list window: the text comes back whichever button ended it.
TEST_F(DialogTest, TheSearchDialogEndsByItsButtonsAndKeys) {
  const struct Case {
    const char* name;
    std::function<void()> script;
    intptr_t result;
    const char* text;
  } cases[] = {
      {"Enter presses the default button",
       [] {
         Type("casa");
         Press(kEnter);
       },
       1, "casa"},
      {"Esc cancels, the text stays",
       [] {
         Type("ca");
         Press(kEsc);
       },
       2, "ca"},
      {"Tab to Cancel, Enter presses it",
       [] {
         Type("x");
         Keys({kTab, kTab, kEnter});
       },
       2, "x"},
      {"Shift+Tab back to the edit box",
       [] {
         Press(kTab);
         ShiftTab();
         Type("ab");
         Press(kEnter);
       },
       1, "ab"},
      {"Space on the focused Search button",
       [] {
         Type("q");
         Keys({kTab, kSpace});
       },
       1, "q"},
      {"Alt+F4 closes as Cancel",
       [] {
         Type("z");
         input::SimulateChord({input::kVkMenu, input::kVkF1 + 3});
       },
       2, "z"},
      {"no input left: cancelled", [] { Type("le"); }, 2, "le"},
      {"the old text is replaced when typed over",
       [] {
         Type("new");
         Press(kEnter);
       },
       1, "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetUi();
    const Hwnd main = MainWindow();
    c.script();
    std::string text;
    const intptr_t result =
        DialogBox(SearchDialog(), main, [&](Hwnd d, uint32_t m, uintptr_t, intptr_t) -> intptr_t {
          if (m == kWmInitDialog) {
            SetDlgItemText(d, 101, "old");
            return 1;  // the system focuses the edit box, its text selected
          }
          if (m == kWmDestroy) {
            text = GetDlgItemText(d, 101, 127);
          }
          return 0;
        });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetFocus(), main);
  }
}

TEST_F(DialogTest, TheSearchDialogIsDrawnOverItsOwner) {
  const Hwnd main = MainWindow();
  Type("Casa");
  std::string screen;
  DialogBox(SearchDialog(), main, [&](Hwnd, uint32_t m, uintptr_t, intptr_t) -> intptr_t {
    if (m == kWmDestroy) {
      screen = ScreenText();
    }
    return m == kWmInitDialog ? 1 : 0;
  });
  EXPECT_EQ(screen,
            "≡                        Main\n"
            "\n"
            "\n"
            "    ≡             Search\n"
            "    │                                │\n"
            "    │ Spanish Term                   │\n"
            "    │ Casa                           │\n"
            "    │                                │\n"
            "    │       ╔══════╗  ┌──────┐       │\n"
            "    │       ║Search║  │Cancel│       │\n"
            "    │       ╚══════╝  └──────┘       │\n"
            "    └────────────────────────────────┘");
}

// The edit dialog of LORADD: check boxes, radio buttons, a combo box whose choice shows one of
// two sets of groups, and the dialog's height fitted to what is shown.
TEST_F(DialogTest, TheSpanishEditDialogShowsOneSetOfGroupsAndFitsItsHeight) {
  const Hwnd main = MainWindow();
  const std::vector<std::string> classes = {"adjective",
                                            "adverb",
                                            "article",
                                            "conjunction",
                                            "noun",
                                            "past participle",
                                            "present participle",
                                            "phrase",
                                            "preposition",
                                            "pronoun",
                                            "proper noun",
                                            "verb"};
  int word_class = 4;
  bool irregular = false;
  std::vector<std::string> screens;
  const auto show_and_tell = [&](Hwnd d) {
    const bool verb = word_class == 11;
    const bool gendered = word_class == 0 || word_class == 2 || word_class == 4 ||
                          word_class == 9 || word_class == 10;
    for (int id = 107; id <= 112; ++id) {
      ShowWindow(GetDlgItem(d, id), gendered ? kSwShow : kSwHide);
    }
    for (int id = 113; id <= 120; ++id) {
      ShowWindow(GetDlgItem(d, id), verb ? kSwShow : kSwHide);
    }
    Rect dialog;
    Rect box;
    GetWindowRect(d, &dialog);
    GetWindowRect(GetDlgItem(d, gendered ? 107 : verb ? 113 : 2), &box);
    int column = 0;
    int row = 0;
    (void)column;
    (void)row;
    // The client bottom goes 8 pixels below the group (or the button), the frame below that.
    const int bottom = box.bottom + 8 + 2 * kCellHeightPixels;
    SetWindowPos(d, kNoWindow, 0, 0, dialog.width(), bottom, kSwpNoMove | kSwpNoZOrder);
  };
  Type("perro");
  Keys({kTab});
  Type("dog");
  Keys({kTab, kDown, kDown});  // class: from noun to past participle, then present participle
  Keys({kUp, kUp, kUp, kUp, kUp, kUp, kUp});  // up to the first item, then no further
  Keys({kTab, kSpace});                       // Masculine
  Keys({kEnter});
  intptr_t checked = 0;
  std::string spanish;
  std::string english;
  int final_class = -1;
  const intptr_t result = DialogBox(LoraddEditDialog(), main,
                                    [&](Hwnd d, uint32_t m, uintptr_t wp, intptr_t) -> intptr_t {
                                      switch (m) {
                                        case kWmInitDialog: {
                                          for (const std::string& c : classes) {
                                            ComboAddString(GetDlgItem(d, 106), c);
                                          }
                                          ComboSetCurSel(GetDlgItem(d, 106), word_class);
                                          CheckRadioButton(d, 118, 119, irregular ? 119 : 118);
                                          EnableWindow(GetDlgItem(d, 120), irregular);
                                          show_and_tell(d);
                                          screens.push_back(ScreenText());
                                          SetFocus(GetDlgItem(d, 102));
                                          return 0;
                                        }
                                        case kWmCommand:
                                          if (LoWord(wp) == 106 && HiWord(wp) == kCbnSelChange) {
                                            word_class = ComboGetCurSel(GetDlgItem(d, 106));
                                            show_and_tell(d);
                                            screens.push_back(ScreenText());
                                            return 1;
                                          }
                                          return 0;
                                        case kWmDestroy:
                                          spanish = GetDlgItemText(d, 102, 127);
                                          english = GetDlgItemText(d, 104, 127);
                                          checked = IsDlgButtonChecked(d, 108);
                                          final_class = ComboGetCurSel(GetDlgItem(d, 106));
                                          return 0;
                                        default:
                                          return 0;
                                      }
                                    });
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(spanish, "perro");
  EXPECT_EQ(english, "dog");
  EXPECT_EQ(final_class, 0);
  EXPECT_EQ(checked, kBstChecked);
  // Opened on a noun: the gender and number groups, the dialog as high as they need.
  ASSERT_EQ(screens.size(), 9u);
  EXPECT_EQ(screens[0],
            "≡ ≡                 Add / Edit\n"
            "  │                                    ┌──────┐│\n"
            "  │Spanish                             │  OK  ││\n"
            "  │                                    └──────┘│\n"
            "  │English                             ┌──────┐│\n"
            "  │                                    │Cancel││\n"
            "  │Class  noun                ↓        └──────┘│\n"
            "  │┌Gender──────────────┐ ┌Number─────────────┐│\n"
            "  ││                    │ │                   ││\n"
            "  ││ ☐ Masculine        │ │☐ Singular         ││\n"
            "  ││ ☐ Feminine         │ │☐ Plural           ││\n"
            "  │└────────────────────┘ └───────────────────┘│\n"
            "  └────────────────────────────────────────────┘");
  // A past participle shows neither set; the dialog ends 8 pixels below "Cancel".
  EXPECT_EQ(screens[1],
            "≡ ≡                 Add / Edit\n"
            "  │                                    ┌──────┐│\n"
            "  │Spanishperro                        │  OK  ││\n"
            "  │                                    └──────┘│\n"
            "  │Englishdog                          ┌──────┐│\n"
            "  │                                    │Cancel││\n"
            "  │Class  past participle     ↓        └──────┘│\n"
            "  └────────────────────────────────────────────┘");
}

// The edit dialog of MIVADD: the classification decides how many Spanish boxes show, under
// which labels, and which combo boxes are enabled.
TEST_F(DialogTest, TheEnglishEditDialogShowsTheBoxesOfItsClassification) {
  const Hwnd main = MainWindow();
  struct Classification {
    const char* text;
    unsigned mask;
  };
  const std::vector<Classification> classifications = {
      {"Noun", 3}, {"Noun and Verb", 7}, {"Noun and Adj.", 11}, {"Verb", 4}, {"Adj.", 8}};
  const char* const labels[] = {"Spanish Noun",       "Spanish Proper Noun", "Spanish Verb",
                                "Spanish Adjective",  "Spanish Adverb",      "Spanish Pronoun",
                                "Spanish Preposition"};
  std::vector<std::string> screens;
  std::vector<bool> ending_enabled;
  const auto show_and_tell = [&](Hwnd d) {
    const int selected = ComboGetCurSel(GetDlgItem(d, 102));
    const unsigned mask = selected < 0 ? 0 : classifications[selected].mask;
    int shown = 0;
    for (int bit = 0; bit < 7; ++bit) {
      if ((mask & (1u << bit)) != 0) {
        SetDlgItemText(d, 103 + 2 * shown, labels[bit]);
        ++shown;
      }
    }
    for (int i = 0; i < 5; ++i) {
      ShowWindow(GetDlgItem(d, 103 + 2 * i), i < shown ? kSwShow : kSwHide);
      ShowWindow(GetDlgItem(d, 104 + 2 * i), i < shown ? kSwShow : kSwHide);
    }
    EnableWindow(GetDlgItem(d, 113), (mask & 8) != 0);
    EnableWindow(GetDlgItem(d, 115), (mask & 33) != 0);
    EnableWindow(GetDlgItem(d, 117), (mask & 33) != 0);
    ending_enabled.push_back(IsWindowEnabled(GetDlgItem(d, 113)));
  };
  Type("fast");
  Keys({kTab, kDown, kDown});  // Noun and Verb, then Noun and Adj.
  Keys({kTab});
  Type("rapido");
  Keys({kEnter});
  std::string spanish;
  const intptr_t result = DialogBox(
      MivaddEditDialog(), main, [&](Hwnd d, uint32_t m, uintptr_t wp, intptr_t) -> intptr_t {
        switch (m) {
          case kWmInitDialog:
            for (const Classification& c : classifications) {
              ComboAddString(GetDlgItem(d, 102), c.text);
            }
            SetDlgItemText(d, 114, "M.P.     M.S.     F.P.     F.S.");
            ComboAddString(GetDlgItem(d, 113), "os       o        as       a");
            ComboAddString(GetDlgItem(d, 113), "es       -        as       a");
            for (const char* g : {"Masculine", "Feminine", "None"}) {
              ComboAddString(GetDlgItem(d, 115), g);
            }
            for (const char* n : {"Singular", "Plural", "None"}) {
              ComboAddString(GetDlgItem(d, 117), n);
            }
            for (const char* c :
                 {"Whole word", "Always first letter", "First Letter if Noun", "None"}) {
              ComboAddString(GetDlgItem(d, 116), c);
            }
            ComboSetCurSel(GetDlgItem(d, 102), 0);
            ComboSetCurSel(GetDlgItem(d, 113), 0);
            ComboSetCurSel(GetDlgItem(d, 115), 0);
            ComboSetCurSel(GetDlgItem(d, 117), 0);
            ComboSetCurSel(GetDlgItem(d, 116), 3);
            show_and_tell(d);
            SetFocus(GetDlgItem(d, 101));
            return 0;
          case kWmCommand:
            if (LoWord(wp) == 102 && HiWord(wp) == kCbnSelChange) {
              show_and_tell(d);
              screens.push_back(ScreenText());
              return 1;
            }
            return 0;
          case kWmDestroy:
            spanish = GetDlgItemText(d, 104, 79);
            return 0;
          default:
            return 0;
        }
      });
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(ending_enabled, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(spanish, "rapido");
  ASSERT_EQ(screens.size(), 2u);
  // Three Spanish boxes for "Noun and Verb"; texts a cell cannot hold are cut at the control.
  EXPECT_EQ(screens[0],
            "≡ ≡                   Add / Edit\n"
            "  │                                                 │\n"
            "  │English Phrase    fast                           │\n"
            "  │Classification    Noun and Verb                 ↓│\n"
            "  │                                                 │\n"
            "  │Spanish Noun                                     │\n"
            "  │                                                 │\n"
            "  │Spanish Proper Nou                               │\n"
            "  │                                                 │\n"
            "  │Spanish Verb                                     │\n"
            "  │                                                 │\n"
            "  │                                                 │\n"
            "  │                                                 │\n"
            "  │                                                 │\n"
            "  │            M.P.     M.S.     F.P.     F.S.      │\n"
            "  │Adj. Ending os       o        as       a        ↓│\n"
            "  │                                                 │\n"
            "  │Gender      Masculine         ↓                  │\n"
            "  │Number      Singular          ↓                  │\n"
            "  │                                ┌──────┐ ┌──────┐│\n"
            "  │CapitalizatiNone              ↓ │  OK  │ │Cancel││\n"
            "  └─────────────────────────────────────────────────┘");
}

TEST_F(DialogTest, AMessageBoxIsAnsweredByItsKeysOverItsOwner) {
  const struct Case {
    const char* name;
    unsigned style;
    std::function<void()> script;
    int answer;
  } cases[] = {
      {"Y answers Yes", kMbYesNo, [] { Type("y"); }, kIdYes},
      {"N answers No", kMbYesNo, [] { Type("n"); }, kIdNo},
      {"Enter takes the first button", kMbYesNo, [] { Press(kEnter); }, kIdYes},
      {"Tab then Enter takes the second", kMbYesNo,
       [] {
         Keys({kTab, kEnter});
       },
       kIdNo},
      {"Esc does not answer Yes/No; unattended No", kMbYesNo, [] { Press(kEsc); }, kIdNo},
      {"Esc answers an OK box", kMbOk, [] { Press(kEsc); }, kIdOk},
      {"Alt+N answers No", kMbYesNoCancel, [] { Alt('N'); }, kIdNo},
      {"Esc is Cancel where there is one", kMbYesNoCancel, [] { Press(kEsc); }, kIdCancel},
      {"nothing typed: the answer that changes least", kMbYesNoCancel, [] {}, kIdCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetUi();
    const Hwnd main = MainWindow();
    c.script();
    EXPECT_EQ(MessageBox(main, "Save changes to user dictionary?", "Edit", c.style), c.answer);
    EXPECT_TRUE(IsWindowEnabled(main));
  }
  ResetUi();
  const Hwnd main = MainWindow();
  std::string screen;
  WindowClass probe;
  Type("n");
  EXPECT_EQ(MessageBox(main, "Delete?\n\nEnglish: house\nSpanish: casa", "", kMbYesNo), kIdNo);
  EXPECT_EQ(HeadlessMessageLog().back(), "Delete?\n\nEnglish: house\nSpanish: casa");
}

TEST_F(DialogTest, TheSystemMenuShowsItsCheckMarkAndSendsTheChosenItem) {
  SetHeadlessScreenSize(40, 6);
  const Hwnd main = MainWindow(240, 96);
  const Hmenu menu = GetSystemMenu(main, false);
  ASSERT_NE(menu, kNoMenu);
  EXPECT_TRUE(AppendMenu(menu, kMfString | kMfChecked, 107, "Confirm"));
  EXPECT_EQ(GetMenuState(menu, 107, kMfByCommand), static_cast<int>(kMfChecked));
  EXPECT_EQ(CheckMenuItem(menu, 999, kMfChecked), -1);
  const auto run = [&] {
    main_messages_.clear();
    Message message;
    while (PeekMessage(&message, true)) {
      TranslateMessage(message);
      DispatchMessage(message);
    }
    std::vector<uintptr_t> commands;
    for (const Message& m : main_messages_) {
      if (m.message == kWmSysCommand) {
        commands.push_back(m.wparam);
      }
    }
    return commands;
  };
  RecordScreensAtInput(true);
  // Alt+Space opens the menu, Down goes to "Confirm", Enter chooses it.
  input::SimulateChord({input::kVkMenu, input::kVkSpace});
  Keys({kDown, kEnter});
  EXPECT_EQ(run(), (std::vector<uintptr_t>{107}));
  ASSERT_GE(ScreensAtInput().size(), 6u);
  // Before the key-down of Enter (the sixth input: Alt, Space, Space up, Alt up, Down, Down up,
  // Enter): the menu is open, "Confirm" highlighted.
  EXPECT_EQ(ScreensAtInput()[6],
            "≡            Main\n"
            "┌─────────┐\n"
            "│ Close   │\n"
            "│√Confirm │\n"
            "└─────────┘");
  EXPECT_EQ(ScreenText(), "≡            Main");
  // The program toggles its mark; the menu shows it the next time.
  EXPECT_EQ(CheckMenuItem(menu, 107, kMfUnchecked), static_cast<int>(kMfChecked));
  ClearScreensAtInput();
  input::SimulateChord({input::kVkMenu, input::kVkSpace});
  Keys({kEsc});
  EXPECT_TRUE(run().empty());
  EXPECT_EQ(ScreensAtInput()[4],
            "≡            Main\n"
            "┌─────────┐\n"
            "│ Close   │\n"
            "│ Confirm │\n"
            "└─────────┘");
  // C, the mnemonic of "Close", closes the window.
  input::SimulateChord({input::kVkMenu, input::kVkSpace});
  Type("c");
  run();
  EXPECT_FALSE(IsWindow(main));
  RecordScreensAtInput(false);
}
}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// The words of `text` that `screen` does not show.
std::vector<std::string> MissingWords(const std::string& text, const std::string& screen) {
  std::vector<std::string> missing;
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = std::min(text.find_first_of(" \n", i), text.size());
    const std::string word = text.substr(i, end - i);
    if (!word.empty() && screen.find(word) == std::string::npos) {
      missing.push_back(word);
    }
    i = end + 1;
  }
  return missing;
}

int WidestLine(const std::string& screen) {
  int widest = 0;
  size_t i = 0;
  while (i <= screen.size()) {
    const size_t end = std::min(screen.find('\n', i), screen.size());
    int columns = 0;
    for (size_t k = i; k < end; ++k) {
      columns += (static_cast<unsigned char>(screen[k]) & 0xC0) != 0x80;  // UTF-8 lead bytes
    }
    widest = std::max(widest, columns);
    i = end + 1;
  }
  return widest;
}

TEST_F(DialogTest, AMessageBoxWrapsItsTextToTheScreenAndGrows) {
  const std::string refusal =
      "The Spanish text cannot contain a comma: in the user dictionary the first comma of a "
      "line ends the Spanish side, so the entry would be read back as another one.";
  const std::string listing = "Replaced: \xE9 \xF1 " + std::string(150, 'x') + " end.";
  const struct Case {
    int columns, rows;
    std::string text;
  } cases[] = {{80, 25, refusal}, {200, 50, refusal}, {40, 25, refusal}, {80, 25, listing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " columns: " + c.text.substr(0, 20));
    ResetUi();
    SetHeadlessScreenSize(c.columns, c.rows);
    const Hwnd main = MainWindow();
    RecordScreensAtInput(true);
    Press(kEnter);
    EXPECT_EQ(MessageBox(main, c.text, "", kMbOk), kIdOk);
    ASSERT_FALSE(ScreensAtInput().empty());
    const std::string screen = ScreensAtInput().front();
    RecordScreensAtInput(false);
    ClearScreensAtInput();
    const std::string shown = codepage::AnsiToUtf8(c.text);
    if (c.text == listing) {
      // A word longer than a line is broken, not cut: all its letters are there.
      EXPECT_EQ(std::count(screen.begin(), screen.end(), 'x'), 150);
      EXPECT_NE(screen.find("end."), std::string::npos) << screen;
      EXPECT_NE(screen.find("é ñ"), std::string::npos) << screen;
    } else {
      EXPECT_EQ(MissingWords(shown, screen), std::vector<std::string>{}) << screen;
    }
    EXPECT_LE(WidestLine(screen), c.columns) << screen;
  }
}

TEST_F(DialogTest, AMessageBoxTallerThanTheScreenScrolls) {
  SetHeadlessScreenSize(60, 12);
  std::string text;
  for (int i = 1; i <= 30; ++i) {
    text += "line" + std::to_string(i) + (i < 30 ? "\n" : "");
  }
  const Hwnd main = MainWindow();
  RecordScreensAtInput(true);
  // Before the first key, after End, after Page Up, then OK.
  Keys({input::kVkEnd, input::kVkPrior, kEnter});
  EXPECT_EQ(MessageBox(main, text, "Long", kMbOk), kIdOk);
  const std::vector<std::string> screens = ScreensAtInput();
  RecordScreensAtInput(false);
  ClearScreensAtInput();
  ASSERT_GE(screens.size(), 5u);
  const std::string& first = screens[0];
  const std::string& at_end = screens[2];
  const std::string& page_up = screens[4];
  const auto shows = [](const std::string& screen, int line) {
    const std::string word = "line" + std::to_string(line);
    for (size_t at = screen.find(word); at != std::string::npos; at = screen.find(word, at + 1)) {
      const char after = at + word.size() < screen.size() ? screen[at + word.size()] : ' ';
      if (after < '0' || after > '9') {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(shows(first, 1)) << first;
  EXPECT_FALSE(shows(first, 30)) << first;
  EXPECT_NE(first.find("of 30"), std::string::npos) << first;
  EXPECT_LE(static_cast<int>(std::count(first.begin(), first.end(), '\n')) + 1, 12) << first;
  EXPECT_TRUE(shows(at_end, 30)) << at_end;
  EXPECT_FALSE(shows(at_end, 1)) << at_end;
  // A page up from the end shows the lines just above the last page, none of the last.
  EXPECT_FALSE(shows(page_up, 30)) << page_up;
  EXPECT_FALSE(shows(page_up, 1)) << page_up;
}

}  // namespace
}  // namespace platform::ui
