#include "editors/common/text_check.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace common {
namespace {

using platform::codepage::Utf8ToAnsi;

TEST(FitToFileCodePage, NamesEachReplacedCharacterOnce) {
  std::vector<std::string> replaced;
  // The second Á adds nothing to the list, and é stays because code page 437 has it.
  EXPECT_EQ(FitToFileCodePage(Utf8ToAnsi("ÁÁéÕ"), &replaced), Utf8ToAnsi("AAéO"));
  EXPECT_EQ(replaced,
            (std::vector<std::string>{Utf8ToAnsi("\"Á\" as \"A\""), Utf8ToAnsi("\"Õ\" as \"O\"")}));
  EXPECT_NE(ReplacementWarning(replaced).find(replaced[1]), std::string::npos);
  EXPECT_EQ(ReplacementWarning({}), "");
}

TEST(HasControlCharacter, BelowBlankAndDelete) {
  EXPECT_FALSE(HasControlCharacter(Utf8ToAnsi("casa ñandú ~")));
  EXPECT_TRUE(HasControlCharacter("a\tb"));
  EXPECT_TRUE(HasControlCharacter("a\x7F"));
  // The length 3 keeps the NUL inside the string; without it the text would end at "a".
  EXPECT_TRUE(HasControlCharacter(std::string("a\0b", 3)));
  std::string text = "   casa ";
  RemoveLeadingBlanks(text);
  EXPECT_EQ(text, "casa ");
}

}  // namespace
}  // namespace common
