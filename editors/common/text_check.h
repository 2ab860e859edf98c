// Checks both editors' dialogs make of typed texts before they go into a file of code page 437.
#ifndef EDITORS_COMMON_TEXT_CHECK_H_
#define EDITORS_COMMON_TEXT_CHECK_H_

#include <string>
#include <string_view>
#include <vector>

namespace common {

// True when `text` holds a byte below 0x20 (tab, line end, ...) or DEL: such a byte ends a line
// of the dictionary files.
bool HasControlCharacter(std::string_view text);

// Removes the blanks at the start, which the files' readers skip.
void RemoveLeadingBlanks(std::string& text);

// Replaces each character of an ANSI text that code page 437 lacks by its nearest letter, and
// adds each distinct one with its replacement to `*replaced` ("\"Á\" as \"A\"").
std::string FitToFileCodePage(std::string_view ansi, std::vector<std::string>* replaced);

// The warning for the characters FitToFileCodePage replaced, or empty when there were none.
std::string ReplacementWarning(const std::vector<std::string>& replaced);

}  // namespace common

#endif  // EDITORS_COMMON_TEXT_CHECK_H_
