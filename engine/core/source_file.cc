#include "engine/core/source_file.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/os/fatal.h"
#include "platform/os/files.h"

namespace core {
namespace {

std::FILE* source = nullptr;
int64_t position = 0;
int64_t size = 0;

// A source line is read in pieces of at most this many bytes, an engine text's length.
constexpr int kLinePieceBytes = kMaxTextLength;

// Reads and seeks alike are the disk read error of the run-time error report.
[[noreturn]] void SourceError(const char* what) {
  const int code = errno;
  platform::FatalError(std::string("Run-time error 100: disk read error (source file: ") + what +
                       ", errno " + std::to_string(code) + ")");
}

// Learns the size and checks that the file can be read and re-positioned at all, so that a
// directory or a pipe named as the source fails as an open, with its error code, instead of
// failing later in the middle of the run.
bool Probe(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) {
    return false;
  }
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    return false;
  }
  if (end > 0) {
    unsigned char first;
    errno = 0;
    if (std::fread(&first, 1, 1, file) != 1 || std::fseek(file, 0, SEEK_SET) != 0) {
      if (errno == 0) {
        errno = EIO;
      }
      return false;
    }
  }
  size = end;
  return true;
}

}  // namespace

bool OpenSourceFile(std::string_view dos_path) {
  CloseSourceFile();
  std::FILE* file = platform::files::OpenFile(dos_path, "rb");
  if (file == nullptr) {
    return false;
  }
  return AttachSourceFile(file);
}

bool AttachSourceFile(std::FILE* file) {
  CloseSourceFile();
  if (file == nullptr) {
    errno = EINVAL;
    return false;
  }
  if (!Probe(file)) {
    const int code = errno;
    std::fclose(file);
    errno = code;
    return false;
  }
  source = file;
  position = 0;
  return true;
}

void CloseSourceFile() {
  if (source != nullptr) {
    // Opened for reading only: closing cannot lose data, so its result does not matter.
    std::fclose(source);
  }
  source = nullptr;
  position = 0;
  size = 0;
}

bool SourceIsOpen() {
  return source != nullptr;
}

bool SourceAtEnd() {
  return source == nullptr || position >= size;
}

int64_t SourcePosition() {
  return position;
}

int64_t SourceSize() {
  return size;
}

int SourcePercent() {
  if (source == nullptr) {
    return 0;
  }
  if (size <= 0) {
    return 100;
  }
  const int64_t percent = position * 100 / size;
  return static_cast<int>(std::clamp<int64_t>(percent, 0, 100));
}

void SeekSource(int64_t new_position) {
  if (source == nullptr) {
    return;
  }
  if (std::fseek(source, static_cast<long>(new_position), SEEK_SET) != 0) {
    SourceError("seek");
  }
  position = new_position;
}

int ReadSourceBytes(unsigned char* buffer, int count) {
  if (source == nullptr || count <= 0) {
    return 0;
  }
  const size_t read = std::fread(buffer, 1, static_cast<size_t>(count), source);
  if (read < static_cast<size_t>(count)) {
    if (std::ferror(source)) {
      SourceError("read");
    }
    // The file ended before its size said it would: it was cut short while we read it.
    if (position + static_cast<int64_t>(read) < size) {
      size = position + static_cast<int64_t>(read);
    }
  }
  position += static_cast<int64_t>(read);
  return static_cast<int>(read);
}

Text ReadSourceLine() {
  unsigned char piece[kLinePieceBytes];
  const int64_t start = SourcePosition();
  const int count = ReadSourceBytes(piece, kLinePieceBytes);
  for (int i = 0; i + 1 < count; ++i) {
    if (piece[i] == '\r' && piece[i + 1] == '\n') {
      SeekSource(start + i + 2);
      return Text(std::string_view(reinterpret_cast<const char*>(piece), i));
    }
  }
  return Text(std::string_view(reinterpret_cast<const char*>(piece), count));
}

}  // namespace core
