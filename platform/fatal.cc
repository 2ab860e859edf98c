#include "platform/fatal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/codepage.h"

namespace platform {

[[noreturn]] void FatalError(std::string_view message) {
  // Exhausted memory may be the reason we are here, so a failed conversion must not stop the
  // report: fall back to the raw bytes.
  std::string line;
  try {
    line = codepage::Cp437ToUtf8(message);
  } catch (...) {
    line.assign(message);
  }
  line += '\n';
  std::fflush(nullptr);
  size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = write(STDERR_FILENO, line.data() + written, line.size() - written);
    if (n <= 0) {
      break;
    }
    written += static_cast<size_t>(n);
  }
  std::_Exit(kFatalExitCode);
}

}  // namespace platform
