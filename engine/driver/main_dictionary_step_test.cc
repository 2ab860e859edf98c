// The start-up step over the dictionary library: how the run tells the user that its main
// dictionary cannot be used, and that it then stops.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/driver/driver.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/message_box.h"

namespace driver {
namespace {

// Writes a small dictionary pair into its own temporary directory and calls
// OpenMainDictionaryOfRun directly, without a whole run around it.
class MainDictionaryStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetRunState();
    // The directory ends in a separator, as the settings header also stores it.
    core::CurrentRun().MainDictionaryDir = dir_.path() + "/";
    platform::ui::HeadlessMessageLog().clear();
  }
  // Runs before dir_ is destroyed, so the dictionary is closed while its directory still exists.
  void TearDown() override { dictionary::CloseMainDictionary(); }

  // Writes 40 entry lines into "LOR.DIC" and returns each line's offset.
  std::vector<int32_t> WriteText() {
    std::string bytes;
    std::vector<int32_t> offsets;
    for (int i = 0; i < 40; ++i) {
      // Taken before the line is appended, so it is where the line starts: "palabra0{NOUN}{90},
      // word" and its line end take 26 bytes, so the offsets begin 0, 26, 52.
      offsets.push_back(static_cast<int32_t>(bytes.size()));
      bytes += "palabra" + std::to_string(i) + "{NOUN}{90}, word\r\n";
    }
    // Works in place on the finished text and keeps its length, so the offsets collected above
    // still hold.
    dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    std::ofstream(dir_.Join(dictionary::kDictionaryFileName), std::ios::binary) << bytes;
    return offsets;
  }
  // Writes "LOR.NDX" with the record of each line, its offset moved by `shift`.
  void WriteIndex(const std::vector<int32_t>& offsets, int32_t shift) {
    std::string bytes;
    for (size_t i = 0; i < offsets.size(); ++i) {
      const core::Text key =
          lexicon::KeyOfWords(core::Text("palabra" + std::to_string(i)), core::Text());
      // A record is two 32-bit values, the offset and then the key's hash, each written low byte
      // first: offset 26 becomes 1A 00 00 00.
      for (const int32_t value : {offsets[i] + shift, lexicon::KeyHash(key.view())}) {
        for (int shift_bits = 0; shift_bits < 32; shift_bits += 8) {
          bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift_bits) & 0xFF);
        }
      }
    }
    std::ofstream(dir_.Join(dictionary::kIndexFileName), std::ios::binary) << bytes;
  }

  platform::testing::TempDir dir_;
};

TEST_F(MainDictionaryStepTest, AnUnusablePairIsToldAndStopsTheRun) {
  struct Case {
    const char* name;
    bool has_index;
    int32_t shift;
    const char* message;  // nullptr: none, the dictionary is open
  };
  // With a shift of 2 the index keeps its 40 records and right hashes, but its first offset points
  // at "labra0" instead of "palabra0".
  const Case kCases[] = {
      {"one build", true, 0, nullptr},
      {"the index of another text", true, 2,
       "can't open main translation database. LOR.NDX does not belong to LOR.DIC"},
      {"no index", false, 0, "can't open main translation database. ioresult = 2"},
  };
  const std::vector<int32_t> offsets = WriteText();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A failed case leaves this set, so it is cleared to make the check below tell of this case's
    // call alone.
    core::CurrentRun().StopRequested = false;
    platform::ui::HeadlessMessageLog().clear();
    // Drops the index of the case before, or "no index" would find one; with nothing to remove, as
    // in the first case, this does nothing.
    std::filesystem::remove(dir_.Join(dictionary::kIndexFileName));
    if (c.has_index) {
      WriteIndex(offsets, c.shift);
    }
    const bool usable = c.message == nullptr;
    EXPECT_EQ(OpenMainDictionaryOfRun(), usable);
    EXPECT_EQ(dictionary::MainDictionaryRecordCount(), usable ? 40 : 0) << "closed again";
    EXPECT_EQ(core::CurrentRun().StopRequested, !usable);
    EXPECT_EQ(platform::ui::HeadlessMessageLog(),
              usable ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    dictionary::CloseMainDictionary();
  }
}

}  // namespace
}  // namespace driver
