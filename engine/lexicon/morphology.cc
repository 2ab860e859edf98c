#include "engine/lexicon/morphology.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/conjugation/conjugation.h"
#include "engine/core/letters.h"
#include "engine/lexicon/entry_text.h"

namespace lexicon {
namespace {

// Code page 437 letters the rules below test.
using core::kAAcute;
using core::kEAcute;
using core::kIAcute;
using core::kOAcute;
using core::kUAcute;

// The pronoun endings in the order they are tried: single pronouns first, so that "se" alone is
// found before any "se" pair could be.
constexpr std::string_view kClitics[kCliticCount] = {
    "me",  "te",   "lo",   "la",   "le",   "se",    "nos",  "os",    "los",  "las",
    "les", "seme", "sete", "selo", "sela", "senos", "seos", "selos", "selas"};

// The letter each regular (model 1) finite form ends with, by tense code 1 to 10 and person 1 to
// 6, whatever the conjugation: two letters where -ar and -er/-ir differ, 0 for a second letter
// that is not needed, and {0, 0} for a form that does not exist. Persons 1 and 3 of the present
// subjunctive take only the -ar "e": the regular -er/-ir forms there ("coma", "viva") equal the
// imperatives and are recognised as those.
struct LastLetters {
  unsigned char first;
  unsigned char second;
};
// clang-format off
constexpr LastLetters kRegularLastLetter[10][6] = {
    {{'o', 0}, {'s', 0}, {'a', 'e'}, {'s', 0}, {'s', 0}, {'n', 0}},                 // present
    {{'a', 0}, {'s', 0}, {'a', 0},   {'s', 0}, {'s', 0}, {'n', 0}},                 // imperfect
    {{kEAcute, kIAcute}, {'e', 0}, {kOAcute, 0}, {'s', 0}, {'s', 0}, {'n', 0}},     // preterit
    {{kEAcute, 0}, {'s', 0}, {kAAcute, 0}, {'s', 0}, {'s', 0}, {'n', 0}},           // future
    {{'a', 0}, {'s', 0}, {'a', 0},   {'s', 0}, {'s', 0}, {'n', 0}},                 // conditional
    {{'e', 0}, {'s', 0}, {'e', 0},   {'s', 0}, {'s', 0}, {'n', 0}},                 // pres. subj.
    {{'a', 0}, {'s', 0}, {'a', 0},   {'s', 0}, {'s', 0}, {'n', 0}},                 // -ra subj.
    {{'e', 0}, {'s', 0}, {'e', 0},   {'s', 0}, {'s', 0}, {'n', 0}},                 // -se subj.
    {{0, 0},   {'a', 'e'}, {'a', 'e'}, {'s', 0}, {'d', 0}, {'n', 0}},               // aff. imp.
    {{0, 0},   {'s', 0}, {'a', 'e'}, {'s', 0}, {'s', 0}, {'n', 0}},                 // neg. imp.
};
// clang-format on

using core::kPersonTags;
using core::kTenseTags;

bool IsVerbModel(int model) {
  return model >= kFirstVerbModel && model <= kLastVerbModel;
}
bool IsNounModel(int model) {
  return model == kNounPluralSModel || model == kNounPluralEsModel;
}
bool IsAdjectiveModel(int model) {
  return model == kAdjectiveOAModel || model == kAdjectiveConsonantModel;
}

// The conjugator answers "-" for a form Spanish lacks and the empty text for a request it
// cannot serve; neither may take part in a comparison that adds letters to it, or a bare "s"
// or "me" would pass for a participle or a gerund.
bool IsRealForm(const Text& form) {
  return !form.empty() && form != "-";
}

// word == stem + ending, without building the concatenation.
bool IsStemPlusEnding(const Text& word, const Text& stem, std::string_view ending) {
  return word.size() == stem.size() + static_cast<int>(ending.size()) &&
         word.view().starts_with(stem.view()) && word.view().ends_with(ending);
}

Text WithTags(std::string_view first, const Text& second) {
  Text tags(first);
  tags += second;
  return tags;
}

// The gerund as it is written with a pronoun attached: "hablando" -> "hablándo",
// "comiendo" -> "comíendo". Other endings ("yendo") stay as they are.
Text AccentedGerund(const Text& gerund) {
  Text accented = gerund;
  if (accented.EndsWith("ando")) {
    accented[accented.size() - 4] = kAAcute;
  } else if (accented.EndsWith("iendo")) {
    accented[accented.size() - 5] = kIAcute;
  }
  return accented;
}

// The infinitive as it is written with a "se" pair attached: "hablar" -> "hablár".
Text AccentedInfinitive(const Text& infinitive) {
  Text accented = infinitive;
  if (accented.size() < 2) {
    return accented;
  }
  unsigned char& letter = accented[accented.size() - 2];
  switch (letter) {
    case 'a':
      letter = kAAcute;
      break;
    case 'e':
      letter = kEAcute;
      break;
    case 'i':
      letter = kIAcute;
      break;
    default:
      break;
  }
  return accented;
}

// The forms 1 to 62 of the verbs matched lately, as FormOf gives them, each generated when it is
// first compared. A key brings up the same lines each time its word recurs, so a text matches
// the same verbs over and over (a long novel about 1 400 of them), and a form costs far more to
// generate through the conjugator than to compare. The cache holds nothing but what FormOf
// would give again: the conjugator's table is the same built-in one at every load, and a verb
// cached while no table was loaded is generated again once one is. Ordinary memory, not the
// engine's counted heap.
constexpr int kCachedForms = kPastParticipleForm;
constexpr int kVerbCacheSlots = 1024;  // at most one verb per slot, placed by a hash

struct CachedVerb {
  int model = 0;  // 0: the slot holds no verb
  int table_rows = 0;
  std::string headword;
  uint64_t generated = 0;  // bit f - 1 set: form f is in `forms`
  uint16_t start[kCachedForms];
  uint8_t length[kCachedForms];
  std::string forms;  // the generated forms, one after the other
};

// The slot of (model, headword), emptied for it when it held another verb. Slots are made when
// first used, so that a short run does not pay for the whole cache.
CachedVerb& CachedVerbFor(int model, const Text& headword) {
  static std::vector<std::unique_ptr<CachedVerb>> cache(kVerbCacheSlots);
  const uint32_t hash =
      (static_cast<uint32_t>(KeyHash(headword.view())) ^ static_cast<uint32_t>(model) << 24) *
      0x9E3779B1u;
  std::unique_ptr<CachedVerb>& slot = cache[hash >> 22];  // the top 10 bits: 0 to 1023
  if (slot == nullptr) {
    slot = std::make_unique<CachedVerb>();
  }
  CachedVerb& verb = *slot;
  const int table_rows = conjugation::IrregularFormRowCount();
  if (verb.model != model || verb.table_rows != table_rows || verb.headword != headword.view()) {
    verb.model = model;
    verb.table_rows = table_rows;
    verb.headword.assign(headword.view());
    verb.generated = 0;
    verb.forms.clear();
  }
  return verb;
}

// FormOf(verb.model, form, headword) for forms 1 to 62; valid until the next call.
std::string_view CachedForm(CachedVerb& verb, int form, const Text& headword) {
  const uint64_t bit = uint64_t{1} << (form - 1);
  if ((verb.generated & bit) == 0) {
    const Text text = FormOf(verb.model, form, headword);
    verb.start[form - 1] = static_cast<uint16_t>(verb.forms.size());
    verb.length[form - 1] = static_cast<uint8_t>(text.size());
    verb.forms.append(text.view());
    verb.generated |= bit;
  }
  return std::string_view(verb.forms).substr(verb.start[form - 1], verb.length[form - 1]);
}

static_assert(kCachedForms <= 64 && kCachedForms * core::kMaxTextLength <= UINT16_MAX,
              "the generated bits and the form starts must hold every form");

bool MatchVerb(int model, const Text& word, const Text& headword, Text* tags) {
  // A sentence token "-" must not pass for a form the verb lacks.
  if (word == "-") {
    return false;
  }
  CachedVerb& verb = CachedVerbFor(model, headword);
  const unsigned char last = word.back();
  for (int form = 1; form <= kLastFiniteForm; ++form) {
    if (FormPossible(model, form, last) && CachedForm(verb, form, headword) == word.view()) {
      *tags = FormTags(model, form);
      return true;
    }
  }

  const Text gerund(CachedForm(verb, kGerundForm, headword));
  if (IsRealForm(gerund)) {
    if (word == gerund) {
      *tags = core::kPresentParticipleTag;
      return true;
    }
    const Text accented = AccentedGerund(gerund);
    if (word.view().starts_with(accented.view())) {
      for (std::string_view clitic : kClitics) {
        if (IsStemPlusEnding(word, accented, clitic)) {
          *tags = WithTags(core::kPresentParticipleTag, CliticTags(clitic));
          return true;
        }
      }
    }
  }

  const Text participle(CachedForm(verb, kPastParticipleForm, headword));
  if (IsRealForm(participle)) {
    Text feminine = participle;
    feminine[feminine.size() - 1] = 'a';
    if (word == participle) {
      *tags = core::kPastParticipleTag;
      return true;
    }
    if (IsStemPlusEnding(word, participle, "s")) {
      *tags = "{PAST PARTICIPLE}{PLURAL}";
      return true;
    }
    if (word == feminine) {
      *tags = "{PAST PARTICIPLE}{FEMININE}";
      return true;
    }
    if (IsStemPlusEnding(word, feminine, "s")) {
      *tags = "{PAST PARTICIPLE}{FEMININE}{PLURAL}";
      return true;
    }
  }

  if (word == headword) {
    *tags = core::kInfinitiveTag;
    return true;
  }
  if (word.view().starts_with(headword.view())) {
    for (int i = 0; i < kSingleCliticCount; ++i) {
      if (IsStemPlusEnding(word, headword, kClitics[i])) {
        *tags = WithTags(core::kInfinitiveTag, CliticTags(kClitics[i]));
        return true;
      }
    }
  }
  const Text accented = AccentedInfinitive(headword);
  if (!word.view().starts_with(accented.view())) {
    return false;
  }
  for (int i = kSingleCliticCount; i < kCliticCount; ++i) {
    if (IsStemPlusEnding(word, accented, kClitics[i])) {
      *tags = WithTags(core::kInfinitiveTag, CliticTags(kClitics[i]));
      return true;
    }
  }
  return false;
}

// The answers of MatchInflection lately given, one per slot placed by a hash. A text brings up
// the same lines for a word each time the word recurs, so the same few thousand questions are
// asked over and over (some 30 000 different ones in a long novel, against half a million
// asked), and a verb's answer can take a hundred comparisons. Like the form cache above, it holds
// only what asking again would give, for the same conjugation table. A slot is small and fixed
// (256 KB in all, no heap): a question whose word, headword and tags do not fit is not kept.
constexpr int kKnownMatchSlots = 4096;
constexpr size_t kKnownMatchBytes = 52;

struct KnownMatch {
  int32_t table_rows = 0;
  uint8_t model = 0;  // 0: the slot holds no answer
  bool is_match = false;
  uint8_t word_length = 0;
  uint8_t headword_length = 0;
  uint8_t tags_length = 0;
  char bytes[kKnownMatchBytes];  // the word, the headword and the tags, one after the other

  std::string_view word() const { return std::string_view(bytes, word_length); }
  std::string_view headword() const {
    return std::string_view(bytes + word_length, headword_length);
  }
  std::string_view tags() const {
    return std::string_view(bytes + word_length + headword_length, tags_length);
  }
};
static_assert(sizeof(KnownMatch) <= 64);

KnownMatch& KnownMatchSlot(int model, const Text& word, const Text& headword) {
  static std::vector<KnownMatch> slots(kKnownMatchSlots);
  const uint32_t hash =
      (static_cast<uint32_t>(KeyHash(word.view())) * 31u +
       static_cast<uint32_t>(KeyHash(headword.view())) + static_cast<uint32_t>(model)) *
      0x9E3779B1u;
  return slots[hash >> 20];  // the top 12 bits: 0 to 4095
}

bool IsKnown(const KnownMatch& known, int model, const Text& word, const Text& headword) {
  return known.model == model && known.table_rows == conjugation::IrregularFormRowCount() &&
         known.word() == word.view() && known.headword() == headword.view();
}

void Remember(KnownMatch& known, int model, const Text& word, const Text& headword, bool is_match,
              const Text& tags) {
  known.model = 0;
  const size_t size = static_cast<size_t>(word.size() + headword.size()) +
                      (is_match ? static_cast<size_t>(tags.size()) : 0);
  if (size > kKnownMatchBytes) {
    return;
  }
  known.table_rows = conjugation::IrregularFormRowCount();
  known.is_match = is_match;
  known.word_length = static_cast<uint8_t>(word.size());
  known.headword_length = static_cast<uint8_t>(headword.size());
  known.tags_length = static_cast<uint8_t>(is_match ? tags.size() : 0);
  char* to = std::copy_n(word.data(), word.size(), known.bytes);
  to = std::copy_n(headword.data(), headword.size(), to);
  if (is_match) {
    std::copy_n(tags.data(), tags.size(), to);
  }
  known.model = static_cast<uint8_t>(model);
}

bool MatchNounOrAdjective(int model, const Text& word, const Text& headword, Text* tags) {
  const int form_count = IsNounModel(model) ? 2 : 4;
  const unsigned char last = word.back();
  for (int form = 1; form <= form_count; ++form) {
    if (FormPossible(model, form, last) && FormOf(model, form, headword) == word) {
      *tags = FormTags(model, form);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string_view CliticEnding(int index) {
  return kClitics[index];
}

bool MatchWordForm(const Text& word, const Text& entry_word, Text* result) {
  const int brace = entry_word.Find('{');
  const int model = brace < 0 ? 0 : ModelNumber(entry_word);
  if (model == 0) {
    // Without a brace StripTags leaves the word as it is.
    if (StrippedEqualsIgnoringCase(entry_word.view(), word.view())) {
      *result = entry_word;
      return true;
    }
    return false;
  }
  // Most entries offered for a word start with another letter (the key is only a stem);
  // rejecting them here saves generating up to a hundred forms each.
  if (word.empty() || entry_word.empty() ||
      core::LowerChar(word.front()) != core::LowerChar(entry_word.front())) {
    return false;
  }
  Text tags;
  if (!MatchInflection(model, word, LowerCase(entry_word.Substr(0, brace)), &tags)) {
    return false;
  }
  *result = entry_word;
  *result += tags;
  return true;
}

bool MatchInflection(int model, const Text& word, const Text& headword, Text* tags) {
  if (word.empty()) {
    return false;
  }
  if (!IsVerbModel(model) && !IsNounModel(model) && !IsAdjectiveModel(model)) {
    return false;
  }
  KnownMatch& known = KnownMatchSlot(model, word, headword);
  if (IsKnown(known, model, word, headword)) {
    if (known.is_match) {
      *tags = Text(known.tags());
    }
    return known.is_match;
  }
  Text found;
  const bool is_match = IsVerbModel(model) ? MatchVerb(model, word, headword, &found)
                                           : MatchNounOrAdjective(model, word, headword, &found);
  Remember(known, model, word, headword, is_match, found);
  if (is_match) {
    *tags = found;
  }
  return is_match;
}

Text FormOf(int model, int form, const Text& headword) {
  if (headword.empty()) {
    return Text();
  }
  if (IsVerbModel(model)) {
    if (form >= 1 && form <= kLastFiniteForm) {
      return conjugation::ConjugateVerb(model, (form - 1) / 6 + 1, (form - 1) % 6 + 1, headword);
    }
    switch (form) {
      case kGerundForm:
        return conjugation::ConjugateVerb(model, conjugation::kPresentParticiple, 1, headword);
      case kPastParticipleForm:
        return conjugation::ConjugateVerb(model, conjugation::kPastParticiple, 1, headword);
      case kInfinitiveForm:
        return headword;
      default:
        return Text();
    }
  }
  switch (model) {
    case kNounPluralSModel:
      if (form == 1) {
        return headword;
      }
      return form == 2 ? headword + "s" : Text();
    case kNounPluralEsModel:
      if (form == 1) {
        return headword;
      }
      return form == 2 ? EsPlural(headword) : Text();
    case kAdjectiveOAModel: {
      if (form == 1) {
        return headword;
      }
      if (form == 2) {
        return headword + "s";
      }
      Text feminine = headword;
      feminine[feminine.size() - 1] = 'a';
      if (form == 3) {
        return feminine;
      }
      return form == 4 ? feminine + "s" : Text();
    }
    case kAdjectiveConsonantModel:
      switch (form) {
        case 1:
          return headword;
        case 2:
          return EsPlural(headword);
        case 3:
          return headword + "a";
        case 4:
          return headword + "as";
        default:
          return Text();
      }
    default:
      return Text();
  }
}

bool FormPossible(int model, int form, unsigned char last_letter) {
  if (model == kFirstVerbModel) {
    if (form >= 1 && form <= kLastFiniteForm) {
      const LastLetters& letters = kRegularLastLetter[(form - 1) / 6][(form - 1) % 6];
      return letters.first != 0 && (last_letter == letters.first || last_letter == letters.second);
    }
    switch (form) {
      case kGerundForm:
      case kPastParticipleForm:
        return last_letter == 'o';
      case kInfinitiveForm:
        return last_letter == 'r';
      default:
        return false;
    }
  }
  if (IsNounModel(model)) {
    return form == 2 ? last_letter == 's' : form == 1;
  }
  if (IsAdjectiveModel(model)) {
    switch (form) {
      case 1:
        return true;
      case 2:
      case 4:
        return last_letter == 's';
      case 3:
        return last_letter == 'a';
      default:
        return false;
    }
  }
  return true;
}

Text FormTags(int model, int form) {
  if (IsVerbModel(model)) {
    if (form >= 1 && form <= kLastFiniteForm) {
      return WithTags(kTenseTags[(form - 1) / 6], Text(kPersonTags[(form - 1) % 6]));
    }
    switch (form) {
      case kGerundForm:
        return core::kPresentParticipleTag;
      case kPastParticipleForm:
        return core::kPastParticipleTag;
      case kInfinitiveForm:
        return core::kInfinitiveTag;
      default:
        return Text();
    }
  }
  if (IsNounModel(model)) {
    return form == 2 ? Text("{PLURAL}{CHANGE}") : Text();
  }
  if (IsAdjectiveModel(model)) {
    switch (form) {
      case 1:
        return "{MASCULINE}";
      case 2:
        return "{MASCULINE}{PLURAL}{CHANGE}";
      case 3:
        return "{FEMININE}";
      case 4:
        return "{FEMININE}{PLURAL}{CHANGE}";
      default:
        return Text();
    }
  }
  return Text();
}

Text EsPlural(const Text& headword) {
  Text plural = headword;
  if (plural.empty()) {
    return plural + "es";
  }
  const int last_index = plural.size() - 1;
  const unsigned char last = plural[last_index];
  const unsigned char before = last_index > 0 ? plural[last_index - 1] : 0;
  if (last == 's' && before == kIAcute) {
    // "país" -> "países": the stress stays where the accent puts it.
  } else if ((last == 'n' || last == 's') &&
             (before == kAAcute || before == kEAcute || before == kIAcute || before == kOAcute ||
              before == kUAcute)) {
    // The added syllable moves the stress so that the written accent is no longer needed.
    unsigned char& vowel = plural[last_index - 1];
    switch (vowel) {
      case kAAcute:
        vowel = 'a';
        break;
      case kEAcute:
        vowel = 'e';
        break;
      case kIAcute:
        vowel = 'i';
        break;
      case kOAcute:
        vowel = 'o';
        break;
      default:
        vowel = 'u';
        break;
    }
  } else if (last == 'z') {
    plural[last_index] = 'c';
  }
  return plural + "es";
}

std::vector<Text> RecognisedForms(const Text& entry_word) {
  std::vector<Text> forms;
  const int brace = entry_word.Find('{');
  const int model = brace < 0 ? 0 : ModelNumber(entry_word);
  if (model == 0) {
    forms.push_back(LowerCase(StripTags(entry_word)));
    return forms;
  }
  const Text headword = LowerCase(entry_word.Substr(0, brace));
  const unsigned char first_letter = core::LowerChar(entry_word.front());
  const auto add = [&forms, first_letter](const Text& form) {
    if (IsRealForm(form) && form.front() == first_letter &&
        std::find(forms.begin(), forms.end(), form) == forms.end()) {
      forms.push_back(form);
    }
  };
  const auto add_filtered = [&add, model, &headword](int form) {
    const Text text = FormOf(model, form, headword);
    if (IsRealForm(text) && FormPossible(model, form, text.back())) {
      add(text);
    }
  };

  if (IsNounModel(model) || IsAdjectiveModel(model)) {
    for (int form = 1; form <= (IsNounModel(model) ? 2 : 4); ++form) {
      // Not add_filtered: "-" marks a missing form only for verbs, while here it is the
      // headword "-" itself, which MatchWordForm accepts (a fuzzed entry "-{NOUN}{91}").
      const Text text = FormOf(model, form, headword);
      if (!text.empty() && FormPossible(model, form, text.back()) && text.front() == first_letter &&
          std::find(forms.begin(), forms.end(), text) == forms.end()) {
        forms.push_back(text);
      }
    }
    return forms;
  }
  if (!IsVerbModel(model)) {
    return forms;
  }
  for (int form = 1; form <= kLastFiniteForm; ++form) {
    add_filtered(form);
  }
  const Text gerund = FormOf(model, kGerundForm, headword);
  if (IsRealForm(gerund)) {
    add(gerund);
    const Text accented = AccentedGerund(gerund);
    for (std::string_view clitic : kClitics) {
      add(accented + clitic);
    }
  }
  const Text participle = FormOf(model, kPastParticipleForm, headword);
  if (IsRealForm(participle)) {
    Text feminine = participle;
    feminine[feminine.size() - 1] = 'a';
    add(participle);
    add(participle + "s");
    add(feminine);
    add(feminine + "s");
  }
  add(headword);
  for (int i = 0; i < kSingleCliticCount; ++i) {
    add(headword + kClitics[i]);
  }
  const Text accented = AccentedInfinitive(headword);
  for (int i = kSingleCliticCount; i < kCliticCount; ++i) {
    add(accented + kClitics[i]);
  }
  return forms;
}

Text CliticTags(std::string_view ending) {
  Text tags;
  if (ending.size() > 2 && ending.starts_with("se")) {
    tags = "{SE}";
    ending.remove_prefix(2);
  }
  tags += '{';
  tags += UpperCase(Text(ending));
  tags += '}';
  return tags;
}

}  // namespace lexicon
