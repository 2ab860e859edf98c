#include "platform/ui/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ui/ipc.h"

namespace platform::instance {
namespace {

std::string FileNameOf(std::string_view program) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  for (char c : program) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '_' || byte == '-') {
      name += c;
    } else {
      name += '%';
      name += kHex[byte >> 4];
      name += kHex[byte & 15];
    }
  }
  return name + ".instance";
}

}  // namespace

InstanceLock::Result InstanceLock::Acquire(std::string_view program,
                                           std::unique_ptr<InstanceLock>* lock,
                                           std::string* error) {
  lock->reset();
  if (program.empty()) {
    *error = "no program name";
    return Result::kFailed;
  }
  const platform::Result<std::string> directory = ipc::OpenRuntimeDirectory();
  if (!directory.ok()) {
    *error = directory.status().message();
    return Result::kFailed;
  }
  const std::string path = *directory + "/" + FileNameOf(program);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return Result::kFailed;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int saved = errno;
    close(fd);
    if (saved == EWOULDBLOCK) {
      return Result::kAlreadyRunning;
    }
    *error = path + ": " + std::strerror(saved);
    return Result::kFailed;
  }
  lock->reset(new InstanceLock(fd));
  return Result::kAcquired;
}

InstanceLock::~InstanceLock() {
  // The file stays: removing it would let a later start lock a new file while an old
  // instance still holds the unlinked one.
  close(fd_);
}

}  // namespace platform::instance
