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
  EXPECT_EQ(file.Open(dir.Join("BREVODIC.DAT"), DurableFile::Mode::kReadWrite).code(), ENOENT);
  EXPECT_EQ(IdentifyFile(dir.Join("BREVODIC.DAT")).status().code(), ENOENT);
  EXPECT_EQ(file.Open(dir.path(), DurableFile::Mode::kRead).code(), EISDIR);
}

TEST(DurableFile, WritesAndReadsAtPositions) {
  testing::TempDir dir;
  DurableFile file;
  ASSERT_EQ(file.Create(dir.Join("records")).code(), 0);
  ASSERT_EQ(file.WriteAt(66, "tail", 4).code(), 0);
  ASSERT_EQ(file.WriteAt(0, "head", 4).code(), 0);
  ASSERT_EQ(file.Sync().code(), 0);
  EXPECT_EQ(*file.Size(), 70);
  char buffer[4];
  ASSERT_EQ(file.ReadAt(66, buffer, 4).code(), 0);
  EXPECT_EQ(std::string(buffer, 4), "tail");
  const Status past_the_end = file.ReadAt(68, buffer, 4);
  EXPECT_EQ(past_the_end.code(), EIO);
  EXPECT_EQ(past_the_end.message(),
            Status::FileError("cannot read", dir.Join("records"), EIO).message())
      << "the message names the file that was opened";
}

TEST(DurableFile, ExclusiveLockKeepsOthersOutUntilClosed) {
  testing::TempDir dir;
  ASSERT_EQ(SaveFile(dir.Join("f"), "x").code(), 0);
  DurableFile first;
  DurableFile second;
  ASSERT_EQ(first.Open(dir.Join("f"), DurableFile::Mode::kReadWrite).code(), 0);
  ASSERT_EQ(second.Open(dir.Join("f"), DurableFile::Mode::kRead).code(), 0);
  ASSERT_EQ(first.TakeLock(DurableFile::Lock::kExclusive, false).code(), 0);
  EXPECT_EQ(second.TakeLock(DurableFile::Lock::kShared, false).code(), EWOULDBLOCK);
  first.Close();
  EXPECT_EQ(second.TakeLock(DurableFile::Lock::kShared, false).code(), 0);
}

TEST(DurableFile, KnowsWhenItsPathNamesAnotherFile) {
  testing::TempDir dir;
  ASSERT_EQ(SaveFile(dir.Join("f"), "old").code(), 0);
  DurableFile file;
  ASSERT_EQ(file.Open(dir.Join("f"), DurableFile::Mode::kRead).code(), 0);
  EXPECT_TRUE(file.IsAt(dir.Join("f")));
  ASSERT_EQ(SaveFile(dir.Join("f"), "new").code(), 0);  // replaced by rename
  EXPECT_FALSE(file.IsAt(dir.Join("f")));
  ASSERT_EQ(RemoveFileDurably(dir.Join("f")).code(), 0);
  EXPECT_FALSE(file.IsAt(dir.Join("f")));
}

TEST(DurableFile, IdentityFollowsTheVersionReadAndRemovalIsFinal) {
  testing::TempDir dir;
  const std::string path = dir.Join("MIVUSER.DAT");
  ASSERT_EQ(SaveFile(path, "one").code(), 0);
  std::string bytes;
  FileIdentity first;
  ASSERT_EQ(ReadWholeFileWithIdentity(path, &bytes, &first).code(), 0);
  EXPECT_EQ(bytes, "one");
  EXPECT_EQ(first.size_bytes, 3);
  const Result<FileIdentity> again = IdentifyFile(path);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, first);

  ASSERT_EQ(SaveFile(path, "three").code(), 0);
  FileIdentity second;
  ASSERT_EQ(ReadWholeFileWithIdentity(path, &bytes, &second).code(), 0);
  EXPECT_NE(second, first);

  EXPECT_EQ(RemoveFileDurably(path).code(), 0);
  EXPECT_EQ(RemoveFileDurably(path).code(), 0);  // already gone counts as removed
  EXPECT_EQ(IdentifyFile(path).status().code(), ENOENT);
}

}  // namespace
}  // namespace platform::files
