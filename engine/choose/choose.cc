#include "engine/choose/choose.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/core/letters.h"
#include "engine/core/report.h"
#include "engine/core/run_report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/lexicon/entry_text.h"
#include "platform/console.h"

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
// against the Spanish side of the slot's candidates. Code page 437 bytes: \xA3 is "ú", \x82 "é".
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
    "yo/t\xA3/\x82l/ella/usted/vosotras/vosotros/nosotras/nosotros/ellos/ellas/ustedes {VERB}",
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
          c.elements[c.element_count++] = {element, PiecesOf(element, c),
                                           "/" + Text(element) + "/"};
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
    for (int p = 0; p < rules.piece_count; ++p) {
      if (rest.starts_with(rules.pieces[p])) {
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
        if (n < kFilteredEntries && (pieces_[position][n] & element.pieces) != element.pieces) {
          continue;
        }
        if (core::Contains(element.text, FieldView(NodeView(node), 1))) {
          return n;
        }
      }
      return -1;
    }
    if (core::IsLowerLetter(first)) {
      if (!word_known_[position]) {
        slashed_words_[position] = "/" + core::GetSpanish(position) + "/";
        word_known_[position] = true;
      }
      return core::Contains(slashed_words_[position].view(), element.slashed.view()) ? 0 : -1;
    }
    return -1;
  }

  std::array<uint64_t, kPositions> known_{};
  std::array<std::array<int16_t, kMaxElements>, kPositions> matches_;
  std::array<bool, kPositions> pieces_known_{};
  std::array<std::array<uint16_t, kFilteredEntries>, kPositions> pieces_;
  // "/" + the slot's word + "/", as a word list is searched for it.
  std::array<bool, kPositions> word_known_{};
  std::array<Text, kPositions> slashed_words_;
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
        text.find("{INFINITIVE}") != std::string_view::npos) {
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
    const bool goes =
        IsWordIn(i + 1, {"a", "al", "hacia", "hasta", "para", "all\xA0", "all\xA1", "ah\xA1",
                         "lejos", "adentro", "afuera", "fuera", "de", "del", "con", "por", "y"}) ||
        IsWordIn(i - 1, {"se", "me", "te", "nos", "os"});
    if (!clause_ends && !goes) {
      choice[i] = static_cast<int16_t>(ser);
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
    const EntryNode* chosen = core::GetEntries(i);
    for (int k = 0; k < choice[i]; ++k) {
      chosen = chosen->next;
    }
    if (NodeView(chosen).find("{AFFIRMATIVE IMPERATIVE}") == std::string_view::npos) {
      continue;
    }
    int n = 0;
    for (const EntryNode* node = core::GetEntries(i); node != nullptr; node = node->next, ++n) {
      const std::string_view text = NodeView(node);
      if (text.find("{VERB}") != std::string_view::npos &&
          text.find("{AFFIRMATIVE IMPERATIVE}") == std::string_view::npos) {
        choice[i] = static_cast<int16_t>(n);
        break;
      }
    }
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
    PreferNoCommandAfterNo(choice);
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
