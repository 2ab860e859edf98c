#include "platform/single_instance.h"

namespace platform::instance {

InstanceLock::Result InstanceLock::Acquire(std::string_view program,
                                           std::unique_ptr<InstanceLock>* lock,
                                           std::string* error) {
  lock->reset();
  if (program.empty()) {
    *error = "no program name";
    return Result::kFailed;
  }
  bool busy = false;
  std::unique_ptr<lock_file::LockFile> file =
      lock_file::LockFile::TryAcquire(std::string(program) + ".instance", &busy, error);
  if (file == nullptr) {
    return busy ? Result::kAlreadyRunning : Result::kFailed;
  }
  lock->reset(new InstanceLock(std::move(file)));
  return Result::kAcquired;
}

}  // namespace platform::instance
