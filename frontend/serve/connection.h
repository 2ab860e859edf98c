// The HTTP library's server with a deadline for the whole head of every request. The library
// bounds each read of a connection, not the request line and headers together: a client that
// sends its head a byte a second would hold a connection thread for ever. Here the connections
// are served over the library's own request handling with a stream of ours, whose reads all
// fail once a head has taken longer than its deadline; that connection is then closed.
#ifndef FRONTEND_SERVE_CONNECTION_H_
#define FRONTEND_SERVE_CONNECTION_H_

#include <httplib.h>

#include <chrono>

namespace serve {

class HeadDeadlineServer : public httplib::Server {
 public:
  // A head's time runs from its first byte (after an idle keep-alive wait, which the
  // keep-alive timeout bounds) to the end of its headers.
  explicit HeadDeadlineServer(std::chrono::milliseconds head_time) : head_time_(head_time) {}

  // Called on the connection's thread once the head of its request has arrived (the
  // pre-routing handler): the rest of the request has limits of its own.
  static void HeadArrived();

 private:
  class Connection;
  // The library's accept loop hands every connection to this (on a thread of its pool).
  bool process_and_close_socket(socket_t sock) override;
  // Waits for the next request's first byte up to the keep-alive timeout; false when none
  // comes, the peer has gone, or the server stops.
  bool AwaitRequest(Connection& connection);

  const std::chrono::milliseconds head_time_;
  static thread_local Connection* current_;  // the connection this thread serves
};

}  // namespace serve

#endif  // FRONTEND_SERVE_CONNECTION_H_
