// Fuzz target for the DOCX and ODT reader (libzip's packages, libxml2's parts, the paragraphs'
// runs and spans): byte 0 bit 0 chooses ODT, else DOCX; the rest is the package. What it
// checks: fuzz_checks.h.
#include <cstdint>
#include <string_view>

#include "frontend/documents/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  documents::CheckDocument((data[0] & 1) != 0 ? documents::Format::kOdt : documents::Format::kDocx,
                           std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}
