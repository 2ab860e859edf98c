// The writer of the main dictionary's two files, beside their reader (main_dictionary.h): the
// index records encoded as "LOR.NDX" holds them, and both files written into a directory. The
// byte layout is in docs/dictionary-files.md. Which entries and keys go in is the dictionary
// tool's business (tools/lordic/dictionary_builder.h).
#ifndef ENGINE_DICTIONARY_MAIN_DICTIONARY_WRITER_H_
#define ENGINE_DICTIONARY_MAIN_DICTIONARY_WRITER_H_

#include <span>
#include <string>
#include <string_view>

#include "engine/dictionary/main_dictionary.h"
#include "platform/status.h"

namespace dictionary {

// The bytes of "LOR.NDX" for `records`, in their order: each record's line offset, then its key
// hash, as 32-bit little-endian numbers. The reader needs them sorted by signed hash.
std::string EncodeIndex(std::span<const IndexRecord> records);

// Writes `text_bytes` (already scrambled) as `out_dir`/"LOR.DIC" and `index_bytes` as
// `out_dir`/"LOR.NDX", creating `out_dir` when it is missing. Both files are written before
// either replaces its old one (platform::files::SaveFilesTogether), so the pair is replaced
// together or not at all. The error names the directory or the file and the reason ("cannot
// write out/LOR.NDX: ...").
platform::Status WriteMainDictionary(const std::string& out_dir, std::string_view text_bytes,
                                     std::string_view index_bytes);

}  // namespace dictionary

#endif  // ENGINE_DICTIONARY_MAIN_DICTIONARY_WRITER_H_
