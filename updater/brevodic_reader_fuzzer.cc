// Fuzz target of the English-to-Spanish main dictionary's reader and updater on hostile files
// (docs/fuzzing.md): a dictionary is built from entries of the input, then damaged as the input
// says (bytes changed, the index cut), then opened, read whole, looked up, checked and updated.
// It writes the dictionary into "fuzz-brevodic/" under the current directory.
//
// Input: byte 0 the number N of damages; N damages of 3 bytes each: an offset (2 bytes,
// little-endian; its top bit picks "BREVODIC.DAT", else the index; taken modulo the file's
// size) and a byte to XOR there (0: cut the file there instead); then the entries, one a line,
// "ENGLISH|SPANISH" (a line that is no entry is skipped).
//
// What must hold for any bytes: nothing crashes (the index is verified before LMDB reads it);
// a dictionary that opens gives every entry whole (ForEach gives only entry strings that parse,
// each key after the one before it); an update that is refused leaves both files as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "updater/entry_string.h"
#include "updater/main_dictionary.h"

namespace {

constexpr const char* kDirectory = "fuzz-brevodic";
constexpr int kMaxEntriesRead = 2000;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size < 1 + 3 * size_t{data[0]}) {
    return 0;
  }
  const size_t damages = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1 + 3 * damages,
                        size - 1 - 3 * damages);
  std::vector<updater::Entry> entries;
  std::set<std::string> seen;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
      continue;
    }
    updater::Entry entry{updater::UpperCaseAscii(line.substr(0, bar)),
                         std::string(line.substr(bar + 1)), std::string(updater::kCodeCount, ' ')};
    if (updater::EntryProblem(entry).ok() && seen.insert(entry.english).second) {
      entries.push_back(std::move(entry));
    }
  }
  std::filesystem::remove_all(kDirectory);
  std::filesystem::create_directory(kDirectory);
  const std::string dir = kDirectory;
  Check(updater::MainDictionary::Create(dir, entries).ok(), "a dictionary of whole entries");
  std::string files[2] = {Read(dir + "/" + updater::kIndexFileName),
                          Read(dir + "/" + updater::kDataFileName)};
  for (size_t i = 0; i < damages; ++i) {
    const uint8_t* damage = data + 1 + 3 * i;
    std::string& file = files[damage[1] >> 7];
    if (file.empty()) {
      continue;
    }
    const size_t offset = (damage[0] | static_cast<size_t>(damage[1] & 0x7F) << 8) % file.size();
    if (damage[2] == 0) {
      file.resize(offset);
    } else {
      file[offset] = static_cast<char>(file[offset] ^ damage[2]);
    }
  }
  const std::string& index = files[0];
  const std::string& records = files[1];
  Write(dir + "/" + updater::kIndexFileName, index);
  Write(dir + "/" + updater::kDataFileName, records);

  {
    updater::MainDictionary dictionary;
    if (dictionary.Open(dir, updater::MainDictionary::Access::kRead).ok()) {
      int read = 0;
      std::string previous;
      // A damaged dictionary may fail any read: what the target asks is that none crashes.
      static_cast<void>(dictionary.ForEach([&](const updater::StoredEntry& entry) {
        Check(updater::ParseEntryString(entry.entry_string).has_value(),
              "an entry read is whole");
        Check(read == 0 || previous < entry.key, "the keys come in order");
        previous = entry.key;
        return ++read < kMaxEntriesRead;
      }));
      std::optional<updater::StoredEntry> found;
      static_cast<void>(dictionary.Find("", &found));
      static_cast<void>(dictionary.Find("CAT", &found));
      static_cast<void>(dictionary.Find(std::string(60, '\xFF'), &found));
      std::vector<std::string> faults;
      static_cast<void>(dictionary.Check(&faults));
      int64_t free_records = 0;
      static_cast<void>(dictionary.CountFree(&free_records));
    }
  }
  updater::MainDictionary dictionary;
  if (!dictionary.Open(dir, updater::MainDictionary::Access::kUpdate).ok()) {
    Check(Read(dir + "/" + updater::kIndexFileName) == index, "a refused index is left alone");
    Check(Read(dir + "/" + updater::kDataFileName) == records, "a refused data file is left alone");
    return 0;
  }
  updater::MainDictionary::Outcome outcome;
  const std::string blanks(updater::kCodeCount, ' ');
  static_cast<void>(dictionary.Store(updater::Entry{"CAT", "GATO", blanks}, &outcome));
  static_cast<void>(
      dictionary.Store(updater::Entry{"CATALOGUE", std::string(45, 'L'), blanks}, &outcome));
  static_cast<void>(dictionary.Delete("DOG", &outcome));
  static_cast<void>(dictionary.Commit());
  return 0;
}
