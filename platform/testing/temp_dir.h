// Test helpers: a temporary directory that cleans up after itself, and a private window
// registry for one test, so no test reaches the user's real windows or leaves a file behind.
#ifndef PLATFORM_TESTING_TEMP_DIR_H_
#define PLATFORM_TESTING_TEMP_DIR_H_

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace platform::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lor-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::abort();  // nothing in the test can work without it
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Join(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets LOR_RUNTIME_DIR to a fresh directory (mode 0700, created by the registry on first use)
// for the object's life, and puts the old value back afterwards.
class ScopedRuntimeDir {
 public:
  ScopedRuntimeDir() : path_(dir_.Join("windows")) {
    if (const char* old = std::getenv("LOR_RUNTIME_DIR")) {
      old_ = old;
    }
    setenv("LOR_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~ScopedRuntimeDir() {
    if (old_) {
      setenv("LOR_RUNTIME_DIR", old_->c_str(), 1);
    } else {
      unsetenv("LOR_RUNTIME_DIR");
    }
  }
  ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
  ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  TempDir dir_;
  std::string path_;
  std::optional<std::string> old_;
};

}  // namespace platform::testing

#endif  // PLATFORM_TESTING_TEMP_DIR_H_
