// The English-to-Spanish main dictionary as the programs around it know it: the names of its two
// files, and the sizes of an entry's three fields, which the change record's fields share so that
// every record fits the dictionary as it is. The editor, the update utility and mivdic take them
// from here; the keyed file itself is updater/main_dictionary.h, the entry string
// updater/entry_string.h. See docs/english-spanish-dictionary.md.
#ifndef FORMATS_ENGLISH_SPANISH_DICTIONARY_H_
#define FORMATS_ENGLISH_SPANISH_DICTIONARY_H_

#include <cstddef>

namespace formats::english_spanish {

// Found in any case, as every file of a dictionary folder is.
inline constexpr char kDataFileName[] = "BREVODIC.DAT";
inline constexpr char kIndexFileName[] = "BREVODIC.NDX";

// The English text, upper case; the encoded Spanish field; the one-byte code fields.
inline constexpr size_t kEnglishFieldBytes = 45;
inline constexpr size_t kSpanishFieldBytes = 50;
inline constexpr size_t kCodeCount = 16;

}  // namespace formats::english_spanish

#endif  // FORMATS_ENGLISH_SPANISH_DICTIONARY_H_
