#include "engine/identify/identify.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/conjugation/conjugation.h"
#include "engine/core/cp437_literal.h"
#include "engine/core/letters.h"
#include "engine/core/report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/vocabulary.h"
#include "engine/identify/numbers.h"
#include "engine/identify/word_filter.h"
#include "engine/lexicon/entry_text.h"

using core::operator""_cp437;

namespace identify {
namespace {

using core::GetSpanish;
using core::WordCount;

// The model number and the infinitive go to the conjugator together; the tag is written last in an
// entry, after the tense and person tags.
struct CommonVerb {
  std::string_view infinitive;
  int model;
  std::string_view tag;
  std::string_view english;
};

// Tried in this order; a word that is a form of several verbs gets one entry per verb.
constexpr CommonVerb kCommonVerbs[] = {
    {"poder", 53, "{PODER}", "to be able"},
    {"estar", 36, "{ESTAR}", "to be"},
    {"haber", 39, "{HABER}", "to have"},
    {"hacer", 40, "{HACER}", "to do"},
    {"ir", 41, "{IR}", "to go"},
    {"ser", 66, "{SER}", "to be"},
    {"tener", 69, "{TENER}", "to have"},
};
// Follows the table, so a new row enlarges the form table and the index by itself. The row number
// is stored in a uint8_t, which limits the table to 256 rows.
constexpr int kCommonVerbCount = static_cast<int>(std::size(kCommonVerbs));
// Forms 1 to 60 are ten tenses of six persons each; 61 and 62 have no person.
constexpr int kCommonForms = 62;  // VerbFormIndex 1 to 62; the infinitive is not listed

// Forms 1-62 of each common verb, index 0 unused.
std::array<std::array<Text, kCommonForms + 1>, kCommonVerbCount> common_verb_forms;

// The same forms as an index from a form to the verbs that have it, each with the lowest form
// number that gives it, sorted by form and then by verb: every word of every sentence is looked
// up, and comparing it with the 434 forms one by one cost more than the rest of the phase.
struct CommonForm {
  uint8_t verb;    // index into kCommonVerbs
  uint8_t number;  // the lowest n whose form is this one
  std::string_view form() const { return common_verb_forms[verb][number].view(); }
};
// Elements hold indices, not text, and form() reads common_verb_forms at each call. Changing the
// table without rebuilding the index would break the sort order that the binary search depends on.
std::vector<CommonForm> common_form_index;

// Collects the filled forms, sorts them so that equal forms of one verb become neighbours, and
// keeps the first of each such group.
void IndexCommonVerbForms() {
  // Lets a second load rebuild the index instead of doubling it.
  common_form_index.clear();
  for (int v = 0; v < kCommonVerbCount; ++v) {
    for (int n = 1; n <= kCommonForms; ++n) {
      // The cleared forms stay out of the index, so an empty word finds no verb.
      if (!common_verb_forms[v][n].empty()) {
        common_form_index.push_back(CommonForm{static_cast<uint8_t>(v), static_cast<uint8_t>(n)});
      }
    }
  }
  // By form, verb and number, and then only the first of each form and verb: the lowest number.
  std::sort(common_form_index.begin(), common_form_index.end(),
            [](const CommonForm& a, const CommonForm& b) {
              // This has to be the order that lower_bound uses in IdentifyCommonVerbs; both
              // compare string views character by character.
              const int order = a.form().compare(b.form());
              return order != 0 ? order < 0
                                : std::tie(a.verb, a.number) < std::tie(b.verb, b.number);
            });
  // std::unique compares only neighbours, so it needs the sort above. "fue" keeps two elements,
  // one for ir and one for ser, while the several places where ser has "sea" shrink to one.
  const auto last = std::unique(common_form_index.begin(), common_form_index.end(),
                                [](const CommonForm& a, const CommonForm& b) {
                                  return a.verb == b.verb && a.form() == b.form();
                                });
  // std::unique only moves the kept elements to the front; the leftovers behind them must be cut
  // off or the search would run into them.
  common_form_index.erase(last, common_form_index.end());
}

using core::kPersonTags;
using core::kTenseTags;

// Turns a form number from 1 to 62 into its tags. The two participles are answered first because
// the division below has a meaning only for 1 to 60.
Text FormTagsOf(int n) {
  if (n == core::kGerundForm) {
    return core::kPresentParticipleTag;
  }
  if (n == core::kPastParticipleForm) {
    return core::kPastParticipleTag;
  }
  // The tag arrays count from 0 and n from 1. For n = 15, 14 / 6 = 2 and 14 % 6 = 2 pick the third
  // tense and the third person.
  return Text(kTenseTags[(n - 1) / 6]) + kPersonTags[(n - 1) % 6];
}

// The English may be empty, as for the reflexive pronouns; the word then still gets its tag.
struct ClosedWord {
  std::string_view spanish;
  std::string_view english;
  std::string_view tag;
};

// Searched from the top; the first row whose word equals the slot's word is used, so "la",
// "los" and "las" are always articles here and "le", "les" always indirect objects.
// clang-format off
constexpr std::string_view kSubject = "{SUBJECT PRONOUN}";
constexpr std::string_view kReflexive = "{REFLEXIVE PRONOUN}";
constexpr std::string_view kPossessiveAdjective = "{POSSESSIVE ADJECTIVE}";
constexpr std::string_view kPossessivePronoun = "{POSSESSIVE PRONOUN}";
constexpr std::string_view kDemonstrativePronoun = "{DEMONSTRATIVE PRONOUN}";
constexpr std::string_view kIndirectObject = "{INDIRECT OBJECT PRONOUN}";
constexpr std::string_view kDefiniteArticle = "{DEFINITE ARTICLE}";
constexpr std::string_view kDirectObject = "{DIRECT OBJECT PRONOUN}";
constexpr std::string_view kIndefiniteArticle = "{INDEFINITE ARTICLE}";
constexpr std::string_view kInterrogative = "{INTERROGATIVE ADJECTIVE}";
constexpr std::string_view kDemonstrativeAdjective = "{DEMONSTRATIVE ADJECTIVE}";
constexpr std::string_view kPreposition = "{PREPOSITION}";
constexpr std::string_view kConjunction = "{CONJUNCTION}";

constexpr ClosedWord kClosedWords[] = {
    {"yo", "I", kSubject}, {"tú"_cp437, "you", kSubject}, {"él"_cp437, "he", kSubject},
    {"ella", "she", kSubject}, {"usted", "you", kSubject}, {"nosotros", "we", kSubject},
    {"nosotras", "we", kSubject}, {"vosotros", "you", kSubject}, {"vosotras", "you", kSubject},
    {"ellos", "they", kSubject}, {"ellas", "they", kSubject}, {"ustedes", "you", kSubject},
    {"me", "", kReflexive}, {"te", "", kReflexive}, {"se", "", kReflexive},
    {"nos", "", kReflexive}, {"os", "", kReflexive},
    {"mi", "my", kPossessiveAdjective}, {"tu", "your", kPossessiveAdjective},
    {"su", "his/her/your/their", kPossessiveAdjective}, {"mis", "my", kPossessiveAdjective},
    {"tus", "your", kPossessiveAdjective}, {"sus", "his/her/your/their", kPossessiveAdjective},
    {"mío"_cp437, "mine", kPossessivePronoun}, {"tuyo", "yours", kPossessivePronoun},
    {"suyo", "his/hers/yours", kPossessivePronoun}, {"nuestro", "ours", kPossessivePronoun},
    {"vuestro", "yours", kPossessivePronoun}, {"mía"_cp437, "mine", kPossessivePronoun},
    {"tuya", "yours", kPossessivePronoun}, {"suya", "his/hers/yours", kPossessivePronoun},
    {"nuestra", "ours", kPossessivePronoun}, {"vuestra", "yours", kPossessivePronoun},
    {"míos"_cp437, "mine", kPossessivePronoun}, {"tuyos", "yours", kPossessivePronoun},
    {"suyos", "his/hers/yours", kPossessivePronoun}, {"nuestros", "ours", kPossessivePronoun},
    {"vuestros", "yours", kPossessivePronoun}, {"mías"_cp437, "mine", kPossessivePronoun},
    {"tuyas", "yours", kPossessivePronoun}, {"suyas", "his/hers/yours", kPossessivePronoun},
    {"nuestras", "ours", kPossessivePronoun}, {"vuestras", "yours", kPossessivePronoun},
    {"éste"_cp437, "this (one)", kDemonstrativePronoun}, {"ése"_cp437, "that (one)", kDemonstrativePronoun},
    {"aquél"_cp437, "that (one)", kDemonstrativePronoun}, {"ésta"_cp437, "this (one)", kDemonstrativePronoun},
    {"ésa"_cp437, "that (one)", kDemonstrativePronoun},
    {"aquélla"_cp437, "that (one)", kDemonstrativePronoun},
    {"éstos"_cp437, "these (ones)", kDemonstrativePronoun},
    {"ésos"_cp437, "those (ones)", kDemonstrativePronoun},
    {"aquéllos"_cp437, "those (ones)", kDemonstrativePronoun},
    {"éstas"_cp437, "these (ones)", kDemonstrativePronoun},
    {"ésas"_cp437, "those (ones)", kDemonstrativePronoun},
    {"aquéllas"_cp437, "those (ones)", kDemonstrativePronoun},
    {"le", "him/you", kIndirectObject}, {"les", "them/you", kIndirectObject},
    {"el", "the", kDefiniteArticle}, {"la", "the", kDefiniteArticle},
    {"los", "the", kDefiniteArticle}, {"las", "the", kDefiniteArticle},
    {"lo", "him/you", kDirectObject},
    {"un", "a", kIndefiniteArticle}, {"una", "a", kIndefiniteArticle},
    {"unos", "some", kIndefiniteArticle}, {"unas", "some", kIndefiniteArticle},
    {"qué"_cp437, "what/which", kInterrogative}, {"cuánto"_cp437, "how much", kInterrogative},
    {"cuánta"_cp437, "how much", kInterrogative}, {"cuántos"_cp437, "how many", kInterrogative},
    {"cuántas"_cp437, "how many", kInterrogative},
    {"este", "this", kDemonstrativeAdjective}, {"esta", "this", kDemonstrativeAdjective},
    {"estos", "these", kDemonstrativeAdjective}, {"estas", "these", kDemonstrativeAdjective},
    {"ese", "that", kDemonstrativeAdjective}, {"esa", "that", kDemonstrativeAdjective},
    {"esos", "those", kDemonstrativeAdjective}, {"esas", "those", kDemonstrativeAdjective},
    {"aquel", "that", kDemonstrativeAdjective}, {"aquella", "that", kDemonstrativeAdjective},
    {"aquellos", "those", kDemonstrativeAdjective},
    {"aquellas", "those", kDemonstrativeAdjective},
    {"a", "to/at", kPreposition}, {"de", "of/from", kPreposition}, {"con", "with", kPreposition},
    {"sin", "without", kPreposition}, {"en", "in/at/on", kPreposition},
    {"para", "for", kPreposition}, {"sobre", "on/about/upon", kPreposition},
    {"por", "by", kPreposition},
    {"o", "or", kConjunction}, {"u", "or", kConjunction}, {"y", "and", kConjunction},
    {"e", "and", kConjunction}, {"pero", "but", kConjunction},
};

// A row without a tag, for tables whose rows all get the same tags from the pass that uses them.
struct WordPair {
  std::string_view spanish;
  std::string_view english;
};

// The word for "you" after a preposition is matched as "tí", with the accent.
constexpr WordPair kPrepositionalPronouns[] = {
    {"mí"_cp437, "me"}, {"tí"_cp437, "you"}, {"él"_cp437, "him/it"}, {"ella", "her/it"},
    {"ello", "it"}, {"usted", "you"}, {"nosotros", "us"}, {"nosotras", "us"},
    {"vosotros", "you"}, {"vosotras", "you"}, {"ellos", "them"}, {"ellas", "them"},
    {"ustedes", "you"},
};

constexpr WordPair kSmallWords[] = {
    {"no", "no"}, {"sí"_cp437, "yes"}, {"si", "if"}, {"al", "to/at the"},
    {"del", "of/from the"}, {"más"_cp437, "most/more"},
};
// clang-format on

constexpr WordFilter kClosedWordFilter(kClosedWords);
// A filter must be built from the same table it is passed with to FindWord; one built from another
// table could turn away a word that has a row.
constexpr WordFilter kPrepositionalPronounFilter(kPrepositionalPronouns);
constexpr WordFilter kSmallWordFilter(kSmallWords);

// The first row of `rows` whose word is `word`; `filter` is the table's.
template <typename Row, size_t N>
const Row* FindWord(const Row (&rows)[N], const WordFilter& filter, const Text& word) {
  // A negative answer is final and saves the walk through the rows; a positive one is only a hint,
  // and the comparison below decides.
  if (!filter.MayHold(word.view())) {
    return nullptr;
  }
  for (const Row& row : rows) {
    if (row.spanish == word.view()) {
      return &row;
    }
  }
  return nullptr;
}

// Adds one entry to a slot without looking at what is already there, so a slot can collect
// several: a comma taken into a tag question ends with a phrase entry and a punctuation entry. The
// English may be empty.
void Attach(int slot, const Text& spanish_and_tags, const Text& english) {
  core::AddEntry(slot, core::NewEntryNode(lexicon::MakeEntryText(spanish_and_tags, english)));
}

// One letter anywhere is enough. A slot holding only marks, such as an opening question mark,
// gives false and so does not count as the first word of the sentence.
bool HasNameLetter(const Text& word) {
  for (int i = 0; i < word.size(); ++i) {
    if (core::IsAnyLetter(word[i])) {
      return true;
    }
  }
  return false;
}

// The word as written, when the reader kept its spelling for capitals the flags do not tell.
const Text* WrittenWord(int slot) {
  for (const auto& [written_slot, written] : core::CurrentRun().WrittenWords) {
    if (written_slot == slot) {
      return &written;
    }
  }
  return nullptr;
}

Text DisplayForm(int slot) {
  if (const Text* written = WrittenWord(slot)) {
    return *written;
  }
  Text word = GetSpanish(slot);
  if (core::HasFlag(slot, core::AllCaps)) {
    return core::UpperCase(word);
  }
  if (core::HasFlag(slot, core::InitialCap)) {
    for (int i = 0; i < word.size(); ++i) {
      if (core::IsAnyLetter(word[i])) {
        word[i] = core::UpperChar(word[i]);
        break;
      }
    }
  }
  return word;
}

}  // namespace

void LoadCommonVerbForms() {
  for (int v = 0; v < kCommonVerbCount; ++v) {
    const Text infinitive(kCommonVerbs[v].infinitive);
    for (int n = 1; n <= kCommonForms; ++n) {
      // The first person of both imperatives does not exist; an empty form matches no word.
      if (n == 49 || n == 55) {
        common_verb_forms[v][n].clear();
        continue;
      }
      // For n = 50, 49 / 6 + 1 = 9 and 49 % 6 + 1 = 2: tense 9, second person. By the same sum 49
      // and 55 are person 1 of tenses 9 and 10, the two left out above.
      const int tense = n <= 60 ? (n - 1) / 6 + 1 : n - 50;  // 61 -> 11, 62 -> 12
      // Forms 61 and 62 have no person, but the call needs a value, so they pass 1.
      const int person = n <= 60 ? (n - 1) % 6 + 1 : 1;
      common_verb_forms[v][n] =
          conjugation::ConjugateVerb(kCommonVerbs[v].model, tense, person, infinitive);
    }
  }
  // Has to follow the loops, since the index is made from the finished forms.
  IndexCommonVerbForms();
}

void IdentifyTagQuestion() {
  const int n = WordCount();
  if (!(GetSpanish(n) == "?")) {
    return;
  }
  Text spanish;
  std::string_view english;
  int s = 0;
  if (GetSpanish(n - 1) == "no") {
    spanish = "no?", english = "is this so?", s = n - 1;
  } else if (GetSpanish(n - 3) == "no" && GetSpanish(n - 2) == "es" &&
             GetSpanish(n - 1) == "verdad") {
    spanish = "no es verdad?", english = "isn't this true?", s = n - 3;
  } else if (GetSpanish(n - 2) == "es" && GetSpanish(n - 1) == "verdad") {
    spanish = "es verdad?", english = "is this true?", s = n - 2;
  } else if (GetSpanish(n - 1) == "verdad") {
    spanish = "verdad?", english = "is this true?", s = n - 1;
  } else {
    return;
  }
  // A comma taken in keeps its place in the English too: the entry stands on the comma's slot,
  // which has no blank before it, so without it the tag would stick to the word before.
  Text english_part(english);
  if (GetSpanish(s - 2) == "," && GetSpanish(s - 1) == "¿"_cp437) {
    spanish = ", ¿"_cp437 + spanish;
    english_part = ", " + english_part;
    s -= 2;
  } else if (GetSpanish(s - 1) == "¿"_cp437) {
    spanish = "¿"_cp437 + spanish;
    s -= 1;
  } else if (GetSpanish(s - 1) == ",") {
    spanish = ", " + spanish;
    english_part = ", " + english_part;
    s -= 1;
  }
  Attach(s, spanish + "{INTERNAL}{PHRASE}", english_part);
}

void IdentifyPunctuation() {
  for (int i = 1; i <= WordCount(); ++i) {
    const Text word = GetSpanish(i);
    // Longer runs such as "--" are left alone, and so is an empty text.
    if (word.size() != 1) {
      continue;
    }
    // Plain char may be signed, and 0xA8 would then be a negative number that equals neither
    // constant below.
    const unsigned char c = word[0];
    // The four ranges are the printable ASCII characters around the digits and the two letter
    // blocks, without the blank.
    const bool ascii_mark = (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
                            (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
    if (ascii_mark) {
      Attach(i, word + "{PUNCTUATION}", word);
    } else if (c == 0xA8 || c == 0xAD) {  // ¿ and ¡ have no English of their own
      Attach(i, word + "{PUNCTUATION}", Text());
    }
  }
}

// Finds each word by binary search in the index. Until LoadCommonVerbForms has run the index is
// empty and the pass adds nothing.
void IdentifyCommonVerbs() {
  for (int i = 1; i <= WordCount(); ++i) {
    const Text word = GetSpanish(i);
    // The verbs in their order, each with the lowest index of the form that equals the word.
    auto entry = std::lower_bound(
        common_form_index.begin(), common_form_index.end(), word.view(),
        [](const CommonForm& a, std::string_view form) { return a.form() < form; });
    // lower_bound stops at the first form not below the word, which may be a different one, so
    // equality is tested even for the first element. Equal forms follow in verb order: "fue" gives
    // ir, then ser.
    for (; entry != common_form_index.end() && entry->form() == word.view(); ++entry) {
      const CommonVerb& verb = kCommonVerbs[entry->verb];
      Attach(i, word + "{INTERNAL}{VERB}" + FormTagsOf(entry->number) + verb.tag,
             Text(verb.english));
    }
  }
}

// Gives a slot at most one entry, since FindWord stops at the first matching row.
void IdentifyClosedWords() {
  for (int i = 1; i <= WordCount(); ++i) {
    const Text word = GetSpanish(i);
    if (const ClosedWord* row = FindWord(kClosedWords, kClosedWordFilter, word)) {
      Attach(i, word + "{INTERNAL}" + row->tag, Text(row->english));
    }
  }
}

// Needs the {PREPOSITION} tags to be in place, so it runs after IdentifyClosedWords. In "con él"
// slot 1 has the tag, and the subject pronoun entry on slot 2 gives way to "him/it".
void IdentifyPrepositionalPronouns() {
  const int n = WordCount();
  for (int i = 1; i <= n; ++i) {
    bool after_preposition = false;
    for (const core::EntryNode* node = core::GetEntries(i); node != nullptr; node = node->next) {
      // The closing brace matters: without it the search would also hit {PREPOSITIONAL PRONOUN},
      // and a pronoun just tagged here would count as a preposition for the next word.
      if (core::Contains("{PREPOSITION}", core::NodeText(node).view())) {
        after_preposition = true;
        break;
      }
    }
    if (!after_preposition) {
      continue;
    }
    // For the last word this asks for slot n + 1, past the sentence, where no pronoun may be
    // found.
    const Text next = GetSpanish(i + 1);
    if (const WordPair* row = FindWord(kPrepositionalPronouns, kPrepositionalPronounFilter, next)) {
      // Removes what earlier passes gave the pronoun, so only the new reading remains. The node
      // loop above walked slot i, not this one, and has already ended.
      core::FreeEntries(i + 1);
      Attach(i + 1, next + "{INTERNAL}{PREPOSITIONAL PRONOUN}", Text(row->english));
    }
  }
}

// Adds to whatever the slot holds: in "no ?" slot 1 ends with both the tag question and the plain
// "no".
void IdentifySmallWords() {
  for (int i = 1; i <= WordCount(); ++i) {
    const Text word = GetSpanish(i);
    if (const WordPair* row = FindWord(kSmallWords, kSmallWordFilter, word)) {
      Attach(i, word + "{INTERNAL}", Text(row->english));
    }
  }
}

// A reader's rule. "ni" has no entry of its own: the lookup keys it together with the word
// after it, and the dictionary pairs it only with the words it most often stands before. For
// a reader it is "nor" ("ni Tom ni Mary"); the choose phase makes it "even" before a verb
// ("no puedo ni imaginar").
void IdentifyNi() {
  if (!core::CurrentRun().ReaderRules) {
    return;
  }
  for (int i = 1; i <= WordCount(); ++i) {
    if (GetSpanish(i) == "ni" && core::GetEntries(i) == nullptr) {
      Attach(i, Text("ni{INTERNAL}{CONJUNCTION}"), Text("nor"));
    }
  }
}

void IdentifyProperNames() {
  if (core::CurrentRun().SentenceAllCaps) {
    return;
  }
  const int n = WordCount();
  int first_word = 1;
  while (first_word <= n && !HasNameLetter(GetSpanish(first_word))) {
    ++first_word;
  }
  // For a reader, a word with capitals of its own is a name wherever it stands, the sentence's
  // first word and one that begins in small letters included ("TransCanada anunci�",
  // "el-Gaddafi"); not an abbreviation that opens the sentence ("P.D. El ...").
  for (const auto& [slot, written] : core::CurrentRun().WrittenWords) {
    const bool opens = slot == first_word;
    if (slot <= n &&
        ((opens && written.Find('.') < 0) || (!opens && !core::HasFlag(slot, core::InitialCap)))) {
      Attach(slot, GetSpanish(slot) + "{INTERNAL}{PROPER NOUN}", written);
    }
  }
  int i = first_word + 1;  // the sentence's first word is capitalised anyway: never a name
  while (i <= n) {
    // For a reader, the first word of a quotation is capitalised anyway too ("Esto es"); the
    // choose phase names it where the dictionaries lack it.
    // A quote mark opens where a blank stands before it; the word after it tells nothing.
    const bool opens_quote = core::CurrentRun().ReaderRules &&
                             !core::CurrentRun().InteractiveMode && GetSpanish(i - 1) == "\"" &&
                             core::HasFlag(i - 1, core::SpaceBefore);
    if (!core::HasFlag(i, core::InitialCap) || opens_quote) {
      ++i;
      continue;
    }
    const int start = i;
    Text spanish = GetSpanish(i);
    Text english = DisplayForm(i);
    ++i;
    // For a reader, each capitalised word is a name of its own here: the dictionary may know
    // the words ("Unión Europea", "Universidad de Dundee"), and the automatic choice joins the
    // name again once it has seen their readings. A user who chooses asks about the name whole.
    if (core::CurrentRun().ReaderRules && !core::CurrentRun().InteractiveMode) {
      Attach(start, spanish + "{INTERNAL}{PROPER NOUN}", english);
      continue;
    }
    while (i <= n && (GetSpanish(i) == "de" || core::HasFlag(i, core::InitialCap))) {
      spanish += ' ';
      spanish += GetSpanish(i);
      english += ' ';
      english += DisplayForm(i);
      ++i;
    }
    Attach(start, spanish + "{INTERNAL}{PROPER NOUN}", english);
  }
}

void IdentifyPhase() {
  if (core::CurrentRun().StopRequested) {
    return;
  }
  IdentifyCardinals();
  IdentifyOrdinals();
  IdentifyNumerals();
  IdentifyDates();
  IdentifyTagQuestion();
  IdentifyPunctuation();
  IdentifyCommonVerbs();
  IdentifyClosedWords();
  IdentifyPrepositionalPronouns();
  IdentifySmallWords();
  IdentifyNi();
  IdentifyProperNames();
  core::TraceSentence("Identify");
}

}  // namespace identify
