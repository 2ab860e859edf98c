// Test helper: Spanish in test tables is written in UTF-8 and converted to the engine's code
// page 437 here, so accented rows stay readable. A character that code page 437 lacks aborts
// the test run instead of taking a best fit, so a typo cannot pass silently.
#ifndef ENGINE_CORE_TESTING_CP437_H_
#define ENGINE_CORE_TESTING_CP437_H_

#include <string>
#include <string_view>

#include "engine/core/text.h"

namespace core::testing {

std::string Cp437String(std::string_view utf8);
inline Text Cp437(std::string_view utf8) {
  return Text(Cp437String(utf8));
}
// The reverse, for readable failure messages.
std::string Utf8(std::string_view cp437);

}  // namespace core::testing

#endif  // ENGINE_CORE_TESTING_CP437_H_
