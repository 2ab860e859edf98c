// The order of an imported word's English senses. The bilingual data puts its default first,
// but its default is often the rarer word ("carne": flesh before meat, "reloj": clock before
// watch). The import counts how often each English word occurs in a corpus of everyday English
// that a Debian package ships (the fortune cookies of the package "fortunes") and offers a
// sense before the data's default only when it is more than three times as common; otherwise,
// and between the other senses when the corpus counts them alike, the data's order stands, as
// it does without a corpus.
#ifndef TOOLS_LORDIC_IMPORT_SENSES_H_
#define TOOLS_LORDIC_IMPORT_SENSES_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/status.h"

namespace lordic {

// The data's default is a judgement of its authors, and the corpus is small: another sense goes
// before it only when it is more than this many times as common.
inline constexpr long kDefaultSenseWeight = 3;

// Where the Debian package "fortunes" installs its texts.
inline constexpr std::string_view kDefaultCorpusDir = "/usr/share/games/fortunes";

class EnglishWordCounts {
 public:
  // Adds the words of `text`: runs of ASCII letters, lower-cased.
  void AddText(std::string_view text);

  // Adds every regular file of `dir` but the fortune program's binary indexes (".dat"); fails
  // when `dir` cannot be read or holds no text.
  platform::Status AddDirectory(const std::string& dir);

  // How often `word` (lower case) occurred.
  long Count(std::string_view word) const;

  // How often a sense occurred: a word's count, or for a phrase how often its words stood in a
  // row (across punctuation); a verb's "to" and words in parentheses are not part of it.
  long SenseCount(std::string_view sense) const;

  bool empty() const { return words_.empty(); }

 private:
  std::unordered_map<std::string, int> ids_;  // word -> index in positions_
  std::vector<std::vector<long>> positions_;  // where each word stands in words_
  std::vector<int> words_;                    // the corpus, one id a word
};

// `english` with the commoner senses first, by `counts`, the data's default (the first) counted
// three times; stable, so that senses the corpus counts alike keep the data's order. A verb's sense
// that only adds "to" to another sense
// ("to want to" beside "to want") is dropped: the engine writes the "to" of an infinitive
// itself.
std::vector<std::string> OrderSenses(const std::vector<std::string>& english,
                                     const EnglishWordCounts& counts);

}  // namespace lordic

#endif  // TOOLS_LORDIC_IMPORT_SENSES_H_
