#include "engine/reader/reader.h"

#include "engine/core/cp437_literal.h"
#include "engine/core/letters.h"
#include "engine/core/report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/source_file.h"
#include "engine/core/tokens.h"

using core::operator""_cp437;

namespace reader {

using core::AllCaps;
using core::AppendWord;
using core::ClearSentence;
using core::Contains;
using core::CurrentRun;
using core::GetSpanish;
using core::HasFlag;
using core::InitialCap;
using core::IsLetter;
using core::IsLowerLetter;
using core::IsUpperLetter;
using core::LowerCase;
using core::NextToken;
using core::ReadSourceLine;
using core::RunState;
using core::SeekSource;
using core::SetFlag;
using core::SetSpanish;
using core::ShowProgress;
using core::SourceAtEnd;
using core::SourcePosition;
using core::SpaceBefore;
using core::Text;
using core::TraceSentence;
using core::Trim;
using core::WordCount;

namespace {

// Words whose period never ends a sentence, lower case; searched in order, exact match.
// clang-format off
constexpr const char* kAbbreviations[] = {
    "sr", "sra", "núm"_cp437, "vds", "uds", "ud", "vd",
};
// clang-format on

// Two-letter words after which a period does end the sentence. Searched as one text, so a
// two-letter word is in the list when it occurs anywhere in it. The last row holds the verb
// forms and small words that often end a Spanish sentence ("no lo sé.", "¿qué es?", "ya se
// va.", "lo vi."): taken for abbreviations, they kept the period and no dictionary found them.
constexpr std::string_view kTwoLetterWords =
    "ar as bu de do el él en fe he ir la le lo me mi mí ni no os re se si sí so su "_cp437
    "té te ti tu tú ya yo "_cp437
    "ah al ay da dé di eh es ha oh oí sé un va ve vi"_cp437;

bool IsDigits(const Text& text) {
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
  }
  return true;
}

// One capital letter is no word in capitals: a sentence-initial "A", "Y" or "O" is only its
// first letter, and upper-casing its whole English would give "TO/AT", "AND", "OR".
bool IsAllCapitals(const Text& token) {
  for (int i = 0; i < token.size(); ++i) {
    if (!IsUpperLetter(token[i])) {
      return false;
    }
  }
  return token.size() >= 2;
}

bool HasInitialCapital(const Text& token) {
  for (int i = 0; i < token.size(); ++i) {
    if (IsLetter(token[i])) {
      return IsUpperLetter(token[i]);
    }
  }
  return false;
}

// A capital after the first letter that the flags do not tell: the word is not in capitals
// throughout ("McCain", "XDR-TB", "el-Gaddafi"; "ONU" is told by AllCaps).
bool HasCapitalsOfItsOwn(const Text& token) {
  if (IsAllCapitals(token)) {
    return false;
  }
  bool letter_before = false;
  for (int i = 0; i < token.size(); ++i) {
    if (letter_before && IsUpperLetter(token[i])) {
      return true;
    }
    letter_before = letter_before || IsLetter(token[i]);
  }
  return false;
}

bool IsFinalMark(const Text& token) {
  return token.size() == 1 && (token[0] == '!' || token[0] == '.' || token[0] == ':' ||
                               token[0] == ';' || token[0] == '?');
}

void DropLeadingWhiteSpace(Text& text) {
  int start = 0;
  while (start < text.size() && core::IsWhiteSpace(text[start])) {
    ++start;
  }
  text = text.Substr(start);
}

void ReadNormally() {
  RunState& run = CurrentRun();
  run.ParagraphEnd = false;
  // Blank lines between sentences are skipped.
  while (run.PendingText.empty() && !SourceAtEnd()) {
    run.PendingText = Trim(ReadSourceLine());
  }
  if (run.PendingText.empty()) {
    return;
  }
  for (;;) {
    bool ended = Tokenise(run.PendingText);
    if (!ended && SourceAtEnd()) {
      run.ParagraphEnd = true;
      ended = true;
    }
    if (ended && !run.PendingText.empty()) {
      return;  // the rest of the line waits for the next sentence
    }
    run.PendingText = Trim(ReadSourceLine());
    if (run.PendingText.empty()) {
      run.ParagraphEnd = true;  // a blank line, or the end of the input
      return;
    }
    if (ended) {
      return;
    }
    // Not ended: the sentence runs over the line break.
  }
}

// Each source line is a unit of its own, followed by the reference line that the test-mode
// output prints beside the translation.
void ReadForTest() {
  RunState& run = CurrentRun();
  while (run.PendingText.empty() && !SourceAtEnd()) {
    run.PendingText = Trim(ReadSourceLine());
    run.SourceLineCopy = run.PendingText;
  }
  if (run.PendingText.empty()) {
    return;
  }
  Tokenise(run.PendingText);  // a sentence never continues on the next line
  if (run.PendingText.empty()) {
    run.ReferenceLine = ReadSourceLine();
  }
}

void ExpandPoliteAddress() {
  for (int i = 1; i <= WordCount(); ++i) {
    Text word = GetSpanish(i);
    if (word.EndsWith(".")) {
      word.Truncate(word.size() - 1);
    }
    Text replacement;
    if (word == "ud" || word == "vd") {
      replacement = "usted";
    } else if (word == "uds" || word == "vds") {
      replacement = "ustedes";
    } else {
      continue;
    }
    SetSpanish(i, replacement);
    SetFlag(i, InitialCap | AllCaps, false);
  }
}

}  // namespace

bool IsAbbreviation(const Text& token, const Text& rest_with_period) {
  const Text rest = rest_with_period.Substr(1);
  if (IsDigits(token)) {
    return false;
  }
  // A number or a time ("2:30", "2.30") has no vowel either, but its period ends a sentence.
  bool has_letter = false;
  for (int i = 0; i < token.size() && !has_letter; ++i) {
    has_letter = IsLetter(token[i]);
  }
  if (!has_letter) {
    return false;
  }
  const Text word = LowerCase(token);
  for (const char* abbreviation : kAbbreviations) {
    if (word == abbreviation) {
      return true;
    }
  }
  // Two blanks after the period end a sentence whatever the word.
  if (rest.size() >= 2 && rest[0] == ' ' && rest[1] == ' ') {
    return false;
  }
  bool has_vowel = false;
  for (int i = 0; i < word.size(); ++i) {
    has_vowel = has_vowel || core::IsSpanishVowel(word[i]);
  }
  if (!has_vowel) {
    // A word without a vowel is taken for an abbreviation: "tlf", "pts". For a reader, not one
    // in capitals: an acronym takes no period of its own ("compr� un DVD."), so its period ends
    // the sentence.
    return !(CurrentRun().ReaderRules && IsAllCapitals(token));
  }
  if (!rest.empty() && rest[0] < 32) {
    return false;
  }
  // A capitalised word after the blank starts a new sentence; a small one continues it.
  if (rest.size() >= 3 && rest[0] == ' ' && IsUpperLetter(rest[1]) && IsLowerLetter(rest[2])) {
    return false;
  }
  if (rest.size() >= 2 && rest[0] == ' ' && IsLowerLetter(rest[1])) {
    return true;
  }
  if (word.size() == 2 && Contains(word.view(), kTwoLetterWords)) {
    return false;
  }
  return word.size() <= 2;
}

bool Tokenise(Text& text) {
  text = Trim(text);
  if (text.empty()) {
    return true;
  }
  bool space_before = true;
  while (!text.empty()) {
    Text token = NextToken(text);
    text = text.Substr(token.size());
    if (text.StartsWith(".") && IsAbbreviation(token, text)) {
      text = text.Substr(1);
      token += '.';
    }
    const int count_before = WordCount();
    AppendWord(LowerCase(token));
    if (WordCount() > count_before) {
      const int last = WordCount();
      SetFlag(last, SpaceBefore, space_before);
      SetFlag(last, AllCaps, IsAllCapitals(token));
      SetFlag(last, InitialCap, HasInitialCapital(token));
      if (CurrentRun().ReaderRules && HasCapitalsOfItsOwn(token)) {
        CurrentRun().WrittenWords.emplace_back(last, token);
      }
    }
    if (IsFinalMark(token) && (text.empty() || core::IsWhiteSpace(text[0]))) {
      return true;
    }
    if (text.size() >= 2 && core::IsWhiteSpace(text[0]) && core::IsWhiteSpace(text[1])) {
      return true;
    }
    if (!text.empty() && text[0] < 32) {
      return true;
    }
    space_before = !text.empty() && core::IsWhiteSpace(text[0]);
    DropLeadingWhiteSpace(text);
  }
  return false;
}

void ReadPhase() {
  RunState& run = CurrentRun();
  if (run.StopRequested) {
    return;
  }
  ClearSentence();
  run.WrittenWords.clear();
  if (run.TestMode) {
    ReadForTest();
  } else {
    ReadNormally();
  }
  if (WordCount() == 0) {
    run.EndOfInput = true;
    return;
  }
  bool all_caps = true;
  for (int i = 1; i <= WordCount(); ++i) {
    // A one-letter word ("Y") has only InitialCap, but in capitals it is written like the rest.
    const bool one_capital = GetSpanish(i).size() == 1 && HasFlag(i, InitialCap);
    all_caps = all_caps && (HasFlag(i, AllCaps) || one_capital);
  }
  run.SentenceAllCaps = all_caps;
  // Generation renders a verb slot without its flags, and "a" becomes "an" in lower case, so
  // the output needs to know whether the sentence itself began with a capital.
  run.SentenceInitialCap = false;
  for (int i = 1; i <= WordCount(); ++i) {
    const Text word = GetSpanish(i);
    bool has_letter = false;
    for (int k = 0; k < word.size() && !has_letter; ++k) {
      has_letter = IsLetter(word[k]);
    }
    if (has_letter) {
      run.SentenceInitialCap = HasFlag(i, InitialCap) || HasFlag(i, AllCaps);
      break;
    }
  }
  ExpandPoliteAddress();
  ShowProgress();
  if (run.DebugMode) {
    TraceSentence("parse");
  }
}

}  // namespace reader
