// The attributes of an English-to-Spanish user-dictionary entry: the `info` word, the lists of
// the edit dialog's combo boxes, and which Spanish boxes a classification covers.
//
// `info` bits: 0-7 `Classification` (0 to 12), 8-11 `AdjectiveEnding` (0 to 12; 12 none),
// 12-13 `Number` (0 singular, 1 plural, 2 none), 14-15 `Gender` (0 masculine, 1 feminine,
// 2 none), 16-17 `Capitalization` (0 whole word, 1 always first letter, 2 first letter if noun,
// 3 none), 18-19 `Command` (0 none, 1 add, 2 change, 3 delete), 20-31 zero.
#ifndef EDITORS_MIVADD_ENTRY_INFO_H_
#define EDITORS_MIVADD_ENTRY_INFO_H_

#include <cstdint>
#include <string>
#include <vector>

#include "formats/spanish_field.h"

namespace mivadd {

// Part-of-speech bits of a classification's mask, from the first Spanish box on.
// (The classifications, their masks and these bits are defined once, with the change record's
// encoding, in formats/spanish_field.h.)
using change_file::kAdjectiveBit;
using change_file::kAdverbBit;
using change_file::kClassificationCount;
using change_file::kNoAdjectiveEnding;
using change_file::kNounBit;
using change_file::kPrepositionBit;
using change_file::kPronounBit;
using change_file::kProperNounBit;
using change_file::kVerbBit;
inline constexpr int kPartOfSpeechCount = 7;
inline constexpr int kAdjectiveEndingCount = 13;
inline constexpr int kNoNumber = 2;
inline constexpr int kNoGender = 2;
inline constexpr int kNoCapitalization = 3;

enum CommandValue : int { kNoCommand = 0, kAddCommand = 1, kChangeCommand = 2, kDeleteCommand = 3 };

struct Attributes {
  int Classification = 0;
  int AdjectiveEnding = kNoAdjectiveEnding;
  int Number = 0;
  int Gender = 0;
  int Capitalization = kNoCapitalization;
  int Command = kNoCommand;
  bool operator==(const Attributes&) const = default;
};

// Packs the attributes; a field outside its range (a combo box without a selection gives -1)
// is packed as its "none" value (Classification: noun), never as a stray bit pattern.
uint32_t GetInfo(const Attributes& attributes);
// Unpacks `info`. A field outside its range becomes its "none" value (Classification: noun)
// and is named in `*problems` when given ("Classification 13"), as are bits 20 to 31.
Attributes SetInfo(uint32_t info, std::vector<std::string>* problems = nullptr);

// The mask of a classification; 0 outside 0 to 12.
int ClassFlags(int classification);
// The number of Spanish boxes a mask covers (at most 5 for the masks of the table).
int PartCount(int mask);
// The label of a part-of-speech bit ("Spanish Noun", ...).
const char* StaticText(int bit);
// The labels of the boxes a classification shows, in box order.
std::vector<std::string> BoxLabels(int classification);

// Which combo boxes the dialog enables for a classification: the ending for an adjective, the
// gender and number for a noun or a pronoun; the capitalization always.
struct EnabledCombos {
  bool adjective_ending = false;
  bool gender = false;
  bool number = false;
  bool operator==(const EnabledCombos&) const = default;
};
EnabledCombos EnabledFor(int classification);
// `attributes` with the value that means none (kNoAdjectiveEnding, kNoGender, kNoNumber) in the
// fields its classification does not have: a disabled box's selection means nothing and must
// not reach the files (a verb is neither masculine nor singular).
Attributes WithoutAbsentFields(Attributes attributes);

// The combo box texts (ANSI, converted from the code page 437 originals once), in index order.
const std::vector<std::string>& ClassificationTexts();
const std::vector<std::string>& AdjectiveEndingTexts();
const std::string& AdjectiveEndingHeading();  // "M.P.     M.S.     F.P.     F.S."
const std::vector<std::string>& GenderTexts();
const std::vector<std::string>& NumberTexts();
const std::vector<std::string>& CapitalizationTexts();

}  // namespace mivadd

#endif  // EDITORS_MIVADD_ENTRY_INFO_H_
