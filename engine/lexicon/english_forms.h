// English word forms that the engine's own rules would get wrong, as the dictionary build found
// them in the English data ("lordic english-forms"): plurals ("monarch" -> "monarchs", not
// "monarches"; "politics" stays), the past and past participle of verbs the irregular tables
// lack ("foresee" -> "foresaw", "foreseen"), and the words English writes with a capital. The
// table is one file beside the main dictionary, kEnglishFormsFile, one form a line:
//
//   KIND WORD FORM      KIND: "P" plural, "D" past, "N" past participle, "C" the word as
//                       English writes it, with its capital ("byzantine" -> "Byzantine",
//                       "muslim" -> "Muslim": nationalities, religions); code page 437
//
// Lines that are empty, start with "#" or do not have three fields are skipped. The table is
// process-wide, like the dictionaries; without a file it is empty and every lookup misses.
#ifndef ENGINE_LEXICON_ENGLISH_FORMS_H_
#define ENGINE_LEXICON_ENGLISH_FORMS_H_

#include <string_view>

#include "engine/core/text.h"

namespace lexicon {

inline constexpr std::string_view kEnglishFormsFile = "LORENG.TXT";

enum class EnglishFormKind : char {
  kPlural = 'P',
  kPast = 'D',
  kPastParticiple = 'N',
  kCapitalised = 'C',
};

// Replaces the table by the forms in `bytes` (the file's content); returns how many it holds.
int SetEnglishForms(std::string_view bytes);

// Reads the table from kEnglishFormsFile in `directory` (a DOS directory setting ending in a
// separator, as the main dictionary's); a missing or unreadable file leaves the table empty.
void LoadEnglishForms(std::string_view directory);

void ClearEnglishForms();

// The form of `word` (lower case, as the table holds it), or the empty text.
core::Text FindEnglishForm(EnglishFormKind kind, std::string_view word);

}  // namespace lexicon

#endif  // ENGINE_LEXICON_ENGLISH_FORMS_H_
