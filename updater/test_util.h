// Helpers of the updater's tests: dictionaries and change files made from short texts, and the
// dictionary read back as text lines.
#ifndef UPDATER_TEST_UTIL_H_
#define UPDATER_TEST_UTIL_H_

#include <string>
#include <vector>

#include <filesystem>

#include "formats/change_record.h"
#include "formats/receipt.h"
#include "updater/entry_string.h"
#include "updater/main_dictionary.h"

namespace updater::testing {

// "CAT|GATO|V" -> an entry: English, Spanish field, codes (padded with blanks to 16).
inline Entry E(const std::string& text) {
  const size_t bar1 = text.find('|');
  const size_t bar2 = text.find('|', bar1 + 1);
  Entry entry;
  entry.english = text.substr(0, bar1);
  entry.spanish =
      text.substr(bar1 + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar1 - 1);
  entry.codes = bar2 == std::string::npos ? "" : text.substr(bar2 + 1);
  entry.codes.resize(kCodeCount, ' ');
  return entry;
}

// A change record: command 'A', 'C' or 'D' and an entry text as for E().
inline change_file::datarec R(char command, const std::string& text) {
  const Entry entry = E(text);
  change_file::datarec record;
  record.command = command;
  record.ing = entry.english;
  if (command != change_file::kDelete) {
    record.esp = entry.spanish;
    change_file::SetCodes(entry.codes, &record);
  }
  return record;
}

// An entry string as text: "CAT|GATO|V", trailing blanks of the codes dropped.
inline std::string Shown(const std::string& entry_string) {
  std::string text = entry_string;
  for (char& c : text) {
    if (c == kEnglishEnd || c == kSpanishEnd) {
      c = '|';
    }
  }
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

// Every entry of the dictionary in DIR in key order, "RECORD ENTRY" with `with_records`, else
// "ENTRY"; a line "problem: ..." when it cannot be read.
inline std::vector<std::string> Dump(const std::string& dir, bool with_records = true) {
  MainDictionary dictionary;
  std::vector<std::string> lines;
  if (std::string problem = dictionary.Open(dir, MainDictionary::Access::kRead).message();
      !problem.empty()) {
    return {"problem: " + problem};
  }
  const platform::Status read = dictionary.ForEach([&](const StoredEntry& entry) {
    lines.push_back((with_records ? std::to_string(entry.record) + " " : "") +
                    Shown(entry.entry_string));
    return true;
  });
  if (!read.ok()) {
    lines.push_back("problem: " + read.message());
  }
  return lines;
}

// The faults Check finds in the dictionary in DIR.
inline std::vector<std::string> Faults(const std::string& dir) {
  MainDictionary dictionary;
  if (std::string problem = dictionary.Open(dir, MainDictionary::Access::kRead).message();
      !problem.empty()) {
    return {"problem: " + problem};
  }
  std::vector<std::string> faults;
  if (std::string problem = dictionary.Check(&faults).message(); !problem.empty()) {
    faults.push_back("problem: " + problem);
  }
  return faults;
}

// Makes the main dictionary in DIR (an empty one, when there is none) record the change file of
// `receipt` as applied, as mivaddx leaves it. Returns "" or the problem.
inline std::string RecordApplied(const std::string& dir, const change_file::Receipt& receipt) {
  if (!std::filesystem::exists(dir + "/" + kIndexFileName)) {
    if (std::string problem = MainDictionary::Create(dir, {}).message(); !problem.empty()) {
      return problem;
    }
  }
  MainDictionary dictionary;
  std::string problem = dictionary.Open(dir, MainDictionary::Access::kUpdate).message();
  if (problem.empty()) {
    problem = dictionary.RecordApplied(change_file::AppliedLine(receipt)).message();
  }
  if (problem.empty()) {
    problem = dictionary.Commit().message();
  }
  return problem;
}

}  // namespace updater::testing

#endif  // UPDATER_TEST_UTIL_H_
