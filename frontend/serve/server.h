// brevo serve: the translation server. Both APIs of api.h, the web page, /health and
// /metrics over one pool of engine workers (engines.h), with the operator's limits: keys and
// their requests a minute, the size of a request, its time, the queue, and one log line per
// request on standard error. SIGTERM and SIGINT stop it gracefully: no new connection is
// taken, and the requests under way are answered first.
#ifndef FRONTEND_SERVE_SERVER_H_
#define FRONTEND_SERVE_SERVER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace serve {

struct ServeOptions {
  std::string host = "127.0.0.1";
  int port = 5000;  // 0: any free port (the log's first line names it)
  int jobs = 0;     // engines; 0: the number of processors
  std::optional<std::string> dictionary_dir;
  std::optional<std::string> user_dictionary_dir;
  std::optional<std::string> api_keys_file;
  size_t max_chars = 10000;  // characters of one request's texts together
  int timeout_seconds = 30;  // one request's waiting and translating
  size_t queue = 0;          // requests waiting for an engine; 0: eight per engine, at least 64
  int head_seconds = 10;     // to send a request's line and headers
  int body_seconds = 10;     // to send a request's body
  std::string engine;        // the worker program; empty: the lorworker beside the programs
};

struct ParsedServe {
  enum class Kind { kHelp, kServe, kError } kind = Kind::kError;
  ServeOptions options;
  std::string error;
};

// `args` are the arguments after "serve".
ParsedServe ParseServeCommandLine(const std::vector<std::string>& args);

const char* ServeHelpText();

class Server {
 public:
  // Starts the engines and binds the address, or says why either failed. `program_path` is
  // this program's, from which the engine and the dictionary are found.
  static platform::Result<std::unique_ptr<Server>> Create(const ServeOptions& options,
                                                          const std::string& program_path);
  virtual ~Server() = default;

  virtual int port() const = 0;
  // Serves until Stop; returns once the requests under way have been answered.
  virtual void Run() = 0;
  virtual void Stop() = 0;
};

// The whole command: warnings, the server, the signals. Returns the exit code.
int RunServe(const ServeOptions& options, const std::string& program_path);

}  // namespace serve

#endif  // FRONTEND_SERVE_SERVER_H_
