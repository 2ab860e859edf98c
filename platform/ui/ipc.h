// Windows that other processes can find and post to. A top-level window of a registered class
// is announced as a Unix datagram socket in a per-user runtime directory; finding a window by
// class looks there, and posting a message sends one datagram to the socket. The wire format
// and the directory rules are in docs/ipc.md, so that a program in any language can take part.
//
// The runtime directory is $LOR_RUNTIME_DIR when that is set and not empty, otherwise
// $XDG_RUNTIME_DIR/lor-windows, otherwise /tmp/lor-windows-UID. It is created with mode 0700
// when missing (its parent must exist) and refused when it is not a directory of its own (a
// symbolic link, say), when another user owns it, or when its group or others may write to it:
// anyone who can write there could pose as the front end or remove its window.
#ifndef PLATFORM_UI_IPC_H_
#define PLATFORM_UI_IPC_H_

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform::ipc {

// One posted message on the wire: 12 bytes, little-endian, in this order. A receiver ignores a
// datagram shorter than 12 bytes and any bytes after the twelfth.
struct Datagram {
  uint32_t message = 0;
  uint32_t wparam = 0;
  int32_t lparam = 0;
  friend bool operator==(const Datagram&, const Datagram&) = default;
};
inline constexpr size_t kDatagramSize = 12;
std::string EncodeDatagram(const Datagram& datagram);
std::optional<Datagram> DecodeDatagram(std::string_view bytes);

// The runtime directory named by the environment (not checked, not created).
std::string RuntimeDirectoryPath();

// The longest path a window's socket may have (a Unix socket address holds no more): a runtime
// directory is usable only when its path, a "/" and the entry name fit.
size_t MaxSocketPathBytes();

// Creates the runtime directory when it is missing and checks it. Gives its path, or the reason
// it cannot be used ("/tmp/x: writable by others", ...).
Result<std::string> OpenRuntimeDirectory();

// The socket file name of a window of `class_name` in process `pid`: the class name with every
// byte other than A-Z, a-z, 0-9, "_" and "-" written as "%XX" (upper-case hex), then
// ".PID.SERIAL". ParseEntryName gives the parts back, or nothing for a name not of that form.
std::string EntryName(std::string_view class_name, pid_t pid, unsigned serial);
struct EntryParts {
  std::string class_name;
  pid_t pid = 0;
  unsigned serial = 0;
};
std::optional<EntryParts> ParseEntryName(std::string_view name);

// A window's socket, bound in the runtime directory for as long as the object lives.
class Endpoint {
 public:
  // Binds a socket for a window of `class_name`; fails when the directory is refused or the
  // socket cannot be made.
  static Result<std::unique_ptr<Endpoint>> Announce(std::string_view class_name);
  ~Endpoint();  // closes the socket and removes its file
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;

  int fd() const { return fd_; }  // non-blocking; readable when a datagram waits
  const std::string& path() const { return path_; }
  // Takes one waiting datagram without blocking; false when none waits. Malformed datagrams are
  // dropped on the way.
  bool Receive(Datagram* datagram);

 private:
  Endpoint(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

// The socket paths of the live windows of `class_name` (class names compare without regard to
// ASCII case), newest first. An entry whose process has gone, or whose socket nobody listens
// on, is skipped; entries of any class whose process has gone are removed. Entries of process
// `skip_pid` are left out (a process knows its own windows). Nothing is found when the
// directory is refused.
std::vector<std::string> FindEndpoints(std::string_view class_name, pid_t skip_pid = 0);

// The socket path of the window of this process whose entry has `serial` as its SERIAL,
// whatever its class (a front end in any language announces its windows so), or empty when
// there is none; a failure only when the directory is refused.
Result<std::string> FindOwnEndpoint(unsigned serial);

// Sends one datagram to the socket at `path` without waiting. A failure's code says why
// (ECONNREFUSED: nobody listens; EAGAIN: the receiver's queue is full).
Status Send(const std::string& path, const Datagram& datagram);

}  // namespace platform::ipc

#endif  // PLATFORM_UI_IPC_H_
