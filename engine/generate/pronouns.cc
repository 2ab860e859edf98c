#include "engine/generate/pronouns.h"

#include <span>
#include <string_view>

#include "engine/core/cp437_literal.h"

using core::operator""_cp437;

namespace generate {
namespace {

// A hex escape swallows any hex digits after it. "\x82l" works because l is not one; before a
// letter from a to f the literal would have to be split.
struct CodedWord {
  const char* word;  // code page 437: 0x82 é, 0xA1 í, 0xA3 ú
  PronounCode code;
};

// Each recogniser's words in the order they are compared; the first equal word decides.
// clang-format off
constexpr CodedWord kSubjectWords[] = {
    {"yo", 1}, {"tú"_cp437, 2}, {"él"_cp437, 3}, {"ella", 4}, {"ello", 5}, {"usted", 6},
    {"nosotros", 7}, {"nosotras", 8}, {"vosotros", 9}, {"vosotras", 10}, {"ellos", 11},
    {"ellas", 12}, {"ustedes", 13},
};
constexpr CodedWord kReflexiveWords[] = {
    {"me", 14}, {"te", 15}, {"se", 16}, {"nos", 17}, {"os", 18},
};
constexpr CodedWord kIndirectWords[] = {
    {"me", 14}, {"te", 15}, {"le", 19}, {"nos", 17}, {"os", 18}, {"les", 20}, {"se", 16},
};
constexpr CodedWord kDirectWords[] = {
    {"me", 14}, {"te", 15}, {"le", 19}, {"lo", 21}, {"la", 22}, {"nos", 17}, {"os", 18},
    {"los", 23}, {"las", 24},
};
constexpr CodedWord kPrepositionalWords[] = {
    {"mí"_cp437, 25}, {"tí"_cp437, 26}, {"él"_cp437, 3}, {"ella", 4}, {"ello", 5}, {"usted", 6},
    {"nosotros", 7}, {"nosotras", 8}, {"vosotros", 9}, {"vosotras", 10}, {"ellos", 11},
    {"ellas", 12}, {"ustedes", 13},
};
// clang-format on

PronounCode Recognise(std::span<const CodedWord> words, const Text& word) {
  for (const CodedWord& entry : words) {
    if (word == entry.word) {
      return entry.code;
    }
  }
  return kNoPronoun;
}

}  // namespace

PronounCode SubjectPronounCode(const Text& word) {
  return Recognise(kSubjectWords, word);
}
PronounCode ReflexivePronounCode(const Text& word) {
  return Recognise(kReflexiveWords, word);
}
PronounCode IndirectPronounCode(const Text& word) {
  return Recognise(kIndirectWords, word);
}
PronounCode DirectPronounCode(const Text& word) {
  return Recognise(kDirectWords, word);
}
PronounCode PrepositionalPronounCode(const Text& word) {
  return Recognise(kPrepositionalWords, word);
}

// Persons 1 to 3 are singular, 4 to 6 plural. "Usted" (6) and "ustedes" (13) count as third
// person, 3 and 6, because their verbs take those forms.
PersonNumber SubjectPersonNumber(PronounCode subject_code) {
  switch (subject_code) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
    case 4:
    case 5:
    case 6:
      return 3;
    case 7:
    case 8:
      return 4;
    case 9:
    case 10:
      return 5;
    case 11:
    case 12:
    case 13:
      return 6;
    default:
      return kNoPerson;
  }
}

Text SubjectPronounEnglish(PronounCode subject_code) {
  switch (subject_code) {
    case 1:
      return "I";
    case 2:
    case 6:
    case 9:
    case 10:
    case 13:
      return "you";
    case 3:
      return "he/it";
    case 4:
      return "she/it";
    case 5:
      return "it";
    case 7:
    case 8:
      return "we";
    case 11:
    case 12:
      return "they";
    default:
      return Text();
  }
}

// For a verb without a written subject: person 3 gives every reading, "he/she/it/you", where the
// code for "ella" gives just "she/it".
Text PersonPronounEnglish(PersonNumber person) {
  switch (person) {
    case 1:
      return "I";
    case 2:
    case 5:
      return "you";
    case 3:
      return "he/she/it/you";
    case 4:
      return "we";
    case 6:
      return "they/you";
    default:
      return Text();
  }
}

Text DirectObjectEnglish(PronounCode direct_code) {
  switch (direct_code) {
    case 14:
      return "me";
    case 15:
    case 18:
      return "you";
    case 17:
      return "us";
    case 19:
      return "him";
    case 21:
      return "him/you/it";
    case 22:
      return "her/you/it";
    case 23:
    case 24:
      return "them/you";
    default:
      return Text();
  }
}

Text IndirectObjectEnglish(PronounCode indirect_code) {
  switch (indirect_code) {
    case 14:
      return "to me";
    case 15:
    case 18:
      return "to you";
    case 16:
      // "Se" can stand for "le" or "les", so this joins the readings of codes 19 and 20.
      return "to him/her/it/you/them";
    case 17:
      return "to us";
    case 19:
      return "to him/her/it/you";
    case 20:
      return "to them/you";
    default:
      return Text();
  }
}

Text ReflexiveEnglish(PronounCode reflexive_code, PersonNumber subject_person) {
  switch (reflexive_code) {
    case 14:
      return "myself";
    case 15:
      return "yourself";
    // "Se" alone does not show number, so the subject decides: "ella" (4) is person 3 and gets the
    // singular forms. With any other person, kNoPerson included, both sets are offered.
    case 16:
      if (subject_person == 3) {
        return "himself/herself/itself/yourself";
      }
      if (subject_person == 6) {
        return "themselves/yourselves";
      }
      return "himself/herself/itself/yourself/themselves/yourselves";
    case 17:
      return "ourselves";
    case 18:
      return "yourselves";
    default:
      return Text();
  }
}

// Replaces the first placeholder only; a phrase without one is left as it is. With "to wash
// onesself" and "myself", the match is at 8, so the result is "to wash " + "myself" + the rest
// from 16. An empty reflexive just removes the placeholder and leaves the blank before it.
void InsertReflexive(Text& phrase, const Text& reflexive) {
  constexpr std::string_view kPlaceholder = "onesself";
  const int at = phrase.Find(kPlaceholder);
  if (at < 0) {
    return;
  }
  phrase =
      phrase.Substr(0, at) + reflexive + phrase.Substr(at + static_cast<int>(kPlaceholder.size()));
}

}  // namespace generate
