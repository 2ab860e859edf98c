// Builds the main dictionary, "LOR.DIC" and "LOR.NDX", from source text: one entry per line in
// the layout of an un-scrambled "LOR.DIC" line (Spanish side with tags, a comma, the English
// side). Blank lines and lines whose first non-blank character is "#" are comments. The source
// format and both file formats are in docs/dictionary-files.md.
//
// Each entry is indexed under the key the engine computes for the sentence word where the entry
// starts (lexicon::KeyOfWords on its first word, lower-cased, and the word after it), and under
// the keys of the extra words the ExtraKeyWords hook gives for it. The index is sorted by signed
// hash and stable, so entries of one key keep their source order.
//
// Lines are checked as they are added; a bad line is counted and described, never written. The
// caller decides what to do with a builder that has errors (lordic build refuses to write it).
#ifndef TOOLS_LORDIC_DICTIONARY_BUILDER_H_
#define TOOLS_LORDIC_DICTIONARY_BUILDER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"
#include "engine/dictionary/main_dictionary.h"
#include "platform/status.h"
#include "tools/lordic/extra_key_words.h"

namespace lordic {

using core::Text;

enum class SourceEncoding { kUtf8, kCp437 };

// Longest entry line, in code page 437 characters: the engine's line buffer.
inline constexpr int kMaxEntryLineLength = core::kMaxTextLength - 1;
// Error descriptions kept for the report; every error is counted.
inline constexpr int kMaxDescribedErrors = 100;

using dictionary::IndexRecord;

// The key of an entry whose Spanish side (code page 437, tags allowed) starts with `first_word`
// instead of its own first word; with an empty `first_word`, the entry's own key. Empty when the
// Spanish side has no word.
Text EntryKey(const Text& spanish_side, const Text& first_word = Text());

class DictionaryBuilder {
 public:
  explicit DictionaryBuilder(ExtraKeyWordsFunction extra_key_words = ExtraKeyWords);

  // Adds the lines of one source, after those added before. `source_name` names it in error
  // descriptions ("NAME:LINE: what"); lines are numbered from 1 and comments count.
  void AddSource(std::string_view source_name, std::string_view bytes, SourceEncoding encoding);

  int entry_count() const { return entry_count_; }
  int record_count() const { return static_cast<int>(records_.size()); }
  int error_count() const { return error_count_; }
  // The first kMaxDescribedErrors descriptions, in source order.
  const std::vector<std::string>& errors() const { return errors_; }

  // The bytes of "LOR.DIC": every entry line with CR LF, scrambled.
  const std::string& text_file_bytes() const { return text_; }
  // The index records sorted by signed hash, stable; and the bytes of "LOR.NDX".
  std::vector<IndexRecord> SortedIndex() const;
  std::string IndexFileBytes() const;

 private:
  void AddLine(std::string_view source_name, int line_number, std::string_view line,
               SourceEncoding encoding);
  // `column` 0 names no column.
  void AddError(std::string_view source_name, int line_number, int column, std::string_view what);

  ExtraKeyWordsFunction extra_key_words_;
  std::string text_;
  std::vector<IndexRecord> records_;
  int entry_count_ = 0;
  int error_count_ = 0;
  std::vector<std::string> errors_;
};

// Writes the builder's two files into `out_dir` through dictionary::WriteMainDictionary.
platform::Status WriteDictionary(const DictionaryBuilder& builder, const std::string& out_dir);

}  // namespace lordic

#endif  // TOOLS_LORDIC_DICTIONARY_BUILDER_H_
