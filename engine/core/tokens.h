// The tokenizer's first step, shared by the sentence reader and by the dictionaries, which cut
// their entry texts into words with the same rule.
#ifndef ENGINE_CORE_TOKENS_H_
#define ENGINE_CORE_TOKENS_H_

#include <string_view>

#include "engine/core/text.h"

namespace core {

// The first token of `text` (which is not changed): an opening mark alone, or the leading run
// of characters above code 32 with its trailing marks cut off one by one, a closing bracket
// staying when its opener stands before it. Never empty for a non-empty text.
Text NextToken(const Text& text);
// The length of NextToken of the same characters, for callers that walk a text without copying
// it; 0 for an empty text.
int NextTokenLength(std::string_view text);

}  // namespace core

#endif  // ENGINE_CORE_TOKENS_H_
