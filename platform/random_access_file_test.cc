#include "platform/random_access_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace platform::files {
namespace {

namespace fs = std::filesystem;

// Bytes that differ from one offset to the next, so a copy from the wrong place shows.
std::string Pattern(size_t size, char salt = 0) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 7 + i / 251 + salt) & 0xFF);
  }
  return bytes;
}

// Writes in place (same inode, no truncation first), as a rewrite under an open reader does.
void Overwrite(const std::string& path, const std::string& bytes) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// What ReadAt gives, as a string of the bytes that came; "error" when it failed.
std::string Read(RandomAccessFile& file, int64_t offset, size_t size) {
  std::vector<unsigned char> buffer(size);
  const ssize_t n = file.ReadAt(offset, buffer.data(), size);
  if (n < 0) {
    return "error";
  }
  return std::string(buffer.begin(), buffer.begin() + n);
}

using Access = RandomAccessFile::Access;

// Most behaviour is the same for both ways of reading; those tests run once for each.
class RandomAccessFileTest : public ::testing::TestWithParam<Access> {
 protected:
  std::string Path(const std::string& name) const { return dir_.Join(name); }
  int Open(RandomAccessFile& file, const std::string& path) { return file.Open(path, GetParam()); }

  testing::TempDir dir_;
};

INSTANTIATE_TEST_SUITE_P(BothWays, RandomAccessFileTest,
                         ::testing::Values(Access::kRead, Access::kMapped),
                         [](const ::testing::TestParamInfo<Access>& param) {
                           return param.param == Access::kRead ? "Read" : "Mapped";
                         });

using RandomAccessFileMappedTest = RandomAccessFileTest;
INSTANTIATE_TEST_SUITE_P(Mapped, RandomAccessFileMappedTest, ::testing::Values(Access::kMapped),
                         [](const ::testing::TestParamInfo<Access>&) { return "Mapped"; });

TEST_P(RandomAccessFileTest, ReadsAsPreadOfTheWholeFileWould) {
  const std::string bytes = Pattern(10000);
  WriteFile(Path("data.bin"), bytes);
  RandomAccessFile file;
  ASSERT_EQ(Open(file, Path("data.bin")), 0);
  EXPECT_EQ(file.size_at_open(), 10000);
  struct Case {
    int64_t offset;
    size_t size;
    size_t expected_count;
  };
  const Case kCases[] = {
      {0, 1024, 1024},     // a whole block
      {4095, 2, 2},        // across a page boundary
      {8976, 1024, 1024},  // the last whole block
      {9000, 1024, 1000},  // a short block at the end
      {9999, 1024, 1},     // the last byte
      {10000, 1024, 0},    // at the end
      {20000, 1024, 0},    // beyond it
      {100, 0, 0},         // nothing asked for
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(Read(file, c.offset, c.size),
              bytes.substr(std::min<size_t>(c.offset, bytes.size()), c.expected_count));
  }
}

TEST_P(RandomAccessFileTest, AnEmptyFileOpensAndGivesNothing) {
  WriteFile(Path("empty.bin"), "");
  RandomAccessFile file;
  ASSERT_EQ(Open(file, Path("empty.bin")), 0);
  EXPECT_TRUE(file.is_open());
  EXPECT_EQ(file.size_at_open(), 0);
  EXPECT_EQ(Read(file, 0, 1024), "");
}

TEST_P(RandomAccessFileTest, OpenFailuresGiveTheErrorCodeAndLeaveNothingOpen) {
  fs::create_directories(Path("folder.bin"));
  struct Case {
    const char* name;
    int expected;
  };
  const Case kCases[] = {
      {"missing.bin", ENOENT},
      {"folder.bin", EISDIR},  // opens for reading on this system, but is no file
      {"", ENOENT},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RandomAccessFile file;
    EXPECT_EQ(Open(file, std::string(c.name).empty() ? std::string() : Path(c.name)), c.expected);
    EXPECT_FALSE(file.is_open());
  }
}

TEST_P(RandomAccessFileTest, PathsHaveDosSemantics) {
  fs::create_directories(Path("Dict"));
  WriteFile(Path("Dict/lor.dic"), "abc");
  RandomAccessFile file;
  ASSERT_EQ(Open(file, dir_.path() + "\\DICT\\LOR.DIC"), 0);
  EXPECT_EQ(Read(file, 0, 10), "abc");
}

TEST_P(RandomAccessFileTest, AFileRewrittenInPlaceShowsItsNewBytes) {
  WriteFile(Path("data.bin"), Pattern(5000));
  RandomAccessFile file;
  ASSERT_EQ(Open(file, Path("data.bin")), 0);
  ASSERT_EQ(Read(file, 0, 5000), Pattern(5000));
  Overwrite(Path("data.bin"), Pattern(5000, 1));
  EXPECT_EQ(Read(file, 0, 5000), Pattern(5000, 1));
}

TEST_P(RandomAccessFileTest, AFileThatHasGrownShowsTheBytesBeyondItsOpenSize) {
  const std::string grown = Pattern(6000);
  WriteFile(Path("data.bin"), grown.substr(0, 5000));
  RandomAccessFile file;
  ASSERT_EQ(Open(file, Path("data.bin")), 0);
  WriteFile(Path("data.bin"), grown);
  EXPECT_EQ(file.size_at_open(), 5000);
  EXPECT_EQ(Read(file, 4500, 1024), grown.substr(4500, 1024));  // across the old end
  EXPECT_EQ(Read(file, 5500, 1024), grown.substr(5500));        // wholly beyond it
}

// Read with pread(), a file cut short gives exactly what is left of it. Mapped, the pages beyond
// the new end fault (SIGBUS) when touched, and the copy reads what is left of the file instead
// of ending the process; the rest of the page that holds the new end shows zeros.
TEST_P(RandomAccessFileTest, AFileCutShortGivesWhatIsLeftOfIt) {
  const std::string bytes = Pattern(3 * 4096 + 100);
  WriteFile(Path("data.bin"), bytes);
  RandomAccessFile file;
  ASSERT_EQ(Open(file, Path("data.bin")), 0);
  fs::resize_file(Path("data.bin"), 5000);
  struct Case {
    int64_t offset;
    size_t size;
    std::string expected;
  };
  const std::string across_the_end = GetParam() == Access::kRead
                                         ? bytes.substr(4500, 500)
                                         : bytes.substr(4500, 500) + std::string(524, '\0');
  const Case kCases[] = {
      {0, 1024, bytes.substr(0, 1024)},      // a page still backed by the file
      {4500, 1024, across_the_end},          // across the new end
      {8192, 1024, ""},                      // a page wholly beyond it
      {3 * 4096, 1024, ""},                  // the old last page
      {4000, 200, bytes.substr(4000, 200)},  // backed again after the faults
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(Read(file, c.offset, c.size), c.expected);
  }
}

// Whether a child process ended otherwise than by returning 0: killed by the signal under the
// default disposition, or ended by the report of a sanitizer that handles SIGBUS itself.
bool EndedAbnormally(int status) {
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A bus error that is not a copy's goes on to the disposition that was there before, which
// ends the process.
TEST_P(RandomAccessFileMappedTest, OtherBusErrorsStillEndTheProcess) {
  WriteFile(Path("data.bin"), Pattern(3 * 4096));
  WriteFile(Path("other.bin"), Pattern(3 * 4096));
  EXPECT_EXIT(
      {
        RandomAccessFile file;
        if (Open(file, Path("data.bin")) != 0) {
          _exit(1);
        }
        const int fd = open(Path("other.bin").c_str(), O_RDONLY);
        auto* other = static_cast<volatile const unsigned char*>(
            mmap(nullptr, 3 * 4096, PROT_READ, MAP_SHARED, fd, 0));
        fs::resize_file(Path("other.bin"), 0);
        (void)other[8192];  // the page is gone: this faults
        _exit(0);
      },
      EndedAbnormally, "");
}

}  // namespace
}  // namespace platform::files
