// The engine's one vocabulary: the tag texts that entries carry and the phases test, and the
// numbers that name Spanish verb forms. Three numberings meet here and must never be mixed:
//
//   - tense codes 1 to 12, the conjugator's (engine/conjugation/conjugation.h): plain ints, as
//     its tables are indexed by them;
//   - verb form numbers 1 to 63, the morphology's and the dictionary tool's: form 6 x (tense
//     code - 1) + person for the ten finite tenses (1 to 60), then the gerund, the past
//     participle and the infinitive;
//   - `TenseTag`, which tense tag a generated verb carries (its own order, the imperatives and
//     participles swapped against the tense codes): a typed enum, so that no tense code can be
//     taken for one.
//
// Tags are tested by containment only (Contains). "FORTH" is the spelling every phase tests for.
#ifndef ENGINE_CORE_VOCABULARY_H_
#define ENGINE_CORE_VOCABULARY_H_

#include <cstdint>
#include <string_view>

namespace core {

// Verb form numbers.
inline constexpr int kLastFiniteForm = 60;
inline constexpr int kGerundForm = 61;
inline constexpr int kPastParticipleForm = 62;
inline constexpr int kInfinitiveForm = 63;

// Tag texts of the verb forms.
inline constexpr std::string_view kPresentTenseTag = "{PRESENT TENSE}";
inline constexpr std::string_view kImperfectTenseTag = "{IMPERFECT TENSE}";
inline constexpr std::string_view kPreteritTenseTag = "{PRETERIT TENSE}";
inline constexpr std::string_view kFutureTenseTag = "{FUTURE TENSE}";
inline constexpr std::string_view kConditionalTenseTag = "{CONDITIONAL TENSE}";
inline constexpr std::string_view kPresentSubjunctiveTag = "{PRESENT SUBJUNCTIVE TENSE}";
inline constexpr std::string_view kImperfectSubjunctiveTag = "{IMPERFECT SUBJUNCTIVE TENSE}";
inline constexpr std::string_view kAffirmativeImperativeTag = "{AFFIRMATIVE IMPERATIVE}";
inline constexpr std::string_view kNegativeImperativeTag = "{NEGATIVE IMPERATIVE}";
inline constexpr std::string_view kPresentParticipleTag = "{PRESENT PARTICIPLE}";
inline constexpr std::string_view kPastParticipleTag = "{PAST PARTICIPLE}";
inline constexpr std::string_view kInfinitiveTag = "{INFINITIVE}";

// The tense tag of each finite tense code 1 to 10, at index code - 1; both imperfect
// subjunctives carry the same tag.
inline constexpr std::string_view kTenseTags[10] = {
    kPresentTenseTag,         kImperfectTenseTag,       kPreteritTenseTag,
    kFutureTenseTag,          kConditionalTenseTag,     kPresentSubjunctiveTag,
    kImperfectSubjunctiveTag, kImperfectSubjunctiveTag, kAffirmativeImperativeTag,
    kNegativeImperativeTag,
};

// The person tags 1 to 6, at index person - 1.
inline constexpr std::string_view kPersonTags[6] = {
    "{FIRST PERSON}", "{SECOND PERSON}", "{THIRD PERSON}",
    "{FORTH PERSON}", "{FIFTH PERSON}",  "{SIXTH PERSON}",
};

// Which tense tag a verb slot carries, as English generation reads it.
enum class TenseTag : int16_t {
  kNone = -1,
  kPresent = 1,
  kImperfect = 2,
  kPreterit = 3,
  kFuture = 4,
  kConditional = 5,
  kPresentSubjunctive = 6,
  kImperfectSubjunctive = 7,
  kAffirmativeImperative = 8,
  kNegativeImperative = 9,
  kPresentParticiple = 10,
  kPastParticiple = 11,
  kInfinitive = 12,
};

}  // namespace core

#endif  // ENGINE_CORE_VOCABULARY_H_
