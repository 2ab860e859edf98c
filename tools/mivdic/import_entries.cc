#include "tools/mivdic/import_entries.h"

#include <bit>

#include "formats/change_record.h"
#include "formats/spanish_field.h"
#include "platform/text/codepage.h"
#include "tools/lexical_data/bilingual.h"

namespace mivdic {
namespace {

// The endings of each adjective class: masculine plural, masculine singular, feminine plural,
// feminine singular; "" for none.
// clang-format off
constexpr std::string_view kEndings[12][4] = {
    {"os", "o", "as", "a"},         {"es", "", "as", "a"},     {"des", "", "des", ""},
    {"es", "", "es", ""},           {"os", "", "as", "a"},     {"s", "", "s", ""},
    {"anes", "án", "anas", "ana"},  {"ones", "ón", "onas", "ona"},
    {"íes", "í", "íes", "í"},       {"eses", "es", "esas", "esa"},
    {"unos", "ún", "unas", "una"},  {"ces", "z", "ces", "z"},
};
// clang-format on

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test has to come first: without it the subtraction would wrap around for a short text
  // and substr would throw.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Reports whether the conversion replaced no character. The output is written either way, so
// callers must use it only after a true result.
bool ExactCp437(std::string_view utf8, std::string* cp437) {
  int replaced = 0;
  *cp437 = platform::codepage::Utf8ToCp437(utf8, &replaced);
  return replaced == 0;
}

// Accented capitals take two bytes in UTF-8, so they are compared as prefixes and not as single
// characters. Empty text gives false.
bool StartsWithCapital(std::string_view utf8) {
  if (!utf8.empty() && utf8[0] >= 'A' && utf8[0] <= 'Z') {
    return true;
  }
  for (const std::string_view capital : {"Á", "É", "Í", "Ó", "Ú", "Ñ", "Ü"}) {
    if (utf8.substr(0, capital.size()) == capital) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Drops blank lines so that the n-th unit answers the n-th query. The views point into the given
// text, which must stay alive and unchanged.
std::vector<std::string_view> BilingualUnits(std::string_view output) {
  std::vector<std::string_view> units;
  while (!output.empty()) {
    const size_t end = output.find('\n');
    const std::string_view line = output.substr(0, end);
    output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
    if (!line.empty()) {
      units.push_back(line);
    }
  }
  return units;
}

bool ParseBilingualAnswer(std::string_view unit, Answer* answer) {
  // The alternatives are separated by unescaped "/"; the first is the source unit.
  std::vector<std::string_view> alternatives;
  size_t start = 0;
  for (size_t i = 0; i < unit.size(); ++i) {
    // Steps over the escaped character, so a "/" after a backslash stays part of its alternative.
    if (unit[i] == '\\') {
      ++i;
    } else if (unit[i] == '/') {
      alternatives.push_back(unit.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string_view last = unit.substr(std::min(start, unit.size()));
  // The closing "$" sits on the last alternative, which is also the one used when the lookup gives
  // a single equivalent.
  if (!last.empty() && last.back() == '$') {
    last.remove_suffix(1);
  }
  alternatives.push_back(last);
  if (alternatives.size() < 2) {
    return false;
  }
  // For "^cat<n><sg>/gato<n><GD><sg>/minino<n><m><sg>$" this is "gato<n><GD><sg>", which gives the
  // lemma "gato" and the tags n, GD and sg.
  const std::string_view first = alternatives[1];
  answer->lemma = lexical_data::CleanEnglish(first);
  if (answer->lemma.empty()) {
    return false;
  }
  // The caller may reuse one Answer for several units, so tags of an earlier one must go. A tag
  // without its ">" ends the loop and the tags before it are kept.
  answer->tags.clear();
  for (size_t open = first.find('<'); open != std::string_view::npos;
       open = first.find('<', open + 1)) {
    const size_t close = first.find('>', open);
    if (close == std::string_view::npos) {
      break;
    }
    answer->tags.emplace_back(first.substr(open + 1, close - open - 1));
  }
  return true;
}

int AdjectiveEndingOf(std::string_view masculine_plural, std::string_view masculine_singular,
                      std::string_view feminine_plural, std::string_view feminine_singular) {
  // Cuts the class's masculine singular ending off to get a stem, then demands that the other
  // three forms be that stem plus their endings. For "feliz" class 1 has an empty ending and would
  // need the plural "felizes", so it fails; class 11 cuts "z", and "feli" plus "ces" matches
  // "felices". The class number is the row in kEndings, so the rows must keep their order.
  for (int c = 0; c < 12; ++c) {
    const std::string_view* e = kEndings[c];
    if (!EndsWith(masculine_singular, e[1])) {
      continue;
    }
    const std::string stem(masculine_singular.substr(0, masculine_singular.size() - e[1].size()));
    if (masculine_plural == stem + std::string(e[0]) &&
        feminine_plural == stem + std::string(e[2]) &&
        feminine_singular == stem + std::string(e[3])) {
      return c;
    }
  }
  return change_file::kNoAdjectiveEnding;
}

void EntryCollector::Add(std::string_view english, const Equivalent& equivalent) {
  std::string key;
  if (!ExactCp437(english, &key)) {
    left_out_.push_back({"English that code page 437 cannot spell", std::string(english), ""});
    return;
  }
  // Conversion comes before the length test because the limit counts code page 437 bytes, not
  // UTF-8 ones. Texts that differ only in ASCII case end up under the same key.
  key = updater::UpperCaseAscii(key);
  if (key.size() > updater::kMaxEnglishBytes || key.find('|') != std::string::npos) {
    left_out_.push_back({"English text too long or with \"|\"", std::string(english), ""});
    return;
  }
  Word& word = words_[key];
  if (word.english_utf8.empty()) {
    word.english_utf8 = std::string(english);
  }
  // emplace leaves an existing part alone, which is what makes the first equivalent count.
  word.by_part.emplace(equivalent.part, equivalent);
}

std::vector<updater::Entry> EntryCollector::Entries() {
  std::vector<updater::Entry> entries;
  for (auto& [key, word] : words_) {
    int available = 0;
    for (const auto& [part, equivalent] : word.by_part) {
      available |= part;
    }
    // The classification that covers the most of the parts the data gives, all of its own
    // parts given (the proper noun's box may stay empty); the first of equals.
    int best = -1;
    int best_covered = 0;
    for (int c = 0; c < change_file::kClassificationCount; ++c) {
      const int mask = change_file::kClassifications[c].mask & ~change_file::kProperNounBit;
      const int covered = std::popcount(static_cast<unsigned>(mask & available));
      if ((mask & ~available) == 0 && covered > best_covered) {
        best = c;
        best_covered = covered;
      }
    }
    if (best < 0) {
      left_out_.push_back({"no part of speech the editor has", word.english_utf8, ""});
      continue;
    }
    const int mask = change_file::kClassifications[best].mask;
    // The composite text as the editor's boxes give it: a "/" before every box after the
    // first filled one, trailing "/" dropped.
    std::string composite;
    std::string shown;
    bool problem = false;
    int ending = change_file::kNoAdjectiveEnding;
    change_file::datarec codes;
    for (int bit = 1; bit <= change_file::kPrepositionBit; bit <<= 1) {
      if ((mask & bit) == 0) {
        continue;
      }
      std::string piece;
      const auto it = word.by_part.find(bit);
      if (it != word.by_part.end()) {
        const Equivalent& equivalent = it->second;
        if (!ExactCp437(equivalent.spanish, &piece)) {
          left_out_.push_back(
              {"Spanish that code page 437 cannot spell", word.english_utf8, equivalent.spanish});
          problem = true;
          break;
        }
        piece = updater::UpperCaseAscii(piece);
        shown += (shown.empty() ? "" : "/") + equivalent.spanish;
        if (bit == change_file::kNounBit) {
          codes.gen = equivalent.gender == "m"   ? change_file::GenderCode(0)
                      : equivalent.gender == "f" ? change_file::GenderCode(1)
                                                 : ' ';
          codes.num = change_file::NumberCode(0);
        }
        if (bit == change_file::kAdjectiveBit) {
          ending = equivalent.adjective_ending;
        }
        if (StartsWithCapital(equivalent.spanish)) {
          codes.com = change_file::CapitalizationCode(1);
        }
      }
      if (!composite.empty()) {
        composite += '/';
      }
      composite += piece;
    }
    if (problem) {
      continue;
    }
    while (!composite.empty() && composite.back() == '/') {
      composite.pop_back();
    }
    codes.pao = change_file::PartOfSpeechCode(best);
    updater::Entry entry;
    entry.english = key;
    entry.codes = change_file::CodesOf(codes);
    bool was_cut = false;
    entry.spanish = change_file::EncodeSpanishField(best, composite, ending, &was_cut);
    if (was_cut || entry.spanish.find('|') != std::string::npos) {
      left_out_.push_back({"Spanish field longer than 50 bytes", word.english_utf8, shown});
      continue;
    }
    if (!updater::EntryProblem(entry).ok()) {
      left_out_.push_back({"not an entry", word.english_utf8, shown});
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace mivdic
