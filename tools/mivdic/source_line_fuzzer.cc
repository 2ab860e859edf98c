// Fuzz target of the source lines that `mivdic build` reads (docs/fuzzing.md). Input: the
// source, UTF-8 or not, one entry a line.
//
// What must hold for any bytes: every line is a comment, an entry or a problem; an entry read
// is a whole entry (EntryProblem has nothing to say) whose line, written back by SourceLine, reads
// as the same entry again, and is a line of its own (no line end inside).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/mivdic/source_line.h"
#include "updater/entry_string.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (mivdic::IsCommentLine(line)) {
      continue;
    }
    const platform::Result<updater::Entry> read = mivdic::ParseSourceLine(line);
    if (!read.ok()) {
      continue;
    }
    const updater::Entry& entry = *read;
    Check(updater::EntryProblem(entry).ok(), "an entry read is a whole entry");
    const std::string written = mivdic::SourceLine(entry);
    Check(written.find('\n') == std::string::npos, "an entry's line has no line end inside");
    Check(!mivdic::IsCommentLine(written), "an entry's line is no comment");
    const platform::Result<updater::Entry> again = mivdic::ParseSourceLine(written);
    Check(again.ok(), "an entry's line reads again");
    Check(*again == entry, "an entry's line reads as the same entry");
  }
  return 0;
}
