// The layout of lexical knowledge as text. An entry text is the Spanish side (words, tag groups
// such as "{NOUN}" and at most one two-digit model group per word), one NUL byte
// (`kFieldSeparator`) and the English side; a text without NUL has one field. Tags are tested by
// containment only, so tags the engine does not know travel along without effect.
#ifndef ENGINE_LEXICON_ENTRY_TEXT_H_
#define ENGINE_LEXICON_ENTRY_TEXT_H_

#include <cstdint>
#include <string_view>

#include "engine/core/text.h"

namespace lexicon {

using core::Text;

inline constexpr char kFieldSeparator = '\0';

// Field n (1-based; n <= 1 gives field 1) of a NUL-separated text; a missing field is empty.
Text FieldOf(const Text& text, int n);
// The same field as a view into `text`, for callers that only read it while `text` lives.
std::string_view FieldView(std::string_view text, int n);
// The text without its brace groups; blanks are not touched ("casa {NOUN}" keeps its blank). A
// text whose first "}" stands before its first "{" comes back unchanged.
Text StripTags(const Text& text);
// Whether LowerCase(StripTags(text)) == LowerCase(word), without building either: the test
// the lookup makes for most lines a key brings up.
bool StrippedEqualsIgnoringCase(std::string_view text, std::string_view word);
// The brace groups that StripTags removes, concatenated in order.
Text TagsOf(const Text& text);
// How many tokens the text holds once its tags are stripped.
int WordCountOf(const Text& text);
// The dictionaries' index key: h := h * 3 + byte over the exact bytes, wrapping in 32 bits.
int32_t KeyHash(std::string_view text);
// The first "{dd}" group of the word as a number 0 to 99; 0 when there is none.
int ModelNumber(const Text& word);

// "Spanish side" NUL "English side", as the lookup and identify phases attach them.
Text MakeEntryText(const Text& spanish, const Text& english);

}  // namespace lexicon

#endif  // ENGINE_LEXICON_ENTRY_TEXT_H_
