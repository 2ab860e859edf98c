// A pool of long-lived engine workers (the program lorworker), each in a private directory of
// its own, at most one request on each at a time. A request waits for a free worker in a
// bounded queue; each run has a time limit; a worker that crashes or overruns is killed and
// replaced, and only its request fails. Every run starts from a fresh run state in the worker
// and from a directory that holds nothing of the request before it, so nothing passes from one
// request to the next.
#ifndef FRONTEND_SERVE_ENGINES_H_
#define FRONTEND_SERVE_ENGINES_H_

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/translate.h"
#include "platform/result.h"

namespace serve {

struct PoolSettings {
  int jobs = 1;                                 // workers
  size_t queue_limit = 64;                      // requests that may wait for a worker
  std::chrono::milliseconds time_limit{30000};  // per request: waiting and translating
  std::string worker_program;                   // lorworker
  std::string dictionary_dir;                   // LOR.DIC and LOR.NDX
  std::string scratch_parent;  // where the workers' directories go; empty: chosen here
};

enum class PoolResult {
  kDone,          // every run of the engine finished
  kQueueFull,     // too many requests wait already
  kTimedOut,      // no worker came free in time, or the engine overran (it was replaced)
  kEngineFailed,  // the engine crashed (it was replaced), or none could be started
};

class EnginePool {
 public:
  // Starts every worker, or says why the directory or a worker cannot be made.
  static platform::Result<std::unique_ptr<EnginePool>> Start(const PoolSettings& settings);
  virtual ~EnginePool() = default;

  // Leases a worker for `work`, which runs the engine through the EngineRun it is given (as
  // often as it needs, for example through frontend::TranslateForReader), all under one time
  // limit. kDone when every run finished; a run's own failure is in the Outcome it gave.
  virtual PoolResult Use(const std::function<void(const frontend::EngineRun&)>& work) = 0;

  virtual int Waiting() const = 0;
  virtual int Busy() const = 0;
  virtual long Replaced() const = 0;  // workers replaced since the start
};

}  // namespace serve

#endif  // FRONTEND_SERVE_ENGINES_H_
