// Single-instance start: a per-user, per-program lock that the system releases when the process
// ends, however it ends. The lock is an advisory lock (flock) on the file "NAME.instance" in the
// per-user runtime directory of the window registry (ipc.h, docs/ipc.md): two starts at the same
// moment never both hold it, and a crashed instance never blocks the next start, as the lock
// goes with its process.
#ifndef PLATFORM_UI_SINGLE_INSTANCE_H_
#define PLATFORM_UI_SINGLE_INSTANCE_H_

#include <memory>
#include <string>
#include <string_view>

namespace platform::instance {

class InstanceLock {
 public:
  enum class Result {
    kAcquired,        // this process is the only instance now
    kAlreadyRunning,  // another live process holds the lock
    kFailed,          // no lock could be made (the runtime directory refused, say): `error`
  };
  // Takes the lock of `program` (compared as given; bytes other than letters, digits, "_" and
  // "-" are written as "%XX" in the file name). `*lock` holds it until destroyed.
  static Result Acquire(std::string_view program, std::unique_ptr<InstanceLock>* lock,
                        std::string* error);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform::instance

#endif  // PLATFORM_UI_SINGLE_INSTANCE_H_
