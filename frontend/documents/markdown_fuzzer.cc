// Fuzz target for the Markdown reader (md4c's runs of words and the markup between them): the bytes are one document. What it checks: fuzz_checks.h.
#include <cstdint>
#include <string_view>

#include "frontend/documents/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  documents::CheckDocument(documents::Format::kMarkdown,
                           std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
