#include "tools/lordic/import_known_words.h"

#include "engine/conjugation/conjugation.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/identify/identify.h"

namespace lordic {
namespace {

// Whether slot i of the sentence made of `words` gets an entry from the identify phase.
bool SlotGetsEntry(std::initializer_list<core::Text> words, int i) {
  core::ClearSentence();
  for (const core::Text& word : words) {
    core::AppendWord(word);
  }
  identify::IdentifyPhase();
  const bool has_entry = core::GetEntries(i) != nullptr;
  core::ClearSentence();
  return has_entry;
}

}  // namespace

IdentifyKnowledge::IdentifyKnowledge() {
  conjugation::LoadIrregularForms();
  identify::LoadCommonVerbForms();
  core::ResetRunState();
  core::InitSentence();
}

IdentifyKnowledge::~IdentifyKnowledge() {
  core::ClearSentence();
}

bool IdentifyKnowledge::Knows(const core::Text& word) {
  auto [it, inserted] = answers_.try_emplace(word.str(), false);
  if (inserted) {
    // "de" stands for any preposition: the pronouns after one are keyed on its entry's tag.
    it->second = SlotGetsEntry({word}, 1) || SlotGetsEntry({core::Text("de"), word}, 2);
  }
  return it->second;
}

}  // namespace lordic
