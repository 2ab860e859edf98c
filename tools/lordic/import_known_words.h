// Which Spanish words the engine translates by itself, before it consults any dictionary: the
// identify phase's numbers, punctuation, closed-class words, pronouns after a preposition,
// small words and the forms of its seven common verbs. The import leaves such words out, since
// a dictionary entry for them would only add a competing reading.
//
// The answer comes from running the engine's own identify phase on the word, so it cannot drift
// from the phase's tables. That uses the engine's word store: nothing else may use it while an
// IdentifyKnowledge is in use, and it is left empty.
#ifndef TOOLS_LORDIC_IMPORT_KNOWN_WORDS_H_
#define TOOLS_LORDIC_IMPORT_KNOWN_WORDS_H_

#include <string>
#include <unordered_map>

#include "engine/core/text.h"

namespace lordic {

class IdentifyKnowledge {
 public:
  // Loads the conjugator's and the identify phase's tables and starts the word store.
  IdentifyKnowledge();
  ~IdentifyKnowledge();
  IdentifyKnowledge(const IdentifyKnowledge&) = delete;
  IdentifyKnowledge& operator=(const IdentifyKnowledge&) = delete;

  // True when the identify phase gives `word` (code page 437, lower case, one token) an entry
  // of its own, alone or right after a preposition ("mí" in "para mí").
  bool Knows(const core::Text& word);

 private:
  std::unordered_map<std::string, bool> answers_;
};

}  // namespace lordic

#endif  // TOOLS_LORDIC_IMPORT_KNOWN_WORDS_H_
