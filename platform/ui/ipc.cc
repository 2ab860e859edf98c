#include "platform/ui/ipc.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform::ipc {
namespace {

bool IsPlainByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

bool SameClass(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

void PutLittleEndian(uint32_t value, std::string& out) {
  for (int i = 0; i < 4; ++i) {
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

uint32_t GetLittleEndian(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// Fills `address` for `path`; false when the path does not fit in a socket address.
bool MakeAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) {
    return false;
  }
  std::memcpy(address->sun_path, path.data(), path.size());
  return true;
}

bool ProcessIsGone(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

// True when a socket is bound at `path`: connecting a datagram socket to a file whose socket
// was closed is refused, which tells a live entry from the leftover of a crashed process even
// when its process number has been reused.
bool SomeoneListens(const std::string& path) {
  sockaddr_un address;
  if (!MakeAddress(path, &address)) {
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  const bool listens =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return listens;
}

unsigned next_serial = 1;

}  // namespace

std::string EncodeDatagram(const Datagram& datagram) {
  std::string out;
  PutLittleEndian(datagram.message, out);
  PutLittleEndian(datagram.wparam, out);
  PutLittleEndian(static_cast<uint32_t>(datagram.lparam), out);
  return out;
}

std::optional<Datagram> DecodeDatagram(std::string_view bytes) {
  if (bytes.size() < kDatagramSize) {
    return std::nullopt;
  }
  Datagram datagram;
  datagram.message = GetLittleEndian(bytes, 0);
  datagram.wparam = GetLittleEndian(bytes, 4);
  datagram.lparam = static_cast<int32_t>(GetLittleEndian(bytes, 8));
  return datagram;
}

std::string RuntimeDirectoryPath() {
  const char* chosen = std::getenv("LOR_RUNTIME_DIR");
  if (chosen != nullptr && *chosen != '\0') {
    return chosen;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') {
    std::string path = runtime;
    if (path.back() != '/') {
      path += '/';
    }
    return path + "lor-windows";
  }
  return "/tmp/lor-windows-" + std::to_string(getuid());
}

Result<std::string> OpenRuntimeDirectory() {
  const std::string path = RuntimeDirectoryPath();
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    const int code = errno;
    return Status::Error(code, path + ": " + std::strerror(code));
  }
  // lstat, not stat: a symbolic link planted by someone else must not lead us elsewhere.
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    const int code = errno;
    return Status::Error(code, path + ": " + std::strerror(code));
  }
  if (!S_ISDIR(info.st_mode)) {
    return Status::Failure(path + ": not a directory");
  }
  if (info.st_uid != geteuid()) {
    return Status::Failure(path + ": owned by another user");
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return Status::Failure(path + ": writable by others");
  }
  return path;
}

std::string EntryName(std::string_view class_name, pid_t pid, unsigned serial) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string name;
  for (char ch : class_name) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsPlainByte(c)) {
      name += ch;
    } else {
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 0x0F];
    }
  }
  return name + "." + std::to_string(pid) + "." + std::to_string(serial);
}

std::optional<EntryParts> ParseEntryName(std::string_view name) {
  const size_t last = name.rfind('.');
  if (last == std::string_view::npos || last == 0) {
    return std::nullopt;
  }
  const size_t middle = name.rfind('.', last - 1);
  if (middle == std::string_view::npos) {
    return std::nullopt;
  }
  const auto number = [](std::string_view digits, unsigned long* value) {
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    *value = std::stoul(std::string(digits));
    return true;
  };
  unsigned long pid = 0;
  unsigned long serial = 0;
  if (!number(name.substr(middle + 1, last - middle - 1), &pid) || pid == 0 || pid > 0x7FFFFFFF ||
      !number(name.substr(last + 1), &serial) || serial > 0xFFFFFFFF) {
    return std::nullopt;
  }
  EntryParts parts;
  parts.pid = static_cast<pid_t>(pid);
  parts.serial = static_cast<unsigned>(serial);
  const std::string_view escaped = name.substr(0, middle);
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '%') {
      if (!IsPlainByte(static_cast<unsigned char>(escaped[i]))) {
        return std::nullopt;
      }
      parts.class_name += escaped[i];
      continue;
    }
    if (i + 2 >= escaped.size()) {
      return std::nullopt;
    }
    const int high = HexValue(escaped[i + 1]);
    const int low = HexValue(escaped[i + 2]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    parts.class_name += static_cast<char>(high << 4 | low);
    i += 2;
  }
  if (parts.class_name.empty()) {
    return std::nullopt;
  }
  return parts;
}

size_t MaxSocketPathBytes() {
  return sizeof(sockaddr_un{}.sun_path) - 1;
}

Result<std::unique_ptr<Endpoint>> Endpoint::Announce(std::string_view class_name) {
  const Result<std::string> dir = OpenRuntimeDirectory();
  if (!dir.ok()) {
    return dir.status();
  }
  const std::string path = *dir + "/" + EntryName(class_name, getpid(), next_serial++);
  sockaddr_un address;
  if (!MakeAddress(path, &address)) {
    return Status::Failure(path + ": path too long for a socket");
  }
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    const int error = errno;
    return Status::Error(error, std::string("socket: ") + std::strerror(error));
  }
  // A file of this name can only be left over from an earlier process with our number.
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    close(fd);
    return Status::Error(error, path + ": " + std::strerror(error));
  }
  return std::unique_ptr<Endpoint>(new Endpoint(fd, path));
}

Endpoint::~Endpoint() {
  close(fd_);
  unlink(path_.c_str());
}

bool Endpoint::Receive(Datagram* datagram) {
  char buffer[256];
  while (true) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;  // EAGAIN: nothing waits
    }
    const std::optional<Datagram> decoded =
        DecodeDatagram(std::string_view(buffer, static_cast<size_t>(n)));
    if (decoded) {
      *datagram = *decoded;
      return true;
    }
  }
}

std::vector<std::string> FindEndpoints(std::string_view class_name, pid_t skip_pid) {
  const Result<std::string> dir = OpenRuntimeDirectory();
  if (!dir.ok()) {
    return {};
  }
  DIR* stream = opendir(dir->c_str());
  if (stream == nullptr) {
    return {};
  }
  struct Found {
    std::string path;
    timespec changed;
    unsigned serial;
  };
  std::vector<Found> found;
  while (const dirent* entry = readdir(stream)) {
    const std::optional<EntryParts> parts = ParseEntryName(entry->d_name);
    if (!parts) {
      continue;
    }
    const std::string path = *dir + "/" + entry->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
      continue;
    }
    // Tidy up after processes that ended without removing their entries (a fatal error ends a
    // process at once), whatever their class: nobody else would.
    if (ProcessIsGone(parts->pid)) {
      if (!SomeoneListens(path)) {
        unlink(path.c_str());
      }
      continue;
    }
    if (!SameClass(parts->class_name, class_name) || parts->pid == skip_pid ||
        !SomeoneListens(path)) {
      continue;
    }
    found.push_back({path, info.st_mtim, parts->serial});
  }
  closedir(stream);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.changed.tv_sec != b.changed.tv_sec) {
      return a.changed.tv_sec > b.changed.tv_sec;
    }
    if (a.changed.tv_nsec != b.changed.tv_nsec) {
      return a.changed.tv_nsec > b.changed.tv_nsec;
    }
    return a.serial > b.serial;
  });
  std::vector<std::string> paths;
  for (Found& f : found) {
    paths.push_back(std::move(f.path));
  }
  return paths;
}

Result<std::string> FindOwnEndpoint(unsigned serial) {
  const Result<std::string> dir = OpenRuntimeDirectory();
  if (!dir.ok()) {
    return dir.status();
  }
  std::string found;
  DIR* stream = opendir(dir->c_str());
  if (stream == nullptr) {
    return found;
  }
  while (const dirent* entry = readdir(stream)) {
    const std::optional<EntryParts> parts = ParseEntryName(entry->d_name);
    if (!parts || parts->pid != getpid() || parts->serial != serial) {
      continue;
    }
    const std::string path = *dir + "/" + entry->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
      found = path;
      break;
    }
  }
  closedir(stream);
  return found;
}

Status Send(const std::string& path, const Datagram& datagram) {
  sockaddr_un address;
  if (!MakeAddress(path, &address)) {
    return Status::FileError("cannot send to", path, ENAMETOOLONG);
  }
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return Status::FileError("cannot send to", path, errno);
  }
  const std::string bytes = EncodeDatagram(datagram);
  ssize_t n;
  do {
    n = sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (n < 0 && errno == EINTR);
  const int error = n < 0 ? errno : 0;
  close(fd);
  return error == 0 ? Status::Ok() : Status::FileError("cannot send to", path, error);
}

}  // namespace platform::ipc
