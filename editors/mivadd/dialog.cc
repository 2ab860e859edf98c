#include "editors/mivadd/dialog.h"

#include <algorithm>

#include "editors/common/text_check.h"
#include "editors/mivadd/user_files.h"
#include "formats/english_spanish_dictionary.h"
#include "formats/spanish_field.h"
#include "platform/text/codepage.h"

namespace mivadd {

std::vector<std::string> SetEditBoxes(std::string_view spanish) {
  std::vector<std::string> boxes(kSpanishBoxCount);
  size_t begin = 0;
  // Texts beyond the last box are dropped, and boxes without a text stay empty. "a/b" gives "a"
  // with begin moving to 2, then "b" with begin at 4, past the size of 3, which ends the loop.
  for (int box = 0; box < kSpanishBoxCount && begin <= spanish.size(); ++box) {
    const size_t slash = spanish.find('/', begin);
    // Without this, npos + 1 would wrap to 0 and the first text would be read again.
    const size_t end = slash == std::string_view::npos ? spanish.size() : slash;
    boxes[box] = std::string(spanish.substr(begin, end - begin));
    begin = end + 1;
  }
  return boxes;
}

std::string GetEditBoxes(int classification, const std::vector<std::string>& boxes,
                         std::vector<std::string>* warnings) {
  // The smaller count keeps the index inside boxes when the caller passes fewer than the class
  // uses.
  const int count = std::min<int>(PartCount(ClassFlags(classification)), boxes.size());
  const std::vector<std::string> labels = BoxLabels(classification);
  std::string joined;
  for (int box = 0; box < count; ++box) {
    std::string text = boxes[box];
    if (text.size() > static_cast<size_t>(kBoxTextLimit)) {
      text.resize(kBoxTextLimit);
      // The figure in the text is written out, so it has to be changed together with
      // kBoxTextLimit.
      warnings->push_back("The box \"" + labels[box] +
                          "\" holds at most 79 characters; the rest "
                          "was cut.");
    }
    if (!joined.empty()) {
      joined += '/';
    }
    joined += text;
  }
  if (joined.size() > static_cast<size_t>(kCompositeTextLimit)) {
    joined.resize(kCompositeTextLimit);
    warnings->push_back(
        "The Spanish texts together hold at most 80 characters; the rest was "
        "cut.");
  }
  // Empty boxes at the end leave no slashes: "a", "", "" joins to "a//" and becomes "a", while
  // "a", "", "c" stays "a//c". It runs after the cut, which can also leave a slash last.
  while (!joined.empty() && joined.back() == '/') {
    joined.pop_back();
  }
  return joined;
}

DialogCheck CheckDialog(DialogState* state) {
  DialogCheck check;
  auto refuse = [&check](std::string why) {
    check.accepted = false;
    check.refusal = std::move(why);
    return check;
  };
  state->boxes.resize(kSpanishBoxCount);
  state->attributes = WithoutAbsentFields(state->attributes);
  std::vector<std::string> replaced;
  common::RemoveLeadingBlanks(state->English);
  state->English = common::FitToFileCodePage(state->English, &replaced);
  const int count = PartCount(ClassFlags(state->attributes.Classification));
  for (int box = 0; box < kSpanishBoxCount; ++box) {
    state->boxes[box] = common::FitToFileCodePage(state->boxes[box], &replaced);
  }
  if (!replaced.empty()) {
    check.warnings.push_back(common::ReplacementWarning(replaced));
  }
  if (state->English.empty()) {
    return refuse("Please type the English word or phrase.");
  }
  if (state->English.find(',') != std::string::npos) {
    return refuse(
        "The English text cannot contain a comma: in the user dictionary commas "
        "separate its fields.");
  }
  if (common::HasControlCharacter(state->English)) {
    return refuse(
        "The English text cannot contain a tab or a control character: it would end "
        "the line in the user dictionary.");
  }
  if (state->English.size() > formats::english_spanish::kEnglishFieldBytes) {
    return refuse(
        "The English text can hold at most 45 characters: the main dictionary keeps "
        "no more, and a longer text would be cut into another one.");
  }
  for (int box = 0; box < count; ++box) {
    const std::string& text = state->boxes[box];
    if (text.find(',') != std::string::npos) {
      return refuse(
          "A Spanish text cannot contain a comma: in the user dictionary commas "
          "separate its fields.");
    }
    if (text.find('/') != std::string::npos) {
      return refuse(
          "A Spanish text cannot contain \"/\": it separates the Spanish texts of one "
          "entry.");
    }
    if (common::HasControlCharacter(text)) {
      return refuse(
          "A Spanish text cannot contain a tab or a control character: it would end "
          "the line in the user dictionary.");
    }
  }
  check.english = state->English;
  check.spanish = GetEditBoxes(state->attributes.Classification, state->boxes, &check.warnings);
  common::RemoveLeadingBlanks(check.spanish);
  if (check.spanish.empty()) {
    return refuse("Please type at least one Spanish word.");
  }
  bool was_cut = false;
  change_file::EncodeSpanishField(state->attributes.Classification,
                                  UpperAToZ(platform::codepage::AnsiToOem(check.spanish)),
                                  state->attributes.AdjectiveEnding, &was_cut);
  if (was_cut) {
    return refuse(
        "The Spanish texts are too long for the main dictionary, which keeps at most 50 "
        "characters of them encoded: they would be cut into another entry.");
  }
  return check;
}

}  // namespace mivadd
