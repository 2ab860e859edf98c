#include "engine/lexicon/entry_text.h"

#include <algorithm>
#include <cstring>

#include "engine/core/letters.h"
#include "engine/core/tokens.h"

namespace lexicon {
namespace {

// Walks the brace groups of `text` as StripTags and TagsOf define them: the first "{" and the
// first "}" of what is left, while the "{" comes first. What is left after a group is removed is
// the text kept so far followed by the rest after the group, and the kept text holds no brace
// (it ends before the first "{", which comes before the first "}"), so one walk from left to
// right finds the same groups. `on_kept` gets the text between the groups, `on_group` each group.
template <typename OnKept, typename OnGroup>
void WalkGroups(std::string_view text, OnKept on_kept, OnGroup on_group) {
  size_t position = 0;
  for (;;) {
    size_t open = position;
    while (open < text.size() && text[open] != '{' && text[open] != '}') {
      ++open;
    }
    // No "{" before the first "}" (or none at all): nothing more is removed.
    const size_t close =
        open < text.size() && text[open] == '{' ? text.find('}', open + 1) : std::string_view::npos;
    if (close == std::string_view::npos) {
      on_kept(text.substr(position));
      return;
    }
    on_kept(text.substr(position, open - position));
    on_group(text.substr(open, close - open + 1));
    position = close + 1;
  }
}

bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

Text FieldOf(const Text& text, int n) {
  return Text(FieldView(text.view(), n));
}

std::string_view FieldView(std::string_view text, int n) {
  for (int k = 1; k < n; ++k) {
    const size_t separator = text.find(kFieldSeparator);
    if (separator == std::string_view::npos) {
      return std::string_view();
    }
    text.remove_prefix(separator + 1);
  }
  return text.substr(0, text.find(kFieldSeparator));
}

Text StripTags(const Text& text) {
  // Most texts of a lookup are words without tags.
  if (text.Find('{') < 0) {
    return text;
  }
  // The groups of WalkGroups, walked byte by byte: an entry's Spanish side is mostly short tags,
  // where a search and an append per group would cost more than the bytes themselves.
  const std::string_view whole = text.view();
  char kept[core::kMaxTextLength];
  size_t length = 0;
  size_t position = 0;
  while (position < whole.size()) {
    if (whole[position] == '}') {
      break;  // no "{" before the first "}": the rest is kept
    }
    if (whole[position] != '{') {
      kept[length++] = whole[position++];
      continue;
    }
    size_t close = position + 1;
    while (close < whole.size() && whole[close] != '}') {
      ++close;
    }
    if (close == whole.size()) {
      break;  // a "{" that no "}" closes: the rest is kept
    }
    position = close + 1;
  }
  const std::string_view rest = whole.substr(position);
  std::memcpy(kept + length, rest.data(), rest.size());
  return Text(std::string_view(kept, length + rest.size()));
}

bool StrippedEqualsIgnoringCase(std::string_view text, std::string_view word) {
  size_t matched = 0;  // characters of `word` met so far
  bool equal = true;
  WalkGroups(
      text,
      [&](std::string_view part) {
        if (!equal || part.size() > word.size() - matched) {
          equal = false;
          return;
        }
        for (size_t k = 0; k < part.size(); ++k) {
          if (core::LowerChar(static_cast<unsigned char>(part[k])) !=
              core::LowerChar(static_cast<unsigned char>(word[matched + k]))) {
            equal = false;
            return;
          }
        }
        matched += part.size();
      },
      [](std::string_view) {});
  return equal && matched == word.size();
}

Text TagsOf(const Text& text) {
  Text tags;
  WalkGroups(
      text.view(), [](std::string_view) {}, [&tags](std::string_view group) { tags += group; });
  return tags;
}

int WordCountOf(const Text& text) {
  const Text stripped = StripTags(text);
  std::string_view rest = core::TrimView(stripped.view());
  int count = 0;
  while (!rest.empty()) {
    ++count;
    const size_t length = core::NextTokenLength(rest);
    const std::string_view token = rest.substr(0, length);
    rest = rest.substr(length);
    // The reader keeps an abbreviation's period with its word ("sr. garcía" is two slots), and
    // a word with letters followed straight by a period in an entry is one.
    if (rest.starts_with(".") && std::any_of(token.begin(), token.end(), [](char c) {
          return core::IsAnyLetter(static_cast<unsigned char>(c));
        })) {
      rest.remove_prefix(1);
    }
    rest = core::TrimView(rest);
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
