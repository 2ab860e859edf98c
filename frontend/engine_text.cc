#include "frontend/engine_text.h"

#include <algorithm>
#include <cctype>

#include "frontend/alternatives.h"
#include "platform/text/codepage.h"

namespace frontend {
namespace {

bool IsBlank(char c) {
  return c == ' ' || (static_cast<unsigned char>(c) < 0x20 && c != '\0') || c == '\0';
}

// One character of UTF-8: its code point and length; a byte that starts no character is a
// character of its own with `valid` false.
struct Character {
  char32_t code = 0;
  size_t length = 1;
  bool valid = true;
};

Character Decode(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  Character c;
  c.code = lead;
  if (lead < 0x80) {
    return c;
  }
  size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  }
  if (length == 0 || at + length > text.size()) {
    c.valid = false;
    return c;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      c.valid = false;
      return c;
    }
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    c.valid = false;
    return c;
  }
  c.code = code;
  c.length = length;
  return c;
}

constexpr char32_t kLeftDoubleQuote = 0x201C;
constexpr char32_t kRightDoubleQuote = 0x201D;

// Whether the engine reads `code` as it is: code page 437 has it, or the front end hands it
// over as a plain quote and puts it back (QuotesForEngine).
bool EngineHolds(char32_t code) {
  if (code < 0x20 || code == 0x7F) {
    return false;
  }
  return code < 0x80 || code == kLeftDoubleQuote || code == kRightDoubleQuote ||
         platform::codepage::UnicodeToCp437(code) != 0;
}

// Letters beyond ASCII: Latin ones, and the blocks of the other alphabets and scripts. A word
// holding one the code page lacks is no word the dictionary knows (best-fitted, "Árbol" would
// be read as "arbol"; "ΛΟΓΟΣ" would be cut at the Greek capitals code page 437 has), so it is
// kept whole.
bool IsLetter(char32_t code) {
  return (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) ||
         (code >= 0x370 && code <= 0x1FFF) || (code >= 0x2C00 && code <= 0x2DFF) ||
         (code >= 0x3040 && code <= 0x9FFF) || (code >= 0xA000 && code <= 0xD7AF) ||
         (code >= 0xF900 && code <= 0xFAFF) || code >= 0x20000;
}

// A base letter and a combining accent that code page 437 has as one letter ("n" + U+0303).
char32_t Compose(char32_t base, char32_t mark) {
  struct Row {
    char32_t base, mark, letter;
  };
  static constexpr Row kRows[] = {
      {'a', 0x301, 0xE1}, {'e', 0x301, 0xE9}, {'i', 0x301, 0xED}, {'o', 0x301, 0xF3},
      {'u', 0x301, 0xFA}, {'E', 0x301, 0xC9}, {'n', 0x303, 0xF1}, {'N', 0x303, 0xD1},
      {'u', 0x308, 0xFC}, {'U', 0x308, 0xDC}, {'a', 0x300, 0xE0}, {'e', 0x300, 0xE8},
  };
  for (const Row& row : kRows) {
    if (row.base == base && row.mark == mark) {
      return row.letter;
    }
  }
  return 0;
}

// Capital vowels with an accent that code page 437 lacks, and their small letters, which it has.
char32_t SmallOfMissingCapital(char32_t code) {
  switch (code) {
    case 0xC1:  // Á
    case 0xCD:  // Í
    case 0xD3:  // Ó
    case 0xDA:  // Ú
      return code + 0x20;
    default:
      return 0;
  }
}

constexpr std::string_view kPlaceholderStart = "zqaxk";
constexpr std::string_view kPlaceholderDigits = "bcdfghjlmnprstvw";

std::string Placeholder(size_t index, bool upper) {
  std::string digits;
  do {
    digits.insert(digits.begin(), kPlaceholderDigits[index % 16]);
    index /= 16;
  } while (index > 0);
  std::string word = std::string(kPlaceholderStart) + digits + "q";
  if (upper) {
    for (char& c : word) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return word;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Called for every word of the text: a plain loop, without the library's per-character calls.
bool ContainsIgnoringCase(std::string_view text, std::string_view lower_needle) {
  const size_t length = lower_needle.size();
  for (size_t i = 0; i + length <= text.size(); ++i) {
    size_t k = 0;
    while (k < length && AsciiLower(text[i + k]) == lower_needle[k]) {
      ++k;
    }
    if (k == length) {
      return true;
    }
  }
  return false;
}

// Printable ASCII only: the engine holds every character of such a word as it is.
bool IsPlainAscii(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F;
  });
}

bool LooksLikeAddress(std::string_view word) {
  if (word.find("://") != std::string_view::npos || ContainsIgnoringCase(word, "www.")) {
    return true;
  }
  const size_t at = word.find('@');
  return at != std::string_view::npos && at > 0 && word.find('.', at) != std::string_view::npos;
}

size_t CountCharacters(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Marks that may stand before or after the part of a word kept whole: they stay the engine's,
// so that it still sees a sentence end or a bracket.
constexpr std::string_view kLeadingMarks[] = {
    "(", "[", "{", "\"", "'", "\xC2\xBF", "\xC2\xA1", "\xC2\xAB", "\xE2\x80\x9C"};
constexpr std::string_view kTrailingMarks[] = {".", ",", ";",  ":", "!",        "?",           ")",
                                               "]", "}", "\"", "'", "\xC2\xBB", "\xE2\x80\x9D"};
// Opening marks the engine lets a reordered word's blank move past: given a blank after them.
constexpr std::string_view kSpacedOpeners[] = {"(", "\"", "\xC2\xAB", "\xE2\x80\x9C"};

bool TakePrefix(std::string_view* text, std::string_view mark) {
  if (text->size() > mark.size() && text->starts_with(mark)) {
    text->remove_prefix(mark.size());
    return true;
  }
  return false;
}

bool TakeSuffix(std::string_view* text, std::string_view mark) {
  if (text->size() > mark.size() && text->ends_with(mark)) {
    text->remove_suffix(mark.size());
    return true;
  }
  return false;
}

struct EngineWord {
  std::string text;
  bool spaced_opener = false;  // an opening mark given a blank it did not have
  bool end_before = false;     // the sentence is ended (two blanks) before this word
};

class Preparer {
 public:
  Preparer(std::string_view segment, EngineSegment* out) : segment_(segment), out_(out) {
    size_t upper = 0;
    size_t lower = 0;
    // ASCII letters only, as the C library's tests in the locales brevo runs in.
    for (char c : segment) {
      upper += c >= 'A' && c <= 'Z';
      lower += c >= 'a' && c <= 'z';
    }
    upper_ = upper >= 2 && lower == 0;
  }

  std::vector<EngineWord> Words() {
    words_.reserve(segment_.size() / 6 + 1);
    size_t i = 0;
    bool first = true;
    while (i < segment_.size()) {
      if (IsBlank(segment_[i])) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < segment_.size() && !IsBlank(segment_[end])) {
        ++end;
      }
      AddWord(segment_.substr(i, end - i), first);
      first = false;
      i = end;
    }
    return std::move(words_);
  }

 private:
  std::string Keep(std::string_view text, uint8_t glue) {
    out_->kept.emplace_back(text);
    out_->kept_glue.push_back(glue);
    return Placeholder(out_->kept.size() - 1, upper_);
  }

  void Push(std::string text, bool spaced_opener = false) {
    words_.push_back({std::move(text), spaced_opener, false});
  }

  // The word whole as a placeholder, its leading and trailing marks left to the engine.
  void KeepWhole(std::string_view word) {
    std::string_view core = word;
    std::string prefix;
    std::string suffix;
    for (bool taken = true; taken;) {
      taken = false;
      for (std::string_view mark : kLeadingMarks) {
        if (TakePrefix(&core, mark)) {
          prefix += mark;
          taken = true;
        }
      }
    }
    for (bool taken = true; taken;) {
      taken = false;
      for (std::string_view mark : kTrailingMarks) {
        if (TakeSuffix(&core, mark)) {
          suffix.insert(0, mark);
          taken = true;
        }
      }
    }
    std::string_view rest = prefix;
    AddOpeners(&rest, true);
    // The engine puts a word it does not know in brackets: the text's own brackets around a
    // placeholder are set apart from it, so that they are never taken for the engine's.
    const bool bracket_before = rest.ends_with('[');
    const bool bracket_after = suffix.starts_with(']');
    const std::string placeholder =
        Keep(core, static_cast<uint8_t>((bracket_before ? kGlueBefore : 0) |
                                        (bracket_after ? kGlueAfter : 0)));
    if (bracket_before) {
      Push(std::string(rest));
      rest = {};
    }
    if (bracket_after) {
      Push(std::string(rest) + placeholder);
      Push(suffix);
    } else {
      Push(std::string(rest) + placeholder + suffix);
    }
  }

  // The opening marks at the front of `*word` that the engine gets with a blank after them.
  void AddOpeners(std::string_view* word, bool more_follows) {
    for (bool taken = true; taken;) {
      taken = false;
      for (std::string_view mark : kSpacedOpeners) {
        if (word->starts_with(mark) && (word->size() > mark.size() || more_follows)) {
          Push(std::string(mark), true);
          word->remove_prefix(mark.size());
          taken = true;
        }
      }
    }
  }

  void AddWord(std::string_view word, bool first) {
    if (CountCharacters(word) > kLongestWord) {
      words_.push_back({Keep(word, 0), false, false});
      return;
    }
    // A capital Á, Í, Ó or Ú the code page lacks, first in the segment and followed by small
    // letters ("Árbol", "Último"), is read as its small letter; in a word in capitals ("ÁRBOL")
    // or further on (a name) the word is kept whole.
    first = first && word.size() > 2 && !std::isupper(static_cast<unsigned char>(word[2]));
    // Most words of a Spanish text: nothing below needs to look at them character by character.
    const bool plain = IsPlainAscii(word);
    bool missing_letter = false;
    for (size_t i = 0; !plain && i < word.size();) {
      const Character c = Decode(word, i);
      missing_letter = missing_letter || (c.valid && !EngineHolds(c.code) && IsLetter(c.code) &&
                                          !(i == 0 && first && SmallOfMissingCapital(c.code)));
      i += c.length;
    }
    if (missing_letter || LooksLikeAddress(word) || ContainsIgnoringCase(word, kPlaceholderStart)) {
      KeepWhole(word);
      return;
    }
    AddOpeners(&word, false);
    // The rest: runs the engine holds, and runs it does not, each of those a placeholder glued
    // to the runs beside it.
    std::string held;
    std::string missing;
    bool missing_after_held = false;
    const auto flush_missing = [&](bool held_follows) {
      if (missing.empty()) {
        return;
      }
      const uint8_t glue = static_cast<uint8_t>((missing_after_held ? kGlueBefore : 0) |
                                                (held_follows ? kGlueAfter : 0));
      Push(Keep(missing, glue));
      missing.clear();
    };
    if (plain) {
      held.assign(word);
      word = {};
    }
    for (size_t i = 0; i < word.size();) {
      const Character c = Decode(word, i);
      std::string_view bytes = word.substr(i, c.length);
      i += c.length;
      char32_t code = c.code;
      if (c.valid && i == c.length && first && SmallOfMissingCapital(code)) {
        code = SmallOfMissingCapital(code);
        out_->capitalise_first = true;
      }
      // A soft hyphen between two letters only says where the word may be broken: the engine
      // reads the word whole, and its English (another word) has no place for it.
      if (c.valid && code == 0xAD && missing.empty() && !held.empty() &&
          std::isalpha(static_cast<unsigned char>(held.back())) != 0 && i < word.size() &&
          (std::isalpha(static_cast<unsigned char>(word[i])) != 0 ||
           static_cast<unsigned char>(word[i]) >= 0xC3)) {
        continue;
      }
      if (c.valid && code >= 0x300 && code <= 0x36F && missing.empty() && !held.empty() &&
          static_cast<unsigned char>(held.back()) < 0x80) {
        if (const char32_t letter = Compose(static_cast<char32_t>(held.back()), code)) {
          held.pop_back();
          platform::codepage::AppendUtf8(letter, held);
          continue;
        }
      }
      if (c.valid && EngineHolds(code)) {
        flush_missing(true);
        if (code != c.code) {
          platform::codepage::AppendUtf8(code, held);
        } else {
          held += bytes;
        }
      } else {
        if (missing.empty()) {
          missing_after_held = !held.empty();
          if (!held.empty()) {
            Push(std::move(held));
            held.clear();
          }
        }
        missing += bytes;
      }
    }
    flush_missing(false);
    if (!held.empty()) {
      // Trailing marks after a kept run stay with it: "29¾." keeps its full stop (a bracket
      // is set apart, as in KeepWhole).
      const bool only_marks = std::all_of(held.begin(), held.end(), [](char c) {
        return std::string_view(".,;:!?)}\"'").find(c) != std::string_view::npos;
      });
      if (only_marks && !words_.empty() && !out_->kept.empty() &&
          (out_->kept_glue.back() & kGlueAfter) != 0 &&
          words_.back().text.starts_with(upper_ ? "ZQAXK" : "zqaxk")) {
        words_.back().text += held;
        out_->kept_glue.back() &= static_cast<uint8_t>(~kGlueAfter);
      } else {
        Push(std::move(held));
      }
    }
  }

  std::string_view segment_;
  EngineSegment* out_;
  bool upper_ = false;
  std::vector<EngineWord> words_;
};

bool HasVowel(std::string_view word) {
  return word.find_first_of("aeiouAEIOU") != std::string_view::npos;
}

// Whether the engine surely ends its sentence after `word` (an abbreviation's full stop does
// not), so the count of words in the sentence starts again.
bool EndsSentence(std::string_view word) {
  if (word.empty()) {
    return false;
  }
  const char last = word.back();
  if (last == '!' || last == '?' || last == ';' || last == ':') {
    return true;
  }
  return last == '.' && word.size() > 3 && HasVowel(word.substr(0, word.size() - 1));
}

int MarksIn(std::string_view word) {
  return static_cast<int>(std::count_if(word.begin(), word.end(), [](char c) {
    return std::ispunct(static_cast<unsigned char>(c)) != 0;
  }));
}

// Ends sentences that would outgrow the engine's 256 words: after the last comma or semicolon
// of the last few dozen words, else before the word that reaches the limit.
void EndLongSentences(std::vector<EngineWord>& words) {
  int count = 0;
  size_t start = 0;
  for (size_t k = 0; k < words.size(); ++k) {
    count += 1 + MarksIn(words[k].text);
    if (count >= kSentenceWords && k > start) {
      size_t cut = k;
      for (size_t back = k; back > start + 1 && k - back < 50; --back) {
        const std::string& before = words[back - 1].text;
        if (before.ends_with(',') || before.ends_with(';')) {
          cut = back;
          break;
        }
      }
      words[cut].end_before = true;
      start = cut;
      count = 0;
      for (size_t j = cut; j <= k; ++j) {
        count += 1 + MarksIn(words[j].text);
      }
    }
    if (EndsSentence(words[k].text)) {
      count = 0;
      start = k + 1;
    }
  }
}

// Whether a line may end before `words[k]`: the sentence end the engine would see in two blanks
// would vanish at a line end, and a full stop at a line end may read differently from one
// inside it ("etc. y").
bool MayBreakBefore(const std::vector<EngineWord>& words, size_t k) {
  return k > 0 && !words[k].end_before && !words[k - 1].text.ends_with('.');
}

// The length of the quote mark at `at` in `text`, or 0.
size_t QuoteMarkAt(std::string_view text, size_t at) {
  if (text[at] == '"') {
    return 1;
  }
  if (text[at] != '\xC2' && text[at] != '\xE2') {
    return 0;
  }
  for (std::string_view mark : {"\xC2\xAB", "\xC2\xBB", "\xE2\x80\x9C", "\xE2\x80\x9D"}) {
    if (text.substr(at, mark.size()) == mark) {
      return mark.size();
    }
  }
  return 0;
}

void Emit(const std::vector<EngineWord>& words, EngineSegment* out) {
  std::vector<size_t> spaced;  // byte offsets of the openers given a blank
  std::string& text = out->text;
  size_t line_start_word = 0;
  size_t line_length = 0;
  size_t k = 0;
  const auto separator_length = [&](size_t j) -> size_t {
    return j == line_start_word ? 0 : (words[j].end_before ? 2 : 1);
  };
  std::vector<size_t> lengths(words.size());
  for (size_t j = 0; j < words.size(); ++j) {
    lengths[j] = CountCharacters(words[j].text);
  }
  std::vector<size_t> line_starts = {0};
  while (k < words.size()) {
    const size_t added = separator_length(k) + lengths[k];
    if (k > line_start_word && line_length + added > kEngineLineBytes) {
      size_t cut = k;
      while (cut > line_start_word + 1 && !MayBreakBefore(words, cut)) {
        --cut;
      }
      if (!MayBreakBefore(words, cut)) {
        cut = k;
      }
      line_starts.push_back(cut);
      line_start_word = cut;
      line_length = 0;
      for (size_t j = cut; j < k; ++j) {
        line_length += separator_length(j) + lengths[j];
      }
      continue;
    }
    line_length += added;
    ++k;
  }
  size_t next_line = 1;
  for (size_t j = 0; j < words.size(); ++j) {
    if (j > 0) {
      if (next_line < line_starts.size() && line_starts[next_line] == j) {
        text += '\n';
        ++next_line;
      } else {
        text += words[j].end_before ? "  " : " ";
      }
    }
    if (words[j].spaced_opener) {
      spaced.push_back(text.size());
    }
    text += words[j].text;
  }
  // Every "(" and quote mark in order, and whether it was glued to the word after it.
  std::vector<std::string> marks;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool glued = std::binary_search(spaced.begin(), spaced.end(), i);
    if (text[i] == '(') {
      out->paren_glued.push_back(glued);
    } else if (QuoteMarkAt(text, i) != 0) {
      out->quote_glued.push_back(glued);
    }
  }
}

// The blank after each opening mark that was glued to its word in the Spanish taken out. Marks
// are matched in order when the English has as many as the Spanish; otherwise a kind of mark
// that was glued everywhere is glued everywhere.
std::string GlueOpeners(std::string given, const EngineSegment& prepared) {
  const auto any_glued = [](const std::vector<bool>& glued) {
    return std::find(glued.begin(), glued.end(), true) != glued.end();
  };
  if (!any_glued(prepared.paren_glued) && !any_glued(prepared.quote_glued)) {
    return given;
  }
  const std::string_view english = given;
  size_t parens = 0;
  size_t quotes = 0;
  for (size_t i = 0; i < english.size(); ++i) {
    parens += english[i] == '(';
    if (const size_t length = QuoteMarkAt(english, i)) {
      ++quotes;
      i += length - 1;
    }
  }
  const auto all_glued = [](const std::vector<bool>& glued) {
    return !glued.empty() && std::all_of(glued.begin(), glued.end(), [](bool g) { return g; });
  };
  const bool parens_match = parens == prepared.paren_glued.size();
  const bool quotes_match = quotes == prepared.quote_glued.size();
  const bool parens_all = all_glued(prepared.paren_glued);
  std::string text;
  text.reserve(english.size());
  size_t paren = 0;
  size_t quote = 0;
  for (size_t i = 0; i < english.size();) {
    bool glue = false;
    size_t length = 1;
    if (english[i] == '(') {
      glue = parens_match ? prepared.paren_glued[paren] : parens_all;
      ++paren;
    } else if (const size_t quote_length = QuoteMarkAt(english, i)) {
      length = quote_length;
      // A plain quote cannot tell opening from closing: only matched ones are glued.
      glue = quotes_match
                 ? prepared.quote_glued[quote]
                 : (english[i] != '"' && english.substr(i, length) != "\xC2\xBB" &&
                    english.substr(i, length) != "\xE2\x80\x9D" && all_glued(prepared.quote_glued));
      ++quote;
    }
    text += english.substr(i, length);
    i += length;
    if (glue) {
      while (i < english.size() && english[i] == ' ') {
        ++i;
      }
    }
  }
  return text;
}

// The kept texts back in place of their placeholders (as the engine wrote them: in brackets,
// capitalised or in capitals).
std::string RestoreKept(std::string given, const EngineSegment& prepared) {
  if (prepared.kept.empty()) {
    return given;
  }
  const std::string_view english = given;
  std::vector<bool> restored(prepared.kept.size(), false);
  std::string text;
  text.reserve(english.size());
  size_t i = 0;
  while (i < english.size()) {
    const size_t found = [&] {
      for (size_t j = i; j + kPlaceholderStart.size() <= english.size(); ++j) {
        if (std::tolower(static_cast<unsigned char>(english[j])) == 'z' &&
            ContainsIgnoringCase(english.substr(j, kPlaceholderStart.size()), kPlaceholderStart)) {
          return j;
        }
      }
      return std::string_view::npos;
    }();
    if (found == std::string_view::npos) {
      break;
    }
    size_t end = found + kPlaceholderStart.size();
    size_t index = 0;
    size_t digits = 0;
    while (end < english.size()) {
      const size_t digit = kPlaceholderDigits.find(
          static_cast<char>(std::tolower(static_cast<unsigned char>(english[end]))));
      if (digit == std::string_view::npos) {
        break;
      }
      index = index * 16 + digit;
      ++digits;
      ++end;
    }
    if (digits == 0 || end >= english.size() ||
        std::tolower(static_cast<unsigned char>(english[end])) != 'q' ||
        index >= prepared.kept.size()) {
      text += english.substr(i, found + 1 - i);
      i = found + 1;
      continue;
    }
    ++end;
    size_t start = found;
    const bool bracketed =
        start > i && english[start - 1] == '[' && end < english.size() && english[end] == ']';
    text += english.substr(i, start - i);
    if (bracketed) {
      text.pop_back();
      ++end;
    }
    if ((prepared.kept_glue[index] & kGlueBefore) != 0) {
      while (!text.empty() && text.back() == ' ') {
        text.pop_back();
      }
    }
    text += prepared.kept[index];
    restored[index] = true;
    if ((prepared.kept_glue[index] & kGlueAfter) != 0) {
      while (end < english.size() && english[end] == ' ') {
        ++end;
      }
    }
    i = end;
  }
  text += english.substr(i);
  // A kept text the engine lost is still not lost.
  for (size_t k = 0; k < restored.size(); ++k) {
    if (!restored[k]) {
      text += (text.empty() ? "" : " ") + prepared.kept[k];
    }
  }
  return text;
}

std::string OneLine(std::string_view paragraph) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  std::string text;
  text.reserve(paragraph.size());
  size_t i = 0;
  while (i < paragraph.size()) {
    while (i < paragraph.size() && is_blank(paragraph[i])) {
      ++i;
    }
    size_t end = i;
    while (end < paragraph.size() && !is_blank(paragraph[end])) {
      ++end;
    }
    if (end > i) {
      if (!text.empty()) {
        text += ' ';
      }
      text.append(paragraph.substr(i, end - i));
    }
    i = end;
  }
  return text;
}

// The first letter in capitals: ASCII, or a small letter of Latin-1 ("á" to "Á").
void CapitaliseFirstLetter(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isalpha(c)) {
      text[i] = static_cast<char>(std::toupper(c));
      return;
    }
    if (c >= 0x80) {
      const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      if (c == 0xC3 && next >= 0xA0 && next <= 0xBE && next != 0xB7) {
        text[i + 1] = static_cast<char>(next - 0x20);
      }
      return;
    }
  }
}

}  // namespace

EngineSegment PrepareSegment(std::string_view segment) {
  // A no-break space (or the figure and narrow ones) only keeps two words on one line. To the
  // engine it is the blank between them: code page 437 has it as a letter, which would make
  // "70 países" one unknown word.
  std::string blanks;
  if (segment.find("\xC2\xA0") != std::string_view::npos ||
      segment.find("\xE2\x80") != std::string_view::npos) {
    blanks.reserve(segment.size());
    for (size_t i = 0; i < segment.size(); ++i) {
      const std::string_view rest = segment.substr(i);
      if (rest.starts_with("\xC2\xA0")) {
        blanks += ' ';
        i += 1;
      } else if (rest.starts_with("\xE2\x80\x87") || rest.starts_with("\xE2\x80\xAF")) {
        blanks += ' ';
        i += 2;
      } else {
        blanks += segment[i];
      }
    }
    segment = blanks;
  }
  EngineSegment prepared;
  std::vector<EngineWord> words = Preparer(segment, &prepared).Words();
  EndLongSentences(words);
  Emit(words, &prepared);
  prepared.text = QuotesForEngine(prepared.text, &prepared.quote_marks);
  return prepared;
}

std::string FinishSegment(std::string_view engine_paragraph, const EngineSegment& prepared,
                          Alternatives alternatives) {
  // Every step below copies the text only when it has something to change in it.
  std::string text = OneLine(engine_paragraph);
  if (alternatives == Alternatives::kFirst && text.find('/') != std::string::npos) {
    text = FirstAlternatives(text);
  }
  if (!prepared.quote_marks.empty()) {
    text = RestoreQuotes(text, prepared.quote_marks);
  }
  text = GlueOpeners(std::move(text), prepared);
  text = RestoreKept(std::move(text), prepared);
  if (prepared.capitalise_first) {
    CapitaliseFirstLetter(text);
  }
  // A reading of nothing at either end leaves its blank.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return std::string();
  }
  // A copy of its own size: the English of every segment of a part is held until the part is
  // assembled, and the steps above leave room for readings that are gone.
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

std::vector<std::string> TargetParagraphs(std::string_view target) {
  std::vector<std::string> paragraphs;
  size_t at = 0;
  while (at < target.size()) {
    // The first line belongs to the paragraph even when it is empty; the paragraph ends at the
    // next empty line.
    std::string paragraph;
    bool first = true;
    while (at < target.size()) {
      size_t end = target.find('\n', at);
      if (end == std::string_view::npos) {
        end = target.size();
      }
      std::string_view line = target.substr(at, end - at);
      if (line.ends_with('\r')) {
        line.remove_suffix(1);
      }
      at = end + 1;
      if (line.empty() && !first) {
        break;
      }
      if (!first) {
        paragraph += '\n';
      }
      paragraph += line;
      first = false;
    }
    paragraphs.push_back(std::move(paragraph));
  }
  return paragraphs;
}

}  // namespace frontend
