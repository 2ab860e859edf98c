// The process environment, and a way to put a variable back as it was when a call it does not
// own changes it.
#ifndef PLATFORM_ENVIRONMENT_H_
#define PLATFORM_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace platform::environment {

// Nothing when `name` is not set.
std::optional<std::string> Get(const std::string& name);
// Sets `name` to `value`; nothing unsets it.
void Set(const std::string& name, const std::optional<std::string>& value);

// Puts the variable back as it was at construction when it goes.
class ScopedRestore {
 public:
  explicit ScopedRestore(std::string name) : name_(std::move(name)), saved_(Get(name_)) {}
  ~ScopedRestore() { Set(name_, saved_); }
  ScopedRestore(const ScopedRestore&) = delete;
  ScopedRestore& operator=(const ScopedRestore&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace platform::environment

#endif  // PLATFORM_ENVIRONMENT_H_
