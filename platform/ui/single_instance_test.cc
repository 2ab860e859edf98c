#include "platform/ui/single_instance.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace platform::instance {
namespace {

using Result = InstanceLock::Result;

TEST(InstanceLockTest, OneHolderPerProgramUntilItLetsGo) {
  testing::ScopedRuntimeDir runtime_dir;
  std::string error;
  std::unique_ptr<InstanceLock> first;
  std::unique_ptr<InstanceLock> second;
  ASSERT_EQ(InstanceLock::Acquire("LORADD", &first, &error), Result::kAcquired) << error;
  EXPECT_EQ(InstanceLock::Acquire("LORADD", &second, &error), Result::kAlreadyRunning);
  EXPECT_EQ(second, nullptr);
  std::unique_ptr<InstanceLock> other;
  EXPECT_EQ(InstanceLock::Acquire("MIVADD", &other, &error), Result::kAcquired);
  first.reset();
  EXPECT_EQ(InstanceLock::Acquire("LORADD", &second, &error), Result::kAcquired);
  EXPECT_EQ(InstanceLock::Acquire("", &first, &error), Result::kFailed);
}

// A holder that is killed never blocks the next start.
TEST(InstanceLockTest, AKilledHolderReleasesTheLock) {
  testing::ScopedRuntimeDir runtime_dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    std::unique_ptr<InstanceLock> lock;
    const bool held = InstanceLock::Acquire("LORADD", &lock, &error) == Result::kAcquired;
    const char byte = held ? 'y' : 'n';
    (void)!write(ready[1], &byte, 1);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  std::string error;
  std::unique_ptr<InstanceLock> lock;
  EXPECT_EQ(InstanceLock::Acquire("LORADD", &lock, &error), Result::kAlreadyRunning);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(InstanceLock::Acquire("LORADD", &lock, &error), Result::kAcquired) << error;
  close(ready[0]);
  close(ready[1]);
}

TEST(InstanceLockTest, ARefusedRuntimeDirectoryIsAFailureWithItsReason) {
  testing::TempDir dir;
  const std::string open_dir = dir.Join("open");
  ASSERT_EQ(mkdir(open_dir.c_str(), 0777), 0);
  ASSERT_EQ(chmod(open_dir.c_str(), 0777), 0);
  const char* old = std::getenv("LOR_RUNTIME_DIR");
  const std::string saved = old == nullptr ? "" : old;
  setenv("LOR_RUNTIME_DIR", open_dir.c_str(), 1);
  std::string error;
  std::unique_ptr<InstanceLock> lock;
  EXPECT_EQ(InstanceLock::Acquire("LORADD", &lock, &error), Result::kFailed);
  EXPECT_NE(error.find("writable"), std::string::npos) << error;
  if (old == nullptr) {
    unsetenv("LOR_RUNTIME_DIR");
  } else {
    setenv("LOR_RUNTIME_DIR", saved.c_str(), 1);
  }
}

}  // namespace
}  // namespace platform::instance
