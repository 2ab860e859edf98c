#include "engine/lexicon/main_dictionary.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/driver/report.h"
#include "engine/driver/run_state.h"
#include "engine/lexicon/entry_text.h"
#include "platform/fatal.h"
#include "platform/files.h"

namespace lexicon {
namespace {

constexpr int kBlockSize = 1024;
constexpr int kRecordsPerBlock = kBlockSize / kIndexRecordSize;
// An index block serves records f to f + 119 only, and a text block lines that start at least
// 256 bytes before its end, so that a whole line of 255 bytes always lies inside the block.
constexpr int kRecordMargin = 8;
constexpr int kLineMargin = 256;
constexpr int kMaxLineLength = driver::kMaxTextLength;
constexpr int kRecentKeySlots = 512;

struct IndexRecord {
  int32_t line_offset;
  int32_t key_hash;
};

struct RecentKey {
  int32_t key_hash;
  int32_t first_record;  // -1: the key was looked up and not found
};

// Everything the reader keeps between calls; a default-constructed value is the start state.
struct Reader {
  std::FILE* text_file = nullptr;
  std::FILE* index_file = nullptr;
  int32_t record_count = 0;

  unsigned char index_block[kBlockSize] = {};
  int64_t index_block_first_record = -1;  // -1: empty
  unsigned char text_block[kBlockSize] = {};
  int64_t text_block_offset = -1;  // file offset of text_block[0]; -1: empty

  int64_t next_record = -1;
  int32_t current_hash = 0;

  RecentKey recent_keys[kRecentKeySlots] = {};
  int recent_head = 0;  // the next slot to write
  int recent_tail = 0;  // the oldest live slot
};

Reader& TheReader() {
  static Reader reader;
  return reader;
}

int32_t DecodeInt32(const unsigned char* bytes) {
  const uint32_t value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                         uint32_t{bytes[3]} << 24;
  return static_cast<int32_t>(value);
}

// Positions `file` at `offset` and reads up to `size` bytes; returns how many came. An error of
// the operating system here is not a damaged dictionary but a failing disk: the run cannot go on.
size_t ReadAt(std::FILE* file, const char* file_name, int64_t offset, unsigned char* buffer,
              size_t size) {
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
    platform::FatalError(std::string("seek error in ") + file_name + ": " + std::strerror(errno));
  }
  const size_t read = std::fread(buffer, 1, size, file);
  if (read < size && std::ferror(file)) {
    platform::FatalError(std::string("read error in ") + file_name + ": " + std::strerror(errno));
  }
  return read;
}

// REQUIRES: 0 <= k < record_count.
IndexRecord ReadIndexRecord(Reader& reader, int64_t k) {
  const int64_t first = reader.index_block_first_record;
  if (first < 0 || first > k || k + kRecordMargin >= first + kRecordsPerBlock) {
    const size_t read = ReadAt(reader.index_file, kIndexFileName, k * kIndexRecordSize,
                               reader.index_block, kBlockSize);
    // Past the end of the file the block holds zeros rather than an older block's records.
    std::memset(reader.index_block + read, 0, kBlockSize - read);
    reader.index_block_first_record = k;
  }
  const unsigned char* record =
      reader.index_block + (k - reader.index_block_first_record) * kIndexRecordSize;
  return IndexRecord{DecodeInt32(record), DecodeInt32(record + 4)};
}

// The number of the first record with hash h, or -1.
int32_t SearchIndex(Reader& reader, int32_t h) {
  int64_t lo = 0;
  int64_t hi = int64_t{reader.record_count} - 1;
  while (lo <= hi) {
    int64_t mid = (lo + hi) / 2;
    const int32_t mid_hash = ReadIndexRecord(reader, mid).key_hash;
    if (mid_hash < h) {
      lo = mid + 1;
    } else if (mid_hash > h) {
      hi = mid - 1;
    } else {
      // The search may land on any record of a run of equal hashes; the run is read from its
      // first record so that entries come in file order.
      while (mid > 0 && ReadIndexRecord(reader, mid - 1).key_hash == h) {
        --mid;
      }
      return static_cast<int32_t>(mid);
    }
  }
  return -1;
}

// The first record number remembered for h, or -1 when h is not in the ring (a remembered -1
// counts as not found and is searched again).
int32_t RecallKey(const Reader& reader, int32_t h) {
  for (int slot = reader.recent_tail; slot != reader.recent_head;
       slot = (slot + 1) % kRecentKeySlots) {
    if (reader.recent_keys[slot].key_hash == h) {
      return reader.recent_keys[slot].first_record;
    }
  }
  return -1;
}

void RememberKey(Reader& reader, int32_t h, int32_t first_record) {
  const int after_head = (reader.recent_head + 1) % kRecentKeySlots;
  if (after_head == reader.recent_tail) {
    reader.recent_tail = (reader.recent_tail + 1) % kRecentKeySlots;
  }
  reader.recent_keys[reader.recent_head] = RecentKey{h, first_record};
  reader.recent_head = after_head;
}

int64_t FileSize(std::FILE* file) {
  if (fseeko(file, 0, SEEK_END) != 0) {
    return -1;
  }
  return ftello(file);
}

// Opens `path` into `file`; returns 0 or the error code. A directory opens for reading on this
// system but gives no bytes and a meaningless size, so it is refused here as DOS refuses it.
int OpenForReading(const Text& path, std::FILE*& file) {
  file = platform::files::OpenFile(path.view(), "rb");
  if (file == nullptr) {
    return errno;
  }
  struct stat status;
  if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    file = nullptr;
    return EISDIR;
  }
  return 0;
}

void CloseFiles(Reader& reader) {
  if (reader.text_file != nullptr) {
    std::fclose(reader.text_file);
  }
  if (reader.index_file != nullptr) {
    std::fclose(reader.index_file);
  }
  reader = Reader{};
}

}  // namespace

bool OpenMainDictionary() {
  Reader& reader = TheReader();
  CloseFiles(reader);
  const Text& dir = driver::CurrentRun().MainDictionaryDir;
  // The second open is not tried after the first fails, so the code reported is the first one.
  int error_code = OpenForReading(dir + kDictionaryFileName, reader.text_file);
  if (error_code == 0) {
    error_code = OpenForReading(dir + kIndexFileName, reader.index_file);
  }
  int64_t index_size = 0;
  if (error_code == 0) {
    index_size = FileSize(reader.index_file);
    if (index_size < 0) {
      error_code = errno;
    }
  }
  if (error_code != 0) {
    CloseFiles(reader);
    driver::ReportError("can't open main translation database. ioresult = " +
                        driver::IntToText(error_code));
    driver::CurrentRun().StopRequested = true;
    return false;
  }
  // The reader's own blocks are the only buffering: a read outside them goes to the disk, and
  // nothing is read ahead that a block would not use.
  std::setvbuf(reader.text_file, nullptr, _IONBF, 0);
  std::setvbuf(reader.index_file, nullptr, _IONBF, 0);
  // A partial record at the end of a damaged index is left out; an index too large for 32-bit
  // record numbers is read as far as they reach.
  const int64_t records = index_size / kIndexRecordSize;
  reader.record_count = records > INT32_MAX ? INT32_MAX : static_cast<int32_t>(records);
  return true;
}

void CloseMainDictionary() {
  CloseFiles(TheReader());
}

int32_t MainDictionaryRecordCount() {
  return TheReader().record_count;
}

int32_t FindFirstEntry(const Text& key) {
  Reader& reader = TheReader();
  const int32_t h = KeyHash(key.view());
  reader.current_hash = h;
  if (reader.index_file == nullptr) {
    reader.next_record = -1;
    return -1;
  }
  int32_t result = RecallKey(reader, h);
  if (result == -1) {
    result = SearchIndex(reader, h);
  }
  RememberKey(reader, h, result);
  if (result < 0 || result >= reader.record_count) {
    // Nothing for FindNextEntry to continue from.
    reader.next_record = reader.record_count;
    return -1;
  }
  reader.next_record = int64_t{result} + 1;
  return ReadIndexRecord(reader, result).line_offset;
}

int32_t FindNextEntry() {
  Reader& reader = TheReader();
  if (reader.index_file == nullptr || reader.next_record < 0 ||
      reader.next_record >= reader.record_count) {
    return -1;
  }
  const IndexRecord record = ReadIndexRecord(reader, reader.next_record);
  ++reader.next_record;
  return record.key_hash == reader.current_hash ? record.line_offset : -1;
}

Text ReadEntryLine(int32_t offset) {
  Reader& reader = TheReader();
  // A negative offset can only come from a damaged index; there is no line to read.
  if (reader.text_file == nullptr || offset < 0) {
    return Text();
  }
  const int64_t b = reader.text_block_offset;
  if (b < 0 || b > offset || int64_t{offset} + kLineMargin >= b + kBlockSize) {
    const size_t read =
        ReadAt(reader.text_file, kDictionaryFileName, offset, reader.text_block, kBlockSize);
    ToggleScrambling(reader.text_block, read);
    // Line ends after the data: the last line of the file ends there, and an offset beyond the
    // end of the file (a damaged index) reads as an empty line, never as an older block's bytes.
    std::memset(reader.text_block + read, '\n', kBlockSize - read);
    reader.text_block_offset = offset;
  }
  const unsigned char* line = reader.text_block + (offset - reader.text_block_offset);
  int length = 0;
  while (length < kMaxLineLength && line[length] != '\r' && line[length] != '\n') {
    ++length;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(line), length);
  const size_t comma = bytes.find(',');
  if (comma == std::string_view::npos) {
    return Text(bytes);
  }
  size_t english = comma + 1;
  while (english < bytes.size() && bytes[english] == ' ') {
    ++english;
  }
  Text entry(bytes.substr(0, comma));
  entry += kFieldSeparator;
  entry += bytes.substr(english);
  return entry;
}

}  // namespace lexicon
