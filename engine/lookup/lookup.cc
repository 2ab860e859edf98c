#include "engine/lookup/lookup.h"

#include <algorithm>

#include "engine/core/report.h"
#include "engine/core/run_state.h"
#include "engine/core/tokens.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "engine/lexicon/morphology.h"
#include "engine/lexicon/user_dictionary.h"

namespace lookup {

using dictionary::FindFirstEntry;
using dictionary::FindNextEntry;
using dictionary::ReadEntryLine;
using lexicon::FieldOf;
using lexicon::FieldView;
using lexicon::kFieldSeparator;
using lexicon::LookupKey;
using lexicon::MakeEntryText;
using lexicon::MatchWordForm;
using lexicon::SearchUserDictionary;
using lexicon::Stem;
using lexicon::StripTags;
using lexicon::WordCountOf;

namespace {

using core::EntryNode;

// The entry words of a Spanish side as SplitEntryWords cuts them, as places in the side: every
// word but the last stands in the side as it is; the last one is followed by the tag groups
// that end the side, which may stand apart from it ("de {PREPOSITION}"). Nothing is copied and
// nothing cleared beforehand, since a line of every lookup goes through here.
struct EntryWordViews {
  static constexpr int kMaxWords = core::kMaxTextLength;  // one per character at most
  struct Place {
    uint8_t start;  // 0-based in the side
    uint8_t length;
    bool has_tags;  // a "{" in the word, or tags after it
  };
  std::string_view side;
  Place places[kMaxWords];
  int count;
  std::string_view tags;  // belongs to the last word
  // Whether no brace stands before the tags and each of their groups holds one "}", at its end.
  // StripTags then leaves the words and blanks only, so WordCountOf of the side is `count`.
  bool tags_are_plain;

  std::string_view word(int k) const { return side.substr(places[k].start, places[k].length); }
};

// lower_word == LowerCase(word), without the copy.
bool EqualsLowered(const Text& lower_word, std::string_view word) {
  if (lower_word.size() != static_cast<int>(word.size())) {
    return false;
  }
  for (size_t i = 0; i < word.size(); ++i) {
    if (lower_word[static_cast<int>(i)] != core::LowerChar(static_cast<unsigned char>(word[i]))) {
      return false;
    }
  }
  return true;
}

// Cuts `spanish` into `*entry`. The tag groups that end the side are those a walk back from its
// end finds, each from the last "{" up to a "}" that ends what is left: together one piece of
// the side.
//
// With `sentence` given (the sentence words from the slot on), the cut gives up with false as
// soon as the entry cannot match them: it has more words than they are, or an untagged word of
// it differs from its sentence word. Most lines a key brings up fail here, before the rest of
// the line is cut and before any form is generated. Otherwise the result is true.
bool CutEntryWords(std::string_view spanish, const std::span<const Text>* sentence,
                   EntryWordViews* entry) {
  entry->side = spanish;
  const std::string_view trimmed = core::TrimView(spanish);
  std::string_view rest = trimmed;
  size_t tags_start = rest.size();
  bool plain = true;
  while (!rest.empty() && rest.back() == '}') {
    const size_t brace = rest.rfind('{');
    if (brace == std::string_view::npos) {
      break;
    }
    plain = plain && rest.find('}', brace) == rest.size() - 1;
    tags_start = brace;
    rest = rest.substr(0, brace);
  }
  entry->tags = trimmed.substr(tags_start);
  entry->count = 0;
  rest = core::TrimView(rest);
  while (!rest.empty()) {
    const std::string_view word = rest.substr(0, core::NextTokenLength(rest));
    rest = core::TrimView(rest.substr(word.size()));
    // Braces are no blanks, so every brace before the tags lies in some word.
    bool has_open = false;
    bool has_close = false;
    for (const char c : word) {
      has_open = has_open || c == '{';
      has_close = has_close || c == '}';
    }
    plain = plain && !has_open && !has_close;
    const bool has_tags = has_open || (rest.empty() && !entry->tags.empty());
    if (sentence != nullptr) {
      if (static_cast<size_t>(entry->count) == sentence->size() ||
          (!has_tags && !EqualsLowered((*sentence)[entry->count], word))) {
        return false;
      }
    }
    entry->places[entry->count++] = {static_cast<uint8_t>(word.data() - spanish.data()),
                                     static_cast<uint8_t>(word.size()), has_tags};
  }
  entry->tags_are_plain = plain;
  return true;
}

// Entry word k (0-based) with its tags, as SplitEntryWords gives it.
Text EntryWord(const EntryWordViews& entry, int k) {
  Text word(entry.word(k));
  if (k == entry.count - 1) {
    word += entry.tags;
  }
  return word;
}

// Whether the side strips to exactly "estar en". Only a side that starts with "e" or with a tag
// group can, which keeps StripTags off nearly every line.
bool IsEstarEn(std::string_view spanish) {
  if (spanish.empty() || (spanish[0] != 'e' && spanish[0] != '{')) {
    return false;
  }
  return StripTags(Text(spanish)) == "estar en";
}

// The rest of MatchSides once the side is cut and found to fit the sentence words: `length` is
// the side's WordCountOf.
void MatchCutEntry(std::span<const Text> words, Candidates* candidates, const EntryWordViews& entry,
                   int length, std::string_view english) {
  if (length < candidates->longest) {
    return;
  }
  Text matched;
  for (int k = 0; k < entry.count; ++k) {
    const Text entry_word = EntryWord(entry, k);
    if (entry.places[k].has_tags) {
      Text form;
      if (!MatchWordForm(words[k], entry_word, &form)) {
        return;
      }
      core::JoinWords(matched, form);
    } else {
      core::JoinWords(matched, entry_word);
    }
  }
  if (length > candidates->longest) {
    core::FreeNodeList(candidates->list);
    candidates->list = nullptr;
    candidates->longest = length;
  }
  core::AppendNode(candidates->list, core::NewEntryNode(MakeEntryText(matched, Text(english))));
}

// MatchEntry on views of the two sides, which a dictionary line gives without copies.
void MatchSides(std::span<const Text> words, Candidates* candidates, std::string_view spanish,
                std::string_view english) {
  // An entry that needs more words than the sentence has left never matches.
  EntryWordViews entry;
  if (!CutEntryWords(spanish, &words, &entry)) {
    return;
  }
  MatchCutEntry(words, candidates, entry,
                entry.tags_are_plain ? entry.count : WordCountOf(Text(spanish)), english);
}

// What the lookup learns from the Spanish side of a dictionary line before it looks at the
// sentence: whether it is "estar en", its cut into entry words and its word count. A long text
// reads the same few tens of thousands of lines millions of times (each time a word recurs, its
// key brings them up again), so the last lines seen are kept, one per slot placed by the line's
// offset. A kept line serves only a side of exactly the bytes it was made from, so what the
// dictionary reader gives is what counts, as without it. A side too long for a slot (rare) is
// cut each time.
constexpr int kKnownLineSlots = 8192;
constexpr int kKnownLineWords = 5;
constexpr size_t kKnownSideBytes = 38;

struct KnownLine {
  int32_t offset = -1;  // -1: the slot holds no line
  uint8_t side_length = 0;
  bool is_estar_en = false;
  bool fits = false;  // the side is cut into at most kKnownLineWords words
  uint8_t count = 0;
  uint8_t length = 0;  // WordCountOf the side
  uint8_t tags_start = 0;
  uint8_t tags_length = 0;
  EntryWordViews::Place places[kKnownLineWords];
  char side[kKnownSideBytes];
};
static_assert(sizeof(KnownLine) <= 64);

// The kept line for the side `spanish` (trimmed) of the line at `offset`, made when the slot
// holds another; nullptr when the side is too long to be kept.
const KnownLine* KnownLineFor(int32_t offset, std::string_view spanish) {
  if (spanish.size() > kKnownSideBytes) {
    return nullptr;
  }
  static std::vector<KnownLine> slots(kKnownLineSlots);
  // Lines are some 40 bytes long, and the lines a key brings up mostly follow one another in
  // the file: by the offset over 16 they take neighbouring slots, which the memory then fetches
  // together, and seldom one another's.
  KnownLine& line = slots[(static_cast<uint32_t>(offset) >> 4) % kKnownLineSlots];
  if (line.offset == offset && line.side_length == spanish.size() &&
      std::equal(spanish.begin(), spanish.end(), line.side)) {
    return &line;
  }
  line.offset = -1;
  EntryWordViews entry;
  CutEntryWords(spanish, nullptr, &entry);
  line.is_estar_en = IsEstarEn(spanish);
  line.fits = entry.count <= kKnownLineWords;
  line.count = static_cast<uint8_t>(entry.count);
  line.length =
      static_cast<uint8_t>(entry.tags_are_plain ? entry.count : WordCountOf(Text(spanish)));
  line.tags_start = static_cast<uint8_t>(entry.tags.data() - spanish.data());
  line.tags_length = static_cast<uint8_t>(entry.tags.size());
  std::copy_n(entry.places, std::min(entry.count, kKnownLineWords), line.places);
  line.side_length = static_cast<uint8_t>(spanish.size());
  std::copy(spanish.begin(), spanish.end(), line.side);
  line.offset = offset;
  return &line;
}

// MatchSides for a side already cut: the same tests in the same order.
void MatchKnownLine(std::span<const Text> words, Candidates* candidates, const KnownLine& line,
                    std::string_view spanish, std::string_view english) {
  if (line.count > words.size()) {
    return;
  }
  EntryWordViews entry;
  entry.side = spanish;
  entry.count = line.count;
  entry.tags = spanish.substr(line.tags_start, line.tags_length);
  for (int k = 0; k < line.count; ++k) {
    entry.places[k] = line.places[k];
    if (!line.places[k].has_tags && !EqualsLowered(words[k], entry.word(k))) {
      return;
    }
  }
  MatchCutEntry(words, candidates, entry, line.length, english);
}

// Unlinks and releases one node of a list.
void FreeNode(EntryNode* node) {
  node->next = nullptr;
  core::FreeNodeList(node);
}

}  // namespace

std::vector<Text> SplitEntryWords(const Text& spanish) {
  EntryWordViews entry;
  CutEntryWords(spanish.view(), nullptr, &entry);
  std::vector<Text> words;
  for (int k = 0; k < entry.count; ++k) {
    words.push_back(EntryWord(entry, k));
  }
  return words;
}

Candidates KeepLongestEntries(int i) {
  Candidates candidates;
  const EntryNode* entries = core::GetEntries(i);
  if (entries == nullptr) {
    return candidates;
  }
  // The lengths of the first entries, counted once (a slot seldom has more).
  constexpr int kCountedEntries = 16;
  int lengths[kCountedEntries];
  int n = 0;
  for (const EntryNode* node = entries; node != nullptr; node = node->next, ++n) {
    const int length = WordCountOf(FieldOf(core::NodeText(node), 1));
    if (n < kCountedEntries) {
      lengths[n] = length;
    }
    candidates.longest = std::max(candidates.longest, length);
  }
  n = 0;
  for (const EntryNode* node = entries; node != nullptr; node = node->next, ++n) {
    const Text text = core::NodeText(node);
    const int length = n < kCountedEntries ? lengths[n] : WordCountOf(FieldOf(text, 1));
    if (length == candidates.longest) {
      core::AppendNode(candidates.list, core::NewEntryNode(text));
    }
  }
  core::FreeEntries(i);
  return candidates;
}

void MatchEntry(std::span<const Text> words, Candidates* candidates, const Text& spanish,
                const Text& english) {
  MatchSides(words, candidates, spanish.view(), english.view());
}

void ExpandAlternatives(EntryNode** list) {
  EntryNode** link = list;
  while (*link != nullptr) {
    EntryNode* node = *link;
    const Text text = core::NodeText(node);
    const int separator = text.Find(kFieldSeparator);
    if (separator < 0 || text.Find('/') < 0 || core::Contains("{INTERNAL}", text.view())) {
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
      core::AppendNode(alternatives, core::NewEntryNode(MakeEntryText(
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

namespace {

// A word of letters with a full stop inside and one at its end ("ee.uu.", "a.m.").
bool IsDottedAbbreviation(const Text& word) {
  const std::string_view text = word.view();
  return text.size() >= 4 && text.back() == '.' && text.find('.') < text.size() - 1;
}

}  // namespace

void LookupPhase() {
  if (core::CurrentRun().StopRequested) {
    return;
  }
  const int count = core::WordCount();
  std::vector<Text> sentence_words;
  sentence_words.reserve(count);
  // A reader's rule. An abbreviation of several letters keeps its full stop inside a sentence
  // ("EE.UU. y") and loses it to the sentence's at its end ("EE.UU."); a dictionary entry,
  // cut as a sentence is, never ends in it. Inside a sentence it is looked up without it.
  bool shortened = false;
  for (int i = 1; i <= count; ++i) {
    sentence_words.push_back(core::GetSpanish(i));
    if (core::CurrentRun().ReaderRules && IsDottedAbbreviation(sentence_words.back())) {
      sentence_words.back().Truncate(sentence_words.back().size() - 1);
      shortened = true;
    }
  }
  for (int i = 1; i <= count; ++i) {
    const std::span<const Text> words = std::span<const Text>(sentence_words).subspan(i - 1);
    Candidates candidates = KeepLongestEntries(i);
    const Text key = shortened ? lexicon::KeyOfWords(words.front(), i < count ? words[1] : Text())
                               : LookupKey(i);

    // The user's entries first, so that they stand before main entries of the same length.
    SearchUserDictionary(Stem(words.front()),
                         [&words, &candidates](const Text& spanish, const Text& english) {
                           MatchEntry(words, &candidates, spanish, english);
                         });

    for (int32_t offset = FindFirstEntry(key); offset != -1; offset = FindNextEntry()) {
      const dictionary::EntrySides sides = dictionary::ReadEntrySides(offset);
      std::string_view spanish = sides.spanish;
      std::string_view english = sides.english;
      Text line;
      if (sides.has_nul) {
        // A NUL inside a (damaged) line cuts the fields where the entry text has it.
        line = ReadEntryLine(offset);
        spanish = FieldView(line.view(), 1);
        english = FieldView(line.view(), 2);
      }
      spanish = core::TrimView(spanish);
      english = core::TrimView(english);
      const KnownLine* known = sides.has_nul ? nullptr : KnownLineFor(offset, spanish);
      // The identify phase reads the forms of estar itself; a two-word "estar en" entry
      // would outrank that one-word reading by its length alone.
      if (known != nullptr ? known->is_estar_en : IsEstarEn(spanish)) {
        continue;
      }
      if (known != nullptr && known->fits) {
        MatchKnownLine(words, &candidates, *known, spanish, english);
      } else {
        MatchSides(words, &candidates, spanish, english);
      }
    }

    ExpandAlternatives(&candidates.list);
    core::AddEntry(i, candidates.list);
  }
  if (core::CurrentRun().DebugMode && !core::CurrentRun().StopRequested) {
    core::TraceSentence("Lookup");
  }
}

}  // namespace lookup
