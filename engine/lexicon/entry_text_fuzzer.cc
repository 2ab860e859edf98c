// Fuzz target for the entry-text functions, which take apart every text a dictionary line, the
// user dictionary or the identify phase hands the engine: the bytes (at most 255 of them) are
// one text, with NULs, braces and marks wherever they fall. How to build and run it:
// docs/fuzzing.md.
//
// What must hold for any text: the fields, joined again with the separator, give the text back;
// StripTags and TagsOf share the text's bytes between them without loss or gain; WordCountOf
// ends and counts no more words than the stripped text has characters; ModelNumber is 0 to 99.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/lexicon/entry_text.h"

namespace {

// A failed check names itself before the abort that libFuzzer reports as the crash.
void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const lexicon::Text text(std::string_view(reinterpret_cast<const char*>(data), size));

  int separators = 0;
  for (int i = 0; i < text.size(); ++i) {
    separators += text[i] == lexicon::kFieldSeparator ? 1 : 0;
  }
  lexicon::Text joined = lexicon::FieldOf(text, 1);
  Check(lexicon::FieldOf(text, 0) == joined, "field 0 is field 1");
  for (int n = 2; n <= separators + 1; ++n) {
    joined += lexicon::kFieldSeparator;
    joined += lexicon::FieldOf(text, n);
  }
  Check(joined == text, "the fields joined give the text back");
  Check(lexicon::FieldOf(text, separators + 2).empty(), "no field beyond the last");

  const lexicon::Text stripped = lexicon::StripTags(text);
  const lexicon::Text tags = lexicon::TagsOf(text);
  Check(stripped.size() + tags.size() == text.size(), "StripTags and TagsOf share the bytes");
  Check(lexicon::StripTags(stripped) == stripped, "a stripped text has no groups left");
  Check(lexicon::TagsOf(tags) == tags, "the tags are groups only");

  const int words = lexicon::WordCountOf(text);
  Check(words >= 0 && words <= stripped.size(), "no more words than characters");
  Check(lexicon::WordCountOf(stripped) == words, "tags hold no words");

  const int model = lexicon::ModelNumber(text);
  Check(model >= 0 && model <= 99, "a model is two digits");
  return 0;
}
