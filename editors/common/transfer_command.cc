#include "editors/common/transfer_command.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/os/files.h"
#include "platform/ui/single_instance.h"

namespace common {

int RunTransfer(const TransferSteps& steps, bool to_file, const std::string& file) {
  const char* program = steps.program;
  std::unique_ptr<platform::instance::InstanceLock> lock;
  std::string why;
  if (!to_file && platform::instance::InstanceLock::Acquire(steps.app_name, &lock, &why) ==
                      platform::instance::InstanceLock::Result::kAlreadyRunning) {
    std::fprintf(stderr, "%s: the editor is running; quit it before importing\n", program);
    return 1;
  }
  for (const std::string& message : steps.open()) {
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  }
  if (to_file) {
    if (const platform::Status saved = platform::files::SavePosixFile(file, steps.export_text());
        !saved.ok()) {
      std::fprintf(stderr, "%s: %s: %s\n", program, file.c_str(),
                   platform::files::WriteErrorText(saved.code()).c_str());
      return 1;
    }
    std::fprintf(stderr, "%s: %d entries written to %s\n", program, steps.count(), file.c_str());
    return 0;
  }
  std::string text;
  if (const int error = platform::files::ReadPosixFile(file, &text).code(); error != 0) {
    std::fprintf(stderr, "%s: %s: %s\n", program, file.c_str(), std::strerror(error));
    return 1;
  }
  std::vector<std::string> problems;
  const int added = steps.import_text(text, &problems);
  if (!problems.empty()) {
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "%s: %s: %s\n", program, file.c_str(), problem.c_str());
    }
    std::fprintf(stderr, "%s: nothing was imported\n", program);
    return 1;
  }
  if (added > 0) {
    if (const platform::Status failure = steps.save(); !failure.ok()) {
      std::fprintf(stderr, "%s: %s\n", program, failure.message().c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "%s: %d entries added from %s\n", program, added, file.c_str());
  return 0;
}

}  // namespace common
