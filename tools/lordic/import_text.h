// Text helpers of the default-dictionary import, which reads UTF-8 and must hand the
// dictionary builder lines that convert to code page 437 exactly.
#ifndef TOOLS_LORDIC_IMPORT_TEXT_H_
#define TOOLS_LORDIC_IMPORT_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/text.h"

namespace lordic {

// `utf8` with its capitals lower-cased: ASCII and the Latin-1 letters ("Á" -> "á", "Ñ" -> "ñ");
// everything else unchanged.
std::string LowerCaseUtf8(std::string_view utf8);

// `utf8` in code page 437 when every character has a code there and the result fits a text
// (255 characters); nothing otherwise. Spanish words go through this: a best-fit letter would
// make a word that no sentence holds.
std::optional<core::Text> ExactCp437(std::string_view utf8);

// `utf8` with every character that code page 437 lacks replaced by its best fit, still UTF-8.
// English renderings go through this: "café" with a best-fit letter is still readable.
std::string BestFitUtf8(std::string_view utf8);

// The number of characters `utf8` takes in code page 437 (one byte each).
int Cp437Length(std::string_view utf8);

}  // namespace lordic

#endif  // TOOLS_LORDIC_IMPORT_TEXT_H_
