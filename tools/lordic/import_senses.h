// The order of an imported word's English senses. The bilingual data puts its default first,
// but its default is often the rarer word ("carne": flesh before meat, "reloj": clock before
// watch). The import counts how often each English word occurs in a corpus of everyday English
// that a Debian package ships (the fortune cookies of the package "fortunes") and offers a
// sense before the data's default only when it is more than three times as common; otherwise,
// and between the other senses when the corpus counts them alike, the data's order stands, as
// it does without a corpus. That corpus is everyday talk, where the commonest word is often a
// loose sense of the Spanish one ("hora": time before hour, "consecuencia": result before
// consequence); the English-to-Spanish side of the data tells the two apart, since its default
// for "hour" is "hora" again and for "time" another word. A sense that translates back to the
// word it translates counts five times, so that a loose sense must be far commoner to go first.
#ifndef TOOLS_LORDIC_IMPORT_SENSES_H_
#define TOOLS_LORDIC_IMPORT_SENSES_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/status.h"

namespace lordic {

// The data's default is a judgement of its authors, and the corpus is small: another sense goes
// before it only when it is more than this many times as common.
inline constexpr long kDefaultSenseWeight = 3;

// A sense whose own English-to-Spanish default is the word it translates counts this many times
// more (with the default's weight, if it is the default too).
inline constexpr long kMutualSenseWeight = 5;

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
  // A spelling of the English data's own senses sits beside another one in the corpus: "metre"
  // counts "meter" too. The data spells British English, the corpus mostly American, and
  // without this the British word of a pair loses to the other sense ("metro": subway before
  // metre, "reconocer": to acknowledge before to recognise).
  long SenseCount(std::string_view sense) const;

  // Counts `other` (lower case) as one more spelling of `word` in SenseCount.
  void AddSpelling(std::string_view word, std::string_view other);

  bool empty() const { return words_.empty(); }

 private:
  long PhraseCount(std::string_view sense) const;

  std::unordered_map<std::string, std::string> spellings_;  // word -> its other spelling
  std::unordered_map<std::string, int> ids_;  // word -> index in positions_
  std::vector<std::vector<long>> positions_;  // where each word stands in words_
  std::vector<int> words_;                    // the corpus, one id a word
};

// The pairs of a Spanish word and an English sense whose English-to-Spanish default is that
// word again ("hora" and "hour"), each as MutualKey makes it.
using MutualSenses = std::unordered_set<std::string>;

// The key of a pair: the Spanish as the dictionary spells it without tags ("echar de menos"),
// the English without a verb's "to", both lower case, a tab between them.
std::string MutualKey(std::string_view spanish, std::string_view english);

// The query for the generator of the data's American spelling ("spa-eng_US.autogen.bin") that
// spells an equivalent as the bilingual lookup gives it ("metre<n><sg>" asks "^metre<n><sg>$"),
// on a line of its own; "" for an expression or a class the generator is not asked about.
std::string AmericanSpellingQuery(std::string_view alternative);

// `english` with the commoner senses first, by `counts`, the data's default (the first) counted
// three times and, when `mutual` is given (one flag a sense of `english`), each sense that
// translates back to the Spanish word five times; stable, so that senses the corpus counts
// alike keep the data's order. A verb's sense that only adds "to" to another
// sense ("to want to" beside "to want") is dropped: the engine writes the "to" of an infinitive
// itself.
std::vector<std::string> OrderSenses(const std::vector<std::string>& english,
                                     const EnglishWordCounts& counts,
                                     const std::vector<bool>& mutual = {});

}  // namespace lordic

#endif  // TOOLS_LORDIC_IMPORT_SENSES_H_
