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

// The directory of `path` flushed, so that a removal or a rename there is on the disk.
Status Synced(const std::string& path) {
  if (const int error = SyncDirectoryOf(path); error != 0) {
    return Status::FileError("cannot flush the directory of", path, error);
  }
  return Status::Ok();
}

}  // namespace

Result<FileIdentity> IdentifyFile(std::string_view dos_path) {
  struct stat info;
  if (stat(ResolveDosPath(dos_path).c_str(), &info) != 0) {
    return Status::FileError("cannot examine", dos_path, errno);
  }
  return IdentityOf(info);
}

Status ReadWholeFileWithIdentity(std::string_view dos_path, std::string* bytes,
                                 FileIdentity* identity) {
  DurableFile file;
  if (Status opened = file.Open(dos_path, DurableFile::Mode::kRead); !opened.ok()) {
    return opened;
  }
  // The identity is that of the open file, before and after the read, so that it belongs to
  // exactly the bytes read even when someone replaces the file by name meanwhile.
  struct stat before;
  if (Status looked = file.Stat(&before); !looked.ok()) {
    return looked;
  }
  bytes->assign(static_cast<size_t>(before.st_size), '\0');
  if (Status read = file.ReadAt(0, bytes->data(), bytes->size()); !read.ok()) {
    return read;
  }
  struct stat after;
  if (Status looked = file.Stat(&after); !looked.ok()) {
    return looked;
  }
  if (IdentityOf(before) != IdentityOf(after)) {
    return Status::FileError("cannot read", dos_path, EAGAIN);
  }
  *identity = IdentityOf(after);
  return Status::Ok();
}

Status RemoveFileDurably(std::string_view dos_path) {
  const std::string path = ResolveDosPath(dos_path);
  if (path.empty()) {
    return Status::FileError("cannot remove", dos_path, ENOENT);
  }
  if (unlink(path.c_str()) != 0) {
    return errno == ENOENT ? Status::Ok() : Status::FileError("cannot remove", path, errno);
  }
  return Synced(path);
}

Status RenameFileDurably(std::string_view from, std::string_view to) {
  const std::string from_path = ResolveDosPath(from);
  const std::string to_path = ResolveDosPath(to);
  if (Status renamed = RenameOverFile(from_path, to_path); !renamed.ok()) {
    return renamed;
  }
  return Synced(to_path);
}

Status DurableFile::Open(std::string_view dos_path, Mode mode) {
  Close();
  const std::string path = ResolveDosPath(dos_path);
  if (path.empty()) {
    return Status::FileError("cannot open", dos_path, ENOENT);
  }
  const int flags = (mode == Mode::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  const int fd = open(path.c_str(), flags);
  if (fd < 0) {
    return Status::FileError("cannot open", path, errno);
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
    return Status::FileError("cannot open", path, error);
  }
  fd_ = fd;
  path_ = path;
  return Status::Ok();
}

Status DurableFile::Create(std::string_view dos_path) {
  Close();
  const std::string path = ResolveDosPath(dos_path);
  if (path.empty()) {
    return Status::FileError("cannot create", dos_path, ENOENT);
  }
  // Never through a link: a file of this kind is made beside the file it will replace.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    return Status::FileError("cannot create", path, errno);
  }
  fd_ = fd;
  path_ = path;
  return Status::Ok();
}

void DurableFile::Close() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  path_.clear();
}

Status DurableFile::TakeLock(Lock lock, bool wait) {
  const int operation = (lock == Lock::kShared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
  while (flock(fd_, operation) != 0) {
    if (errno != EINTR) {
      return Status::FileError("cannot lock", path_, errno);
    }
  }
  return Status::Ok();
}

bool DurableFile::IsAt(std::string_view dos_path) const {
  struct stat open_info;
  struct stat path_info;
  return fstat(fd_, &open_info) == 0 && stat(ResolveDosPath(dos_path).c_str(), &path_info) == 0 &&
         open_info.st_dev == path_info.st_dev && open_info.st_ino == path_info.st_ino;
}

Status DurableFile::Stat(struct stat* info) const {
  return fstat(fd_, info) == 0 ? Status::Ok() : Status::FileError("cannot examine", path_, errno);
}

Result<int64_t> DurableFile::Size() const {
  struct stat info;
  if (fstat(fd_, &info) != 0) {
    return Status::FileError("cannot examine", path_, errno);
  }
  return int64_t{info.st_size};
}

Status DurableFile::ReadAt(int64_t offset, void* buffer, size_t size) const {
  auto* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t count = pread(fd_, bytes, size, offset);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Status::FileError("cannot read", path_, errno);
    }
    if (count == 0) {
      return Status::FileError("cannot read", path_, EIO);
    }
    bytes += count;
    size -= static_cast<size_t>(count);
    offset += count;
  }
  return Status::Ok();
}

Status DurableFile::WriteAt(int64_t offset, const void* buffer, size_t size) {
  const auto* bytes = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t count = pwrite(fd_, bytes, size, offset);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Status::FileError("cannot write", path_, errno);
    }
    bytes += count;
    size -= static_cast<size_t>(count);
    offset += count;
  }
  return Status::Ok();
}

Status DurableFile::Sync() {
  while (fdatasync(fd_) != 0) {
    if (errno != EINTR) {
      return Status::FileError("cannot write", path_, errno);
    }
  }
  return Status::Ok();
}

}  // namespace platform::files
