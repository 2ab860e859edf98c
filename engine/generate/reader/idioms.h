// The reader's rules that run over the whole sentence before the verb phrases are built
// (core::CurrentRun().ReaderRules, docs/ipc.md): Spanish verb idioms and infinitives that
// English says in another shape. The reader's pass table (passes.cc) runs the rules of one slot
// at every slot before the verb phrases, and DropThatAfterVerbs after the word rules. The rules
// change English texts and tags, and clear slots without removing them.
#ifndef ENGINE_GENERATE_READER_IDIOMS_H_
#define ENGINE_GENERATE_READER_IDIOMS_H_

namespace generate {

// DropThatAfterVerb at every slot, over the built verb phrases.
void DropThatAfterVerbs();

// "ser" + past participle is the passive, which English says with "be": "la ciudad es
// mencionada" -> "the city is mentioned", "fue salvado" -> "was saved", "ha sido elegido" ->
// "has been elected". Applies at the "ser" in slot i; the participle stops being a verb.
void PassiveWithSer(int i);

// "se" before a verb of the third person that has no pronominal sense of its own is the
// passive or the impersonal "se": "el proyecto se había programado" -> "the project had been
// programmed", "se venden casas" -> "houses are sold" (the noun phrase after the verb agrees
// with it and goes first), "se dice que" -> "it is said that". A noun before "se" with another
// noun phrase after the verb keeps the literal reading ("Juan se compró un coche"). "se trata
// de" is "it is about". The "se" slot is cleared; the caller squeezes it out.
void SayPassiveSe();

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

// "hace" + a length of time is "ago" after it: "hace tres años" -> "three years ago". Applies
// at slot i; the "hace" slot moves behind the noun and stops being a verb.
void TimeAgo(int i);

// "estar" + past participle is a state, said with the English past participle: "está cerrado"
// -> "is closed", where the literal rule leaves the infinitive. "estar dispuesto a" is "be
// willing to", "estar acostumbrado a" "be used to" + -ing. Applies at the "estar" in slot i.
void StateAfterEstar(int i);

// Verb + infinitive idioms that English says with an adverb, at the verb in slot i: "soler"
// ("suelo comer" -> "I usually eat", "solía comer" -> "I used to eat"), "volver a" ("volvió a
// llamar" -> "he called again"). The infinitive's English joins the verb's slot and its own slot
// is cleared. "tener ganas de" (already one slot, "to feel like to eat") takes the -ing form:
// "to feel like eating".
void AdverbialVerbIdiom(int i);

// An infinitive that opens the sentence is the subject of the verb that follows: English says
// it with -ing ("leer un libro es fácil" -> "reading a book is easy"), and that verb gets the
// tag "{GERUND SUBJECT}", which tells the verb rules that its subject stands before it.
void GerundSubject();

// Age is said with "be": "tengo veinte años" -> "I am twenty years old", "¿cuántos años tienes?"
// -> "how old are you?". Applies at the "tener" in slot i.
void AgeWithBe(int i);

// "hay que" + infinitive (one slot, "it is necessary to eat") is "you have to eat"; after "no",
// "you do not have to eat".
void HayQue(int i);

// English leaves out the "that" after verbs of saying, thinking and knowing: "creo que viene"
// -> "I think he comes", "dijo que sí" -> "he said yes"; the passive keeps it ("it is said
// that"). Applies at slot i, a "que" after such
// a verb phrase, or a verb phrase whose English ends with such a verb and "that".
void DropThatAfterVerb(int i);

}  // namespace generate

#endif  // ENGINE_GENERATE_READER_IDIOMS_H_
