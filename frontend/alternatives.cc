#include "frontend/alternatives.h"

#include <algorithm>
#include <cctype>

namespace frontend {
namespace {

// Better defaults than the first reading for groups the engine itself writes. Each row is a
// judgement about Spanish, not about one text; every other group keeps its first reading,
// which is also the first the engine's chooser offers.
struct Preference {
  std::string_view before;      // a word that must stand just before the group, taken with it
  std::string_view group;       // lower case, as the engine writes it
  std::string_view reading;     // what is written instead; empty: nothing
  std::string_view after = "";  // a word that must follow the group (lower case), if any
};
constexpr Preference kPreferences[] = {
    // "es", "era", "está" without a subject mostly speak of a thing or a situation: "es
    // verdad", "it is true".
    {"", "he/she/it/you", "it", "is"},
    {"", "he/she/it/you", "it", "was"},
    // "se" before a verb is read as an indirect object, but it is far more often reflexive,
    // impersonal or passive ("se van", "se dice"), where English has no word at all.
    {"to", "him/her/it/you/them", ""},
    // A third-person verb without a subject the rules could name: "él", "ella" and a noun
    // subject take "has" and "is"; only "usted" takes "have" and "are".
    {"", "have/has", "has"},
    {"", "is/are", "is"},
    // "lo" stands for things and for whole clauses as well as for a man.
    {"", "him/you/it", "it"},
    // "más" is "most" only after an article ("el más alto"); everywhere else it is "more".
    {"", "most/more", "more"},
};

struct Token {
  std::string space_before;  // the blanks and line ends before the token, as written
  std::string text;
};

std::vector<Token> SplitTokens(std::string_view text, std::string* trailing_space) {
  std::vector<Token> tokens;
  // About one token in six bytes of English: the vector seldom grows.
  tokens.reserve(text.size() / 6 + 1);
  std::string space;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space += c;
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n' &&
           text[i] != '\r') {
      ++i;
    }
    Token& token = tokens.emplace_back();
    token.space_before = std::move(space);
    space.clear();
    token.text.assign(text.substr(start, i - start));
  }
  *trailing_space = std::move(space);
  return tokens;
}

// Letters of the English: ASCII letters, and any character beyond ASCII (accented letters of
// names the engine passes through).
bool IsLetterByte(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80;
}

constexpr std::string_view kOpeningMarks[] = {"\"",       "'",        "(",           "\xC2\xBF",
                                              "\xC2\xA1", "\xC2\xAB", "\xE2\x80\x9C"};
constexpr std::string_view kClosingMarks[] = {".",  ",", ";", ":",        "!",           "?",
                                              "\"", "'", ")", "\xC2\xBB", "\xE2\x80\x9D"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

bool IsUpperByte(char c) {
  return std::isupper(static_cast<unsigned char>(c)) != 0;
}

std::string WithCapital(std::string text) {
  if (!text.empty()) {
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  }
  return text;
}

// The parts of `core` between its slashes, when it is a group of alternatives: at least two
// parts, each holding a letter.
bool SplitGroup(std::string_view core, std::vector<std::string_view>* parts) {
  parts->clear();
  if (core.find('/') == std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  for (;;) {
    const size_t slash = core.find('/', start);
    const std::string_view part = core.substr(start, slash - start);
    if (part.empty() || std::none_of(part.begin(), part.end(), IsLetterByte)) {
      return false;
    }
    parts->push_back(part);
    if (slash == std::string_view::npos) {
      return true;
    }
    start = slash + 1;
  }
}

const Preference* PreferenceFor(std::string_view group_lower, std::string_view before_lower,
                                std::string_view after_lower) {
  for (const Preference& preference : kPreferences) {
    if (preference.group == group_lower &&
        (preference.before.empty() || preference.before == before_lower) &&
        (preference.after.empty() || preference.after == after_lower)) {
      return &preference;
    }
  }
  return nullptr;
}

bool HasPreference(std::string_view group_lower) {
  return std::any_of(std::begin(kPreferences), std::end(kPreferences),
                     [&](const Preference& preference) { return preference.group == group_lower; });
}

bool StripPrefix(std::string_view* text, std::string_view mark) {
  if (text->size() > mark.size() && text->starts_with(mark)) {
    text->remove_prefix(mark.size());
    return true;
  }
  return false;
}

bool StripSuffix(std::string_view* text, std::string_view mark) {
  if (text->size() > mark.size() && text->ends_with(mark)) {
    text->remove_suffix(mark.size());
    return true;
  }
  return false;
}

// The word of `token` without the quote marks, brackets and punctuation around it, which go to
// `*prefix` and `*suffix`.
std::string_view CoreOf(std::string_view token, std::string* prefix, std::string* suffix) {
  std::string_view core = token;
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (std::string_view mark : kOpeningMarks) {
      if (StripPrefix(&core, mark)) {
        *prefix += mark;
        stripped = true;
      }
    }
  }
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (std::string_view mark : kClosingMarks) {
      if (StripSuffix(&core, mark)) {
        suffix->insert(0, mark);
        stripped = true;
      }
    }
  }
  return core;
}

// Whether `token` is a group of alternatives that FirstAlternatives would cut.
bool IsGroupToken(std::string_view token, std::vector<std::string_view>* parts) {
  if (token.starts_with("[")) {
    return false;
  }
  std::string prefix;
  std::string suffix;
  return SplitGroup(CoreOf(token, &prefix, &suffix), parts);
}

constexpr std::string_view kPlainQuote = "\"";
constexpr std::string_view kQuoteMarks[] = {"\"", "\xC2\xAB", "\xC2\xBB", "\xE2\x80\x9C",
                                            "\xE2\x80\x9D"};

}  // namespace

std::string QuotesForEngine(std::string_view utf8, std::vector<std::string>* marks) {
  marks->clear();
  std::string text;
  text.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const char lead = utf8[i];
    if (lead != '"' && lead != '\xC2' && lead != '\xE2') {
      text += lead;
      ++i;
      continue;
    }
    bool is_mark = false;
    for (std::string_view mark : kQuoteMarks) {
      if (utf8.substr(i).starts_with(mark)) {
        marks->emplace_back(mark);
        text += kPlainQuote;
        i += mark.size();
        is_mark = true;
        break;
      }
    }
    if (!is_mark) {
      text += utf8[i++];
    }
  }
  return text;
}

std::string RestoreQuotes(std::string_view utf8, const std::vector<std::string>& marks) {
  const size_t quotes = static_cast<size_t>(std::count(utf8.begin(), utf8.end(), '"'));
  std::string_view opening;
  std::string_view closing;
  for (const std::string& mark : marks) {
    if (mark == "\xC2\xAB" || mark == "\xC2\xBB") {
      opening = "\xC2\xAB";
      closing = "\xC2\xBB";
      break;
    }
    if (mark == "\xE2\x80\x9C" || mark == "\xE2\x80\x9D") {
      opening = "\xE2\x80\x9C";
      closing = "\xE2\x80\x9D";
      break;
    }
  }
  if (opening.empty() || quotes == 0) {
    return std::string(utf8);
  }
  std::string text;
  text.reserve(utf8.size() + 2 * quotes);
  size_t next_mark = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '"') {
      text += utf8[i];
    } else if (quotes == marks.size()) {
      text += marks[next_mark++];
    } else {
      const bool opens =
          i == 0 || std::string_view(" \t\r\n([{").find(utf8[i - 1]) != std::string_view::npos;
      text += opens ? opening : closing;
    }
  }
  return text;
}

bool AlternativesStayApart(std::string_view left, std::string_view right) {
  const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  // The word of `text` that starts at or after `from`, and where it ends.
  const auto word_from = [&](std::string_view text, size_t from, size_t* end) {
    while (from < text.size() && is_blank(text[from])) {
      ++from;
    }
    *end = from;
    while (*end < text.size() && !is_blank(text[*end])) {
      ++*end;
    }
    return text.substr(from, *end - from);
  };
  // A word cut in two is read as two words by the pieces.
  if (!left.empty() && !right.empty() && !is_blank(left.back()) && !is_blank(right.front())) {
    return false;
  }
  size_t end = left.size();
  while (end > 0 && is_blank(left[end - 1])) {
    --end;
  }
  size_t start = end;
  while (start > 0 && !is_blank(left[start - 1])) {
    --start;
  }
  const std::string_view last = left.substr(start, end - start);
  size_t before_end = start;
  while (before_end > 0 && is_blank(left[before_end - 1])) {
    --before_end;
  }
  size_t before_start = before_end;
  while (before_start > 0 && !is_blank(left[before_start - 1])) {
    --before_start;
  }
  const bool capital_before = before_start < before_end && IsUpperByte(left[before_start]);
  const std::string_view first = word_from(right, 0, &end);
  const std::string_view second = word_from(right, end, &end);
  std::vector<std::string_view> parts;
  std::string prefix;
  std::string suffix;

  // "to", "to/at" and "him/her/it/you/them" read as nothing together and take the blanks and
  // line ends before them along, so a run of them next to the cut may reach across it
  // ("to/at" + "\nTo him/her/it/you/them").
  const auto chains = [](std::string_view word) {
    while (!word.empty() && !std::isalpha(static_cast<unsigned char>(word.front()))) {
      word.remove_prefix(1);
    }
    const std::string lower = Lower(word);
    return lower == "to" || lower == "to/at" || lower == "him/her/it/you/them";
  };
  if (chains(last) || chains(first)) {
    return false;
  }
  // A group at the end of the left looks at the word after it, and a reading of nothing passes
  // its capital on or hands its blanks to that word; alone, the left has no word after it.
  if (!last.empty() && IsGroupToken(last, &parts)) {
    const std::string_view core = CoreOf(last, &prefix, &suffix);
    const std::string group = Lower(core);
    const std::string after = Lower(first);
    for (const Preference& preference : kPreferences) {
      if (preference.group != group) {
        continue;
      }
      if (!preference.after.empty()) {
        if (preference.after == after) {
          return false;  // the word after decides the reading
        }
        continue;  // the preference does not apply, with or without the cut
      }
      // A reading of nothing may also pass on the capital of the word before it that the
      // preference takes along ("To him/her/it/you/them! go" gives "! Go").
      if (preference.reading.empty() &&
          (IsUpperByte(core[0]) || suffix.empty() || capital_before)) {
        return false;
      }
    }
  }
  // A group at the start of the right reaches back only through a preference that takes the
  // word before it along, or reads as nothing and so drops the blanks before it; a word that a
  // group after it may take along hands those blanks on.
  if (!second.empty() && IsGroupToken(second, &parts)) {
    const std::string second_group = Lower(CoreOf(second, &prefix, &suffix));
    // The word before as written, or as its own group's reading makes it ("to/at": "to").
    const std::string first_lower = Lower(first);
    const std::string first_read = Lower(FirstAlternatives(first));
    for (const Preference& preference : kPreferences) {
      if (!preference.before.empty() &&
          (first_lower == preference.before || first_read == preference.before) &&
          preference.group == second_group) {
        return false;
      }
    }
  }
  if (!first.empty() && IsGroupToken(first, &parts)) {
    prefix.clear();
    suffix.clear();
    const std::string group = Lower(CoreOf(first, &prefix, &suffix));
    for (const Preference& preference : kPreferences) {
      if (preference.group == group && (!preference.before.empty() || preference.reading.empty())) {
        return false;
      }
    }
  }
  return true;
}

std::string FirstAlternatives(std::string_view utf8) {
  if (utf8.find('/') == std::string_view::npos) {
    return std::string(utf8);  // no group of alternatives at all
  }
  std::string trailing_space;
  std::vector<Token> tokens = SplitTokens(utf8, &trailing_space);
  std::vector<std::string_view> parts;
  bool pending_capital = false;  // a reading of nothing passes the capital to the next word
  std::vector<bool> dropped(tokens.size(), false);
  for (size_t k = 0; k < tokens.size(); ++k) {
    Token& token = tokens[k];
    if (pending_capital) {
      token.text = WithCapital(token.text);
      pending_capital = false;
    }
    if (token.text.starts_with("[") || token.text.find('/') == std::string::npos) {
      continue;  // no translation (the Spanish as written), or no group
    }
    std::string prefix;
    std::string suffix;
    const std::string_view core = CoreOf(token.text, &prefix, &suffix);
    if (!SplitGroup(core, &parts)) {
      continue;
    }
    // The word before the group, when a preference takes it along.
    size_t before = k;
    while (before > 0 && dropped[before - 1]) {
      --before;
    }
    // Most groups have no preference: the words around them are looked at only for one that has.
    const std::string group_lower = Lower(core);
    const Preference* preference = nullptr;
    if (HasPreference(group_lower)) {
      const std::string before_lower =
          before > 0 ? Lower(tokens[before - 1].text) : std::string();
      // The word after the group, as the engine wrote it (its own group not yet cut).
      const std::string after_lower = k + 1 < tokens.size() ? Lower(tokens[k + 1].text) : "";
      preference = PreferenceFor(group_lower, before_lower, after_lower);
    }
    bool capital = IsUpperByte(core[0]);
    std::string reading(parts[0]);
    if (preference != nullptr) {
      reading = preference->reading;
      if (!preference->before.empty()) {
        Token& taken = tokens[before - 1];
        capital = IsUpperByte(taken.text[0]);
        token.space_before = taken.space_before;
        taken.text.clear();
        dropped[before - 1] = true;
      }
    }
    if (reading == "i") {
      reading = "I";  // the engine's lower-case "i/he/she/you" is still the pronoun
    }
    if (capital) {
      if (reading.empty()) {
        pending_capital = true;
      } else {
        reading = WithCapital(reading);
      }
    }
    token.text = prefix + reading + suffix;
    if (reading.empty()) {
      if (token.text.empty()) {
        dropped[k] = true;
        // Its blanks go to the next word; at the end of the text its line ends stay: a
        // paragraph break before a reading of nothing is kept, as it is when the text is cut
        // there.
        if (k + 1 < tokens.size()) {
          tokens[k + 1].space_before = token.space_before;
        } else if (token.space_before.find_first_of("\r\n") != std::string::npos) {
          trailing_space.insert(
              0, token.space_before.substr(0, token.space_before.find_last_of("\r\n") + 1));
        }
      } else if (prefix.empty() &&
                 std::count(token.space_before.begin(), token.space_before.end(), '\n') < 2) {
        // The full stop after it sticks to the word before, also over a wrapped line's end, but
        // never across a paragraph break.
        token.space_before.clear();
      } else if (suffix.empty() && k + 1 < tokens.size()) {
        tokens[k + 1].space_before.clear();
      }
    }
  }
  std::string text;
  text.reserve(utf8.size());
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (!dropped[k]) {
      text += tokens[k].space_before;
      text += tokens[k].text;
    }
  }
  text += trailing_space;
  return text;
}

}  // namespace frontend
