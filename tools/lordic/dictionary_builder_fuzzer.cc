// Fuzz target for the parser of `lordic build`: arbitrary bytes are one source, added to a
// dictionary builder as UTF-8 or as code page 437, and what the builder accepts is written out
// and read back through the engine's main dictionary reader. How to build and run it:
// docs/fuzzing.md. It writes the dictionary into "fuzz-build/" under the current directory.
//
// Input: byte 0 bit 0 picks code page 437 (else UTF-8); the rest is the source.
//
// What must hold for any bytes: every line is an entry, a comment or an error, and at most
// kMaxDescribedErrors errors are described; the text holds one line per entry, each ended by
// CR LF, with no other CR, LF or NUL and no more than kMaxEntryLineLength characters; the index
// is sorted by signed hash and every record points at the start of a line; and the engine finds
// every entry under its key and reads back its Spanish side.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/run_state.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "platform/ui/message_box.h"
#include "tools/lordic/dictionary_builder.h"

namespace {

constexpr const char* kDirectory = "fuzz-build";
constexpr size_t kMaxEntriesReadBack = 32;

// A failed check names itself before the abort that libFuzzer reports as the crash.
void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const auto encoding =
      (data[0] & 1) != 0 ? lordic::SourceEncoding::kCp437 : lordic::SourceEncoding::kUtf8;
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  lordic::DictionaryBuilder builder;
  builder.AddSource("fuzz.txt", source, encoding);

  const size_t lines = std::count(source.begin(), source.end(), '\n') + 1;
  Check(builder.entry_count() >= 0 && builder.error_count() >= 0, "counts are not negative");
  Check(static_cast<size_t>(builder.entry_count() + builder.error_count()) <= lines,
        "a line is one entry or one error");
  Check(static_cast<int>(builder.errors().size()) ==
            std::min(builder.error_count(), lordic::kMaxDescribedErrors),
        "the first errors are described");

  std::string plain = builder.text_file_bytes();
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(plain.data()), plain.size());
  std::vector<int32_t> line_starts;
  for (size_t at = 0; at < plain.size();) {
    const size_t end = plain.find("\r\n", at);
    Check(end != std::string::npos, "every line ends with CR LF");
    const std::string_view line(plain.data() + at, end - at);
    Check(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
          "no CR, LF or NUL inside a line");
    Check(line.size() <= static_cast<size_t>(lordic::kMaxEntryLineLength), "a line fits");
    line_starts.push_back(static_cast<int32_t>(at));
    at = end + 2;
  }
  Check(static_cast<int>(line_starts.size()) == builder.entry_count(), "one line per entry");

  const std::vector<lordic::IndexRecord> index = builder.SortedIndex();
  Check(static_cast<int>(index.size()) == builder.record_count(), "the sorted index is whole");
  Check(builder.IndexFileBytes().size() == index.size() * dictionary::kIndexRecordSize,
        "8 bytes per record");
  Check(static_cast<int>(index.size()) >= builder.entry_count(), "a record per entry at least");
  for (size_t k = 0; k < index.size(); ++k) {
    Check(k == 0 || index[k - 1].key_hash <= index[k].key_hash, "sorted by signed hash");
    Check(std::binary_search(line_starts.begin(), line_starts.end(), index[k].line_offset),
          "a record points at a line");
  }

  if (builder.entry_count() == 0) {
    return 0;
  }
  Check(lordic::WriteDictionary(builder, kDirectory).ok(), "the files are written");
  core::ResetRunState();
  platform::ui::HeadlessMessageLog().clear();
  core::CurrentRun().MainDictionaryDir = std::string(kDirectory) + "/";
  Check(dictionary::OpenMainDictionary(std::string(kDirectory) + "/").ok(), "the files open");
  for (size_t e = 0; e < line_starts.size() && e < kMaxEntriesReadBack; ++e) {
    const int32_t offset = line_starts[e];
    const std::string_view line(plain.data() + offset, plain.find("\r\n", offset) - offset);
    const lexicon::Text spanish(line.substr(0, line.find(',')));
    bool found = false;
    for (int32_t at = dictionary::FindFirstEntry(lordic::EntryKey(spanish)); at != -1 && !found;
         at = dictionary::FindNextEntry()) {
      found = at == offset;
    }
    Check(found, "the engine finds the entry under its key");
    Check(lexicon::FieldOf(dictionary::ReadEntryLine(offset), 1) == spanish,
          "the engine reads back the Spanish side");
  }
  dictionary::CloseMainDictionary();
  return 0;
}
