// Fuzz target for the SubRip reader (cues, times, inline tags): the bytes are one document. What it checks: fuzz_checks.h.
#include <cstdint>
#include <string_view>

#include "frontend/documents/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  documents::CheckDocument(documents::Format::kSubRip,
                           std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
