#include "engine/generation/output.h"

#include <string_view>

#include "engine/driver/report.h"
#include "engine/driver/run_state.h"
#include "engine/driver/sentence.h"

namespace generation {
namespace {

// Past this column a line takes no further word of more than one character.
constexpr int kLineWidth = 60;

constexpr std::string_view kLineEnd = "\r\n";

int column = 0;

bool IsOutputLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0x9A) ||
         (c >= 0xA0 && c <= 0xA5);
}

bool IsVowel(unsigned char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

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

// WriteTarget takes engine texts; a line may be longer than one.
void WriteBytes(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, driver::kMaxTextLength);
    driver::WriteTarget(Text(piece));
    bytes.remove_prefix(piece.size());
  }
}

}  // namespace

int Column() {
  return column;
}
void ResetColumn() {
  column = 0;
}

Text EnglishPlural(const Text& word) {
  if (word.empty()) {
    return word + "s";
  }
  const unsigned char last = word.back();
  if (last == 'h' || last == 'o' || last == 's' || last == 'x' || last == 'z') {
    return word + "es";
  }
  if (last == 'y' && word.size() >= 2 && !IsVowel(word[word.size() - 2])) {
    return word.Substr(0, word.size() - 1) + "ies";
  }
  if (last == 'f') {
    return word.Substr(0, word.size() - 1) + "ves";
  }
  return word + "s";
}

bool HasLetter(const Text& text) {
  for (int k = 0; k < text.size(); ++k) {
    if (IsOutputLetter(text[k])) {
      return true;
    }
  }
  return false;
}

Text CapitaliseFirstLetter(const Text& text) {
  Text result = text;
  for (int k = 0; k < result.size(); ++k) {
    if (IsOutputLetter(result[k])) {
      result[k] = driver::UpperChar(result[k]);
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
  result = driver::Trim(result);
  for (int doubled = result.Find("  "); doubled >= 0; doubled = result.Find("  ")) {
    result = result.Substr(0, doubled) + result.Substr(doubled + 1);
  }
  return result;
}

void PluraliseNouns() {
  const int count = driver::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text tags = driver::GetTags(i);
    const Text english = driver::GetEnglish(i);
    if (driver::Contains("{CHANGE}", tags.view()) && driver::Contains("{PLURAL}", tags.view()) &&
        driver::Contains("{NOUN}", tags.view()) && !english.empty() && english.Find(' ') < 0) {
      driver::SetEnglish(i, EnglishPlural(english));
    }
  }
}

void MarkUntranslated() {
  const int count = driver::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text spanish = driver::GetSpanish(i);
    if (spanish.empty() || !driver::GetEnglish(i).empty()) {
      continue;
    }
    if (!driver::GetTags(i).empty()) {
      driver::ClearSlot(i);  // recognised, and meant to have no English
    } else if (HasLetter(spanish)) {
      driver::SetEnglish(i, "[" + spanish + "]");
    } else {
      driver::SetEnglish(i, spanish);  // numbers and punctuation pass through
    }
  }
}

void RestoreCapitals() {
  const int count = driver::WordCount();
  for (int i = 1; i <= count; ++i) {
    if (driver::HasFlag(i, driver::AllCaps)) {
      driver::SetEnglish(i, driver::UpperCase(driver::GetEnglish(i)));
    } else if (driver::HasFlag(i, driver::InitialCap)) {
      driver::SetEnglish(i, CapitaliseFirstLetter(driver::GetEnglish(i)));
    }
  }
}

void SplitEnglishWords() {
  for (int i = 1; i <= driver::WordCount(); ++i) {
    const Text text = driver::Trim(driver::GetEnglish(i));
    driver::SetSpanish(i, Text());
    driver::SetTags(i, Text());
    const int blank = text.Find(' ');
    if (blank < 0) {
      continue;
    }
    if (driver::WordCount() == driver::kMaxWords) {
      // No slot left to split into: the rest of the phrase stays here rather than overwrite
      // the next word. It is written as it stands, blanks and all.
      driver::SetEnglish(i, text);
      continue;
    }
    driver::SetEnglish(i, text.Substr(0, blank));
    driver::InsertSlot(i + 1);
    driver::SetEnglish(i + 1, driver::Trim(text.Substr(blank + 1)));
    driver::SetFlag(i + 1, driver::SpaceBefore, true);
  }
}

void DropDoubledTo() {
  const int count = driver::WordCount();
  for (int i = 1; i <= count; ++i) {
    if (driver::LowerCase(driver::GetEnglish(i)) == "to" &&
        driver::LowerCase(driver::GetEnglish(i + 1)) == "to") {
      driver::ClearSlot(i);
    }
  }
}

void UpperCaseAll() {
  const int count = driver::WordCount();
  for (int i = 1; i <= count; ++i) {
    driver::SetEnglish(i, driver::UpperCase(driver::GetEnglish(i)));
  }
}

void ChooseAn() {
  const int count = driver::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text english = driver::GetEnglish(i);
    const Text next = driver::GetEnglish(i + 1);
    if ((english == "a" || english == "A") && !next.empty() &&
        IsVowel(driver::LowerChar(next.front()))) {
      driver::SetEnglish(i, "an");  // lower case even in a sentence in capitals
    }
  }
}

void ApplyContractions() {
  const int count = driver::WordCount();
  for (int i = 1; i <= count; ++i) {
    const Text first = driver::LowerCase(driver::GetEnglish(i));
    const Text second = driver::LowerCase(driver::GetEnglish(i + 1));
    for (const Contraction& row : kContractions) {
      if (first == row.first && second == row.second) {
        driver::SetEnglish(i, Text(row.contracted));
        driver::ClearSlot(i + 1);
        break;
      }
    }
  }
}

TakenLine TakeLine() {
  TakenLine taken;
  while (driver::WordCount() > 0) {
    const Text word = driver::GetEnglish(1);
    if (static_cast<int>(taken.line.size()) + column > kLineWidth && word.size() > 1) {
      return taken;
    }
    const Text cleaned = CleanWord(word);
    if (taken.line.empty()) {
      taken.line = cleaned.str();
    } else {
      // Punctuation written without a blank in the source sticks to the word before it.
      if (driver::HasFlag(1, driver::SpaceBefore)) {
        taken.line += ' ';
      }
      taken.line += cleaned.view();
    }
    driver::DeleteSlot(1);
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
      column = 0;
      continue;
    }
    if (driver::CurrentRun().ParagraphEnd) {
      WriteBytes(kLineEnd);
      WriteBytes(kLineEnd);
      column = 0;
    } else {
      WriteBytes("  ");
      column += static_cast<int>(taken.line.size()) + 2;
    }
    return;
  }
}

void WriteTestSentence() {
  driver::RunState& run = driver::CurrentRun();
  run.ParagraphEnd = false;
  WriteSentence();
  WriteBytes(kLineEnd);
  column = 0;
  if (!run.PendingText.empty()) {
    return;  // the source line has more sentences to come
  }
  WriteBytes(run.SourceLineCopy.view());
  WriteBytes(kLineEnd);
  WriteBytes(run.ReferenceLine.view());
  WriteBytes(kLineEnd);
  WriteBytes(kLineEnd);
}

void FinishSentence() {
  const driver::RunState& run = driver::CurrentRun();
  if (run.StopRequested) {
    return;
  }
  PluraliseNouns();
  driver::SqueezeSlots();
  MarkUntranslated();
  driver::SqueezeSlots();
  RestoreCapitals();
  SplitEnglishWords();
  DropDoubledTo();
  driver::SqueezeSlots();
  if (run.SentenceAllCaps) {
    UpperCaseAll();
  }
  ChooseAn();
  driver::SqueezeSlots();
  if (run.ContractionsMode) {
    ApplyContractions();
  }
  driver::SqueezeSlots();
  driver::TraceSentence("Form");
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

}  // namespace generation
