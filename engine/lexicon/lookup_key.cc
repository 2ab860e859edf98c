#include "engine/lexicon/lookup_key.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/cp437_literal.h"
#include "engine/core/sentence.h"

using core::operator""_cp437;

namespace lexicon {
namespace {

// The endings Stem removes, grouped by where they come from. Written in UTF-8 so the accents stay
// readable; converted to code page 437 once (only á é í ó ú occur). Every ending is listed once:
// the set, not a table of persons, is what Stem consults. The gerund forms with pronouns carry
// the accent on the i ("íendome") and so match only words spelled that way.
// clang-format off
constexpr std::string_view kEndingGroups[] = {
    // present indicative
    "o as a amos áis an es e emos éis en imos ís",
    // imperfect
    "aba abas ábamos abais aban ía ías íamos íais ían",
    // preterit
    "é aste ó asteis aron í iste ió isteis ieron",
    // imperfect subjunctive in -ra
    "ara aras áramos arais aran iera ieras iéramos ierais ieran",
    // imperfect subjunctive in -se
    "ase ases ásemos aseis asen iese ieses iésemos ieseis iesen",
    // future
    "aré arás ará aremos aréis arán eré erás erá eremos eréis erán "
    "iré irás irá iremos iréis irán",
    // conditional
    "aría arías aríamos aríais arían ería erías eríamos eríais erían "
    "iría irías iríamos iríais irían",
    // imperative, gerund, infinitive
    "ad ed id ando iendo ar er ir",
    // past participle
    "ado ido ada ida ados idos adas idas",
    // gerund with pronouns
    "ándome íendome ándose íendose ándote íendote ándonos íendonos ándoos íendoos "
    "ándole íendole ándolo íendolo ándola íendola ándoles íendoles ándolos íendolos "
    "ándolas íendolas ándoseme íendoseme ándosete íendosete ándosenos íendosenos "
    "ándoseos íendoseos ándoselo íendoselo ándosela íendosela ándoselos íendoselos "
    "ándoselas íendoselas",
    // infinitive with pronouns
    "arme erme irme arse erse irse arte erte irte aros eros iros arnos ernos irnos "
    "arle erle irle arlo erlo irlo arla erla irla arles erles irles arlos erlos irlos "
    "arlas erlas irlas árseme érseme írseme ársete érsete írsete árselo érselo írselo "
    "ársela érsela írsela ársenos érsenos írsenos árseos érseos írseos "
    "árselos érselos írselos árselas érselas írselas",
    // nouns and adjectives
    "os ces án anes én enes ín ines ón ones ún unes ás és eses ises ós oses ús uses",
};
// clang-format on

// At least the length of the longest ending ("íendoselas", 10 characters).
constexpr int kMaxEndingLength = 12;

// Words that are keyed together with the word after them; blank-delimited so that a lookup of
// " w " cannot match part of a word.
constexpr std::string_view kPairWords =
    " a al con de el en la las lo los más ni no por se sin un uno "_cp437;

constexpr int LongestWordOf(std::string_view words) {
  int longest = 0;
  int current = 0;
  for (char c : words) {
    current = c == ' ' ? 0 : current + 1;
    longest = current > longest ? current : longest;
  }
  return longest;
}
constexpr int kLongestPairWord = LongestWordOf(kPairWords);

std::string EndingToCp437(std::string_view utf8) {
  struct Accent {
    std::string_view utf8;
    char cp437;
  };
  static constexpr Accent kAccents[] = {
      {"á", '\xA0'}, {"é", '\x82'}, {"í", '\xA1'}, {"ó", '\xA2'}, {"ú", '\xA3'}};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    const auto accent =
        std::find_if(std::begin(kAccents), std::end(kAccents),
                     [&](const Accent& a) { return utf8.substr(i).starts_with(a.utf8); });
    if (accent == std::end(kAccents)) {
      std::abort();  // a typo in the table above, not something input can cause
    }
    out += accent->cp437;
    i += accent->utf8.size();
  }
  return out;
}

// The endings in code page 437, as one sorted list and as a trie of the endings read backwards,
// so that Stem finds the longest ending in one walk from the end of the word, one step per
// character, whatever the size of the set.
struct EndingTable {
  // The bytes that occur in endings, numbered from 1; 0 for every other byte.
  static constexpr int kMaxSymbols = 32;
  struct Node {
    uint16_t child[kMaxSymbols] = {};  // 0: none (the root is never a child)
    bool ends_an_ending = false;
  };

  std::vector<std::string> storage;
  std::vector<std::string_view> all;
  std::array<uint8_t, 256> symbol_of{};
  std::vector<Node> trie;

  EndingTable() {
    for (std::string_view group : kEndingGroups) {
      while (!group.empty()) {
        const size_t blank = group.find(' ');
        storage.push_back(EndingToCp437(group.substr(0, blank)));
        group.remove_prefix(blank == std::string_view::npos ? group.size() : blank + 1);
      }
    }
    std::sort(storage.begin(), storage.end());
    storage.erase(std::unique(storage.begin(), storage.end()), storage.end());
    int symbols = 0;
    trie.emplace_back();
    for (const std::string& ending : storage) {
      all.push_back(ending);
      if (ending.empty() || ending.size() > kMaxEndingLength) {
        std::abort();
      }
      size_t node = 0;
      for (auto it = ending.rbegin(); it != ending.rend(); ++it) {
        uint8_t& symbol = symbol_of[static_cast<unsigned char>(*it)];
        if (symbol == 0) {
          symbol = static_cast<uint8_t>(++symbols);
          if (symbols >= kMaxSymbols) {
            std::abort();
          }
        }
        if (trie[node].child[symbol] == 0) {
          trie[node].child[symbol] = static_cast<uint16_t>(trie.size());
          trie.emplace_back();
        }
        node = trie[node].child[symbol];
      }
      trie[node].ends_an_ending = true;
    }
  }
};

const EndingTable& Endings() {
  static const EndingTable table;
  return table;
}

bool IsLoneMark(unsigned char c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x7B && c <= 0x7E) ||
         c == 0xA8 || c == 0xAD;
}

}  // namespace

std::span<const std::string_view> StemEndings() {
  return Endings().all;
}

Text Stem(const Text& word) {
  const EndingTable& table = Endings();
  // The longest ending wins even when it would leave too little; a shorter one is not tried.
  int best = 0;
  size_t node = 0;
  for (int length = 1; length <= word.size(); ++length) {
    const uint8_t symbol = table.symbol_of[word[word.size() - length]];
    node = symbol == 0 ? 0 : table.trie[node].child[symbol];
    if (node == 0) {
      break;
    }
    if (table.trie[node].ends_an_ending) {
      best = length;
    }
  }
  const int rest = word.size() - best;
  if (rest <= 1) {
    return word;
  }
  Text stem = word;
  stem.Truncate(rest);
  return stem;
}

bool IsPairWord(const Text& word) {
  if (word.size() == 1 && IsLoneMark(word[0])) {
    return true;
  }
  // The blanks around the word make " w " an exact match of one listed word; a word holding a
  // blank of its own could still span two listed words, which the rule accepts as it stands.
  if (word.empty() || word.size() + 2 > static_cast<int>(kPairWords.size())) {
    return false;
  }
  // Every word is looked up here, and most are longer than any pair word: a blank-free word
  // can only match a listed word of its own length, so those need no search.
  if (word.Find(' ') < 0) {
    if (word.size() > kLongestPairWord) {
      return false;
    }
    // Nor can a shorter one match anything but a whole listed word, so it is compared with
    // them one by one rather than searched for among the blanks of the list.
    static const std::vector<std::string_view> listed = [] {
      std::vector<std::string_view> words;
      for (size_t start = 1; start < kPairWords.size();) {
        const size_t end = kPairWords.find(' ', start);
        words.push_back(kPairWords.substr(start, end - start));
        start = end + 1;
      }
      return words;
    }();
    return std::find(listed.begin(), listed.end(), word.view()) != listed.end();
  }
  char framed[core::kMaxTextLength + 2];
  framed[0] = ' ';
  std::copy(word.data(), word.data() + word.size(), framed + 1);
  framed[word.size() + 1] = ' ';
  return kPairWords.find(std::string_view(framed, word.size() + 2)) != std::string_view::npos;
}

Text KeyOfWords(const Text& word, const Text& next_word) {
  if (!IsPairWord(word)) {
    return Stem(word);
  }
  if (next_word.empty()) {
    return word;
  }
  Text key = word;
  key += ' ';
  key += Stem(next_word);
  return key;
}

Text LookupKey(int i) {
  return KeyOfWords(core::GetSpanish(i), core::GetSpanish(i + 1));
}

}  // namespace lexicon
