#include "platform/environment.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>

namespace platform::environment {

std::optional<std::string> Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  // Copied at once, because a later setenv or unsetenv may invalidate the pointer getenv gave.
  return std::string(value);
}

std::string GetOr(const std::string& name, const std::string& fallback) {
  const std::optional<std::string> value = Get(name);
  return value && !value->empty() ? *value : fallback;
}

bool Set(const std::string& name, const std::string& value) {
  return setenv(name.c_str(), value.c_str(), 1) == 0;
}

void Unset(const std::string& name) {
  unsetenv(name.c_str());
}

ScopedVariable::ScopedVariable(std::string name, const std::string& value)
    : name_(std::move(name)), old_(Get(name_)) {
  Set(name_, value);
}

ScopedVariable::~ScopedVariable() {
  if (old_) {
    Set(name_, *old_);
  } else {
    Unset(name_);
  }
}

std::string TemporaryRoot() {
  return GetOr("TMPDIR", "/tmp");
}

}  // namespace platform::environment
