#include "platform/os/durable_file.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"

namespace platform::files {
namespace {

TEST(DurableFile, OpenNeverCreatesAFile) {
  testing::TempDir dir;
  DurableFile file;
  EXPECT_EQ(file.Open(dir.Join("BREVODIC.DAT"), DurableFile::Mode::kReadWrite), ENOENT);
  FileIdentity identity;
  EXPECT_EQ(IdentifyFile(dir.Join("BREVODIC.DAT"), &identity), ENOENT);
  EXPECT_EQ(file.Open(dir.path(), DurableFile::Mode::kRead), EISDIR);
}

TEST(DurableFile, WritesAndReadsAtPositions) {
  testing::TempDir dir;
  DurableFile file;
  ASSERT_EQ(file.Create(dir.Join("records")), 0);
  ASSERT_EQ(file.WriteAt(66, "tail", 4), 0);
  ASSERT_EQ(file.WriteAt(0, "head", 4), 0);
  ASSERT_EQ(file.Sync(), 0);
  EXPECT_EQ(file.Size(), 70);
  char buffer[4];
  ASSERT_EQ(file.ReadAt(66, buffer, 4), 0);
  EXPECT_EQ(std::string(buffer, 4), "tail");
  EXPECT_EQ(file.ReadAt(68, buffer, 4), EIO);  // past the end
}

TEST(DurableFile, ExclusiveLockKeepsOthersOutUntilClosed) {
  testing::TempDir dir;
  ASSERT_EQ(SaveFile(dir.Join("f"), "x").code(), 0);
  DurableFile first;
  DurableFile second;
  ASSERT_EQ(first.Open(dir.Join("f"), DurableFile::Mode::kReadWrite), 0);
  ASSERT_EQ(second.Open(dir.Join("f"), DurableFile::Mode::kRead), 0);
  ASSERT_EQ(first.TakeLock(DurableFile::Lock::kExclusive, false), 0);
  EXPECT_EQ(second.TakeLock(DurableFile::Lock::kShared, false), EWOULDBLOCK);
  first.Close();
  EXPECT_EQ(second.TakeLock(DurableFile::Lock::kShared, false), 0);
}

TEST(DurableFile, KnowsWhenItsPathNamesAnotherFile) {
  testing::TempDir dir;
  ASSERT_EQ(SaveFile(dir.Join("f"), "old").code(), 0);
  DurableFile file;
  ASSERT_EQ(file.Open(dir.Join("f"), DurableFile::Mode::kRead), 0);
  EXPECT_TRUE(file.IsAt(dir.Join("f")));
  ASSERT_EQ(SaveFile(dir.Join("f"), "new").code(), 0);  // replaced by rename
  EXPECT_FALSE(file.IsAt(dir.Join("f")));
  ASSERT_EQ(RemoveFileDurably(dir.Join("f")), 0);
  EXPECT_FALSE(file.IsAt(dir.Join("f")));
}

TEST(DurableFile, IdentityFollowsTheVersionReadAndRemovalIsFinal) {
  testing::TempDir dir;
  const std::string path = dir.Join("MIVUSER.DAT");
  ASSERT_EQ(SaveFile(path, "one").code(), 0);
  std::string bytes;
  FileIdentity first;
  ASSERT_EQ(ReadWholeFileWithIdentity(path, &bytes, &first), 0);
  EXPECT_EQ(bytes, "one");
  EXPECT_EQ(first.size_bytes, 3);
  FileIdentity again;
  ASSERT_EQ(IdentifyFile(path, &again), 0);
  EXPECT_EQ(again, first);

  ASSERT_EQ(SaveFile(path, "three").code(), 0);
  FileIdentity second;
  ASSERT_EQ(ReadWholeFileWithIdentity(path, &bytes, &second), 0);
  EXPECT_NE(second, first);

  EXPECT_EQ(RemoveFileDurably(path), 0);
  EXPECT_EQ(RemoveFileDurably(path), 0);  // already gone counts as removed
  EXPECT_EQ(IdentifyFile(path, &again), ENOENT);
}

}  // namespace
}  // namespace platform::files
