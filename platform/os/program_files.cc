#include "platform/os/program_files.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace platform::program_files {
namespace {

namespace fs = std::filesystem;

// A build tree's programs sit at most this many folders below its top (editors/mivadd/mivadd).
constexpr int kMaxBuildDepth = 4;

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool IsExecutableFile(const fs::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string ProgramDirectory() {
  std::error_code error;
  fs::path self = fs::canonical("/proc/self/exe", error);
  if (error) {
    // Without /proc (a chroot that lacks it): the path the program was started by.
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (started == nullptr) {
      return {};
    }
    self = fs::canonical(started, error);
    if (error) {
      return {};
    }
  }
  return self.parent_path().string();
}

std::string BuildTreeRoot(const std::string& program_dir) {
  if (program_dir.empty()) {
    return {};
  }
  fs::path dir = program_dir;
  for (int depth = 0; depth <= kMaxBuildDepth; ++depth) {
    std::error_code error;
    if (fs::is_regular_file(dir / "CMakeCache.txt", error)) {
      return dir.string();
    }
    if (!dir.has_parent_path() || dir.parent_path() == dir) {
      break;
    }
    dir = dir.parent_path();
  }
  return {};
}

std::string InstalledDataDirectory(const std::string& program_dir) {
  if (program_dir.empty()) {
    return {};
  }
  const fs::path bin = program_dir;
  if (bin.filename() != "bin") {
    return {};
  }
  const fs::path share = bin.parent_path() / "share" / kShareName;
  return IsDirectory(share) ? share.string() : std::string();
}

std::string FindProgram(const std::string& program_dir, std::string_view name,
                        std::string_view build_path) {
  if (program_dir.empty()) {
    return {};
  }
  const fs::path beside = fs::path(program_dir) / name;
  if (IsExecutableFile(beside)) {
    return beside.string();
  }
  const std::string root = BuildTreeRoot(program_dir);
  if (!root.empty() && !build_path.empty()) {
    const fs::path built = fs::path(root) / build_path;
    if (IsExecutableFile(built)) {
      return built.string();
    }
  }
  return {};
}

std::string DefaultDictionaryDirectory(const std::string& program_dir) {
  const std::string installed = InstalledDataDirectory(program_dir);
  if (!installed.empty() && IsDirectory(fs::path(installed) / "dict")) {
    return (fs::path(installed) / "dict").string();
  }
  const std::string root = BuildTreeRoot(program_dir);
  if (!root.empty() && IsDirectory(fs::path(root) / "dict")) {
    return (fs::path(root) / "dict").string();
  }
  return {};
}

}  // namespace platform::program_files
