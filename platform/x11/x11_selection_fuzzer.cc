// Fuzz target of the selection reader's transfer (docs/fuzzing.md), which puts together what
// the owner of a selection, another program, hands over. Input: byte 0 the first property (bit
// 0 INCR, bit 1 a format other than 8, bit 2 "more left"); then pieces, each a length byte, a
// flags byte (bit 1 another format, bit 2 "more left") and that many bytes. The limit is small
// (64 bytes), so inputs reach it. Checks that a finished transfer is exactly the bytes handed
// over (the first property's, or the pieces' up to the empty one) and within the limit, that a
// failed one keeps no text and says why, and that nothing changes once it has finished.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/x11/x11_selection.h"

namespace {

using platform::x11_selection::Transfer;

constexpr size_t kLimit = 64;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Transfer transfer(kLimit);
  const uint8_t first = data[0];
  const bool incremental = (first & 1) != 0;
  const int first_format = (first & 2) != 0 ? 32 : 8;
  const bool first_more = (first & 4) != 0;
  // Without INCR the rest of the input is the whole property.
  const std::string_view first_bytes = incremental ? std::string_view() : input.substr(1);
  transfer.First(incremental, first_format, first_bytes, first_more);
  std::string expected;
  bool failed = false;
  if (!incremental) {
    failed = first_format != 8 || first_more || first_bytes.size() > kLimit;
    expected = std::string(first_bytes);
  } else {
    bool ended = false;
    size_t at = 1;
    while (at + 2 <= size) {
      const size_t length = data[at];
      const uint8_t flags = data[at + 1];
      at += 2;
      const std::string_view piece = input.substr(at, length);
      at += piece.size();
      const int format = (flags & 2) != 0 ? 16 : 8;
      const bool more = (flags & 4) != 0;
      const Transfer::State before = transfer.state();
      const std::string text_before = transfer.text();
      transfer.Piece(format, piece, more);
      if (before != Transfer::State::kIncremental) {
        Check(transfer.state() == before && transfer.text() == text_before,
              "a finished transfer does not change");
        continue;
      }
      if (ended || failed) {
        continue;
      }
      if (piece.empty() && !more) {
        ended = true;
      } else if (format != 8 || more || expected.size() + piece.size() > kLimit) {
        failed = true;
      } else {
        expected.append(piece);
      }
    }
    if (!ended && !failed) {
      Check(transfer.state() == Transfer::State::kIncremental, "an unended transfer waits");
      Check(transfer.text() == expected, "the pieces so far, in order");
      return 0;
    }
  }
  if (failed) {
    Check(transfer.state() == Transfer::State::kFailed, "a refused answer fails");
    Check(transfer.text().empty(), "a failed transfer keeps no text");
    Check(!transfer.error().empty(), "a failed transfer says why");
  } else {
    Check(transfer.state() == Transfer::State::kDone, "a whole answer is done");
    Check(transfer.text() == expected, "the text is exactly what was handed over");
    Check(transfer.text().size() <= kLimit, "the text is within the limit");
  }
  return 0;
}
