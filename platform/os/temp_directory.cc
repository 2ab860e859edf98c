#include "platform/os/temp_directory.h"

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/os/environment.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ParentOrDefault(const std::string& parent) {
  return parent.empty() ? environment::TemporaryRoot() : parent;
}

// Makes everything below `path` writable by its owner, so that removal cannot fail on a
// directory that a program or a test made read-only.
void MakeRemovable(const fs::path& path) {
  std::error_code ignored;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::recursive_directory_iterator it(path, ignored), end; !ignored && it != end;
       it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
}

void RemoveTree(const std::string& path) {
  std::error_code ignored;
  if (fs::remove_all(path, ignored) == static_cast<std::uintmax_t>(-1) || fs::exists(path)) {
    MakeRemovable(path);
    fs::remove_all(path, ignored);
  }
}

// The owner's process id in a name "PREFIX.PID.XXXXXX", or 0 when the name is not of that form.
pid_t OwnerOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() <= prefix.size() + 1 || name[prefix.size()] != '.') {
    return 0;
  }
  name.remove_prefix(prefix.size() + 1);
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (error != std::errc() || end == name.data() || end == name.data() + name.size() ||
      *end != '.' || pid <= 0) {
    return 0;
  }
  return pid;
}

}  // namespace

Result<std::unique_ptr<TempDirectory>> TempDirectory::Create(std::string_view prefix,
                                                             const std::string& parent) {
  const std::string where = ParentOrDefault(parent);
  std::string pattern =
      where + "/" + std::string(prefix) + "." + std::to_string(getpid()) + ".XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    const int code = errno;
    return Status::Error(code, where + ": " + std::strerror(code));
  }
  return std::unique_ptr<TempDirectory>(new TempDirectory(pattern));
}

int TempDirectory::RemoveAbandoned(std::string_view prefix, const std::string& parent) {
  const std::string where = ParentOrDefault(parent);
  DIR* stream = opendir(where.c_str());
  if (stream == nullptr) {
    return 0;
  }
  std::vector<std::string> abandoned;
  while (const dirent* entry = readdir(stream)) {
    const pid_t owner = OwnerOf(entry->d_name, prefix);
    if (owner == 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) {
      continue;  // not ours by name, or its process (perhaps another user's) still runs
    }
    const std::string path = where + "/" + entry->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()) {
      abandoned.push_back(path);
    }
  }
  closedir(stream);
  for (const std::string& path : abandoned) {
    RemoveTree(path);
  }
  return static_cast<int>(abandoned.size());
}

TempDirectory::~TempDirectory() {
  RemoveTree(path_);
}

}  // namespace platform
