// Fuzz target of the English-to-Spanish main dictionary's reader and updater on hostile files
// (docs/fuzzing.md): "BREVODIC.NDX" and "BREVODIC.DAT" made of the input are opened, read whole,
// looked up, checked, and updated. It writes them into "fuzz-brevodic/" under the current
// directory.
//
// Input: bytes 0-3 the index's size, little-endian (cut to what follows); the index; the data
// file.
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
  if (size < 4) {
    return 0;
  }
  const size_t stated = data[0] | size_t{data[1]} << 8 | size_t{data[2]} << 16 |
                        size_t{data[3]} << 24;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::string_view index = rest.substr(0, stated);
  const std::string_view records = rest.substr(index.size());
  std::filesystem::remove_all(kDirectory);
  std::filesystem::create_directory(kDirectory);
  const std::string dir = kDirectory;
  Write(dir + "/" + updater::kIndexFileName, index);
  Write(dir + "/" + updater::kDataFileName, records);

  {
    updater::MainDictionary dictionary;
    if (dictionary.Open(dir, updater::MainDictionary::Access::kRead).empty()) {
      int read = 0;
      std::string previous;
      dictionary.ForEach([&](const updater::StoredEntry& entry) {
        Check(updater::ParseEntryString(entry.entry_string).has_value(),
              "an entry read is whole");
        Check(read == 0 || previous < entry.key, "the keys come in order");
        previous = entry.key;
        return ++read < kMaxEntriesRead;
      });
      std::optional<updater::StoredEntry> found;
      dictionary.Find("", &found);
      dictionary.Find("CAT", &found);
      dictionary.Find(std::string(60, '\xFF'), &found);
      std::vector<std::string> faults;
      dictionary.Check(&faults);
      int64_t free_records = 0;
      dictionary.CountFree(&free_records);
    }
  }
  updater::MainDictionary dictionary;
  if (!dictionary.Open(dir, updater::MainDictionary::Access::kUpdate).empty()) {
    Check(Read(dir + "/" + updater::kIndexFileName) == index, "a refused index is left alone");
    Check(Read(dir + "/" + updater::kDataFileName) == records, "a refused data file is left alone");
    return 0;
  }
  updater::MainDictionary::Outcome outcome;
  const std::string blanks(updater::kCodeCount, ' ');
  dictionary.Store(updater::Entry{"CAT", "GATO", blanks}, &outcome);
  dictionary.Store(updater::Entry{"CATALOGUE", std::string(45, 'L'), blanks}, &outcome);
  dictionary.Delete("DOG", &outcome);
  dictionary.Commit();
  return 0;
}
