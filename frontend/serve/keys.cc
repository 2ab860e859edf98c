#include "frontend/serve/keys.h"

#include <sstream>
#include <utility>

namespace serve {
namespace {

// Compares in a time that depends on the lengths only, so that a client cannot find a key by
// timing the answers to its guesses.
bool SameKey(std::string_view a, std::string_view b) {
  unsigned char difference = a.size() == b.size() ? 0 : 1;
  const std::string_view longer = a.size() >= b.size() ? a : b;
  for (size_t i = 0; i < longer.size(); ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    difference |= static_cast<unsigned char>(x ^ y);
  }
  return difference == 0;
}

}  // namespace

platform::Result<std::vector<ApiKey>> ParseApiKeys(std::string_view text) {
  std::vector<ApiKey> keys;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream fields(line);
    ApiKey key;
    if (!(fields >> key.key) || key.key.starts_with("#")) {
      continue;
    }
    key.line = number;
    std::string limit;
    if (fields >> limit) {
      try {
        size_t used = 0;
        const long value = std::stol(limit, &used);
        if (used != limit.size() || value < 0 || value > 1000000) {
          throw std::invalid_argument(limit);
        }
        key.per_minute = static_cast<int>(value);
      } catch (const std::exception&) {
        return platform::Status::Failure("line " + std::to_string(number) + ": \"" + limit +
                                         "\" is no number of requests a minute");
      }
      std::string directory;
      if (fields >> directory) {
        key.user_dictionary = directory;
      }
      std::string extra;
      if (fields >> extra) {
        return platform::Status::Failure("line " + std::to_string(number) +
                                         ": more than a key, a limit and a user dictionary");
      }
    }
    for (const ApiKey& earlier : keys) {
      if (earlier.key == key.key) {
        return platform::Status::Failure("line " + std::to_string(number) + ": the key of line " +
                                         std::to_string(earlier.line) + " again");
      }
    }
    keys.push_back(std::move(key));
  }
  if (keys.empty()) {
    return platform::Status::Failure("no key in the file");
  }
  return keys;
}

KeyRegistry::KeyRegistry(std::vector<ApiKey> keys) {
  for (ApiKey& key : keys) {
    entries_.push_back({std::move(key), {}});
  }
}

KeyRegistry::Verdict KeyRegistry::Admit(std::string_view key, const ApiKey** found,
                                        std::chrono::steady_clock::time_point now) {
  *found = nullptr;
  Entry* entry = nullptr;
  for (Entry& candidate : entries_) {
    if (SameKey(candidate.key.key, key)) {
      entry = &candidate;
    }
  }
  if (entry == nullptr || key.empty()) {
    return Verdict::kUnknownKey;
  }
  *found = &entry->key;
  if (entry->key.per_minute == 0) {
    return Verdict::kAllowed;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  while (!entry->recent.empty() && now - entry->recent.front() >= std::chrono::minutes(1)) {
    entry->recent.pop_front();
  }
  if (entry->recent.size() >= static_cast<size_t>(entry->key.per_minute)) {
    return Verdict::kOverLimit;
  }
  entry->recent.push_back(now);
  return Verdict::kAllowed;
}

}  // namespace serve
