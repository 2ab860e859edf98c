// The reader's rules of the noun side: where the word-for-word English of the rules is stiff or
// wrong for a reader, these give the English a reader expects. They run only when the run has
// ReaderRules on (run_state.h); without it the generation phase gives the literal English.
//
// Each rule is a pass over the slots in use when it starts. The passes that run before the verb
// phrases are built see the sentence as the choose phase left it: every slot with its Spanish
// (the dictionary form), tags and English. A word a rule removes keeps its Spanish and tags and
// loses its English, so the verb-phrase builder still sees the word it expects there and the
// output phase drops it as a recognised word without English; a word that only stood between
// two others ("trató de ayudar") is cleared, and the caller squeezes it out.
#ifndef ENGINE_GENERATE_READER_NOUNS_H_
#define ENGINE_GENERATE_READER_NOUNS_H_

namespace generate {

// The passes below run in the order of the reader's pass table (passes.cc).

// A noun that measures, holds or counts what follows keeps "of" in English ("una taza de café"
// is "a cup of coffee", not a kind of cup) where the word order makes a compound ("casa de
// madera": "wood house"). Known by the first reading of its English; i is the noun's slot.
bool MeasuresWhatFollows(int i);

// The extension point of the word order for the reader (ReorderPhrases): the noun in slot i
// keeps "de" and the noun after it ("casa de madera" is still "wood house") where it measures
// what follows (MeasuresWhatFollows), where it makes a preposition with "en", "a" or "por" and
// "de" ("en lugar de dinero": "in place of money") and where a conjunction follows the
// noun after "de" ("una familia de hermanas e hijas": "a family of sisters and daughters").
bool KeepsDe(int i);

// The extension point of the word order for the reader (ReorderPhrases): the noun in slot i
// stays before a number after it, as English names a thing and then its number ("el año 2000":
// "the year 2000", "el párrafo 365": "paragraph 365"), where the literal order treats the
// number as an adjective.
bool StaysBeforeNumber(int i);

// "los años 60" and "los años 1960" are "the 1960s"; runs before the word order.
void SayDecades();

// Millions as English counts them: "dos millones de personas" is "two million people", "mil
// millones" and "miles de millones" are "a billion" and "billions", "medio millón" "half a
// million", and millions not counted are "millions of" what follows. Runs before the word
// order, which would make "millón de personas" a compound.
void SayMillions();

// "su" and "sus" after a verb of the third person plural, in its clause, are "their": "quieren
// expresar su apoyo" is "they want to express their support"; after a singular verb whose
// subject is a thing ("la empresa aumentó sus ventas") they are "its". Runs before the verb
// phrases, while the verbs have their tags.
void SayTheirAfterPluralVerbs();

// "el este", "al este", "del este" are "the east": after the word rules, which take the noun
// "este" for "this".
void SayCompassPoints();

// "según" before a noun phrase, a name or a pronoun is "according to" ("según el informe"),
// where the dictionary's first English is the "as" of "según dicen".
void SayAccordingTo();

// A verb whose English ends in "in" ("entrar": "to go in") before "en" says it once, as "into":
// "entrar en la sala" is "to go into the room", "entró en vigor" "went into force". Runs on the
// rendered verb phrases.
void SayIntoAfterVerbsIn();

// A "no" that no verb phrase took negates the word after it, which English says with "not": "no
// solo" is "not only", "no todos" "not all", "no siempre" "not always"; before a mark or at the
// end it stays the answer "no". Runs on the rendered verb phrases.
void SayNotBeforeWords();

// English puts the comma and the full stop that follow a quotation inside its closing quote,
// where Spanish leaves them outside: «Es tarde», dijo is "It is late," he said. A quote right
// before one of them closes; runs last, on the words in their final order.
void PutMarksInsideQuotes();

// Slot i is a noun for a person ("presidente", "bajista", "ministra"), known by its English.
bool NamesAPerson(int i);

// Slot i is a noun of the body or of clothes ("mano", "pelo", "chaqueta"), which belongs to the
// one who acts ("se lavó las manos": "washed his hands").
bool IsBodyOrClothes(int i);

// Two adjectives after a noun go before it in the other order, the one nearest the noun in
// Spanish nearest it in English too: "el programa nuclear iraní" is "the Iranian nuclear
// program", "el gas natural ruso" "the Russian natural gas". Runs right before the word order,
// which moves them in the order it finds them.
void OrderAdjectiveRuns();

// Two adjectives joined by "y" after a noun both go before it: "una crisis política y financiera"
// is "a political and financial crisis", where the word order moved only the first. The second
// must agree with the noun in gender and number. Runs after the word order.
void JoinAdjectivesBeforeTheNoun();

// A person's age after the noun, "de" + years, goes before it as English says it: "una mujer de
// 52 años" is "a 52-year-old woman", "el conductor borracho de 21 años" "the 21-year-old drunk
// driver". Runs after the word order, on the noun group it made.
void SayAgesBeforePersons();

// "never" before a verb goes into the English verb phrase, after its subject and its first
// auxiliary or "be": "nunca olvidaré" is "I will never forget", "nunca está contento" "he is
// never happy", "nunca dijo" "he never said". Runs on the rendered verb phrases.
void PutNeverIntoTheVerbPhrase();

// The owner named after "de" goes before what is his: "la casa de Tom" is "Tom's house", "el
// acento de Mary" "Mary's accent", "el coche de mi padre" "my father's car", "el consejo del
// profesor" "the teacher's advice". Only for "el"/"la"/"los"/"las" + nouns and adjectives +
// "de" + a name or one person; places stay as they are ("la ciudad de México").
void PutNamedOwnersFirst();

// The personal "a": a person as the direct object takes "a" in Spanish ("vi a María"), which
// English does not say ("I saw María"). Dropped where it follows a verb directly and comes
// before a name, a pronoun for persons ("nadie", "alguien", "todos") or a determiner and a
// noun for a person (known by its English: "mother", "dentist"); kept after verbs of motion,
// giving and saying ("voy a Boston", "le escribe a Ana") and after a verb with an object
// clitic ("me invitaron a la fiesta"), where it is "to". "al" there becomes "the". The same
// pass drops "a" before any object of the verbs whose English takes it directly ("contestó a la
// pregunta": "answered the question", "juega al tenis": "plays tennis") and says "a" for how
// often ("tres veces al año": "three times a year").
void DropPersonalA();

// The negative words ("nadie", "nada", "nunca", "jamás", "ninguno", "tampoco"): English has one
// negation per clause, so after "no", "sin", "ni" or another negative word of the clause, and
// after a comparison ("más que nadie"), they are "anybody", "anything", "ever", "any",
// "either"; elsewhere the negation is theirs: "nobody", "nothing", "never", "no"/"none",
// "neither".
void ChooseNegativeWords();

// Hours: "a las dos" is "at two", "antes de las 2:30" "before 2:30", "la una" "one"; "de la
// tarde", "de la mañana" and "de la noche" after an hour are "in the afternoon", "in the
// morning" and "at night".
void SayTimesOfDay();

// Quantities with "de": "un poco de agua" is "a little water" ("un poco" is "a little" on its
// own too), "algo de dinero" "some money",
// "nada de dinero" "any money" (or "no money" where nothing negates it before), and "más de"
// and "menos de" are "more than" and "less than" only before a number ("más de té": "more
// tea").
void SayQuantities();

// "la mayoría de" + an article and a plural noun is "most of": "la mayoría de los ciudadanos" is
// "most of the citizens"; "la mayoría" alone, with an adjective or before a noun without an
// article ("la mayoría de votos") stays "the majority".
void SayMost();

// Articles that English leaves out or says otherwise: the days of the week ("el lunes" is "on
// Monday", "el lunes pasado" "last Monday", after a preposition or as a subject plain
// "Monday"), meals ("el desayuno": "breakfast"), languages ("el inglés": "English"; their names
// get their capital), and the places of everyday life after "en" and "a" ("en la escuela": "at
// school", "a la cama": "to bed").
void DropArticlesEnglishLacks();

// Things in general take no article in English. A plural noun that opens the sentence as the
// subject of a verb in the present ("los gatos son curiosos": "cats are curious", "los niños
// deberían beber leche") and the nouns of abstract and mass things ("la gente", "el dinero",
// "la naturaleza"; "people", "money", "nature") with nothing after them that makes them
// particular ("de", an adjective, a relative "que") lose "the".
void DropGenericArticles();

// A percentage takes no article in English and puts its sign or "percent" after the number: "el
// 30%" is "30%", "un 1,5 por ciento" "1.5 percent", "del 5%" "of 5%"; a decimal comma the
// text wrote inside the percentage is the English point ("0,5%": "0.5%").
void SayPercentages();

// "señor", "señora" and "señorita" before a name are the titles "Mr.", "Mrs." and "Miss", with
// no article: "el señor López" is "Mr. López", "de la señora Merkel" "of Mrs. Merkel".
void SayTitlesBeforeNames();

// Short English adjectives compare by their ending: "más alto" is "taller", "el más alto" and
// "la persona más alta" "the tallest" (and "la persona más alta de la clase" "in the class"),
// "más grande que" "bigger than"; "good" and "bad" give "better"/"best" and "worse"/"worst".
// Longer ones keep "more" and "most". After a comparison "que" and "de lo que" are "than" ("más
// fácil de lo que pensaba": "easier than I thought").
void CompareShortAdjectives();

// "todo": "todo el mundo" is "everybody", "todos los días" "every day", "toda la noche" "all
// night" (the times of the day and of the year).
void SayAllAndEvery();

// "por" is "for" more often than "by": "gracias por todo", "por tres semanas", "lo hizo por
// mí". It stays "by" after a past participle ("escrito por") and before the ways things travel
// ("por teléfono"); "por la mañana", "por la tarde" and "por la noche" are "in the morning",
// "in the afternoon" and "at night".
void SayForOrBy();

// "como" is "as" before a role, a noun for a person without a determiner ("se presentó como
// candidato": "as candidate") and after a participle of naming or seeing ("conocido como el
// rey": "known as the king"); before a thing it compares and stays "like" ("como lluvia": "like
// rain", "come como un cerdo": "eats like a pig").
void SayAsOrLike();

// What one is takes "a" in English: "es médico" is "he is a doctor", "soy fotógrafo
// profesional" "I am a professional photographer". Only a singular noun right after "ser", not
// the times of the day and of the year, languages, or the nouns of "es hora", "es verdad".
void SayWhatOneIs();

// Relatives: after a noun "quien" and "el que" are "who", and after a noun and a preposition
// "whom" for a person and "which" for a thing ("un hombre en quien confiar": "a man in whom
// to trust", "un invierno en el que no nieva": "a winter in which it does not snow");
// "los que" is "those who", "todos los que" "everyone who".
void SayRelatives();

// "en" is "in" (the first of its readings) but "on" a surface or a vehicle ("en la mesa": "on
// the table", "en el tren": "on the train") and "at" a point or an event ("en la puerta": "at
// the door", "en la fiesta": "at the party", "en el momento": "at the moment").
void SayInOnOrAt();

// A name whose English begins with "the" ("Estados Unidos": "the United States") keeps "the"
// in lower case inside the sentence: its capital is the English's own.
void KeepTheOfNames();

// After verbs of thinking and saying English mostly leaves out "that": "creo que viene" is "I
// think he is coming", "estoy seguro de que" "I am sure". Dropped from a "que" right after such
// a verb or "seguro", and from the English of the dictionary's verb + "que" entries ("creer
// que": "to think that").
void DropThatAfterThinking();

// The body and the clothes of the one who acts: "abrió los ojos" is "opened his/her eyes", "me
// lavo las manos" "I wash my hands". The article right after a verb before such a noun becomes
// the possessive of the clitic before the verb ("me", "te", "se", "nos", "os", "le", "les") or
// of the verb's own person; a noun with "de" after it ("la cara de Tom") and a copula ("es la
// cabeza de") keep "the".
void SayWhoseBodyParts();

// A preposition takes the English gerund, not the infinitive: "antes de comer" is "before
// eating", "sin decir" "without saying", "la idea de viajar" "the idea of travelling". After a
// verb or an adjective, and after the nouns of time and manner, "de" gives way to the English
// infinitive instead: "trató de ayudar" "tried to help", "difícil de creer" "difficult to
// believe", "hora de irse" "time to go". An infinitive with an object pronoun of its own is left
// to the verb-phrase builder.
void UseGerundsAfterPrepositions();

// "la mayoría de los pueblos vende" and "el 15 por ciento de los pueblos vende": Spanish agrees
// the verb with the quantity, English with the plural noun it counts ("most of the villages
// sell"). Runs before the verb phrases, while the verbs have their tags.
void AgreeVerbsWithCountedPlurals();

// "a 8" and "a 11" are said "an eight", "an eleven": the article before a number in digits
// follows the sound of its first word.
void SayAnBeforeNumbers();

// A name after a verb of saying at the end of a sentence goes before it: "«Es tarde», dijo Tom." is
// "'It is late,' Tom said." A longer subject keeps its place ("said the president of the
// company").
void PutNamedSpeakersFirst();

}  // namespace generate

#endif  // ENGINE_GENERATE_READER_NOUNS_H_
