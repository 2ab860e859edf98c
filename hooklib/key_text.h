// Key arrays for SENDVIRTUALKEYARRAY that type a text, for front ends of the hook library.
//
// Every character is typed on the US keyboard as its key, with Shift pressed around it where
// the character needs Shift: letters, digits, space, the punctuation of the US keyboard, a line
// end as Enter and a tab as Tab (the table is in docs/hook-library.md). A carriage return is
// dropped (a CR LF line end is one Enter). A character outside Windows-1252 is first replaced by
// its best fit (platform/text/codepage.h: curly quotes become straight ones); what then has no key
// (accented letters, other control characters) is left out, and counted.
#ifndef HOOKLIB_KEY_TEXT_H_
#define HOOKLIB_KEY_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "hooklib/brevodll.h"

namespace hooklib {

struct TypedText {
  // Arrays of at most `max_keys` keys each, every one ending with its terminating 0. A
  // character's keys are never split between two arrays: each playback starts with every key
  // up, so a Shift pressed in one array would not hold in the next.
  std::vector<std::vector<uint32_t>> arrays;
  int left_out = 0;  // characters with no key
};

// `utf8` as key arrays; `max_keys` at least 4 (a shifted character).
TypedText KeyArraysForText(std::string_view utf8, size_t max_keys = BREVO_MAX_KEYS);

}  // namespace hooklib

#endif  // HOOKLIB_KEY_TEXT_H_
