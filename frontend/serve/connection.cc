#include "frontend/serve/connection.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace serve {
namespace {

using Clock = std::chrono::steady_clock;

// How often an idle connection looks whether the server is stopping.
constexpr auto kIdleSlice = std::chrono::milliseconds(100);

void AddressOf(int sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int got = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                       : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  if (got != 0) {
    return;
  }
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(service);
  }
}

// poll() of one descriptor for `events`, at most `timeout`: > 0 ready, 0 not in time, < 0 error.
int WaitFor(int sock, short events, std::chrono::milliseconds timeout) {
  pollfd entry{sock, events, 0};
  const auto end = Clock::now() + timeout;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    const int ready = poll(&entry, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    return ready;
  }
}

}  // namespace

// A connection's socket as the library's stream, buffered as the library's own: it reads a
// head a byte at a time.
class HeadDeadlineServer::Connection : public httplib::Stream {
 public:
  Connection(int sock, std::chrono::milliseconds read_timeout,
             std::chrono::milliseconds write_timeout)
      : sock_(sock), read_timeout_(read_timeout), write_timeout_(write_timeout) {}

  void StartHead(Clock::time_point deadline) { head_deadline_ = deadline; }
  void EndHead() { head_deadline_.reset(); }
  bool expired() const { return expired_; }
  bool buffered() const { return offset_ < filled_; }

  bool is_readable() const override { return buffered() || WaitReadable(); }

  bool is_writable() const override {
    return !expired_ && WaitFor(sock_, POLLOUT, write_timeout_) > 0;
  }

  ssize_t read(char* ptr, size_t size) override {
    if (buffered()) {
      const size_t count = std::min(size, filled_ - offset_);
      std::memcpy(ptr, buffer_ + offset_, count);
      offset_ += count;
      return static_cast<ssize_t>(count);
    }
    if (!WaitReadable()) {
      return -1;
    }
    offset_ = filled_ = 0;
    if (size >= sizeof buffer_) {
      return Receive(ptr, size);
    }
    const ssize_t got = Receive(buffer_, sizeof buffer_);
    if (got <= 0) {
      return got;
    }
    filled_ = static_cast<size_t>(got);
    return read(ptr, size);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) {
      return -1;
    }
    while (true) {
      const ssize_t sent = send(sock_, ptr, size, MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) {
        continue;
      }
      return sent;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    AddressOf(sock_, true, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    AddressOf(sock_, false, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  // Readable within the read timeout and, while a head is arriving, before its deadline; a
  // deadline passed ends the connection for good (reads and writes fail from then on).
  bool WaitReadable() const {
    if (expired_) {
      return false;
    }
    std::chrono::milliseconds timeout = read_timeout_;
    if (head_deadline_) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*head_deadline_ - Clock::now());
      if (left.count() <= 0) {
        expired_ = true;
        return false;
      }
      timeout = std::min(timeout, left);
    }
    if (WaitFor(sock_, POLLIN, timeout) > 0) {
      return true;
    }
    expired_ = head_deadline_ && Clock::now() >= *head_deadline_;
    return false;
  }

  ssize_t Receive(char* ptr, size_t size) {
    while (true) {
      const ssize_t got = recv(sock_, ptr, size, 0);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      return got;
    }
  }

  const int sock_;
  const std::chrono::milliseconds read_timeout_;
  const std::chrono::milliseconds write_timeout_;
  std::optional<Clock::time_point> head_deadline_;
  mutable bool expired_ = false;
  char buffer_[4096];
  size_t offset_ = 0;
  size_t filled_ = 0;
};

thread_local HeadDeadlineServer::Connection* HeadDeadlineServer::current_ = nullptr;

void HeadDeadlineServer::HeadArrived() {
  if (current_ != nullptr) {
    current_->EndHead();
  }
}

bool HeadDeadlineServer::AwaitRequest(Connection& connection) {
  if (connection.buffered()) {
    return true;  // a request sent right behind the last one
  }
  const auto end = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
  while (svr_sock_ != INVALID_SOCKET) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) {
      return false;
    }
    const int ready =
        WaitFor(connection.socket(), POLLIN, std::min<std::chrono::milliseconds>(left, kIdleSlice));
    if (ready != 0) {
      return ready > 0;
    }
  }
  return false;
}

bool HeadDeadlineServer::process_and_close_socket(socket_t sock) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  Connection connection(sock,
                        std::chrono::duration_cast<milliseconds>(seconds(read_timeout_sec_) +
                                                                 microseconds(read_timeout_usec_)),
                        std::chrono::duration_cast<milliseconds>(
                            seconds(write_timeout_sec_) + microseconds(write_timeout_usec_)));
  current_ = &connection;
  bool served = false;
  for (size_t left = keep_alive_max_count_; left > 0 && AwaitRequest(connection); --left) {
    connection.StartHead(Clock::now() + head_time_);
    bool closed = false;
    served = process_request(connection, left == 1, closed, nullptr);
    if (!served || closed || connection.expired()) {
      break;
    }
  }
  current_ = nullptr;
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return served;
}

}  // namespace serve
