// A quick test made before a word table of the identify phase is searched from the top: which
// pairs of first byte and length its words show. A sentence word whose pair is not among them is
// in no row, so most words are ruled out by one load instead of a comparison with every row.
#ifndef ENGINE_IDENTIFY_WORD_FILTER_H_
#define ENGINE_IDENTIFY_WORD_FILTER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace identify {

class WordFilter {
 public:
  // Every row of `rows` has a `spanish` word.
  template <typename Row, size_t N>
  constexpr explicit WordFilter(const Row (&rows)[N]) {
    for (const Row& row : rows) {
      lengths_[First(row.spanish)] |= LengthBit(row.spanish);
    }
  }

  // False only when no row's word equals `word`.
  constexpr bool MayHold(std::string_view word) const {
    return (lengths_[First(word)] & LengthBit(word)) != 0;
  }

 private:
  static constexpr unsigned char First(std::string_view word) {
    return word.empty() ? 0 : static_cast<unsigned char>(word.front());
  }
  // Lengths of 63 and more share the last bit.
  static constexpr uint64_t LengthBit(std::string_view word) {
    return uint64_t{1} << (word.size() < 63 ? word.size() : 63);
  }

  uint64_t lengths_[256] = {};
};

}  // namespace identify

#endif  // ENGINE_IDENTIFY_WORD_FILTER_H_
