#include "editors/common/text_check.h"

#include <algorithm>

#include "platform/text/codepage.h"

namespace common {

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a letter such as 0xE1 is negative and would pass as below 0x20 without
    // the cast.
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

void RemoveLeadingBlanks(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of spaces alone has no first other character and is erased whole.
  text.erase(0, first == std::string::npos ? text.size() : first);
}

std::string FitToFileCodePage(std::string_view ansi, std::vector<std::string>* replaced) {
  std::string fitted;
  for (char c : ansi) {
    const std::string one(1, c);
    // Converting one character at a time to OEM and back shows exactly which ones change.
    const std::string back = platform::codepage::OemToAnsi(platform::codepage::AnsiToOem(one));
    if (back != one) {
      const std::string note = "\"" + one + "\" as \"" + back + "\"";
      // A character that occurs several times is noted once, and notes from earlier calls with the
      // same list count too.
      if (std::find(replaced->begin(), replaced->end(), note) == replaced->end()) {
        replaced->push_back(note);
      }
    }
    fitted += back;
  }
  return fitted;
}

std::string ReplacementWarning(const std::vector<std::string>& replaced) {
  if (replaced.empty()) {
    return "";
  }
  std::string list;
  for (const std::string& note : replaced) {
    list += (list.empty() ? "" : ", ") + note;
  }
  return "The user dictionary's code page lacks some characters; they are saved as their "
         "nearest letters: " +
         list + ".";
}

}  // namespace common
