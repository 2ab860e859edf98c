// Locks that at most one holder of the user's session has at a time: "only one playback of
// keys", "only one desktop front end per display". A lock is an advisory lock (flock) on a file
// in the per-user runtime directory (ipc.h), so the system drops it when its holder's process
// ends in any way, a crash included: a dead holder never blocks the next one.
#ifndef PLATFORM_LOCK_FILE_H_
#define PLATFORM_LOCK_FILE_H_

#include <memory>
#include <string>
#include <string_view>

namespace platform::lock_file {

class LockFile {
 public:
  // Takes the lock named `name` (any bytes; written into the file name as "%XX" where they are
  // not A-Z, a-z, 0-9, "_", "-" or "."), without waiting. nullptr when another holder has it
  // (`*busy` true), or when the runtime directory or the file cannot be opened (`*busy` false,
  // the reason in `*error`). Two holders in one process exclude each other too.
  static std::unique_ptr<LockFile> TryAcquire(std::string_view name, bool* busy,
                                              std::string* error);
  ~LockFile();  // releases the lock; the file stays for the next holder
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  LockFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

}  // namespace platform::lock_file

#endif  // PLATFORM_LOCK_FILE_H_
