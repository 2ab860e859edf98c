#include "formats/receipt.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/os/files.h"
#include "platform/text/lines.h"

namespace change_file {
namespace {

constexpr std::string_view kFirstLine = "MIVADDX RECEIPT 1";

using platform::text::Lines;

// Reads "NAME value" with the value a number in `base`; the whole line must be used.
template <typename Number>
bool ReadField(std::string_view line, std::string_view name, int base, Number* value) {
  if (line.size() <= name.size() + 1 || line.substr(0, name.size()) != name ||
      line[name.size()] != ' ') {
    return false;
  }
  const std::string_view digits = line.substr(name.size() + 1);
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), *value, base);
  return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

uint64_t Checksum(std::string_view bytes, uint64_t hash) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::string FormatReceipt(const Receipt& receipt) {
  char checksum[17];
  std::snprintf(checksum, sizeof checksum, "%016llX",
                static_cast<unsigned long long>(receipt.checksum));
  std::string text(kFirstLine);
  text += "\r\nSIZE " + std::to_string(receipt.change_file.size_bytes);
  text += "\r\nMODIFIED " + std::to_string(receipt.change_file.modified_ns);
  text += "\r\nCHECKSUM " + std::string(checksum);
  text += "\r\nRECORDS " + std::to_string(receipt.records_applied) + "\r\n";
  return text;
}

bool ParseReceipt(std::string_view text, Receipt* receipt) {
  const std::vector<std::string_view> lines = Lines(text);
  Receipt read;
  if (lines.size() != 5 || lines[0] != kFirstLine ||
      !ReadField(lines[1], "SIZE", 10, &read.change_file.size_bytes) ||
      !ReadField(lines[2], "MODIFIED", 10, &read.change_file.modified_ns) ||
      lines[3].size() != 9 + 16 || !ReadField(lines[3], "CHECKSUM", 16, &read.checksum) ||
      !ReadField(lines[4], "RECORDS", 10, &read.records_applied) ||
      read.change_file.size_bytes < 0 || read.records_applied < 0) {
    return false;
  }
  *receipt = read;
  return true;
}

std::string AppliedLine(const Receipt& receipt) {
  char checksum[17];
  std::snprintf(checksum, sizeof checksum, "%016llX",
                static_cast<unsigned long long>(receipt.checksum));
  return "SIZE " + std::to_string(receipt.change_file.size_bytes) + " MODIFIED " +
         std::to_string(receipt.change_file.modified_ns) + " CHECKSUM " + checksum;
}

platform::Status WriteReceipt(std::string_view receipt_path, const Receipt& receipt) {
  return platform::files::SaveFile(receipt_path, FormatReceipt(receipt));
}

ReceiptStatus CheckReceipt(std::string_view change_file_path, std::string_view receipt_path,
                           Receipt* applied) {
  std::string receipt_text;
  if (const int error = platform::files::ReadWholeFile(receipt_path, &receipt_text).code();
      error != 0) {
    return error == ENOENT || error == ENOTDIR ? ReceiptStatus::kNoReceipt
                                               : ReceiptStatus::kDamaged;
  }
  Receipt receipt;
  if (!ParseReceipt(receipt_text, &receipt)) {
    return ReceiptStatus::kDamaged;
  }
  std::string change_file;
  platform::files::FileIdentity identity;
  if (!platform::files::ReadWholeFileWithIdentity(change_file_path, &change_file, &identity).ok()) {
    return ReceiptStatus::kNoChangeFile;
  }
  if (identity != receipt.change_file || Checksum(change_file) != receipt.checksum) {
    return ReceiptStatus::kStale;
  }
  if (applied != nullptr) {
    *applied = receipt;
  }
  return ReceiptStatus::kApplied;
}

}  // namespace change_file
