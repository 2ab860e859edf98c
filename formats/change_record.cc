#include "formats/change_record.h"

#include <algorithm>
#include <cassert>

namespace change_file {

std::string CodesOf(const datarec& record) {
  std::string codes(kCodeCount, ' ');
  for (size_t i = 0; i < kCodeCount; ++i) {
    codes[i] = record.*kCodeFields[i];
  }
  return codes;
}

void SetCodes(std::string_view codes, datarec* record) {
  for (size_t i = 0; i < kCodeCount; ++i) {
    record->*kCodeFields[i] = i < codes.size() ? codes[i] : ' ';
  }
}

bool FitsInRecord(const datarec& record) {
  return record.ing.size() <= kIngCapacity && record.esp.size() <= kEspCapacity;
}

std::string EncodeRecord(const datarec& record) {
  std::string bytes(kRecordSize, ' ');
  const size_t ing_length = std::min(record.ing.size(), kIngCapacity);
  const size_t esp_length = std::min(record.esp.size(), kEspCapacity);
  bytes[kCommandOffset] = record.command;
  bytes[kIngLengthOffset] = static_cast<char>(ing_length);
  bytes.replace(kIngOffset, ing_length, record.ing, 0, ing_length);
  if (record.command == kDelete) {
    // A delete names only its English word: even the Spanish length stays a blank.
    return bytes;
  }
  bytes[kEspLengthOffset] = static_cast<char>(esp_length);
  bytes.replace(kEspOffset, esp_length, record.esp, 0, esp_length);
  bytes.replace(kCodesOffset, kCodeCount, CodesOf(record));
  return bytes;
}

datarec DeleteRecord(std::string_view ing) {
  datarec record;
  record.command = kDelete;
  record.ing = std::string(ing.substr(0, kIngCapacity));
  return record;
}

DecodedRecord DecodeRecord(std::string_view bytes) {
  assert(bytes.size() == kRecordSize);
  DecodedRecord decoded;
  decoded.stored_ing_length = static_cast<unsigned char>(bytes[kIngLengthOffset]);
  decoded.stored_esp_length = static_cast<unsigned char>(bytes[kEspLengthOffset]);
  datarec& record = decoded.record;
  record.command = bytes[kCommandOffset];
  if (record.command == kDelete) {
    // Its Spanish length is a blank, not a length; nothing after the English word counts.
    decoded.stored_esp_length = 0;
    record.ing = std::string(bytes.substr(
        kIngOffset, std::min(static_cast<size_t>(decoded.stored_ing_length), kIngCapacity)));
    return decoded;
  }
  record.ing = std::string(bytes.substr(
      kIngOffset, std::min(static_cast<size_t>(decoded.stored_ing_length), kIngCapacity)));
  record.esp = std::string(bytes.substr(
      kEspOffset, std::min(static_cast<size_t>(decoded.stored_esp_length), kEspCapacity)));
  SetCodes(bytes.substr(kCodesOffset, kCodeCount), &record);
  return decoded;
}

std::string TrailerRecord() {
  return std::string(kRecordSize, ' ');
}

bool IsTrailerRecord(std::string_view bytes) {
  return bytes.size() == kRecordSize &&
         std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' '; });
}

std::string EncodeChangeFile(const std::vector<datarec>& records) {
  std::string bytes;
  bytes.reserve((records.size() + kTrailerRecordCount) * kRecordSize);
  for (const datarec& record : records) {
    bytes += EncodeRecord(record);
  }
  for (int i = 0; i < kTrailerRecordCount; ++i) {
    bytes += TrailerRecord();
  }
  return bytes;
}

bool DecodeChangeFile(std::string_view bytes, std::vector<DecodedRecord>* records) {
  records->clear();
  if (bytes.size() % kRecordSize != 0) {
    return false;
  }
  records->reserve(bytes.size() / kRecordSize);
  for (size_t offset = 0; offset < bytes.size(); offset += kRecordSize) {
    records->push_back(DecodeRecord(bytes.substr(offset, kRecordSize)));
  }
  return true;
}

}  // namespace change_file
