// Files whose writes must survive a crash in a known order: a file of fixed records written in
// place and flushed to the disk before anything points at the new bytes, an advisory lock that
// keeps two writers apart and vanishes with its process, and the identity (size and last-change
// time to the nanosecond) that tells one version of a file from the next. Paths have DOS
// semantics as in platform/os/files.h. A failure is a Status whose code is the errno and whose
// message names the file ("cannot read dict/BREVODIC.DAT: Input/output error").
#ifndef PLATFORM_OS_DURABLE_FILE_H_
#define PLATFORM_OS_DURABLE_FILE_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/status.h"

namespace platform::files {

// What tells two versions of a file apart: a rewrite changes the size or the change time,
// which the file system keeps in nanoseconds (where DOS time stamps have two seconds). The
// clock behind it may tick only every few milliseconds, so two saves of the same size in quick
// succession can share an identity: compare the contents too where that matters.
struct FileIdentity {
  int64_t size_bytes = 0;
  int64_t modified_ns = 0;  // last change, nanoseconds since 1970-01-01 UTC
  bool operator==(const FileIdentity&) const = default;
};

// The identity of a file of status `info` (stat or fstat).
FileIdentity IdentityOf(const struct stat& info);

// The identity of the file at `dos_path`.
Result<FileIdentity> IdentifyFile(std::string_view dos_path);

// Reads the whole file into `*bytes` with the identity of exactly the version read (taken from
// the open file before and after reading). The code is EAGAIN when the file changed while it
// was read.
Status ReadWholeFileWithIdentity(std::string_view dos_path, std::string* bytes,
                                 FileIdentity* identity);

// Removes the file and makes the removal durable (the directory is flushed). A file that does
// not exist counts as removed.
Status RemoveFileDurably(std::string_view dos_path);

// Renames `from` over `to` (as RenameOverFile does) and flushes the directory.
Status RenameFileDurably(std::string_view from, std::string_view to);

// A file opened for reading, or for reading and writing at byte positions, never created by
// the open (a missing file is ENOENT), closed with its object.
class DurableFile {
 public:
  enum class Mode { kRead, kReadWrite };
  enum class Lock { kShared, kExclusive };

  DurableFile() = default;
  DurableFile(const DurableFile&) = delete;
  DurableFile& operator=(const DurableFile&) = delete;
  ~DurableFile() { Close(); }

  // Opens an existing regular file; a directory is EISDIR. An open file is closed first.
  Status Open(std::string_view dos_path, Mode mode);
  // Creates the file, or empties one that exists, for reading and writing (mode 0666 less the
  // umask); a symbolic link there is refused (ELOOP).
  Status Create(std::string_view dos_path);
  void Close();
  bool is_open() const { return fd_ >= 0; }

  // Takes an advisory lock on the whole file, held until Close or the end of the process
  // (whichever way it ends). With `wait` false returns EWOULDBLOCK at once when another open
  // file holds a conflicting lock; with `wait` true blocks until it is released.
  Status TakeLock(Lock lock, bool wait);

  // True when `dos_path` names the open file itself (the same inode), false when that path now
  // names another file or none: a file replaced by rename while this one waited for its lock.
  bool IsAt(std::string_view dos_path) const;
  // The file's status (fstat).
  Status Stat(struct stat* info) const;
  // The file's current size in bytes.
  Result<int64_t> Size() const;

  // Reads exactly `size` bytes from `offset`; past the end of the file is EIO.
  Status ReadAt(int64_t offset, void* buffer, size_t size) const;
  // Writes all `size` bytes at `offset`, growing the file when needed (after a failure the
  // bytes written so far are undefined).
  Status WriteAt(int64_t offset, const void* buffer, size_t size);
  // Flushes the file's data (and its size) to the disk.
  Status Sync();

 private:
  int fd_ = -1;
  std::string path_;  // as opened, for the messages
};

}  // namespace platform::files

#endif  // PLATFORM_OS_DURABLE_FILE_H_
