// The result of an operation that can fail for a cause outside the program (a missing file, a
// full disk, a refused directory): ok, or an error with the operating system's error code and a
// message that names the file and the reason ("cannot open dict/LOR.NDX: No such file or
// directory"). The caller decides what the user sees; nothing that returns a Status reports to
// the user or ends the process.
#ifndef PLATFORM_STATUS_H_
#define PLATFORM_STATUS_H_

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  // `code` is an errno value, or 0 where the cause has none.
  static Status Error(int code, std::string message) {
    return Status(false, code, std::move(message));
  }
  // A failure that no system call gave (code 0): a refusal, a fault of some input ("line 2: the
  // key of line 1 again").
  static Status Failure(std::string message) { return Error(0, std::move(message)); }
  // "WHAT PATH: the system's text for `code`", as in "cannot write out/LOR.DIC: No space left
  // on device".
  static Status FileError(std::string_view what, std::string_view path, int code) {
    std::string message(what);
    message += ' ';
    message += path;
    message += ": ";
    message += std::strerror(code);
    return Error(code, std::move(message));
  }

  bool ok() const { return ok_; }
  int code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  Status() = default;
  Status(bool ok, int code, std::string message)
      : ok_(ok), code_(code), message_(std::move(message)) {}

  bool ok_ = true;
  int code_ = 0;
  std::string message_;
};

}  // namespace platform

#endif  // PLATFORM_STATUS_H_
