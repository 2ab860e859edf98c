#include "tools/lordic/extra_key_words.h"

#include "engine/conjugation/conjugation.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/morphology.h"
#include "engine/lookup/lookup.h"

namespace lordic {

// The entry word that the sentence word at the entry's start is matched against is the first
// one the lookup phase cuts from the Spanish side; only when it carries a model can the
// sentence show it in another form. (The tags of a multi-word side stand after its last word,
// so the first word of an expression is normally matched as written.)
std::vector<Text> ExtraKeyWords(const Text& spanish_side) {
  // Irregular stems come from the conjugator's table; without it "compuso" would never be
  // generated for componer. Loaded once, on the first entry, whichever command builds.
  static const bool table_loaded = [] {
    conjugation::LoadIrregularForms();
    return true;
  }();
  (void)table_loaded;
  const std::vector<Text> words = lookup::SplitEntryWords(spanish_side);
  if (words.empty() || lexicon::ModelNumber(words.front()) == 0) {
    return {};
  }
  return lexicon::RecognisedForms(words.front());
}

}  // namespace lordic
