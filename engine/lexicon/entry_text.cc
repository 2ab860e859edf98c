#include "engine/lexicon/entry_text.h"

#include "engine/driver/tokens.h"

namespace lexicon {
namespace {

// Walks the brace groups of `text` as StripTags and TagsOf define them: the first "{" and the
// first "}" of what is left, while the "{" comes first.
template <typename OnGroup>
Text RemoveGroups(const Text& text, OnGroup on_group) {
  Text rest = text;
  for (;;) {
    const int open = rest.Find('{');
    const int close = rest.Find('}');
    if (open < 0 || close < 0 || open > close) {
      return rest;
    }
    on_group(rest.Substr(open, close - open + 1));
    rest = rest.Substr(0, open) + rest.Substr(close + 1);
  }
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

Text FieldOf(const Text& text, int n) {
  std::string_view rest = text.view();
  for (int k = 1; k < n; ++k) {
    const size_t separator = rest.find(kFieldSeparator);
    if (separator == std::string_view::npos) {
      return Text();
    }
    rest.remove_prefix(separator + 1);
  }
  return Text(rest.substr(0, rest.find(kFieldSeparator)));
}

Text StripTags(const Text& text) {
  return RemoveGroups(text, [](const Text&) {});
}

Text TagsOf(const Text& text) {
  Text tags;
  RemoveGroups(text, [&tags](const Text& group) { tags += group; });
  return tags;
}

int WordCountOf(const Text& text) {
  Text rest = driver::Trim(StripTags(text));
  int count = 0;
  while (!rest.empty()) {
    const Text token = driver::NextToken(rest);
    ++count;
    rest = driver::Trim(rest.Substr(token.size()));
  }
  return count;
}

int32_t KeyHash(std::string_view text) {
  uint32_t hash = 0;
  for (char c : text) {
    hash = hash * 3u + static_cast<unsigned char>(c);
  }
  return static_cast<int32_t>(hash);
}

int ModelNumber(const Text& word) {
  for (int i = 0; i + 3 < word.size(); ++i) {
    if (word[i] == '{' && IsDigit(word[i + 1]) && IsDigit(word[i + 2]) && word[i + 3] == '}') {
      return (word[i + 1] - '0') * 10 + (word[i + 2] - '0');
    }
  }
  return 0;
}

Text MakeEntryText(const Text& spanish, const Text& english) {
  Text entry = spanish;
  entry += kFieldSeparator;
  entry += english;
  return entry;
}

}  // namespace lexicon
