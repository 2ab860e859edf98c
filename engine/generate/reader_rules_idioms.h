// The reader's rules that run over the whole sentence before the verb phrases are built
// (core::CurrentRun().ReaderRules, docs/ipc.md): Spanish verb idioms and infinitives that
// English says in another shape. GeneratePhase calls ApplyReaderIdioms only while the switch is
// on. The rules change English texts and tags, and clear slots without removing them.
#ifndef ENGINE_GENERATE_READER_RULES_IDIOMS_H_
#define ENGINE_GENERATE_READER_RULES_IDIOMS_H_

namespace generate {

// All of the rules below, at every slot, left to right.
void ApplyReaderIdioms();

// An English preposition takes the -ing form, not the infinitive: "sin decir" -> "without
// saying", "antes de salir" -> "before going out", "harto de hablar" -> "fed up of talking".
// After a noun "de" + infinitive is the English infinitive ("la obligación de hacer" -> "the
// obligation to do"), so "de" is cleared there. Applies at the preposition in slot i.
void GerundAfterPreposition(int i);

// Verb + "de" + infinitive idioms, at the verb in slot i: "dejar de" -> "stop" + -ing ("deja de
// fumar": "stop smoking"), "acabar de" -> "have just" + past participle ("acabo de comer": "I
// have just eaten"), "tratar de" -> "try to".
void VerbWithDeIdiom(int i);

// The dictionary's "me gusta" ("I like"), "te gustaría" ("you would like") and their kin are one
// slot with no verb tags, so the verb rules do not see a "no" before them or a question: "no me
// gusta" -> "I do not like", "¿te gustaría...?" -> "would you like...?". Applies at slot i.
void LikePhraseNegatedOrAsked(int i);

// "hay" is one slot with the English "there is": "there are" before a plural ("hay dos libros"),
// "there is no" after "no" ("no hay mesas": "there are no tables"), "is there" in a question.
// Applies at slot i.
void ThereIsAgreement(int i);

}  // namespace generate

#endif  // ENGINE_GENERATE_READER_RULES_IDIOMS_H_
