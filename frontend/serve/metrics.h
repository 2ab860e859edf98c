// The server's counters, shown at /metrics in the Prometheus text format: requests by route
// and status, errors, characters translated, engines busy and requests waiting, and a
// histogram of the time requests took.
#ifndef FRONTEND_SERVE_METRICS_H_
#define FRONTEND_SERVE_METRICS_H_

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace serve {

class Metrics {
 public:
  // Upper bounds of the latency histogram's buckets, in seconds (+Inf is added).
  static constexpr std::array<double, 12> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                      0.1,   0.25,   0.5,   1.0,  2.5,   10.0};

  // One answered request: its route ("/translate", or "other" for any path the server does
  // not serve, so that clients cannot grow the table), its status and how long it took.
  void CountRequest(const std::string& route, int status, double seconds);
  void CountCharacters(size_t characters);
  void CountEngineReplaced();

  // The text of /metrics, with the gauges read at the moment.
  std::string Render(int engines_busy, int waiting, int engines) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, long> requests_;
  std::array<long, kBuckets.size() + 1> histogram_{};
  double seconds_sum_ = 0;
  long count_ = 0;
  std::atomic<long> characters_{0};
  std::atomic<long> replaced_{0};
};

}  // namespace serve

#endif  // FRONTEND_SERVE_METRICS_H_
