// Single-instance start: a per-user, per-program lock that the system releases when the process
// ends, however it ends. It is the lock file (lock_file.h) "NAME.instance" in the per-user
// runtime directory: two starts at the same moment never both hold it, and a crashed instance
// never blocks the next start, as the lock goes with its process.
#ifndef PLATFORM_SINGLE_INSTANCE_H_
#define PLATFORM_SINGLE_INSTANCE_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/lock_file.h"

namespace platform::instance {

class InstanceLock {
 public:
  enum class Result {
    kAcquired,        // this process is the only instance now
    kAlreadyRunning,  // another live process holds the lock
    kFailed,          // no lock could be made (the runtime directory refused, say): `error`
  };
  // Takes the lock of `program` (its name as given). `*lock` holds it until destroyed.
  static Result Acquire(std::string_view program, std::unique_ptr<InstanceLock>* lock,
                        std::string* error);

 private:
  explicit InstanceLock(std::unique_ptr<lock_file::LockFile> file) : file_(std::move(file)) {}
  std::unique_ptr<lock_file::LockFile> file_;
};

}  // namespace platform::instance

#endif  // PLATFORM_SINGLE_INSTANCE_H_
