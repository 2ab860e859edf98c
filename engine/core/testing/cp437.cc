#include "engine/core/testing/cp437.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text/codepage.h"

namespace core::testing {

std::string Cp437String(std::string_view utf8) {
  int replaced = 0;
  std::string cp437 = platform::codepage::Utf8ToCp437(utf8, &replaced);
  // A best fit would let a typo in a test table pass as some other letter.
  if (replaced != 0) {
    std::fprintf(stderr, "Cp437: \"%.*s\" has %d character(s) that code page 437 lacks\n",
                 static_cast<int>(utf8.size()), utf8.data(), replaced);
    std::abort();
  }
  return cp437;
}

std::string Utf8(std::string_view cp437) {
  return platform::codepage::Cp437ToUtf8(cp437);
}

}  // namespace core::testing
