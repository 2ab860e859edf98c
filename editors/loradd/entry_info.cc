#include "editors/loradd/entry_info.h"

#include <cstring>

#include <algorithm>

#include "editors/common/text_check.h"
#include "platform/text/codepage.h"

namespace loradd {
namespace {

// The model verbs as the dictionary's code page 437 spells them (0x81 ü, 0xA1 í, 0xA4 ñ),
// in model number order from 02 ("\x65" is an "e" that must not join the hex digits before
// it); converted to ANSI once, on first use.
// clang-format off
const char* const kConjugationModelsOem[kConjugationModelCount] = {
    "adquirir", "agorar", "alzar", "andar", "arcaizar", "arg\x81ir", "asir", "avergonzar",
    "averiguar", "bendecir", "bru\xA4ir", "bullir", "caber", "caer", "colgar", "conocer",
    "construir", "contar", "dar", "decir", "deducir", "delinquir", "desosar", "discernir",
    "distinguir", "dormir", "empeller", "empezar", "enviar", "erguir", "erigir", "errar",
    "escoger", "esparcir", "estar", "forzar", "garantir", "haber", "hacer", "ir",
    "jugar", "leer", "lucir", "o\xA1r", "oler", "pagar", "pedir", "pensar",
    "perder", "placer", "plegar", "poder", "poner", "querer", "raer", "regir",
    "re\xA1r", "re\xA4ir", "reunir", "roer", "saber", "salir", "seguir", "sentir",
    "ser", "situar", "ta\xA4\x65r", "tener", "tocar", "torcer", "traer", "trocar",
    "valer", "vencer", "venir", "ver", "volver", "yacer",
};
// clang-format on

const std::vector<int> kGenderNumberControls = {107, 108, 109, 110, 111, 112};
const std::vector<int> kVerbControls = {113, 114, 115, 116, 117, 118, 119, 120};

}  // namespace

// Four bits can hold 0 to 15, so a word not built by GetInfo may give 12 or more. GroupsFor treats
// such a class as one without attributes, and GetInfo packs it as a phrase.
int WordClassOf(uint32_t info) {
  return static_cast<int>((info >> kWordClassShift) & 0xF);
}

int ConjugationModelOf(uint32_t info) {
  return static_cast<int>((info >> kConjugationModelShift) & 0x7F);
}

const std::vector<std::string>& WordClassTexts() {
  // The position is the class value, so the order must match WordClassValue: "Noun" is at 4, as
  // kNoun is.
  static const std::vector<std::string> texts = {
      "Adjective",          "Adverb", "Article",     "Conjuction", "Noun",        "Past participle",
      "Present participle", "Phrase", "Preposition", "Pronoun",    "Proper noun", "Verb",
  };
  return texts;
}

const std::vector<std::string>& ConjugationModelNames() {
  // The index is the model number less 2: "ir", model 41, is at 39. Callers may keep the
  // reference, as the list lives until the program ends.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> converted;
    for (const char* oem : kConjugationModelsOem) {
      converted.push_back(platform::codepage::OemToAnsi(oem));
    }
    return converted;
  }();
  return names;
}

uint32_t GetInfo(const DialogState& state) {
  uint32_t info = 0;
  const bool flags[] = {state.masculine, state.feminine,   state.singular,    state.plural,
                        state.reflexive, state.transitive, state.intransitive};
  for (int bit = 0; bit < 7; ++bit) {
    if (flags[bit]) {
      info |= 1u << bit;
    }
  }
  const bool model_valid =
      state.ConjugationModel >= 0 && state.ConjugationModel < kConjugationModelCount;
  if (state.Irregular && model_valid) {
    info |= kIrregular;
    info |= static_cast<uint32_t>(state.ConjugationModel) << kConjugationModelShift;
  }
  const bool class_valid = state.WordClass >= 0 && state.WordClass < kWordClassCount;
  const int word_class = class_valid ? state.WordClass : kPhrase;
  info |= static_cast<uint32_t>(word_class) << kWordClassShift;
  const std::vector<int> groups = InflectionsFor(word_class);
  if (std::find(groups.begin(), groups.end(), state.Inflection) != groups.end()) {
    info |= static_cast<uint32_t>(state.Inflection - kFirstInflection + 1) << kInflectionShift;
  }
  return info;
}

int InflectionOf(uint32_t info) {
  const int group = static_cast<int>((info >> kInflectionShift) & 0x7);
  return group >= 1 && group <= 4 ? kFirstInflection + group - 1 : 0;
}

std::vector<int> InflectionsFor(int word_class) {
  if (word_class == kNoun) {
    return {90, 91};
  }
  if (word_class == kAdjective) {
    return {92, 93};
  }
  return {};
}

int SuggestedInflection(std::string_view spanish, int word_class) {
  while (!spanish.empty() && spanish.back() == ' ') {
    spanish.remove_suffix(1);
  }
  if (spanish.empty()) {
    return 0;
  }
  // ANSI letters: the vowels with and without their accents.
  const auto is_vowel = [](unsigned char c) {
    return std::strchr("aeiou", c) != nullptr || c == 0xE1 || c == 0xE9 || c == 0xF3;
  };
  const unsigned char last = static_cast<unsigned char>(spanish.back());
  if (word_class == kNoun) {
    if (is_vowel(last)) {
      return 90;  // casa casas, café cafés
    }
    if (last == 's' || last == 'x' || last < 'a') {
      return 0;  // la crisis, el tórax: the same in the plural; not a small letter: unknown
    }
    return 91;  // árbol árboles, jabalí jabalíes
  }
  if (word_class == kAdjective) {
    if (last == 'o') {
      return 92;  // rojo roja rojos rojas
    }
    if (spanish.size() >= 2 && (spanish.ends_with("or") || spanish.ends_with("ol"))) {
      return 93;  // español española españoles españolas
    }
  }
  return 0;
}

std::vector<std::string> InflectionTexts(int word_class) {
  if (word_class == kNoun) {
    return {"None", "Plural in -s (90)", "Plural in -es (91)"};
  }
  if (word_class == kAdjective) {
    return {"None", "-o -a -os -as (92)", "+a +es +as (93)"};
  }
  return {"None"};
}

void SetInfo(uint32_t info, DialogState* state) {
  state->masculine = (info & kMasculine) != 0;
  state->feminine = (info & kFeminine) != 0;
  state->singular = (info & kSingular) != 0;
  state->plural = (info & kPlural) != 0;
  state->reflexive = (info & kReflexive) != 0;
  state->transitive = (info & kTransitive) != 0;
  state->intransitive = (info & kIntransitive) != 0;
  state->Irregular = (info & kIrregular) != 0;
  state->WordClass = WordClassOf(info);
  state->ConjugationModel = ConjugationModelOf(info);
  state->Inflection = InflectionOf(info);
}

AttributeGroups GroupsFor(int word_class) {
  switch (word_class) {
    case kVerb:
      return AttributeGroups::kVerb;
    case kAdjective:
    case kArticle:
    case kNoun:
    case kPronoun:
    case kProperNoun:
      return AttributeGroups::kGenderNumber;
    // A class of -1, from a combo box without a selection, also ends here and shows no attributes.
    default:
      return AttributeGroups::kNone;
  }
}

std::vector<int> ShownControls(int word_class) {
  switch (GroupsFor(word_class)) {
    case AttributeGroups::kVerb:
      return kVerbControls;
    case AttributeGroups::kGenderNumber:
      return kGenderNumberControls;
    case AttributeGroups::kNone:
      break;
  }
  return {};
}

std::vector<int> HiddenControls(int word_class) {
  switch (GroupsFor(word_class)) {
    case AttributeGroups::kVerb:
      return kGenderNumberControls;
    case AttributeGroups::kGenderNumber:
      return kVerbControls;
    case AttributeGroups::kNone:
      break;
  }
  // With no group shown, both must be hidden, or the boxes of the class chosen before would stay
  // on the screen.
  std::vector<int> both = kGenderNumberControls;
  both.insert(both.end(), kVerbControls.begin(), kVerbControls.end());
  return both;
}

int HeightControl(int word_class) {
  switch (GroupsFor(word_class)) {
    case AttributeGroups::kVerb:
      return 113;
    case AttributeGroups::kGenderNumber:
      // A noun or an adjective has the "Forms" box (121) below the groups.
      return InflectionsFor(word_class).empty() ? 107 : 121;
    case AttributeGroups::kNone:
      break;
  }
  return 2;
}

DialogCheck CheckDialog(DialogState* state) {
  DialogCheck check;
  // The file's reader skips blanks before either text, so they could not come back.
  common::RemoveLeadingBlanks(state->Spanish);
  common::RemoveLeadingBlanks(state->English);
  // Both texts add to one list, so they give a single warning between them.
  std::vector<std::string> replaced;
  state->Spanish = common::FitToFileCodePage(state->Spanish, &replaced);
  state->English = common::FitToFileCodePage(state->English, &replaced);
  if (!replaced.empty()) {
    check.warnings.push_back(common::ReplacementWarning(replaced));
  }
  // Returns a copy of `check` with the warnings already in it, so a refused OK still tells what
  // was replaced. The first reason found is the one reported.
  auto refuse = [&check](std::string why) {
    check.accepted = false;
    check.refusal = std::move(why);
    return check;
  };
  const std::string& spanish = state->Spanish;
  // The blanks are gone by now, so a text of blanks alone is refused here too.
  if (spanish.empty()) {
    return refuse("Please type the Spanish word or phrase.");
  }
  // The English text may hold commas, as in "house, home", because the first comma on the line has
  // already ended the Spanish text.
  if (spanish.find(',') != std::string::npos) {
    return refuse(
        "The Spanish text cannot contain a comma: in the user dictionary the first "
        "comma ends the Spanish text.");
  }
  if (spanish.find_first_of("{}") != std::string::npos) {
    return refuse(
        "The Spanish text cannot contain \"{\" or \"}\": in the user dictionary they "
        "mark the tags.");
  }
  if (common::HasControlCharacter(spanish)) {
    return refuse(
        "The Spanish text cannot contain a tab or a control character: it would end "
        "the line in the user dictionary.");
  }
  if (common::HasControlCharacter(state->English)) {
    return refuse(
        "The English text cannot contain a tab or a control character: it would end "
        "the line in the user dictionary.");
  }
  // The length is measured after tidying: 130 characters that begin with three blanks pass as 127.
  if (spanish.size() > kDialogTextLimit || state->English.size() > kDialogTextLimit) {
    return refuse("A text can hold at most 127 characters.");
  }
  return check;
}

}  // namespace loradd
