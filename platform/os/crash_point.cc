#include "platform/os/crash_point.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

CrashPoint::CrashPoint(const char* setting) {
  if (setting != nullptr) {
    char* end = nullptr;
    const long long n = std::strtoll(setting, &end, 10);
    if (end != setting && *end == '\0' && n > 0) {
      kill_at_ = n;
    }
  }
}

void CrashPoint::Pass() {
  if (armed() && ++passed_ == kill_at_) {
    kill(getpid(), SIGKILL);
  }
}

}  // namespace platform
