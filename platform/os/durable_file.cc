#include "platform/os/durable_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/files.h"

namespace platform::files {

FileIdentity IdentityOf(const struct stat& info) {
  FileIdentity identity;
  identity.size_bytes = info.st_size;
  identity.modified_ns =
      static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return identity;
}

namespace {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

int SyncDirectoryOf(const std::string& path) {
  const int dir_fd = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    return errno;
  }
  const int error = fsync(dir_fd) == 0 ? 0 : errno;
  close(dir_fd);
  return error;
}

}  // namespace

int IdentifyFile(std::string_view dos_path, FileIdentity* identity) {
  struct stat info;
  if (stat(ResolveDosPath(dos_path).c_str(), &info) != 0) {
    return errno;
  }
  *identity = IdentityOf(info);
  return 0;
}

int ReadWholeFileWithIdentity(std::string_view dos_path, std::string* bytes,
                              FileIdentity* identity) {
  DurableFile file;
  if (const int error = file.Open(dos_path, DurableFile::Mode::kRead); error != 0) {
    return error;
  }
  // The identity is that of the open file, before and after the read, so that it belongs to
  // exactly the bytes read even when someone replaces the file by name meanwhile.
  struct stat before;
  if (const int error = file.Stat(&before); error != 0) {
    return error;
  }
  bytes->assign(static_cast<size_t>(before.st_size), '\0');
  if (const int error = file.ReadAt(0, bytes->data(), bytes->size()); error != 0) {
    return error;
  }
  struct stat after;
  if (const int error = file.Stat(&after); error != 0) {
    return error;
  }
  if (IdentityOf(before) != IdentityOf(after)) {
    return EAGAIN;
  }
  *identity = IdentityOf(after);
  return 0;
}

int RemoveFileDurably(std::string_view dos_path) {
  const std::string path = ResolveDosPath(dos_path);
  if (path.empty()) {
    return ENOENT;
  }
  if (unlink(path.c_str()) != 0) {
    return errno == ENOENT ? 0 : errno;
  }
  return SyncDirectoryOf(path);
}

int RenameFileDurably(std::string_view from, std::string_view to) {
  const std::string from_path = ResolveDosPath(from);
  const std::string to_path = ResolveDosPath(to);
  if (const Status renamed = RenameOverFile(from_path, to_path); !renamed.ok()) {
    return renamed.code();
  }
  return SyncDirectoryOf(to_path);
}

int DurableFile::Open(std::string_view dos_path, Mode mode) {
  Close();
  const std::string path = ResolveDosPath(dos_path);
  if (path.empty()) {
    return ENOENT;
  }
  const int flags = (mode == Mode::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  const int fd = open(path.c_str(), flags);
  if (fd < 0) {
    return errno;
  }
  struct stat info;
  int error = 0;
  if (fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  }
  if (error != 0) {
    close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

int DurableFile::Create(std::string_view dos_path) {
  Close();
  const std::string path = ResolveDosPath(dos_path);
  if (path.empty()) {
    return ENOENT;
  }
  // Never through a link: a file of this kind is made beside the file it will replace.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    return errno;
  }
  fd_ = fd;
  return 0;
}

void DurableFile::Close() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

int DurableFile::TakeLock(Lock lock, bool wait) {
  const int operation = (lock == Lock::kShared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
  while (flock(fd_, operation) != 0) {
    if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

bool DurableFile::IsAt(std::string_view dos_path) const {
  struct stat open_info;
  struct stat path_info;
  return fstat(fd_, &open_info) == 0 && stat(ResolveDosPath(dos_path).c_str(), &path_info) == 0 &&
         open_info.st_dev == path_info.st_dev && open_info.st_ino == path_info.st_ino;
}

int DurableFile::Stat(struct stat* info) const {
  return fstat(fd_, info) == 0 ? 0 : errno;
}

int64_t DurableFile::Size() const {
  struct stat info;
  if (fstat(fd_, &info) != 0) {
    return -1;
  }
  return info.st_size;
}

int DurableFile::ReadAt(int64_t offset, void* buffer, size_t size) const {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t count = pread(fd_, bytes, size, offset);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    if (count == 0) {
      return EIO;
    }
    bytes += count;
    size -= static_cast<size_t>(count);
    offset += count;
  }
  return 0;
}

int DurableFile::WriteAt(int64_t offset, const void* buffer, size_t size) {
  const auto* bytes = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t count = pwrite(fd_, bytes, size, offset);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    bytes += count;
    size -= static_cast<size_t>(count);
    offset += count;
  }
  return 0;
}

int DurableFile::Sync() {
  while (fdatasync(fd_) != 0) {
    if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

}  // namespace platform::files
