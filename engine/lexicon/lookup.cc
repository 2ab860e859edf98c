#include "engine/lexicon/lookup.h"

#include <algorithm>

#include "engine/driver/report.h"
#include "engine/driver/run_state.h"
#include "engine/driver/tokens.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "engine/lexicon/main_dictionary.h"
#include "engine/lexicon/morphology.h"
#include "engine/lexicon/user_dictionary.h"

namespace lexicon {
namespace {

using driver::EntryNode;

bool HasTags(const Text& word) {
  return word.Find('{') >= 0;
}

// The entry words, unless the untagged ones already disagree with the sentence or the sentence
// ends too soon: most lines a key brings up fail here, before any form is generated.
bool PassesQuickTest(std::span<const Text> words, const std::vector<Text>& entry_words) {
  if (entry_words.size() > words.size()) {
    return false;
  }
  for (size_t k = 0; k < entry_words.size(); ++k) {
    if (!HasTags(entry_words[k]) && words[k] != driver::LowerCase(entry_words[k])) {
      return false;
    }
  }
  return true;
}

// Whether the side strips to exactly "estar en". Only a side that starts with "e" or with a tag
// group can, which keeps StripTags off nearly every line.
bool IsEstarEn(const Text& spanish) {
  if (spanish.empty() || (spanish[0] != 'e' && spanish[0] != '{')) {
    return false;
  }
  return StripTags(spanish) == "estar en";
}

// Unlinks and releases one node of a list.
void FreeNode(EntryNode* node) {
  node->next = nullptr;
  driver::FreeNodeList(node);
}

}  // namespace

std::vector<Text> SplitEntryWords(const Text& spanish) {
  Text rest = driver::Trim(spanish);
  Text tags;
  while (rest.EndsWith("}")) {
    const int brace = rest.FindLast("{");
    if (brace < 0) {
      break;
    }
    tags = rest.Substr(brace) + tags;
    rest.Truncate(brace);
  }
  std::vector<Text> words;
  rest = driver::Trim(rest);
  while (!rest.empty()) {
    const Text word = driver::NextToken(rest);
    words.push_back(word);
    rest = driver::Trim(rest.Substr(word.size()));
  }
  if (!words.empty()) {
    words.back() += tags;
  }
  return words;
}

Candidates KeepLongestEntries(int i) {
  Candidates candidates;
  const EntryNode* entries = driver::GetEntries(i);
  if (entries == nullptr) {
    return candidates;
  }
  for (const EntryNode* node = entries; node != nullptr; node = node->next) {
    candidates.longest =
        std::max(candidates.longest, WordCountOf(FieldOf(driver::NodeText(node), 1)));
  }
  for (const EntryNode* node = entries; node != nullptr; node = node->next) {
    const Text text = driver::NodeText(node);
    if (WordCountOf(FieldOf(text, 1)) == candidates.longest) {
      driver::AppendNode(candidates.list, driver::NewEntryNode(text));
    }
  }
  driver::FreeEntries(i);
  return candidates;
}

void MatchEntry(std::span<const Text> words, Candidates* candidates, const Text& spanish,
                const Text& english) {
  const int length = WordCountOf(spanish);
  if (length < candidates->longest) {
    return;
  }
  const std::vector<Text> entry_words = SplitEntryWords(spanish);
  if (!PassesQuickTest(words, entry_words)) {
    return;
  }
  Text matched;
  for (size_t k = 0; k < entry_words.size(); ++k) {
    if (HasTags(entry_words[k])) {
      Text form;
      if (!MatchWordForm(words[k], entry_words[k], &form)) {
        return;
      }
      driver::JoinWords(matched, form);
    } else {
      driver::JoinWords(matched, entry_words[k]);
    }
  }
  if (length > candidates->longest) {
    driver::FreeNodeList(candidates->list);
    candidates->list = nullptr;
    candidates->longest = length;
  }
  driver::AppendNode(candidates->list, driver::NewEntryNode(MakeEntryText(matched, english)));
}

void ExpandAlternatives(EntryNode** list) {
  EntryNode** link = list;
  while (*link != nullptr) {
    EntryNode* node = *link;
    const Text text = driver::NodeText(node);
    const int separator = text.Find(kFieldSeparator);
    if (separator < 0 || text.Find('/') < 0 || driver::Contains("{INTERNAL}", text.view())) {
      link = &node->next;
      continue;
    }
    const Text spanish = text.Substr(0, separator);
    const Text english = text.Substr(separator + 1);
    EntryNode* alternatives = nullptr;
    int start = 0;
    while (true) {
      const int slash = english.Find('/', start);
      const int end = slash < 0 ? english.size() : slash;
      driver::AppendNode(alternatives, driver::NewEntryNode(MakeEntryText(
                                           spanish, english.Substr(start, end - start))));
      if (slash < 0) {
        break;
      }
      start = slash + 1;
    }
    // Splice the alternatives in where the node stood and go on after the last of them.
    EntryNode* last = alternatives;
    while (last->next != nullptr) {
      last = last->next;
    }
    last->next = node->next;
    *link = alternatives;
    link = &last->next;
    FreeNode(node);
  }
}

void LookupPhase() {
  if (driver::CurrentRun().StopRequested) {
    return;
  }
  const int count = driver::WordCount();
  std::vector<Text> sentence_words;
  sentence_words.reserve(count);
  for (int i = 1; i <= count; ++i) {
    sentence_words.push_back(driver::GetSpanish(i));
  }
  for (int i = 1; i <= count; ++i) {
    const std::span<const Text> words = std::span<const Text>(sentence_words).subspan(i - 1);
    Candidates candidates = KeepLongestEntries(i);

    // The user's entries first, so that they stand before main entries of the same length.
    SearchUserDictionary(Stem(words.front()),
                         [&words, &candidates](const Text& spanish, const Text& english) {
                           MatchEntry(words, &candidates, spanish, english);
                         });

    for (int32_t offset = FindFirstEntry(LookupKey(i)); offset != -1; offset = FindNextEntry()) {
      const Text line = ReadEntryLine(offset);
      const Text spanish = driver::Trim(FieldOf(line, 1));
      // The identify phase reads the forms of estar itself; a two-word "estar en" entry
      // would outrank that one-word reading by its length alone.
      if (IsEstarEn(spanish)) {
        continue;
      }
      MatchEntry(words, &candidates, spanish, driver::Trim(FieldOf(line, 2)));
    }

    ExpandAlternatives(&candidates.list);
    driver::AddEntry(i, candidates.list);
  }
  if (driver::CurrentRun().DebugMode && !driver::CurrentRun().StopRequested) {
    driver::TraceSentence("Lookup");
  }
}

}  // namespace lexicon
