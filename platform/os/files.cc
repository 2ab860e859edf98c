#include "platform/os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/text/codepage.h"

namespace platform::files {
namespace {

// Upper case for matching: ASCII letters and the code page 437 letters that have a capital.
unsigned char FoldByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') {
    return static_cast<unsigned char>(c - 'a' + 'A');
  }
  switch (c) {
    case 0x87:
      return 0x80;  // ç Ç
    case 0x81:
      return 0x9A;  // ü Ü
    case 0x82:
      return 0x90;  // é É
    case 0x84:
      return 0x8E;  // ä Ä
    case 0x86:
      return 0x8F;  // å Å
    case 0x91:
      return 0x92;  // æ Æ
    case 0x94:
      return 0x99;  // ö Ö
    case 0xA4:
      return 0xA5;  // ñ Ñ
    default:
      return c;
  }
}

std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
  }
  return out;
}

bool EntryExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) {
    return std::string(name);
  }
  if (dir.back() == '/') {
    return dir + std::string(name);
  }
  return dir + "/" + std::string(name);
}

// The entry of `dir` that `component` names without regard to case, or "" when none does.
std::string MatchEntry(const std::string& dir, std::string_view component) {
  DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) {
    return "";
  }
  const std::string wanted = Fold(component);
  std::string best;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view name = entry->d_name;
    bool matches = Fold(name) == wanted;
    // A name of ASCII bytes only is its own code page 437 spelling, which was just compared.
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!matches && !ascii) {
      // A component spelt in code page 437 against a name stored in UTF-8.
      int replaced = 0;
      const std::string as_cp437 = codepage::Utf8ToCp437(name, &replaced);
      matches = replaced == 0 && as_cp437 != name && Fold(as_cp437) == wanted;
    }
    if (matches && (best.empty() || name < best)) {
      best = name;
    }
  }
  closedir(stream);
  return best;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save replaces: the resolved path, or the file a symbolic link there points to,
// so that saving through a link updates the linked file instead of replacing the link.
std::string SaveTarget(const std::string& resolved) {
  char real[PATH_MAX];
  struct stat info;
  if (lstat(resolved.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
      realpath(resolved.c_str(), real) != nullptr) {
    return real;
  }
  return resolved;
}

constexpr char kTemporarySuffix[] = ".tmp";

// The process that made the temporary file `name` of a save (".NAME.PID.XXXXXX.tmp"), or 0
// when the name is not one.
pid_t SaverOf(std::string_view name) {
  constexpr size_t kRandom = 6;
  const size_t suffix = std::strlen(kTemporarySuffix);
  if (name.size() < 1 + 1 + 1 + 1 + 1 + kRandom + suffix || name[0] != '.' ||
      !name.ends_with(kTemporarySuffix)) {
    return 0;
  }
  name.remove_suffix(suffix);
  if (name[name.size() - kRandom - 1] != '.') {
    return 0;
  }
  name.remove_suffix(kRandom + 1);
  const size_t dot = name.rfind('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == name.size()) {
    return 0;
  }
  pid_t pid = 0;
  for (const char c : name.substr(dot + 1)) {
    if (c < '0' || c > '9' || pid > 100000000) {
      return 0;
    }
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// The refusal of CheckWriteTarget for a file that is there, with `info` its status.
int RefusalOf(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) {
    return EISDIR;
  }
  if (!S_ISREG(info.st_mode)) {
    return EINVAL;
  }
  return info.st_uid == geteuid() ? 0 : EPERM;
}

int SaveResolved(const std::string& target, const std::function<bool(std::FILE*)>& write);

// A save's or a read's result: ok for 0, else the errno with a message that names the file.
Status WriteFailure(std::string_view path, int code) {
  return code == 0 ? Status::Ok() : Status::FileError("cannot write", path, code);
}
Status ReadFailure(std::string_view path, int code) {
  return code == 0 ? Status::Ok() : Status::FileError("cannot read", path, code);
}

int WriteTemporary(const std::string& target, const std::function<bool(std::FILE*)>& write,
                   std::string* temporary);
void SyncDirectoryOf(const std::string& target);

}  // namespace

std::string ResolveDosPath(std::string_view dos_path) {
  std::string path(dos_path);
  for (char& c : path) {
    if (c == '\\') {
      c = '/';
    }
  }
  if (path.empty()) {
    return path;
  }
  std::string resolved = path[0] == '/' ? "/" : "";
  bool resolving = true;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) {
      end = path.size();
    }
    const std::string_view component = std::string_view(path).substr(start, end - start);
    start = end + 1;
    if (component.empty()) {
      continue;
    }
    std::string candidate = Join(resolved, component);
    if (resolving && component != "." && component != ".." && !EntryExists(candidate)) {
      const std::string match = MatchEntry(resolved, component);
      if (match.empty()) {
        resolving = false;  // nothing below a missing component can exist
      } else {
        candidate = Join(resolved, match);
      }
    }
    resolved = std::move(candidate);
  }
  if (path.back() == '/' && resolved.back() != '/') {
    resolved += '/';
  }
  return resolved;
}

std::FILE* OpenFile(std::string_view dos_path, const char* mode) {
  const std::string resolved = ResolveDosPath(dos_path);
  if (resolved.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  return std::fopen(resolved.c_str(), mode);
}

Status ReadWholeFile(std::string_view dos_path, std::string* bytes) {
  std::FILE* file = OpenFile(dos_path, "rb");
  if (file == nullptr) {
    return ReadFailure(dos_path, errno);
  }
  bytes->clear();
  char buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes->append(buffer, count);
  }
  const int error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
  std::fclose(file);
  return ReadFailure(dos_path, error);
}

namespace {

int ReadDescriptor(int fd, std::string* bytes) {
  bytes->clear();
  try {
    char buffer[65536];
    while (true) {
      const ssize_t count = read(fd, buffer, sizeof buffer);
      if (count == 0) {
        return 0;
      }
      if (count < 0) {
        if (errno == EINTR) {
          continue;
        }
        return errno;
      }
      bytes->append(buffer, static_cast<size_t>(count));
    }
  } catch (const std::bad_alloc&) {
    bytes->clear();
    bytes->shrink_to_fit();
    return ENOMEM;
  } catch (const std::length_error&) {
    bytes->clear();
    bytes->shrink_to_fit();
    return ENOMEM;
  }
}

}  // namespace

Status ReadPosixFile(const std::string& path, std::string* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return ReadFailure(path, errno);
  }
  const int error = ReadDescriptor(fd, bytes);
  close(fd);
  return ReadFailure(path, error);
}

Status WriteScratchFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return WriteFailure(path, errno);
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      close(fd);
      return WriteFailure(path, error);
    }
    written += static_cast<size_t>(n);
  }
  return WriteFailure(path, close(fd) == 0 ? 0 : errno);
}

Status ReadStandardInput(std::string* bytes) {
  return ReadFailure("standard input", ReadDescriptor(STDIN_FILENO, bytes));
}

namespace {

// The errno form of CheckWriteTarget, for the saves that word their own failure.
int WriteRefusal(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? 0 : errno;
  }
  if (S_ISLNK(info.st_mode) && stat(path.c_str(), &info) != 0) {
    return ELOOP;  // a dangling link, or a loop of links
  }
  return RefusalOf(info);
}

}  // namespace

Status CheckWriteTarget(const std::string& path) {
  if (const int refused = WriteRefusal(path); refused != 0) {
    return Status::Error(refused, "cannot write " + path + ": " + WriteErrorText(refused));
  }
  return Status::Ok();
}

std::string WriteErrorText(int code) {
  switch (code) {
    case ELOOP:
      return "it is a symbolic link to no file, never written through";
    case EISDIR:
      return "it is a directory";
    case EINVAL:
      return "it is not a regular file, never written";
    case EPERM:
      return "it is a file of another user, never written";
    default:
      return std::strerror(code);
  }
}

namespace {

// OpenForWritingOwnFile with -1 and errno for a failure.
int OpenOwnFile(const std::string& path, bool append, mode_t new_mode) {
  const std::string target = SaveTarget(path);
  if (const int refused = WriteRefusal(target); refused != 0) {
    errno = refused;
    return -1;
  }
  // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO planted after the check is refused below
  // instead of followed or waited for.
  const int fd = open(target.c_str(),
                      O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK |
                          (append ? O_APPEND : 0),
                      new_mode);
  if (fd < 0) {
    return -1;
  }
  struct stat info;
  int error = fstat(fd, &info) != 0 ? errno : RefusalOf(info);
  // Emptied only now that it is known to be a regular file of the user's.
  if (error == 0 && ((!append && ftruncate(fd, 0) != 0) ||
                     fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
    error = errno;
  }
  if (error != 0) {
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

Result<int> OpenForWritingOwnFile(const std::string& path, bool append, mode_t new_mode) {
  const int fd = OpenOwnFile(path, append, new_mode);
  if (fd < 0) {
    const int error = errno;
    return Status::Error(error, "cannot write " + path + ": " + WriteErrorText(error));
  }
  return fd;
}

int RemoveAbandonedSaves(const std::string& dir) {
  DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) {
    return 0;
  }
  std::vector<std::string> abandoned;
  while (const dirent* entry = readdir(stream)) {
    const pid_t saver = SaverOf(entry->d_name);
    if (saver <= 0 || saver == getpid() || kill(saver, 0) == 0 || errno != ESRCH) {
      continue;  // not a save's, or its process (perhaps another user's) still runs
    }
    const std::string path = Join(dir, entry->d_name);
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()) {
      abandoned.push_back(path);
    }
  }
  closedir(stream);
  int removed = 0;
  for (const std::string& path : abandoned) {
    removed += unlink(path.c_str()) == 0 ? 1 : 0;
  }
  return removed;
}

Status SaveFile(std::string_view dos_path, std::string_view bytes) {
  return SaveFileWith(dos_path, [bytes](std::FILE* file) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  });
}

std::FILE* OpenForWritingNoFollow(std::string_view dos_path, const char* mode) {
  const std::string resolved = ResolveDosPath(dos_path);
  if (resolved.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  const std::string_view how = mode;
  const bool append = how.starts_with("a");
  if (!append && !how.starts_with("w")) {
    errno = EINVAL;
    return nullptr;
  }
  // O_NONBLOCK: a planted FIFO must not hang the program; it is refused below.
  const int fd = open(
      resolved.c_str(),
      O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (append ? O_APPEND : 0), 0666);
  if (fd < 0) {
    return nullptr;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = error;
    return nullptr;
  }
  // Emptied only now that it is known to be a regular file of its own.
  if ((!append && ftruncate(fd, 0) != 0) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  std::FILE* file = fdopen(fd, append ? "ab" : "wb");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

bool IsSameFile(std::string_view dos_path_a, std::string_view dos_path_b) {
  const std::string a = ResolveDosPath(dos_path_a);
  const std::string b = ResolveDosPath(dos_path_b);
  struct stat info_a;
  struct stat info_b;
  if (a.empty() || b.empty() || stat(a.c_str(), &info_a) != 0 || stat(b.c_str(), &info_b) != 0) {
    return false;
  }
  return info_a.st_dev == info_b.st_dev && info_a.st_ino == info_b.st_ino;
}

Status SaveFileWith(std::string_view dos_path, const std::function<bool(std::FILE*)>& write) {
  return WriteFailure(dos_path, SaveResolved(SaveTarget(ResolveDosPath(dos_path)), write));
}

Status SavePosixFile(const std::string& path, std::string_view bytes) {
  return WriteFailure(path, SaveResolved(SaveTarget(path), [bytes](std::FILE* file) {
                        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
                      }));
}

namespace {

int RenameOver(const std::string& from, const std::string& to) {
  struct stat info;
  if (lstat(to.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode) &&
      !S_ISDIR(info.st_mode)) {
    return EINVAL;
  }
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

Status RenameOverFile(const std::string& from, const std::string& to) {
  if (const int error = RenameOver(from, to); error != 0) {
    return Status::Error(error,
                         "cannot rename " + from + " to " + to + ": " + std::strerror(error));
  }
  return Status::Ok();
}

Status WriteNamedOutput(const std::string& path, std::string_view bytes) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    return SavePosixFile(path, bytes);
  }
  // No O_CREAT and no O_TRUNC: what is opened is the device or pipe that was looked at, or, if
  // a file took its place meanwhile, nothing that gets written here.
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return WriteFailure(path, errno);
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !(S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode))) {
    close(fd);
    return SavePosixFile(path, bytes);
  }
  size_t written = 0;
  int error = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    written += static_cast<size_t>(n);
  }
  if (close(fd) != 0 && error == 0 && errno != EINTR) {
    error = errno;
  }
  return WriteFailure(path, error);
}

Status SaveNewPosixFile(const std::string& path, std::string_view bytes) {
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) {
    return WriteFailure(path, EEXIST);  // the common case, told before anything is written
  }
  std::string temporary;
  if (const int error = WriteTemporary(
          path,
          [bytes](std::FILE* file) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
          },
          &temporary);
      error != 0) {
    return WriteFailure(path, error);
  }
  // The look for a file there and the rename are one step: of two programs saving under one new
  // name, exactly one succeeds. Where the file system cannot rename so, a hard link does the
  // same (it fails when the name is taken).
  int error = renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0
                  ? 0
                  : errno;
  if (error == EINVAL || error == ENOSYS) {
    error = link(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
  }
  unlink(temporary.c_str());  // gone already after a rename
  if (error != 0) {
    return WriteFailure(path, error);
  }
  SyncDirectoryOf(path);
  return Status::Ok();
}

namespace {

// Writes the new content of `target` to a temporary file beside it, flushed to the disk and with
// the old file's permission bits. Returns 0 with its name in `*temporary`, or the errno (and no
// temporary file is left).
int WriteTemporary(const std::string& target, const std::function<bool(std::FILE*)>& write,
                   std::string* temporary) {
  if (target.empty() || target.back() == '/') {
    return EISDIR;
  }
  const std::string dir = DirectoryOf(target);
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // Write the new file beside the old one and rename it over: rename() is atomic only within one
  // file system, and a failed save must never destroy the old file.
  // Named ".NAME.PID.XXXXXX.tmp", so that a later save can tell one whose process was killed
  // (RemoveAbandonedSaves).
  std::string name = Join(dir == "." && slash == std::string::npos ? "" : dir, "." + base) + "." +
                     std::to_string(getpid()) + ".XXXXXX" + kTemporarySuffix;
  const int fd = mkstemps(name.data(), static_cast<int>(std::strlen(kTemporarySuffix)));
  if (fd < 0) {
    return errno;
  }
  struct stat old_info;
  mode_t mode;
  if (stat(target.c_str(), &old_info) == 0) {
    mode = old_info.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd, mode);
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    unlink(name.c_str());
    return error;
  }
  errno = 0;
  bool ok = write(file);
  int error = ok ? 0 : (errno != 0 ? errno : EIO);
  if (ok && (std::fflush(file) != 0 || fsync(fileno(file)) != 0)) {
    ok = false;
    error = errno;
  }
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(name.c_str());
    return error;
  }
  *temporary = std::move(name);
  return 0;
}

// Make a rename durable; a failure here loses nothing that was there before.
void SyncDirectoryOf(const std::string& target) {
  const int dir_fd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
}

int SaveResolved(const std::string& target, const std::function<bool(std::FILE*)>& write) {
  if (const int refused = WriteRefusal(target); refused != 0) {
    return refused;
  }
  std::string temporary;
  if (const int error = WriteTemporary(target, write, &temporary); error != 0) {
    return error;
  }
  if (const int error = RenameOver(temporary, target); error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  SyncDirectoryOf(target);
  return 0;
}

}  // namespace

Status SaveFilesTogether(const std::vector<NewContent>& files) {
  struct Step {
    std::string target;
    std::string temporary;
    std::string backup;  // a second name of the old file, while the others are replaced
    bool had_old = false;
  };
  std::vector<Step> steps;
  auto undo = [&](size_t replaced) {
    for (size_t i = 0; i < steps.size(); ++i) {
      if (i < replaced && !steps[i].backup.empty()) {
        RenameOver(steps[i].backup, steps[i].target);
      } else if (i < replaced && !steps[i].had_old) {
        unlink(steps[i].target.c_str());
      }
      if (i >= replaced) {
        unlink(steps[i].temporary.c_str());
      }
      if (i >= replaced && !steps[i].backup.empty()) {
        unlink(steps[i].backup.c_str());
      }
    }
  };
  for (const NewContent& file : files) {
    Step step{SaveTarget(file.path), "", "", false};
    int error = WriteRefusal(step.target);
    if (error == 0) {
      error = WriteTemporary(
        step.target,
        [&](std::FILE* out) {
          return std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) == file.bytes.size();
        },
        &step.temporary);
    }
    if (error != 0) {
      undo(0);
      return WriteFailure(file.path, error);
    }
    steps.push_back(std::move(step));
  }
  // Hard links keep the old files reachable until every new one is in place.
  for (Step& step : steps) {
    struct stat info;
    if (lstat(step.target.c_str(), &info) != 0) {
      continue;
    }
    step.had_old = true;
    std::string backup = step.temporary + ".old";
    if (link(step.target.c_str(), backup.c_str()) == 0) {
      step.backup = std::move(backup);
    }
  }
  for (size_t i = 0; i < steps.size(); ++i) {
    if (const int error = RenameOver(steps[i].temporary, steps[i].target); error != 0) {
      undo(i);
      return WriteFailure(files[i].path, error);
    }
  }
  for (const Step& step : steps) {
    if (!step.backup.empty()) {
      unlink(step.backup.c_str());
    }
    SyncDirectoryOf(step.target);
  }
  return Status::Ok();
}

uint32_t PackDosTime(std::time_t time) {
  std::tm local;
  if (localtime_r(&time, &local) == nullptr || local.tm_year < 80) {
    return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00
  }
  if (local.tm_year > 207) {
    return (127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u);
  }
  const uint32_t date = static_cast<uint32_t>(local.tm_year - 80) << 9 |
                        static_cast<uint32_t>(local.tm_mon + 1) << 5 |
                        static_cast<uint32_t>(local.tm_mday);
  const uint32_t time_of_day = static_cast<uint32_t>(local.tm_hour) << 11 |
                               static_cast<uint32_t>(local.tm_min) << 5 |
                               static_cast<uint32_t>(local.tm_sec / 2);
  return date << 16 | time_of_day;
}

std::optional<uint32_t> FileTimeStamp(std::string_view dos_path) {
  const std::string resolved = ResolveDosPath(dos_path);
  struct stat info;
  if (resolved.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  if (stat(resolved.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return PackDosTime(info.st_mtime);
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<uint64_t> FileSize(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(info.st_size);
}

bool IsExecutable(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

Status CheckReadable(const std::string& path) {
  return access(path.c_str(), R_OK) == 0 ? Status::Ok()
                                         : Status::FileError("cannot read", path, errno);
}

bool IsWritableDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         access(path.c_str(), W_OK | X_OK) == 0;
}

namespace {

FileInfo InfoOf(const struct stat& info) {
  FileInfo result;
  if (S_ISREG(info.st_mode)) {
    result.kind = FileInfo::Kind::kRegular;
  } else if (S_ISDIR(info.st_mode)) {
    result.kind = FileInfo::Kind::kDirectory;
  } else if (S_ISLNK(info.st_mode)) {
    result.kind = FileInfo::Kind::kLink;
  } else if (S_ISSOCK(info.st_mode)) {
    result.kind = FileInfo::Kind::kSocket;
  } else if (S_ISFIFO(info.st_mode)) {
    result.kind = FileInfo::Kind::kFifo;
  } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    result.kind = FileInfo::Kind::kDevice;
  }
  result.size_bytes = static_cast<uint64_t>(info.st_size);
  result.modified = info.st_mtime;
  return result;
}

}  // namespace

std::optional<FileInfo> Examine(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return InfoOf(info);
}

std::optional<FileInfo> ExamineLink(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return InfoOf(info);
}

std::optional<std::string> RealPath(const std::string& path) {
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) == nullptr) {
    return std::nullopt;
  }
  return std::string(real);
}

std::string CurrentDirectory() {
  char here[PATH_MAX];
  return getcwd(here, sizeof here) != nullptr ? std::string(here) : std::string();
}

std::optional<uint64_t> AvailableBytes(const std::string& path) {
  struct statvfs space;
  if (statvfs(path.c_str(), &space) != 0) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
}

Status MakeDirectory(const std::string& path, mode_t mode) {
  return mkdir(path.c_str(), mode) == 0
             ? Status::Ok()
             : Status::FileError("cannot make the directory", path, errno);
}

std::FILE* OpenRegularFile(std::string_view dos_path) {
  std::FILE* file = OpenFile(dos_path, "rb");
  if (file == nullptr) {
    return nullptr;
  }
  struct stat info;
  int error = 0;
  if (fstat(fileno(file), &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  }
  if (error != 0) {
    std::fclose(file);
    errno = error;
    return nullptr;
  }
  return file;
}

std::optional<uint64_t> SizeOfOpenFile(std::FILE* file) {
  struct stat info;
  if (fstat(fileno(file), &info) != 0) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(info.st_size);
}

namespace {

int ReadRegular(std::string_view dos_path, size_t limit, std::string* bytes, bool* cut) {
  bytes->clear();
  *cut = false;
  const std::string path = ResolveDosPath(dos_path);
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return errno;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    return error;
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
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

}  // namespace

Status ReadRegularFile(std::string_view dos_path, size_t limit, std::string* bytes, bool* cut) {
  if (const int error = ReadRegular(dos_path, limit, bytes, cut); error != 0) {
    return Status::FileError("cannot read", dos_path, error);
  }
  return Status::Ok();
}

int RemoveOwnFiles(const std::string& dir, const std::function<bool(std::string_view)>& matches) {
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) {
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = readdir(stream)) {
    if (!matches(entry->d_name)) {
      continue;
    }
    struct stat info;
    if (fstatat(dirfd(stream), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
        unlinkat(dirfd(stream), entry->d_name, 0) == 0) {
      ++removed;
    }
  }
  closedir(stream);
  return removed;
}

Status RemoveScratchFile(const std::string& path) {
  return unlink(path.c_str()) == 0 ? Status::Ok() : Status::FileError("cannot remove", path, errno);
}

Status OpenPipe(int* read_end, int* write_end) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    const int error = errno;
    return Status::Error(error, std::string("cannot open a pipe: ") + std::strerror(error));
  }
  *read_end = ends[0];
  *write_end = ends[1];
  return Status::Ok();
}

bool IsTerminal(int fd) {
  return isatty(fd) == 1;
}

bool ReadStandardInputFromNothing() {
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null_fd < 0) {
    return false;
  }
  // dup2 clears close-on-exec on the copy: the children started later read nothing too.
  const bool moved = dup2(null_fd, STDIN_FILENO) >= 0;
  close(null_fd);
  return moved;
}

Status CopyToNewFile(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    return Status::Error(errno, from + ": " + std::strerror(errno));
  }
  struct stat info;
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(in);
    return Status::Failure(from + ": not a regular file");
  }
  const std::string::size_type slash = to.rfind('/');
  const std::string parent = slash == std::string::npos ? "" : to.substr(0, slash);
  std::string temp = (slash == std::string::npos ? "" : parent + "/") + "." +
                     to.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  const int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    const int code = errno;
    close(in);
    return Status::Error(code, parent + ": " + std::strerror(code));
  }
  auto fail = [&](const std::string& what, int code) {
    close(in);
    close(out);
    unlink(temp.c_str());
    return Status::Error(code, what + ": " + std::strerror(code));
  };
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return fail(from, errno);
    }
    if (got == 0) {
      break;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) {
          continue;
        }
        return fail(to, errno);
      }
      done += put;
    }
  }
  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  if (fchmod(out, 0644) != 0 || futimens(out, times) != 0 || fsync(out) != 0) {
    return fail(to, errno);
  }
  if (link(temp.c_str(), to.c_str()) != 0) {
    return fail(to, errno);
  }
  close(in);
  close(out);
  unlink(temp.c_str());
  return Status::Ok();
}


}  // namespace platform::files
