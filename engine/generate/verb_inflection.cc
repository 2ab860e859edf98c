#include "engine/generate/verb_inflection.h"

#include <string_view>
#include <unordered_map>

#include "engine/core/letters.h"
#include "engine/lexicon/english_forms.h"

namespace generate {
namespace {

// The characters the ending rules look at; a word too short to have one gets 0, which matches
// no rule's letter.
unsigned char Last(const Text& word) {
  return word.empty() ? 0 : word.back();
}
unsigned char BeforeLast(const Text& word) {
  return word.size() < 2 ? 0 : word[word.size() - 2];
}
Text WithoutLast(const Text& word) {
  return word.Substr(0, word.size() - 1);
}

// The doubling rule of the Past and the PresentParticiple: a one-vowel word of three or more
// letters ending in vowel + consonant ("stop", "plan"), but never a final w, x or y.
bool DoublesLastConsonant(const Text& word) {
  if (word.size() < 3 || !core::IsEnglishVowel(BeforeLast(word))) {
    return false;
  }
  const unsigned char last = Last(word);
  if (core::IsEnglishVowel(last) || last == 'w' || last == 'x' || last == 'y') {
    return false;
  }
  // More than one vowel leaves the consonant single: "visit" has two and gives "visited", while
  // "stop" gives "stopped".
  return CountVowels(word) == 1;
}

// Word `index` (0-based) of a table row; rows may be separated by runs of blanks.
std::string_view RowWord(std::string_view row, int index) {
  size_t pos = 0;
  for (int k = 0;; ++k) {
    while (pos < row.size() && row[pos] == ' ') {
      ++pos;
    }
    const size_t end = row.find(' ', pos);
    const std::string_view word =
        row.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (k == index) {
      return word;
    }
    // No blank after this word means it was the last one, so a higher index has nothing to return.
    if (end == std::string_view::npos) {
      return {};
    }
    pos = end;
  }
}

// The rows of one table by their key, the first row of a key kept: every verb form a phrase
// renders asks the tables, and a walk from the top compares hundreds of keys to find none.
class RowIndex {
 public:
  explicit RowIndex(std::span<const char* const> table) {
    for (const char* row : table) {
      rows_.emplace(RowWord(row, 0), row);
    }
  }
  // The first row of the table whose key is `word`, or nullptr.
  const char* Find(const Text& word) const {
    const auto found = rows_.find(word.view());
    return found == rows_.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::string_view, const char*> rows_;
};

const RowIndex& PastRows() {
  static const RowIndex rows(EnglishPastTable());
  return rows;
}
const RowIndex& FormRows() {
  static const RowIndex rows(EnglishFormsTable());
  return rows;
}

// The modal words have no inflection of their own: the PastParticiple slot takes the past
// shape, every other form the present one.
struct ModalPair {
  const char* present;
  const char* past;
};
constexpr ModalPair kModalWords[] = {
    {"can", "could"},
    {"will", "would"},
    {"may", "might"},
    {"shall", "should"},
};

}  // namespace

VerbTextParts SplitVerbText(const Text& text) {
  VerbTextParts parts;
  const int to = text.Find("to ");
  if (to < 0) {
    parts.verb_word = text;
    return parts;
  }
  parts.prefix = text.Substr(0, to);
  int pos = to + 3;
  const int word_start = pos;
  while (pos < text.size() && text[pos] > ' ') {
    ++pos;
  }
  parts.verb_word = text.Substr(word_start, pos - word_start);
  while (pos < text.size() && text[pos] <= ' ') {
    ++pos;
  }
  parts.rest = text.Substr(pos);
  return parts;
}

Text InflectEnglishVerb(EnglishForm form, PersonIndex person, const Text& text) {
  const VerbTextParts parts = SplitVerbText(text);
  Text result = InflectVerbWord(parts.verb_word, form, person);
  if (!parts.prefix.empty()) {
    result = parts.prefix + " " + result;
  }
  if (!parts.rest.empty()) {
    result = result + " " + parts.rest;
  }
  return result;
}

Text InflectVerbWord(const Text& word, EnglishForm form, PersonIndex person) {
  const auto form_number = static_cast<int>(form);
  // Checked before the word itself, so even a modal with person 6 gives the empty text.
  if (person > 5 || form_number < 0 || form_number > 3) {
    return Text();
  }
  // No table has "was" as a key; without this case the doubling rule would turn it into "wassed".
  if (word == "was" && form == EnglishForm::kPast) {
    return word;
  }
  for (const ModalPair& modal : kModalWords) {
    if (word == modal.present || word == modal.past) {
      return form == EnglishForm::kPastParticiple ? modal.past : modal.present;
    }
  }
  switch (form) {
    case EnglishForm::kPresent:
      return PresentTenseForm(word, person);
    case EnglishForm::kPast:
      return PastTenseForm(word);
    case EnglishForm::kPresentParticiple:
      return PresentParticipleOf(word);
    case EnglishForm::kPastParticiple:
      return PastParticipleOf(word);
  }
  return Text();
}

Text LookupIrregularForm(const Text& word, int column) {
  if (column == 1 || column == 3) {
    if (const char* row = PastRows().Find(word)) {
      return Text(RowWord(row, column == 1 ? 1 : 2));
    }
  }
  if (column < 0) {
    return Text();
  }
  if (const char* row = FormRows().Find(word)) {
    return Text(RowWord(row, column + 1));
  }
  return Text();
}

Text PresentTenseForm(const Text& word, PersonIndex person) {
  if (word == "be") {
    return person == 0 ? "am" : person == 2 ? "is" : "are";
  }
  if (word == "have") {
    return person == 2 ? "has" : "have";
  }
  if (person != 2) {
    return word;
  }
  if (Text irregular = LookupIrregularForm(word, 0); !irregular.empty()) {
    return irregular;
  }
  const unsigned char last = Last(word);
  const unsigned char before_last = BeforeLast(word);
  // A vowel or y before the o takes a plain s ("radio", "radios"); "echo" and "go" fall through to
  // the es rule.
  if (last == 'o' && (core::IsEnglishVowel(before_last) || before_last == 'y')) {
    return word + "s";
  }
  if (last == 'z' && before_last != 'z') {
    return word + "zes";
  }
  if (last == 'o' || last == 's' || last == 'x' || last == 'z') {
    return word + "es";
  }
  if (last == 'e') {
    return word + "s";
  }
  if (last == 'h' && (before_last == 'c' || before_last == 's')) {
    return word + "es";
  }
  if (last == 'y' && !core::IsEnglishVowel(before_last)) {
    return WithoutLast(word) + "ies";
  }
  return word + "s";
}

Text PastTenseForm(const Text& word) {
  if (Text irregular = LookupIrregularForm(word, 1); !irregular.empty()) {
    return irregular;
  }
  // The English data's forms where the rules below would be wrong ("foresaw", not
  // "foreseed"); an empty table unless the run loaded one.
  if (Text known = lexicon::FindEnglishForm(lexicon::EnglishFormKind::kPast, word.view());
      !known.empty()) {
    return known;
  }
  const unsigned char last = Last(word);
  const unsigned char before_last = BeforeLast(word);
  if (last == 'e') {
    return word + "d";
  }
  if (last == 'z' && before_last != 'z') {
    return word + "zed";
  }
  if (last == 'y' && !core::IsEnglishVowel(before_last)) {
    return WithoutLast(word) + "ied";
  }
  if (before_last == 'i' && last == 'c') {
    return word + "ked";
  }
  if (DoublesLastConsonant(word)) {
    return word + static_cast<char>(last) + "ed";
  }
  return word + "ed";
}

Text PresentParticipleOf(const Text& word) {
  if (Text irregular = LookupIrregularForm(word, 2); !irregular.empty()) {
    return irregular;
  }
  // Without this case the final e would be dropped and "be" would give "bing".
  if (word == "be") {
    return "being";
  }
  // Tried before the rule that drops a final e: "agree" keeps both and gives "agreeing", "dye"
  // gives "dyeing".
  if (word.EndsWith("ee") || word.EndsWith("ye")) {
    return word + "ing";
  }
  const unsigned char last = Last(word);
  const unsigned char before_last = BeforeLast(word);
  if (last == 'z' && before_last != 'z') {
    return word + "zing";
  }
  // Three-letter words in ie turn it into y, so "die" gives "dying"; the general e rule below
  // would give "diing".
  if (word.size() == 3 && word.EndsWith("ie")) {
    return word.Substr(0, 1) + "ying";
  }
  if (last == 'e') {
    return WithoutLast(word) + "ing";
  }
  if (DoublesLastConsonant(word)) {
    return word + static_cast<char>(last) + "ing";
  }
  if (before_last == 'i' && last == 'c') {
    return word + "king";
  }
  return word + "ing";
}

Text PastParticipleOf(const Text& word) {
  if (Text irregular = LookupIrregularForm(word, 3); !irregular.empty()) {
    return irregular;
  }
  if (Text known = lexicon::FindEnglishForm(lexicon::EnglishFormKind::kPastParticiple, word.view());
      !known.empty()) {
    return known;
  }
  return PastTenseForm(word);
}

int CountVowels(const Text& word) {
  int count = 0;
  for (int i = 0; i < word.size(); ++i) {
    if (core::IsEnglishVowel(word[i])) {
      ++count;
    }
  }
  return count;
}

}  // namespace generate
