// Fuzz target of the editor's reader of "LORUSER.TXT" (docs/fuzzing.md). Input: the file. Checks
// that what the editor writes for the entries it read reads back to the same entries and the
// same bytes (a second load and save changes nothing), and that no entry is without its Spanish.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "editors/loradd/user_dictionary_file.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const loradd::LoadResult first = loradd::ParseDictionary(bytes);
  for (const common::ENTRY& entry : first.entries) {
    Check(!entry.spanish.empty(), "every entry has its Spanish text");
  }
  const std::string written = loradd::FormatDictionary(first.entries);
  const loradd::LoadResult second = loradd::ParseDictionary(written);
  Check(second.entries.size() == first.entries.size(), "a saved file reads back every entry");
  Check(loradd::FormatDictionary(second.entries) == written, "a second save changes no byte");
  loradd::EngineLimitWarnings(written);
  return 0;
}
