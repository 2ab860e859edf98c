#include "platform/os/fatal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "platform/text/codepage.h"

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

int RunReportingExceptions(std::string_view program, const std::function<int()>& body) {
  const std::string name(program);
  try {
    return body();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory\n", name.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: unexpected failure\n", name.c_str());
  }
  return 1;
}

}  // namespace platform
