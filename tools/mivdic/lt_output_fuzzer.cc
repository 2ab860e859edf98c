// Fuzz target of the reading of the lexical toolkit's output in `mivdic import` (docs/fuzzing.md):
// the listing lines of the English words, the bilingual answers, the adjective forms, and the
// entries made of them. Input: byte 0 the part of speech of the answers (its bits masked to one
// of the five parts), then the programs' output, one unit a line.
//
// What must hold for any bytes: every unit is one line; an answer read has a lemma that is one
// line; an adjective ending class is 0 to 12; and every entry the collector makes of the
// answers is a whole entry (EntryProblem has nothing to say), its English text met only once,
// the entries in key order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/spanish_field.h"
#include "tools/lexical_data/bilingual.h"
#include "tools/lexical_data/listing.h"
#include "tools/mivdic/import_entries.h"
#include "updater/entry_string.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

constexpr int kParts[] = {change_file::kNounBit, change_file::kVerbBit,
                          change_file::kAdjectiveBit, change_file::kAdverbBit,
                          change_file::kPrepositionBit};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const int part = kParts[data[0] % 5];
  const std::string_view output(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::vector<std::string_view> units = mivdic::BilingualUnits(output);
  mivdic::EntryCollector collector;
  for (size_t i = 0; i < units.size(); ++i) {
    Check(units[i].find('\n') == std::string_view::npos, "a unit is one line");
    if (const std::optional<lexical_data::Analysis> analysis =
            lexical_data::ParseAnalysisLine(units[i])) {
      const std::string english = lexical_data::CleanEnglish(analysis->lemma);
      Check(english.find('\n') == std::string::npos, "an English text is one line");
    }
    mivdic::Answer answer;
    if (!mivdic::ParseBilingualAnswer(units[i], &answer)) {
      continue;
    }
    Check(answer.lemma.find('\n') == std::string::npos, "a lemma is one line");
    mivdic::Equivalent equivalent;
    equivalent.part = part;
    equivalent.spanish = answer.lemma;
    equivalent.gender = i % 3 == 0 ? "m" : i % 3 == 1 ? "f" : "";
    if (i + 3 < units.size()) {
      equivalent.adjective_ending =
          mivdic::AdjectiveEndingOf(units[i], units[i + 1], units[i + 2], units[i + 3]);
      Check(equivalent.adjective_ending >= 0 && equivalent.adjective_ending <= 12,
            "an ending class is 0 to 12");
    }
    // The answer's own unit stands for the English word, as the listing would give it.
    collector.Add(answer.lemma, equivalent);
  }
  const std::vector<updater::Entry> entries = collector.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    Check(updater::EntryProblem(entries[i]).ok(), "an entry made is a whole entry");
    if (i > 0) {
      Check(updater::EntryString(entries[i - 1]) < updater::EntryString(entries[i]),
            "the entries are in key order");
      Check(entries[i - 1].english != entries[i].english, "an English text is met once");
    }
  }
  return 0;
}
