// Fuzz target of mivaddx's run (updater/update.h, docs/fuzzing.md): a change file made of the
// input is applied to a small dictionary, the dictionary checked, the change file applied again
// and the two results compared. It writes the dictionary into "fuzz-update/" under the current
// directory.
//
// Input: the change file (its last size % 114 bytes dropped, so that it is read).
//
// What must hold for any bytes: the dictionary after a run checks whole (every key's record in
// range and its own, every record in use or free, every entry whole, one entry per English
// text); the receipt is there exactly when the run succeeded; a second run of the same change
// file gives the same entries and the same outcome.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/change_record.h"
#include "formats/receipt.h"
#include "updater/entry_string.h"
#include "updater/main_dictionary.h"
#include "updater/update.h"

namespace {

constexpr const char* kDirectory = "fuzz-update";

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

updater::Entry E(const std::string& english, const std::string& spanish) {
  return updater::Entry{english, spanish, std::string(updater::kCodeCount, ' ')};
}

// The dictionary's entries as text, after checking it whole.
std::string CheckedEntries() {
  updater::MainDictionary dictionary;
  Check(dictionary.Open(kDirectory, updater::MainDictionary::Access::kRead).ok(),
        "the dictionary opens after a run");
  std::vector<std::string> faults;
  Check(dictionary.Check(&faults).ok() && faults.empty(), "the dictionary checks whole");
  std::string entries;
  static_cast<void>(dictionary.ForEach([&](const updater::StoredEntry& entry) {
    entries += entry.entry_string + "\n";
    return true;
  }));
  return entries;
}

int Apply() {
  updater::UpdateOptions options;
  options.dir = kDirectory;
  options.records_per_commit = 2;
  std::ostringstream out;
  std::ostringstream err;
  return updater::RunUpdate(options, out, err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data),
                               size - size % change_file::kRecordSize);
  std::filesystem::remove_all(kDirectory);
  std::filesystem::create_directory(kDirectory);
  const std::string long_spanish(44, 'M');
  Check(updater::MainDictionary::Create(
            kDirectory, {E("CAT", "GATO"), E("CAT FOOD", "COMIDA"), E("CATALOG", long_spanish),
                         E("DOG", "PERRO"), E("HORSE", long_spanish + "ZZ")})
            .ok(),
        "the dictionary is made");
  std::ofstream(std::string(kDirectory) + "/" + change_file::kChangeFileName, std::ios::binary)
      .write(bytes.data(), bytes.size());
  const std::string receipt = std::string(kDirectory) + "/" + change_file::kReceiptFileName;

  const int first = Apply();
  Check(std::filesystem::exists(receipt) == (first == updater::kExitOk),
        "a receipt exactly after a run that applied everything");
  const std::string after_first = CheckedEntries();
  const int second = Apply();
  Check(second == first, "a second run ends as the first");
  Check(CheckedEntries() == after_first, "a second run gives the same dictionary");
  return 0;
}
