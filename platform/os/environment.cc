#include "platform/os/environment.h"

#include <cstdlib>

namespace platform::environment {

std::optional<std::string> Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

std::string GetOr(const std::string& name, const std::string& fallback) {
  const std::optional<std::string> value = Get(name);
  return value && !value->empty() ? *value : fallback;
}

void Set(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

std::string TemporaryRoot() {
  return GetOr("TMPDIR", "/tmp");
}

}  // namespace platform::environment
