// The generation phase: after the choose phase has left one English rendering and one tag text
// in every slot, it rewrites the sentence in place into English order and English verb phrases,
// ready for the output phase.
//
// Four steps: multi-word Spanish verb idioms are fused into one verb slot ("va a comer" ->
// "to be going to eat"); every verb becomes an English verb phrase (verb_phrases.h); nouns,
// adjectives and adverbs are brought into English order; a few word rules run last. Every rule
// is a fixed pattern over adjacent slots: Spanish texts compared exactly or after LowerCase,
// tags by containment. Slots outside the sentence are empty, so no rule matches across its end.
//
// Slots that the word-order passes and the word rules clear stay in place; the output phase
// squeezes them out.
//
// The phase is a table of named passes (LiteralPasses). The reader's rules
// (engine/generate/reader/) run a table of their own that puts their passes between these and
// fills the extension points of the verb phrases and of the word order.
#ifndef ENGINE_GENERATE_GENERATE_H_
#define ENGINE_GENERATE_GENERATE_H_

#include <span>

#include "engine/core/text.h"

namespace generate {

using core::Text;

// One pass of the phase: its title in the trace file and what it does to the sentence.
struct Pass {
  const char* name;
  void (*run)();
  bool squeeze_after = false;  // the slots it cleared go before the next pass
};

// Runs the passes in order over the current sentence; does nothing once the run has been
// stopped. In debug mode the sentence is traced under each pass's name when trace_each is set,
// and under "Rules" at the end.
void RunPasses(std::span<const Pass> passes, bool trace_each);

// The literal phase: verb idioms, verb phrases, word order, word rules.
const std::span<const Pass> LiteralPasses();

// The literal phase for the current sentence, traced under "Rules" only.
void GeneratePhase();

// RewriteVerbIdiom at every slot of the sentence, and RewriteWord at every slot.
void RewriteVerbIdioms();
void RewriteWords();

// Applies the first verb-idiom rule that matches at slot a. Rules clear slots but never delete
// them, so a walk over the positions can go on unchanged. Fusing keeps the tags of slot a, so a
// fused "estar"/"ir" is still that verb, with its tense and person, and the verb-phrase builder
// inflects the first verb of the new English.
void RewriteVerbIdiom(int a);

// The four word-order passes, each over the slots in use when it starts: noun + adverb +
// adjective and noun + adjective put the noun last ("casa grande roja" -> "big red house"), a
// proper noun + "de" + noun takes the possessive ("Carlos'"), noun + "de" + noun swaps the
// nouns and drops "de" ("casa de madera" -> "wood house"), except where keeps_de says the noun
// before "de" keeps it, and a noun stays before the word after it where stays_first says so.
void ReorderPhrases(bool (*keeps_de)(int noun) = nullptr, bool (*stays_first)(int noun) = nullptr);

// Applies the first word rule that matches at slot i.
void RewriteWord(int i);

// The adjective of an English possessive pronoun ("ours" -> "our"); other texts unchanged.
Text PossessiveAdjectiveOf(const Text& pronoun);

// The text without a leading "to ".
Text StripLeadingTo(const Text& text);

}  // namespace generate

#endif  // ENGINE_GENERATE_GENERATE_H_
