// The reader's rules of the verb phrase (core::CurrentRun().ReaderRules, docs/ipc.md): English
// that a reader expects where the literal phrase of verb_phrases.h is stilted or no English at
// all ("you are able to come?" for "¿puedes venir?"). They reach the renderer only through the
// extension points of ReaderVerbPhrases(); the literal run passes none, so its translation stays
// exactly as verb_phrases.h describes it.
//
// Every rule works on the VerbPhrase that AnalyseVerbPhrase filled and on the slots around the
// verb; none of them removes a slot.
#ifndef ENGINE_GENERATE_READER_VERBS_H_
#define ENGINE_GENERATE_READER_VERBS_H_

#include "engine/core/text.h"
#include "engine/generate/verb_phrases.h"

namespace generate {

// A verb whose subject is "it" whatever stands before it (the impersonal "se dice que").
inline constexpr const char* kImpersonalTag = "{IMPERSONAL}";
// A verb whose subject the rules put right before it, in a shape the verb phrase may not know
// ("un buen juego ofensivo se dio").
inline constexpr const char* kSubjectBeforeTag = "{SUBJECT BEFORE}";

// The renderer's extension points filled with the rules below.
const VerbPhraseRules& ReaderVerbPhrases();

// Every rule below that sets up the phrase before its verb part is built, in their order:
// who the subject is, which person and tense the verb is read in, whether it opens a
// question, which clitics are rendered.
PhraseSubject PrepareReaderPhrase(VerbPhrase& phrase);

// "haber" + "estado" + gerund is the perfect progressive: "he estado comiendo" -> "I have been
// eating". Called by AnalyseVerbPhrase when it has taken the slot before the gerund (b + 1) as
// the auxiliary: when "haber" stands at b, it becomes the auxiliary, "estado" the chained one,
// and the verb the participle "been eating". Returns the slot where the search for clitics goes
// on: b - 1 after such a chain, b otherwise.
int ChainPerfectProgressive(VerbPhrase& phrase, int b);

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
// "hace frío" -> "it is cold"), "parece" ("it seems"), "importa" ("it matters"), "resulta que"
// ("it turns out that"), "basta" before an infinitive or "con" ("it is enough"), "hace falta"
// ("it is necessary"), and the verbs
// that the passive "se" made impersonal (kImpersonalTag). True when the phrase is one of them;
// the verb's English is set to the sense that goes with "it".
bool IsImpersonalVerb(VerbPhrase& phrase);

// "gustar" and "encantar" have the liker as their clitic and the thing liked as their subject:
// "le gusta el té" -> "he likes the tea", "a Tom le gusta" -> "Tom likes", "a mí me gusta" -> "I
// like", "me gustas" -> "I like you". The verb takes the liker's person, the clitic is not
// rendered, and an "a" + pronoun before it is cleared. True when the phrase is such a verb.
bool LikerIsSubject(VerbPhrase& phrase);

// "querer", "pedir", "decir", "necesitar", "preferir" + "que" + subjunctive is said with an
// object and an infinitive: "quiero que vengas" -> "I want you to come", "dile que no venga"
// -> "tell him not to come". Sets to_infinitive and clears the "que"; call it before
// SubjunctiveAsIndicative, which forgets the subjunctive.
bool WishWithInfinitive(VerbPhrase& phrase);

// The object form of a subject text: "I" -> "me", "he/she/it/you" -> "him/her/it/you".
Text ObjectFormOf(const Text& subject);

// English has no subjunctive to speak of: "espero que sea verdad" is "I hope that it is true",
// "si vinieras" is "if you came". The present subjunctive is built as the present (except after
// "aunque", where the literal phrase says "may") and the imperfect subjunctive as the simple
// past. Their first and third persons singular are one form; without a subject word they are
// read as the third, which a clause of its own mostly has ("no creo que sea fácil": "it is").
void SubjunctiveAsIndicative(VerbPhrase& phrase);

// A noun of the verb's number ends right before the phrase, maybe followed by adverbs, and no
// preposition opens its noun phrase: it is the subject, although the noun phrase has a shape
// that NounPhraseLength does not list ("un hombre egoísta sólo piensa", "nuestro tren parte").
bool SubjectNounStandsBefore(const VerbPhrase& phrase);

// "él", "ella", "ellos", "ellas" before adverbs that stand before a verb of their person are its
// subject: "él siempre llega tarde" -> "he always arrives late", not "he always he arrives".
bool PronounStandsBeforeAdverbs(const VerbPhrase& phrase);

// A word the dictionaries do not know, right before a verb of the third person singular (maybe
// with adverbs between), that opens the sentence or is written with a capital, is a name and
// the subject: "Ackermann intenta arreglar su imagen" -> "Ackermann tries", not "Ackermann he
// tries". Not after a preposition.
bool UnknownNameStandsBefore(const VerbPhrase& phrase);

// A noun phrase with complements of "de" ends right before the phrase and agrees with the verb
// by its head: "nuestro ambiente de trabajo era bueno" -> "our work environment was good", "el
// precio de las casas sube" -> "the price of the houses rises". Not after a preposition or "que".
bool SubjectWithComplementStandsBefore(const VerbPhrase& phrase);

// A noun of the verb's number or a name, followed by an aside between commas, is the subject of
// the verb right after the aside: "Buffett, de 81 años, se hizo cargo" -> "Buffett, of 81
// years, took charge", "Geiger, experto en bancos, tiene" -> "Geiger, expert in banks, has". The
// aside is at most eight words, none of them a verb, "que" or a question word.
bool SubjectBeforeAside(const VerbPhrase& phrase);

// "decir", "afirmar", "explicar", "añadir" and the other verbs that report what was said.
bool IsVerbOfSaying(const VerbPhrase& phrase);

// A verb of saying followed by a name or by "el"/"la" and a noun for a person of its number has
// that speaker as its subject: "así lo aseguró el bajista" -> "so the bassist ensured it" is
// said "so ensured it the bassist", not "he ensured the bassist".
bool SpeakerFollowsVerbOfSaying(const VerbPhrase& phrase);

// A verb of saying right after a quotation, with the speaker after it, has that speaker as its
// subject: "«Es tarde», dijo Tom" -> "said Tom", not "he said Tom". A quotation ends at "»" or
// at a '"' that closes the sentence's quotes so far, maybe followed by a comma; a quotation left
// open before a comma counts only before a verb of saying ('"Hablamos, dijo Tom').
bool SubjectFollowsQuotation(const VerbPhrase& phrase);

// "que" after a noun or an indefinite pronoun, right before a verb of the antecedent's number,
// is the subject of a relative clause: "alguien que sabe" -> "somebody that knows", not
// "somebody that he knows". Adverbs may stand between "que" and the verb, adjectives and a
// comma between the noun and "que" ("una empresa italiana, que tenía"); "el que" and "la que"
// before the third person singular, "los que" and "las que" before the plural are "the one(s)
// that", "lo que" before a verb of the third person that no name, article, verb or clause end
// follows is "what" ("lo que es bueno" -> "what is good"). A "que" of a comparison ("than") is
// none.
bool RelativeSubjectStandsBefore(const VerbPhrase& phrase);

// "se puede", "se debe" + infinitive say what anyone can or must do: "no se puede fumar aquí"
// -> "you cannot smoke here". Makes "you" the subject and returns true.
bool ImpersonalSeWithModal(VerbPhrase& phrase);

// A verb other than "estar" and "haber" before a gerund keeps its own meaning: "continué
// trabajando" -> "I continued working", "sigue lloviendo" -> "it keeps raining". The phrase is
// then built from the auxiliary's form with the gerund after its English.
void FoldGerundAfterVerb(VerbPhrase& phrase);

// "le" and "les" doubled by "a" + a noun phrase after the verb ("le di el libro a Juan") or
// before it in the same clause ("a los ladrones se les cortará la mano", "a Tom no le importa")
// stand for that noun phrase, which English names once: the clitic is absorbed but not rendered.
void DropDoubledClitic(VerbPhrase& phrase);

// In a question with a question word, a noun phrase right after "ser" or "estar" is the
// subject: "¿cuál es la diferencia?" -> "which is the difference?". True when that applies; the
// phrase then has no subject of its own.
bool BeforeSubjectAfterBe(VerbPhrase& phrase);

// A noun phrase before a conjunction that opens a clause of its own ("cuando", "si", "porque",
// "aunque", "mientras") is no subject of a verb after it: "Tom vino cuando tenía tres años" ->
// "when he was three". True when the phrase's only noun phrase before it lies behind such a
// conjunction.
bool SubjectPhraseOutsideClause(const VerbPhrase& phrase);

// A plural verb right after a singular noun phrase ("el pan que dan", "en el mercado dan pan")
// has a subject of its own, "they": that noun phrase cannot be its subject, and none stands
// between. A noun joined to another by "y", "o" or "ni" may make a plural.
bool SubjectPhraseOfAnotherNumber(const VerbPhrase& phrase);

// A form shared by the first and the third person with no subject word follows the verb before
// it in the sentence: after a phrase whose subject is not "I" it is the third person ("Tom se
// cortó cuando estaba abriendo una lata" -> "when he was opening a can"). With no verb before it,
// "ser" outside a clause of its own is "it" ("era octubre" -> "it was October", but "cuando era
// joven" stays undecided). Returns true and makes the subject "he/she/it/you" (for "ser"
// "it/he/she/you") when that applies.
bool SharedPersonFollowsPreviousVerb(VerbPhrase& phrase);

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

// A question that opens with a noun phrase right before the verb ("¿Tom está aquí?", "¿las
// tiendas abren hoy?") asks about that subject: the slot where the phrase starts, or -1.
int QuestionSubjectPhraseAt(const VerbPhrase& phrase);

// Puts the first word of the built phrase, its auxiliary, in a slot of its own in front of the
// subject noun phrase at `subject_slot`: "is" + "Tom here". Returns false, changing nothing,
// when the phrase does not begin with an auxiliary or the sentence has no room for a slot.
bool MoveAuxiliaryBeforeSubject(VerbPhrase& phrase, int subject_slot);

// In a question with a question word, a name right after the verb (or after the infinitive
// that follows it) is the subject: "¿qué quiere Tom?" -> "what does Tom want?". Takes the name
// out of its slot as the phrase's subject and returns true.
bool TakePostverbalName(VerbPhrase& phrase);

// Two verbs joined by "y" or "o" with the same subject say it once in English: "miró hacia atrás
// y sonrió" -> "he looked back and smiled". True when the verb phrase before the conjunction
// begins with a subject of this verb's person.
bool SharesSubjectWithPreviousVerb(const VerbPhrase& phrase);

// English questions put the subject after the first auxiliary: "can" + "you" + "come".
// Returns false, changing nothing, when the phrase does not begin with an auxiliary.
bool PutSubjectAfterAuxiliary(VerbPhrase& phrase, const Text& subject);

// The noun phrase that starts at `slot` is plural: a "{PLURAL}" tag or a number above one before
// its noun ("dos libros", "muchos perros").
bool PhraseIsPluralAt(int slot);

// "haber" as a main verb says that something exists: "había gente" -> "there were people",
// "hubo un accidente" -> "there was an accident", "habrá" -> "there will be". Appends the verb
// part, makes "there" the subject (which a question puts after the verb: "was there") and
// returns true; returns false for any other verb. "existir" before its subject says the same:
// "existen procesos" -> "there are processes".
bool ExistentialVerbPart(VerbPhrase& phrase);

// A word that a question may open with ("qué", "dónde", "cuántos"), compared with the last word
// of a slot's Spanish ("por qué" is one slot).
bool IsQuestionWord(const Text& spanish);

// The English of the pronouns that the morphology found attached to an infinitive or gerund and
// left as tags ("ayudarte": "{TE}" -> "you", "dárselo": "{SE}{LO}" -> "him/you/it to him/..."),
// empty when there are none. "se" alone makes a pronominal verb ("irse") and has no English.
// An entry whose English already ends with the pronoun ("irme": "to go me") gets nothing more.
Text AttachedPronounsEnglish(const Text& tags, const Text& verb_english);

// "to loan/to lend" -> "loan/lend": the bare infinitive after a modal, for every alternative.
Text WithoutLeadingTo(const Text& english);

// An infinitive joined by "y" or "o" to an infinitive before it shares its "to": "buscarlos e
// imprimirlos" is "to look for them and print them". Runs before the verb phrases.
void JoinInfinitivesWithoutTo();

}  // namespace generate

#endif  // ENGINE_GENERATE_READER_VERBS_H_
