#include "editors/mivadd/entry_info.h"

#include <bit>

#include "formats/spanish_field.h"
#include "platform/text/codepage.h"

namespace mivadd {
namespace {

// clang-format off
const char* const kStaticTexts[kPartOfSpeechCount] = {
    "Spanish Noun", "Spanish Proper Noun", "Spanish Verb", "Spanish Adjective", "Spanish Adverb",
    "Spanish Pronoun", "Spanish Preposition",
};
// Masculine plural, masculine singular, feminine plural, feminine singular, in code page 437
// (0xA0 á, 0xA1 í, 0xA2 ó, 0xA3 ú); "-" is no ending.
const char* const kEndings[kAdjectiveEndingCount][4] = {
    {"os", "o", "as", "a"},          {"es", "-", "as", "a"},       {"des", "-", "des", "-"},
    {"es", "-", "es", "-"},          {"os", "-", "as", "a"},       {"s", "-", "s", "-"},
    {"anes", "\xA0n", "anas", "ana"}, {"ones", "\xA2n", "onas", "ona"},
    {"\xA1\x65s", "\xA1", "\xA1\x65s", "\xA1"}, {"eses", "es", "esas", "esa"},
    {"unos", "\xA3n", "unas", "una"}, {"ces", "z", "ces", "z"},    {"-", "-", "-", "-"},
};
// clang-format on

bool InRange(int value, int count) {
  return value >= 0 && value < count;
}

// Reports only; the value itself is left as it is. A null `problems` means that the caller does
// not want the reports.
void Check(int value, int count, const char* name, std::vector<std::string>* problems) {
  if (!InRange(value, count) && problems != nullptr) {
    problems->push_back(std::string(name) + " " + std::to_string(value));
  }
}

// Each ending left-aligned in a column of 9 characters, the last one unpadded.
std::string EndingColumns(const char* const (&row)[4]) {
  std::string text;
  for (int column = 0; column < 4; ++column) {
    std::string cell = row[column];
    if (column < 3) {
      // Pads with blanks to match AdjectiveEndingHeading, whose titles also start every 9
      // characters: "os" gets 7 blanks, "anes" gets 5.
      cell.resize(9, ' ');
    }
    text += cell;
  }
  return text;
}

}  // namespace

// A value out of range is replaced before the shift, or it would spill into its neighbour: an
// ending of 16 shifted by 8 would set bit 12, which belongs to the number. For a noun with ending
// 12, capitalization 3 and command 1 the result is C00 + 30000 + 40000 = 70C00 in hexadecimal.
uint32_t GetInfo(const Attributes& a) {
  const uint32_t classification =
      InRange(a.Classification, kClassificationCount) ? a.Classification : 0;
  const uint32_t ending =
      InRange(a.AdjectiveEnding, kAdjectiveEndingCount) ? a.AdjectiveEnding : kNoAdjectiveEnding;
  const uint32_t number = InRange(a.Number, 3) ? a.Number : kNoNumber;
  const uint32_t gender = InRange(a.Gender, 3) ? a.Gender : kNoGender;
  const uint32_t capitalization =
      InRange(a.Capitalization, 4) ? a.Capitalization : kNoCapitalization;
  const uint32_t command = InRange(a.Command, 4) ? a.Command : kNoCommand;
  return classification | ending << 8 | number << 12 | gender << 14 | capitalization << 16 |
         command << 18;
}

Attributes SetInfo(uint32_t info, std::vector<std::string>* problems) {
  Attributes a;
  a.Classification = static_cast<int>(info & 0xFF);
  a.AdjectiveEnding = static_cast<int>((info >> 8) & 0xF);
  a.Number = static_cast<int>((info >> 12) & 0x3);
  a.Gender = static_cast<int>((info >> 14) & 0x3);
  a.Capitalization = static_cast<int>((info >> 16) & 0x3);
  a.Command = static_cast<int>((info >> 18) & 0x3);
  // These checks have to come before the defaults below, which overwrite the bad values.
  // Capitalization and command need none, as their two bits hold 0 to 3 and all four values are
  // valid.
  Check(a.Classification, kClassificationCount, "Classification", problems);
  Check(a.AdjectiveEnding, kAdjectiveEndingCount, "AdjectiveEnding", problems);
  Check(a.Number, 3, "Number", problems);
  Check(a.Gender, 3, "Gender", problems);
  if ((info >> 20) != 0 && problems != nullptr) {
    // Shifting right and back clears the 20 known bits and leaves the others in place: hexadecimal
    // 130C00 is reported as 1048576, which is 100000.
    problems->push_back("unknown bits " + std::to_string(info >> 20 << 20));
  }
  // The defaults of GetInfo, so that no table is ever indexed out of its range.
  if (!InRange(a.Classification, kClassificationCount)) {
    a.Classification = 0;
  }
  if (!InRange(a.AdjectiveEnding, kAdjectiveEndingCount)) {
    a.AdjectiveEnding = kNoAdjectiveEnding;
  }
  if (!InRange(a.Number, 3)) {
    a.Number = kNoNumber;
  }
  if (!InRange(a.Gender, 3)) {
    a.Gender = kNoGender;
  }
  return a;
}

// A classification out of range gives an empty mask, so it shows no boxes and no labels and
// enables no combo box.
int ClassFlags(int classification) {
  return InRange(classification, kClassificationCount)
             ? change_file::kClassifications[classification].mask
             : 0;
}

int PartCount(int mask) {
  // std::popcount takes unsigned types only, hence the cast.
  return std::popcount(static_cast<unsigned>(mask));
}

const char* StaticText(int bit) {
  for (int i = 0; i < kPartOfSpeechCount; ++i) {
    // Bit i belongs to text i. A mask of several bits, or 0, matches none and gives the empty
    // text.
    if (bit == 1 << i) {
      return kStaticTexts[i];
    }
  }
  return "";
}

std::vector<std::string> BoxLabels(int classification) {
  std::vector<std::string> labels;
  const int mask = ClassFlags(classification);
  // Goes from the lowest bit up, so the labels are in the order of kStaticTexts and there are as
  // many as PartCount gives: mask 3 yields "Spanish Noun" and "Spanish Proper Noun".
  for (int bit = 1; bit <= kPrepositionBit; bit <<= 1) {
    if (mask & bit) {
      labels.push_back(StaticText(bit));
    }
  }
  return labels;
}

EnabledCombos EnabledFor(int classification) {
  const int mask = ClassFlags(classification);
  const bool noun_or_pronoun = (mask & (kNounBit | kPronounBit)) != 0;
  return EnabledCombos{(mask & kAdjectiveBit) != 0, noun_or_pronoun, noun_or_pronoun};
}

Attributes WithoutAbsentFields(Attributes attributes) {
  const EnabledCombos enabled = EnabledFor(attributes.Classification);
  if (!enabled.adjective_ending) {
    attributes.AdjectiveEnding = kNoAdjectiveEnding;
  }
  if (!enabled.gender) {
    attributes.Gender = kNoGender;
  }
  if (!enabled.number) {
    attributes.Number = kNoNumber;
  }
  return attributes;
}

const std::vector<std::string>& ClassificationTexts() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. The position in the list is the classification number.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> list;
    for (const change_file::Classification& classification : change_file::kClassifications) {
      list.push_back(classification.text);
    }
    return list;
  }();
  return texts;
}

const std::vector<std::string>& AdjectiveEndingTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> converted;
    for (const auto& row : kEndings) {
      // Padded before the conversion, while the endings are still in code page 437, where a
      // character is one byte and the width of 9 can be counted in bytes.
      converted.push_back(platform::codepage::OemToAnsi(EndingColumns(row)));
    }
    return converted;
  }();
  return texts;
}

const std::string& AdjectiveEndingHeading() {
  static const std::string heading = "M.P.     M.S.     F.P.     F.S.";
  return heading;
}

const std::vector<std::string>& GenderTexts() {
  static const std::vector<std::string> texts = {"Masculine", "Feminine", "None"};
  return texts;
}

const std::vector<std::string>& NumberTexts() {
  static const std::vector<std::string> texts = {"Singular", "Plural", "None"};
  return texts;
}

const std::vector<std::string>& CapitalizationTexts() {
  // The position is the stored value, so the order must not change: "None" is 3, the 30000 in
  // 30C00.
  static const std::vector<std::string> texts = {"Whole word", "Always first letter",
                                                 "First Letter if Noun", "None"};
  return texts;
}

}  // namespace mivadd
