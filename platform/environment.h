// The process environment, read and changed in one place so that programs and tests never touch
// environ themselves.
#ifndef PLATFORM_ENVIRONMENT_H_
#define PLATFORM_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace platform::environment {

// The value of `name`, or nothing when it is not set. An empty value is a value.
std::optional<std::string> Get(const std::string& name);
// The value of `name` when it is set and not empty, else `fallback`.
std::string GetOr(const std::string& name, const std::string& fallback);

// Sets `name` (overwriting) or removes it, for this process and the children it starts later.
// False (errno set) when the name or value cannot be set (a name with "=", no memory).
bool Set(const std::string& name, const std::string& value);
void Unset(const std::string& name);

// Sets `name` for the object's life and puts the old value (or its absence) back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::string& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The directory for temporary files: $TMPDIR when set and not empty, else "/tmp".
std::string TemporaryRoot();

}  // namespace platform::environment

#endif  // PLATFORM_ENVIRONMENT_H_
