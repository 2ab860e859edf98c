#include "engine/output/output.h"

#include <algorithm>
#include <string_view>

#include "engine/core/letters.h"
#include "engine/core/report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/lexicon/english_forms.h"

namespace output {
namespace {

// Past this column a line takes no further word of more than one character.
constexpr int kLineWidth = 60;

constexpr std::string_view kLineEnd = "\r\n";

// Word pairs and their contraction, searched from the top with both words lower-cased. The
// contraction replaces the pair as written here, so a capital at its start is lost except in
// "I'm" and "I'll". "would not" follows the other "not" rows.
struct Contraction {
  std::string_view first;
  std::string_view second;
  std::string_view contracted;
};
// clang-format off
constexpr Contraction kContractions[] = {
    {"it",     "is",   "it's"},
    {"i",      "am",   "I'm"},
    {"we",     "are",  "we're"},
    {"you",    "are",  "you're"},
    {"they",   "are",  "they're"},
    {"i",      "will", "I'll"},
    {"we",     "will", "we'll"},
    {"he",     "will", "he'll"},
    {"she",    "will", "she'll"},
    {"they",   "will", "they'll"},
    {"do",     "not",  "don't"},
    {"is",     "not",  "isn't"},
    {"can",    "not",  "can't"},
    {"was",    "not",  "wasn't"},
    {"are",    "not",  "aren't"},
    {"have",   "not",  "haven't"},
    {"were",   "not",  "weren't"},
    {"could",  "not",  "couldn't"},
    {"should", "not",  "shouldn't"},
    {"would",  "not",  "wouldn't"},
    {"could",  "have", "could've"},
    {"would",  "have", "would've"},
};
// clang-format on

// Plurals that no ending rule forms; "man" also stands for its compounds ("policemen").
struct IrregularPlural {
  std::string_view singular;
  std::string_view plural;
};
constexpr IrregularPlural kIrregularPlurals[] = {
    {"man", "men"},
    {"woman", "women"},
    {"child", "children"},
    {"tooth", "teeth"},
    {"foot", "feet"},
    {"goose", "geese"},
    {"mouse", "mice"},
    {"louse", "lice"},
    {"person", "people"},
    {"ox", "oxen"},
    {"sheep", "sheep"},
    {"fish", "fish"},
    {"deer", "deer"},
    {"series", "series"},
    {"species", "species"},
    {"crisis", "crises"},
    {"analysis", "analyses"},
    {"thesis", "theses"},
    {"phenomenon", "phenomena"},
    {"criterion", "criteria"},
};

// Words in "man" that are no compounds of it.
bool IsManWord(const Text& lower) {
  for (std::string_view word : {"man", "human", "german", "roman", "shaman", "talisman"}) {
    if (lower == word) {
      return true;
    }
  }
  return false;
}

// The nouns in "o" that take "es"; the others take "s" (photos, pianos, euros, radios).
constexpr std::string_view kOWordsWithEs[] = {
    "potato", "tomato",  "hero",    "echo",    "veto",  "torpedo", "embargo", "mosquito",
    "domino", "volcano", "tornado", "buffalo", "cargo", "motto",   "mango",   "no",
};

bool IsOWordWithEs(const Text& lower) {
  for (std::string_view word : kOWordsWithEs) {
    if (lower == word) {
      return true;
    }
  }
  return false;
}

// Nouns in "f" whose plural is a plain "s" (the others take "ves": leaf, leaves).
bool KeepsItsF(const Text& lower) {
  for (std::string_view word :
       {"roof", "chief", "belief", "proof", "reef", "brief", "chef", "grief"}) {
    if (lower == word) {
      return true;
    }
  }
  return false;
}

// Nouns in "fe" whose plural is "ves".
bool KnivesLike(const Text& lower) {
  for (std::string_view word : {"knife", "wife", "life", "midwife", "housewife"}) {
    if (lower == word) {
      return true;
    }
  }
  return false;
}

// WriteTarget takes engine texts; a line may be longer than one.
void WriteBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, core::kMaxTextLength);
    core::WriteTarget(Text(piece));
    bytes.remove_prefix(piece.size());
  }
}

}  // namespace

int Column() {
  return core::CurrentRun().output_column;
}
void ResetColumn() {
  core::CurrentRun().output_column = 0;
}

Text EnglishPlural(const Text& word) {
  if (word.empty()) {
    return word + "s";
  }
  const Text lower = core::LowerCase(word);
  const bool capital = word[0] != lower[0];
  // The English data's plural where the rules below would be wrong ("monarchs", "politics");
  // an empty table unless the run loaded one.
  if (Text known = lexicon::FindEnglishForm(lexicon::EnglishFormKind::kPlural, lower.view());
      !known.empty()) {
    if (capital) {
      known[0] = core::UpperChar(known[0]);
    }
    return known;
  }
  for (const IrregularPlural& row : kIrregularPlurals) {
    // "policeman", "fireman": the compounds of "man" and "woman" follow them.
    if (lower == row.singular ||
        (row.singular == "man" && lower.EndsWith("man") && !IsManWord(lower))) {
      Text plural =
          word.Substr(0, word.size() - static_cast<int>(row.singular.size())) + Text(row.plural);
      if (capital && plural.size() > 0 && lower == row.singular) {
        plural[0] = core::UpperChar(plural[0]);
      }
      return plural;
    }
  }
  const unsigned char last = lower.back();
  const unsigned char before_last = lower.size() >= 2 ? lower[lower.size() - 2] : 0;
  const bool sibilant = last == 's' || last == 'x' || last == 'z' ||
                        (last == 'h' && (before_last == 'c' || before_last == 's'));
  if (sibilant || (last == 'o' && IsOWordWithEs(lower))) {
    return word + "es";
  }
  if (last == 'y' && word.size() >= 2 && !core::IsEnglishVowel(word[word.size() - 2])) {
    return word.Substr(0, word.size() - 1) + "ies";
  }
  if (last == 'f' && before_last != 'f' && !KeepsItsF(lower)) {
    return word.Substr(0, word.size() - 1) + "ves";
  }
  if (lower.EndsWith("fe") && KnivesLike(lower)) {
    return word.Substr(0, word.size() - 2) + "ves";
  }
  return word + "s";
}

bool HasLetter(const Text& text) {
  for (int k = 0; k < text.size(); ++k) {
    if (core::IsAnyLetter(text[k])) {
      return true;
    }
  }
  return false;
}

bool HasLetterOrDigit(const Text& text) {
  for (int k = 0; k < text.size(); ++k) {
    if (core::IsAnyLetter(text[k]) || (text[k] >= '0' && text[k] <= '9')) {
      return true;
    }
  }
  return false;
}

Text CapitaliseFirstLetter(const Text& text) {
  Text result = text;
  for (int k = 0; k < result.size(); ++k) {
    if (core::IsAnyLetter(result[k])) {
      result[k] = core::UpperChar(result[k]);
      break;
    }
  }
  return result;
}

Text CleanWord(const Text& word) {
  Text result = word;
  const int open = result.Find('(');
  const int close = result.Find(')');
  if (open > 0 && close > open) {
    result = result.Substr(0, open) + result.Substr(close + 1);
  }
  result = core::Trim(result);
  for (int doubled = result.Find("  "); doubled >= 0; doubled = result.Find("  ")) {
    result = result.Substr(0, doubled) + result.Substr(doubled + 1);
  }
  return result;
}

void PluraliseNouns() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text tags = core::GetTags(i);
    const Text english = core::GetEnglish(i);
    if (core::Contains("{CHANGE}", tags.view()) && core::Contains("{PLURAL}", tags.view()) &&
        core::Contains("{NOUN}", tags.view()) && !english.empty() && english.Find(' ') < 0) {
      core::SetEnglish(i, EnglishPlural(english));
    }
  }
}

void MarkUntranslated() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text spanish = core::GetSpanish(i);
    if (spanish.empty() || !core::GetEnglish(i).empty()) {
      continue;
    }
    if (!core::GetTags(i).empty()) {
      // A word before the next one ("¿" in ", ¿y tú?") hands its blank on, or the next word
      // would stick to the one before it.
      if (core::HasFlag(i, core::SpaceBefore) && i < count &&
          !core::HasFlag(i + 1, core::SpaceBefore) && HasLetterOrDigit(core::GetSpanish(i + 1))) {
        core::SetFlag(i + 1, core::SpaceBefore, true);
      }
      core::ClearSlot(i);  // recognised, and meant to have no English
    } else if (HasLetter(spanish)) {
      core::SetEnglish(i, "[" + spanish + "]");
    } else {
      core::SetEnglish(i, spanish);  // numbers and punctuation pass through
    }
  }
}

void CapitaliseEnglishNames() {
  using lexicon::EnglishFormKind;
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text english = core::GetEnglish(i);
    if (english.empty() || !core::IsLowerLetter(english[0])) {
      continue;
    }
    Text written = lexicon::FindEnglishForm(EnglishFormKind::kCapitalised, english.view());
    // A plural in "-s" ("muslims") is written as its singular is.
    if (written.empty() && english.size() > 2 && english.back() == 's') {
      written = lexicon::FindEnglishForm(EnglishFormKind::kCapitalised,
                                         english.view().substr(0, english.size() - 1));
      if (!written.empty()) {
        written += "s";
      }
    }
    if (!written.empty()) {
      core::SetEnglish(i, written);
    }
  }
}

void RestoreCapitals() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    if (core::HasFlag(i, core::AllCaps)) {
      core::SetEnglish(i, core::UpperCase(core::GetEnglish(i)));
    } else if (core::HasFlag(i, core::InitialCap)) {
      core::SetEnglish(i, CapitaliseFirstLetter(core::GetEnglish(i)));
    }
  }
}

void SplitEnglishWords() {
  for (int i = 1; i <= core::WordCount(); ++i) {
    const Text text = core::Trim(core::GetEnglish(i));
    core::SetSpanish(i, Text());
    core::SetTags(i, Text());
    const int blank = text.Find(' ');
    if (blank < 0) {
      continue;
    }
    if (core::WordCount() == core::kMaxWords) {
      // No slot left to split into: the rest of the phrase stays here rather than overwrite
      // the next word. It is written as it stands, blanks and all.
      core::SetEnglish(i, text);
      continue;
    }
    core::SetEnglish(i, text.Substr(0, blank));
    core::InsertSlot(i + 1);
    core::SetEnglish(i + 1, core::Trim(text.Substr(blank + 1)));
    core::SetFlag(i + 1, core::SpaceBefore, true);
  }
}

void DropDoubledTo() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    if (core::LowerCase(core::GetEnglish(i)) == "to" &&
        core::LowerCase(core::GetEnglish(i + 1)) == "to") {
      core::ClearSlot(i);
    }
  }
}

void UpperCaseAll() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    core::SetEnglish(i, core::UpperCase(core::GetEnglish(i)));
  }
}

void ChooseAn() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text english = core::GetEnglish(i);
    const Text next = core::GetEnglish(i + 1);
    if ((english == "a" || english == "A") && !next.empty() &&
        core::IsEnglishVowel(core::LowerChar(next.front()))) {
      core::SetEnglish(i, "an");  // lower case even in a sentence in capitals
    }
  }
}

void ApplyContractions() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text first = core::LowerCase(core::GetEnglish(i));
    const Text second = core::LowerCase(core::GetEnglish(i + 1));
    for (const Contraction& row : kContractions) {
      if (first == row.first && second == row.second) {
        core::SetEnglish(i, Text(row.contracted));
        core::ClearSlot(i + 1);
        break;
      }
    }
  }
}

void CapitaliseSentenceStart() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text english = core::GetEnglish(i);
    if (!HasLetterOrDigit(english)) {
      continue;
    }
    // A sentence that opens with a number has its start there: "15 percent of the votes", not
    // "15 Percent".
    const std::string_view text = english.view();
    const auto first = std::find_if(text.begin(), text.end(), [](char c) {
      return core::IsAnyLetter(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9');
    });
    if (*first < '0' || *first > '9') {
      core::SetEnglish(i, CapitaliseFirstLetter(english));
    }
    return;
  }
}

TakenLine TakeLine() {
  TakenLine taken;
  while (core::WordCount() > 0) {
    const Text word = core::GetEnglish(1);
    if (static_cast<int>(taken.line.size()) + core::CurrentRun().output_column > kLineWidth &&
        word.size() > 1) {
      return taken;
    }
    const Text cleaned = CleanWord(word);
    if (taken.line.empty()) {
      taken.line = cleaned.str();
    } else {
      // Punctuation written without a blank in the source sticks to the word before it.
      if (core::HasFlag(1, core::SpaceBefore)) {
        taken.line += ' ';
      }
      taken.line += cleaned.view();
    }
    core::DeleteSlot(1);
  }
  taken.finished = true;
  return taken;
}

void WriteSentence() {
  for (;;) {
    const TakenLine taken = TakeLine();
    WriteBytes(taken.line);
    if (!taken.finished) {
      WriteBytes(kLineEnd);
      core::CurrentRun().output_column = 0;
      continue;
    }
    if (core::CurrentRun().ParagraphEnd) {
      WriteBytes(kLineEnd);
      WriteBytes(kLineEnd);
      core::CurrentRun().output_column = 0;
    } else {
      WriteBytes("  ");
      core::CurrentRun().output_column += static_cast<int>(taken.line.size()) + 2;
    }
    return;
  }
}

void WriteTestSentence() {
  core::RunState& run = core::CurrentRun();
  run.ParagraphEnd = false;
  WriteSentence();
  WriteBytes(kLineEnd);
  core::CurrentRun().output_column = 0;
  if (!run.PendingText.empty()) {
    return;  // the source line has more sentences to come
  }
  WriteBytes(run.SourceLineCopy.view());
  WriteBytes(kLineEnd);
  WriteBytes(run.ReferenceLine.view());
  WriteBytes(kLineEnd);
  WriteBytes(kLineEnd);
}

void OutputPhase() {
  const core::RunState& run = core::CurrentRun();
  if (run.StopRequested) {
    return;
  }
  PluraliseNouns();
  core::SqueezeSlots();
  MarkUntranslated();
  core::SqueezeSlots();
  RestoreCapitals();
  SplitEnglishWords();
  CapitaliseEnglishNames();
  DropDoubledTo();
  core::SqueezeSlots();
  if (run.SentenceAllCaps) {
    UpperCaseAll();
  }
  ChooseAn();
  core::SqueezeSlots();
  if (run.ContractionsMode) {
    ApplyContractions();
  }
  core::SqueezeSlots();
  if (run.SentenceInitialCap) {
    CapitaliseSentenceStart();
  }
  core::TraceSentence("Form");
  // The read that finds the source used up still passes its empty sentence through the loop.
  // Written out it would leave two stray blanks at the end of the text, and in test mode the
  // last source and reference lines a second time.
  if (run.EndOfInput) {
    return;
  }
  if (run.TestMode) {
    WriteTestSentence();
  } else {
    WriteSentence();
  }
}

}  // namespace output
