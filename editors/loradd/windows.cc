#include "editors/loradd/windows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editors/common/user_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace loradd {
namespace ui = platform::ui;

namespace {

constexpr int kSpanishBox = 102;
constexpr int kEnglishBox = 104;
constexpr int kClassBox = 106;
constexpr int kRegularButton = 118;
constexpr int kIrregularButton = 119;
constexpr int kModelBox = 120;
constexpr int kFormsLabel = 122;
constexpr int kFormsBox = 121;

// The "Forms" box: the inflection groups of the class, the first item "None".
void FillForms(ui::Hwnd dialog, int word_class, int inflection) {
  const ui::Hwnd box = ui::GetDlgItem(dialog, kFormsBox);
  ui::SendMessage(box, ui::kCbResetContent, 0, 0);
  for (const std::string& text : InflectionTexts(word_class)) {
    ui::ComboAddString(box, text);
  }
  const std::vector<int> groups = InflectionsFor(word_class);
  const auto found = std::find(groups.begin(), groups.end(), inflection);
  ui::ComboSetCurSel(box, found == groups.end() ? 0 : 1 + static_cast<int>(found - groups.begin()));
  const bool shown = !groups.empty();
  ui::ShowWindow(box, shown ? ui::kSwShow : ui::kSwHide);
  ui::ShowWindow(ui::GetDlgItem(dialog, kFormsLabel), shown ? ui::kSwShow : ui::kSwHide);
}

int SelectedForms(ui::Hwnd dialog, int word_class) {
  const std::vector<int> groups = InflectionsFor(word_class);
  const int selected = ui::ComboGetCurSel(ui::GetDlgItem(dialog, kFormsBox));
  return selected >= 1 && selected <= static_cast<int>(groups.size()) ? groups[selected - 1] : 0;
}

// The check boxes and the flags they show.
struct FlagBox {
  int id;
  bool DialogState::*flag;
};
// Both the dialog's start-up and ReadControls walk this table, so a check box added to the
// template needs a row here to have its flag loaded and stored.
constexpr FlagBox kFlagBoxes[] = {
    {108, &DialogState::masculine},    {109, &DialogState::feminine},
    {111, &DialogState::singular},     {112, &DialogState::plural},
    {114, &DialogState::reflexive},    {115, &DialogState::transitive},
    {116, &DialogState::intransitive},
};

void ShowDlgItem(ui::Hwnd dialog, int id, bool show) {
  ui::ShowWindow(ui::GetDlgItem(dialog, id), show ? ui::kSwShow : ui::kSwHide);
}

// Error boxes in this editor have the default error caption and an OK button.
void Tell(ui::Hwnd owner, const std::string& text) {
  ui::MessageBox(owner, text, "", ui::kMbOk);
}

// What the dialog's controls hold now.
DialogState ReadControls(ui::Hwnd dialog, int word_class, bool irregular) {
  DialogState state;
  state.Spanish = ui::GetDlgItemText(dialog, kSpanishBox, kDialogTextLimit);
  state.English = ui::GetDlgItemText(dialog, kEnglishBox, kDialogTextLimit);
  state.WordClass = word_class;
  for (const FlagBox& box : kFlagBoxes) {
    state.*box.flag = ui::IsDlgButtonChecked(dialog, box.id) == ui::kBstChecked;
  }
  state.Irregular = irregular;
  state.ConjugationModel = ui::ComboGetCurSel(ui::GetDlgItem(dialog, kModelBox));
  state.Inflection = SelectedForms(dialog, word_class);
  return state;
}

}  // namespace

const ui::DialogTemplate& EditDialogTemplate() {
  using K = ui::ControlKind;
  // The check boxes of the left groups take the group's width, so that "Intransitive" shows whole.
  static const ui::DialogTemplate dialog{
      kEditDialogName,
      "Add / Edit",
      ui::kWsPopup | ui::kDsModalFrame | ui::kWsCaption | ui::kWsSysMenu,
      9,
      -33,
      178,
      103,
      {
          {K::kStatic, -1, "Spanish", 2, 7, 26, 8, 0},
          {K::kEdit, kSpanishBox, "", 30, 3, 112, 12, ui::kEsAutoHScroll},
          {K::kStatic, -1, "English", 2, 23, 26, 8, 0},
          {K::kEdit, kEnglishBox, "", 30, 19, 112, 12, ui::kEsAutoHScroll},
          {K::kStatic, -1, "Class", 2, 39, 26, 8, 0},
          {K::kComboBox, kClassBox, "", 30, 35, 80, 62, ui::kWsVScroll},
          {K::kGroupBox, 107, "Gender", 2, 50, 84, 36, 0},
          {K::kCheckBox, 108, "Masculine", 8, 60, 76, 12, 0},
          {K::kCheckBox, 109, "Feminine", 8, 72, 76, 12, 0},
          {K::kGroupBox, 110, "Number", 92, 50, 84, 36, 0},
          {K::kCheckBox, 111, "Singular", 98, 60, 42, 12, 0},
          {K::kCheckBox, 112, "Plural", 98, 72, 42, 12, 0},
          {K::kGroupBox, 113, "Type", 2, 50, 84, 50, 0},
          {K::kCheckBox, 114, "Reflexive", 8, 60, 76, 12, 0},
          {K::kCheckBox, 115, "Transitive", 8, 72, 76, 12, 0},
          {K::kCheckBox, 116, "Intransitive", 8, 84, 76, 12, 0},
          {K::kGroupBox, 117, "Conjugation", 92, 50, 84, 50, 0},
          {K::kRadioButton, kRegularButton, "Regular", 98, 60, 44, 12,
           ui::kWsGroup | ui::kWsTabStop},
          {K::kRadioButton, kIrregularButton, "Irregular", 98, 72, 44, 12, 0},
          {K::kComboBox, kModelBox, "", 98, 86, 74, 60, ui::kWsVScroll},
          {K::kStatic, kFormsLabel, "Forms", 2, 90, 26, 8, 0},
          {K::kComboBox, kFormsBox, "", 30, 88, 146, 40, ui::kWsVScroll},
          {K::kDefPushButton, ui::kIdOk, "OK", 146, 2, 30, 18, 0},
          {K::kPushButton, ui::kIdCancel, "Cancel", 146, 30, 30, 18, 0},
      }};
  return dialog;
}

void ShowAndTell(ui::Hwnd dialog, int word_class) {
  for (int id : HiddenControls(word_class)) {
    ShowDlgItem(dialog, id, false);
  }
  for (int id : ShownControls(word_class)) {
    ShowDlgItem(dialog, id, true);
  }
  // The dialog keeps its left, top and width; its bottom goes 8 pixels below the lowest
  // control shown, and then its frame's bottom row, rounded up to whole rows of cells. The
  // control's place is taken from the template, in the dialog's client area.
  ui::Rect rect;
  ui::Rect client;
  ui::GetWindowRect(dialog, &rect);
  ui::GetClientRect(dialog, &client);
  const int frame_bottom = 2 * ui::kFrameWidthPixels;
  const int client_top = rect.height() - client.height() - frame_bottom;
  int lowest_bottom = 0;
  for (const ui::DialogItem& item : EditDialogTemplate().items) {
    if (item.id == HeightControl(word_class)) {
      // A combo box's template height is its open list's; closed it is one field high.
      const int height = item.kind == ui::ControlKind::kComboBox ? 12 : item.height;
      lowest_bottom = ui::PixelRect(item.x, item.y, item.width, height).bottom;
    }
  }
  int height = client_top + lowest_bottom + 8 + frame_bottom;
  height = (height + ui::kCellHeightPixels - 1) / ui::kCellHeightPixels * ui::kCellHeightPixels;
  ui::SetWindowPos(dialog, ui::kNoWindow, 0, 0, rect.width(), height,
                   ui::kSwpNoMove | ui::kSwpNoZOrder);
}

bool RunEditDialog(ui::Hwnd owner, DialogState* state) {
  int word_class = state->WordClass;
  // A new entry gets the suggested group when the user chose none; an entry read keeps its own.
  bool forms_chosen = !state->Spanish.empty();
  bool irregular = state->Irregular;
  DialogState accepted;
  const intptr_t result = ui::DialogBox(
      EditDialogTemplate(), owner,
      [&](ui::Hwnd dialog, uint32_t message, uintptr_t wparam, intptr_t) -> intptr_t {
        switch (message) {
          case ui::kWmInitDialog: {
            ui::SendDlgItemMessage(dialog, kSpanishBox, ui::kEmLimitText, kDialogTextLimit, 0);
            ui::SendDlgItemMessage(dialog, kEnglishBox, ui::kEmLimitText, kDialogTextLimit, 0);
            ui::SetDlgItemText(dialog, kSpanishBox, state->Spanish);
            ui::SetDlgItemText(dialog, kEnglishBox, state->English);
            for (const FlagBox& box : kFlagBoxes) {
              ui::CheckDlgButton(dialog, box.id,
                                 state->*box.flag ? ui::kBstChecked : ui::kBstUnchecked);
            }
            ui::CheckRadioButton(dialog, kRegularButton, kIrregularButton,
                                 irregular ? kIrregularButton : kRegularButton);
            const ui::Hwnd models = ui::GetDlgItem(dialog, kModelBox);
            for (const std::string& name : ConjugationModelNames()) {
              ui::ComboAddString(models, name);
            }
            ui::ComboSetCurSel(models, state->ConjugationModel);
            const ui::Hwnd classes = ui::GetDlgItem(dialog, kClassBox);
            for (const std::string& text : WordClassTexts()) {
              ui::ComboAddString(classes, text);
            }
            ui::ComboSetCurSel(classes, word_class);
            ui::EnableWindow(models, irregular);
            ShowAndTell(dialog, word_class);
            FillForms(dialog, word_class, state->Inflection);
            ui::SetFocus(ui::GetDlgItem(dialog, kSpanishBox));
            return 0;
          }
          case ui::kWmCommand: {
            const int id = static_cast<int>(ui::LoWord(wparam));
            const unsigned code = ui::HiWord(wparam);
            if ((id == kIrregularButton || id == kRegularButton) && code == ui::kBnClicked) {
              irregular = id == kIrregularButton;
              ui::EnableWindow(ui::GetDlgItem(dialog, kModelBox), irregular);
              return 1;
            }
            if (id == kClassBox && code == ui::kCbnSelChange) {
              word_class = ui::ComboGetCurSel(ui::GetDlgItem(dialog, kClassBox));
              // The group the Spanish text's ending suggests, until the user chooses one.
              FillForms(dialog, word_class,
                        forms_chosen ? state->Inflection
                                     : SuggestedInflection(
                                           ui::GetDlgItemText(dialog, kSpanishBox, kDialogTextLimit),
                                           word_class));
              ShowAndTell(dialog, word_class);
              return 1;
            }
            if (id == kFormsBox && code == ui::kCbnSelChange) {
              forms_chosen = true;
              return 1;
            }
            if (id == ui::kIdOk) {
              // A text that would break the file is refused here, where it can be mended.
              DialogState typed = ReadControls(dialog, word_class, irregular);
              if (!forms_chosen && typed.Inflection == 0) {
                typed.Inflection = SuggestedInflection(typed.Spanish, word_class);
              }
              const DialogCheck check = CheckDialog(&typed);
              if (!check.accepted) {
                Tell(dialog, check.refusal);
                ui::SetFocus(ui::GetDlgItem(dialog, kSpanishBox));
                return 1;
              }
              for (const std::string& warning : check.warnings) {
                Tell(dialog, warning);
              }
              accepted = typed;
              ui::EndDialog(dialog, ui::kIdOk);
              return 1;
            }
            return 0;
          }
          default:
            return 0;
        }
      });
  if (result != ui::kIdOk) {
    return false;
  }
  *state = accepted;
  return true;
}

common::ListWindowConfig WindowConfig() {
  common::ListWindowConfig config;
  config.AppName = AppName;
  config.WindowTitle = WindowTitle;
  config.HelpName = HelpName;
  config.key = common::kSpanishKey;
  config.right_field = &common::ENTRY::english;
  config.left_heading = kLeftHeading;
  config.right_heading = kRightHeading;
  config.search_label = kSearchLabel;
  config.search_failure = kSearchFailure;
  config.shift_moves_entry = true;
  return config;
}

int RunLoradd(const std::string& path) {
  Editor editor;
  common::ListWindowCallbacks callbacks;
  bool recovered = false;
  callbacks.read = [&](ui::Hwnd window) {
    common::RemoveLeftoverTemporaries(path);
    common::RemoveLeftoverTemporaries(common::RecoveryPath(path));
    std::string bytes;
    recovered = common::OfferRecovery(window, path, WindowTitle, &bytes) ==
                common::RecoveryChoice::kUse;
    std::vector<std::string> messages;
    editor = recovered ? OpenRecovered(bytes, &messages) : OpenEditor(path, &messages);
    for (const std::string& message : messages) {
      Tell(window, message);
    }
  };
  callbacks.edit = [&](ui::Hwnd window) {
    if (!editor.model.selected()) {
      return;
    }
    if (const platform::Status refusal = RefuseChange(editor, false); !refusal.ok()) {
      Tell(window, refusal.message());
      return;
    }
    std::string warning;
    std::optional<DialogState> state = EditState(editor, &warning);
    if (!state) {
      return;
    }
    if (!warning.empty()) {
      Tell(window, warning);
    }
    if (RunEditDialog(window, &*state)) {
      ApplyEdit(editor, *state);
    }
  };
  callbacks.add = [&](ui::Hwnd window) {
    if (const platform::Status refusal = RefuseChange(editor, true); !refusal.ok()) {
      Tell(window, refusal.message());
      return;
    }
    DialogState state = AddState();
    if (RunEditDialog(window, &state)) {
      if (const platform::Status refusal = ApplyAdd(editor, state); !refusal.ok()) {
        Tell(window, refusal.message());
      }
    }
  };
  callbacks.remove = [&](ui::Hwnd window) {
    const std::optional<std::string> question = DeleteQuestion(editor);
    if (!question) {
      return;
    }
    if (const platform::Status refusal = RefuseChange(editor, false); !refusal.ok()) {
      Tell(window, refusal.message());
      return;
    }
    if (editor.model.confirm &&
        ui::MessageBox(window, *question, WindowTitle, ui::kMbYesNo) != ui::kIdYes) {
      return;
    }
    DeleteSelected(editor);
  };
  callbacks.move_entry = [&](ui::Hwnd, int direction) { return MoveEntry(editor, direction); };
  callbacks.write = [&](ui::Hwnd window) {
    const platform::Result<std::vector<std::string>> saved = SaveEditor(editor, path);
    if (!saved.ok()) {
      Tell(window, saved.status().message());
      return false;
    }
    for (const std::string& warning : *saved) {
      Tell(window, warning);
    }
    if (recovered) {
      common::RemoveRecovery(path);  // its changes are in the dictionary now
    }
    return true;
  };
  callbacks.recover = [&](ui::Hwnd) {
    // A stop signal is ending the editor: no one is left to tell, and the file is as it was.
    static_cast<void>(common::WriteRecovery(path, FormatDictionary(editor.model.entries)));
  };
  common::ListWindow window(WindowConfig(), callbacks, &editor.model);
  return window.Run();
}

}  // namespace loradd
