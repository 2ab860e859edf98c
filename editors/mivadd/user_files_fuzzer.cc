// Fuzz target of the editor's reader of "MIVUSER.TXT" (docs/fuzzing.md). Input: byte 0 bit 0 says
// whether the commands count as applied; then the file. Checks that the entries and deletions
// read are written back and read again unchanged, that every attribute word read is in range,
// and that the change file made of them is whole records whose texts fit their fields.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "editors/mivadd/user_files.h"
#include "formats/change_record.h"

namespace {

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
  const bool applied = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const mivadd::LoadResult first = mivadd::ParseTextFile(bytes, applied);
  for (const common::ENTRY& entry : first.entries) {
    std::vector<std::string> problems;
    mivadd::SetInfo(entry.info, &problems);
    Check(problems.empty(), "every attribute word read is in range");
  }
  const std::string written = mivadd::FormatTextFile(first.delete_str, first.entries);
  const mivadd::LoadResult second = mivadd::ParseTextFile(written, false);
  Check(second.entries.size() == first.entries.size(), "a saved file reads back every entry");
  Check(second.delete_str.size() == first.delete_str.size(), "and every deletion");
  Check(mivadd::FormatTextFile(second.delete_str, second.entries) == written,
        "a second save changes no byte");
  const std::string change = mivadd::FormatChangeFile(first.delete_str, first.entries);
  std::vector<change_file::DecodedRecord> records;
  Check(change_file::DecodeChangeFile(change, &records), "the change file is whole records");
  for (const change_file::DecodedRecord& record : records) {
    Check(!record.ing_was_cut() && !record.esp_was_cut(), "every text fits its field");
  }
  return 0;
}
