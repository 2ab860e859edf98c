#include "editors/mivadd/user_files.h"

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "formats/receipt.h"
#include "formats/spanish_field.h"
#include "platform/os/durable_file.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"
#include "updater/main_dictionary.h"

namespace mivadd {
namespace {

using platform::codepage::AnsiToOem;
using platform::codepage::OemToAnsi;

std::string Join(std::string_view directory, std::string_view name) {
  // Without this case an empty directory would give "/MIVUSER.TXT", a file in the root instead of
  // the current directory.
  if (directory.empty()) {
    return std::string(name);
  }
  return std::string(directory) + "/" + std::string(name);
}

std::string Hex(uint32_t value) {
  char text[16];
  // Zero still prints as "0", so the field has the one digit that ParseTextLine demands. A 32-bit
  // value needs at most 8 digits and fits the buffer.
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// The carriage return counts as a blank because ParseTextFile splits at the line feed alone and
// leaves the CR on the line.
bool IsLineBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A receipt proves the commands applied only to the dictionary that records its change file: one
// built anew since (the set-up, mivdic build) has lost them, and they are pending again.
CommandsState AppliedToThisDictionary(std::string_view directory,
                                      const change_file::Receipt& receipt) {
  updater::MainDictionary dictionary;
  // The editor's start never waits for a run of the update utility that is still at work.
  const platform::Status problem =
      dictionary.Open(directory, updater::MainDictionary::Access::kRead, nullptr, false);
  if (problem.message() == updater::MainDictionary::kBusy) {
    return {false, "the update utility is still applying them (see MIVADDX.LOG)"};
  }
  if (!problem.ok()) {
    return {false, "the main dictionary cannot be read: " + problem.message()};
  }
  std::vector<std::string> applied;
  if (const platform::Status unread = dictionary.AppliedChangeFiles(&applied); !unread.ok()) {
    return {false, "the main dictionary cannot be read: " + unread.message()};
  }
  if (std::find(applied.begin(), applied.end(), change_file::AppliedLine(receipt)) ==
      applied.end()) {
    return {false,
            "the main dictionary BREVODIC.NDX was built again after the update utility applied "
            "them"};
  }
  return {true, ""};
}

}  // namespace

std::string UpperAToZ(std::string_view text) {
  std::string upper(text);
  // The range is spelt out instead of using the C library's case functions, so the result does not
  // depend on the locale and the byte count stays the same.
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

// The three fields are taken from left to right with `i` as the shared position. Text after the
// last hexadecimal digit is ignored, which also disposes of a trailing CR. On false, `*parsed` may
// already hold the first fields and should not be used.
bool ParseTextLine(std::string_view line, TextLine* parsed) {
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < line.size() && IsLineBlank(line[i])) {
      ++i;
    }
  };
  auto field = [&](std::string* text) {
    const size_t comma = line.find(',', i);
    // A comma right at the start means an empty field, which is refused like a missing one: ",
    // gato, 0" fails here on the English text.
    if (comma == std::string_view::npos || comma == i) {
      return false;
    }
    *text = std::string(line.substr(i, comma - i));
    i = comma + 1;
    return true;
  };
  skip_blanks();
  if (!field(&parsed->english)) {
    return false;
  }
  skip_blanks();
  if (!field(&parsed->spanish)) {
    return false;
  }
  skip_blanks();
  uint64_t value = 0;
  size_t digits = 0;
  for (; i < line.size() && HexDigit(line[i]) >= 0; ++i, ++digits) {
    // More than 32 bits is out of every field's range; SetInfo reports it.
    value = std::min<uint64_t>(value * 16 + HexDigit(line[i]), 0xFFFFFFFFu);
  }
  if (digits == 0) {
    return false;
  }
  parsed->info = static_cast<uint32_t>(value);
  return true;
}

CommandsState ResetCommands(std::string_view directory) {
  const std::optional<uint32_t> text_time =
      platform::files::FileTimeStamp(Join(directory, kTextFileName));
  const std::optional<uint32_t> index_time =
      platform::files::FileTimeStamp(Join(directory, kIndexFileName));
  if (!text_time || !index_time) {
    return {false, "the main dictionary BREVODIC.NDX was not found"};
  }
  if (*text_time > *index_time) {
    return {false, "the main dictionary BREVODIC.NDX is older than MIVUSER.TXT"};
  }
  change_file::Receipt receipt;
  switch (change_file::CheckReceipt(Join(directory, change_file::kChangeFileName),
                                    Join(directory, change_file::kReceiptFileName), &receipt)) {
    case change_file::ReceiptStatus::kApplied:
      return AppliedToThisDictionary(directory, receipt);
    case change_file::ReceiptStatus::kNoReceipt:
      return {false, "the update utility did not report that it applied them (see MIVADDX.LOG)"};
    case change_file::ReceiptStatus::kStale:
      return {false, "the update utility's receipt is for an older change file (see MIVADDX.LOG)"};
    case change_file::ReceiptStatus::kDamaged:
      return {false, "the update utility's receipt MIVUSER.RCP is damaged"};
    case change_file::ReceiptStatus::kNoChangeFile:
      break;
  }
  return {false, "the change file MIVUSER.DAT is missing"};
}

LoadResult ParseTextFile(std::string_view oem_bytes, bool commands_applied) {
  LoadResult result;
  std::vector<int> skipped;
  int line_number = 0;
  for (size_t begin = 0; begin < oem_bytes.size();) {
    // A last line without a line feed ends at the end of the bytes; `begin` then lies past the
    // size and the loop stops.
    size_t end = std::min(oem_bytes.find('\n', begin), oem_bytes.size());
    const std::string_view line = oem_bytes.substr(begin, end - begin);
    begin = end + 1;
    // Blank lines are counted too, so that the numbers in the messages match what a text editor
    // shows.
    ++line_number;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
      continue;
    }
    TextLine parsed;
    if (!ParseTextLine(line, &parsed)) {
      skipped.push_back(line_number);
      continue;
    }
    std::vector<std::string> problems;
    Attributes attributes = SetInfo(parsed.info, &problems);
    if (!problems.empty()) {
      std::string list;
      for (const std::string& problem : problems) {
        list += (list.empty() ? "" : ", ") + problem;
      }
      result.messages.push_back("MIVUSER.TXT, line " + std::to_string(line_number) +
                                ": out of range: " + list + ". The entry keeps safe defaults.");
    }
    // This is noted before the command is cleared below, so the caller learns that there were
    // commands even when they count as applied.
    if (attributes.Command != kNoCommand) {
      result.has_pending_commands = true;
    }
    if (commands_applied) {
      // Applied deletions are dropped before the limit is tested, so they never use up room or
      // make the result incomplete.
      if (attributes.Command == kDeleteCommand) {
        continue;
      }
      attributes.Command = kNoCommand;
    }
    if (attributes.Command == kDeleteCommand) {
      // At the limit the loop goes on instead of stopping, so later entries are still read and
      // later lines still get their messages.
      if (static_cast<int>(result.delete_str.size()) == kMaxDeletions) {
        result.complete = false;
        continue;
      }
      result.delete_str.push_back(OemToAnsi(parsed.english));
    } else {
      if (result.entries.size() == static_cast<size_t>(common::kMaxEntries)) {
        result.complete = false;
        continue;
      }
      // The word is packed again from the checked attributes, so it is in range from here on. For
      // example, 7FC0D has classification 13, number 3 and gender 3; it becomes 7AC00, a noun with
      // neither number nor gender whose add command is kept.
      result.entries.push_back(common::ENTRY{OemToAnsi(parsed.spanish), OemToAnsi(parsed.english),
                                             GetInfo(attributes), ""});
    }
  }
  if (!skipped.empty()) {
    std::string list;
    // Ten line numbers at most are listed, while the count in the message covers all skipped
    // lines.
    for (size_t k = 0; k < skipped.size() && k < 10; ++k) {
      list += (list.empty() ? "" : ", ") + std::to_string(skipped[k]);
    }
    result.messages.push_back("MIVUSER.TXT: " + std::to_string(skipped.size()) +
                              " lines without their three fields were left out (line " + list +
                              (skipped.size() > 10 ? ", ...)." : ")."));
  }
  if (!result.complete) {
    result.messages.push_back(
        "MIVUSER.TXT holds more than 4096 entries or 256 pending deletions, more than this "
        "editor can keep. Only the first are shown, and the dictionary will not be saved, so "
        "that nothing is lost.");
  }
  return result;
}

std::string FormatTextFile(const std::vector<std::string>& delete_str,
                           const common::EntryList& entries) {
  std::string bytes;
  for (const std::string& english : delete_str) {
    // The "-" stands in the Spanish place because ParseTextLine refuses an empty field. Command 3
    // shifted left by 18 gives C0000.
    bytes +=
        AnsiToOem(english) + ", -, " + Hex(static_cast<uint32_t>(kDeleteCommand) << 18) + "\r\n";
  }
  for (const common::ENTRY& entry : entries) {
    bytes += AnsiToOem(entry.english) + ", " + AnsiToOem(entry.spanish) + ", " + Hex(entry.info) +
             "\r\n";
  }
  return bytes;
}

change_file::datarec CopyValuesIn(std::string_view english, std::string_view spanish,
                                  const Attributes& given) {
  // An entry saved before its classification's absent fields were cleared still says none there.
  const Attributes attributes = WithoutAbsentFields(given);
  change_file::datarec record;
  record.ing = std::string(english.substr(0, change_file::kIngCapacity));
  record.esp = change_file::EncodeSpanishField(attributes.Classification, spanish,
                                               attributes.AdjectiveEnding);
  static constexpr char kCommands[] = {' ', change_file::kAdd, change_file::kChange,
                                       change_file::kDelete};
  if (attributes.Command >= 0 && attributes.Command < 4) {
    record.command = kCommands[attributes.Command];
  }
  record.gen = change_file::GenderCode(attributes.Gender);
  record.num = change_file::NumberCode(attributes.Number);
  record.com = change_file::CapitalizationCode(attributes.Capitalization);
  record.pao = change_file::PartOfSpeechCode(attributes.Classification);
  return record;
}

std::string FormatChangeFile(const std::vector<std::string>& delete_str,
                             const common::EntryList& entries) {
  std::vector<change_file::datarec> records;
  for (const std::string& english : delete_str) {
    records.push_back(change_file::DeleteRecord(UpperAToZ(AnsiToOem(english))));
  }
  for (const common::ENTRY& entry : entries) {
    const Attributes attributes = SetInfo(entry.info);
    // Entries without a command are already in the main dictionary or need nothing done, so they
    // are kept in the text file alone.
    if (attributes.Command != kAddCommand && attributes.Command != kChangeCommand) {
      continue;
    }
    records.push_back(CopyValuesIn(UpperAToZ(AnsiToOem(entry.english)),
                                   UpperAToZ(AnsiToOem(entry.spanish)), attributes));
  }
  return change_file::EncodeChangeFile(records);
}

platform::Status WriteDictionary(std::string_view directory,
                                 const std::vector<std::string>& delete_str,
                                 const common::EntryList& entries) {
  // Both files or neither: a change file that may not be written (a link to no file, a file of
  // another user) must not leave a text file whose commands it lacks.
  for (const char* name : {kTextFileName, change_file::kChangeFileName}) {
    const std::string path = platform::files::ResolveDosPath(Join(directory, name));
    if (const int refused = platform::files::CheckWriteTarget(path).code();
        refused != 0 && refused != ENOENT) {
      return platform::Status::Error(
          refused,
          std::string(std::string_view(name) == kTextFileName ? "can't write user dictionary."
                                                              : "Can't write user dictionary data "
                                                                "file.") +
              "\n\n" + name + ": " + platform::files::WriteErrorText(refused) + ".");
    }
  }
  int error =
      platform::files::SaveFile(Join(directory, kTextFileName), FormatTextFile(delete_str, entries))
          .code();
  if (error != 0) {
    return platform::Status::Error(error, std::string("can't write user dictionary.\n\n") +
                                              kTextFileName + ": " +
                                              platform::files::WriteErrorText(error) + ".");
  }
  // The old receipt speaks for the old change file; once the text file holds new commands
  // nothing may take them for applied until the utility has run on the new change file.
  error = platform::files::RemoveFileDurably(Join(directory, change_file::kReceiptFileName)).code();
  if (error == 0) {
    error = platform::files::SaveFile(Join(directory, change_file::kChangeFileName),
                                      FormatChangeFile(delete_str, entries))
                .code();
  }
  if (error != 0) {
    return platform::Status::Error(
        error, std::string("Can't write user dictionary data file.\n\n") +
                   change_file::kChangeFileName + ": " + platform::files::WriteErrorText(error) +
                   ".");
  }
  return platform::Status::Ok();
}

}  // namespace mivadd
