// What every document fuzz target checks, whatever the bytes: a reader either refuses the
// input or gives it back byte for byte under the identity; a translation that reorders and
// changes every word is accepted exactly when the identity is, and what it writes is a document
// of the same format that the reader accepts again and gives back unchanged under the identity.
// The reader of a target is chosen by its format; see docs/fuzzing.md.
#ifndef FRONTEND_DOCUMENTS_FUZZ_CHECKS_H_
#define FRONTEND_DOCUMENTS_FUZZ_CHECKS_H_

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/documents/documents.h"

namespace documents {

inline void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// Every text with its words in reverse order and its letters doubled: English that moves
// and grows, as a translation's does.
inline platform::Result<std::vector<std::string>> ReorderingTranslator(
    const std::vector<std::string>& spanish) {
  std::vector<std::string> english;
  for (const std::string& text : spanish) {
    std::vector<std::string> words(1);
    for (const char c : text) {
      if (c == ' ') {
        words.emplace_back();
      } else {
        words.back() += c;
        if (c >= 'a' && c <= 'z') words.back() += c;
      }
    }
    std::string out;
    for (size_t k = words.size(); k-- > 0;) {
      out += words[k];
      if (k > 0) out += ' ';
    }
    english.push_back(out);
  }
  return english;
}

inline void CheckDocument(Format format, std::string_view input) {
  const platform::Result<std::string> same = TranslateDocument(format, input, IdentityTranslator);
  const bool accepted = same.ok();
  Check(accepted || !same.status().message().empty(), "a refusal says why");
  Check(!accepted || *same == input, "the identity gives the document back");
  const platform::Result<std::string> changed =
      TranslateDocument(format, input, ReorderingTranslator);
  Check(changed.ok() == accepted, "a translation is accepted exactly when the identity is");
  if (!changed.ok())
    return;
  const platform::Result<std::string> again =
      TranslateDocument(format, *changed, IdentityTranslator);
  Check(again.ok(), "the translated document is read again");
  Check(*again == *changed, "the translated document comes back under the identity");
}

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_FUZZ_CHECKS_H_
