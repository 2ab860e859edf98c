// Fault injection for crash tests: a program counts the points where it writes to the disk and
// kills itself (SIGKILL, as a power cut would stop it: no handler, no flush) at a chosen one.
// Nothing arms it but a test.
#ifndef PLATFORM_OS_CRASH_POINT_H_
#define PLATFORM_OS_CRASH_POINT_H_

#include <cstdint>

namespace platform {

class CrashPoint {
 public:
  // Armed to kill at the n-th Pass when `setting` is a positive decimal n; else never kills.
  explicit CrashPoint(const char* setting);
  bool armed() const { return kill_at_ > 0; }
  // Counts one point; the n-th kills the process.
  void Pass();

 private:
  int64_t kill_at_ = 0;
  int64_t passed_ = 0;
};

}  // namespace platform

#endif  // PLATFORM_OS_CRASH_POINT_H_
