// The reader's rules of the verb phrase (core::CurrentRun().ReaderRules, docs/ipc.md): English
// that a reader expects where the literal phrase of verb_phrases.h is stilted or no English at
// all ("you are able to come?" for "¿puedes venir?"). RenderVerbPhrase calls them only while
// the switch is on, so the literal translation stays exactly as verb_phrases.h describes it.
//
// Every rule works on the VerbPhrase that AnalyseVerbPhrase filled and on the slots around the
// verb; none of them removes a slot.
#ifndef ENGINE_GENERATE_READER_RULES_VERBS_H_
#define ENGINE_GENERATE_READER_RULES_VERBS_H_

#include "engine/core/text.h"
#include "engine/generate/verb_phrases.h"

namespace generate {

// "poder" and "deber" are English modals: "puedo ir" -> "can go", "no podía" -> "could not",
// "podrías" -> "could", "debes ir" -> "must go", "deberías" -> "should". Appends the verb part
// and returns true; returns false and changes nothing for the forms that English says with
// "be able" or "have to" ("podré" -> "will be able", an infinitive, a participle) and for
// "deber" without an infinitive after it (the verb "to owe"). An infinitive right after the
// modal loses its "to".
bool ModalVerbPart(VerbPhrase& phrase);

// The simple present and past of a verb other than "be" take "do" in English questions and
// negations: "no como" -> "do not eat", "¿comiste?" -> "did eat" (the subject goes in later).
// Appends the verb part and returns true, or returns false for a phrase that needs no "do".
bool DoSupportedVerbPart(VerbPhrase& phrase);

// An indefinite or demonstrative pronoun right before the phrase ("alguien", "nadie", "esto",
// "todos") is the subject of a verb of its number: "alguien dejó" -> "somebody left", not
// "somebody he left". The verb then needs no subject of its own and agrees with it.
bool PronounSubjectStandsBefore(const VerbPhrase& phrase);

// Verbs that have no subject in Spanish take "it" in English: weather ("llueve" -> "it rains",
// "hace frío" -> "it is cold"), "parece" ("it seems"), "importa" ("it matters"). True when the
// phrase is one of them; the verb's English is set to the sense that goes with "it".
bool IsImpersonalVerb(VerbPhrase& phrase);

// "gustar" and "encantar" have the liker as their clitic and the thing liked as their subject:
// "le gusta el té" -> "he likes the tea", "a Tom le gusta" -> "Tom likes", "a mí me gusta" -> "I
// like", "me gustas" -> "I like you". The verb takes the liker's person, the clitic is not
// rendered, and an "a" + pronoun before it is cleared. True when the phrase is such a verb.
bool LikerIsSubject(VerbPhrase& phrase);

// English has no subjunctive to speak of: "espero que sea verdad" is "I hope that it is true",
// "si vinieras" is "if you came". The present subjunctive is built as the present (except after
// "aunque", where the literal phrase says "may") and the imperfect subjunctive as the simple
// past. Their first and third persons singular are one form; without a subject word they are
// read as the third, which a clause of its own mostly has ("no creo que sea fácil": "it is").
void SubjunctiveAsIndicative(VerbPhrase& phrase);

// The imperfect, the conditional and the subjunctives do not tell the first person singular
// from the third, and the tags name the first. With "me" in front the verb cannot be the
// first person ("¿me podría prestar...?": "could you lend me"), so it is read as the third.
void ReadAmbiguousPersonFromClitics(VerbPhrase& phrase);

// A clitic of the verb's own person ("me quedo", "te vas", "se fue") makes a Spanish pronominal
// verb, which English says without a pronoun: it stays absorbed but is not rendered. When the
// verb's English holds the placeholder "onesself" it becomes the reflexive instead ("me lavo"
// -> "I wash myself"). "se" with a direct pronoun ("se lo di") is the indirect "to him" and
// stays.
void DropPronominalClitics(VerbPhrase& phrase);

// Clitics in front of a verb that takes an infinitive ("te lo puedo dar", "me quiere ver")
// belong to the infinitive. When that applies, the English pronouns are appended to the
// infinitive in the next slot instead of this phrase and the function returns true.
bool MoveCliticsToInfinitive(VerbPhrase& phrase);

// The verb opens a question: between the "¿" and the words the phrase absorbed stand only
// question words, prepositions, adverbs, conjunctions and the nouns of a question word ("¿qué
// libro lees?").
bool OpensQuestion(const VerbPhrase& phrase);

// In a question, "quién" or "quiénes" right before a verb of the third person is its subject:
// "¿quién quiere té?" -> "who wants tea?", with no subject of its own and no inversion.
bool QuestionWordIsSubject(const VerbPhrase& phrase);

// A question whose verb does not say who is asked about ("¿puede ayudarme?", "¿podría...?")
// mostly asks the person spoken to, with the polite "usted": the undecided third person is read
// as "you" first. PreferYouInQuestion sets the reading before the verb part is built;
// QuestionSubjectText puts "you" first in the subject text that SubjectText chose.
void PreferYouInQuestion(VerbPhrase& phrase);
Text QuestionSubjectText(const VerbPhrase& phrase, const Text& subject);

// English questions put the subject after the first auxiliary: "can" + "you" + "come".
// Returns false, changing nothing, when the phrase does not begin with an auxiliary.
bool PutSubjectAfterAuxiliary(VerbPhrase& phrase, const Text& subject);

// The noun phrase that starts at `slot` is plural: a "{PLURAL}" tag or a number above one before
// its noun ("dos libros", "muchos perros").
bool PhraseIsPluralAt(int slot);

// "haber" as a main verb says that something exists: "había gente" -> "there were people",
// "hubo un accidente" -> "there was an accident", "habrá" -> "there will be". Appends the verb
// part, makes "there" the subject (which a question puts after the verb: "was there") and
// returns true; returns false for any other verb.
bool ExistentialVerbPart(VerbPhrase& phrase);

// A word that a question may open with ("qué", "dónde", "cuántos"), compared with the last word
// of a slot's Spanish ("por qué" is one slot).
bool IsQuestionWord(const Text& spanish);

// "to loan/to lend" -> "loan/lend": the bare infinitive after a modal, for every alternative.
Text WithoutLeadingTo(const Text& english);

}  // namespace generate

#endif  // ENGINE_GENERATE_READER_RULES_VERBS_H_
