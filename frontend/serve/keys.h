// The keys a server may require (--api-keys FILE) and the requests each may make in a minute.
//
// The file holds one key a line: the key, then optionally the requests it may make in any 60
// seconds (0 or none: no limit), then optionally a user dictionary directory for its requests.
// Blank lines and lines starting with "#" are ignored. A key is told in logs only by its line
// number, never by itself.
#ifndef FRONTEND_SERVE_KEYS_H_
#define FRONTEND_SERVE_KEYS_H_

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace serve {

struct ApiKey {
  std::string key;
  int per_minute = 0;  // 0: no limit
  std::optional<std::string> user_dictionary;
  int line = 0;  // its line in the file, the name it goes by in the logs
};

// Reads the keys from `text`; a failure's message names the line of the first fault.
platform::Result<std::vector<ApiKey>> ParseApiKeys(std::string_view text);

class KeyRegistry {
 public:
  explicit KeyRegistry(std::vector<ApiKey> keys);

  enum class Verdict { kAllowed, kUnknownKey, kOverLimit };

  // Whether a request with `key` may go on now; it counts against the key's limit when it
  // does. `*found` is the key's entry (kept for the life of the registry) when it is known.
  Verdict Admit(std::string_view key, const ApiKey** found,
                std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

 private:
  struct Entry {
    ApiKey key;
    std::deque<std::chrono::steady_clock::time_point> recent;  // admitted in the last minute
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace serve

#endif  // FRONTEND_SERVE_KEYS_H_
