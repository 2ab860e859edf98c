// The tokenizer's first step, shared by the sentence reader and by the dictionaries, which cut
// their entry texts into words with the same rule.
#ifndef ENGINE_DRIVER_TOKENS_H_
#define ENGINE_DRIVER_TOKENS_H_

#include "engine/driver/text.h"

namespace driver {

// The first token of `text` (which is not changed): an opening mark alone, or the leading run
// of characters above code 32 with its trailing marks cut off one by one, a closing bracket
// staying when its opener stands before it. Never empty for a non-empty text.
Text NextToken(const Text& text);

}  // namespace driver

#endif  // ENGINE_DRIVER_TOKENS_H_
