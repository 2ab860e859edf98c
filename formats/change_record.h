// The change file "MIVUSER.DAT": the pending additions, changes and deletions of the
// English-to-Spanish user dictionary, as fixed records of 114 bytes (`datarec`) with no header
// and no separators, ended by two records of blanks. The editor writes it and the update
// utility applies it, both through this one definition of the layout. Text fields are code page
// 437, padded with blanks; the two length bytes are binary. See docs/change-file.md.
#ifndef FORMATS_CHANGE_RECORD_H_
#define FORMATS_CHANGE_RECORD_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/english_spanish_dictionary.h"

namespace change_file {

// The record layout: offsets and sizes of the fields, in bytes.
inline constexpr size_t kCommandOffset = 0;
inline constexpr size_t kIngLengthOffset = 1;
inline constexpr size_t kIngOffset = 2;
inline constexpr size_t kIngCapacity = formats::english_spanish::kEnglishFieldBytes;
inline constexpr size_t kEspLengthOffset = kIngOffset + kIngCapacity;  // 47
inline constexpr size_t kEspOffset = kEspLengthOffset + 1;             // 48
inline constexpr size_t kEspCapacity = formats::english_spanish::kSpanishFieldBytes;
inline constexpr size_t kCodesOffset = kEspOffset + kEspCapacity;  // 98: `pao` ... `com`
using formats::english_spanish::kCodeCount;
inline constexpr size_t kRecordSize = kCodesOffset + kCodeCount;  // 114
static_assert(kRecordSize == 114);

// The trailer: two records of blanks end every change file.
inline constexpr int kTrailerRecordCount = 2;

// `command` values; the trailer records hold a blank.
inline constexpr char kAdd = 'A';
inline constexpr char kChange = 'C';
inline constexpr char kDelete = 'D';

// One change record in memory. `ing` and `esp` hold at most kIngCapacity and kEspCapacity
// bytes once encoded (longer texts are cut there); each code field is one byte, a blank when
// unused.
struct datarec {
  char command = ' ';
  std::string ing;  // English text, upper case
  std::string esp;  // encoded Spanish field
  // The sixteen code fields, in file order (kCodeFields below).
  char pao = ' ';  // part of speech
  char pao1 = ' ';
  char pao3 = ' ';
  char gen = ' ';  // gender: "M", "F" or blank
  char num = ' ';  // number: "S", "P" or blank
  char fun = ' ';
  char fn = ' ';
  char per = ' ';
  char tem = ' ';
  char tip = ' ';
  char pri = ' ';
  char med = ' ';
  char ult = ' ';
  char pre = ' ';
  char post = ' ';
  char com = ' ';  // capitalization: "T", "M", "S" or blank

  bool operator==(const datarec&) const = default;
};

// The code fields in the order they are stored from kCodesOffset on (and in which the main
// dictionary's entry string carries them).
// clang-format off
inline constexpr char datarec::*kCodeFields[kCodeCount] = {
    &datarec::pao, &datarec::pao1, &datarec::pao3, &datarec::gen,
    &datarec::num, &datarec::fun,  &datarec::fn,   &datarec::per,
    &datarec::tem, &datarec::tip,  &datarec::pri,  &datarec::med,
    &datarec::ult, &datarec::pre,  &datarec::post, &datarec::com,
};
// clang-format on

// The sixteen code fields of `record` as one string, in file order.
std::string CodesOf(const datarec& record);
// Sets the sixteen code fields from `codes` in file order; missing bytes become blanks.
void SetCodes(std::string_view codes, datarec* record);

// True when neither text is longer than its field, so that EncodeRecord cuts nothing.
bool FitsInRecord(const datarec& record);

// The 114 bytes of `record`: blanks everywhere, then the fields. `ing` and `esp` longer than
// their fields are cut to kIngCapacity and kEspCapacity bytes, and the length bytes say so.
std::string EncodeRecord(const datarec& record);

// A delete record for the English text `ing`: only `command`, `ing_length` and `ing` are set;
// EncodeRecord leaves every other byte of it blank, `esp_length` too, and DecodeRecord reads
// nothing of a delete but its English word.
datarec DeleteRecord(std::string_view ing);

// A record read back, with the length bytes as they were stored: a length above its field's
// capacity is cut to it (`record` then holds the whole field), and the record says so.
struct DecodedRecord {
  datarec record;
  int stored_ing_length = 0;  // the `ing_length` byte, 0 to 255
  int stored_esp_length = 0;  // the `esp_length` byte, 0 to 255
  bool ing_was_cut() const { return stored_ing_length > static_cast<int>(kIngCapacity); }
  bool esp_was_cut() const { return stored_esp_length > static_cast<int>(kEspCapacity); }
};

// Decodes one record. REQUIRES: bytes.size() == kRecordSize.
DecodedRecord DecodeRecord(std::string_view bytes);

// The trailer record (114 blanks), and whether `bytes` is one.
std::string TrailerRecord();
bool IsTrailerRecord(std::string_view bytes);

// A whole change file: the records in order, then the two trailer records.
std::string EncodeChangeFile(const std::vector<datarec>& records);

// The records of a whole change file in order, trailer records included (their `command` is a
// blank). False when its size is not a multiple of kRecordSize: then nothing is decoded.
bool DecodeChangeFile(std::string_view bytes, std::vector<DecodedRecord>* records);

}  // namespace change_file

#endif  // FORMATS_CHANGE_RECORD_H_
