// Fuzz target for the text the front end gives the engine (engine_text.h): the bytes are one
// segment, any bytes at all. How to build and run it: docs/fuzzing.md.
//
// What must hold for any segment: every line given to the engine fits its 255-byte read with
// its CR LF and holds nothing code page 437 lacks, no word is longer than the engine reads,
// and an engine that gives its text back unchanged gets the segment back (its no-break spaces
// as blanks, its runs of blanks as single ones): nothing set aside is lost, moved or changed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/engine_text.h"
#include "platform/text/codepage.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

// The no-break, figure and narrow no-break spaces are blanks for the engine.
std::string NoBreakSpacesAsBlanks(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("\xC2\xA0")) {
      out += ' ';
      i += 1;
    } else if (rest.starts_with("\xE2\x80\x87") || rest.starts_with("\xE2\x80\xAF")) {
      out += ' ';
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string SingleBlanks(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : NoBreakSpacesAsBlanks(text)) {
    if (IsBlank(c)) {
      blank = !out.empty();
      continue;
    }
    if (blank) {
      out += ' ';
      blank = false;
    }
    out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view segment(reinterpret_cast<const char*>(data), size);
  const frontend::EngineSegment prepared = frontend::PrepareSegment(segment);
  int replaced = 0;
  const std::string cp437 = platform::codepage::Utf8ToCp437(prepared.text, &replaced);
  Check(replaced == 0, "the engine gets nothing code page 437 lacks");
  size_t line = 0;
  size_t word = 0;
  for (char c : cp437) {
    line = c == '\n' ? 0 : line + 1;
    word = IsBlank(c) ? 0 : word + 1;
    Check(line <= frontend::kEngineLineBytes, "a line fits the engine's read");
    // A placeholder (at most 16 characters) may stand where one character was.
    Check(word <= frontend::kLongestWord + 16, "no word is longer than the engine reads");
  }
  // Combining accents are read with their letters and a soft hyphen inside a word is left out:
  // only texts without them come back as bytes.
  bool combining = false;
  for (size_t i = 0; i + 1 < size; ++i) {
    combining = combining || (data[i] == 0xCC || (data[i] == 0xCD && data[i + 1] < 0xB0)) ||
                (data[i] == 0xC2 && data[i + 1] == 0xAD);
  }
  if (!combining) {
    Check(frontend::FinishSegment(prepared.text, prepared, frontend::Alternatives::kAll) ==
              SingleBlanks(segment),
          "an engine that changes nothing gets the segment back");
  }
  return 0;
}
