#include "editors/mivadd/user_files.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <optional>

#include "editors/change_file/receipt.h"
#include "platform/codepage.h"
#include "platform/durable_file.h"
#include "platform/files.h"

namespace mivadd {
namespace {

using platform::codepage::AnsiToOem;
using platform::codepage::OemToAnsi;

// The adjective ending codes (`adjterms`) by `AdjectiveEnding` 0 to 11.
char AdjTerm(int ending) {
  static constexpr char kCodes[12] = {'1', '2', '4', '5', '6', '7', 'M', 'O', 'S', 'T', 'U', 'Z'};
  return kCodes[ending];
}

std::string Join(std::string_view directory, std::string_view name) {
  if (directory.empty()) {
    return std::string(name);
  }
  return std::string(directory) + "/" + std::string(name);
}

std::string Hex(uint32_t value) {
  char text[16];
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

bool IsLineBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string> Pieces(std::string_view spanish) {
  std::vector<std::string> pieces;
  if (spanish.empty()) {
    return pieces;
  }
  size_t begin = 0;
  while (true) {
    const size_t slash = spanish.find('/', begin);
    pieces.emplace_back(
        spanish.substr(begin, slash == std::string_view::npos ? spanish.npos : slash - begin));
    if (slash == std::string_view::npos) {
      return pieces;
    }
    begin = slash + 1;
  }
}

}  // namespace

std::string UpperAToZ(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

bool ParseTextLine(std::string_view line, TextLine* parsed) {
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < line.size() && IsLineBlank(line[i])) {
      ++i;
    }
  };
  auto field = [&](std::string* text) {
    const size_t comma = line.find(',', i);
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
  switch (change_file::CheckReceipt(Join(directory, change_file::kChangeFileName),
                                    Join(directory, change_file::kReceiptFileName))) {
    case change_file::ReceiptStatus::kApplied:
      return {true, ""};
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
    size_t end = std::min(oem_bytes.find('\n', begin), oem_bytes.size());
    const std::string_view line = oem_bytes.substr(begin, end - begin);
    begin = end + 1;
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
    if (attributes.Command != kNoCommand) {
      result.has_pending_commands = true;
    }
    if (commands_applied) {
      if (attributes.Command == kDeleteCommand) {
        continue;
      }
      attributes.Command = kNoCommand;
    }
    if (attributes.Command == kDeleteCommand) {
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
      result.entries.push_back(common::ENTRY{OemToAnsi(parsed.spanish), OemToAnsi(parsed.english),
                                             GetInfo(attributes), ""});
    }
  }
  if (!skipped.empty()) {
    std::string list;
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
    bytes +=
        AnsiToOem(english) + ", -, " + Hex(static_cast<uint32_t>(kDeleteCommand) << 18) + "\r\n";
  }
  for (const common::ENTRY& entry : entries) {
    bytes += AnsiToOem(entry.english) + ", " + AnsiToOem(entry.spanish) + ", " + Hex(entry.info) +
             "\r\n";
  }
  return bytes;
}

std::string EncodeSpanishField(std::string_view spanish, const Attributes& attributes) {
  const int mask = ClassFlags(attributes.Classification);
  const std::vector<std::string> pieces = Pieces(spanish);
  // The pieces go to the parts of speech of the mask from bit value 1 upward.
  std::optional<std::string> part[kPartOfSpeechCount];
  size_t next = 0;
  for (int i = 0; i < kPartOfSpeechCount; ++i) {
    if ((mask & (1 << i)) && next < pieces.size()) {
      part[i] = pieces[next++];
    }
  }
  auto piece = [&part](int bit) -> const std::optional<std::string>& {
    return part[std::countr_zero(static_cast<unsigned>(bit))];
  };
  // The root: the longest common beginning of the pieces other than the proper noun.
  std::optional<std::string> root;
  for (int bit : {kNounBit, kVerbBit, kPrepositionBit, kAdjectiveBit, kAdverbBit, kPronounBit}) {
    if (!piece(bit)) {
      continue;
    }
    if (!root) {
      root = *piece(bit);
      continue;
    }
    const std::string& other = *piece(bit);
    size_t common_length = 0;
    while (common_length < root->size() && common_length < other.size() &&
           (*root)[common_length] == other[common_length]) {
      ++common_length;
    }
    root->resize(common_length);
  }
  const std::string stem = root.value_or("");
  const bool has_ending =
      attributes.AdjectiveEnding >= 0 && attributes.AdjectiveEnding < kNoAdjectiveEnding;
  std::string field;
  if (piece(kProperNounBit)) {
    field += "<" + *piece(kProperNounBit) + ">";
  }
  field += stem;
  const int present = static_cast<int>(next);
  if (present > 1) {
    field += "/";
    const std::pair<int, char> kMarkers[] = {{kNounBit, 's'},
                                             {kAdjectiveBit, 'a'},
                                             {kVerbBit, 'g'},
                                             {kAdverbBit, 'd'},
                                             {kPronounBit, 'n'}};
    for (const auto& [bit, marker] : kMarkers) {
      if (!piece(bit)) {
        continue;
      }
      field += marker;
      field += piece(bit)->substr(stem.size());
      if (bit == kAdjectiveBit && has_ending) {
        field += '=';
        field += AdjTerm(attributes.AdjectiveEnding);
      }
    }
  } else if (piece(kAdjectiveBit) && has_ending) {
    field += '=';
    field += AdjTerm(attributes.AdjectiveEnding);
  }
  return field;
}

change_file::datarec CopyValuesIn(std::string_view english, std::string_view spanish,
                                  const Attributes& attributes) {
  change_file::datarec record;
  record.ing = std::string(english.substr(0, change_file::kIngCapacity));
  record.esp = EncodeSpanishField(spanish, attributes).substr(0, change_file::kEspCapacity);
  switch (attributes.Command) {
    case kAddCommand:
      record.command = change_file::kAdd;
      break;
    case kChangeCommand:
      record.command = change_file::kChange;
      break;
    case kDeleteCommand:
      record.command = change_file::kDelete;
      break;
    default:
      break;
  }
  static constexpr char kGender[] = {'M', 'F'};
  static constexpr char kNumber[] = {'S', 'P'};
  static constexpr char kCapitalization[] = {'T', 'M', 'S'};
  if (attributes.Gender >= 0 && attributes.Gender < 2) {
    record.gen = kGender[attributes.Gender];
  }
  if (attributes.Number >= 0 && attributes.Number < 2) {
    record.num = kNumber[attributes.Number];
  }
  if (attributes.Capitalization >= 0 && attributes.Capitalization < 3) {
    record.com = kCapitalization[attributes.Capitalization];
  }
  switch (attributes.Classification) {
    case 5:
      record.pao = 'V';
      break;
    case 6:
      record.pao = 'A';
      break;
    case 10:
      record.pao = 'D';
      break;
    case 11:
      record.pao = 'N';
      break;
    case 12:
      record.pao = 'P';
      break;
    default:
      break;  // a noun, or more than one part of speech
  }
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
    if (attributes.Command != kAddCommand && attributes.Command != kChangeCommand) {
      continue;
    }
    records.push_back(CopyValuesIn(UpperAToZ(AnsiToOem(entry.english)),
                                   UpperAToZ(AnsiToOem(entry.spanish)), attributes));
  }
  return change_file::EncodeChangeFile(records);
}

SaveResult WriteDictionary(std::string_view directory, const std::vector<std::string>& delete_str,
                           const common::EntryList& entries) {
  SaveResult result;
  int error = platform::files::SaveFile(Join(directory, kTextFileName),
                                        FormatTextFile(delete_str, entries));
  if (error != 0) {
    result.message = std::string("can't write user dictionary.\n\n") + std::strerror(error);
    return result;
  }
  // The old receipt speaks for the old change file; once the text file holds new commands
  // nothing may take them for applied until the utility has run on the new change file.
  error = platform::files::RemoveFileDurably(Join(directory, change_file::kReceiptFileName));
  if (error == 0) {
    error = platform::files::SaveFile(Join(directory, change_file::kChangeFileName),
                                      FormatChangeFile(delete_str, entries));
  }
  if (error != 0) {
    result.message =
        std::string("Can't write user dictionary data file.\n\n") + std::strerror(error);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace mivadd
