#include "editors/mivadd/windows.h"

#include <optional>
#include <string>
#include <vector>

#include "editors/common/user_file.h"
#include "formats/receipt.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"

namespace mivadd {
namespace ui = platform::ui;

namespace {

void ShowDlgItem(ui::Hwnd dialog, int id, bool show) {
  ui::ShowWindow(ui::GetDlgItem(dialog, id), show ? ui::kSwShow : ui::kSwHide);
}

void EnableDlgItem(ui::Hwnd dialog, int id, bool enable) {
  ui::EnableWindow(ui::GetDlgItem(dialog, id), enable);
}

// Adds without clearing first, so a second call on the same combo would list every text twice.
void AppendCombo(ui::Hwnd dialog, int id, const std::vector<std::string>& texts) {
  const ui::Hwnd combo = ui::GetDlgItem(dialog, id);
  for (const std::string& text : texts) {
    ui::ComboAddString(combo, text);
  }
}

void SelectCombo(ui::Hwnd dialog, int id, int index) {
  ui::ComboSetCurSel(ui::GetDlgItem(dialog, id), index);
}

int GetComboSelection(ui::Hwnd dialog, int id) {
  return ui::ComboGetCurSel(ui::GetDlgItem(dialog, id));
}

// Error boxes in this editor have the default error caption and an OK button.
void Tell(ui::Hwnd owner, const std::string& text) {
  ui::MessageBox(owner, text, "", ui::kMbOk);
}

// What the dialog's controls hold now; the command is not a control and stays.
void ReadControls(ui::Hwnd dialog, DialogState* state) {
  state->English = ui::GetDlgItemText(dialog, kEnglishBox, kBoxTextLimit);
  // Hidden boxes are read too, so a piece typed under one classification is still there when a
  // later choice shows its box again.
  for (int box = 0; box < kSpanishBoxCount; ++box) {
    state->boxes[box] = ui::GetDlgItemText(dialog, EditBoxID[box], kBoxTextLimit);
  }
  Attributes& attributes = state->attributes;
  // The selected position is itself the attribute's value, and the set-up selects by the same
  // number. Reordering a combo's texts would therefore change the meaning of attributes already
  // held.
  attributes.Classification = GetComboSelection(dialog, kClassificationBox);
  attributes.AdjectiveEnding = GetComboSelection(dialog, kAdjectiveEndingBox);
  attributes.Gender = GetComboSelection(dialog, kGenderBox);
  attributes.Capitalization = GetComboSelection(dialog, kCapitalizationBox);
  attributes.Number = GetComboSelection(dialog, kNumberBox);
}

}  // namespace

const ui::DialogTemplate& EditDialogTemplate() {
  using K = ui::ControlKind;
  // The labels are as wide as their longest text ("Spanish Proper Noun", "Capitalization"), the
  // fields beside them moved right by as much, so that no label is cut or runs into its field.
  // Every Spanish box scrolls: a box cut at its width would lose the end of a longer piece
  // when an entry is edited again.
  constexpr uint32_t kScroll = ui::kEsAutoHScroll;
  static const ui::DialogTemplate dialog{
      kEditDialogName,
      "Add / Edit",
      ui::kWsPopup | ui::kDsModalFrame | ui::kWsCaption | ui::kWsSysMenu,
      9,
      -58,
      213,
      165,
      {
          {K::kStatic, -1, "English Phrase", 2, 5, 84, 8, 0},
          {K::kEdit, kEnglishBox, "", 90, 2, 121, 12, kScroll},
          {K::kStatic, -1, "Classification", 2, 20, 84, 8, 0},
          {K::kComboBox, kClassificationBox, "", 90, 16, 121, 52, ui::kWsVScroll},
          {K::kStatic, StaticTextID[0], "", 2, 33, 84, 8, 0},
          {K::kEdit, EditBoxID[0], "", 90, 30, 121, 12, kScroll},
          {K::kStatic, StaticTextID[1], "", 2, 47, 84, 8, 0},
          {K::kEdit, EditBoxID[1], "", 90, 44, 121, 12, kScroll},
          {K::kStatic, StaticTextID[2], "", 2, 61, 84, 8, 0},
          {K::kEdit, EditBoxID[2], "", 90, 58, 121, 12, kScroll},
          {K::kStatic, StaticTextID[3], "", 2, 75, 84, 8, 0},
          {K::kEdit, EditBoxID[3], "", 90, 72, 121, 12, kScroll},
          {K::kStatic, StaticTextID[4], "", 2, 89, 84, 8, 0},
          {K::kEdit, EditBoxID[4], "", 90, 86, 121, 12, kScroll},
          {K::kStatic, -1, "Adj. Ending", 2, 112, 60, 8, 0},
          {K::kStatic, kEndingHeading, "", 64, 100, 146, 8, ui::kWsBorder | ui::kSsLeftNoWordWrap},
          {K::kComboBox, kAdjectiveEndingBox, "", 64, 108, 147, 54, ui::kWsVScroll},
          {K::kStatic, -1, "Gender", 2, 126, 60, 8, 0},
          {K::kComboBox, kGenderBox, "", 64, 122, 76, 48, 0},
          {K::kStatic, -1, "Number", 2, 140, 60, 8, 0},
          {K::kComboBox, kNumberBox, "", 64, 136, 76, 48, 0},
          {K::kStatic, -1, "Capitalization", 2, 154, 60, 8, 0},
          {K::kComboBox, kCapitalizationBox, "", 64, 150, 76, 48, 0},
          {K::kPushButton, ui::kIdOk, "OK", 144, 144, 30, 18, 0},
          {K::kPushButton, ui::kIdCancel, "Cancel", 180, 144, 30, 18, 0},
      }};
  return dialog;
}

void ShowAndTell(ui::Hwnd dialog, int classification) {
  const std::vector<std::string> labels = BoxLabels(classification);
  for (int box = 0; box < kSpanishBoxCount; ++box) {
    // The number of labels decides how many boxes show, always from the first on: two labels show
    // boxes 0 and 1 and hide the rest. A hidden box has no element in `labels`, so its text must
    // not be looked up there.
    const bool shown = box < static_cast<int>(labels.size());
    if (shown) {
      ui::SetDlgItemText(dialog, StaticTextID[box], labels[box]);
    }
    ShowDlgItem(dialog, StaticTextID[box], shown);
    ShowDlgItem(dialog, EditBoxID[box], shown);
  }
  const EnabledCombos enabled = EnabledFor(classification);
  // A disabled combo keeps its selection, and ReadControls still reads it like the others.
  EnableDlgItem(dialog, kAdjectiveEndingBox, enabled.adjective_ending);
  EnableDlgItem(dialog, kGenderBox, enabled.gender);
  EnableDlgItem(dialog, kNumberBox, enabled.number);
  // Capitalization applies under every classification, so it does not depend on `enabled`.
  EnableDlgItem(dialog, kCapitalizationBox, true);
}

bool RunEditDialog(ui::Hwnd owner, DialogState* state, DialogCheck* checked) {
  // The handler works on this copy, which goes back to the caller after the dialog has ended.
  // Fields without a control start from the caller's values.
  DialogState held = *state;
  const intptr_t result = ui::DialogBox(
      EditDialogTemplate(), owner,
      [&](ui::Hwnd dialog, uint32_t message, uintptr_t wparam, intptr_t) -> intptr_t {
        switch (message) {
          case ui::kWmInitDialog: {
            // The same limit is passed when ReadControls fetches the text, so the two belong
            // together.
            ui::SendDlgItemMessage(dialog, kEnglishBox, ui::kEmLimitText, kBoxTextLimit, 0);
            ui::SetDlgItemText(dialog, kEnglishBox, held.English);
            for (int box = 0; box < kSpanishBoxCount; ++box) {
              ui::SendDlgItemMessage(dialog, EditBoxID[box], ui::kEmLimitText, kBoxTextLimit, 0);
              ui::SetDlgItemText(dialog, EditBoxID[box], held.boxes[box]);
            }
            AppendCombo(dialog, kClassificationBox, ClassificationTexts());
            ui::SetDlgItemText(dialog, kEndingHeading, AdjectiveEndingHeading());
            AppendCombo(dialog, kAdjectiveEndingBox, AdjectiveEndingTexts());
            AppendCombo(dialog, kGenderBox, GenderTexts());
            AppendCombo(dialog, kCapitalizationBox, CapitalizationTexts());
            AppendCombo(dialog, kNumberBox, NumberTexts());
            const Attributes& attributes = held.attributes;
            // Selecting comes after the lists are filled, since a position in an empty combo
            // selects nothing.
            SelectCombo(dialog, kClassificationBox, attributes.Classification);
            SelectCombo(dialog, kAdjectiveEndingBox, attributes.AdjectiveEnding);
            SelectCombo(dialog, kGenderBox, attributes.Gender);
            SelectCombo(dialog, kCapitalizationBox, attributes.Capitalization);
            SelectCombo(dialog, kNumberBox, attributes.Number);
            // Arranges the boxes for the starting classification; later arrangements follow from
            // kCbnSelChange.
            ShowAndTell(dialog, attributes.Classification);
            ui::SetFocus(ui::GetDlgItem(dialog, kEnglishBox));
            // By the Win32 convention for this message, 0 says that the focus has been set here
            // and should stay there.
            return 0;
          }
          case ui::kWmCommand: {
            // The low word is the control's id, the high word its notification code. A combo can
            // report several codes, and only a changed selection rearranges the boxes.
            const int id = static_cast<int>(ui::LoWord(wparam));
            const unsigned code = ui::HiWord(wparam);
            if (id == kClassificationBox && code == ui::kCbnSelChange) {
              ShowAndTell(dialog, GetComboSelection(dialog, kClassificationBox));
              return 1;
            }
            if (id == ui::kIdOk || id == ui::kIdCancel) {
              // Must come before EndDialog, while the controls still exist. Cancel passes here too
              // and skips only the check.
              ReadControls(dialog, &held);
              if (id == ui::kIdOk) {
                // A text that would break the files is refused here, where it can be mended.
                DialogState typed = held;
                // CheckDialog gets a copy it may change: a refusal leaves `held` as typed, and
                // only acceptance takes the copy over.
                DialogCheck check = CheckDialog(&typed);
                if (!check.accepted) {
                  Tell(dialog, check.refusal);
                  ui::SetFocus(ui::GetDlgItem(dialog, kEnglishBox));
                  // Leaving without EndDialog keeps the dialog open, with `*checked` untouched.
                  return 1;
                }
                // Warnings are shown one after another but do not hold the entry back.
                for (const std::string& warning : check.warnings) {
                  Tell(dialog, warning);
                }
                held = typed;
                *checked = check;
              }
              ui::EndDialog(dialog, id);
              return 1;
            }
            return 0;
          }
          default:
            return 0;
        }
      });
  *state = held;
  // The result is the id given to EndDialog, so Cancel yields false.
  return result == ui::kIdOk;
}

common::ListWindowConfig WindowConfig() {
  common::ListWindowConfig config;
  config.AppName = AppName;
  config.WindowTitle = WindowTitle;
  config.HelpName = HelpName;
  config.key = common::kEnglishKey;
  // A pointer to member: it names the field for the right column, not the text of one entry.
  config.right_field = &common::ENTRY::spanish;
  config.left_heading = kLeftHeading;
  config.right_heading = kRightHeading;
  config.search_label = kSearchLabel;
  config.search_failure = kSearchFailure;
  config.shift_moves_entry = false;
  return config;
}

int RunMivadd() {
  Editor editor;
  bool written = false;
  common::ListWindowCallbacks callbacks;
  bool recovered = false;
  callbacks.read = [&](ui::Hwnd window) {
    for (const char* name : {kTextFileName, change_file::kChangeFileName}) {
      common::RemoveLeftoverTemporaries(name);
    }
    common::RemoveLeftoverTemporaries(common::RecoveryPath(kTextFileName));
    std::string bytes;
    recovered = common::OfferRecovery(window, kTextFileName, WindowTitle, &bytes) ==
                common::RecoveryChoice::kUse;
    std::vector<std::string> messages;
    editor = OpenEditor("", &messages, recovered ? &bytes : nullptr);
    if (const platform::Status missing = MissingMainDictionaryMessage(""); !missing.ok()) {
      messages.insert(messages.begin(), missing.message());
    }
    for (const std::string& message : messages) {
      Tell(window, message);
    }
  };
  // Runs the dialog until it is cancelled or `apply` takes what it holds; a duplicate English
  // spelling opens it again with everything typed still in place.
  auto run_dialog = [&](ui::Hwnd window, DialogState state, auto apply) {
    for (;;) {
      DialogCheck checked;
      if (!RunEditDialog(window, &state, &checked)) {
        return;
      }
      const platform::Status refusal = apply(checked, state.attributes);
      if (refusal.ok()) {
        return;
      }
      Tell(window, refusal.message());
      if (refusal.message() != kDuplicateMessage) {
        return;
      }
    }
  };
  callbacks.edit = [&](ui::Hwnd window) {
    if (!editor.model.selected()) {
      return;
    }
    std::string warning;
    std::optional<DialogState> state = EditState(editor, &warning);
    if (!state) {
      return;
    }
    if (const platform::Status refusal = RefuseChange(editor, false, false); !refusal.ok()) {
      Tell(window, refusal.message());
      return;
    }
    if (!warning.empty()) {
      Tell(window, warning);
    }
    run_dialog(window, *state, [&](const DialogCheck& checked, const Attributes& attributes) {
      return ApplyEdit(editor, checked, attributes);
    });
  };
  callbacks.add = [&](ui::Hwnd window) {
    if (const platform::Status refusal = RefuseChange(editor, true, false); !refusal.ok()) {
      Tell(window, refusal.message());
      return;
    }
    run_dialog(window, AddState(), [&](const DialogCheck& checked, const Attributes& attributes) {
      return ApplyAdd(editor, checked, attributes);
    });
  };
  callbacks.remove = [&](ui::Hwnd window) {
    const std::optional<std::string> question = DeleteQuestion(editor);
    if (!question) {
      return;
    }
    if (const platform::Status refusal = RefuseChange(editor, false, true); !refusal.ok()) {
      Tell(window, refusal.message());
      return;
    }
    if (editor.model.confirm &&
        ui::MessageBox(window, *question, WindowTitle, ui::kMbYesNo) != ui::kIdYes) {
      return;
    }
    if (const platform::Status refusal = DeleteSelected(editor); !refusal.ok()) {
      Tell(window, refusal.message());
    }
  };
  callbacks.write = [&](ui::Hwnd window) {
    const platform::Status saved = SaveEditor(editor);
    if (!saved.ok()) {
      Tell(window, saved.message());
      return false;
    }
    written = true;
    if (recovered) {
      common::RemoveRecovery(kTextFileName);  // its changes are in the dictionary now
    }
    return true;
  };
  callbacks.recover = [&](ui::Hwnd) {
    // A stop signal is ending the editor: no one is left to tell, and the file is as it was.
    static_cast<void>(common::WriteRecovery(
        kTextFileName, FormatTextFile(editor.delete_str, editor.model.entries)));
  };
  // The update utility reads the change file; it runs only over one written whole by this
  // save, never over an older one or a half-written one.
  callbacks.after_close = [&](ui::Hwnd window) {
    if (!written) {
      return;
    }
    if (const platform::Status failure = RunDosProgram(); !failure.ok()) {
      Tell(window, failure.message());
    }
  };
  common::ListWindow window(WindowConfig(), callbacks, &editor.model);
  return window.Run();
}

}  // namespace mivadd
