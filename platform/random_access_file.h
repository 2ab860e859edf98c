// A file read by position, for a reader that takes many small blocks out of one large file.
// Two ways to read it, chosen at open:
//   - kRead: each ReadAt is one pread() (one system call, no seek);
//   - kMapped: the file is mapped read-only at open and a ReadAt copies out of the mapping,
//     with no system call at all. Every page copied from stays resident in the process, so
//     this suits files whose size may count towards the process's resident memory.
// Either way, ReadAt gives the bytes that pread() gives at that moment, also when the file is
// rewritten in place under an open reader (the mapping shares the system's cache) or has grown
// (bytes beyond the size mapped at open are read with pread()). A mapped file cut short under
// an open reader reads nothing from the pages wholly beyond its new end (they fault, SIGBUS,
// and are read with pread() instead); the rest of the page that holds the new end reads as
// zeros, as the system maps it.
//
// The first mapped Open installs a SIGBUS handler that passes every fault outside a copy on to
// the disposition that was there before. One thread at a time may read the files of a process.
#ifndef PLATFORM_RANDOM_ACCESS_FILE_H_
#define PLATFORM_RANDOM_ACCESS_FILE_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::files {

class RandomAccessFile {
 public:
  enum class Access { kRead, kMapped };

  RandomAccessFile() = default;
  RandomAccessFile(const RandomAccessFile&) = delete;
  RandomAccessFile& operator=(const RandomAccessFile&) = delete;
  ~RandomAccessFile() { Close(); }

  // Opens `dos_path` (DOS semantics, as OpenFile) for reading, and with kMapped maps all of it.
  // Returns 0, or the errno of the failure with nothing left open; a directory gives EISDIR. An
  // empty file opens without a mapping. An open file is closed first.
  int Open(std::string_view dos_path, Access access);
  void Close();
  bool is_open() const { return fd_ >= 0; }
  // The file's size when it was opened.
  int64_t size_at_open() const { return size_; }

  // Copies up to `size` bytes starting at byte `offset` into `buffer` and returns how many there
  // were (fewer at the end of the file, 0 from the end on). Returns -1 with errno set when the
  // system fails to read. REQUIRES: is_open(), offset >= 0.
  ssize_t ReadAt(int64_t offset, unsigned char* buffer, size_t size) const;

 private:
  ssize_t ReadFromFile(int64_t offset, unsigned char* buffer, size_t size) const;

  int fd_ = -1;
  int64_t size_ = 0;
  const unsigned char* map_ = nullptr;  // size_ bytes with kMapped; else nullptr
};

}  // namespace platform::files

#endif  // PLATFORM_RANDOM_ACCESS_FILE_H_
