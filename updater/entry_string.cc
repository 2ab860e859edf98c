#include "updater/entry_string.h"

#include <algorithm>

namespace updater {
namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative and count as control
// characters.
bool HasControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

}  // namespace

platform::Status EntryProblem(const Entry& entry) {
  if (entry.english.empty()) {
    return platform::Status::Failure("the English text is empty");
  }
  if (entry.english.size() > kMaxEnglishBytes) {
    return platform::Status::Failure("the English text is longer than 45 bytes");
  }
  if (entry.spanish.size() > kMaxSpanishBytes) {
    return platform::Status::Failure("the Spanish field is longer than 50 bytes");
  }
  if (HasControlByte(entry.english)) {
    return platform::Status::Failure("the English text holds a control character");
  }
  if (HasControlByte(entry.spanish)) {
    return platform::Status::Failure("the Spanish field holds a control character");
  }
  if (entry.codes.size() != kCodeCount) {
    return platform::Status::Failure("the code fields are not 16 bytes");
  }
  return platform::Status::Ok();
}

std::string EntryString(const Entry& entry) {
  std::string text;
  text.reserve(entry.english.size() + entry.spanish.size() + 2 + kCodeCount);
  text += entry.english;
  text += kEnglishEnd;
  text += entry.spanish;
  text += kSpanishEnd;
  text += entry.codes;
  return text;
}

std::optional<Entry> ParseEntryString(std::string_view entry_string) {
  const size_t english_end = entry_string.find(kEnglishEnd);
  if (english_end == std::string_view::npos) {
    return std::nullopt;
  }
  const size_t spanish_end = entry_string.find(kSpanishEnd, english_end + 1);
  if (spanish_end == std::string_view::npos) {
    return std::nullopt;
  }
  Entry entry;
  entry.english = std::string(entry_string.substr(0, english_end));
  entry.spanish = std::string(entry_string.substr(english_end + 1, spanish_end - english_end - 1));
  entry.codes = std::string(entry_string.substr(spanish_end + 1));
  if (!EntryProblem(entry).ok()) {
    return std::nullopt;
  }
  return entry;
}

std::string_view KeyOf(std::string_view entry_string) {
  return entry_string.substr(0, std::min(entry_string.size(), kMaxKeyBytes));
}

// The size test is needed because substr throws when its start lies past the end.
std::string_view TailOf(std::string_view entry_string) {
  return entry_string.size() <= kMaxKeyBytes ? std::string_view()
                                             : entry_string.substr(kMaxKeyBytes);
}

// Without a 0x01, find gives npos and min turns that into the full length.
std::string_view EnglishOfKey(std::string_view key) {
  return key.substr(0, std::min(key.find(kEnglishEnd), key.size()));
}

// A tail over 65 bytes would make replace lengthen the record beyond 66.
std::string DataRecord(std::string_view tail) {
  std::string record(kRecordBytes, '\0');
  record[0] = static_cast<char>(tail.size());
  record.replace(1, tail.size(), tail);
  return record;
}

std::optional<std::string_view> TailOfRecord(std::string_view record) {
  if (record.size() != kRecordBytes) {
    return std::nullopt;
  }
  const size_t length = static_cast<unsigned char>(record[0]);
  if (length > kMaxTailBytes) {
    return std::nullopt;
  }
  return record.substr(1, length);
}

std::string UpperCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

}  // namespace updater
