#include "tools/lordic/import_entries.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/core/text.h"
#include "engine/core/tokens.h"
#include "engine/core/vocabulary.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "engine/lexicon/morphology.h"
#include "engine/output/output.h"
#include "tools/lordic/dictionary_builder.h"
#include "tools/lordic/import_models.h"
#include "tools/lordic/import_text.h"

namespace lordic {

using lexical_data::Analysis;
using lexical_data::Lexeme;
using lexical_data::WordClass;

const char* const kSkipReasons[] = {
    "the identify phase translates every form",
    "a function word alone, which the lookup meets only before another word",
    "the sentence reader would cut it into other words",
    "a character that code page 437 lacks",
    "a proper noun spelt like a common word",
    "a plural proper noun",
    "a placeholder lemma of the data, not a word",
    "no English equivalent in the bilingual data",
    "too long for a dictionary line",
    "a verb listed without its infinitive",
    "a combination of Roman numerals",
};
const int kSkipReasonCount = static_cast<int>(std::size(kSkipReasons));

namespace {

enum Reason {
  kKnown,
  kPairWord,
  kTokenised,
  kCodePage,
  kCommonName,
  kPluralName,
  kPlaceholder,
  kNoEnglish,
  kTooLong,
  kNoInfinitive,
  kRomanNumerals,
};

// Whether `word` (lower case) is a number in Roman numerals, "i" to "mmmcmxcix", written the
// one canonical way: the letters' value, written back, must give the word again.
bool IsRomanNumeral(std::string_view word) {
  // clang-format off
  struct Numeral {
    std::string_view letters;
    int value;
  };
  constexpr Numeral kNumerals[] = {
      {"m", 1000}, {"cm", 900}, {"d", 500}, {"cd", 400}, {"c", 100}, {"xc", 90}, {"l", 50},
      {"xl", 40},  {"x", 10},   {"ix", 9},  {"v", 5},    {"iv", 4},  {"i", 1},
  };
  // clang-format on
  if (word.empty() || word.size() > 15) {
    return false;
  }
  int value = 0;
  std::string_view rest = word;
  for (const Numeral& numeral : kNumerals) {
    while (rest.starts_with(numeral.letters)) {
      value += numeral.value;
      rest.remove_prefix(numeral.letters.size());
    }
  }
  if (!rest.empty() || value == 0 || value >= 4000) {
    return false;
  }
  std::string canonical;
  for (const Numeral& numeral : kNumerals) {
    while (value >= numeral.value) {
      canonical += numeral.letters;
      value -= numeral.value;
    }
  }
  return canonical == word;
}

// Whether `word` is a Spanish infinitive, with or without "se": -ar, -er, -ir, -ír (reír).
bool IsInfinitive(std::string_view word) {
  if (word.ends_with("se")) {
    word.remove_suffix(2);
  }
  for (std::string_view ending : {"ar", "er", "ir", "ír"}) {
    if (word.ends_with(ending)) {
      return true;
    }
  }
  return false;
}

// The order of the word-class groups in the output (see EntryMaker::Lines).
constexpr WordClass kClassOrder[] = {
    WordClass::kAdjective,    WordClass::kNoun,        WordClass::kPronoun,
    WordClass::kAdverb,       WordClass::kPreposition, WordClass::kConjunction,
    WordClass::kInterjection, WordClass::kVerb,        WordClass::kProperNoun,
};

// The longest tags the morphology appends to a matched word, by kind of model, so that a
// matched entry still fits the engine's 255-character text: an imperfect subjunctive in the
// second person for verbs, "{FEMININE}{PLURAL}{CHANGE}" for adjectives, "{PLURAL}{CHANGE}" for
// nouns.
constexpr int kVerbTagReserve = 44;
constexpr int kGenderTagReserve = 26;
constexpr int kNumberTagReserve = 16;
constexpr int kMaxEntryText = core::kMaxTextLength;  // Spanish side, NUL, English side

// The data's lemma for the personal pronouns as a group; its forms are the identify phase's.
constexpr std::string_view kPersonalPronounLemma = "prpers";

std::string ModelTag(int model) {
  char tag[8];
  std::snprintf(tag, sizeof tag, "{%02d}", model);
  return tag;
}

std::string ClassTags(const Lexeme& lexeme) {
  switch (lexeme.word_class) {
    case WordClass::kNoun:
      if (lexeme.gender == "m") {
        return "{MASCULINE}{NOUN}";
      }
      if (lexeme.gender == "f") {
        return "{FEMININE}{NOUN}";
      }
      return lexeme.gender == "mf" ? "{MASCULINE}{FEMININE}{NOUN}" : "{NOUN}";
    case WordClass::kAdjective:
      return "{ADJECTIVE}";
    case WordClass::kPronoun:
      return "{PRONOUN}";
    case WordClass::kAdverb:
      return "{ADVERB}";
    case WordClass::kPreposition:
      return "{PREPOSITION}";
    case WordClass::kConjunction:
      return "{CONJUNCTION}";
    case WordClass::kInterjection:
      return "{PHRASE}";
    case WordClass::kVerb:
      return lexeme.is_pronominal ? "{VERB}{REFLEXIVE}" : "{VERB}";
    case WordClass::kProperNoun:
      return "{PROPER NOUN}";
  }
  return "";
}

std::string FormTagsOf(int model, int form) {
  return lexicon::FormTags(model, form).str();
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

// The English equivalents as the engine's English side holds them: code page 437 letters,
// no "/" inside an alternative (it separates them), verbs as infinitives with "to".
std::vector<std::string> EnglishSide(const std::vector<std::string>& english, bool is_verb) {
  std::vector<std::string> out;
  for (const std::string& raw : english) {
    std::string text = BestFitUtf8(raw);
    std::replace(text.begin(), text.end(), '/', ' ');
    while (!text.empty() && text.back() == ' ') {
      text.pop_back();
    }
    // The data answers a few pronouns with its placeholder lemma instead of a word ("ti").
    if (text.empty() || text == kPersonalPronounLemma) {
      continue;
    }
    // English modals have no infinitive: "poder" is "can", but its entry is "to be able".
    if (is_verb && (text == "can" || text == "to can")) {
      text = "be able";
    } else if (is_verb && (text == "must" || text == "to must")) {
      text = "have to";
    }
    if (is_verb && !text.starts_with("to ")) {
      text = "to " + text;
    }
    if (std::find(out.begin(), out.end(), text) == out.end()) {
      out.push_back(std::move(text));
    }
  }
  return out;
}

bool IsOneOf(const std::string& word, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::vector<std::string> SplitBlanks(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(' ', start);
    const size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start) {
      words.push_back(text.substr(start, stop - start));
    }
    start = stop + 1;
  }
  return words;
}

std::string WithTail(const std::string& head, const std::string& tail) {
  return tail.empty() ? head : head + " " + tail;
}

// The plural of an English noun phrase: its head, the last word before a preposition ("members
// of parliament") or else its last word ("swimming pools"), in the plural by the engine's own
// rule. Empty when the head is no plain word.
std::string PluralPhrase(const std::string& phrase) {
  static const char* const kPrepositions[] = {"of",   "for",  "in",   "on",      "at",
                                              "to",   "with", "from", "by",      "under",
                                              "into", "per",  "than", "without", "against"};
  const std::vector<std::string> words = SplitBlanks(phrase);
  if (words.empty()) {
    return "";
  }
  size_t head = words.size() - 1;
  for (size_t k = 1; k < words.size(); ++k) {
    if (std::find_if(std::begin(kPrepositions), std::end(kPrepositions), [&](const char* p) {
          return words[k] == p;
        }) != std::end(kPrepositions)) {
      head = k - 1;
      break;
    }
  }
  for (const char c : words[head]) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      return "";
    }
  }
  std::string plural;
  for (size_t k = 0; k < words.size(); ++k) {
    plural += k == 0 ? "" : " ";
    plural += k == head ? std::string(output::EnglishPlural(Text(words[k])).view()) : words[k];
  }
  return plural;
}

// The English object of an attached pronoun. "se" before another pronoun stands for le ("dáselo",
// give it to him); alone it is reflexive and has no English of its own here.
// clang-format off
struct PronounRow {
  const char* spanish;
  const char* english;
};
constexpr PronounRow kPronounRows[] = {
    {"me", "me"}, {"te", "you"}, {"nos", "us"}, {"os", "you"}, {"lo", "it"}, {"la", "it"},
    {"le", "him"}, {"los", "them"}, {"las", "them"}, {"les", "them"}, {"se", "him"},
};
// clang-format on

std::string ObjectEnglish(const std::string& clitic) {
  for (const PronounRow& row : kPronounRows) {
    if (clitic == row.spanish) {
      return row.english;
    }
  }
  return "";
}

// The tags of attached pronouns as the morphology writes them: "{ME}", "{SE}{LO}".
std::string CliticTagsOf(const std::vector<std::string>& clitics) {
  std::string tags;
  for (const std::string& clitic : clitics) {
    tags += "{" + UpperAscii(clitic) + "}";
  }
  return tags;
}

// The English of a verb form with attached pronouns: each alternative with its objects, since
// the generation phase renders pronouns only when they stand before the verb. A reflexive
// pronoun has no English of its own here (`reflexive_first`: the first pronoun is one), nor has
// a lone "se". Two objects read as direct then indirect: "dímelo", tell it to me.
std::vector<std::string> WithPronouns(const std::vector<std::string>& english,
                                      std::vector<std::string> clitics, bool reflexive_first) {
  if (!clitics.empty() && (reflexive_first || (clitics.size() == 1 && clitics[0] == "se"))) {
    clitics.erase(clitics.begin());
  }
  std::string objects;
  if (clitics.size() == 1) {
    objects = " " + ObjectEnglish(clitics[0]);
  } else if (clitics.size() == 2) {
    objects = " " + ObjectEnglish(clitics[1]) + " to " + ObjectEnglish(clitics[0]);
  }
  std::vector<std::string> out;
  for (const std::string& alternative : english) {
    out.push_back(alternative + objects);
  }
  return out;
}

// The person 1 to 6 of an imperative analysis, 0 for any other.
int ImperativePerson(const Analysis& analysis) {
  if (!analysis.HasTag("imp")) {
    return 0;
  }
  const int person = analysis.HasTag("p1") ? 1 : analysis.HasTag("p2") ? 2 : 3;
  return analysis.HasTag("pl") ? person + 3 : person;
}

// The reflexive pronoun of persons 1 to 6.
constexpr const char* kReflexives[] = {"me", "te", "se", "nos", "os", "se"};

// Whether a listed imperative with attached pronouns is one that Spanish uses: the data lists
// every pronoun with every person, but "te" and "os" go with the familiar imperatives only
// ("siéntate", not an usted form "siéntate"), a lone "se" with the others, and a verb with
// "se" starts with the reflexive pronoun of its own person.
bool IsUsedImperative(const Analysis& analysis, bool is_pronominal) {
  const int person = ImperativePerson(analysis);
  if (person == 0) {
    return true;
  }
  const bool familiar = person == 2 || person == 5;
  for (const std::string& clitic : analysis.clitics) {
    if (!familiar && (clitic == "te" || clitic == "os")) {
      return false;
    }
  }
  if (familiar && analysis.clitics == std::vector<std::string>{"se"}) {
    return false;
  }
  return !is_pronominal || analysis.clitics.front() == kReflexives[person - 1];
}

// The morphology's tags for the verb form of an analysis with attached pronouns.
std::string VerbFormTags(const Analysis& analysis) {
  if (analysis.HasTag("ger")) {
    return std::string(core::kPresentParticipleTag);
  }
  if (analysis.HasTag("inf")) {
    return std::string(core::kInfinitiveTag);
  }
  if (analysis.HasTag("imp")) {
    int person = analysis.HasTag("p1") ? 1 : analysis.HasTag("p2") ? 2 : 3;
    if (analysis.HasTag("pl")) {
      person += 3;
    }
    return lexicon::FormTags(lexicon::kFirstVerbModel, (9 - 1) * 6 + person).str();
  }
  return "";
}

}  // namespace

EntryMaker::EntryMaker(KnownWordTest knows, std::unordered_set<std::string> common_words)
    : knows_(std::move(knows)), common_words_(std::move(common_words)) {}

void EntryMaker::Skip(const char* reason, const std::string& spanish, const std::string& detail) {
  skipped_.push_back({reason, spanish, detail});
}

bool EntryMaker::CheckWords(const std::string& spanish, const std::string& reported_as) {
  for (const std::string& word : SplitBlanks(spanish)) {
    const std::optional<core::Text> text = ExactCp437(word);
    if (!text) {
      Skip(kSkipReasons[kCodePage], reported_as, word);
      return false;
    }
    if (core::NextToken(*text) != *text) {
      Skip(kSkipReasons[kTokenised], reported_as, word);
      return false;
    }
  }
  return true;
}

std::vector<std::string> EntryMaker::Ordered(const std::vector<std::string>& senses) const {
  static const EnglishWordCounts kNoCounts;
  std::vector<bool> mutual;
  if (mutual_senses_ != nullptr && !mutual_senses_->empty()) {
    for (const std::string& sense : senses) {
      mutual.push_back(mutual_senses_->count(MutualKey(lexeme_word_, sense)) != 0);
    }
  }
  return OrderSenses(senses, sense_counts_ != nullptr ? *sense_counts_ : kNoCounts, mutual);
}

bool EntryMaker::Emit(WordClass word_class, const std::string& spanish_side,
                      const std::vector<std::string>& english_in, int reserve, bool first_in_class,
                      bool is_voseo, const std::string& ranked_as) {
  const std::string side_key = std::to_string(static_cast<int>(word_class)) + "|" + spanish_side;
  const auto earlier = made_by_side_.find(side_key);
  std::vector<std::string> all_senses;
  if (earlier != made_by_side_.end()) {
    all_senses = made_[earlier->second].english;
  }
  for (const std::string& sense : english_in) {
    if (std::find(all_senses.begin(), all_senses.end(), sense) == all_senses.end()) {
      all_senses.push_back(sense);
    }
  }
  // A line ranked as another keeps the order that line's senses were given in.
  const std::vector<std::string> english =
      ranked_as.empty() ? Ordered(all_senses) : all_senses;
  const int spanish_length = Cp437Length(spanish_side);
  std::string joined;
  size_t kept = 0;
  for (const std::string& alternative : english) {
    const std::string candidate = kept == 0 ? alternative : joined + "/" + alternative;
    const int english_length = Cp437Length(candidate);
    // The line "SPANISH, ENGLISH" must be one that lordic build takes.
    if (spanish_length + 2 + english_length > kMaxEntryLineLength ||
        spanish_length + 1 + english_length + reserve > kMaxEntryText) {
      break;
    }
    joined = candidate;
    ++kept;
  }
  if (kept == 0) {
    Skip(kSkipReasons[kTooLong], spanish_side, english.empty() ? "" : english.front());
    return false;
  }
  if (kept < english.size() && earlier == made_by_side_.end()) {
    ++shortened_;
  }
  std::string line = spanish_side + ", " + joined;
  if (earlier != made_by_side_.end()) {
    Made& made = made_[earlier->second];
    unique_lines_.erase(made.line);
    unique_lines_.insert(line);
    made.line = std::move(line);
    made.english = std::move(all_senses);
    return true;
  }
  if (unique_lines_.insert(line).second) {
    int32_t key_hash = 0;
    if (const std::optional<core::Text> spanish = ExactCp437(spanish_side)) {
      key_hash = lexicon::KeyHash(EntryKey(*spanish).view());
    }
    made_by_side_.emplace(side_key, made_.size());
    made_.push_back({word_class, first_in_class, key_hash, std::move(line), spanish_side,
                     std::move(all_senses), is_voseo,
                     LowerCaseUtf8(spanish_side.substr(0, spanish_side.find('{'))), ranked_as});
  }
  return true;
}

void EntryMaker::Add(const Lexeme& lexeme, const std::vector<std::string>& english_in) {
  const bool is_verb = lexeme.word_class == WordClass::kVerb;
  if (lexeme.lemma == kPersonalPronounLemma) {
    Skip(kSkipReasons[kPlaceholder], lexeme.lemma, "");
    return;
  }
  const std::vector<std::string> english = EnglishSide(english_in, is_verb);
  const std::string shown = WithTail(lexeme.lemma, lexeme.tail);
  lexeme_word_ = shown;
  if (english.empty()) {
    Skip(kSkipReasons[kNoEnglish], shown, "");
    return;
  }
  const std::string tags = ClassTags(lexeme);
  const std::string tail = LowerCaseUtf8(lexeme.tail);

  if (lexeme.word_class == WordClass::kProperNoun) {
    AddProperNoun(lexeme, english);
    return;
  }

  const std::string headword = LowerCaseUtf8(lexeme.lemma);
  if (!CheckWords(WithTail(headword, tail), shown)) {
    return;
  }
  // The data lists every pair of centuries ("siglos iii y iv"), tens of thousands of lines
  // under one lookup key that every lookup of its hash would read. One numeral ("siglo xv",
  // 15th century) is kept; "mi" and "vi" spell numbers too, but not two of them together.
  if (lexeme.is_expression()) {
    int numerals = 0;
    for (const std::string& word : SplitBlanks(WithTail(headword, tail))) {
      numerals += IsRomanNumeral(word) ? 1 : 0;
    }
    if (numerals >= 2) {
      Skip(kSkipReasons[kRomanNumerals], shown, "");
      return;
    }
  }
  // A verb without an infinitive ("hay", there is) has no model to conjugate it by, and its
  // English is no verb phrase; the entry would only offer a verb reading.
  if (is_verb && !lexeme.is_expression() && !IsInfinitive(headword)) {
    Skip(kSkipReasons[kNoInfinitive], shown, english.front());
    return;
  }

  // The forms by the morphology's numbers, and the model that reproduces them.
  ListedForms forms;
  ModelChoice choice;
  int tag_model = 0;  // the model whose form tags name the forms written on their own
  int reserve = 0;
  bool plural_only = false;
  switch (lexeme.word_class) {
    case WordClass::kVerb:
      forms = VerbFormsOf(lexeme);
      tag_model = lexicon::kFirstVerbModel;
      break;
    case WordClass::kNoun:
      forms = NominalFormsOf(lexeme, false);
      tag_model = lexicon::kNounPluralSModel;
      plural_only = forms.count(1) == 0 && forms.count(2) != 0;
      break;
    case WordClass::kAdjective:
    case WordClass::kPronoun: {
      const bool by_gender = InflectsForGender(lexeme);
      forms = NominalFormsOf(lexeme, by_gender);
      tag_model = by_gender ? lexicon::kAdjectiveOAModel : lexicon::kNounPluralSModel;
      break;
    }
    default:
      for (const Analysis& analysis : lexeme.analyses) {
        std::vector<std::string>& spellings = forms[1];
        const std::string surface = LowerCaseUtf8(analysis.HeadSurface());
        if (std::find(spellings.begin(), spellings.end(), surface) == spellings.end()) {
          spellings.push_back(surface);
        }
      }
      break;
  }

  // A single word whose every form the identify phase knows, or that is a function word the
  // lookup meets only together with the next word, would only add a competing reading.
  if (!lexeme.is_expression()) {
    bool all_known = !forms.empty();
    bool all_pair_words = !forms.empty();
    for (const auto& [number, spellings] : forms) {
      for (const std::string& spelling : spellings) {
        const std::optional<core::Text> word = ExactCp437(spelling);
        all_known = all_known && word && knows_(*word);
        all_pair_words = all_pair_words && word && lexicon::IsPairWord(*word);
      }
    }
    // A noun spelt like a known word is another word ("la sed", "el este"), and the choose
    // phase's article rules can pick it; every other class would repeat the known reading.
    if (all_known && lexeme.word_class != WordClass::kNoun) {
      // The identify phase conjugates its seven common verbs but leaves their infinitives to
      // the dictionaries, with and without an attached pronoun ("tener", "tenerlo").
      if (is_verb && !knows_(*ExactCp437(headword))) {
        AddCommonVerb(lexeme, english, headword);
        return;
      }
      Skip(kSkipReasons[kKnown], shown, "");
      return;
    }
    if (all_pair_words) {
      Skip(kSkipReasons[kPairWord], shown, "");
      return;
    }
  }

  // An expression without an inflecting first word matches as written: its tags sit after the
  // last word, where a model would inflect the wrong word.
  const bool fixed_expression = lexeme.tail.empty() && lexeme.is_expression();
  if (!fixed_expression && !plural_only) {
    switch (lexeme.word_class) {
      case WordClass::kVerb:
        choice = ChooseVerbModel(headword, forms);
        reserve = kVerbTagReserve;
        break;
      case WordClass::kNoun:
        choice = ChooseNumberModel(headword, forms);
        reserve = kNumberTagReserve;
        break;
      case WordClass::kAdjective:
      case WordClass::kPronoun:
        if (tag_model == lexicon::kAdjectiveOAModel) {
          choice = ChooseGenderModel(headword, forms);
          reserve = kGenderTagReserve;
        } else {
          choice = ChooseNumberModel(headword, forms);
          reserve = kNumberTagReserve;
        }
        break;
      default:
        choice.model = 0;
        break;
    }
  }
  if (fixed_expression || plural_only || choice.model == 0) {
    // Every listed spelling but the headword needs an entry of its own.
    choice.model = 0;
    choice.unrecognised.clear();
    for (const auto& [number, spellings] : forms) {
      for (const std::string& spelling : spellings) {
        if (spelling != headword) {
          choice.unrecognised.emplace_back(number, spelling);
        }
      }
    }
  }
  if (choice.model != 0) {
    ++model_counts_[choice.model];
  }

  const std::string base_tags = plural_only ? "{PLURAL}" + tags : tags;
  const std::string model_tag = choice.model != 0 ? ModelTag(choice.model) : "";
  // With tags after the last word, the expression is the head.
  Emit(lexeme.word_class, WithTail(headword + base_tags + model_tag, tail), english, reserve);
  if (fixed_expression) {
    EmitContractions(lexeme, headword, base_tags, english);
  }

  ModelNote note;
  note.headword = headword;
  note.model = choice.model;
  note.listed = choice.listed;
  note.reproduced = choice.reproduced;
  for (const auto& [number, spelling] : choice.unrecognised) {
    const std::optional<core::Text> word = ExactCp437(spelling);
    if (!word) {
      Skip(kSkipReasons[kCodePage], spelling, "a form of " + headword);
      continue;
    }
    // The identify phase's reading of a form comes first anyway.
    if (!lexeme.is_expression() && knows_(*word)) {
      continue;
    }
    if (!CheckWords(WithTail(spelling, tail), spelling)) {
      continue;
    }
    const std::string form_tags = plural_only ? "" : FormTagsOf(tag_model, number);
    if (Emit(lexeme.word_class, WithTail(spelling + base_tags + form_tags, tail), english, 0)) {
      note.own_entries.push_back(spelling);
    }
  }
  // The engine puts a noun's English in the plural only when it is one word ("civil servant
  // work"): where the default is a phrase, each plural gets an entry with its English in the
  // plural, offered before the headword's.
  const std::vector<std::string> ordered = lexeme.word_class == WordClass::kNoun
                                               ? Ordered(english)
                                               : std::vector<std::string>();
  if (!ordered.empty() && !lexeme.is_expression() && !plural_only &&
      ordered.front().find(' ') != std::string::npos) {
    std::vector<std::string> plural_english;
    for (const std::string& sense : ordered) {
      if (std::string plural = PluralPhrase(sense); !plural.empty()) {
        plural_english.push_back(std::move(plural));
      }
    }
    const auto plurals = forms.find(2);
    if (!plural_english.empty() && plurals != forms.end()) {
      for (const std::string& spelling : plurals->second) {
        const std::optional<core::Text> word = ExactCp437(spelling);
        if (spelling != headword && word && !knows_(*word) && CheckWords(spelling, spelling)) {
          Emit(lexeme.word_class, spelling + tags + "{PLURAL}", plural_english, 0, true, false,
               ordered.front());
        }
      }
    }
  }
  if (is_verb && choice.reproduced < choice.listed) {
    notes_.push_back(std::move(note));
  }
  if (is_verb) {
    EmitCliticForms(lexeme, english, WithTail(headword + base_tags + model_tag, tail));
    if (!lexeme.is_expression()) {
      EmitVoseo(lexeme, headword, base_tags + model_tag, english);
    }
  }
}

void EntryMaker::AddProperNoun(const Lexeme& lexeme, const std::vector<std::string>& english) {
  const std::string tags = ClassTags(lexeme);
  // A name keeps its capitals: the engine compares it lower-cased, and the line stays
  // readable. A capital that code page 437 lacks (Á, Í, Ó, Ú) reaches the engine as its
  // best fit, so the name is written that way ("Avila"). Plurals ("los García") are left to
  // the identify phase's names.
  std::vector<std::string> names;
  for (const Analysis& analysis : lexeme.analyses) {
    const std::string name = BestFitUtf8(analysis.surface);
    if (!analysis.HasTag("pl") && std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  // A name spelt like a common word is left to the word, unless the data gives the name an
  // English of its own ("Libia", also a form of "libio": Libya); that English is worth a
  // candidate after the word's.
  const bool own_english = BestFitUtf8(english.front()) != BestFitUtf8(lexeme.lemma);
  // So is a plural name ("los Alpes": the Alps, "Islas Canarias": Canary Islands), when its
  // English is not its own spelling ("los García").
  if (names.empty()) {
    std::vector<std::string> plurals;
    bool spelt_alike = false;
    for (const Analysis& analysis : lexeme.analyses) {
      const std::string name = BestFitUtf8(analysis.surface);
      spelt_alike = spelt_alike || name == BestFitUtf8(english.front());
      if (std::find(plurals.begin(), plurals.end(), name) == plurals.end()) {
        plurals.push_back(name);
      }
    }
    if (!spelt_alike) {
      names = std::move(plurals);
    }
  }
  if (names.empty()) {
    Skip(kSkipReasons[kPluralName], lexeme.lemma, "");
    return;
  }
  for (const std::string& name : names) {
    // The lookup compares lower-cased, and takes the longest phrase it finds: a name that
    // opens with an article or "de" and goes on in common words ("El País", "de la Fuente")
    // would stand in for a plain noun phrase wherever one is written ("en el país", in the
    // country), so it is left to the words as well. Names that open with a noun ("Costa
    // Rica") are seldom written in small letters.
    const std::vector<std::string> words = SplitBlanks(LowerCaseUtf8(name));
    const bool spelt_like_common_words =
        (words.size() == 1 || IsOneOf(words.front(), {"el", "la", "los", "las", "de", "del"})) &&
        std::all_of(words.begin(), words.end(),
                    [this](const std::string& word) { return common_words_.count(word) != 0; });
    if (spelt_like_common_words && !own_english) {
      Skip(kSkipReasons[kCommonName], name, english.front());
      continue;
    }
    if (CheckWords(name, name)) {
      Emit(lexeme.word_class, name + tags, english, 0);
    }
  }
}

void EntryMaker::AddCommonVerb(const Lexeme& lexeme, const std::vector<std::string>& english,
                               const std::string& headword) {
  const std::string tags = ClassTags(lexeme);
  const std::string infinitive_tags = tags + std::string(core::kInfinitiveTag);
  const std::string entry_word = headword + infinitive_tags;
  Emit(lexeme.word_class, entry_word, english, 0);
  if (!lexeme.is_pronominal) {
    for (int c = 0; c < lexicon::kSingleCliticCount; ++c) {
      const std::string clitic(lexicon::CliticEnding(c));
      Emit(lexeme.word_class, headword + clitic + infinitive_tags + CliticTagsOf({clitic}),
           WithPronouns(english, {clitic}, false), 0);
    }
  }
  // The participle's other genders and numbers ("hecha"), which its table lacks.
  for (const Analysis& analysis : lexeme.analyses) {
    const std::optional<core::Text> word = ExactCp437(LowerCaseUtf8(analysis.surface));
    if (analysis.HasTag("pp") && word && !knows_(*word)) {
      const std::string form_tags = std::string(core::kPastParticipleTag) +
                                    (analysis.HasTag("f") ? "{FEMININE}" : "") +
                                    (analysis.HasTag("pl") ? "{PLURAL}" : "");
      Emit(lexeme.word_class, LowerCaseUtf8(analysis.surface) + tags + form_tags, english, 0);
    }
  }
  EmitCliticForms(lexeme, english, entry_word);
  EmitVoseo(lexeme, headword, "{VERB}{INFINITIVE}", english);
}

void EntryMaker::EmitContractions(const Lexeme& lexeme, const std::string& expression,
                                  const std::string& tags,
                                  const std::vector<std::string>& english) {
  if (lexeme.word_class != WordClass::kPreposition && lexeme.word_class != WordClass::kAdverb) {
    return;
  }
  // "a través de" meets "el" as "a través del": the contraction swallows the article, so the
  // expression with it is a word longer than any entry the lookup would otherwise match.
  for (const auto& [ending, contracted] : {std::pair{" de", " del"}, std::pair{" a", " al"}}) {
    if (expression.ends_with(ending)) {
      std::vector<std::string> with_article;
      for (const std::string& alternative : english) {
        with_article.push_back(alternative + " the");
      }
      Emit(lexeme.word_class,
           expression.substr(0, expression.size() - std::string_view(ending).size()) + contracted +
               tags,
           with_article, 0);
    }
  }
}

void EntryMaker::EmitVoseo(const Lexeme& lexeme, const std::string& headword,
                           const std::string& entry_tags, const std::vector<std::string>& english) {
  // The second person singular of "vos" ("tenés", "querés", "pensás"), which the data does not
  // list: the infinitive's vowel accented, then "s", for every -ar and -er verb, stem-changing
  // ones included. For -ir verbs it is the vosotros form ("vivís"), which the model gives.
  const std::string infinitive = lexeme.is_pronominal && headword.ends_with("se")
                                     ? headword.substr(0, headword.size() - 2)
                                     : headword;
  std::string form;
  if (infinitive.ends_with("ar")) {
    form = infinitive.substr(0, infinitive.size() - 2) + "ás";
  } else if (infinitive.ends_with("er")) {
    form = infinitive.substr(0, infinitive.size() - 2) + "és";
  } else {
    return;
  }
  const std::optional<core::Text> word = ExactCp437(form);
  const std::optional<core::Text> entry_word = ExactCp437(headword + entry_tags);
  core::Text matched;
  if (!word || !entry_word || knows_(*word) ||
      lexicon::MatchWordForm(*word, *entry_word, &matched)) {
    return;
  }
  const std::string tags = std::string(core::kPresentTenseTag) + std::string(core::kPersonTags[1]);
  Emit(WordClass::kVerb, form + ClassTags(lexeme) + tags, english, 0, lexeme.is_pronominal,
       /*is_voseo=*/true);
}

void EntryMaker::EmitCliticForms(const Lexeme& lexeme, const std::vector<std::string>& english,
                                 const std::string& entry_word_utf8) {
  // Only an entry whose first word is the verb can stand for a form of it.
  const std::optional<core::Text> entry_word = ExactCp437(entry_word_utf8);
  if (!entry_word || entry_word_utf8.find(' ') != std::string::npos) {
    return;
  }
  const std::string tags = ClassTags(lexeme);
  for (const Analysis& analysis : lexeme.clitic_forms) {
    const std::string spelling = LowerCaseUtf8(analysis.surface);
    const std::optional<core::Text> word = ExactCp437(spelling);
    const std::string form_tags = VerbFormTags(analysis);
    if (!word || form_tags.empty() || knows_(*word) ||
        !IsUsedImperative(analysis, lexeme.is_pronominal)) {
      continue;
    }
    core::Text matched;
    if (lexicon::MatchWordForm(*word, *entry_word, &matched)) {
      continue;  // the morphology finds it through the verb's own entry
    }
    // "dáselo": the data reads the "se" before another pronoun as le, but it is spelt se.
    std::vector<std::string> spelt = analysis.clitics;
    if (spelt.size() == 2 && (spelt[0] == "le" || spelt[0] == "les")) {
      spelt[0] = "se";
    }
    // A verb with "se" starts with its reflexive pronoun; so does an imperative whose first
    // pronoun is its own person's ("vete", "quédate"): nobody tells you to see you.
    const int person = ImperativePerson(analysis);
    const bool reflexive_first =
        lexeme.is_pronominal || (person > 0 && analysis.clitics[0] == kReflexives[person - 1]);
    if (CheckWords(spelling, spelling)) {
      Emit(WordClass::kVerb, spelling + tags + form_tags + CliticTagsOf(spelt),
           WithPronouns(english, analysis.clitics, reflexive_first), 0, lexeme.is_pronominal);
    }
  }
}

std::vector<std::string> EntryMaker::Lines() const {
  std::set<std::string> name_keys;
  for (const Made& made : made_) {
    if (made.word_class == WordClass::kProperNoun) {
      name_keys.insert(made.word);
    }
  }
  std::vector<const Made*> common;  // every class but the proper nouns, in class order
  std::vector<const Made*> names;
  std::vector<const Made*> after_names;
  for (WordClass word_class : kClassOrder) {
    for (bool first : {true, false}) {
      std::vector<const Made*> group;
      for (const Made& made : made_) {
        if (made.word_class == word_class && made.first_in_class == first) {
          if (made.is_voseo && name_keys.count(made.word) != 0) {
            after_names.push_back(&made);
          } else {
            group.push_back(&made);
          }
        }
      }
      // The engine reads every line whose key has the hash it looks up, through a cache of
      // one 1024-byte block; lines of one hash side by side are read in one go instead of one
      // block each. The sort is stable, so the lines of one key keep the order they were made.
      std::stable_sort(group.begin(), group.end(),
                       [](const Made* a, const Made* b) { return a->key_hash < b->key_hash; });
      std::vector<const Made*>& to = word_class == WordClass::kProperNoun ? names : common;
      to.insert(to.end(), group.begin(), group.end());
    }
  }
  if (sense_counts_ != nullptr && !sense_counts_->empty()) {
    // Among the lines of one key, the commoner English goes first ("siento": sentir, to feel,
    // before sentar, to seat; "saber", to know, before the noun, knowledge), by the same corpus
    // and the same rule as the senses of one line: the line the class order puts first keeps
    // its place unless another is more than three times as common.
    std::vector<std::pair<const Made*, long>> scored;
    std::set<int32_t> seen_keys;
    for (const Made* made : common) {
      std::string english = made->ranked_as;
      if (english.empty()) {
        english = made->line.substr(made->spanish_side.size() + 2);
        english = english.substr(0, english.find('/'));
      }
      long score = sense_counts_->SenseCount(english);
      if (seen_keys.insert(made->key_hash).second) {
        score *= kDefaultSenseWeight;
      }
      scored.emplace_back(made, score);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
      if (a.first->key_hash != b.first->key_hash) {
        return a.first->key_hash < b.first->key_hash;
      }
      return a.second > b.second;
    });
    for (size_t k = 0; k < scored.size(); ++k) {
      common[k] = scored[k].first;
    }
  }
  std::vector<std::string> lines;
  lines.reserve(made_.size());
  for (const std::vector<const Made*>* part : {&common, &names, &after_names}) {
    for (const Made* made : *part) {
      lines.push_back(made->line);
    }
  }
  return lines;
}

}  // namespace lordic
