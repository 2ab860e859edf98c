// The result of an operation that gives a value or fails: the value, or the Status that says why
// there is none. It is the one result type of every boundary that can fail and has something to
// give back; a boundary with nothing to give back returns a Status (docs/error-handling.md).
//
//   Result<std::string> bytes = ReadSomething(path);
//   if (!bytes.ok()) return bytes.status();
//   Use(*bytes);
//
// A Result made from an ok Status, or the value of a failed Result, is a bug of the caller, not
// a failure to handle: both abort with a message rather than hand on a value that is not there.
#ifndef PLATFORM_RESULT_H_
#define PLATFORM_RESULT_H_

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/status.h"

namespace platform {

template <typename T>
class [[nodiscard]] Result {
 public:
  // Implicit both ways, so that a function returns its value or its Status as it is.
  template <typename U = T, typename = std::enable_if_t<std::is_convertible_v<U&&, T> &&
                                                        !std::is_same_v<std::decay_t<U>, Status> &&
                                                        !std::is_same_v<std::decay_t<U>, Result>>>
  Result(U&& value) : value_(std::forward<U>(value)) {}  // NOLINT(google-explicit-constructor)
  Result(Status status) : status_(std::move(status)) {   // NOLINT(google-explicit-constructor)
    if (status_.ok())
      Fail("a Result made from an ok Status has no value");
  }

  bool ok() const { return value_.has_value(); }
  // Ok when there is a value.
  const Status& status() const { return status_; }

  const T& value() const& { return Checked(); }
  T& value() & { return Checked(); }
  T&& value() && { return std::move(Checked()); }
  const T& operator*() const& { return Checked(); }
  T& operator*() & { return Checked(); }
  T&& operator*() && { return std::move(Checked()); }
  const T* operator->() const { return &Checked(); }
  T* operator->() { return &Checked(); }

 private:
  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "platform::Result: %s\n", what);
    std::abort();
  }
  T& Checked() {
    if (!value_)
      Fail("the value of a failed Result was asked for");
    return *value_;
  }
  const T& Checked() const {
    if (!value_)
      Fail("the value of a failed Result was asked for");
    return *value_;
  }

  Status status_ = Status::Ok();
  std::optional<T> value_;
};

}  // namespace platform

#endif  // PLATFORM_RESULT_H_
