// The attributes of a Spanish-to-English user-dictionary entry: the `info` word, the state the
// edit dialog shows and changes, the lists of its two combo boxes, which groups of boxes it
// shows for a class, and what it refuses on OK.
//
// `info` bits: 0 masculine, 1 feminine, 2 singular, 3 plural, 4 reflexive, 5 transitive,
// 6 intransitive, 7 `Irregular`, 8-11 `WordClass` (0 to 11), 12-18 `ConjugationModel` (0 to
// 77, the model number written in the file less 2), 19-21 the noun or adjective inflection
// group (0 none, 1 to 4: the groups 90 to 93), 22-31 zero.
#ifndef EDITORS_LORADD_ENTRY_INFO_H_
#define EDITORS_LORADD_ENTRY_INFO_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace loradd {

inline constexpr uint32_t kMasculine = 1u << 0;
inline constexpr uint32_t kFeminine = 1u << 1;
inline constexpr uint32_t kSingular = 1u << 2;
inline constexpr uint32_t kPlural = 1u << 3;
inline constexpr uint32_t kReflexive = 1u << 4;
inline constexpr uint32_t kTransitive = 1u << 5;
inline constexpr uint32_t kIntransitive = 1u << 6;
inline constexpr uint32_t kIrregular = 1u << 7;
inline constexpr int kWordClassShift = 8;
inline constexpr int kConjugationModelShift = 12;
inline constexpr int kInflectionShift = 19;
// The inflection groups of nouns (90 plural in -s, 91 plural in -es) and adjectives (92 -o/-a,
// 93 a consonant with -a for the feminine) that the engine's morphology uses.
inline constexpr int kFirstInflection = 90;
inline constexpr int kLastInflection = 93;

// Word classes, in the order of the "Class" combo box.
enum WordClassValue : int {
  kAdjective = 0,
  kAdverb = 1,
  kArticle = 2,
  kConjunction = 3,
  kNoun = 4,
  kPastParticiple = 5,
  kPresentParticiple = 6,
  kPhrase = 7,
  kPreposition = 8,
  kPronoun = 9,
  kProperNoun = 10,
  kVerb = 11,
};
inline constexpr int kWordClassCount = 12;
// Models 02 to 79: index 0 is model number 02.
inline constexpr int kConjugationModelCount = 78;

int WordClassOf(uint32_t info);
int ConjugationModelOf(uint32_t info);
// The inflection group of `info` (90 to 93), or 0 for none.
int InflectionOf(uint32_t info);
// The groups a class may have: 90 and 91 for a noun, 92 and 93 for an adjective, none else.
std::vector<int> InflectionsFor(int word_class);
// The regular group the ending of `spanish` (its last word) suggests for a new entry of the
// class: a noun ending in a vowel 90, in another consonant than s or x 91; an adjective in -o
// 92, in -or or -ol 93; 0 when none fits (an invariable noun, "grande", "feliz").
int SuggestedInflection(std::string_view spanish, int word_class);
// The texts of the "Forms" combo box for a class: "None", then one per group.
std::vector<std::string> InflectionTexts(int word_class);

// The combo box texts (ANSI), in index order: the classes ("Conjuction" is spelt as users know
// it) and the model verbs of the conjugation models 02 to 79.
const std::vector<std::string>& WordClassTexts();
const std::vector<std::string>& ConjugationModelNames();

// The edit dialog's state. The texts are ANSI, at most kDialogTextLimit characters each.
struct DialogState {
  std::string Spanish;
  std::string English;
  int WordClass = kPhrase;
  bool masculine = false;
  bool feminine = false;
  bool singular = false;
  bool plural = false;
  bool reflexive = false;
  bool transitive = false;
  bool intransitive = false;
  bool Irregular = false;
  int ConjugationModel = 0;
  int Inflection = 0;  // 90 to 93, 0 for none
  bool operator==(const DialogState&) const = default;
};

inline constexpr int kDialogTextLimit = 127;

// Packs the dialog's attributes. A class outside 0 to 11 (a combo box without a selection)
// counts as a phrase, and a model outside 0 to 77 as a regular verb, so that no value out of
// its field ever reaches the file.
uint32_t GetInfo(const DialogState& state);
// Unpacks `info` into the attributes of `*state`; its texts are left alone.
void SetInfo(uint32_t info, DialogState* state);

// The groups of boxes the dialog shows for a class. They share one place, so one set at most.
enum class AttributeGroups {
  kNone,          // adverb, conjunction, participles, phrase, preposition
  kGenderNumber,  // 107-112: adjective, article, noun, pronoun, proper noun
  kVerb,          // 113-120: verb
};
AttributeGroups GroupsFor(int word_class);
// The dialog's control ids shown and hidden for a class.
std::vector<int> ShownControls(int word_class);
std::vector<int> HiddenControls(int word_class);
// The control whose bottom, 8 pixels lower, is the dialog's bottom: the "Forms" box (121) of a
// noun or an adjective, the "Gender" group box (107) of the other classes with a gender, the
// "Type" group box (113) or the "Cancel" button (2).
int HeightControl(int word_class);

// The dialog's check on OK. The texts are tidied in place first (leading blanks removed,
// characters that code page 437 lacks replaced by their nearest letter); then a text that
// would break the file refuses the OK with `refusal`, saying why. `warnings` say what was
// replaced.
struct DialogCheck {
  bool accepted = true;
  std::string refusal;
  std::vector<std::string> warnings;
};
DialogCheck CheckDialog(DialogState* state);

}  // namespace loradd

#endif  // EDITORS_LORADD_ENTRY_INFO_H_
