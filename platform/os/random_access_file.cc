#include "platform/os/random_access_file.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os/files.h"

namespace platform::files {
namespace {

// The copy out of a mapping in progress. A page of a mapping that the file no longer backs (the
// file was cut short after it was mapped) raises SIGBUS when touched; inside this range the
// handler resumes the copier, which then reads the file instead.
struct GuardedCopy {
  const unsigned char* begin;
  const unsigned char* end;
  sigjmp_buf resume;
};

GuardedCopy* volatile active_copy = nullptr;
struct sigaction previous_bus_action;
bool bus_handler_installed = false;

void OnBusError(int signal_number, siginfo_t* info, void* context) {
  GuardedCopy* const copy = active_copy;
  const auto* address = static_cast<const unsigned char*>(info->si_addr);
  if (copy != nullptr && address >= copy->begin && address < copy->end) {
    active_copy = nullptr;
    siglongjmp(copy->resume, 1);
  }
  // Not a fault of ours: it belongs to whoever handled SIGBUS before.
  if ((previous_bus_action.sa_flags & SA_SIGINFO) != 0) {
    previous_bus_action.sa_sigaction(signal_number, info, context);
    return;
  }
  if (previous_bus_action.sa_handler != SIG_DFL && previous_bus_action.sa_handler != SIG_IGN) {
    previous_bus_action.sa_handler(signal_number);
    return;
  }
  // With the old disposition back, the faulting instruction runs again and the fault ends the
  // process as it would have without us.
  sigaction(SIGBUS, &previous_bus_action, nullptr);
}

void InstallBusHandler() {
  if (bus_handler_installed) {
    return;
  }
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = OnBusError;
  // SA_NODEFER: the handler leaves by siglongjmp, and SIGBUS must not stay blocked after it,
  // since sigsetjmp(…, 0) does not restore the signal mask (saving it would cost a system call
  // per copy).
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGBUS, &action, &previous_bus_action) == 0) {
    bus_handler_installed = true;
  }
}

// to[i] = from[i] ^ mask for the `size` bytes. Apart from CopyFromMapping, since a function that
// calls sigsetjmp keeps its values in memory rather than registers, which would slow the loop.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void CopyToggled(const unsigned char* from, unsigned char* to, size_t size, unsigned char mask) {
  for (size_t i = 0; i < size; ++i) {
    to[i] = from[i] ^ mask;
  }
}

// Copies `size` bytes from the mapping, each XOR-ed with `mask`; false when a page of them is no
// longer backed by the file (what was copied up to there is then in `to`).
bool CopyFromMapping(const unsigned char* from, unsigned char* to, size_t size,
                     unsigned char mask) {
  if (size == 0) {
    return true;  // `to` may be no buffer at all, which memcpy must not be handed
  }
  GuardedCopy copy;
  copy.begin = from;
  copy.end = from + size;
  if (sigsetjmp(copy.resume, 0) != 0) {
    return false;
  }
  active_copy = &copy;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (mask == 0) {
    std::memcpy(to, from, size);
  } else {
    CopyToggled(from, to, size, mask);
  }
  std::atomic_signal_fence(std::memory_order_seq_cst);
  active_copy = nullptr;
  return true;
}

}  // namespace

Status RandomAccessFile::Open(std::string_view dos_path, Access access, int windows) {
  Close();
  const std::string path = ResolveDosPath(dos_path);
  if (path.empty()) {
    return Status::FileError("cannot open", dos_path, ENOENT);
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return Status::FileError("cannot open", dos_path, errno);
  }
  struct stat status;
  if (fstat(fd, &status) != 0) {
    const int error = errno;
    close(fd);
    return Status::FileError("cannot open", dos_path, error);
  }
  // A directory opens for reading on this system but gives no bytes and a meaningless size.
  if (S_ISDIR(status.st_mode)) {
    close(fd);
    return Status::FileError("cannot open", dos_path, EISDIR);
  }
  const int64_t size = status.st_size;
  const unsigned char* map = nullptr;
  if (access == Access::kMapped && size > 0) {
    void* address = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
      const int error = errno;
      close(fd);
      return Status::FileError("cannot open", dos_path, error);
    }
    map = static_cast<const unsigned char*>(address);
    InstallBusHandler();
  }
  fd_ = fd;
  size_ = size;
  map_ = map;
  if (access == Access::kMappedWindows && size > 0) {
    InstallBusHandler();
    windows_.assign(static_cast<size_t>(std::clamp(windows, 1, int{INT16_MAX})), Window{});
    window_slot_.assign(static_cast<size_t>((size - 1) / kWindowBytes + 1), -1);
  }
  return Status::Ok();
}

void RandomAccessFile::Close() {
  if (map_ != nullptr) {
    munmap(const_cast<unsigned char*>(map_), static_cast<size_t>(size_));
  }
  for (const Window& window : windows_) {
    if (window.number >= 0) {
      munmap(const_cast<unsigned char*>(window.map), window.length);
    }
  }
  windows_.clear();
  window_slot_.clear();
  newest_ = -1;
  oldest_ = -1;
  slots_used_ = 0;
  windows_mapped_ = 0;
  if (fd_ >= 0) {
    close(fd_);
  }
  fd_ = -1;
  size_ = 0;
  map_ = nullptr;
}

ssize_t RandomAccessFile::ReadToggledAt(int64_t offset, unsigned char* buffer, size_t size,
                                        unsigned char mask) {
  if (map_ != nullptr) {
    return CopyOut(map_, 0, offset, buffer, size, mask);
  }
  // A read that starts beyond the size at open, or is too long for one window, goes to the file.
  if (!windows_.empty() && offset < size_ && static_cast<int64_t>(size) <= kWindowOverlapBytes) {
    int64_t map_offset = 0;
    if (const unsigned char* map = MappingAt(offset, &map_offset)) {
      return CopyOut(map, map_offset, offset, buffer, size, mask);
    }
  }
  return ReadFromFile(offset, buffer, size, mask);
}

const unsigned char* RandomAccessFile::MappingAt(int64_t offset, int64_t* map_offset) {
  const int64_t number = offset / kWindowBytes;
  *map_offset = number * kWindowBytes;
  int16_t& slot = window_slot_[static_cast<size_t>(number)];
  if (slot >= 0) {
    MoveToFront(slot);
    return windows_[static_cast<size_t>(slot)].map;
  }
  // A slot never used yet if there is one, else the one read from least recently.
  const int16_t victim = slots_used_ < static_cast<int>(windows_.size()) ? slots_used_++ : oldest_;
  Window& window = windows_[static_cast<size_t>(victim)];
  // The last window of the file may be shorter; a window that takes a longer one's place keeps
  // its length, the part beyond the end of the file never being read.
  size_t length = static_cast<size_t>(
      std::min(kWindowBytes + kWindowOverlapBytes, size_ - number * kWindowBytes));
  const off_t file_offset = static_cast<off_t>(number * kWindowBytes);
  void* address;
  if (window.number >= 0 && window.length >= length) {
    // The new window takes the old one's place in one call: MAP_FIXED replaces its pages.
    window_slot_[static_cast<size_t>(window.number)] = -1;
    length = window.length;
    address = mmap(const_cast<unsigned char*>(window.map), length, PROT_READ,
                   MAP_SHARED | MAP_FIXED, fd_, file_offset);
    if (address == MAP_FAILED) {
      munmap(const_cast<unsigned char*>(window.map), length);  // the old pages may be left
    }
  } else {
    if (window.number >= 0) {
      window_slot_[static_cast<size_t>(window.number)] = -1;
      munmap(const_cast<unsigned char*>(window.map), window.length);
    }
    address = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, file_offset);
  }
  window.number = -1;
  window.map = nullptr;
  window.length = 0;
  // The slot goes to the front of the list even when it maps nothing now: it is then the one
  // tried again last, and it stays in the list, which holds every slot once used.
  MoveToFront(victim);
  if (address == MAP_FAILED) {
    return nullptr;
  }
  window.number = number;
  window.map = static_cast<const unsigned char*>(address);
  window.length = length;
  slot = victim;
  ++windows_mapped_;
  return window.map;
}

void RandomAccessFile::MoveToFront(int16_t slot) {
  if (slot == newest_) {
    return;
  }
  Window& window = windows_[static_cast<size_t>(slot)];
  // Out of the list, where it stands (a slot used for the first time stands nowhere yet).
  if (window.newer >= 0) {
    windows_[static_cast<size_t>(window.newer)].older = window.older;
  }
  if (window.older >= 0) {
    windows_[static_cast<size_t>(window.older)].newer = window.newer;
  }
  if (oldest_ == slot) {
    oldest_ = window.newer;
  }
  // In at the front.
  window.newer = -1;
  window.older = newest_;
  if (newest_ >= 0) {
    windows_[static_cast<size_t>(newest_)].newer = slot;
  }
  newest_ = slot;
  if (oldest_ < 0) {
    oldest_ = slot;
  }
}

// Copies from `map`, a mapping of the file from byte `map_offset` on that holds every byte of
// the read below the size at open. Bytes beyond that size come from the file, which may have
// grown; a page that faults makes the whole read go to the file.
ssize_t RandomAccessFile::CopyOut(const unsigned char* map, int64_t map_offset, int64_t offset,
                                  unsigned char* buffer, size_t size, unsigned char mask) const {
  size_t copied = 0;
  if (offset < size_) {
    const size_t mapped = static_cast<size_t>(std::min<int64_t>(size_ - offset, size));
    if (!CopyFromMapping(map + (offset - map_offset), buffer, mapped, mask)) {
      return ReadFromFile(offset, buffer, size, mask);
    }
    copied = mapped;
  }
  if (copied < size) {
    // The file may have grown since it was mapped; at its end this reads nothing.
    const ssize_t more =
        ReadFromFile(offset + static_cast<int64_t>(copied), buffer + copied, size - copied, mask);
    if (more < 0) {
      return -1;
    }
    copied += static_cast<size_t>(more);
  }
  return static_cast<ssize_t>(copied);
}

ssize_t RandomAccessFile::ReadFromFile(int64_t offset, unsigned char* buffer, size_t size,
                                       unsigned char mask) const {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd_, buffer + done, size - done,
                            static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return -1;
    }
    if (n == 0) {
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (mask != 0) {
    for (size_t i = 0; i < done; ++i) {
      buffer[i] ^= mask;
    }
  }
  return static_cast<ssize_t>(done);
}

}  // namespace platform::files
