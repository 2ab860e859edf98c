#include "tools/lordic/dictionary_builder.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/tokens.h"
#include "engine/dictionary/main_dictionary_writer.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"
#include "tools/common/command.h"

namespace lordic {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsCommentOrBlank(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

struct Fault {
  int column;  // 1-based, in characters; 0 when no column is named
  std::string what;
};

// Why a UTF-8 line does not convert exactly: its first fault.
Fault FirstConversionFault(std::string_view line) {
  int column = 1;
  for (size_t pos = 0; pos < line.size(); ++column) {
    const platform::utf8::Decoded decoded = platform::utf8::Decode(line, pos);
    char text[64];
    if (decoded.length == 0) {
      std::snprintf(text, sizeof text, "invalid UTF-8 byte 0x%02X",
                    static_cast<unsigned char>(line[pos]));
      return {column, text};
    }
    if (decoded.code_point >= 0x80 && platform::codepage::UnicodeToCp437(decoded.code_point) == 0) {
      std::snprintf(text, sizeof text, "\"%.*s\" (U+%04X) is not in code page 437", decoded.length,
                    line.data() + pos, static_cast<unsigned>(decoded.code_point));
      return {column, text};
    }
    pos += decoded.length;
  }
  return {0, "a character is not in code page 437"};
}

// The first two words of a Spanish side, tags stripped, cut as the lookup phase cuts them.
void FirstTwoWords(const Text& spanish_side, Text& first, Text& second) {
  Text rest = core::Trim(lexicon::StripTags(spanish_side));
  first = core::NextToken(rest);
  rest = core::Trim(rest.Substr(first.size()));
  second = core::NextToken(rest);
}

}  // namespace

namespace {

// The key of an entry starting with `word` (tags allowed) and going on with `next_word`,
// already lower-cased; empty when `word` holds no word. Sentence words reach the lookup in
// lower case, and so must the words of the key.
Text KeyOfEntryWords(const Text& word, const Text& lower_next_word) {
  const Text first = core::Trim(lexicon::StripTags(word));
  if (first.empty()) {
    return Text();
  }
  return lexicon::KeyOfWords(core::LowerCase(first), lower_next_word);
}

}  // namespace

Text EntryKey(const Text& spanish_side, const Text& first_word) {
  Text first;
  Text second;
  FirstTwoWords(spanish_side, first, second);
  return KeyOfEntryWords(first_word.empty() ? first : first_word, core::LowerCase(second));
}

DictionaryBuilder::DictionaryBuilder(ExtraKeyWordsFunction extra_key_words)
    : extra_key_words_(extra_key_words) {}

void DictionaryBuilder::AddSource(std::string_view source_name, std::string_view bytes,
                                  SourceEncoding encoding) {
  if (encoding == SourceEncoding::kUtf8 && bytes.starts_with(kUtf8ByteOrderMark)) {
    bytes.remove_prefix(kUtf8ByteOrderMark.size());
  }
  int line_number = 0;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    AddLine(source_name, ++line_number, line, encoding);
  }
}

void DictionaryBuilder::AddError(std::string_view source_name, int line_number, int column,
                                 std::string_view what) {
  ++error_count_;
  if (static_cast<int>(errors_.size()) < kMaxDescribedErrors) {
    std::string description = std::string(source_name) + ":" + std::to_string(line_number) + ":";
    if (column > 0) {
      description += std::to_string(column) + ":";
    }
    errors_.push_back(description + " " + std::string(what));
  }
}

void DictionaryBuilder::AddLine(std::string_view source_name, int line_number,
                                std::string_view line, SourceEncoding encoding) {
  if (IsCommentOrBlank(line)) {
    return;
  }
  std::string converted;
  if (encoding == SourceEncoding::kUtf8) {
    int replaced = 0;
    converted = platform::codepage::Utf8ToCp437(line, &replaced);
    if (replaced > 0) {
      const Fault fault = FirstConversionFault(line);
      AddError(source_name, line_number, fault.column, fault.what);
      return;
    }
  } else {
    converted.assign(line);
  }
  // The engine ends a line at CR and takes NUL for the field separator: either inside a line
  // would cut the entry short without a word of warning.
  const size_t control = converted.find_first_of(std::string_view("\0\r", 2));
  if (control != std::string::npos) {
    AddError(source_name, line_number, static_cast<int>(control + 1),
             converted[control] == '\r' ? "CR inside the line" : "NUL byte inside the line");
    return;
  }
  if (converted.size() > kMaxEntryLineLength) {
    AddError(source_name, line_number, 0,
             "the line is " + std::to_string(converted.size()) +
                 " characters long in code page 437; at most " +
                 std::to_string(kMaxEntryLineLength) + " fit");
    return;
  }
  const Text spanish_side(std::string_view(converted).substr(0, converted.find(',')));
  Text first_word;
  Text second_word;
  FirstTwoWords(spanish_side, first_word, second_word);
  const Text next_word = core::LowerCase(second_word);
  const Text key = KeyOfEntryWords(first_word, next_word);
  if (key.empty()) {
    AddError(source_name, line_number, 0, "empty Spanish side");
    return;
  }
  // Line offsets are signed 32-bit numbers in the index.
  if (text_.size() + converted.size() + 2 > static_cast<size_t>(INT32_MAX)) {
    AddError(source_name, line_number, 0, "the dictionary text would pass 2 GiB");
    return;
  }

  const auto offset = static_cast<int32_t>(text_.size());
  const size_t first_record = records_.size();
  records_.push_back({offset, lexicon::KeyHash(key.view())});
  for (const Text& word : extra_key_words_(spanish_side)) {
    const Text extra_key = KeyOfEntryWords(word, next_word);
    if (extra_key.empty()) {
      continue;
    }
    // One record per hash, not per key text: the reader sees only hashes, and two records of
    // one hash and one line would offer the entry twice.
    const int32_t hash = lexicon::KeyHash(extra_key.view());
    const bool known = std::any_of(records_.begin() + first_record, records_.end(),
                                   [hash](const IndexRecord& r) { return r.key_hash == hash; });
    if (!known) {
      records_.push_back({offset, hash});
    }
  }
  converted += "\r\n";
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(converted.data()),
                               converted.size());
  text_ += converted;
  ++entry_count_;
}

std::vector<IndexRecord> DictionaryBuilder::SortedIndex() const {
  std::vector<IndexRecord> sorted = records_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const IndexRecord& a, const IndexRecord& b) {
    return a.key_hash < b.key_hash;
  });
  return sorted;
}

std::string DictionaryBuilder::IndexFileBytes() const {
  return dictionary::EncodeIndex(SortedIndex());
}

platform::Status WriteDictionary(const DictionaryBuilder& builder, const std::string& out_dir) {
  return dictionary::WriteMainDictionary(out_dir, builder.text_file_bytes(),
                                         builder.IndexFileBytes());
}

}  // namespace lordic
