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
#ifndef ENGINE_GENERATE_GENERATE_H_
#define ENGINE_GENERATE_GENERATE_H_

#include "engine/core/text.h"

namespace generate {

using core::Text;

// The whole phase for the current sentence; does nothing once the run has been stopped. In
// debug mode the sentence is traced under "Rules" at the end.
void GeneratePhase();

// Applies the first verb-idiom rule that matches at slot a. Rules clear slots but never delete
// them, so a walk over the positions can go on unchanged. Fusing keeps the tags of slot a, so a
// fused "estar"/"ir" is still that verb, with its tense and person, and the verb-phrase builder
// inflects the first verb of the new English.
void RewriteVerbIdiom(int a);

// The four word-order passes, each over the slots in use when it starts: noun + adverb +
// adjective and noun + adjective put the noun last ("casa grande roja" -> "big red house"), a
// proper noun + "de" + noun takes the possessive ("Carlos'"), noun + "de" + noun swaps the
// nouns and drops "de" ("casa de madera" -> "wood house").
void ReorderPhrases();

// Applies the first word rule that matches at slot i.
void RewriteWord(int i);

// The adjective of an English possessive pronoun ("ours" -> "our"); other texts unchanged.
Text PossessiveAdjectiveOf(const Text& pronoun);

// The text without a leading "to ".
Text StripLeadingTo(const Text& text);

}  // namespace generate

#endif  // ENGINE_GENERATE_GENERATE_H_
