// A quick look at whether a main dictionary pair ("LOR.DIC", "LOR.NDX") is usable, before a run
// trusts it. The reader itself reads any bytes without harm (docs/dictionary-files.md), so a pair
// from two different builds, or a file that is no dictionary at all, would otherwise translate
// in silence with the wrong lines or none.
//
// A sample of at most 32 index records spread over the whole index is read (a few blocks, not
// the files): each record's offset should lie inside "LOR.DIC" and start a line there, and the
// lookup key of that line's Spanish side should give the record's hash (an entry is also
// indexed under the keys of its other forms, so not every record does).
#ifndef ENGINE_DICTIONARY_DICTIONARY_CHECK_H_
#define ENGINE_DICTIONARY_DICTIONARY_CHECK_H_

#include <string_view>

namespace dictionary {

enum class DictionaryVerdict {
  kUsable,
  kUnreadable,   // a file is missing or cannot be read: the reader's open says why
  kMismatched,   // most sampled offsets miss the lines of "LOR.DIC": the index of another text
  kNoEntryKeys,  // the offsets fit, but no sampled line is found under its own key: garbage
};

// Checks the pair in `dos_dir` (a DOS directory prefix ending in "\" or "/", or empty for the
// current directory, as MainDictionaryDir). An index of fewer than 16 records is too small to
// judge and is usable.
DictionaryVerdict CheckMainDictionary(std::string_view dos_dir);

}  // namespace dictionary

#endif  // ENGINE_DICTIONARY_DICTIONARY_CHECK_H_
