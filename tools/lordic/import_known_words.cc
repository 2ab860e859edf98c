#include "tools/lordic/import_known_words.h"

#include "engine/analysis/identify.h"
#include "engine/conjugation/conjugation.h"
#include "engine/driver/run_state.h"
#include "engine/driver/sentence.h"

namespace lordic {
namespace {

// Whether slot i of the sentence made of `words` gets an entry from the identify phase.
bool SlotGetsEntry(std::initializer_list<driver::Text> words, int i) {
  driver::ClearSentence();
  for (const driver::Text& word : words) {
    driver::AppendWord(word);
  }
  analysis::IdentifyPhase();
  const bool has_entry = driver::GetEntries(i) != nullptr;
  driver::ClearSentence();
  return has_entry;
}

}  // namespace

IdentifyKnowledge::IdentifyKnowledge() {
  conjugation::LoadIrregularForms();
  analysis::LoadCommonVerbForms();
  driver::ResetRunState();
  driver::InitSentence();
}

IdentifyKnowledge::~IdentifyKnowledge() {
  driver::ClearSentence();
}

bool IdentifyKnowledge::Knows(const driver::Text& word) {
  auto [it, inserted] = answers_.try_emplace(word.str(), false);
  if (inserted) {
    // "de" stands for any preposition: the pronouns after one are keyed on its entry's tag.
    it->second = SlotGetsEntry({word}, 1) || SlotGetsEntry({driver::Text("de"), word}, 2);
  }
  return it->second;
}

}  // namespace lordic
