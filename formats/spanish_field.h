// How an English-to-Spanish entry becomes the fields of a change record and of the main
// dictionary's entry: the encoded Spanish field and the code fields that its classification,
// gender, number and capitalization give. The editor's state is numbered as its combo boxes
// list it: classifications 0 to 12, adjective endings 0 to 12 (12: none), gender 0 masculine,
// 1 feminine, 2 none, number 0 singular, 1 plural, 2 none, capitalization 0 whole word,
// 1 always first letter, 2 first letter if noun, 3 none. See docs/change-file.md.
#ifndef FORMATS_SPANISH_FIELD_H_
#define FORMATS_SPANISH_FIELD_H_

#include <string>
#include <string_view>

namespace change_file {

// Parts of speech by bit value; a classification's mask is a sum of them, and the pieces of a
// composite Spanish text go to its parts in this order.
inline constexpr int kNounBit = 1;
inline constexpr int kProperNounBit = 2;
inline constexpr int kVerbBit = 4;
inline constexpr int kAdjectiveBit = 8;
inline constexpr int kAdverbBit = 16;
inline constexpr int kPronounBit = 32;
inline constexpr int kPrepositionBit = 64;

inline constexpr int kClassificationCount = 13;
inline constexpr int kNoAdjectiveEnding = 12;

struct Classification {
  const char* text;  // as the editor lists it
  int mask;          // the parts of speech it covers
  char pao;          // its part-of-speech code, a blank when it covers several
};
// clang-format off
inline constexpr Classification kClassifications[kClassificationCount] = {
    {"Noun", 3, ' '},
    {"Noun and Verb", 7, ' '},
    {"Noun and Adj.", 11, ' '},
    {"Noun, Adj., and Verb", 15, ' '},
    {"Noun, Adj., Verb, and Adv.", 31, ' '},
    {"Verb", 4, 'V'},
    {"Adj.", 8, 'A'},
    {"Adj. and Adv.", 24, ' '},
    {"Adj., Verb", 12, ' '},
    {"Adj., Verb and Adv.", 28, ' '},
    {"Adv.", 16, 'D'},
    {"Pronoun", 32, 'N'},
    {"Preposition", 64, 'P'},
};
// clang-format on

// The code of each adjective ending class 0 to 11 (class 12, none, has no code).
inline constexpr char kAdjectiveEndingCodes[] = "124567MOSTUZ";

// The encoded Spanish field of a composite Spanish text (pieces joined by "/", already in code
// page 437 with a to z upper-cased) under `classification` (0 to 12; another value covers no
// part of speech) and `adjective_ending` (0 to 12): "<" proper noun ">" when there is a proper
// noun piece, the root (the longest common beginning of the other pieces), and with more than
// one piece "/" and each piece's marker ("s" noun, "a" adjective with "=" and its ending code,
// "g" verb, "d" adverb, "n" pronoun) followed by the rest after the root; with one piece, an
// adjective's "=" and ending code. Cut to 50 bytes (`*was_cut` says whether it was).
std::string EncodeSpanishField(int classification, std::string_view composite,
                               int adjective_ending, bool* was_cut = nullptr);

// The one-byte code fields: a blank for none or a value out of range.
char GenderCode(int gender);                  // "M", "F"
char NumberCode(int number);                  // "S", "P"
char CapitalizationCode(int capitalization);  // "T", "M", "S"
char PartOfSpeechCode(int classification);    // the classification's `pao`

}  // namespace change_file

#endif  // FORMATS_SPANISH_FIELD_H_
