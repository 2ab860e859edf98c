#include "engine/lexicon/user_dictionary.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/report.h"
#include "engine/core/run_state.h"
#include "engine/core/tokens.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "platform/os/files.h"

namespace lexicon {
namespace {

struct UserDictionaryState {
  int64_t memory_budget = kDefaultUserDictionaryMemoryBudget;
  // The loaded text followed by its NUL terminator; empty when nothing is loaded. The text may
  // hold further NULs from the file: the first one ends the dictionary.
  std::string block;
  std::vector<UserIndexEntry> index;
};

UserDictionaryState& State() {
  static UserDictionaryState state;
  return state;
}

// A name that opens but is no regular file (a directory called "LORUSER.TXT") is treated as
// absent: reading it would fail half-way instead of giving a dictionary.
std::FILE* OpenUserDictionaryFile() {
  if (std::FILE* file = platform::files::OpenRegularFile(kUserDictionaryFileName)) {
    return file;
  }
  const std::string in_dir = core::CurrentRun().UserDictionaryDir.str() + kUserDictionaryFileName;
  return platform::files::OpenRegularFile(in_dir);
}

int64_t FileSize(std::FILE* file) {
  return static_cast<int64_t>(platform::files::SizeOfOpenFile(file).value_or(0));
}

bool IsFormattingCode(unsigned char c) {
  return c >= 0xC0 && c <= 0xD0;
}

// From the byte after a formatting code's opener to the byte after its closer (or the end).
size_t SkipFormattingCode(std::string_view document, size_t i) {
  while (i < document.size() && !IsFormattingCode(document[i])) {
    ++i;
  }
  return i < document.size() ? i + 1 : i;
}

}  // namespace

void SetUserDictionaryMemoryBudget(int64_t bytes) {
  State().memory_budget = bytes;
}

std::string StripWordProcessorCodes(std::string_view document) {
  size_t i = 0;
  for (int line = 0; line < 3; ++line) {
    while (i < document.size() && document[i] != '\n') {
      ++i;
    }
    if (i < document.size()) {
      ++i;
    }
  }
  std::string text;
  text.reserve(document.size() - i);
  while (i < document.size()) {
    const auto c = static_cast<unsigned char>(document[i]);
    if (c == '\n' || c == '\r' || c == ' ') {
      text += static_cast<char>(c);
      ++i;
    } else if (c == '\t') {
      text += ' ';
      ++i;
    } else if (c < 0x20) {
      ++i;
    } else if (IsFormattingCode(c)) {
      i = SkipFormattingCode(document, i + 1);
    } else if (c == 0x7F) {
      // A line code runs to the CR; a CR inside a formatting code within it does not count.
      ++i;
      while (i < document.size() && document[i] != '\r') {
        i = IsFormattingCode(document[i]) ? SkipFormattingCode(document, i + 1) : i + 1;
      }
      if (i < document.size()) {
        ++i;  // the CR goes with the code; the LF after it ends the line as usual
      }
    } else {
      text += static_cast<char>(c);
      ++i;
    }
  }
  return text;
}

void LoadUserDictionary() {
  UserDictionaryState& state = State();
  state.block.clear();
  state.index.clear();

  if (state.memory_budget <= kUserDictionaryReserveBytes) {
    core::ReportError("Not enough memory to load user dictionary.");
    return;
  }
  std::FILE* file = OpenUserDictionaryFile();
  if (file == nullptr) {
    core::ReportError("Can't open user dictionary.");
    return;
  }
  int64_t size = FileSize(file);
  if (size > kMaxUserDictionaryBytes) {
    core::ReportError("User dictionay file is too large.  Only partially loaded.");
    size = kMaxUserDictionaryBytes;
  }
  if (state.memory_budget <= size + kUserDictionaryReserveBytes) {
    core::ReportError("Not enough memory to load entire user dictionary.");
    size = state.memory_budget - kUserDictionaryReserveBytes;
  }

  std::string bytes(static_cast<size_t>(size), '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);

  // The terminator gets a byte of its own, so a last line without a line end keeps its last
  // character.
  if (std::string_view(bytes).starts_with(kWordProcessorSignature)) {
    state.block = StripWordProcessorCodes(bytes);
  } else {
    state.block = std::move(bytes);
  }
  state.block += '\0';
}

void IndexUserDictionary() {
  UserDictionaryState& state = State();
  state.index.clear();
  if (state.block.empty()) {
    return;
  }
  state.index.reserve(kMaxUserIndexEntries);
  const auto byte_at = [&state](size_t pos) {
    return static_cast<unsigned char>(state.block[pos]);
  };
  size_t pos = 0;
  while (byte_at(pos) != 0) {
    while (byte_at(pos) >= 1 && byte_at(pos) <= 32) {
      ++pos;
    }
    const size_t start = pos;
    while (byte_at(pos) > 32 && byte_at(pos) != ',' && byte_at(pos) != '/' && byte_at(pos) != '{') {
      ++pos;
    }
    const std::string_view raw_key(state.block.data() + start, pos - start);
    if (!raw_key.empty() && state.index.size() < static_cast<size_t>(kMaxUserIndexEntries)) {
      const Text key = Stem(core::LowerCase(core::NextToken(Text(raw_key))));
      state.index.push_back({static_cast<uint16_t>(start), KeyHash(key.view())});
    }
    while (byte_at(pos) >= 32) {
      ++pos;
    }
  }
}

void SearchUserDictionary(const Text& key, const UserEntryVisitor& visitor) {
  const UserDictionaryState& state = State();
  const int32_t hash = KeyHash(key.view());
  for (const UserIndexEntry& entry : state.index) {
    if (entry.key_hash != hash) {
      continue;
    }
    size_t end = entry.offset;
    while (static_cast<unsigned char>(state.block[end]) >= 32) {
      ++end;
    }
    const Text line(std::string_view(state.block.data() + entry.offset, end - entry.offset));
    const int comma = line.Find(',');
    if (comma < 0) {
      visitor(core::Trim(line), Text());
    } else {
      visitor(core::Trim(line.Substr(0, comma)), core::Trim(line.Substr(comma + 1)));
    }
  }
}

std::string_view UserDictionaryText() {
  const std::string& block = State().block;
  if (block.empty()) {
    return {};
  }
  return std::string_view(block.c_str());
}

std::span<const UserIndexEntry> UserDictionaryIndex() {
  return State().index;
}

void ResetUserDictionary() {
  State() = UserDictionaryState{};
}

}  // namespace lexicon
