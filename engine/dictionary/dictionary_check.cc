#include "engine/dictionary/dictionary_check.h"

#include <cstdint>
#include <string>

#include "engine/core/text.h"
#include "engine/core/tokens.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "platform/os/random_access_file.h"

namespace dictionary {
namespace {

using core::Text;
using lexicon::KeyHash;
using lexicon::KeyOfWords;
using lexicon::StripTags;

constexpr int64_t kSmallestJudged = 16;
constexpr int64_t kSamples = 32;
constexpr size_t kLongestLine = core::kMaxTextLength;

using platform::files::RandomAccessFile;

int32_t Int32At(const unsigned char* bytes) {
  return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                              uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
}

// The key an entry line is indexed under first: that of its first words, tags stripped and
// lower-cased, as the lookup phase cuts a sentence.
Text KeyOfLine(std::string_view line) {
  const size_t comma = line.find(',');
  const Text spanish(line.substr(0, comma));
  Text rest = core::Trim(StripTags(spanish));
  const Text first = core::NextToken(rest);
  if (first.empty()) {
    return Text();
  }
  rest = core::Trim(rest.Substr(first.size()));
  const Text second = core::NextToken(rest);
  return KeyOfWords(core::LowerCase(first), core::LowerCase(second));
}

}  // namespace

DictionaryVerdict CheckMainDictionary(std::string_view dos_dir) {
  RandomAccessFile text;
  RandomAccessFile index;
  const std::string dir(dos_dir);
  if (!text.Open(dir + kDictionaryFileName, RandomAccessFile::Access::kRead).ok() ||
      !index.Open(dir + kIndexFileName, RandomAccessFile::Access::kRead).ok()) {
    return DictionaryVerdict::kUnreadable;
  }
  const int64_t records = index.size_at_open() / kIndexRecordSize;
  if (records < kSmallestJudged) {
    return DictionaryVerdict::kUsable;
  }
  int misfits = 0;
  int keyed = 0;
  for (int64_t i = 0; i < kSamples; ++i) {
    unsigned char record[kIndexRecordSize];
    const int64_t k = i * (records - 1) / (kSamples - 1);
    if (index.ReadAt(k * kIndexRecordSize, record, sizeof record) != kIndexRecordSize) {
      return DictionaryVerdict::kUnreadable;
    }
    const int32_t offset = Int32At(record);
    // The byte before the line, to see that a line starts there, and the line itself.
    unsigned char bytes[kLongestLine + 1];
    const int64_t from = offset > 0 ? offset - 1 : 0;
    const ssize_t got =
        offset < 0 || offset >= text.size_at_open() ? 0 : text.ReadAt(from, bytes, sizeof bytes);
    if (got <= 0) {
      ++misfits;
      continue;
    }
    ToggleScrambling(bytes, static_cast<size_t>(got));
    std::string_view line(reinterpret_cast<const char*>(bytes), static_cast<size_t>(got));
    if (offset > 0) {
      if (line[0] != '\n' && line[0] != '\r') {
        ++misfits;
        continue;
      }
      line.remove_prefix(1);
    }
    line = line.substr(0, line.find_first_of("\r\n"));
    keyed += KeyHash(KeyOfLine(line).view()) == Int32At(record + 4) ? 1 : 0;
  }
  // One damaged record reads harmlessly as an empty line; only most of the sample failing says
  // that the index was made for another text.
  if (misfits * 2 > kSamples) {
    return DictionaryVerdict::kMismatched;
  }
  return keyed == 0 ? DictionaryVerdict::kNoEntryKeys : DictionaryVerdict::kUsable;
}

}  // namespace dictionary
