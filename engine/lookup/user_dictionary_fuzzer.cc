// Fuzz target for the user dictionary, the engine's one dictionary written by hand: the bytes
// become "LORUSER.TXT" and are loaded, indexed and then looked up by a sentence made of the
// file's own words, so that whatever the lines hold (tags, model numbers, junk headwords) runs
// through the entry matcher and the morphology. Built with -DLOR_FUZZ=ON by clang (libFuzzer);
// run it from a scratch directory, since it writes "LORUSER.TXT" there:
//
//   mkdir -p /tmp/user-fuzz && cd /tmp/user-fuzz && BUILD/engine/lexicon/user_dictionary_fuzzer \
//       -max_total_time=60
//
// What must hold for any bytes: no candidate keeps "/"-separated alternatives (unless it says
// "{INTERNAL}"), and nothing is left allocated once the sentence is cleared. Candidates of one
// slot need not have equal word counts: with stray braces the word count of a Spanish side and
// the words cut from it can differ.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/conjugation/conjugation.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/tokens.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/user_dictionary.h"
#include "engine/lookup/lookup.h"
#include "platform/ui/message_box.h"

namespace {

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Up to 40 words of the loaded text, lower-cased, as the reader would give them.
void AppendWordsOf(std::string_view text) {
  core::Text rest(text.substr(0, core::kMaxTextLength));
  rest = core::Trim(rest);
  while (!rest.empty() && core::WordCount() < 40) {
    const core::Text word = core::NextToken(rest);
    core::AppendWord(core::LowerCase(word));
    rest = core::Trim(rest.Substr(word.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = [] {
    core::InitSentence();
    conjugation::LoadIrregularForms();
    return true;
  }();
  (void)initialised;
  core::ResetRunState();
  lexicon::ResetUserDictionary();
  platform::ui::HeadlessMessageLog().clear();

  std::FILE* file = std::fopen(lexicon::kUserDictionaryFileName, "wb");
  if (file == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  lexicon::LoadUserDictionary();
  lexicon::IndexUserDictionary();

  const core::HeapCounts before = core::LiveHeap();
  AppendWordsOf(lexicon::UserDictionaryText());
  lookup::LookupPhase();
  for (int i = 1; i <= core::WordCount(); ++i) {
    for (const core::EntryNode* node = core::GetEntries(i); node; node = node->next) {
      const core::Text text = core::NodeText(node);
      Check(core::Contains("{INTERNAL}", text.view()) || lexicon::FieldOf(text, 2).Find('/') < 0);
    }
  }
  core::ClearSentence();
  Check(core::LiveHeap().nodes == before.nodes && core::LiveHeap().texts == before.texts);
  return 0;
}
