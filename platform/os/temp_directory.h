// Private temporary directories: made fresh (mode 0700) for one piece of work and removed with
// everything in them when their owner is done, or by a later run when their owner died before
// it could remove them.
//
// A directory is named "PREFIX.PID.XXXXXX" (PID the owning process, XXXXXX random) inside the
// parent directory, by default $TMPDIR or "/tmp", so that RemoveAbandoned can tell a directory
// whose owner is still at work from one whose owner is gone.
#ifndef PLATFORM_OS_TEMP_DIRECTORY_H_
#define PLATFORM_OS_TEMP_DIRECTORY_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

class TempDirectory {
 public:
  // Makes a new directory in `parent` (empty: the default), or fails with the reason ("/full/tmp:
  // No space left on device").
  static Result<std::unique_ptr<TempDirectory>> Create(std::string_view prefix,
                                                       const std::string& parent = "");

  // Removes directories "PREFIX.PID.*" in `parent` (empty: the default) that belong to this
  // user and whose process PID no longer runs. Returns how many were removed. A directory of a
  // running process, of another user, or a link is never touched.
  static int RemoveAbandoned(std::string_view prefix, const std::string& parent = "");

  // Removes the directory and everything in it, also what was made read-only inside.
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string Join(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  explicit TempDirectory(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

}  // namespace platform

#endif  // PLATFORM_OS_TEMP_DIRECTORY_H_
