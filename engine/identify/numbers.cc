#include "engine/identify/numbers.h"

#include <string_view>

#include "engine/core/cp437_literal.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/identify/word_filter.h"
#include "engine/lexicon/entry_text.h"

using core::operator""_cp437;

namespace identify {
namespace {

using core::GetSpanish;
using core::WordCount;

// The Spanish side is the search key and is compared byte for byte, so accented letters are
// written as code page 437 bytes, such as \x82 for é.
struct WordRow {
  std::string_view spanish;
  std::string_view english;
};

// Searched from the top. The four "diez y ..." rows are matched as phrases before any single
// word; the others by the first word of what is left.
// clang-format off
constexpr WordRow kCardinalWords[] = {
    {"diez y seis", "sixteen"}, {"diez y siete", "seventeen"}, {"diez y ocho", "eighteen"},
    {"diez y nueve", "nineteen"}, {"y", "and"}, {"uno", "one"}, {"una", "one"}, {"dos", "two"},
    {"tres", "three"}, {"cuatro", "four"}, {"cinco", "five"}, {"seis", "six"},
    {"siete", "seven"}, {"ocho", "eight"}, {"nueve", "nine"}, {"diez", "ten"},
    {"veinte", "twenty"}, {"treinta", "thirty"}, {"cuarenta", "forty"}, {"cincuenta", "fifty"},
    {"sesenta", "sixty"}, {"setenta", "seventy"}, {"ochenta", "eighty"}, {"noventa", "ninety"},
    {"once", "eleven"}, {"doce", "twelve"}, {"trece", "thirteen"}, {"catorce", "fourteen"},
    {"quince", "fifteen"}, {"dieciséis"_cp437, "sixteen"}, {"diecisiete", "seventeen"},
    {"dieciocho", "eighteen"}, {"diecinueve", "nineteen"}, {"veintiuno", "twenty-one"},
    {"veintidos", "twenty-two"}, {"veintitrés"_cp437, "twenty-three"},
    {"veinticuatro", "twenty-four"}, {"veinticinco", "twenty-five"},
    {"veintiséis"_cp437, "twenty-six"}, {"veintisiete", "twenty-seven"},
    {"veintiocho", "twenty-eight"}, {"veintinueve", "twenty-nine"}, {"mil", "thousand"},
    {"millón"_cp437, "million"}, {"millones", "million"}, {"cien", "one hundred"},
    {"ciento", "one hundred"}, {"doscientos", "two hundred"}, {"trescientos", "three hundred"},
    {"cuatrocientos", "four hundred"}, {"quinientos", "five hundred"},
    {"seiscientos", "six hundred"}, {"setecientos", "seven hundred"},
    {"ochocientos", "eight hundred"}, {"novecientos", "nine hundred"},
    {"doscientas", "two hundred"}, {"trescientas", "three hundred"},
    {"cuatrocientas", "four hundred"}, {"quinientas", "five hundred"},
    {"seiscientas", "six hundred"}, {"setecientas", "seven hundred"},
    {"ochocientas", "eight hundred"}, {"novecientas", "nine hundred"},
};
// These rows must stay first and match this count: the phrase search covers only them, and the
// single-word search starts after them.
constexpr int kPhraseRows = 4;  // "diez y seis" to "diez y nueve"

// Rows 0-12 are unit ordinals, 13-24 complete ordinals (their English is already an ordinal),
// 25-43 cardinal English words that take an ordinal ending when they come last.
constexpr WordRow kOrdinalWords[] = {
    {"primero", "first"}, {"primer", "first"}, {"primo", "first"}, {"segundo", "second"},
    {"tercero", "third"}, {"tercer", "third"}, {"cuarto", "fourth"}, {"quinto", "fifth"},
    {"sexto", "sixth"}, {"séptimo"_cp437, "seventh"}, {"octavo", "eighth"}, {"noveno", "ninth"},
    {"nono", "ninth"}, {"décimo"_cp437, "tenth"}, {"undécimo"_cp437, "eleventh"},
    {"duodécimo"_cp437, "twelfth"}, {"decimotercio", "thirteenth"},
    {"decimotercero", "thirteenth"}, {"decimocuarto", "fourteenth"},
    {"decimoquinto", "fifteenth"}, {"decimosexto", "sixteenth"},
    {"decimoséptimo"_cp437, "seventeenth"}, {"decimoctavo", "eighteenth"},
    {"decimonoveno", "nineteenth"}, {"decimonono", "nineteenth"}, {"vigésimo"_cp437, "twenty"},
    {"trigésimo"_cp437, "thirty"}, {"cuadragésimo"_cp437, "forty"}, {"quincuagésimo"_cp437, "fifty"},
    {"sexagésimo"_cp437, "sixty"}, {"septuagésimo"_cp437, "seventy"}, {"octogésimo"_cp437, "eighty"},
    {"nonagésimo"_cp437, "ninety"}, {"centésimo"_cp437, "hundred"},
    {"ducentésimo"_cp437, "two hundred"}, {"tricentésimo"_cp437, "three hundred"},
    {"cuadringentésimo"_cp437, "four hundred"}, {"quingentésimo"_cp437, "five hundred"},
    {"sexcentésimo"_cp437, "six hundred"}, {"septingentésimo"_cp437, "seven hundred"},
    {"octingentésimo"_cp437, "eight hundred"}, {"noningentésimo"_cp437, "nine hundred"},
    {"milésimo"_cp437, "thousand"}, {"millonésimo"_cp437, "million"},
};
// A row below this index is joined with a hyphen to a preceding word in "ty", so moving a row
// across the boundary changes the English.
constexpr int kUnitOrdinalRows = 13;
// Counted from the end of the table: 44 rows less 19 gives 25, the row of "twenty". A row added at
// the end needs this number raised too.
constexpr int kCardinalOrdinalRows = 19;

constexpr WordRow kMonthNames[] = {
    {"enero", "January"}, {"febrero", "February"}, {"marzo", "March"}, {"abril", "April"},
    {"mayo", "May"}, {"junio", "June"}, {"julio", "July"}, {"agosto", "August"},
    {"septiembre", "September"}, {"octubre", "October"}, {"noviembre", "November"},
    {"diciembre", "December"},
};
// clang-format on

constexpr WordFilter kCardinalWordFilter(kCardinalWords);
// Pass each filter to ForEachRun together with the table it was built from, because a word the
// filter rules out is not looked up at all.
constexpr WordFilter kOrdinalWordFilter(kOrdinalWords);

// Returns the row's index rather than its English because OrdinalToEnglish decides hyphens and
// endings by position. The result is -1 when no row from `first` on matches exactly.
template <size_t N>
int FindRow(const WordRow (&rows)[N], std::string_view word, int first = 0) {
  for (int r = first; r < static_cast<int>(N); ++r) {
    if (rows[r].spanish == word) {
      return r;
    }
  }
  return -1;
}

// Words that may open a "tens y unit" group. "doce" is not among them, so "doce y dos" keeps its
// "and": "twelve and two".
bool IsTensWord(std::string_view w) {
  return w == "diez" || w == "veinte" || w == "treinta" || w == "cuarenta" || w == "cincuenta" ||
         w == "sesenta" || w == "setenta" || w == "ochenta" || w == "noventa";
}

bool IsUnitWord(std::string_view w) {
  return w == "uno" || w == "una" || w == "dos" || w == "tres" || w == "cuatro" || w == "cinco" ||
         w == "seis" || w == "siete" || w == "ocho" || w == "nueve";
}

// Every character a digit 0-9; the empty text (a slot outside the sentence) passes.
bool IsDigits(const Text& text) {
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
  }
  return true;
}

// The first word of `rest` (up to its first space); `rest` loses it and the spaces after it.
std::string_view TakeWord(std::string_view& rest, size_t length) {
  // `length` comes from the matched row and may span spaces: "diez y seis" is taken off as one
  // piece.
  std::string_view word = rest.substr(0, length);
  rest.remove_prefix(word.size());
  while (!rest.empty() && rest.front() == ' ') {
    rest.remove_prefix(1);
  }
  return word;
}

void AppendWord(Text& english, std::string_view word) {
  if (!english.empty()) {
    english += ' ';
  }
  english += word;
}

// `slot` must be that of the first word in `spanish`. The tags follow the Spanish directly, inside
// the first field of the entry text; the English is the second.
void Attach(int slot, const Text& spanish, std::string_view tags, const Text& english) {
  core::AddEntry(slot, core::NewEntryNode(lexicon::MakeEntryText(spanish + tags, english)));
}

// Runs of consecutive table words, each handed to `attach` with its first slot; `filter` is the
// table's.
template <size_t N, typename Attach>
void ForEachRun(const WordRow (&rows)[N], const WordFilter& filter, Attach attach) {
  // The filter can pass a word that no row has, so FindRow has the final say.
  const auto in_table = [&rows, &filter](int slot) {
    const Text word = GetSpanish(slot);
    return filter.MayHold(word.view()) && FindRow(rows, word.view()) >= 0;
  };
  const int count = WordCount();
  int i = 1;
  while (i <= count) {
    if (!in_table(i)) {
      ++i;
      continue;
    }
    Text run = GetSpanish(i);
    int j = i + 1;
    while (j <= count && in_table(j)) {
      run += ' ';
      run += GetSpanish(j);
      ++j;
    }
    attach(i, run);
    // Slot j is either past the end or not a table word, so runs are as long as possible and never
    // overlap.
    i = j;
  }
}

}  // namespace

// Translates piece by piece without adding up values, then repairs tens and units: "treinta y
// cinco" becomes "thirty and five" and then "thirty-five". `state` records how much of that
// pattern has just been read: 0 none, 1 a tens word, 2 the "y" after it, 3 the unit.
Text CardinalToEnglish(const Text& words) {
  Text english;
  int state = 0;
  std::string_view rest = words.view();
  while (!rest.empty()) {
    int row = -1;
    for (int r = 0; r < kPhraseRows && row < 0; ++r) {
      const std::string_view phrase = kCardinalWords[r].spanish;
      // The phrase must end at a space or at the end of the text. Without that test "diez y
      // seiscientos" would match "diez y seis" and leave "cientos" behind.
      if (rest.size() >= phrase.size() && rest.substr(0, phrase.size()) == phrase &&
          (rest.size() == phrase.size() || rest[phrase.size()] == ' ')) {
        row = r;
      }
    }
    if (row < 0) {
      // For the last word find returns npos, and substr then takes all that is left.
      row = FindRow(kCardinalWords, rest.substr(0, rest.find(' ')), kPhraseRows);
    }
    if (row < 0) {
      // Not a table word: the passes never hand one over; stop rather than loop.
      break;
    }
    const std::string_view spanish = TakeWord(rest, kCardinalWords[row].spanish.size());
    AppendWord(english, kCardinalWords[row].english);
    if (state == 0 && IsTensWord(spanish)) {
      state = 1;
    } else if (state == 1 && spanish == "y") {
      state = 2;
    } else if (state == 2 && IsUnitWord(spanish)) {
      state = 3;
    } else {
      // A word that breaks the pattern leaves the "and" in place: "treinta y mil" gives "thirty
      // and thousand".
      state = 0;
    }
    if (state == 3) {
      state = 0;
      // The unit was appended just now, so the last " and " is the one between it and its tens
      // word. An earlier one survives: "dos y treinta y cinco" gives "two and thirty-five". The 5
      // is the length of " and ".
      const int and_at = english.FindLast(" and ");
      english = english.Substr(0, and_at) + "-" + english.Substr(and_at + 5);
    }
  }
  return english;
}

// `row` outlives the loop because the row of the final word decides whether an ending is added. It
// is -1 for empty input and after an unknown word, and then no ending is added.
Text OrdinalToEnglish(const Text& words) {
  Text english;
  Text last;
  int row = -1;
  std::string_view rest = words.view();
  while (!rest.empty()) {
    row = FindRow(kOrdinalWords, rest.substr(0, rest.find(' ')));
    if (row < 0) {
      break;
    }
    TakeWord(rest, kOrdinalWords[row].spanish.size());
    const std::string_view word = kOrdinalWords[row].english;
    // `last` is the previous English word. "vigésimo primero" gives "twenty-first", but "centésimo
    // primero" gives "hundred first", as "hundred" does not end in "ty".
    if (row < kUnitOrdinalRows && last.EndsWith("ty")) {
      english += '-';
      english += word;
      // Clearing `last` stops a second unit from being hyphened as well: "vigésimo primero
      // segundo" gives "twenty-first second".
      last.clear();
    } else {
      AppendWord(english, word);
      last = Text(word);
    }
  }
  constexpr int kFirstCardinalOrdinal =
      static_cast<int>(std::size(kOrdinalWords)) - kCardinalOrdinalRows;
  if (row >= kFirstCardinalOrdinal) {
    // "twenty" loses its "y" and becomes "twentieth"; "hundred" just becomes "hundredth".
    if (english.EndsWith("ty")) {
      english.Truncate(english.size() - 1);
      english += "ieth";
    } else {
      english += "th";
    }
  }
  return english;
}

// Counts the kinds of character first, then rewrites only a word that fits one pattern as a whole.
// The patterns exclude each other: the first needs a comma or period, the date pattern allows
// neither.
Text ConvertNumeral(const Text& word) {
  int commas = 0, periods = 0, slashes = 0, hyphens = 0, dollars = 0, digits = 0, others = 0;
  for (int i = 0; i < word.size(); ++i) {
    switch (word[i]) {
      case ',':
        ++commas;
        break;
      case '.':
        ++periods;
        break;
      case '/':
        ++slashes;
        break;
      case '-':
        ++hyphens;
        break;
      case '$':
        ++dollars;
        break;
      default:
        if (word[i] >= '0' && word[i] <= '9') {
          ++digits;
        } else {
          ++others;
        }
    }
  }
  Text result = word;
  // A final comma or period rules the word out, so "5." stays as it is, and so does "1.000.000"
  // with its two periods. The emptiness test has to come before back().
  if (periods <= 1 && commas + periods >= 1 && digits >= 2 && dollars <= 1 && !word.empty() &&
      word.back() != ',' && word.back() != '.' && slashes == 0 && hyphens == 0 && others == 0) {
    // Each character is visited once, so an exchanged separator is not changed back: "1.500,25"
    // becomes "1,500.25".
    for (int i = 0; i < result.size(); ++i) {
      if (result[i] == '.') {
        result[i] = ',';
      } else if (result[i] == ',') {
        result[i] = '.';
      }
    }
  }
  // Numeric dates: day and month change places, with either separator.
  for (const auto& [separator, count] : {std::pair{'/', slashes}, std::pair{'-', hyphens}}) {
    const int other_separators = separator == '/' ? hyphens : slashes;
    // `digits` is the total over all fields: eight in "25/12/1993", four in "1/2/93".
    if (digits >= 4 && digits <= 8 && count == 2 && commas == 0 && periods == 0 &&
        other_separators == 0 && dollars == 0 && others == 0) {
      const int first = result.Find(separator);
      const int second = result.Find(separator, first + 1);
      // For "25/12/1993" the separators are at 2 and 5, so the pieces are "12", "/", "25" and
      // "/1993"; the last brings its own separator along.
      result = result.Substr(first + 1, second - first - 1) + separator + result.Substr(0, first) +
               result.Substr(second);
    }
  }
  return result;
}

// A reader's rule. Spanish counts "mil millones" where English says "billion", and puts "de"
// between a number of millions and what it counts: "dos mil millones de euros" is "two billion
// euros", "2,3 millones de personas" "2.3 million people". Without a number before it,
// "millones" is a quantity of its own and keeps "of" ("millones de personas": millions of
// people).
void ReadLargeNumber(int slot, Text run) {
  Text english = CardinalToEnglish(run);
  for (int at = english.Find("thousand million"); at >= 0; at = english.Find("thousand million")) {
    english = english.Substr(0, at) + "billion" + english.Substr(at + 16);
  }
  const bool millions = run.EndsWith("millones") || run.EndsWith("millón"_cp437);
  const int after = slot + lexicon::WordCountOf(run);
  const Text before = GetSpanish(slot - 1);
  // English counts a lone "mil millones" and "medio millón" with an article: "a billion", "half
  // a million".
  const bool digits_before = !before.empty() && before[0] >= '0' && before[0] <= '9';
  if ((run == "mil millones" && !digits_before) ||
      (run.StartsWith("mill") && (before == "medio" || before == "media"))) {
    english = Text("a ") + english;
  }
  const bool counted = run != "millones" || digits_before;
  if (!counted) {
    english = Text("millions");
  } else if (millions && after <= WordCount() && GetSpanish(after) == "de") {
    run += " de";
  }
  Attach(slot, run, "{INTERNAL}{CARDINAL}{ADJECTIVE}", english);
}

void IdentifyCardinals() {
  ForEachRun(kCardinalWords, kCardinalWordFilter, [](int slot, Text run) {
    // A reader's rule: "y" joins a number only after a tens word ("treinta y una"); at the start
    // of a run it is the conjunction ("un pueblo y una ciudad", "y dos más").
    if (core::CurrentRun().ReaderRules && run.StartsWith("y ")) {
      run = run.Substr(2);
      ++slot;
    }
    if (run == "y" || run == "una") {
      return;
    }
    if (core::CurrentRun().ReaderRules) {
      ReadLargeNumber(slot, run);
      return;
    }
    Attach(slot, run, "{INTERNAL}{CARDINAL}{ADJECTIVE}", CardinalToEnglish(run));
  });
}

void IdentifyOrdinals() {
  ForEachRun(kOrdinalWords, kOrdinalWordFilter, [](int slot, const Text& run) {
    const Text english = OrdinalToEnglish(run);
    if (!english.empty()) {
      Attach(slot, run, "{INTERNAL}{ORDINAL}{NOUN}", english);
    }
  });
}

void IdentifyNumerals() {
  for (int i = 1; i <= WordCount(); ++i) {
    const Text word = GetSpanish(i);
    const Text english = ConvertNumeral(word);
    // Plain digits such as "1993" are entered with themselves as English; other words that come
    // back unchanged get nothing.
    if (!(english == word) || IsDigits(word)) {
      Attach(i, word, "{INTERNAL}{NUMBER}{ADJECTIVE}", english);
    }
  }
}

// The patterns are tried from the longest down, so a year is taken in when it is there. In "el 5
// de mayo de 1993" the month is slot 4, the day slot 2 and the year slot 6, and the entry goes on
// slot 1.
void IdentifyDates() {
  for (int i = 1; i <= WordCount(); ++i) {
    const int month = FindRow(kMonthNames, GetSpanish(i).view());
    if (month < 0) {
      continue;
    }
    const std::string_view name = kMonthNames[month].english;
    const Text before3 = GetSpanish(i - 3);
    const Text day = GetSpanish(i - 2);
    const Text year = GetSpanish(i + 2);
    const bool a = before3 == "el" || before3 == "del" || before3 == "al";
    const bool b = IsDigits(day);
    const bool c = GetSpanish(i - 1) == "de";
    const bool d = GetSpanish(i + 1) == "de";
    const bool y = IsDigits(year);
    // Both ends are inclusive; `last` stays on the month unless a year is matched.
    int first = 0;
    int last = i;
    Text english;
    if (b && c && d && y) {
      // "el", "del" or "al" before the day widens the span but adds nothing to the English.
      first = a ? i - 3 : i - 2;
      last = i + 2;
      english = Text(name) + " " + day + ", " + year;
    } else if (b && c) {
      first = a ? i - 3 : i - 2;
      english = Text(name) + " " + day;
    } else if (GetSpanish(i - 1) == "el") {
      // Without a day, only a directly preceding "el" makes the month a date; "mayo" alone is
      // skipped.
      first = i - 1;
      english = Text(name);
    } else {
      continue;
    }
    // The Spanish is rebuilt from every slot of the span, so that the entry has as many words as
    // the slots it covers.
    Text spanish = GetSpanish(first);
    for (int k = first + 1; k <= last; ++k) {
      spanish += ' ';
      spanish += GetSpanish(k);
    }
    Attach(first, spanish, "{INTERNAL}{DATE}{PROPER NOUN}", english);
  }
}

}  // namespace identify
