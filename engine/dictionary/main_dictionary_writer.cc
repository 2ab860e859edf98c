#include "engine/dictionary/main_dictionary_writer.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/os/files.h"

namespace dictionary {
namespace {

void AppendInt32(std::string& bytes, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    bytes += static_cast<char>((u >> shift) & 0xFF);
  }
}

}  // namespace

std::string EncodeIndex(std::span<const IndexRecord> records) {
  std::string bytes;
  bytes.reserve(records.size() * kIndexRecordSize);
  for (const IndexRecord& record : records) {
    AppendInt32(bytes, record.line_offset);
    AppendInt32(bytes, record.key_hash);
  }
  return bytes;
}

platform::Status WriteMainDictionary(const std::string& out_dir, std::string_view text_bytes,
                                     std::string_view index_bytes) {
  std::error_code error;
  std::filesystem::create_directories(out_dir, error);
  if (error) {
    return platform::Status::Error(error.value(),
                                   "cannot create " + out_dir + ": " + error.message());
  }
  const std::string dir = out_dir.ends_with('/') ? out_dir : out_dir + "/";
  // The pair is replaced together or not at all: an index of one build beside the text of
  // another would make every lookup read the wrong lines. The message says which file failed.
  return platform::files::SaveFilesTogether(
      {{dir + kDictionaryFileName, text_bytes}, {dir + kIndexFileName, index_bytes}});
}

}  // namespace dictionary
