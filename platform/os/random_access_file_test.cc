#include "platform/os/random_access_file.h"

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

// What ReadAt gives, as a string of the bytes that came; "error" when it failed. Every read is
// made once more with ReadToggledAt, which must give the same bytes, each XOR-ed with the mask.
std::string Read(RandomAccessFile& file, int64_t offset, size_t size) {
  constexpr unsigned char kMask = 0xB5;
  std::vector<unsigned char> buffer(size);
  const ssize_t n = file.ReadAt(offset, buffer.data(), size);
  std::vector<unsigned char> toggled(size);
  EXPECT_EQ(file.ReadToggledAt(offset, toggled.data(), size, kMask), n);
  if (n < 0) {
    return "error";
  }
  for (unsigned char& byte : toggled) {
    byte ^= kMask;
  }
  const std::string bytes(buffer.begin(), buffer.begin() + n);
  EXPECT_EQ(std::string(toggled.begin(), toggled.begin() + n), bytes);
  return bytes;
}

using Access = RandomAccessFile::Access;

constexpr int64_t kWindow = RandomAccessFile::kWindowBytes;
constexpr int64_t kOverlap = RandomAccessFile::kWindowOverlapBytes;

std::string NameOf(const ::testing::TestParamInfo<Access>& param) {
  switch (param.param) {
    case Access::kRead:
      return "Read";
    case Access::kMapped:
      return "Mapped";
    case Access::kMappedWindows:
      return "MappedWindows";
  }
  return "";
}

// Most behaviour is the same for every way of reading; those tests run once for each. Mapped a
// window at a time, a file gets a single window here, so every read outside it maps anew.
class RandomAccessFileTest : public ::testing::TestWithParam<Access> {
 protected:
  std::string Path(const std::string& name) const { return dir_.Join(name); }
  int Open(RandomAccessFile& file, const std::string& path) {
    return file.Open(path, GetParam(), 1).code();
  }

  testing::TempDir dir_;
};

INSTANTIATE_TEST_SUITE_P(EveryWay, RandomAccessFileTest,
                         ::testing::Values(Access::kRead, Access::kMapped, Access::kMappedWindows),
                         NameOf);

using RandomAccessFileMappedTest = RandomAccessFileTest;
INSTANTIATE_TEST_SUITE_P(Mapped, RandomAccessFileMappedTest,
                         ::testing::Values(Access::kMapped, Access::kMappedWindows), NameOf);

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
      {50, 9000, 9000},    // longer than a window overlaps its neighbour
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

// The resident size in bytes of this process's mappings of `path`, from /proc/self/smaps.
int64_t ResidentBytesOf(const std::string& path) {
  std::ifstream smaps("/proc/self/smaps");
  const std::string wanted = " " + fs::canonical(path).string();
  std::string line;
  bool in_mapping = false;
  int64_t total = 0;
  while (std::getline(smaps, line)) {
    const size_t colon = line.find(':');
    const size_t blank = line.find(' ');
    if (blank != std::string::npos && (colon == std::string::npos || colon > blank)) {
      // A mapping's header line: "start-end perms offset dev inode path".
      in_mapping = line.size() >= wanted.size() &&
                   line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0;
    } else if (in_mapping && line.rfind("Rss:", 0) == 0) {
      total += std::stoll(line.substr(4)) * 1024;
    }
  }
  return total;
}

class RandomAccessFileWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(path_, bytes_); }
  std::string Expected(int64_t offset, size_t size) const {
    return bytes_.substr(std::min(static_cast<size_t>(offset), bytes_.size()), size);
  }

  testing::TempDir dir_;
  const std::string path_ = dir_.Join("data.bin");
  const std::string bytes_ = Pattern(static_cast<size_t>(10 * kWindow + 5000));  // 11 windows
};

TEST_F(RandomAccessFileWindowsTest, AReadMapsItsWindowInPlaceOfTheLeastRecentlyUsed) {
  RandomAccessFile file;
  ASSERT_EQ(file.Open(path_, Access::kMappedWindows, 3).code(), 0);
  struct Case {
    int window;
    int64_t expected_mapped;  // windows mapped so far
  };
  const Case kCases[] = {
      {1, 1},  {2, 2}, {3, 3},  // three fit
      {1, 3},                   // still mapped: window 2 is now the least recently used
      {4, 4},                   // in place of window 2
      {3, 4},  {1, 4},          // both still mapped
      {2, 5},                   // in place of window 4
      {4, 6},                   // in place of window 3
      {10, 7},                  // the last window, shorter than the others, in place of window 1
      {2, 7},  {4, 7},          // the short window is now the least recently used
      {0, 8},                   // a whole window where the short one was
      {10, 9},                  // the short window where window 2 was
      {0, 9},  {4, 9}, {10, 9},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.window);
    const int64_t offset = c.window * kWindow + 100;
    EXPECT_EQ(Read(file, offset, 1024), Expected(offset, 1024));
    EXPECT_EQ(file.windows_mapped(), c.expected_mapped);
  }
}

TEST_F(RandomAccessFileWindowsTest, AWindowHoldsEveryReadThatStartsInIt) {
  RandomAccessFile file;
  ASSERT_EQ(file.Open(path_, Access::kMappedWindows, 1).code(), 0);
  struct Case {
    int64_t offset;
    size_t size;
    int64_t expected_mapped;
  };
  const Case kCases[] = {
      {kWindow - 1, 1024, 1},                               // window 0, into window 1's bytes
      {kWindow - 1, static_cast<size_t>(kOverlap), 1},      // as far as the overlap reaches
      {kWindow, 1024, 2},                                   // window 1
      {kWindow - 1, static_cast<size_t>(kOverlap) + 1, 2},  // too long: read, nothing mapped
      {10 * kWindow + 4000, 1024, 3},                       // the end of the file
      {11 * kWindow, 1024, 3},                              // beyond it
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(Read(file, c.offset, c.size), Expected(c.offset, c.size));
    EXPECT_EQ(file.windows_mapped(), c.expected_mapped);
  }
}

TEST_F(RandomAccessFileWindowsTest, OnlyTheMappedWindowsAreResident) {
  RandomAccessFile file;
  ASSERT_EQ(file.Open(path_, Access::kMappedWindows, 2).code(), 0);
  for (int64_t offset = 0; offset + 1024 <= static_cast<int64_t>(bytes_.size()); offset += 1000) {
    ASSERT_EQ(Read(file, offset, 1024), Expected(offset, 1024)) << offset;
    ASSERT_LE(ResidentBytesOf(path_), 2 * (kWindow + kOverlap)) << offset;
  }
  EXPECT_EQ(file.windows_mapped(), 11);
  file.Close();
  EXPECT_EQ(ResidentBytesOf(path_), 0);

  RandomAccessFile whole;
  ASSERT_EQ(whole.Open(path_, Access::kMapped).code(), 0);
  for (int64_t offset = 0; offset < static_cast<int64_t>(bytes_.size()); offset += 4096) {
    ASSERT_EQ(Read(whole, offset, 1), Expected(offset, 1));
  }
  EXPECT_GT(ResidentBytesOf(path_), 2 * (kWindow + kOverlap)) << "the whole file is resident";
}

}  // namespace
}  // namespace platform::files
