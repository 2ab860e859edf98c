/*
 * Turns a lock name into a file in the runtime directory, opens it and takes an exclusive flock on
 * it without waiting. The open descriptor carries the lock, so the LockFile returned owns it until
 * its destructor unlocks and closes it.
 */
#include "platform/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ipc.h"

namespace platform::lock_file {
namespace {

// "%" is escaped too, so two different names never share a file: "a/b" gives "a%2Fb.lock", while
// "a%2Fb" gives "a%252Fb.lock".
std::string FileNameOf(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string file_name;
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '_' || byte == '-' || byte == '.') {
      file_name += c;
    } else {
      file_name += '%';
      file_name += kHex[byte >> 4];
      file_name += kHex[byte & 0x0F];
    }
  }
  return file_name + ".lock";
}

}  // namespace

std::unique_ptr<LockFile> LockFile::TryAcquire(std::string_view name, bool* busy,
                                               std::string* error) {
  *busy = false;
  const std::optional<std::string> directory = ipc::OpenRuntimeDirectory(error);
  if (!directory) {
    return nullptr;
  }
  std::string path = *directory + "/" + FileNameOf(name);
  // O_NOFOLLOW: the directory is ours alone, but a planted link must still not redirect us.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close() may overwrite errno, so the cause is saved first.
    const int cause = errno;
    close(fd);
    if (cause == EWOULDBLOCK) {
      *busy = true;
      *error = path + ": held by another process";
    } else {
      *error = path + ": " + std::strerror(cause);
    }
    return nullptr;
  }
  return std::unique_ptr<LockFile>(new LockFile(fd, std::move(path)));
}

LockFile::~LockFile() {
  // The explicit unlock frees the lock even if a forked child still has a copy of the descriptor.
  flock(fd_, LOCK_UN);
  close(fd_);
}

}  // namespace platform::lock_file
