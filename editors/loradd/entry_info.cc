#include "editors/loradd/entry_info.h"

#include <algorithm>

#include "platform/codepage.h"

namespace loradd {
namespace {

// The model verbs as the dictionary's code page 437 spells them (0x81 ü, 0xA1 í, 0xA4 ñ),
// in model number order from 02; converted to ANSI once, on first use.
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
    "ser", "situar", "ta\xA4" "er", "tener", "tocar", "torcer", "traer", "trocar",
    "valer", "vencer", "venir", "ver", "volver", "yacer",
};
// clang-format on

const std::vector<int> kGenderNumberControls = {107, 108, 109, 110, 111, 112};
const std::vector<int> kVerbControls = {113, 114, 115, 116, 117, 118, 119, 120};

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

void RemoveLeadingBlanks(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
}

}  // namespace

int WordClassOf(uint32_t info) {
  return static_cast<int>((info >> kWordClassShift) & 0xF);
}

int ConjugationModelOf(uint32_t info) {
  return static_cast<int>((info >> kConjugationModelShift) & 0x7F);
}

const std::vector<std::string>& WordClassTexts() {
  static const std::vector<std::string> texts = {
      "Adjective",          "Adverb", "Article",     "Conjuction", "Noun",        "Past participle",
      "Present participle", "Phrase", "Preposition", "Pronoun",    "Proper noun", "Verb",
  };
  return texts;
}

const std::vector<std::string>& ConjugationModelNames() {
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
  info |= static_cast<uint32_t>(class_valid ? state.WordClass : kPhrase) << kWordClassShift;
  return info;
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
  std::vector<int> both = kGenderNumberControls;
  both.insert(both.end(), kVerbControls.begin(), kVerbControls.end());
  return both;
}

int HeightControl(int word_class) {
  switch (GroupsFor(word_class)) {
    case AttributeGroups::kVerb:
      return 113;
    case AttributeGroups::kGenderNumber:
      return 107;
    case AttributeGroups::kNone:
      break;
  }
  return 2;
}

std::string FitToFileCodePage(std::string_view ansi, std::vector<std::string>* replaced) {
  std::string fitted;
  for (char c : ansi) {
    const std::string one(1, c);
    const std::string back = platform::codepage::OemToAnsi(platform::codepage::AnsiToOem(one));
    if (back != one) {
      const std::string note = "\"" + one + "\" as \"" + back + "\"";
      if (std::find(replaced->begin(), replaced->end(), note) == replaced->end()) {
        replaced->push_back(note);
      }
    }
    fitted += back;
  }
  return fitted;
}

DialogCheck CheckDialog(DialogState* state) {
  DialogCheck check;
  // The file's reader skips blanks before either text, so they could not come back.
  RemoveLeadingBlanks(state->Spanish);
  RemoveLeadingBlanks(state->English);
  std::vector<std::string> replaced;
  state->Spanish = FitToFileCodePage(state->Spanish, &replaced);
  state->English = FitToFileCodePage(state->English, &replaced);
  if (!replaced.empty()) {
    std::string list;
    for (const std::string& note : replaced) {
      list += (list.empty() ? "" : ", ") + note;
    }
    check.warnings.push_back(
        "The user dictionary's code page lacks some characters; they are "
        "saved as their nearest letters: " +
        list + ".");
  }
  auto refuse = [&check](std::string why) {
    check.accepted = false;
    check.refusal = std::move(why);
    return check;
  };
  const std::string& spanish = state->Spanish;
  if (spanish.empty()) {
    return refuse("Please type the Spanish word or phrase.");
  }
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
  if (HasControlCharacter(spanish)) {
    return refuse(
        "The Spanish text cannot contain a tab or a control character: it would end "
        "the line in the user dictionary.");
  }
  if (HasControlCharacter(state->English)) {
    return refuse(
        "The English text cannot contain a tab or a control character: it would end "
        "the line in the user dictionary.");
  }
  if (spanish.size() > kDialogTextLimit || state->English.size() > kDialogTextLimit) {
    return refuse("A text can hold at most 127 characters.");
  }
  return check;
}

}  // namespace loradd
