#include "editors/loradd/user_dictionary_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "editors/common/user_file.h"
#include "editors/loradd/entry_info.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

namespace loradd {
namespace {

// clang-format off
// The class tags by `WordClass`.
const char* const kClassTags[kWordClassCount] = {
    "{ADJECTIVE}", "{ADVERB}", "{ARTICLE}", "{CONJUNCTION}", "{NOUN}", "{PAST}{PARTICIPLE}",
    "{PRESENT}{PARTICIPLE}", "{PHRASE}", "{PREPOSITION}", "{PRONOUN}", "{PROPER}{NOUN}", "{VERB}",
};
// The classes in the order they are looked for: the two-group tags first, so that
// "{PROPER}{NOUN}" is not taken for a noun.
const int kClassSearchOrder[kWordClassCount] = {
    kPastParticiple, kPresentParticiple, kProperNoun, kAdjective, kAdverb, kArticle,
    kConjunction, kNoun, kPhrase, kPreposition, kPronoun, kVerb,
};
// The flag tags by bit, 0 to 6.
const char* const kFlagTags[7] = {
    "{MASCULINE}", "{FEMININE}", "{SINGULAR}", "{PLURAL}",
    "{REFLEXIVE}", "{TRANSITIVE}", "{INTRANSITIVE}",
};
// clang-format on

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The position of the first "{NN}", or npos.
size_t FindModelTag(std::string_view field) {
  // Adding 3 to `i` instead of taking 3 from the size keeps a field shorter than three bytes from
  // wrapping around. The scan ignores group borders, so it also finds the "{41}" inside "{9{41}".
  for (size_t i = 0; i + 3 < field.size(); ++i) {
    if (field[i] == '{' && IsDigit(field[i + 1]) && IsDigit(field[i + 2]) && field[i + 3] == '}') {
      return i;
    }
  }
  return std::string_view::npos;
}

// `position` must come from FindModelTag and not be npos, since both digits are read unchecked.
int ModelTagValue(std::string_view field, size_t position) {
  return (field[position + 1] - '0') * 10 + (field[position + 2] - '0');
}

// A field cut into plain text and tag groups; an unclosed "{" makes a group of the rest.
struct Segment {
  // `begin` is the first byte and `end` is one past the last, the closing "}" included.
  size_t begin;
  size_t end;
  bool is_group;
};

// The segments cover the field without gap or overlap, so joining them gives it back. "a{X}
// b{NOUN" gives "a", "{X}", " b" and "{NOUN". A "{" inside an open group starts no new one:
// "{9{NOUN}" is a single group.
std::vector<Segment> Segments(std::string_view field) {
  std::vector<Segment> segments;
  size_t i = 0;
  while (i < field.size()) {
    if (field[i] == '{') {
      const size_t close = field.find('}', i);
      const size_t end = close == std::string_view::npos ? field.size() : close + 1;
      segments.push_back({i, end, true});
      i = end;
    } else {
      // With no further "{" find returns npos, the largest size_t, and min turns it into the
      // field's end.
      const size_t open = std::min(field.find('{', i), field.size());
      segments.push_back({i, open, false});
      i = open;
    }
  }
  return segments;
}

// NUL is left out on purpose of the range: SplitLine treats it as an end, not as a blank to skip.
bool IsBlankOrControl(unsigned char c) {
  return c >= 0x01 && c <= 0x20;
}

}  // namespace

SplitFields SplitLine(std::string_view line) {
  SplitFields fields;
  size_t i = 0;
  while (i < line.size() && IsBlankOrControl(static_cast<unsigned char>(line[i]))) {
    ++i;
  }
  // A NUL before any comma ends the line here: the English stays empty. Other control characters
  // inside the first field are kept.
  while (i < line.size() && line[i] != ',' && line[i] != '\0') {
    fields.first += line[i++];
  }
  if (i < line.size() && line[i] == ',') {
    ++i;
    while (i < line.size() && IsBlankOrControl(static_cast<unsigned char>(line[i]))) {
      ++i;
    }
    // The cast matters where char is signed: an accented letter such as 0xE9 would be negative and
    // would end the English.
    while (i < line.size() && static_cast<unsigned char>(line[i]) >= 0x20) {
      fields.english += line[i++];
    }
  }
  return fields;
}

uint32_t ParseTags(std::string_view first_field) {
  uint32_t info = 0;
  for (int bit = 0; bit < 7; ++bit) {
    if (first_field.find(kFlagTags[bit]) != std::string_view::npos) {
      info |= 1u << bit;
    }
  }
  int word_class = kPhrase;
  for (int candidate : kClassSearchOrder) {
    if (first_field.find(kClassTags[candidate]) != std::string_view::npos) {
      word_class = candidate;
      break;
    }
  }
  info |= static_cast<uint32_t>(word_class) << kWordClassShift;
  const size_t model_tag = FindModelTag(first_field);
  if (model_tag != std::string_view::npos) {
    const int value = ModelTagValue(first_field, model_tag);
    const std::vector<int> groups = InflectionsFor(word_class);
    if (value >= 2 && value <= 79) {
      info |= kIrregular | static_cast<uint32_t>(value - 2) << kConjugationModelShift;
    } else if (std::find(groups.begin(), groups.end(), value) != groups.end()) {
      info |= static_cast<uint32_t>(value - kFirstInflection + 1) << kInflectionShift;
    }
  }
  return info;
}

std::string RemoveTagGroups(std::string_view first_field) {
  std::string text;
  for (const Segment& segment : Segments(first_field)) {
    if (!segment.is_group) {
      text += first_field.substr(segment.begin, segment.end - segment.begin);
    }
  }
  return text;
}

std::string FormatTags(uint32_t info) {
  const int word_class = WordClassOf(info);
  std::string tags;
  if (word_class < kWordClassCount) {
    tags = kClassTags[word_class];
  }
  if (GroupsFor(word_class) == AttributeGroups::kGenderNumber) {
    for (int bit = 0; bit < 4; ++bit) {
      if (info & (1u << bit)) {
        tags += kFlagTags[bit];
      }
    }
    // The inflection group, where the class has one: the engine then finds the other forms.
    if (const int group = InflectionOf(info); group != 0) {
      tags += "{" + std::to_string(group) + "}";
    }
  } else if (word_class == kVerb) {
    for (int bit = 4; bit < 7; ++bit) {
      if (info & (1u << bit)) {
        tags += kFlagTags[bit];
      }
    }
    const int model = ConjugationModelOf(info);
    // Without a model the engine matches only the infinitive itself; "{01}" is its regular
    // conjugation, which is what "Regular" in the dialog promises.
    if ((info & kIrregular) && model < kConjugationModelCount) {
      const int number = model + 2;
      tags += '{';
      tags += static_cast<char>('0' + number / 10);
      tags += static_cast<char>('0' + number % 10);
      tags += '}';
    } else {
      tags += "{01}";
    }
  }
  return tags;
}

std::string CarriedTags(std::string_view first_field, uint32_t info, int written_class) {
  const std::vector<Segment> segments = Segments(first_field);
  std::vector<bool> own(segments.size(), false);
  auto text_of = [&](size_t k) {
    return first_field.substr(segments[k].begin, segments[k].end - segments[k].begin);
  };
  // Only whole groups are the editor's own: a tag text inside a stray group ("{9{NOUN}") stays
  // with that group.
  const int word_class = WordClassOf(info);
  if (word_class < kWordClassCount) {
    const std::vector<Segment> tag_groups = Segments(kClassTags[word_class]);
    for (size_t k = 0; k + tag_groups.size() <= segments.size(); ++k) {
      bool found = true;
      for (size_t g = 0; g < tag_groups.size() && found; ++g) {
        found = segments[k + g].is_group &&
                text_of(k + g) ==
                    std::string_view(kClassTags[word_class])
                        .substr(tag_groups[g].begin, tag_groups[g].end - tag_groups[g].begin);
      }
      if (found) {
        std::fill(own.begin() + k, own.begin() + k + tag_groups.size(), true);
        break;
      }
    }
  }
  const size_t model_tag = FindModelTag(first_field);
  for (size_t k = 0; k < segments.size(); ++k) {
    if (!segments[k].is_group) {
      continue;
    }
    for (const char* flag : kFlagTags) {
      own[k] = own[k] || text_of(k) == flag;
    }
    if (segments[k].begin == model_tag && text_of(k).size() == 4) {
      const int value = ModelTagValue(first_field, model_tag);
      own[k] = own[k] || (value >= 2 && value <= 79) || (value == 1 && word_class == kVerb) ||
               (value != 0 && value == InflectionOf(info) &&
                !InflectionsFor(written_class).empty());
    }
  }
  std::string rest;
  for (size_t k = 0; k < segments.size(); ++k) {
    if (!own[k]) {
      rest += text_of(k);
    }
  }
  if (rest.find('{') == std::string::npos) {
    return "";
  }
  return rest;
}

std::string FormatFirstField(const common::ENTRY& entry) {
  // An entry as it was read is written as it was read, byte for byte.
  const uint32_t read_info = ParseTags(entry.carried);
  if (!entry.carried.empty() && read_info == entry.info &&
      RemoveTagGroups(entry.carried) == entry.spanish) {
    return entry.carried;
  }
  const std::string tags = FormatTags(entry.info);
  const std::string kept = CarriedTags(entry.carried, read_info, WordClassOf(entry.info));
  if (kept.empty()) {
    return entry.spanish + tags;
  }
  const std::string_view carried = kept;
  const std::vector<Segment> segments = Segments(carried);
  size_t tail_begin = carried.size();
  for (size_t k = segments.size(); k > 0 && segments[k - 1].is_group; --k) {
    tail_begin = segments[k - 1].begin;
  }
  const std::string_view body = carried.substr(0, tail_begin);
  const std::string_view tail = carried.substr(tail_begin);
  if (RemoveTagGroups(body) == entry.spanish) {
    return std::string(body) + tags + std::string(tail);
  }
  // The Spanish text was edited: the groups inside the old text have no place in the new one,
  // so they follow the editor's tags.
  std::string groups;
  for (const Segment& segment : Segments(body)) {
    if (segment.is_group) {
      groups += body.substr(segment.begin, segment.end - segment.begin);
    }
  }
  return entry.spanish + tags + groups + std::string(tail);
}

// On false `entry` is left untouched.
bool EntryOfLine(std::string_view ansi_line, common::ENTRY* entry) {
  const SplitFields fields = SplitLine(ansi_line);
  std::string spanish = RemoveTagGroups(fields.first);
  if (spanish.empty()) {
    return false;
  }
  entry->info = ParseTags(fields.first);
  entry->spanish = std::move(spanish);
  entry->english = fields.english;
  entry->carried = fields.first;
  return true;
}

LoadResult ParseDictionary(std::string_view oem_bytes) {
  LoadResult result;
  size_t begin = 0;
  int line_number = 0;
  int lines_with_nul = 0;
  int first_line_with_nul = 0;
  while (begin < oem_bytes.size()) {
    ++line_number;
    size_t end = oem_bytes.find('\n', begin);
    const size_t next = end == std::string_view::npos ? oem_bytes.size() : end + 1;
    end = end == std::string_view::npos ? oem_bytes.size() : end;
    if (end > begin && oem_bytes[end - 1] == '\r') {
      --end;
    }
    common::ENTRY entry;
    const std::string_view line = oem_bytes.substr(begin, end - begin);
    if (EntryOfLine(platform::codepage::OemToAnsi(line), &entry)) {
      entry.original = std::string(line);
      if (line.find('\0') != std::string_view::npos) {
        ++lines_with_nul;
        first_line_with_nul = first_line_with_nul == 0 ? line_number : first_line_with_nul;
      }
      if (static_cast<int>(result.entries.size()) == common::kMaxEntries) {
        result.complete = false;
        result.messages.push_back(common::kTooManyEntriesMessage);
        break;
      }
      result.entries.push_back(std::move(entry));
    }
    begin = next;
  }
  if (lines_with_nul > 0) {
    result.messages.push_back(
        std::to_string(lines_with_nul) + " line" + (lines_with_nul == 1 ? "" : "s") +
        " of the user dictionary (the first is line " + std::to_string(first_line_with_nul) +
        ") hold a NUL character, and the list shows only what comes before it. Such a line is "
        "kept byte for byte while its entry is not changed; an edit keeps only what the dialog "
        "shows.");
  }
  return result;
}

LoadResult ReadDictionary(std::string_view path) {
  std::string bytes;
  bool cut = false;
  const int error = common::ReadUserFile(path, common::kUserFileReadLimit, &bytes, &cut).code();
  if (error != 0) {
    LoadResult result;
    result.messages.push_back("can't read user dictionary.");
    if (error == EINVAL || error == EISDIR) {
      // A device, a FIFO or a directory in the file's place: never read, never replaced.
      result.complete = false;
      result.messages.back() += std::string("\n\n") + kDictionaryFileName +
                                " is not a regular file, so this editor neither reads nor "
                                "writes it.";
    }
    return result;
  }
  // A file written by another program in UTF-8 is read as UTF-8, and the next save writes it in
  // code page 437, which lor reads.
  const bool utf8 = !cut && common::LooksLikeUtf8(bytes);
  int replaced = 0;
  LoadResult result =
      ParseDictionary(utf8 ? platform::codepage::Utf8ToCp437(bytes, &replaced) : bytes);
  if (utf8) {
    result.converted = true;
    result.messages.push_back(
        std::string(kDictionaryFileName) +
        " is written in UTF-8 (edited with another program): it was read as UTF-8, and saving "
        "writes it in code page 437, which lor reads." +
        (replaced > 0 ? " " + std::to_string(replaced) +
                            " characters that code page 437 lacks were replaced by the nearest "
                            "one."
                      : ""));
  }
  if (cut && result.complete) {
    result.complete = false;
    result.messages.push_back(common::kTooManyEntriesMessage);
  }
  return result;
}

std::string FormatDictionary(const common::EntryList& entries) {
  std::string bytes;
  for (const common::ENTRY& entry : entries) {
    common::ENTRY as_read;
    if (!entry.original.empty() &&
        EntryOfLine(platform::codepage::OemToAnsi(entry.original), &as_read) &&
        as_read.spanish == entry.spanish && as_read.english == entry.english &&
        as_read.info == entry.info) {
      bytes += entry.original;  // untouched: the bytes it was read with
    } else {
      bytes += platform::codepage::AnsiToOem(FormatFirstField(entry) + ", " + entry.english);
    }
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::string> EngineLimitWarnings(std::string_view oem_bytes) {
  std::vector<std::string> warnings;
  // The engine reads at most 32768 bytes and gives the last byte read up for its terminator.
  const size_t kept =
      std::min<size_t>(oem_bytes.size(), kEngineFileLimitBytes) - (oem_bytes.empty() ? 0 : 1);
  int lines = 0;
  int cut_by_size = 0;
  int too_long = 0;
  for (size_t begin = 0; begin < oem_bytes.size();) {
    size_t end = std::min(oem_bytes.find('\n', begin), oem_bytes.size());
    const size_t next = end + 1;
    if (end > begin && oem_bytes[end - 1] == '\r') {
      --end;
    }
    ++lines;
    if (end > kept) {
      ++cut_by_size;
    }
    if (end - begin > static_cast<size_t>(kEngineLineLengthLimit)) {
      ++too_long;
    }
    begin = next;
  }
  if (cut_by_size > 0) {
    warnings.push_back("The user dictionary is " + std::to_string(oem_bytes.size()) +
                       " bytes long, and lor reads only the first 32768: it will ignore the "
                       "last " +
                       std::to_string(cut_by_size) + " of its " + std::to_string(lines) +
                       " entries, or read them only in part.");
  }
  // The engine's index: lines split at every control character, a line counted when it has a
  // key word, the first 2048 of them kept.
  int keyed = 0;
  size_t pos = 0;
  // This count works on `kept` bytes only and stops at a NUL, so it can differ from `lines` above.
  while (pos < kept && oem_bytes[pos] != '\0') {
    while (pos < kept && oem_bytes[pos] != '\0' &&
           static_cast<unsigned char>(oem_bytes[pos]) <= 32) {
      ++pos;
    }
    const size_t start = pos;
    while (pos<kept&& static_cast<unsigned char>(oem_bytes[pos])> 32 &&
           std::strchr(",/{", oem_bytes[pos]) == nullptr) {
      ++pos;
    }
    // A line that starts with a comma, a slash or "{" has no key word and is not counted.
    if (pos > start) {
      ++keyed;
    }
    // Skips to the next control character, not just to LF, so "ir, go\tgone" counts twice.
    while (pos < kept && static_cast<unsigned char>(oem_bytes[pos]) >= 32) {
      ++pos;
    }
  }
  if (keyed > kEngineLineLimit) {
    warnings.push_back("The user dictionary has " + std::to_string(keyed) +
                       " entries that lor would read, and lor finds only the first 2048: it "
                       "will ignore the last " +
                       std::to_string(keyed - kEngineLineLimit) + ".");
  }
  if (too_long > 0) {
    warnings.push_back(std::to_string(too_long) +
                       " entries of the user dictionary are longer than the 255 characters "
                       "lor reads of a line: their ends will be ignored.");
  }
  return warnings;
}

platform::Result<std::vector<std::string>> WriteDictionary(std::string_view path,
                                                           const common::EntryList& entries) {
  const std::string bytes = FormatDictionary(entries);
  if (const platform::Status saved = platform::files::SaveFile(path, bytes); !saved.ok()) {
    return platform::Status::Error(
        saved.code(), std::string("can't write user dictionary.\n\n") + kDictionaryFileName + ": " +
                          platform::files::WriteErrorText(saved.code()) + ".");
  }
  return EngineLimitWarnings(bytes);
}

}  // namespace loradd
