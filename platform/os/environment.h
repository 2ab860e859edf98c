// The process environment, read and changed in one place so that programs and tests never touch
// environ themselves, and ways to put a variable back as it was when a call it does not own
// changes it.
#ifndef PLATFORM_OS_ENVIRONMENT_H_
#define PLATFORM_OS_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace platform::environment {

// Nothing when `name` is not set. An empty value is a value.
std::optional<std::string> Get(const std::string& name);
// The value of `name` when it is set and not empty, else `fallback`.
std::string GetOr(const std::string& name, const std::string& fallback);
// Sets `name` to `value` (overwriting), for this process and the children it starts later;
// nothing unsets it.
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

// Sets `name` for the object's life and puts the old value (or its absence) back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::string& value) : restore_(name) { Set(name, value); }

 private:
  ScopedRestore restore_;
};

// The directory for temporary files: $TMPDIR when set and not empty, else "/tmp".
std::string TemporaryRoot();

}  // namespace platform::environment

#endif  // PLATFORM_OS_ENVIRONMENT_H_
