/*
 * Checks that a held lock refuses a second holder in the same process, that destroying it frees
 * it, and that names stay inside the directory.
 */
#include "platform/lock_file.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace platform::lock_file {
namespace {

TEST(LockFile, OneHolderAtATimeEvenInOneProcess) {
  testing::ScopedRuntimeDir runtime_dir;
  // Starts true, so the check below proves that TryAcquire clears it.
  bool busy = true;
  std::string error;
  std::unique_ptr<LockFile> first = LockFile::TryAcquire("brevo-desktop-:0", &busy, &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_FALSE(busy);
  // The name is written so that no byte of it can reach outside the directory.
  EXPECT_EQ(first->path().substr(first->path().rfind('/') + 1), "brevo-desktop-%3A0.lock");

  // flock belongs to the open file, and this call opens the file anew, so it conflicts with
  // `first`.
  EXPECT_EQ(LockFile::TryAcquire("brevo-desktop-:0", &busy, &error), nullptr);
  EXPECT_TRUE(busy);
  std::unique_ptr<LockFile> other = LockFile::TryAcquire("brevo-desktop-:1", &busy, &error);
  EXPECT_NE(other, nullptr) << error;

  first.reset();
  EXPECT_NE(LockFile::TryAcquire("brevo-desktop-:0", &busy, &error), nullptr) << error;
  EXPECT_EQ(LockFile::TryAcquire("../x/y", &busy, &error)->path().find("/../"), std::string::npos);
}

}  // namespace
}  // namespace platform::lock_file
