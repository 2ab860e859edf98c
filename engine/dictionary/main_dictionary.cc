#include "engine/dictionary/main_dictionary.h"

#include <cerrno>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/lexicon/entry_text.h"
#include "platform/os/fatal.h"
#include "platform/os/random_access_file.h"

namespace dictionary {
namespace {

using lexicon::KeyHash;
using lexicon::kFieldSeparator;

constexpr int kBlockSize = 1024;
constexpr int kRecordsPerBlock = kBlockSize / kIndexRecordSize;
// An index block serves records f to f + 119 only, and a text block lines that start at least
// 256 bytes before its end, so that a whole line of 255 bytes always lies inside the block.
constexpr int kRecordMargin = 8;
constexpr int kLineMargin = 256;
constexpr int kMaxLineLength = core::kMaxTextLength;
constexpr int kRecentKeySlots = 512;
constexpr int kRecentKeyBuckets = 1024;
constexpr int kSearchedSlots = 1 << 14;

// The two files. The blocks and their reuse are the reader's own; the files only say where a
// block comes from, a mapping, so that a block costs no system call. A search reads a dozen
// index blocks, so the index is mapped whole; all of it may then become resident, which for the
// default dictionary is under 2 MB. The text (17 MB) is read all over by a long input, so it is
// mapped a window at a time: a run is meant to stay under 16 MB of resident memory, of which
// the program, the index and the lookup's caches take about 7 MB, and kTextWindows windows
// (5 MB) keep more than 99 in 100 block reads of a long novel inside a window already mapped.
constexpr int kTextWindows = 240;

struct Files {
  platform::files::RandomAccessFile text;
  platform::files::RandomAccessFile index;
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Everything else the reader keeps between calls; a default-constructed value is the start state.
struct Reader {
  int32_t record_count = 0;

  unsigned char index_block[kBlockSize] = {};
  int64_t index_block_first_record = -1;  // -1: empty
  unsigned char text_block[kBlockSize] = {};
  int64_t text_block_offset = -1;  // file offset of text_block[0]; -1: empty

  int64_t next_record = -1;
  int32_t current_hash = 0;

  // RecentKeys, its slots {key hash, first record number (-1: looked up and not found)}.
  int32_t recent_hashes[kRecentKeySlots] = {};
  int32_t recent_records[kRecentKeySlots] = {};
  int recent_head = 0;  // the next slot to write
  int recent_tail = 0;  // the oldest live slot
  // Where each live slot stands, so that a recall need not scan the ring: the live slots chained
  // per bucket of their hash from the oldest to the newest. Slot numbers are kept plus one, so
  // that 0 (the start state) ends a chain.
  int16_t bucket_oldest[kRecentKeyBuckets] = {};
  int16_t bucket_newest[kRecentKeyBuckets] = {};
  int16_t next_in_bucket[kRecentKeySlots] = {};

  // Results of index searches, one slot per hash modulo kSearchedSlots, the latest search of
  // that slot kept: a long text looks up some twenty thousand different keys, far more than
  // RecentKeys holds, and a search costs a dozen and more reads. A kept result is checked
  // against the index before it is used (see SearchIndex), so it stands for a search.
  int32_t searched_hashes[kSearchedSlots] = {};
  int32_t searched_records[kSearchedSlots] = {};  // the result, -1 for none
  int32_t searched_bounds[kSearchedSlots] = {};   // for none: where the search ended (lo)
  bool searched[kSearchedSlots] = {};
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

// Reads up to `size` bytes from `offset` on, each XOR-ed with `mask`; returns how many came. An
// error of the operating system here is not a damaged dictionary but a failing disk: the run
// cannot go on.
size_t ReadAt(platform::files::RandomAccessFile& file, const char* file_name, int64_t offset,
              unsigned char* buffer, size_t size, unsigned char mask = 0) {
  const ssize_t read = file.ReadToggledAt(offset, buffer, size, mask);
  if (read < 0) {
    platform::FatalError(std::string("read error in ") + file_name + ": " + std::strerror(errno));
  }
  return static_cast<size_t>(read);
}

// Whether the index block serves record k without being read again.
bool IndexBlockServes(const Reader& reader, int64_t k) {
  const int64_t first = reader.index_block_first_record;
  return first >= 0 && first <= k && k + kRecordMargin < first + kRecordsPerBlock;
}

void ReadIndexBlock(Reader& reader, int64_t k) {
  const size_t read = ReadAt(TheFiles().index, kIndexFileName, k * kIndexRecordSize,
                             reader.index_block, kBlockSize);
  // Past the end of the file the block holds zeros rather than an older block's records.
  std::memset(reader.index_block + read, 0, kBlockSize - read);
  reader.index_block_first_record = k;
}

// REQUIRES: 0 <= k < record_count.
IndexRecord ReadIndexRecord(Reader& reader, int64_t k) {
  if (!IndexBlockServes(reader, k)) {
    ReadIndexBlock(reader, k);
  }
  const unsigned char* record =
      reader.index_block + (k - reader.index_block_first_record) * kIndexRecordSize;
  return IndexRecord{DecodeInt32(record), DecodeInt32(record + 4)};
}

// The hash of record k, through the index block as every record is read.
// REQUIRES: 0 <= k < record_count.
int32_t ReadIndexHash(Reader& reader, int64_t k) {
  return ReadIndexRecord(reader, k).key_hash;
}

int32_t SearchIndexFiles(Reader& reader, int32_t h, int32_t* bound);

// Whether a kept result of a search for h still holds for the index as it is: the first record
// of a run of h (its predecessor has another hash), or for none the place between a smaller and
// a larger hash. In a sorted index either answer is the only one a search can give; where the
// check fails (an index rewritten under the reader, or unsorted), the index is searched again.
bool KeptResultHolds(Reader& reader, int32_t h, int32_t record, int32_t bound) {
  const int32_t count = reader.record_count;
  if (record >= 0) {
    if (record >= count) {
      return false;
    }
    if (record > 0 && !IndexBlockServes(reader, record)) {
      // Read record by record, the block would be read from `record` on and then, since that
      // block cannot serve the record before, once more from record - 1 on. The second block
      // serves both, so it is read at once; where the check ends at `record`, the block is then
      // left as that one read would have left it.
      ReadIndexBlock(reader, record - 1);
      if (ReadIndexHash(reader, record) != h) {
        ReadIndexBlock(reader, record);
        return false;
      }
      return ReadIndexHash(reader, record - 1) != h;
    }
    return ReadIndexHash(reader, record) == h &&
           (record == 0 || ReadIndexHash(reader, record - 1) != h);
  }
  return bound >= 0 && bound <= count && (bound == 0 || ReadIndexHash(reader, bound - 1) < h) &&
         (bound == count || ReadIndexHash(reader, bound) > h);
}

// The number of the first record with hash h, or -1.
int32_t SearchIndex(Reader& reader, int32_t h) {
  const size_t slot = static_cast<uint32_t>(h) % kSearchedSlots;
  if (reader.searched[slot] && reader.searched_hashes[slot] == h &&
      KeptResultHolds(reader, h, reader.searched_records[slot], reader.searched_bounds[slot])) {
    return reader.searched_records[slot];
  }
  int32_t bound = -1;
  reader.searched_records[slot] = SearchIndexFiles(reader, h, &bound);
  reader.searched_bounds[slot] = bound;
  reader.searched_hashes[slot] = h;
  reader.searched[slot] = true;
  return reader.searched_records[slot];
}

// The search itself; for none, `*bound` is where it ended (lo), else -1.
int32_t SearchIndexFiles(Reader& reader, int32_t h, int32_t* bound) {
  *bound = -1;
  int64_t lo = 0;
  int64_t hi = int64_t{reader.record_count} - 1;
  while (lo <= hi) {
    int64_t mid = (lo + hi) / 2;
    const int32_t mid_hash = ReadIndexHash(reader, mid);
    if (mid_hash < h) {
      lo = mid + 1;
    } else if (mid_hash > h) {
      hi = mid - 1;
    } else {
      // The search may land on any record of a run of equal hashes; the run is read from its
      // first record so that entries come in file order.
      while (mid > 0 && ReadIndexHash(reader, mid - 1) == h) {
        --mid;
      }
      return static_cast<int32_t>(mid);
    }
  }
  *bound = static_cast<int32_t>(lo);
  return -1;
}

int RecentKeyBucket(int32_t h) {
  return static_cast<int>((static_cast<uint32_t>(h) * 0x9E3779B1u) >> 22);  // 0 to 1023
}
static_assert(kRecentKeyBuckets == 1 << 10);

// The first record number remembered for h, or -1 when h is not in the ring (a remembered -1
// counts as not found and is searched again). The ring is read from the tail towards the head,
// so the oldest slot of h decides: the first of its bucket's chain that holds h.
int32_t RecallKey(const Reader& reader, int32_t h) {
  for (int slot = reader.bucket_oldest[RecentKeyBucket(h)]; slot != 0;
       slot = reader.next_in_bucket[slot - 1]) {
    if (reader.recent_hashes[slot - 1] == h) {
      return reader.recent_records[slot - 1];
    }
  }
  return -1;
}

void RememberKey(Reader& reader, int32_t h, int32_t first_record) {
  const int after_head = (reader.recent_head + 1) % kRecentKeySlots;
  if (after_head == reader.recent_tail) {
    // The oldest live slot is dropped; being the oldest of all, it heads its bucket's chain.
    const int dropped = reader.recent_tail;
    const int bucket = RecentKeyBucket(reader.recent_hashes[dropped]);
    reader.bucket_oldest[bucket] = reader.next_in_bucket[dropped];
    if (reader.bucket_oldest[bucket] == 0) {
      reader.bucket_newest[bucket] = 0;
    }
    reader.recent_tail = (reader.recent_tail + 1) % kRecentKeySlots;
  }
  const int slot = reader.recent_head;
  reader.recent_hashes[slot] = h;
  reader.recent_records[slot] = first_record;
  const int bucket = RecentKeyBucket(h);
  const auto number = static_cast<int16_t>(slot + 1);
  reader.next_in_bucket[slot] = 0;
  if (reader.bucket_newest[bucket] != 0) {
    reader.next_in_bucket[reader.bucket_newest[bucket] - 1] = number;
  } else {
    reader.bucket_oldest[bucket] = number;
  }
  reader.bucket_newest[bucket] = number;
  reader.recent_head = after_head;
}

void CloseFiles(Reader& reader) {
  TheFiles().text.Close();
  TheFiles().index.Close();
  reader = Reader{};
}

// The line that starts at `line` as the text block holds it: the bytes before the first CR or
// LF, at most 255 of them, with the place of its first comma and whether it holds a NUL. Every
// lookup reads some ten lines, so one walk finds all three, sixteen bytes at a time where the
// processor can. REQUIRES: the 256 bytes from `line` on are readable (the block holds at least
// 256 bytes from any line it serves).
struct ScannedLine {
  std::string_view bytes;
  size_t comma = std::string_view::npos;
  bool has_nul = false;
};

ScannedLine ScanLine(const char* line) {
  size_t length = kMaxLineLength;
  uint32_t commas = 0;  // bit k: a comma at `at` + k, in the chunk that holds the first one
  size_t commas_at = 0;
  bool has_nul = false;
#if defined(__SSE2__)
  static_assert(kMaxLineLength + 1 == 16 * 16, "sixteen chunks cover the line and one byte more");
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i nul = _mm_setzero_si128();
  for (size_t at = 0; at < kMaxLineLength; at += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
    uint32_t ends = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
    // Bytes from the end of the line on, or past the 255th, are none of the line's.
    uint32_t inside = 0xFFFF;
    if (at + 16 > kMaxLineLength) {
      inside = (1u << (kMaxLineLength - at)) - 1;
    }
    ends &= inside;
    if (ends != 0) {
      inside &= (1u << __builtin_ctz(ends)) - 1;
      length = at + static_cast<size_t>(__builtin_ctz(ends));
    }
    has_nul = has_nul ||
              (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, nul))) & inside) != 0;
    if (commas == 0) {
      commas = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, comma))) & inside;
      commas_at = at;
    }
    if (ends != 0) {
      break;
    }
  }
#else
  for (size_t at = 0; at < kMaxLineLength; ++at) {
    if (line[at] == '\r' || line[at] == '\n') {
      length = at;
      break;
    }
    has_nul = has_nul || line[at] == '\0';
    if (commas == 0 && line[at] == ',') {
      commas = 1;
      commas_at = at;
    }
  }
#endif
  ScannedLine scanned;
  scanned.bytes = std::string_view(line, length);
  if (commas != 0) {
    scanned.comma = commas_at + static_cast<size_t>(__builtin_ctz(commas));
  }
  scanned.has_nul = has_nul;
  return scanned;
}

}  // namespace

platform::Status OpenMainDictionary(std::string_view directory) {
  Reader& reader = TheReader();
  CloseFiles(reader);
  const std::string dir(directory);
  // The second open is not tried after the first fails, so the failure reported is the first.
  Files& files = TheFiles();
  using Access = platform::files::RandomAccessFile::Access;
  platform::Status opened =
      files.text.Open(dir + kDictionaryFileName, Access::kMappedWindows, kTextWindows);
  if (opened.ok()) {
    opened = files.index.Open(dir + kIndexFileName, Access::kMapped);
  }
  if (!opened.ok()) {
    CloseFiles(reader);
    return opened;
  }
  // A partial record at the end of a damaged index is left out; an index too large for 32-bit
  // record numbers is read as far as they reach.
  const int64_t records = files.index.size_at_open() / kIndexRecordSize;
  reader.record_count = records > INT32_MAX ? INT32_MAX : static_cast<int32_t>(records);
  return platform::Status::Ok();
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
  if (!TheFiles().index.is_open()) {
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
  if (!TheFiles().index.is_open() || reader.next_record < 0 ||
      reader.next_record >= reader.record_count) {
    return -1;
  }
  const IndexRecord record = ReadIndexRecord(reader, reader.next_record);
  ++reader.next_record;
  return record.key_hash == reader.current_hash ? record.line_offset : -1;
}

EntrySides ReadEntrySides(int32_t offset) {
  Reader& reader = TheReader();
  // A negative offset can only come from a damaged index; there is no line to read.
  if (!TheFiles().text.is_open() || offset < 0) {
    return EntrySides{};
  }
  const int64_t b = reader.text_block_offset;
  if (b < 0 || b > offset || int64_t{offset} + kLineMargin >= b + kBlockSize) {
    const size_t read = ReadAt(TheFiles().text, kDictionaryFileName, offset, reader.text_block,
                               kBlockSize, kScrambleByte);
    // Line ends after the data: the last line of the file ends there, and an offset beyond the
    // end of the file (a damaged index) reads as an empty line, never as an older block's bytes.
    std::memset(reader.text_block + read, '\n', kBlockSize - read);
    reader.text_block_offset = offset;
  }
  const char* line =
      reinterpret_cast<const char*>(reader.text_block) + (offset - reader.text_block_offset);
  const ScannedLine scanned = ScanLine(line);
  const std::string_view bytes = scanned.bytes;
  EntrySides sides;
  sides.has_nul = scanned.has_nul;
  const size_t comma = scanned.comma;
  if (comma == std::string_view::npos) {
    sides.spanish = bytes;
    return sides;
  }
  size_t english = comma + 1;
  while (english < bytes.size() && bytes[english] == ' ') {
    ++english;
  }
  sides.spanish = bytes.substr(0, comma);
  sides.english = bytes.substr(english);
  sides.has_separator = true;
  return sides;
}

Text ReadEntryLine(int32_t offset) {
  const EntrySides sides = ReadEntrySides(offset);
  Text entry(sides.spanish);
  if (sides.has_separator) {
    entry += kFieldSeparator;
    entry += sides.english;
  }
  return entry;
}

}  // namespace dictionary
