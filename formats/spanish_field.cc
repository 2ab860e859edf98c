#include "formats/spanish_field.h"

#include <optional>
#include <vector>

#include "formats/change_record.h"

namespace change_file {
namespace {

constexpr int kBits[] = {kNounBit,   kProperNounBit, kVerbBit,       kAdjectiveBit,
                         kAdverbBit, kPronounBit,    kPrepositionBit};

}  // namespace

std::string EncodeSpanishField(int classification, std::string_view composite,
                               int adjective_ending, bool* was_cut) {
  const int mask = classification >= 0 && classification < kClassificationCount
                       ? kClassifications[classification].mask
                       : 0;
  // The pieces go to the parts of speech of the mask in bit order until they run out.
  std::optional<std::string_view> piece_of[7];
  std::string_view rest = composite;
  bool pieces_left = true;
  for (int i = 0; i < 7 && pieces_left; ++i) {
    if ((mask & kBits[i]) == 0) {
      continue;
    }
    const size_t slash = rest.find('/');
    piece_of[i] = rest.substr(0, slash);
    if (slash == std::string_view::npos) {
      pieces_left = false;
    } else {
      rest.remove_prefix(slash + 1);
    }
  }
  auto piece = [&](int bit) -> const std::optional<std::string_view>& {
    int i = 0;
    while (kBits[i] != bit) {
      ++i;
    }
    return piece_of[i];
  };
  const bool has_ending = adjective_ending >= 0 && adjective_ending < kNoAdjectiveEnding;
  const std::string ending =
      has_ending ? std::string("=") + kAdjectiveEndingCodes[adjective_ending] : "";

  // The root: the longest common beginning of every piece but the proper noun's, starting
  // from the base piece (the first of noun, verb, preposition, adjective, adverb, pronoun).
  std::optional<std::string_view> root;
  for (const int bit :
       {kNounBit, kVerbBit, kPrepositionBit, kAdjectiveBit, kAdverbBit, kPronounBit}) {
    const std::optional<std::string_view>& p = piece(bit);
    if (!p) {
      continue;
    }
    if (!root) {
      root = *p;
      continue;
    }
    size_t common = 0;
    while (common < root->size() && common < p->size() && (*root)[common] == (*p)[common]) {
      ++common;
    }
    root = root->substr(0, common);
  }
  const std::string_view root_text = root ? *root : std::string_view();

  int present = 0;
  for (const auto& p : piece_of) {
    present += p ? 1 : 0;
  }
  std::string field;
  if (const auto& proper = piece(kProperNounBit)) {
    field += "<" + std::string(*proper) + ">";
  }
  field += root_text;
  if (present > 1) {
    field += "/";
    const std::pair<int, char> kMarkers[] = {{kNounBit, 's'},
                                             {kAdjectiveBit, 'a'},
                                             {kVerbBit, 'g'},
                                             {kAdverbBit, 'd'},
                                             {kPronounBit, 'n'}};
    for (const auto& [bit, marker] : kMarkers) {
      if (const auto& p = piece(bit)) {
        field += marker;
        field += p->substr(root_text.size());
        if (bit == kAdjectiveBit) {
          field += ending;
        }
      }
    }
  } else if (piece(kAdjectiveBit)) {
    field += ending;
  }
  if (was_cut != nullptr) {
    *was_cut = field.size() > kEspCapacity;
  }
  if (field.size() > kEspCapacity) {
    field.resize(kEspCapacity);
  }
  return field;
}

char GenderCode(int gender) {
  return gender == 0 ? 'M' : gender == 1 ? 'F' : ' ';
}

char NumberCode(int number) {
  return number == 0 ? 'S' : number == 1 ? 'P' : ' ';
}

char CapitalizationCode(int capitalization) {
  switch (capitalization) {
    case 0:
      return 'T';
    case 1:
      return 'M';
    case 2:
      return 'S';
    default:
      return ' ';
  }
}

char PartOfSpeechCode(int classification) {
  return classification >= 0 && classification < kClassificationCount
             ? kClassifications[classification].pao
             : ' ';
}

}  // namespace change_file
