// Test helpers: a temporary directory that cleans up after itself, and a private window
// registry for one test, so no test reaches the user's real windows or leaves a file behind.
#ifndef PLATFORM_TESTING_TEMP_DIR_H_
#define PLATFORM_TESTING_TEMP_DIR_H_

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/os/environment.h"
#include "platform/os/temp_directory.h"

namespace platform::testing {

class TempDir {
 public:
  TempDir() {
    Result<std::unique_ptr<TempDirectory>> made = TempDirectory::Create("lor-test");
    if (!made.ok()) {
      std::abort();  // nothing in the test can work without it
    }
    dir_ = *std::move(made);
  }

  const std::string& path() const { return dir_->path(); }
  std::string Join(const std::string& name) const { return dir_->Join(name); }

 private:
  std::unique_ptr<TempDirectory> dir_;
};

// Sets LOR_RUNTIME_DIR to a fresh directory (mode 0700, created by the registry on first use)
// for the object's life, and puts the old value back afterwards.
class ScopedRuntimeDir {
 public:
  ScopedRuntimeDir() : path_(dir_.Join("windows")), variable_("LOR_RUNTIME_DIR", path_) {}

  const std::string& path() const { return path_; }

 private:
  TempDir dir_;
  std::string path_;
  environment::ScopedVariable variable_;
};

}  // namespace platform::testing

#endif  // PLATFORM_TESTING_TEMP_DIR_H_
