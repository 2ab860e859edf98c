// Turns the English-to-Spanish data's words and their Spanish equivalents into dictionary
// entries as the editor would make them: one entry per English text, whose classification is
// the one that covers most of the parts of speech the data gives that text (noun, verb,
// adjective, adverb, preposition), its composite Spanish text the data's first equivalent of
// each part, its Spanish field and code fields encoded from that (formats/spanish_field.h):
// the noun's gender and singular number, the adjective's ending class, the part of speech of a
// one-part classification, "always first letter" for a Spanish word spelt with a capital.
//
// Left out, with the reason in the report: English or Spanish that code page 437 cannot spell
// exactly, texts too long for the change record's fields, words without a Spanish equivalent.
// Texts are UTF-8.
#ifndef TOOLS_MIVDIC_IMPORT_ENTRIES_H_
#define TOOLS_MIVDIC_IMPORT_ENTRIES_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "updater/entry_string.h"

namespace mivdic {

// One Spanish equivalent of an English word for one part of speech.
struct Equivalent {
  int part = 0;               // a part-of-speech bit (change_file::kNounBit, ...)
  std::string spanish;        // the lemma, UTF-8
  std::string gender;         // nouns: "m", "f", or "" when unknown or both
  int adjective_ending = 12;  // adjectives: the ending class 0 to 11, 12 for none
};

// The first Spanish equivalent of a bilingual lookup's answer to one unit
// ("^cat<n><sg>/gato<n><GD><sg>/...$"): its lemma without tags and "#", and its tags; nothing
// when the lookup did not know the word ("@...").
struct Answer {
  std::string lemma;
  std::vector<std::string> tags;
};
bool ParseBilingualAnswer(std::string_view unit, Answer* answer);
// The units of a lookup's whole output, one per line.
std::vector<std::string_view> BilingualUnits(std::string_view output);

// The adjective ending class (0 to 11) whose endings the four forms show, or 12 when none does:
// masculine plural, masculine singular (the lemma), feminine plural, feminine singular.
int AdjectiveEndingOf(std::string_view masculine_plural, std::string_view masculine_singular,
                      std::string_view feminine_plural, std::string_view feminine_singular);

struct LeftOut {
  std::string reason;
  std::string english;
  std::string detail;
};

class EntryCollector {
 public:
  // Adds an equivalent of `english`; the first one of each part of speech counts.
  void Add(std::string_view english, const Equivalent& equivalent);
  // The entries, in key order, and what was left out.
  std::vector<updater::Entry> Entries();
  const std::vector<LeftOut>& left_out() const { return left_out_; }

 private:
  struct Word {
    std::string english_utf8;
    std::map<int, Equivalent> by_part;
  };
  std::map<std::string, Word> words_;  // by English text in code page 437, upper case
  std::vector<LeftOut> left_out_;
};

}  // namespace mivdic

#endif  // TOOLS_MIVDIC_IMPORT_ENTRIES_H_
