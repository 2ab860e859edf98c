// Fuzz target of the change file and receipt readers (docs/fuzzing.md). Input: the change file's
// bytes. Checks that every record decodes within its fields, that a decoded record encodes to
// 114 bytes that decode to it again, that a text taken for a receipt formats back to itself, and
// that the Spanish field made from the input (byte 0 the classification, byte 1 the ending, the
// rest the composite text) fits its field.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formats/change_record.h"
#include "formats/receipt.h"
#include "formats/spanish_field.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<change_file::DecodedRecord> records;
  const bool whole = change_file::DecodeChangeFile(bytes, &records);
  Check(whole == (size % change_file::kRecordSize == 0), "whole records are decoded");
  for (const change_file::DecodedRecord& decoded : records) {
    Check(decoded.record.ing.size() <= change_file::kIngCapacity, "ing within its field");
    Check(decoded.record.esp.size() <= change_file::kEspCapacity, "esp within its field");
    const std::string encoded = change_file::EncodeRecord(decoded.record);
    Check(encoded.size() == change_file::kRecordSize, "a record encodes to 114 bytes");
    Check(change_file::DecodeRecord(encoded).record == decoded.record, "a record round-trips");
  }
  change_file::Receipt receipt;
  if (change_file::ParseReceipt(bytes, &receipt)) {
    change_file::Receipt again;
    Check(
        change_file::ParseReceipt(change_file::FormatReceipt(receipt), &again) && again == receipt,
        "a receipt round-trips");
  }
  if (size >= 2) {
    const std::string field = change_file::EncodeSpanishField(
        static_cast<int8_t>(data[0]), bytes.substr(2), static_cast<int8_t>(data[1]));
    Check(field.size() <= change_file::kEspCapacity, "the Spanish field fits");
  }
  return 0;
}
