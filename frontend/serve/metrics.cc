#include "frontend/serve/metrics.h"

#include <cstdio>

namespace serve {

void Metrics::CountRequest(const std::string& route, int status, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++requests_[{route, status}];
  size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) {
    ++bucket;
  }
  ++histogram_[bucket];
  seconds_sum_ += seconds;
  ++count_;
}

void Metrics::CountCharacters(size_t characters) {
  characters_ += static_cast<long>(characters);
}

void Metrics::CountEngineReplaced() {
  ++replaced_;
}

std::string Metrics::Render(int engines_busy, int waiting, int engines) const {
  std::string text;
  char line[256];
  std::lock_guard<std::mutex> lock(mutex_);
  long errors = 0;
  text += "# HELP brevo_requests_total Requests answered, by route and status code.\n";
  text += "# TYPE brevo_requests_total counter\n";
  for (const auto& [key, count] : requests_) {
    std::snprintf(line, sizeof line, "brevo_requests_total{route=\"%s\",code=\"%d\"} %ld\n",
                  key.first.c_str(), key.second, count);
    text += line;
    if (key.second >= 400) {
      errors += count;
    }
  }
  text += "# HELP brevo_errors_total Requests answered with a status of 400 or more.\n";
  text += "# TYPE brevo_errors_total counter\n";
  text += "brevo_errors_total " + std::to_string(errors) + "\n";
  text += "# HELP brevo_characters_translated_total Characters of Spanish translated.\n";
  text += "# TYPE brevo_characters_translated_total counter\n";
  text += "brevo_characters_translated_total " + std::to_string(characters_.load()) + "\n";
  text +=
      "# HELP brevo_engines_replaced_total Engines that crashed or overran and were replaced.\n";
  text += "# TYPE brevo_engines_replaced_total counter\n";
  text += "brevo_engines_replaced_total " + std::to_string(replaced_.load()) + "\n";
  text += "# HELP brevo_queue_length Requests waiting for an engine.\n";
  text += "# TYPE brevo_queue_length gauge\n";
  text += "brevo_queue_length " + std::to_string(waiting) + "\n";
  text += "# HELP brevo_engines_busy Engines translating now.\n";
  text += "# TYPE brevo_engines_busy gauge\n";
  text += "brevo_engines_busy " + std::to_string(engines_busy) + "\n";
  text += "# HELP brevo_engines Engines of the pool.\n";
  text += "# TYPE brevo_engines gauge\n";
  text += "brevo_engines " + std::to_string(engines) + "\n";
  text += "# HELP brevo_request_duration_seconds Time from a request's arrival to its answer.\n";
  text += "# TYPE brevo_request_duration_seconds histogram\n";
  long cumulative = 0;
  for (size_t k = 0; k < kBuckets.size(); ++k) {
    cumulative += histogram_[k];
    std::snprintf(line, sizeof line, "brevo_request_duration_seconds_bucket{le=\"%g\"} %ld\n",
                  kBuckets[k], cumulative);
    text += line;
  }
  cumulative += histogram_[kBuckets.size()];
  text += "brevo_request_duration_seconds_bucket{le=\"+Inf\"} " + std::to_string(cumulative) + "\n";
  std::snprintf(line, sizeof line, "brevo_request_duration_seconds_sum %.6f\n", seconds_sum_);
  text += line;
  text += "brevo_request_duration_seconds_count " + std::to_string(count_) + "\n";
  return text;
}

}  // namespace serve
