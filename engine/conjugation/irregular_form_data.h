// The built-in data of the irregular-form table, as the loader reads it: one block of bytes in
// which each row is its model byte, its code byte (tense code 1 to 12, or 255 for the row that
// holds the model's infinitive), the characters of its text in code page 437 and a 0 byte; a 0
// model byte ends the block. The rows of one model are contiguous, its infinitive row first.
// Internal to this library: everything else reads the table through conjugation.h.
#ifndef ENGINE_CONJUGATION_IRREGULAR_FORM_DATA_H_
#define ENGINE_CONJUGATION_IRREGULAR_FORM_DATA_H_

#include <span>

namespace conjugation::internal {

std::span<const unsigned char> IrregularFormData();

}  // namespace conjugation::internal

#endif  // ENGINE_CONJUGATION_IRREGULAR_FORM_DATA_H_
