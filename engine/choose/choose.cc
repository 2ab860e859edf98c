#include "engine/choose/choose.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/lexicon/entry_text.h"
#include "platform/console.h"

namespace choose {
namespace {

using core::EntryNode;
using lexicon::FieldOf;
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

// The 0-based position of the candidate of slot `position` that `element` matches, or -1.
int MatchElement(std::string_view element, int position) {
  const EntryNode* entries = core::GetEntries(position);
  if (entries == nullptr || element.empty()) {
    return -1;
  }
  const auto first = static_cast<unsigned char>(element.front());
  if (first == '{') {
    int n = 0;
    for (const EntryNode* node = entries; node != nullptr; node = node->next, ++n) {
      if (core::Contains(element, FieldOf(core::NodeText(node), 1).view())) {
        return n;
      }
    }
    return -1;
  }
  if (core::IsLowerLetter(first)) {
    const Text word = "/" + core::GetSpanish(position) + "/";
    const Text alternatives = Text("/") + element + "/";
    return core::Contains(word.view(), alternatives.view()) ? 0 : -1;
  }
  return -1;
}

void ApplyPatternRules(int a, ChoiceIndex& choice) {
  if (core::GetSpanish(a) == "como") {
    core::FreeEntries(a);
    core::AddEntry(a, core::NewEntryNode(kComoEntry));
    return;
  }
  for (std::string_view rule : kPatternRules) {
    std::array<int, kMaxRuleElements> matched{};
    int element_count = 0;
    bool all_match = true;
    for (std::string_view rest = rule; all_match && !rest.empty(); ++element_count) {
      const size_t blank = rest.find(' ');
      const int n = MatchElement(rest.substr(0, blank), a + element_count);
      matched[element_count] = n;
      all_match = n >= 0;
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    if (!all_match) {
      continue;
    }
    for (int k = 0; k < element_count; ++k) {
      choice[a + k] = static_cast<int16_t>(matched[k]);
    }
    core::TraceLine("index = " + core::IntToText(a) + ", rule = " + Text(rule));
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
      if (core::Contains("{VERB}", core::NodeText(node).view())) {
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

// Replaces the slot's candidates by the single entry `text`.
void KeepOnly(int position, const Text& text) {
  core::FreeEntries(position);
  core::AddEntry(position, core::NewEntryNode(text));
}

int EntryCount(int position) {
  int count = 0;
  for (const EntryNode* node = core::GetEntries(position); node != nullptr; node = node->next) {
    ++count;
  }
  return count;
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
  for (int a = 1; a <= count; ++a) {
    if (core::GetEntries(a) != nullptr) {
      ApplyPatternRules(a, choice);
    }
  }
  PreferSingleVerb(choice);
  for (int i = 1; i <= count; ++i) {
    const EntryNode* entries = core::GetEntries(i);
    if (entries == nullptr) {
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
      core::SetEnglish(i, "[" + core::GetSpanish(i) + "]");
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
