// Fuzz target for the morphology and the lookup phase: arbitrary sentence words are looked up
// in a small fixed main dictionary and user dictionary (verbs regular and irregular, nouns and
// adjectives of every model, expressions, pair words), and matched against a probe entry made
// of the first word under a model the input picks. How to build and run it: docs/fuzzing.md.
// It writes its dictionaries into the current directory ("LOR.DIC", "LOR.NDX", "LORUSER.TXT").
//
// Input: byte 0 picks the probe's model (0 to 99), byte 1 which of the probe's forms are
// checked; the rest is the sentence, cut into words at every byte of code 32 or less and
// lower-cased as the reader leaves them (at most 40 words).
//
// What must hold for any words: a sentence word matches the probe exactly when it is one of the
// probe's RecognisedForms, and a match gives the probe with tags appended; every candidate of a
// slot has the same number of Spanish words, no more than the words left from the slot, and no
// "/" alternatives; nothing is left allocated once the sentence is cleared.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/conjugation/conjugation.h"
#include "engine/core/cp437_literal.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "engine/lexicon/morphology.h"
#include "engine/lexicon/user_dictionary.h"
#include "engine/lookup/lookup.h"
#include "platform/ui/message_box.h"

using core::operator""_cp437;

namespace {

constexpr int kMaxSentenceWords = 40;
constexpr int kFormSampling = 4;  // one form in four of the probe's is checked

// clang-format off
// Code page 437 lines (written in UTF-8 as "_cp437" literals), in dictionary order.
const char* const kMainLines[] = {
    "hablar{VERB}{01}, speak/talk",
    "levantarse{VERB}{REFLEXIVE}{01}, get up",
    "abrir{VERB}{TRANSITIVE}{80}, open",
    "ir{VERB}{INTRANSITIVE}{41}, go",
    "poner{VERB}{54}, put/place",
    "contar{VERB}{19}, count/tell",
    "tener{VERB}{69}, have",
    "decir{VERB}{21}, say/tell",
    "oír{VERB}{45}, hear"_cp437,
    "casa{NOUN}{FEMININE}{90}, house/home",
    "canción{NOUN}{FEMININE}{91}, song"_cp437,
    "luz{NOUN}{FEMININE}{91}, light",
    "bueno{ADJECTIVE}{92}, good",
    "azul{ADJECTIVE}{93}, blue",
    "a pesar de{PREPOSITION}, in spite of",
    "al menos{ADVERB}, at least",
    "de{PREPOSITION}, of/from",
    "de nuevo{ADVERB}, again",
    "¿qué tal?{PHRASE}, how are you"_cp437,
    "eh{INTERJECTION}",
    "a{PREPOSITION}, to/at",
    "la{ARTICLE}{FEMININE}, the",
};
const char* const kUserDictionary =
    "cantar{VERB}{01}, sing\r\n"
    "banco{NOUN}{MASCULINE}{90}, bank/bench\r\n"
    "se{PRONOUN}{REFLEXIVE}, oneself\r\n"
    "niño{NOUN}{92}, child\r\n"_cp437
    "tener que{VERB}{69}, have to\r\n"
    "por favor{ADVERB}, please\r\n";
// clang-format on

// A failed check names itself before the abort that libFuzzer reports as the crash.
void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// The words of an entry's Spanish side, tags stripped and lower-cased, as a sentence shows them.
std::vector<core::Text> PlainWords(const core::Text& spanish) {
  std::vector<core::Text> words;
  for (const core::Text& word : lookup::SplitEntryWords(spanish)) {
    words.push_back(core::LowerCase(lexicon::StripTags(word)));
  }
  return words;
}

// Writes the main dictionary as its writer would: each line under the key of its first words,
// and under the key of every other form its first word takes, once per distinct hash.
void WriteMainDictionary() {
  std::string text;
  std::vector<std::pair<int32_t, int32_t>> records;  // {hash, offset}
  for (const char* line : kMainLines) {
    const std::string_view view(line);
    const core::Text spanish(view.substr(0, view.find(',')));
    const std::vector<core::Text> words = PlainWords(spanish);
    const core::Text next = words.size() > 1 ? words[1] : core::Text();
    std::vector<int32_t> hashes = {lexicon::KeyHash(lexicon::KeyOfWords(words[0], next).view())};
    for (const core::Text& form : lexicon::RecognisedForms(lookup::SplitEntryWords(spanish)[0])) {
      hashes.push_back(lexicon::KeyHash(lexicon::KeyOfWords(form, next).view()));
    }
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    for (int32_t hash : hashes) {
      records.push_back({hash, static_cast<int32_t>(text.size())});
    }
    text += std::string(view) + "\r\n";
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string index;
  for (const auto& [hash, offset] : records) {
    for (int32_t value : {offset, hash}) {
      for (int shift = 0; shift < 32; shift += 8) {
        index += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
      }
    }
  }
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(text.data()), text.size());
  std::ofstream(dictionary::kDictionaryFileName, std::ios::binary) << text;
  std::ofstream(dictionary::kIndexFileName, std::ios::binary) << index;
  std::ofstream(lexicon::kUserDictionaryFileName, std::ios::binary) << kUserDictionary;
}

std::vector<core::Text> SentenceWords(std::string_view bytes) {
  std::vector<core::Text> words;
  while (!bytes.empty() && static_cast<int>(words.size()) < kMaxSentenceWords) {
    size_t end = 0;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) > ' ') {
      ++end;
    }
    if (end > 0) {
      words.push_back(core::LowerCase(core::Text(bytes.substr(0, end))));
    }
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  return words;
}

// The probe: the first word under model `model`, unless braces in it would make its tags
// ambiguous.
void CheckProbe(int model, int sampling, const std::vector<core::Text>& words) {
  if (words.empty() || words[0].Find('{') >= 0 || words[0].Find('}') >= 0) {
    return;
  }
  core::Text probe = words[0];
  probe += "{VERB}{";
  probe += static_cast<char>('0' + model / 10);
  probe += static_cast<char>('0' + model % 10);
  probe += '}';
  if (probe.size() != words[0].size() + 10) {
    return;  // cut at 255 characters: no model left
  }
  const std::vector<core::Text> forms = lexicon::RecognisedForms(probe);
  for (size_t k = 0; k < forms.size(); ++k) {
    if (static_cast<int>(k % kFormSampling) != sampling) {
      continue;
    }
    core::Text result;
    Check(lexicon::MatchWordForm(forms[k], probe, &result), "every recognised form matches");
  }
  for (const core::Text& word : words) {
    core::Text result = "unchanged";
    const bool matched = lexicon::MatchWordForm(word, probe, &result);
    Check(matched == (std::find(forms.begin(), forms.end(), word) != forms.end()),
          "a word matches exactly when it is a recognised form");
    Check(matched ? result.StartsWith(probe.view()) : result == "unchanged",
          "a match appends tags to the probe, a miss leaves the result");
  }
}

void CheckCandidates() {
  for (int i = 1; i <= core::WordCount(); ++i) {
    int length = -1;
    for (const core::EntryNode* node = core::GetEntries(i); node; node = node->next) {
      const core::Text text = core::NodeText(node);
      const int words = lexicon::WordCountOf(lexicon::FieldOf(text, 1));
      Check(length < 0 || words == length, "the candidates of a slot are equally long");
      length = words;
      Check(words >= 1 && words <= core::WordCount() - i + 1, "a candidate fits the sentence");
      Check(lexicon::FieldOf(text, 2).Find('/') < 0, "alternatives are split");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = [] {
    core::InitSentence();
    conjugation::LoadIrregularForms();
    WriteMainDictionary();
    return true;
  }();
  (void)initialised;
  if (size < 2) {
    return 0;
  }
  core::ResetRunState();
  platform::ui::HeadlessMessageLog().clear();
  const std::vector<core::Text> words =
      SentenceWords(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2));
  CheckProbe(data[0] % 100, data[1] % kFormSampling, words);

  lexicon::ResetUserDictionary();
  lexicon::LoadUserDictionary();
  lexicon::IndexUserDictionary();
  Check(dictionary::OpenMainDictionary(core::CurrentRun().MainDictionaryDir.view()).ok(),
        "the main dictionary opens");
  const core::HeapCounts before = core::LiveHeap();
  for (const core::Text& word : words) {
    core::AppendWord(word);
  }
  lookup::LookupPhase();
  CheckCandidates();
  core::ClearSentence();
  dictionary::CloseMainDictionary();
  Check(core::LiveHeap().nodes == before.nodes && core::LiveHeap().texts == before.texts,
        "nothing is left allocated");
  return 0;
}
