#include "engine/choose/choose.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/cp437_literal.h"
#include "engine/core/letters.h"
#include "engine/core/report.h"
#include "engine/core/run_report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/vocabulary.h"
#include "engine/lexicon/english_forms.h"
#include "engine/lexicon/entry_text.h"
#include "platform/ui/console.h"

using core::operator""_cp437;

namespace choose {
namespace {

using core::EntryNode;
using lexicon::FieldOf;
using lexicon::FieldView;
using lexicon::StripTags;

namespace console = platform::console;

// The word-class pattern rules, tried at every slot in this order; the first rule whose
// elements all match wins there. An element is matched against the slot as far to the right
// of the starting slot as its place in the rule: a word list ("un/el", alternatives split by
// "/") against the slot's word, a tag string ("{MASCULINE}{NOUN}", contiguous as written)
// against the Spanish side of the slot's candidates.
// A 22nd rule, "{VERB} {NOUN}", is not in the table: the search stops after the 21st, so it
// could never match.
// clang-format off
constexpr std::string_view kPatternRules[] = {
    "{VERB} {ADJECTIVE} {ADVERB}",
    "un/el/al/del {MASCULINE}{NOUN}",
    "un/el/al/del {MASCULINE}{ADJECTIVE} {MASCULINE}{NOUN}",
    "unos/los {PLURAL}{MASCULINE}{NOUN}",
    "unos/los {PLURAL}{MASCULINE}{ADJECTIVE} {PLURAL}{MASCULINE}{NOUN}",
    "una/la {FEMININE}{NOUN}",
    "una/la {FEMININE}{ADJECTIVE} {FEMININE}{NOUN}",
    "unas/las {PLURAL}{FEMININE}{NOUN}",
    "unas/las {PLURAL}{FEMININE}{ADJECTIVE} {PLURAL}{FEMININE}{NOUN}",
    "su/mi/tu/nuestra/nuestro {NOUN}",
    "su/mi/tu/nuestra/nuestro {ADJECTIVE}{NOUN}",
    "sus/mis/tus/nuestras/nuestros {PLURAL}{NOUN}",
    "sus/mis/tus/nuestras/nuestros {PLURAL}{ADJECTIVE} {PLURAL}{NOUN}",
    "no {VERB}",
    "yo/tú/él/ella/usted/vosotras/vosotros/nosotras/nosotros/ellos/ellas/ustedes {VERB}"_cp437,
    "me/te/lo/la/nos/os/los/las/le/se/les {VERB}",
    "{NOUN} {ADJECTIVE}",
    "{NOUN} {ADVERB}",
    "un/el/al/del/unos/los/una/la/unas/las/su/mi/tu/nuestra/nuestro/sus/mis/tus/nuestras/"
        "nuestros {NOUN}",
    "un/el/al/del/unos/los/una/la/unas/las/su/mi/tu/nuestra/nuestro/sus/mis/tus/nuestras/"
        "nuestros {ADJECTIVE}",
    "{ADVERB}",
};
// clang-format on

// The longest rule has three elements.
constexpr int kMaxRuleElements = 3;

constexpr bool EveryRuleFits() {
  for (std::string_view rule : kPatternRules) {
    if (std::count(rule.begin(), rule.end(), ' ') + 1 > kMaxRuleElements) {
      return false;
    }
  }
  return true;
}
static_assert(EveryRuleFits());

// A fixed reading for "como": no rule here can tell the comparison "as" from the verb form
// ("I eat") or the conjunction, and the comparison is the common one.
const Text kComoEntry = lexicon::MakeEntryText("como{ADVERB}", "as");
const Text kComoLikeEntry = lexicon::MakeEntryText("como{ADVERB}", "like");

// Class labels of the interactive list, tried in this order on the whole entry text.
struct ClassLabel {
  std::string_view tag;
  std::string_view label;
};
// clang-format off
constexpr ClassLabel kClassLabels[] = {
    {"{ADVERB}",      "(adverb)"},
    {"{PRONOUN}",     "(pronoun)"},
    {"{NOUN}",        "(noun)"},
    {"{VERB}",        "(verb)"},
    {"{ADJECTIVE}",   "(adjective)"},
    {"{PREPOSITION}", "(preposition)"},
    {"{CONJUNCTION}", "(conjunction)"},
};
// clang-format on

// ChoiceIndex: per slot position (1 to 256), the 0-based candidate the automatic strategy
// picks. Lives for one run of the strategy only.
using ChoiceIndex = std::array<int16_t, core::kMaxWords + 1>;

// The text of a candidate where it lies, without a copy.
std::string_view NodeView(const EntryNode* node) {
  if (node->text == nullptr) {
    return std::string_view();
  }
  return std::string_view(reinterpret_cast<const char*>(node->text + 1), node->text[0]);
}

// The rules cut once into their elements, each element numbered among the distinct elements of
// all rules, so that a slot answers for an element once per sentence however many rules share
// it: the rules are tried at every slot, and most of their elements recur ("{NOUN}" in nine).
//
// A tag element is also cut at each "{" into pieces ("{MASCULINE}{NOUN}" into "{MASCULINE}" and
// "{NOUN}"), numbered among the distinct pieces. A text that holds the element holds each of
// its pieces, each starting at a "{" of the text; so one walk over the braces of a candidate
// tells which pieces it holds, and only a candidate holding all of an element's pieces needs
// the element itself looked for.
constexpr int kMaxElements = 64;
static_assert(std::size(kPatternRules) * kMaxRuleElements <= kMaxElements);
constexpr int kMaxPieces = 16;

struct CompiledRules {
  struct Element {
    std::string_view text;
    uint16_t pieces = 0;  // bit p: piece p is part of the element
    Text slashed;         // "/" + text + "/", as a word list is searched
    // The element is one piece itself: a candidate that holds the piece holds the element.
    bool one_piece = false;
  };
  std::array<Element, kMaxElements> elements{};
  int element_count = 0;
  std::array<std::string_view, kMaxPieces> pieces{};
  int piece_count = 0;
  struct Rule {
    std::string_view text;
    std::array<int, kMaxRuleElements> elements;
    int length;
  };
  std::array<Rule, std::size(kPatternRules)> rules{};
  // Bit e: word list element e holds the word. A slot's word is looked up once, not searched for
  // in each list.
  std::unordered_map<std::string_view, uint64_t> word_lists;
};

// The pieces of tag element `element`, numbered in `c` (new ones added). The filter is only an
// aid: with more distinct pieces than bits, an element goes without one and is looked for in
// every candidate.
uint16_t PiecesOf(std::string_view element, CompiledRules& c) {
  if (element.empty() || element.front() != '{') {
    return 0;
  }
  uint16_t bits = 0;
  while (!element.empty()) {
    const size_t next = element.find('{', 1);
    const std::string_view piece = element.substr(0, next);
    if (piece.size() < 2) {
      return 0;  // PiecesIn tells pieces apart by their second character
    }
    int id = 0;
    while (id < c.piece_count && c.pieces[id] != piece) {
      ++id;
    }
    if (id == c.piece_count) {
      if (c.piece_count == kMaxPieces) {
        return 0;
      }
      c.pieces[c.piece_count++] = piece;
    }
    bits = static_cast<uint16_t>(bits | 1u << id);
    element = next == std::string_view::npos ? std::string_view() : element.substr(next);
  }
  return bits;
}

const CompiledRules& Rules() {
  static const CompiledRules compiled = [] {
    CompiledRules c;
    for (size_t r = 0; r < std::size(kPatternRules); ++r) {
      CompiledRules::Rule& rule = c.rules[r];
      rule.text = kPatternRules[r];
      rule.length = 0;
      for (std::string_view rest = rule.text; !rest.empty();) {
        const size_t blank = rest.find(' ');
        const std::string_view element = rest.substr(0, blank);
        int id = 0;
        while (id < c.element_count && c.elements[id].text != element) {
          ++id;
        }
        if (id == c.element_count) {
          const uint16_t pieces = PiecesOf(element, c);
          const bool one_piece =
              std::has_single_bit(pieces) && c.pieces[std::countr_zero(pieces)] == element;
          c.elements[c.element_count++] = {element, pieces, "/" + Text(element) + "/", one_piece};
          if (!element.empty() && core::IsLowerLetter(static_cast<unsigned char>(element[0]))) {
            for (std::string_view words = element; !words.empty();) {
              const size_t slash = words.find('/');
              c.word_lists[words.substr(0, slash)] |= uint64_t{1} << id;
              words =
                  slash == std::string_view::npos ? std::string_view() : words.substr(slash + 1);
            }
          }
        }
        rule.elements[rule.length++] = id;
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
      }
    }
    return c;
  }();
  return compiled;
}

// The pieces that `text` holds.
uint16_t PiecesIn(std::string_view text) {
  const CompiledRules& rules = Rules();
  uint16_t bits = 0;
  for (size_t brace = text.find('{'); brace != std::string_view::npos;
       brace = text.find('{', brace + 1)) {
    const std::string_view rest = text.substr(brace);
    // Every piece starts with "{" and has a character after it, which tells most pieces apart
    // at once.
    if (rest.size() < 2) {
      break;
    }
    for (int p = 0; p < rules.piece_count; ++p) {
      if (rules.pieces[p][1] == rest[1] && rest.starts_with(rules.pieces[p])) {
        bits = static_cast<uint16_t>(bits | 1u << p);
      }
    }
  }
  return bits;
}

// What each element matches at each slot during one run of the strategy: the 0-based position
// of the first candidate whose Spanish side holds a tag element, 0 for a word list that holds
// the slot's word (when the slot has candidates), otherwise -1. Each answer is found when a
// rule first needs it. A slot's candidates change only when "como" is replaced, at that slot's
// own turn, after which no rule looks at that slot again.
class ElementMatches {
 public:
  // Forgets everything for a sentence of `count` words; a rule reaches past the last word by
  // two slots at most.
  void Reset(int count) {
    const int last = std::min(count + kMaxRuleElements, kPositions - 1);
    std::fill(known_.begin(), known_.begin() + last + 1, 0);
    std::fill(pieces_known_.begin(), pieces_known_.begin() + last + 1, false);
    std::fill(word_known_.begin(), word_known_.begin() + last + 1, false);
  }

  int Match(int element, int position) {
    if (position >= kPositions) {
      return -1;
    }
    const uint64_t bit = uint64_t{1} << element;
    if ((known_[position] & bit) == 0) {
      matches_[position][element] = static_cast<int16_t>(Find(element, position));
      known_[position] |= bit;
    }
    return matches_[position][element];
  }

 private:
  static constexpr int kPositions = core::kMaxWords + kMaxRuleElements + 1;
  // Candidates past this many on one slot are looked at without the filter.
  static constexpr int kFilteredEntries = 64;

  int Find(int element_id, int position) {
    const CompiledRules::Element& element = Rules().elements[element_id];
    const EntryNode* entries = core::GetEntries(position);
    if (entries == nullptr || element.text.empty()) {
      return -1;
    }
    const auto first = static_cast<unsigned char>(element.text.front());
    if (first == '{') {
      if (!pieces_known_[position]) {
        int n = 0;
        for (const EntryNode* node = entries; node != nullptr && n < kFilteredEntries;
             node = node->next, ++n) {
          pieces_[position][n] = PiecesIn(FieldView(NodeView(node), 1));
        }
        pieces_known_[position] = true;
      }
      int n = 0;
      for (const EntryNode* node = entries; node != nullptr; node = node->next, ++n) {
        if (n < kFilteredEntries) {
          if ((pieces_[position][n] & element.pieces) != element.pieces) {
            continue;
          }
          if (element.one_piece) {
            return n;
          }
        }
        if (core::Contains(element.text, FieldView(NodeView(node), 1))) {
          return n;
        }
      }
      return -1;
    }
    if (core::IsLowerLetter(first)) {
      if (!word_known_[position]) {
        word_lists_[position] = ListsHolding(core::SpanishView(position));
        word_known_[position] = true;
      }
      return (word_lists_[position] >> element_id & 1) != 0 ? 0 : -1;
    }
    return -1;
  }

  // The word list elements that hold `word` as a list is searched for it: "/" + word + "/" in
  // "/" + list + "/". Only a word with a "/" of its own, or none, can be found across entries of
  // a list, so only such a word is searched for as that.
  static uint64_t ListsHolding(std::string_view word) {
    const CompiledRules& rules = Rules();
    if (!word.empty() && word.find('/') == std::string_view::npos) {
      const auto found = rules.word_lists.find(word);
      return found == rules.word_lists.end() ? 0 : found->second;
    }
    const Text slashed = "/" + Text(word) + "/";
    uint64_t lists = 0;
    for (int e = 0; e < rules.element_count; ++e) {
      const CompiledRules::Element& element = rules.elements[e];
      if (!element.text.empty() &&
          core::IsLowerLetter(static_cast<unsigned char>(element.text.front())) &&
          core::Contains(slashed.view(), element.slashed.view())) {
        lists |= uint64_t{1} << e;
      }
    }
    return lists;
  }

  std::array<uint64_t, kPositions> known_{};
  std::array<std::array<int16_t, kMaxElements>, kPositions> matches_;
  std::array<bool, kPositions> pieces_known_{};
  std::array<std::array<uint16_t, kFilteredEntries>, kPositions> pieces_;
  // The word list elements that hold the slot's word (bit e for element e).
  std::array<bool, kPositions> word_known_{};
  std::array<uint64_t, kPositions> word_lists_{};
};

// A reader's rule. "como" before a noun phrase compares with it ("como lluvia", "como un
// niño"): English says "like" there, and "as" before a clause ("como dijo") or after "tan".
bool ComoMeansLike(int a) {
  for (int k = std::max(1, a - 5); k < a; ++k) {
    const std::string_view word = core::SpanishView(k);
    if (word == "tan" || word == "tanto" || word == "tanta" || word == "tantos" ||
        word == "tantas") {
      return false;
    }
  }
  if (a >= core::WordCount()) {
    return false;
  }
  bool noun_phrase = false;
  for (const EntryNode* node = core::GetEntries(a + 1); node != nullptr; node = node->next) {
    const std::string_view text = NodeView(node);
    if (text.find("{VERB}") != std::string_view::npos ||
        text.find(core::kInfinitiveTag) != std::string_view::npos) {
      return false;
    }
    for (std::string_view tag : {"ARTICLE}", "{NOUN}", "{PROPER NOUN}", "PRONOUN}", "{CARDINAL}",
                                 "{POSSESSIVE ADJECTIVE}", "{DEMONSTRATIVE ADJECTIVE}"}) {
      noun_phrase = noun_phrase || text.find(tag) != std::string_view::npos;
    }
  }
  return noun_phrase;
}

void ApplyPatternRules(int a, ChoiceIndex& choice, ElementMatches& matches) {
  if (core::GetSpanish(a) == "como") {
    const bool like = core::CurrentRun().ReaderRules && ComoMeansLike(a);
    core::FreeEntries(a);
    core::AddEntry(a, core::NewEntryNode(like ? kComoLikeEntry : kComoEntry));
    return;
  }
  for (const CompiledRules::Rule& rule : Rules().rules) {
    std::array<int, kMaxRuleElements> matched{};
    bool all_match = true;
    for (int k = 0; all_match && k < rule.length; ++k) {
      matched[k] = matches.Match(rule.elements[k], a + k);
      all_match = matched[k] >= 0;
    }
    if (!all_match) {
      continue;
    }
    for (int k = 0; k < rule.length; ++k) {
      choice[a + k] = static_cast<int16_t>(matched[k]);
    }
    core::TraceLine("index = " + core::IntToText(a) + ", rule = " + Text(rule.text));
    return;
  }
}

void PreferSingleVerb(ChoiceIndex& choice) {
  int verb_slots = 0;
  int verb_position = 0;
  int verb_index = 0;
  for (int i = 1; i <= core::WordCount(); ++i) {
    int n = 0;
    for (const EntryNode* node = core::GetEntries(i); node != nullptr; node = node->next, ++n) {
      if (core::Contains("{VERB}", NodeView(node))) {
        ++verb_slots;
        verb_position = i;
        verb_index = n;
        break;
      }
    }
  }
  if (verb_slots == 1) {
    choice[verb_position] = static_cast<int16_t>(verb_index);
  }
}

int EntryCount(int position) {
  int count = 0;
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    ++count;
  }
  return count;
}

// The index of the slot's first candidate whose text holds `tag`, or -1.
int FindTag(int position, std::string_view tag) {
  int n = 0;
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    if (NodeView(node).find(tag) != std::string_view::npos) {
      return n;
    }
    ++n;
  }
  return -1;
}

// A reader's rule. The engine's own forms of its seven common verbs ("era", "hecho", "estado")
// are far more often those verbs than the nouns spelt like them ("la era", "el estado"), but the
// pattern rules read a noun wherever one fits ("ya era tarde" as noun and adverb). A noun that
// no article, determiner, number, adjective or preposition introduces gives way to such a verb.
bool IntroducesANoun(int position) {
  constexpr std::string_view kIntroducers[] = {"ARTICLE}",   "ADJECTIVE}", "{PREPOSITION}",
                                               "{CARDINAL}", "{ORDINAL}",  "{NUMBER}"};
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    const std::string_view text = NodeView(node);
    for (std::string_view tag : kIntroducers) {
      if (text.find(tag) != std::string_view::npos) {
        return true;
      }
    }
  }
  return false;
}

void PreferCommonVerbsOverBareNouns(ChoiceIndex& choice) {
  for (int i = 1; i <= core::WordCount(); ++i) {
    const int verb = FindTag(i, "{INTERNAL}{VERB}");
    if (verb < 0 || choice[i] >= EntryCount(i) || (i > 1 && IntroducesANoun(i - 1))) {
      continue;
    }
    const EntryNode* chosen = core::GetEntries(i);
    for (int k = 0; k < choice[i]; ++k) {
      chosen = chosen->next;
    }
    const std::string_view text = NodeView(chosen);
    if (text.find("{NOUN}") != std::string_view::npos &&
        text.find("{INTERNAL}") == std::string_view::npos) {
      choice[i] = static_cast<int16_t>(verb);
    }
  }
}

// Whether the word at `position` opens a sentence or a quotation: the first word with a letter,
// or the first after an opening quote mark. There a capital tells nothing, so the identify
// phase gives such a word no name entry of its own.
bool OpensSentenceOrQuote(int position) {
  int k = position - 1;
  while (k >= 1) {
    const Text spanish = core::GetSpanish(k);
    if (spanish == "\"") {
      return k == 1 || core::HasFlag(k, core::SpaceBefore);  // a blank before an opening quote
    }
    if (spanish.size() != 1 || core::IsAnyLetter(spanish[0]) ||
        (spanish[0] >= '0' && spanish[0] <= '9')) {
      return false;
    }
    --k;  // "¿", "¡", "(" and the like
  }
  return true;
}

// A reader's rule. A capitalised word that opens a sentence or a quotation and that no
// dictionary knows is most likely a name ("Tymoshenko fue sentenciada"): it is copied as a name
// is inside a sentence, without the marks of an unknown word. Not an adverb in -mente, which is
// a Spanish word the dictionaries lack.
void NameUnknownOpeningWords() {
  if (core::CurrentRun().SentenceAllCaps) {
    return;
  }
  for (int i = 1; i <= core::WordCount(); ++i) {
    if (core::GetEntries(i) != nullptr ||
        !(core::HasFlag(i, core::InitialCap) || core::HasFlag(i, core::AllCaps))) {
      continue;
    }
    const Text spanish = core::GetSpanish(i);
    // Before "de" it heads a noun phrase more often than it names a person ("Sucedáneo de
    // café"), and a name there would take the possessive.
    const Text next = core::GetSpanish(i + 1);
    if (spanish.EndsWith("mente") || next == "de" || next == "del" || !OpensSentenceOrQuote(i)) {
      continue;
    }
    Text written = spanish;
    if (core::HasFlag(i, core::AllCaps)) {
      written = core::UpperCase(spanish);
    } else {
      for (int k = 0; k < written.size(); ++k) {
        if (core::IsAnyLetter(written[k])) {
          written[k] = core::UpperChar(written[k]);
          break;
        }
      }
    }
    core::AddEntry(i, core::NewEntryNode(lexicon::MakeEntryText(
                          spanish + "{INTERNAL}{PROPER NOUN}", written)));
  }
}

// A reader's rule. A capitalised word gets the engine's own entry that passes the name through
// ahead of the dictionary's; where the dictionary knows the name ("Inglaterra", "Londres"), a
// reader wants its English form.
void PreferKnownNames(ChoiceIndex& choice) {
  for (int i = 1; i <= core::WordCount(); ++i) {
    const EntryNode* first = core::GetEntries(i);
    if (first == nullptr || choice[i] != 0 ||
        NodeView(first).find("{INTERNAL}{PROPER NOUN}") == std::string_view::npos) {
      continue;
    }
    int n = 1;
    for (const EntryNode* node = first->next; node != nullptr; node = node->next, ++n) {
      const std::string_view text = NodeView(node);
      if (text.find("{PROPER NOUN}") != std::string_view::npos &&
          text.find("{INTERNAL}") == std::string_view::npos) {
        choice[i] = static_cast<int16_t>(n);
        break;
      }
    }
  }
}

// A reader's rule. "fue", "fueron", "fuera" ... are forms of both "ir" and "ser", and the
// engine lists "ir" first. Most often they are "ser" ("fue una decisión", "fue aplastada"):
// "ir" only where a way or a place follows ("fue a Roma", "fue allí") or the verb is
// reflexive ("se fue") or ends the clause.
bool IsWordIn(int position, std::initializer_list<std::string_view> words) {
  if (position < 1 || position > core::WordCount()) {
    return false;
  }
  return std::find(words.begin(), words.end(), core::SpanishView(position)) != words.end();
}

void PreferSerOverIr(ChoiceIndex& choice) {
  for (int i = 1; i <= core::WordCount(); ++i) {
    const int ir = FindTag(i, "{INTERNAL}{VERB}");
    if (ir < 0 || choice[i] != ir || FindTag(i, "{IR}") != ir) {
      continue;
    }
    const int ser = FindTag(i, "{SER}");
    if (ser < 0) {
      continue;
    }
    const bool clause_ends = i == core::WordCount() || FindTag(i + 1, "{PUNCTUATION}") >= 0;
    const bool goes = IsWordIn(i + 1, {"a", "al", "hacia", "hasta", "para", "allá"_cp437,
                                       "allí"_cp437, "ahí"_cp437, "lejos", "adentro", "afuera",
                                       "fuera", "de", "del", "con", "por", "y"}) ||
                      IsWordIn(i - 1, {"se", "me", "te", "nos", "os"});
    if (!clause_ends && !goes) {
      choice[i] = static_cast<int16_t>(ser);
    }
  }
}

// The text of the candidate that `choice` picks at `position` (the first one when the choice
// is beyond the list), or the empty view for a slot without candidates.
std::string_view ChosenText(int position, const ChoiceIndex& choice) {
  const EntryNode* node = core::GetEntries(position);
  for (int k = 0; node != nullptr && node->next != nullptr && k < choice[position]; ++k) {
    node = node->next;
  }
  return node == nullptr ? std::string_view() : NodeView(node);
}

// The rules ask for tags, never for nothing, so the engine's own search serves.
bool Holds(std::string_view text, std::string_view tag) {
  return core::Contains(tag, text);
}

// A verb reading that is no noun or adjective as well; a finite one is neither the verb's
// infinitive, gerund nor participle.
bool IsVerbReading(std::string_view text) {
  return Holds(text, "{VERB}") && !Holds(text, "{NOUN}") && !Holds(text, "{ADJECTIVE}");
}

bool IsFiniteVerbReading(std::string_view text) {
  return IsVerbReading(text) && !Holds(text, core::kInfinitiveTag) && !Holds(text, "PARTICIPLE}") &&
         !Holds(text, "{GERUND}");
}

// The first candidate of the slot that holds `tag` and no verb reading, or -1.
int FindNonVerb(int position, std::string_view tag) {
  int n = 0;
  for (const EntryNode* node = core::GetEntries(position); node != nullptr;
       node = node->next, ++n) {
    const std::string_view text = NodeView(node);
    if (Holds(text, tag) && !Holds(text, "{VERB}")) {
      return n;
    }
  }
  return -1;
}

// The slot's candidate number n (0-based). REQUIRES: the slot has more than n candidates.
const EntryNode* NthEntry(int position, int n) {
  const EntryNode* node = core::GetEntries(position);
  for (int k = 0; k < n; ++k) {
    node = node->next;
  }
  return node;
}

enum class Number { kUnknown, kSingular, kPlural };

// What a determiner says of the number of the noun it introduces, or nullopt when the chosen
// reading at `position` is no determiner. "la", "las" and "los" are the article unless what
// stands before them can only be followed by an object pronoun ("no las vi", "se la dio").
std::optional<Number> DeterminerAt(int position, const ChoiceIndex& choice) {
  const std::string_view text = ChosenText(position, choice);
  const std::string_view word = core::SpanishView(position);
  // "del" and "al" are the article joined to a preposition; the engine's own entries for them
  // carry no class.
  if (word == "del" || word == "al") {
    return Number::kSingular;
  }
  const bool article = Holds(text, "ARTICLE}");
  if (!article && !Holds(text, "{DEMONSTRATIVE ADJECTIVE}") &&
      !Holds(text, "{POSSESSIVE ADJECTIVE}") && !Holds(text, "{NUMBER}") &&
      !Holds(text, "{CARDINAL}")) {
    return std::nullopt;
  }
  if (article && (word == "la" || word == "las" || word == "los") &&
      IsWordIn(position - 1, {"no",       "se",       "me",    "te",       "nos",
                              "os",       "le",       "les",   "lo",       "la",
                              "los",      "las",      "yo",    "tú"_cp437, "él"_cp437,
                              "ella",     "usted",    "ellos", "ellas",    "ustedes",
                              "nosotros", "nosotras", "ya",    "nunca",    "también"_cp437,
                              "tampoco",  "siempre"})) {
    return std::nullopt;
  }
  if (Holds(text, "{NUMBER}") || Holds(text, "{CARDINAL}")) {
    return word == "1" || word == "un" || word == "uno" || word == "una" ? Number::kSingular
                                                                         : Number::kPlural;
  }
  return word.ends_with('s') ? Number::kPlural : Number::kSingular;
}

// Whether a noun or adjective reading agrees in number with its determiner: a plural
// determiner wants a plural form ("las cosas"), a singular one none ("la cosa").
bool AgreesInNumber(std::string_view reading, std::string_view word, Number number) {
  const bool plural = Holds(reading, "{PLURAL}") || word.ends_with('s');
  return number == Number::kUnknown || (number == Number::kPlural) == plural;
}

// A reader's rule. A plural noun after an article is often also a verb form ("las cosas",
// "coser"; "las proporciones", "proporcionar"), and the rule that reads "las" as an object
// pronoun before a verb, or the preference for the only verb of a sentence, then gives "you sew
// them". A word that an article, a demonstrative, a possessive, a number or an adjective
// introduces is a noun, or else an adjective, when it has such a reading that agrees in
// number; it stays a verb where nothing else fits ("las vi"). A participle gives way too ("las
// heridas": the wounds), an infinitive does not ("al llegar").
void PreferNounsAfterDeterminers(ChoiceIndex& choice) {
  for (int i = 2; i <= core::WordCount(); ++i) {
    const std::string_view chosen = ChosenText(i, choice);
    if (!IsVerbReading(chosen) || Holds(chosen, core::kInfinitiveTag)) {
      continue;
    }
    std::optional<Number> number = DeterminerAt(i - 1, choice);
    const std::string_view before = ChosenText(i - 1, choice);
    if (!number && Holds(before, "{ADJECTIVE}") && !Holds(before, "{VERB}") &&
        !Holds(before, "{NOUN}") && !(i > 2 && Holds(ChosenText(i - 2, choice), "{NOUN}"))) {
      // An adjective before a noun introduces it as well ("diferentes partes": different
      // parts, not "you split"); one after its noun closes that noun phrase, and the verb
      // may follow ("el banco americano era": was, not the noun "era").
      number = Holds(before, "{PLURAL}") ? Number::kPlural : Number::kSingular;
    }
    if (!number && i > 2 && core::GetEntries(i - 1) != nullptr &&
        core::GetEntries(i - 1)->next != nullptr && Holds(before, "{NOUN}") &&
        !Holds(before, "{VERB}") && FindNonVerb(i - 1, "{ADJECTIVE}") >= 0 &&
        (Holds(before, "{ORDINAL}") || FindNonVerb(i - 1, "{ADJECTIVE}") < choice[i - 1])) {
      // A determiner, a word the dictionaries give first as an adjective, and one that can be
      // a noun: the adjective stands before its noun ("la mayor parte": the main part, where
      // the rule for an article before a noun took "mayor" for one and left "parte" a verb).
      // A word given first as a noun stays one ("un periódico habla": a newspaper speaks); an
      // ordinal goes before its noun ("el primer paso": the first step).
      if (const std::optional<Number> before_number = DeterminerAt(i - 2, choice)) {
        const int noun = FindNonVerb(i, "{NOUN}");
        if (noun >= 0 &&
            AgreesInNumber(NodeView(NthEntry(i, noun)), core::SpanishView(i), *before_number)) {
          choice[i - 1] = static_cast<int16_t>(FindNonVerb(i - 1, "{ADJECTIVE}"));
          choice[i] = static_cast<int16_t>(noun);
        }
      }
      continue;
    }
    if (!number && Holds(before, "{PREPOSITION}") && IsFiniteVerbReading(chosen) &&
        !IsWordIn(i - 1, {"según"_cp437, "hasta", "excepto", "salvo", "incluso", "menos"})) {
      // A preposition takes a noun, a pronoun or an infinitive, never a finite verb ("millones
      // de casas": of houses, not "of you marry"); "según", "hasta" and the like also lead a
      // clause ("según dice").
      number = Number::kUnknown;
    }
    if (!number) {
      continue;
    }
    for (std::string_view tag : {"{NOUN}", "{ADJECTIVE}"}) {
      const int n = FindNonVerb(i, tag);
      if (n < 0) {
        continue;
      }
      const EntryNode* node = core::GetEntries(i);
      for (int k = 0; k < n; ++k) {
        node = node->next;
      }
      if (AgreesInNumber(NodeView(node), core::SpanishView(i), *number)) {
        choice[i] = static_cast<int16_t>(n);
        break;
      }
    }
  }
}

// A reader's rule. An article spelt like a verb form ("una", of "unir") that the preference for
// the only verb of a sentence made a verb stays the article before a noun ("haz una oración").
void PreferArticlesBeforeNouns(ChoiceIndex& choice) {
  for (int i = 1; i < core::WordCount(); ++i) {
    const std::string_view next = ChosenText(i + 1, choice);
    if (!IsVerbReading(ChosenText(i, choice)) || !Holds(next, "{NOUN}") || Holds(next, "{VERB}")) {
      continue;
    }
    if (const int article = FindTag(i, "ARTICLE}"); article >= 0) {
      choice[i] = static_cast<int16_t>(article);
    }
  }
}

// A reader's rule. Right after a form of "ser", "estar" or "ir" a finite verb is next to
// impossible ("fueron graves" is no "gravar"): a word with an adjective or noun reading takes
// it there. After "estar" an adjective is also read before a noun ("están listas", "estar
// listo": ready, not lists).
void PreferAdjectivesAfterCopulas(ChoiceIndex& choice) {
  for (int i = 2; i <= core::WordCount(); ++i) {
    const std::string_view before = ChosenText(i - 1, choice);
    // The infinitive, gerund and participle come from the dictionary without the engine's tags.
    const bool estar = Holds(before, "{ESTAR}") || IsWordIn(i - 1, {"estar", "estando"});
    const bool copula = estar || Holds(before, "{SER}") || Holds(before, "{IR}") ||
                        IsWordIn(i - 1, {"ser", "siendo", "sido"});
    if (!IsVerbReading(before) || !copula) {
      continue;
    }
    const std::string_view chosen = ChosenText(i, choice);
    if (!IsFiniteVerbReading(chosen) && !(estar && Holds(chosen, "{NOUN}"))) {
      continue;
    }
    int n = FindNonVerb(i, "{ADJECTIVE}");
    if (n < 0 && !estar) {
      n = FindNonVerb(i, "{NOUN}");
    }
    if (n >= 0) {
      choice[i] = static_cast<int16_t>(n);
    }
  }
}

void KeepOnly(int position, const Text& text);

// A reader's rule. With the reader's rules the identify phase gives each capitalised word a
// name entry of its own, so that the dictionary's readings of the words reach this phase; here
// a run of them, with "de" or "del" between, becomes one name again. What English it gets:
//  - a word the dictionary knows as a name takes that name's English ("Grecia": Greece);
//  - after an article, demonstrative or possessive (an adjective may stand between: "el nuevo
//    Gobierno"), a word the dictionary knows as a noun or adjective is taken as that word with
//    its capital: an institution, not a person ("la Universidad de Dundee": the University of
//    Dundee, "la Unión Europea": the European Union, adjectives before their noun); "de" is
//    then "of". So is a plural the dictionary knows as a noun, determiner or not: persons'
//    names are no plurals ("una docena de Ministros"). A name of one such word keeps the
//    word's own entry, so that the rules for nouns still apply to it;
//  - an acronym takes only an acronym of the dictionary ("UE": EU); one it does not know stays
//    as written ("ONU" is no noun "onu");
//  - anything else, and every word of a name that starts with a person's name the dictionary
//    gives as it is ("Tomás"), stays as written, as the literal rules leave a name.
bool IsNameCandidate(std::string_view text) {
  return Holds(text, "{INTERNAL}{PROPER NOUN}") &&
         lexicon::WordCountOf(Text(FieldView(text, 1))) == 1;
}

// The name entry the identify phase gave the slot, or nullptr. It need not come first: the
// engine's own forms of its common verbs do ("Estado" is also "estado", been).
const EntryNode* NameEntry(int position) {
  if (!core::HasFlag(position, core::InitialCap)) {
    return nullptr;
  }
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    if (IsNameCandidate(NodeView(node))) {
      return node;
    }
  }
  return nullptr;
}

bool StartsName(int position) {
  return NameEntry(position) != nullptr;
}

// The name as written, as the identify phase gives it.
Text WrittenName(int position) {
  return Text(FieldView(NodeView(NameEntry(position)), 2));
}

// Every word of `english` with a capital ("head office": "Head Office").
Text Capitalised(std::string_view english) {
  Text out(english);
  for (int k = 0; k < out.size(); ++k) {
    if (k == 0 || out[k - 1] == ' ') {
      out[k] = core::UpperChar(out[k]);
    }
  }
  return out;
}

enum class Gender { kUnknown, kMasculine, kFeminine };

// What stands before a name: whether it is a determiner, and its gender.
std::optional<Gender> DeterminerBefore(int position) {
  if (position < 1) {
    return std::nullopt;
  }
  const std::string_view word = core::SpanishView(position);
  bool determiner = word == "del" || word == "al";
  for (const EntryNode* node = core::GetEntries(position); node != nullptr && !determiner;
       node = node->next) {
    const std::string_view text = NodeView(node);
    determiner = Holds(text, "ARTICLE}") || Holds(text, "{DEMONSTRATIVE ADJECTIVE}") ||
                 Holds(text, "{POSSESSIVE ADJECTIVE}");
  }
  if (!determiner) {
    return std::nullopt;
  }
  if (word == "su" || word == "sus") {
    return Gender::kUnknown;
  }
  const bool feminine = word.ends_with('a') || word.ends_with("as");
  return feminine ? Gender::kFeminine : Gender::kMasculine;
}

// The English of one capitalised word of a name, and whether it is an adjective, or nothing
// when the word stays as written.
struct NameWord {
  Text english;
  Text plural_english;  // a plural noun's English in the plural, for a name of several words
  bool adjective = false;
  bool translated = false;
  Text common_entry;  // the common word's candidate, its English capitalised, when it is one
};

// The plural of a noun's English inside a name ("Consejo de Ministros": Council of
// Ministers), where the output's plural rules no longer reach it: the English data's plural
// when the run loaded it, else the regular endings.
Text PluralInName(std::string_view english) {
  if (english.empty() || english.find(' ') != std::string_view::npos) {
    return Text(english);
  }
  if (Text known = lexicon::FindEnglishForm(lexicon::EnglishFormKind::kPlural, english);
      !known.empty()) {
    return known;
  }
  const char last = english.back();
  const char before = english.size() > 1 ? english[english.size() - 2] : ' ';
  if (last == 's' || last == 'x' || last == 'z' ||
      (last == 'h' && (before == 'c' || before == 's'))) {
    return Text(english) + "es";
  }
  if (last == 'y' && !core::IsEnglishVowel(static_cast<unsigned char>(before))) {
    return Text(english.substr(0, english.size() - 1)) + "ies";
  }
  return Text(english) + "s";
}

bool IsPluralCommonNoun(int position) {
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    const std::string_view text = NodeView(node);
    if (Holds(text, "{PLURAL}") && Holds(text, "{NOUN}") && !Holds(text, "{INTERNAL}") &&
        !Holds(text, "{VERB}")) {
      return true;
    }
  }
  return false;
}

NameWord ReadNameWord(int position, bool head, std::optional<Gender> determiner) {
  NameWord result;
  result.english = WrittenName(position);
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    const std::string_view text = NodeView(node);
    if (Holds(text, "{PROPER NOUN}") && !Holds(text, "{INTERNAL}")) {
      result.english = Text(FieldView(text, 2));
      result.translated = true;
      return result;
    }
  }
  if (core::HasFlag(position, core::AllCaps)) {
    // An acronym is translated only by one ("UE": EU), with or without a determiner.
    for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
      const std::string_view text = NodeView(node);
      const std::string_view english = FieldView(text, 2);
      if (!Holds(text, "{INTERNAL}") && english.size() > 1 &&
          core::UpperCase(Text(english)).view() == english) {
        result.english = Text(english);
        result.translated = true;
        return result;
      }
    }
    return result;
  }
  // Persons' names are no plurals: a plural the dictionary knows is the common word even
  // without a determiner ("una docena de Ministros").
  if (!determiner && IsPluralCommonNoun(position)) {
    determiner = Gender::kUnknown;
  }
  if (!determiner) {
    return result;
  }
  // The head is the noun, agreeing with the determiner where it can; the words after it are
  // read as adjectives first ("Banco Central Europeo").
  const EntryNode* best = nullptr;
  int best_score = 0;
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    const std::string_view text = NodeView(node);
    if (Holds(text, "{INTERNAL}") || Holds(text, "{VERB}") || FieldView(text, 2).empty()) {
      continue;
    }
    const bool noun = Holds(text, "{NOUN}");
    const bool adjective = Holds(text, "{ADJECTIVE}");
    if (!noun && !adjective) {
      continue;
    }
    int score = (noun == head) ? 4 : 2;
    if (*determiner == Gender::kFeminine && Holds(text, "{FEMININE}")) {
      score += 1;
    } else if (*determiner == Gender::kMasculine && Holds(text, "{MASCULINE}")) {
      score += 1;
    }
    if (score > best_score) {
      best = node;
      best_score = score;
    }
  }
  if (best != nullptr) {
    const std::string_view text = NodeView(best);
    result.english = Capitalised(FieldView(text, 2));
    if (Holds(text, "{PLURAL}") && Holds(text, "{CHANGE}") && Holds(text, "{NOUN}")) {
      result.plural_english = Capitalised(PluralInName(FieldView(text, 2)).view());
    }
    result.adjective = !Holds(text, "{NOUN}");
    result.translated = true;
    result.common_entry = lexicon::MakeEntryText(Text(FieldView(text, 1)), result.english);
  }
  return result;
}

// Whether the slot has no readings but the identify phase's name entries: a word the
// dictionaries lack.
bool HasOnlyNameEntries(int position) {
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    if (!Holds(NodeView(node), "{INTERNAL}{PROPER NOUN}")) {
      return false;
    }
  }
  return true;
}

void JoinNames() {
  const int count = core::WordCount();
  // The determiner of the last name taken as words, which a name joined to it by "y" or "e"
  // shares ("el Instituto de Estadística y Geografía").
  std::optional<Gender> shared;
  int shared_until = -1;
  for (int i = 1; i <= count; ++i) {
    if (!StartsName(i)) {
      continue;
    }
    // The run: capitalised words, "de" or "del" between two of them.
    std::vector<int> slots = {i};
    int next = i + 1;
    while (next <= count) {
      if (StartsName(next)) {
        slots.push_back(next++);
      } else if (IsWordIn(next, {"de", "del"}) && next < count && StartsName(next + 1)) {
        slots.push_back(next);
        slots.push_back(next + 1);
        next += 2;
      } else {
        break;
      }
    }
    std::optional<Gender> determiner = DeterminerBefore(i - 1);
    if (!determiner && shared_until == i - 2 && IsWordIn(i - 1, {"y", "e"})) {
      determiner = shared;
    }
    // An adjective may stand between ("el nuevo Gobierno", "la actual Comisión").
    if (!determiner && i > 2 && !core::HasFlag(i - 1, core::InitialCap) &&
        FindTag(i - 1, "{ADJECTIVE}") >= 0 && FindTag(i - 1, "{VERB}") < 0) {
      determiner = DeterminerBefore(i - 2);
    }
    Text spanish;
    Text english;
    bool translated = false;
    // One segment at a time, between the "de"s: the head noun with its adjectives before it.
    std::vector<NameWord> segment;
    auto flush = [&] {
      if (segment.empty()) {
        return;
      }
      size_t adjectives = 0;
      while (adjectives + 1 < segment.size() && segment[adjectives + 1].adjective) {
        ++adjectives;
      }
      std::vector<const Text*> order;
      for (size_t k = adjectives; k >= 1; --k) {
        order.push_back(&segment[k].english);
      }
      order.push_back(&segment[0].english);
      for (size_t k = adjectives + 1; k < segment.size(); ++k) {
        order.push_back(&segment[k].english);
      }
      for (const Text* word : order) {
        if (!english.empty()) {
          english += ' ';
        }
        english += *word;
      }
      segment.clear();
    };
    const NameWord first = ReadNameWord(i, true, determiner);
    // A person's name keeps every word as written. So does a run of capitalised words without
    // a determiner or "de" whose first word no dictionary knows: a first name the dictionary
    // lacks, and a surname after it is no common word ("Jakub Casillas", not "Jakub Boxes"). A
    // "de" makes it a name of a place or a title more often ("Dukla de Praga").
    const bool person =
        (first.translated && first.english.view() == WrittenName(i).view()) ||
        (slots.size() > 1 && !determiner && !first.translated &&
         !core::HasFlag(i, core::AllCaps) && HasOnlyNameEntries(i) &&
         std::all_of(slots.begin(), slots.end(), [](int slot) { return StartsName(slot); }));
    // A name whose first word is a common word is an institution's or a title's: its other
    // words are read so too ("Estudiantes de Terciopelo"). A name joined to it by "y" shares
    // only a determiner that stands before it.
    const std::optional<Gender> before_name = determiner;
    if (!determiner && !first.common_entry.empty()) {
      determiner = Gender::kUnknown;
    }
    // Where a "de" was left as it is, in the English so far, for a word translated after it.
    struct KeptDe {
      int offset;
      int slot;
    };
    std::vector<KeptDe> kept_de;
    for (size_t k = 0; k < slots.size(); ++k) {
      const int slot = slots[k];
      if (!spanish.empty()) {
        spanish += ' ';
      }
      spanish += core::GetSpanish(slot);
      if (!StartsName(slot)) {  // "de", "del"
        flush();
        const bool of = translated && !person;
        english += ' ';
        if (!of) {
          kept_de.push_back({english.size(), slot});
        }
        english +=
            of ? (core::SpanishView(slot) == "del" ? "of the" : "of") : core::SpanishView(slot);
        continue;
      }
      NameWord word = k == 0 ? first : ReadNameWord(slot, segment.empty(), determiner);
      if (slots.size() > 1 && !word.plural_english.empty()) {
        word.english = word.plural_english;
      }
      if (person) {
        word = NameWord{};
        word.english = WrittenName(slot);
      }
      translated = translated || word.translated;
      segment.push_back(std::move(word));
    }
    flush();
    // A word translated after a "de" makes the name English on both sides of it ("Hospital de
    // Especialidades": Hospital of Specialities, not "Hospital de Specialities").
    if (translated && !person) {
      for (auto kept = kept_de.rbegin(); kept != kept_de.rend(); ++kept) {
        const bool del = core::SpanishView(kept->slot) == "del";
        english = english.Substr(0, kept->offset) + (del ? "of the" : "of") +
                  english.Substr(kept->offset + (del ? 3 : 2));
      }
    }
    // An acronym the dictionary does not know as a name is kept as written ("PBS"), not read as
    // a common word spelt like it.
    if (slots.size() == 1 && !person && !first.common_entry.empty()) {
      // One word the dictionary knows as a common word stays that word, so that what the
      // rules do with a noun still applies ("el Presidente europeo": the European President).
      KeepOnly(i, first.common_entry);
    } else if (slots.size() > 1 || translated || core::HasFlag(i, core::AllCaps)) {
      if (!translated) {
        // Nothing known: the name as the literal rules join it, "de" and all.
        english.clear();
        for (size_t k = 0; k < slots.size(); ++k) {
          if (k > 0) {
            english += ' ';
          }
          english += StartsName(slots[k]) ? WrittenName(slots[k]) : core::GetSpanish(slots[k]);
        }
      }
      KeepOnly(i, lexicon::MakeEntryText(spanish + "{INTERNAL}{PROPER NOUN}", english));
      if (slots.size() > 1) {
        // The English has the capitals of each word already; those of an acronym that heads the
        // name would put the whole name in capitals ("FC Barcelona", not "FC BARCELONA").
        core::SetFlag(i, core::AllCaps, false);
      }
    }
    if (translated && !person && before_name) {
      shared = before_name;
      shared_until = slots.back();
    }
    i = slots.back();
  }
}

// A reader's rule. Right after a noun phrase of determiner and noun, a word that is a noun or
// a verb in the person of that phrase is the verb: the phrase is its subject, and Spanish does
// not put two bare nouns side by side ("el tiempo pasa muy rápido": the time passes, not "the
// time raisin").
void PreferVerbsAfterSubjects(ChoiceIndex& choice) {
  for (int i = 3; i <= core::WordCount(); ++i) {
    const std::string_view chosen = ChosenText(i, choice);
    const std::string_view noun = ChosenText(i - 1, choice);
    if (!Holds(chosen, "{NOUN}") || Holds(chosen, "{VERB}") || !Holds(noun, "{NOUN}") ||
        Holds(noun, "{VERB}") || Holds(noun, "PROPER NOUN}")) {
      continue;
    }
    const std::optional<Number> number = DeterminerAt(i - 2, choice);
    if (!number || *number == Number::kUnknown || Holds(ChosenText(i - 2, choice), "{NUMBER}") ||
        Holds(ChosenText(i - 2, choice), "{CARDINAL}")) {
      continue;
    }
    const std::string_view person =
        *number == Number::kPlural ? "{SIXTH PERSON}" : "{THIRD PERSON}";
    int n = 0;
    for (const EntryNode* node = core::GetEntries(i); node != nullptr; node = node->next, ++n) {
      const std::string_view text = NodeView(node);
      if (IsFiniteVerbReading(text) && Holds(text, person) && !Holds(text, "SUBJUNCTIVE") &&
          !Holds(text, "IMPERATIVE")) {
        choice[i] = static_cast<int16_t>(n);
        break;
      }
    }
  }
}

// A reader's rule. Spanish puts an adjective after its noun and seldom two nouns side by side:
// a word read as a noun right after a noun is the adjective when it can be one ("el banco
// suizo": the Swiss bank, where the literal rule for a noun before an adverb read "suizo" as
// the noun).
void PreferAdjectivesAfterNouns(ChoiceIndex& choice) {
  for (int i = 2; i <= core::WordCount(); ++i) {
    const std::string_view chosen = ChosenText(i, choice);
    const std::string_view before = ChosenText(i - 1, choice);
    if (!Holds(chosen, "{NOUN}") || Holds(chosen, "{ADJECTIVE}") || !Holds(before, "{NOUN}") ||
        Holds(before, "{VERB}") || Holds(before, "{ADJECTIVE}") || Holds(before, "PROPER NOUN}")) {
      continue;
    }
    if (const int n = FindNonVerb(i, "{ADJECTIVE}"); n >= 0) {
      choice[i] = static_cast<int16_t>(n);
    }
  }
}

// A reader's rule. A plural that can be an adjective or a noun, with no noun beside it for the
// adjective to go with, is the noun: "sin marineros" (without sailors), "buscan alternativas
// en" (alternatives). After an adverb or a form of "ser" or "estar" it stays the adjective
// ("muy diferentes", "son diferentes"), and so it does beside a word no dictionary knows,
// which may be the noun ("hombrecillos verdes").
void PreferNounsForLoneAdjectives(ChoiceIndex& choice) {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    const std::string_view chosen = ChosenText(i, choice);
    if (!Holds(chosen, "{ADJECTIVE}") || Holds(chosen, "{NOUN}") || !Holds(chosen, "{PLURAL}")) {
      continue;
    }
    const std::string_view before = i > 1 ? ChosenText(i - 1, choice) : std::string_view();
    const std::string_view after = i < count ? ChosenText(i + 1, choice) : std::string_view();
    // A word no dictionary knows may be the noun ("hombrecillos verdes").
    const bool beside_a_noun = Holds(before, "{NOUN}") || Holds(after, "{NOUN}") ||
                               Holds(after, "{ADJECTIVE}") || Holds(before, "{ADJECTIVE}") ||
                               (i > 1 && core::GetEntries(i - 1) == nullptr) ||
                               (i < count && core::GetEntries(i + 1) == nullptr);
    const bool predicate = Holds(before, "{ADVERB}") || Holds(before, "{SER}") ||
                           Holds(before, "{ESTAR}") ||
                           IsWordIn(i - 1, {"muy", "más"_cp437, "menos", "tan", "no"});
    if (beside_a_noun || predicate) {
      continue;
    }
    int n = 0;
    for (const EntryNode* node = core::GetEntries(i); node != nullptr; node = node->next, ++n) {
      const std::string_view text = NodeView(node);
      if (Holds(text, "{NOUN}") && Holds(text, "{PLURAL}") && !Holds(text, "{VERB}") &&
          !Holds(text, "{INTERNAL}")) {
        choice[i] = static_cast<int16_t>(n);
        break;
      }
    }
  }
}

// A reader's rule. A word that can be an adverb, read as a noun or adjective right before a
// number or an adverb, is the adverb: "solo tres equipos" (only three teams), "solo
// ligeramente" (only slightly), not the musical solo. After a determiner it keeps its reading
// ("un solo día": a single day).
void PreferAdverbsBeforeNumbers(ChoiceIndex& choice) {
  const int count = core::WordCount();
  for (int i = 1; i < count; ++i) {
    const EntryNode* entries = core::GetEntries(i);
    if (entries == nullptr || entries->next == nullptr) {
      continue;
    }
    const std::string_view chosen = ChosenText(i, choice);
    if (Holds(chosen, "{ADVERB}") || Holds(chosen, "{VERB}") ||
        !(Holds(chosen, "{NOUN}") || Holds(chosen, "{ADJECTIVE}"))) {
      continue;
    }
    const std::string_view next = ChosenText(i + 1, choice);
    const bool number = Holds(next, "{CARDINAL}") || Holds(next, "{NUMBER}");
    const bool adverb = Holds(next, "{ADVERB}") && !Holds(next, "{VERB}") &&
                        !Holds(next, "{NOUN}") && !Holds(next, "{ADJECTIVE}");
    if ((!number && !adverb) || (i > 1 && DeterminerAt(i - 1, choice))) {
      continue;
    }
    if (const int n = FindNonVerb(i, "{ADVERB}"); n >= 0) {
      choice[i] = static_cast<int16_t>(n);
    }
  }
}

// A reader's rule. "lo" is the object pronoun only where a verb can follow it; before an
// adjective, "más" or "mismo" it is the neuter article ("lo más importante": the most
// important, "lo mismo": the same).
const Text kNeuterLoEntry = lexicon::MakeEntryText("lo{INTERNAL}{DEFINITE ARTICLE}", "the");

void PreferNeuterArticles(ChoiceIndex& choice) {
  for (int i = 1; i < core::WordCount(); ++i) {
    if (core::SpanishView(i) != "lo" || !Holds(ChosenText(i, choice), "PRONOUN}")) {
      continue;
    }
    bool verb = false;
    bool adjective = IsWordIn(i + 1, {"más"_cp437, "menos", "mismo"});
    for (const EntryNode* node = core::GetEntries(i + 1); node != nullptr; node = node->next) {
      const std::string_view text = NodeView(node);
      verb = verb || Holds(text, "{VERB}");
      adjective = adjective || (Holds(text, "{ADJECTIVE}") && !Holds(text, "{INTERNAL}"));
    }
    if (adjective && !verb) {
      KeepOnly(i, kNeuterLoEntry);
      choice[i] = 0;
    }
  }
}

// A reader's rule. The identify phase reads "ni" as "nor"; before a verb it is "even" ("no
// podemos ni imaginar": we cannot even imagine).
const Text kNiEvenEntry = lexicon::MakeEntryText("ni{INTERNAL}{ADVERB}", "even");

void PreferEvenBeforeVerbs(ChoiceIndex& choice) {
  for (int i = 1; i < core::WordCount(); ++i) {
    if (core::SpanishView(i) == "ni" && Holds(ChosenText(i, choice), "ni{INTERNAL}{CONJUNCTION}") &&
        IsVerbReading(ChosenText(i + 1, choice))) {
      KeepOnly(i, kNiEvenEntry);
      choice[i] = 0;
    }
  }
}

// A reader's rule. After "no" a verb is never an affirmative command: the negative one has its
// own forms ("no digas"). So "no di" is "dar" ("I did not give"), not the command "di" of
// "decir", which the generation then drops with the "no" before it.
void PreferNoCommandAfterNo(ChoiceIndex& choice) {
  for (int i = 2; i <= core::WordCount(); ++i) {
    if (!IsWordIn(i - 1, {"no"}) || choice[i] >= EntryCount(i)) {
      continue;
    }
    if (!Holds(ChosenText(i, choice), "{AFFIRMATIVE IMPERATIVE}")) {
      continue;
    }
    int n = 0;
    for (const EntryNode* node = core::GetEntries(i); node != nullptr; node = node->next, ++n) {
      const std::string_view text = NodeView(node);
      if (Holds(text, "{VERB}") && !Holds(text, "{AFFIRMATIVE IMPERATIVE}")) {
        choice[i] = static_cast<int16_t>(n);
        break;
      }
    }
  }
}

// A reader's rule. A sentence of no dialogue (no "tú", "te", "tu", "me", "yo", "mi", "nos" and
// the like, no question, exclamation or quotation, no verb that can only be of the first or
// second person) has no verb of the second person singular, nor one of the first in the
// present, either: a word read so that can be a noun or an adjective is that ("poseer pruebas
// más formales": proofs, not "you try"; "manifiestan reservas": reservations; "añadir más
// impulso después de que los clientes exigieran": impulse, not "I promote"). Not after "no" or
// a clitic ("no comas": a command, "lo paso"), nor as the first word of a sentence that ends
// with a full stop ("Hablas inglés."), where the verb is the likelier, nor as the first word of
// the first person, which the rule for titles looks at. One look at the sentence, and only
// when such a reading was chosen.
struct Dialogue {
  bool spoken_to = false;  // words of the one spoken to, of the speaker alone, or marks
  bool speaker = false;    // those, or "nos", "nuestro" and the like
};

Dialogue DialogueWords() {
  static constexpr std::string_view kSpokenTo[] = {
      "tú"_cp437, "te", "ti",      "tí"_cp437, "tu",  "tus",      "contigo",
      "vos",      "yo", "me",      "mi",       "mis", "mí"_cp437, "conmigo",
      "¿"_cp437,  "?",  "¡"_cp437, "!",        "\"",  "«"_cp437,  "»"_cp437,
  };
  static constexpr std::string_view kSpeakers[] = {
      "nos", "nosotros", "nosotras", "nuestro", "nuestra", "nuestros", "nuestras",
  };
  Dialogue dialogue;
  for (int i = 1; i <= core::WordCount(); ++i) {
    const std::string_view spanish = core::SpanishView(i);
    for (std::string_view word : kSpokenTo) {
      dialogue.spoken_to = dialogue.spoken_to || spanish == word;
    }
    for (std::string_view word : kSpeakers) {
      dialogue.speaker = dialogue.speaker || spanish == word;
    }
  }
  dialogue.speaker = dialogue.speaker || dialogue.spoken_to;
  return dialogue;
}

// A reading of the speaker or the one spoken to: the second person singular, or the first
// singular or plural in a tense that tells it from the third.
bool IsDialogueVerbReading(std::string_view text) {
  if (!IsFiniteVerbReading(text)) {
    return false;
  }
  if (Holds(text, "{SECOND PERSON}")) {
    return true;
  }
  return (Holds(text, "{FIRST PERSON}") || Holds(text, "{FORTH PERSON}")) &&
         (Holds(text, "{PRESENT TENSE}") || Holds(text, "{PRETERIT TENSE}") ||
          Holds(text, "{FUTURE TENSE}"));
}

void PreferNounsWhereNoOneSpeaks(ChoiceIndex& choice) {
  struct Change {
    int position;
    int16_t reading;
    bool second;
  };
  std::vector<Change> changes;
  bool first_verb = false;  // a verb that can only be the speaker's
  for (int i = 1; i <= core::WordCount(); ++i) {
    // Those forms end in "s" ("reservas", "tenemos"), "o" ("impulso"), "ste" ("dijiste") or an
    // accented "é", "í" ("pensé", "comí"): a cheap look past the other words.
    const std::string_view word = core::SpanishView(i);
    if (word.empty() || !(word.back() == 's' || word.back() == 'o' || word.back() == '\x82' ||
                          word.back() == '\xA1' || word.ends_with("ste"))) {
      continue;
    }
    const std::string_view chosen = ChosenText(i, choice);
    if (!IsDialogueVerbReading(chosen)) {
      continue;
    }
    const bool second = Holds(chosen, "{SECOND PERSON}");
    // The first reading as a noun or an adjective, in the dictionary's order ("graves").
    int other = -1;
    int n = 0;
    for (const EntryNode* node = core::GetEntries(i); node != nullptr && other < 0;
         node = node->next, ++n) {
      const std::string_view text = NodeView(node);
      if ((Holds(text, "{NOUN}") || Holds(text, "{ADJECTIVE}")) && !Holds(text, "{VERB}")) {
        other = n;
      }
    }
    if (other < 0) {
      if (second) {
        return;  // a verb that can be nothing else: "estás en graves apuros"
      }
      first_verb = true;  // "tenemos", "pensé"
      continue;
    }
    const bool first_singular = Holds(chosen, "{FIRST PERSON}") && Holds(chosen, "{PRESENT TENSE}");
    const std::string_view before = ChosenText(i - 1, choice);
    const bool after_clitic =
        Holds(before, "OBJECT PRONOUN}") || Holds(before, "{REFLEXIVE PRONOUN}");
    const bool opens = i == 1 && (first_singular || IsWordIn(core::WordCount(), {"."}));
    if ((second || first_singular) && !IsWordIn(i - 1, {"no"}) && !after_clitic && !opens) {
      changes.push_back({i, static_cast<int16_t>(other), second});
    }
  }
  if (changes.empty()) {
    return;
  }
  const Dialogue dialogue = DialogueWords();
  for (const Change& change : changes) {
    if (change.second ? !dialogue.spoken_to : !(dialogue.speaker || first_verb)) {
      choice[change.position] = change.reading;
    }
  }
}

// A reader's rule. A title (a line that ends in no punctuation mark, or a few words before a
// colon) opens with a noun phrase far more often than with the speaker's verb: its first word
// read as a verb of the first person singular of the present is the noun spelt like it
// ("Incendio en un cine": fire, not "I ignite"; "Vuelo visual:": flight). A sentence cut at a
// semicolon or at the end of a line of verse is no title ("Era la noche ...;").
void PreferNounsOpeningTitles(ChoiceIndex& choice) {
  const int count = core::WordCount();
  const std::string_view chosen = ChosenText(1, choice);
  if (count < 2 || !IsFiniteVerbReading(chosen) || !Holds(chosen, "{FIRST PERSON}") ||
      !Holds(chosen, "{PRESENT TENSE}")) {
    return;
  }
  const bool title = !Holds(ChosenText(count, choice), "{PUNCTUATION}") ||
                     (core::SpanishView(count) == ":" && count <= 6);
  if (const int noun = FindNonVerb(1, "{NOUN}"); title && noun >= 0) {
    choice[1] = static_cast<int16_t>(noun);
  }
}

// A reader's rule. The first person plural of "-ar" and "-ir" verbs is the same in the present
// and the preterite ("caminamos", "vivimos"), and the lookup gives the present. After a verb in
// the preterite in the same sentence, with no present tense between, it tells of the past too
// ("comimos y después caminamos": we ate and afterwards we walked), and so after "ayer".
void PreferPreteriteAfterPreterite(ChoiceIndex& choice) {
  bool past = false;
  for (int i = 1; i <= core::WordCount(); ++i) {
    // A word of time says it as well as a verb: "ayer llegamos", "ahora caminamos".
    if (IsWordIn(i, {"ayer", "anoche", "anteayer"})) {
      past = true;
      continue;
    }
    if (IsWordIn(i, {"ahora", "hoy", "actualmente", "mañana"_cp437})) {
      past = false;
      continue;
    }
    const std::string_view chosen = ChosenText(i, choice);
    if (!IsFiniteVerbReading(chosen)) {
      continue;
    }
    if (Holds(chosen, core::kPreteritTenseTag)) {
      past = true;
      continue;
    }
    if (!Holds(chosen, core::kPresentTenseTag)) {
      continue;
    }
    const std::string_view word = core::SpanishView(i);
    const std::string_view lemma = chosen.substr(0, chosen.find('{'));
    const bool shared = Holds(chosen, "{FORTH PERSON}") &&
                        ((word.ends_with("amos") && lemma.ends_with("ar")) ||
                         (word.ends_with("imos") && lemma.ends_with("ir")));
    if (!past || !shared) {
      past = false;  // a present tense of its own ends the tale of the past
      continue;
    }
    std::string text(chosen);
    const size_t at = text.find(core::kPresentTenseTag);
    text.replace(at, core::kPresentTenseTag.size(), core::kPreteritTenseTag);
    KeepOnly(i, Text(text));
    choice[i] = 0;
  }
}

// Replaces the slot's candidates by the single entry `text`.
void KeepOnly(int position, const Text& text) {
  core::FreeEntries(position);
  core::AddEntry(position, core::NewEntryNode(text));
}

Text CandidateLine(int number, const Text& entry) {
  Text line = core::IntToText(number) + ") " + StripTags(FieldOf(entry, 1));
  for (const ClassLabel& label : kClassLabels) {
    if (core::Contains(label.tag, entry.view())) {
      line += " ";
      line += label.label;
      break;
    }
  }
  line += ", ";
  line += StripTags(FieldOf(entry, 2));
  return line;
}

// The sentence as AskUser lays it out: wrapped at column 70 inside the frame, from column 10
// of row 6 on.
struct WordPlace {
  int column;
  int row;
};

constexpr int kSentenceLeft = 10;
constexpr int kSentenceRight = 70;
constexpr int kFirstSentenceRow = 6;
// A sentence of up to 256 words can need more rows than the screen has. Up to this many the
// list under it still has a row; past it, only the rows around the highlighted word are shown.
constexpr int kMaxSentenceRows = 11;

}  // namespace

void ChooseAutomatically() {
  ChoiceIndex choice{};
  const int count = core::WordCount();
  // About 140 KB, kept for the whole run rather than on the stack; the engine is single-threaded.
  static ElementMatches matches;
  if (core::CurrentRun().ReaderRules) {
    NameUnknownOpeningWords();
    JoinNames();
  }
  matches.Reset(count);
  for (int a = 1; a <= count; ++a) {
    if (core::GetEntries(a) != nullptr) {
      ApplyPatternRules(a, choice, matches);
    }
  }
  PreferSingleVerb(choice);
  if (core::CurrentRun().ReaderRules) {
    PreferCommonVerbsOverBareNouns(choice);
    PreferKnownNames(choice);
    PreferSerOverIr(choice);
    PreferArticlesBeforeNouns(choice);
    PreferNounsAfterDeterminers(choice);
    PreferAdjectivesAfterCopulas(choice);
    PreferNounsForLoneAdjectives(choice);
    PreferVerbsAfterSubjects(choice);
    PreferAdjectivesAfterNouns(choice);
    PreferAdverbsBeforeNumbers(choice);
    PreferNeuterArticles(choice);
    PreferEvenBeforeVerbs(choice);
    PreferNoCommandAfterNo(choice);
    PreferNounsWhereNoOneSpeaks(choice);
    PreferNounsOpeningTitles(choice);
    PreferPreteriteAfterPreterite(choice);
  }
  for (int i = 1; i <= count; ++i) {
    const EntryNode* entries = core::GetEntries(i);
    // A single candidate is already what the copy would leave.
    if (entries == nullptr || entries->next == nullptr) {
      continue;
    }
    // A choice beyond the list (a rule that matched before "como" was replaced) takes the first.
    const EntryNode* chosen = entries;
    if (choice[i] < EntryCount(i)) {
      for (int n = 0; n < choice[i]; ++n) {
        chosen = chosen->next;
      }
    }
    KeepOnly(i, core::NodeText(chosen));
  }
}

void DrawFrame(int left, int top, int right, int bottom) {
  console::DrawFrame(left, top, right, bottom);
}

int ListBox(int left, int top, int right, int bottom, const std::vector<Text>& lines) {
  std::vector<std::string> shown;
  shown.reserve(lines.size());
  for (const Text& line : lines) {
    shown.emplace_back(line.view());
  }
  return console::ListBox(left, top, right, bottom, shown);
}

Text AskUser(int position) {
  console::SaveScreen();

  const int count = core::WordCount();
  std::vector<WordPlace> places(count + 1);
  int x = kSentenceLeft;
  int y = kFirstSentenceRow;
  for (int i = 1; i <= count; ++i) {
    const int length = core::GetSpanish(i).size();
    if (x + length > kSentenceRight) {
      x = kSentenceLeft;
      ++y;
    }
    places[i] = {x, y};
    x += length + 1;
  }
  // Rows first_row to last_row of the laid-out sentence are shown, from row 6 on.
  const int rows = y - kFirstSentenceRow + 1;
  int first_row = kFirstSentenceRow;
  if (rows > kMaxSentenceRows) {
    const int highlighted_row = places[position].row;
    first_row = std::clamp(highlighted_row - kMaxSentenceRows / 2, kFirstSentenceRow,
                           y - kMaxSentenceRows + 1);
    y = first_row + kMaxSentenceRows - 1;
  }
  const int shift = first_row - kFirstSentenceRow;
  const int last_row = y - shift;

  DrawFrame(kSentenceLeft - 1, kFirstSentenceRow - 1, kSentenceRight + 1, last_row + 1);
  for (int i = 1; i <= count; ++i) {
    const int row = places[i].row - shift;
    if (row < kFirstSentenceRow || row > last_row) {
      continue;
    }
    const unsigned char attribute = i == position ? console::kHighlight : console::kNormal;
    const Text word = core::GetSpanish(i);
    // A word longer than the frame is wide is cut at its edge.
    const int fits = std::max(0, kSentenceRight - places[i].column + 1);
    console::WriteText(places[i].column, row, word.view().substr(0, fits), attribute);
  }

  std::vector<Text> lines;
  std::vector<Text> entries;
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    entries.push_back(core::NodeText(node));
    lines.push_back(CandidateLine(static_cast<int>(entries.size()), entries.back()));
  }
  lines.push_back(core::IntToText(static_cast<int>(entries.size()) + 1) + ") " +
                  "****** SKIP ******");

  const int list_top = last_row + 1;
  const int chosen = ListBox(kSentenceLeft - 1, list_top, kSentenceRight + 1, 19, lines);

  Text result;
  if (chosen < 0) {
    core::CurrentRun().StopRequested = true;
    core::NoteStoppedByUser();
  } else if (chosen < static_cast<int>(entries.size())) {
    result = entries[chosen];
  } else {
    const Text word = core::GetSpanish(position);
    result = word;
    result += lexicon::kFieldSeparator;
    result += word;
  }
  console::RestoreScreen();
  return result;
}

namespace {

// A letter as the output counts them (core::IsAnyLetter).
bool HasWordLetter(const core::Text& word) {
  for (int k = 0; k < word.size(); ++k) {
    if (core::IsAnyLetter(word[k])) {
      return true;
    }
  }
  return false;
}

}  // namespace

void ChooseInteractively() {
  const int count = core::WordCount();
  for (int a = 1; a <= count; ++a) {
    if (EntryCount(a) < 2) {
      continue;
    }
    const Text chosen = AskUser(a);
    if (core::CurrentRun().StopRequested) {
      return;
    }
    KeepOnly(a, chosen);
  }
}

void ApplyChoices() {
  int i = 1;
  while (i <= core::WordCount()) {
    const EntryNode* entries = core::GetEntries(i);
    if (entries == nullptr) {
      // Numbers and marks without an entry ("2:30", "...") are no unknown words: the output
      // passes them through as they are.
      if (HasWordLetter(core::GetSpanish(i))) {
        core::SetEnglish(i, "[" + core::GetSpanish(i) + "]");
      }
      ++i;
      continue;
    }
    const Text entry = core::NodeText(entries);
    core::FreeEntries(i);
    const Text spanish = FieldOf(entry, 1);
    const int words = lexicon::WordCountOf(spanish);
    core::SetSpanish(i, StripTags(spanish));
    core::SetTags(i, lexicon::TagsOf(spanish));
    core::SetEnglish(i, FieldOf(entry, 2));
    for (int k = 1; k < words; ++k) {
      core::ClearSlot(i + k);
    }
    i += std::max(words, 1);
  }
  core::SqueezeSlots();
}

void ChoosePhase() {
  core::RunState& run = core::CurrentRun();
  if (run.StopRequested) {
    return;
  }
  if (run.InteractiveMode && !console::ConsoleAvailable()) {
    // Said once: the switch is turned off for the rest of the run, which goes on unattended
    // rather than losing the text.
    core::ReportError("Interactive choice needs a terminal; the words are chosen automatically.");
    run.InteractiveMode = false;
  }
  if (run.InteractiveMode) {
    ChooseInteractively();
  } else {
    ChooseAutomatically();
  }
  ApplyChoices();
  core::TraceSentence("Choose");
}

}  // namespace choose
