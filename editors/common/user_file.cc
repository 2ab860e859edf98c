#include "editors/common/user_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/codepage.h"
#include "platform/dialog.h"
#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace common {
namespace ui = platform::ui;

namespace {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name mkstemp() makes of ".BASE.XXXXXX".
bool IsTemporaryOf(std::string_view name, std::string_view base) {
  const std::string prefix = "." + std::string(base) + ".";
  if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) {
    return false;
  }
  for (char c : name.substr(prefix.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!alnum) {
      return false;
    }
  }
  return true;
}

}  // namespace

int ReadUserFile(std::string_view dos_path, size_t limit, std::string* bytes, bool* cut) {
  bytes->clear();
  *cut = false;
  const std::string path = platform::files::ResolveDosPath(dos_path);
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return errno;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return error;
  }
  char buffer[65536];
  while (bytes->size() <= limit) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      const int error = errno;
      close(fd);
      return error;
    }
    if (n == 0) {
      break;
    }
    bytes->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (bytes->size() > limit) {
    bytes->resize(limit);
    *cut = true;
  }
  return 0;
}

bool LooksLikeUtf8(std::string_view bytes) {
  return platform::utf8::IsValid(bytes) &&
         std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string RecoveryPath(std::string_view dos_path) {
  std::string path;
  path.reserve(dos_path.size() + 8);
  path.append(dos_path.data(), dos_path.size());
  path.append(".recover");
  return path;
}

platform::Status WriteRecovery(std::string_view dos_path, std::string_view bytes) {
  return platform::files::SaveFile(RecoveryPath(dos_path), bytes);
}

void RemoveRecovery(std::string_view dos_path) {
  platform::files::RemoveFileDurably(RecoveryPath(dos_path));
}

RecoveryChoice OfferRecovery(ui::Hwnd owner, std::string_view dos_path, std::string_view title,
                             std::string* bytes) {
  const std::string recovery = RecoveryPath(dos_path);
  const std::string resolved = platform::files::ResolveDosPath(recovery);
  struct stat info;
  if (lstat(resolved.c_str(), &info) != 0) {
    return RecoveryChoice::kNone;
  }
  const std::string name = BaseOf(resolved);
  const std::string file = BaseOf(platform::files::ResolveDosPath(dos_path));
  bool cut = false;
  if (const int error = ReadUserFile(recovery, kUserFileReadLimit, bytes, &cut); error != 0) {
    ui::MessageBox(owner,
                   "There are changes kept from an earlier session in " + name +
                       ", but they cannot be read: " + std::strerror(error) +
                       ". The file is left as it is.",
                   "", ui::kMbOk);
    return RecoveryChoice::kKept;
  }
  char when[64] = "";
  std::tm local;
  if (localtime_r(&info.st_mtime, &local) != nullptr) {
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  }
  const std::string question =
      "The editor was ended on " + std::string(when) + " (hang-up or kill) with changes that " +
      "were not saved; they were kept in " + name + ".\n\nYes: edit them in place of " + file +
      " (saving writes them there).\nNo: discard them.\nCancel: keep them in " + name +
      " for later, and edit " + file + ".";
  switch (ui::MessageBox(owner, question, title, ui::kMbYesNoCancel)) {
    case ui::kIdYes:
      return RecoveryChoice::kUse;
    case ui::kIdNo:
      RemoveRecovery(dos_path);
      bytes->clear();
      return RecoveryChoice::kDiscarded;
    default:
      bytes->clear();
      return RecoveryChoice::kKept;
  }
}

int RemoveLeftoverTemporaries(std::string_view dos_path) {
  const std::string path = platform::files::ResolveDosPath(dos_path);
  const std::string directory = DirectoryOf(path);
  const std::string base = BaseOf(path);
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryOf(entry->d_name, base)) {
      continue;
    }
    struct stat info;
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        unlinkat(dirfd(dir), entry->d_name, 0) == 0) {
      ++removed;
    }
  }
  closedir(dir);
  return removed;
}

}  // namespace common
