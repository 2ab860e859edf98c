// The edit dialog of the English-to-Spanish editor without its window: the composite Spanish
// text and the five Spanish boxes (SetEditBoxes, GetEditBoxes), which boxes a classification
// shows, and what the dialog refuses on OK and why.
#ifndef EDITORS_MIVADD_DIALOG_H_
#define EDITORS_MIVADD_DIALOG_H_

#include <string>
#include <string_view>
#include <vector>

#include "editors/mivadd/entry_info.h"

namespace mivadd {

inline constexpr int kSpanishBoxCount = 5;
inline constexpr int StaticTextID[kSpanishBoxCount] = {103, 105, 107, 109, 111};
inline constexpr int EditBoxID[kSpanishBoxCount] = {104, 106, 108, 110, 112};

// What the edit boxes hold.
inline constexpr int kBoxTextLimit = 79;        // the English box and each Spanish box
inline constexpr int kCompositeTextLimit = 80;  // the joined Spanish text

// The five Spanish boxes of a composite text: its pieces in order, the sixth and later
// pieces left out, the boxes without a piece empty.
std::vector<std::string> SetEditBoxes(std::string_view spanish);

// The composite text of the boxes a classification shows (the first PartCount boxes): each
// box cut to 79 characters, joined with a "/" before a box only when something was collected
// before it, cut to 80 characters, and the trailing "/" removed. What was cut is named in
// `*warnings`.
std::string GetEditBoxes(int classification, const std::vector<std::string>& boxes,
                         std::vector<std::string>* warnings);

// The texts as the dialog holds them, and its attributes.
struct DialogState {
  std::string English;
  std::vector<std::string> boxes = std::vector<std::string>(kSpanishBoxCount);
  Attributes attributes;
};

// The dialog's check on OK. The texts are tidied first (leading blanks removed, characters
// code page 437 lacks replaced); `spanish` is the composite text to store. A text that would
// break the files or be cut by the main dictionary refuses the OK with `refusal`.
struct DialogCheck {
  bool accepted = true;
  std::string refusal;
  std::vector<std::string> warnings;
  std::string english;
  std::string spanish;
};
DialogCheck CheckDialog(DialogState* state);

}  // namespace mivadd

#endif  // EDITORS_MIVADD_DIALOG_H_
