// A file read by position, for a reader that takes many small blocks out of one large file.
// Three ways to read it, chosen at open:
//   - kRead: each ReadAt is one pread() (one system call, no seek);
//   - kMapped: the file is mapped read-only at open and a ReadAt copies out of the mapping,
//     with no system call at all. Every page copied from stays resident in the process, so
//     this suits files whose size may count towards the process's resident memory;
//   - kMappedWindows: the file is mapped a window of kWindowBytes at a time, at most a given
//     number of windows at once; a ReadAt copies out of its window, mapping it first when it is
//     not mapped, in place of the window read from least recently. The file's pages resident in
//     the process are then at most those of the windows mapped, however much of the file is
//     read, and a read costs a system call only when its window is not mapped.
// Each way, ReadAt gives the bytes that pread() gives at that moment, also when the file is
// rewritten in place under an open reader (a mapping shares the system's cache) or has grown
// (bytes beyond the size mapped at open are read with pread()). A mapped file cut short under
// an open reader reads nothing from the pages wholly beyond its new end (they fault, SIGBUS,
// and are read with pread() instead); the rest of the page that holds the new end reads as
// zeros, as the system maps it.
//
// The first mapped Open installs a SIGBUS handler that passes every fault outside a copy on to
// the disposition that was there before. One thread at a time may read the files of a process.
#ifndef PLATFORM_OS_RANDOM_ACCESS_FILE_H_
#define PLATFORM_OS_RANDOM_ACCESS_FILE_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform::files {

class RandomAccessFile {
 public:
  enum class Access { kRead, kMapped, kMappedWindows };

  // Window n maps the file from byte n * kWindowBytes on, kWindowBytes and one page more, so
  // that a read of up to kWindowOverlapBytes that starts in it lies wholly inside it.
  static constexpr int64_t kWindowBytes = 16 * 1024;
  static constexpr int64_t kWindowOverlapBytes = 4096;

  RandomAccessFile() = default;
  RandomAccessFile(const RandomAccessFile&) = delete;
  RandomAccessFile& operator=(const RandomAccessFile&) = delete;
  ~RandomAccessFile() { Close(); }

  // Opens `dos_path` (DOS semantics, as OpenFile) for reading, and with kMapped maps all of it.
  // `windows` is the most windows kMappedWindows maps at once (at least 1). A failure ("cannot
  // open PATH: reason", `dos_path` as given) leaves nothing open; a directory gives EISDIR. An
  // empty file opens without a mapping. An open file is closed first.
  Status Open(std::string_view dos_path, Access access, int windows = 1);
  void Close();
  bool is_open() const { return fd_ >= 0; }
  // The file's size when it was opened.
  int64_t size_at_open() const { return size_; }

  // Copies up to `size` bytes starting at byte `offset` into `buffer` and returns how many there
  // were (fewer at the end of the file, 0 from the end on). Returns -1 with errno set when the
  // system fails to read. REQUIRES: is_open(), offset >= 0.
  ssize_t ReadAt(int64_t offset, unsigned char* buffer, size_t size) {
    return ReadToggledAt(offset, buffer, size, 0);
  }
  // ReadAt with every byte XOR-ed with `mask` on its way into `buffer`, so that a file stored
  // scrambled is read and unscrambled in one pass. A mask of 0 is ReadAt.
  ssize_t ReadToggledAt(int64_t offset, unsigned char* buffer, size_t size, unsigned char mask);

  // How many times kMappedWindows has mapped a window since the file was opened.
  int64_t windows_mapped() const { return windows_mapped_; }

 private:
  struct Window {
    int64_t number = -1;  // -1: the slot maps nothing
    const unsigned char* map = nullptr;
    size_t length = 0;
    int16_t newer = -1;  // the slots in order of use, most recent first: -1 ends the list
    int16_t older = -1;
  };

  // The window that holds the byte at `offset` (< size_), mapped first when it is not;
  // nullptr when the system refuses the mapping. `*map_offset` is the file offset of its first
  // byte.
  const unsigned char* MappingAt(int64_t offset, int64_t* map_offset);
  ssize_t CopyOut(const unsigned char* map, int64_t map_offset, int64_t offset,
                  unsigned char* buffer, size_t size, unsigned char mask) const;
  ssize_t ReadFromFile(int64_t offset, unsigned char* buffer, size_t size,
                       unsigned char mask) const;
  void MoveToFront(int16_t slot);

  int fd_ = -1;
  int64_t size_ = 0;
  const unsigned char* map_ = nullptr;  // size_ bytes with kMapped; else nullptr
  std::vector<Window> windows_;         // the slots, with kMappedWindows only
  std::vector<int16_t> window_slot_;    // per window number of the file: its slot, or -1
  int16_t newest_ = -1;                 // the slot read from most recently; -1: none yet
  int16_t oldest_ = -1;
  int16_t slots_used_ = 0;
  int64_t windows_mapped_ = 0;
};

}  // namespace platform::files

#endif  // PLATFORM_OS_RANDOM_ACCESS_FILE_H_
