#include "engine/generate/reader/verbs.h"

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/generate/generate.h"
#include "engine/generate/reader/passes.h"
#include "engine/generate/testing/chosen_sentence.h"
#include "engine/generate/verb_phrases.h"

namespace generate {
namespace {

using testing::ChosenSentenceTest;
using testing::EnglishOfSlots;
using testing::FillChosenSentence;
using testing::kA;
using testing::kArticle;
using testing::kComer;
using testing::kComido;
using testing::kComo;
using testing::kHa;
using testing::kNo;

constexpr std::string_view kOpen = "¿{PUNCTUATION}=";
constexpr std::string_view kClose = "?{PUNCTUATION}=?";
constexpr std::string_view kPuedes =
    "puedes{INTERNAL}{VERB}{PRESENT TENSE}{SECOND PERSON}{PODER}=to be able";
constexpr std::string_view kPodia =
    "podía{INTERNAL}{VERB}{IMPERFECT TENSE}{FIRST PERSON}{PODER}=to be able";
constexpr std::string_view kPodria =
    "podría{INTERNAL}{VERB}{CONDITIONAL TENSE}{FIRST PERSON}{PODER}=to be able";
constexpr std::string_view kPodre =
    "podré{INTERNAL}{VERB}{FUTURE TENSE}{FIRST PERSON}{PODER}=to be able";
constexpr std::string_view kVenir = "venir{VERB}{78}{INFINITIVE}=to come";
constexpr std::string_view kPrestar = "prestar{VERB}{01}{INFINITIVE}=to loan/to lend";
constexpr std::string_view kDeberias =
    "deber{VERB}{01}{CONDITIONAL TENSE}{SECOND PERSON}=to have to/to owe";
constexpr std::string_view kDebe = "deber{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to have to/to owe";
constexpr std::string_view kQuieres = "querer{VERB}{55}{PRESENT TENSE}{SECOND PERSON}=to want";
constexpr std::string_view kQuiere = "querer{VERB}{55}{PRESENT TENSE}{THIRD PERSON}=to want";
constexpr std::string_view kComiste = "comer{VERB}{01}{PRETERIT TENSE}{SECOND PERSON}=to eat";
constexpr std::string_view kEs = "es{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{SER}=to be";
constexpr std::string_view kHas =
    "has{INTERNAL}{VERB}{PRESENT TENSE}{SECOND PERSON}{HABER}=to have";
constexpr std::string_view kQue = "qué{INTERNAL}=what";
constexpr std::string_view kQuien = "quién{INTERNAL}=who";
constexpr std::string_view kDonde = "dónde{INTERNAL}=where";
constexpr std::string_view kCreo = "creer{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to believe";
constexpr std::string_view kQueConjunction = "que{INTERNAL}{CONJUNCTION}=that";
constexpr std::string_view kMe = "me{INTERNAL}{REFLEXIVE PRONOUN}=";
constexpr std::string_view kTe = "te{INTERNAL}{REFLEXIVE PRONOUN}=";
constexpr std::string_view kSe = "se{INTERNAL}{REFLEXIVE PRONOUN}=";
constexpr std::string_view kLo = "lo{INTERNAL}{DIRECT OBJECT PRONOUN}=him/you";
constexpr std::string_view kQuedo = "quedar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to stay";
constexpr std::string_view kFue = "ir{VERB}{41}{PRETERIT TENSE}{THIRD PERSON}=to go";
constexpr std::string_view kVes = "ver{VERB}{77}{PRESENT TENSE}{SECOND PERSON}=to see";
constexpr std::string_view kLavo = "lavar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to wash onesself";
constexpr std::string_view kIr = "ir{VERB}{41}{INFINITIVE}=to go";
constexpr std::string_view kDar = "dar{VERB}{20}{INFINITIVE}=to give";

constexpr std::string_view kCome = "comer{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to eat";
constexpr std::string_view kComieron = "comer{VERB}{01}{PRETERIT TENSE}{SIXTH PERSON}=to eat";
constexpr std::string_view kComemos = "comer{VERB}{01}{PRESENT TENSE}{FORTH PERSON}=to eat";

constexpr std::string_view kSin = "sin{INTERNAL}{PREPOSITION}=without";
constexpr std::string_view kDe = "de{INTERNAL}{PREPOSITION}=of/from";
constexpr std::string_view kSalir = "salir{VERB}{63}{INFINITIVE}=to go out";
constexpr std::string_view kDeja = "dejar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to let/to leave";
constexpr std::string_view kAcabo = "acabar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to finish";

constexpr std::string_view kLe = "le{INTERNAL}{INDIRECT OBJECT PRONOUN}=him/you";
constexpr std::string_view kGusta = "gustar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to like";

constexpr std::string_view kHabia =
    "había{INTERNAL}{VERB}{IMPERFECT TENSE}{FIRST PERSON}{HABER}=to have";
constexpr std::string_view kHubo =
    "hubo{INTERNAL}{VERB}{PRETERIT TENSE}{THIRD PERSON}{HABER}=to have";
constexpr std::string_view kHabra =
    "habrá{INTERNAL}{VERB}{FUTURE TENSE}{THIRD PERSON}{HABER}=to have";

constexpr std::string_view kHay = "hay{PHRASE}=there is";
constexpr std::string_view kLibro = "libro{NOUN}=book";

constexpr std::string_view kEsta = "está{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{ESTAR}=to be";
constexpr std::string_view kEstoyEstar =
    "estoy{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{ESTAR}=to be";

constexpr std::string_view kMolesta = "molestar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to bother";
constexpr std::string_view kMolestan = "molestar{VERB}{01}{PRESENT TENSE}{SIXTH PERSON}=to bother";
constexpr std::string_view kDi = "dar{VERB}{20}{PRETERIT TENSE}{FIRST PERSON}=to give";
constexpr std::string_view kElla = "ella{INTERNAL}{SUBJECT PRONOUN}=she";
constexpr std::string_view kY = "y{INTERNAL}{CONJUNCTION}=and";
constexpr std::string_view kPuede =
    "puede{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{PODER}=to be able";
constexpr std::string_view kComi = "comer{VERB}{01}{PRETERIT TENSE}{FIRST PERSON}=to eat";
constexpr std::string_view kTom = "tom{PROPER NOUN}=Tom";
constexpr std::string_view kPerro = "perro{NOUN}=dog";

class ReaderRulesVerbsTest : public ChosenSentenceTest {
 protected:
  void SetUp() override {
    ChosenSentenceTest::SetUp();
    core::CurrentRun().ReaderRules = true;
  }
};

TEST_F(ReaderRulesVerbsTest, PhrasesAsAReaderWantsThem) {
  struct Case {
    const char* name;
    std::vector<std::string_view> slots;
    const char* english;
  };
  const Case kCases[] = {
      // "poder" and "deber" as English modals; the infinitive after them loses its "to".
      {"puedes venir", {kPuedes, kVenir}, "you can | come"},
      {"no podía venir", {kNo, kPodia, kVenir}, "I/he/she/you could not | come"},
      {"podría prestar", {kPodria, kPrestar}, "I/he/she/you could | loan/lend"},
      {"podré venir", {kPodre, kVenir}, "I will be able | to come"},
      {"no puedes", {kNo, kPuedes}, "you cannot"},
      {"deberías venir", {kDeberias, kVenir}, "you should | come"},
      {"no debe venir", {kNo, kDebe, kVenir}, "he/she/it/you must not | come"},
      {"debe (owes)", {kDebe}, "he/she/it/you has to/to owe"},
      // "do" for negations and questions of a verb other than "be".
      {"no como", {kNo, kComo}, "I do not eat"},
      {"no es", {kNo, kEs}, "he/she/it/you is not"},
      // The verb agrees with the first reading of an undecided subject.
      {"come", {kCome}, "he/she/it/you eats"},
      // Verbs without a subject of their own take "it".
      {"nieva", {"nevar{VERB}{49}{PRESENT TENSE}{THIRD PERSON}=to snow"}, "it snows"},
      {"parece", {"parecer{VERB}{17}{PRESENT TENSE}{THIRD PERSON}=to look/to seem"}, "it seems"},
      {"hace frío",
       {"hace{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{HACER}=to do", "frío{NOUN}=cold"},
       "it is | cold"},
      {"me parece",
       {kMe, "parecer{VERB}{17}{PRESENT TENSE}{THIRD PERSON}=to look/to seem"},
       "it seems to me"},
      {"hace la cama",
       {"hace{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{HACER}=to do", kArticle,
        "cama{NOUN}=bed"},
       "he/she/it/you does | the | bed"},
      // The imperfect as the simple past.
      {"comía", {"comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat"}, "I/he/she/you ate"},
      {"no comía",
       {kNo, "comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat"},
       "I/he/she/you did not eat"},
      {"nadie comía",
       {"nadie{INTERNAL}=nobody", "comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat"},
       "nobody | ate"},
      {"nadie era",
       {"nadie{INTERNAL}=nobody", "era{INTERNAL}{VERB}{IMPERFECT TENSE}{FIRST PERSON}{SER}=to be"},
       "nobody | was"},
      // Questions: the subject goes after the first auxiliary.
      {"¿puedes venir?", {kOpen, kPuedes, kVenir, kClose}, " | can you | come | ?"},
      {"¿quieres comer?", {kOpen, kQuieres, kComer, kClose}, " | do you want | to eat | ?"},
      {"¿comiste?", {kOpen, kComiste, kClose}, " | did you eat | ?"},
      // "ser" of the third person without a subject asks about a thing ("¿es verdad?").
      {"¿es?", {kOpen, kEs, kClose}, " | is it | ?"},
      {"¿no es?", {kOpen, kNo, kEs, kClose}, " | is it not | ?"},
      {"¿has comido?", {kOpen, kHas, kComido, kClose}, " | have you eaten | ?"},
      {"¿no ha comido?", {kOpen, kNo, kHa, kComido, kClose}, " | have you/he/she/it not eaten | ?"},
      {"¿qué quieres?", {kOpen, kQue, kQuieres, kClose}, " | what | do you want | ?"},
      {"¿dónde comiste?", {kOpen, kDonde, kComiste, kClose}, " | where | did you eat | ?"},
      // A question asks the person spoken to first.
      {"¿podría venir?", {kOpen, kPodria, kVenir, kClose}, " | could you/I/he/she | come | ?"},
      // A subject noun phrase before the verb goes after the auxiliary.
      {"¿Tom come?", {kOpen, kTom, kCome, kClose}, " | does | Tom | eat | ?"},
      {"¿el perro no come?",
       {kOpen, kArticle, kPerro, kNo, kCome, kClose},
       " | does | the | dog | not eat | ?"},
      {"¿Tom está?", {kOpen, kTom, kEsta, kClose}, " | is | Tom | ?"},
      // A name after the verb of a question is its subject.
      {"¿qué quiere Tom?", {kOpen, kQue, kQuiere, kTom, kClose}, " | what | does Tom want | ?"},
      {"¿qué quiere comer Tom?",
       {kOpen, kQue, kQuiere, kComer, kTom, kClose},
       " | what | does Tom want | to eat | ?"},
      // After "ser" and a question word, a noun phrase is the subject.
      {"¿cuál es el perro?",
       {kOpen, "cuál{INTERNAL}=which", kEs, kArticle, kPerro, kClose},
       " | which | is | the | dog | ?"},
      // The question word is the subject.
      {"¿quién quiere?", {kOpen, kQuien, kQuiere, kClose}, " | who | wants | ?"},
      // A verb of a clause of its own keeps its order.
      {"¿creo que comiste?",
       {kOpen, kCreo, kQueConjunction, kComiste, kClose},
       " | do I believe | that | you ate | ?"},
      {"comiste", {kComiste}, "you ate"},
      // An indefinite or demonstrative pronoun before the verb is its subject.
      {"alguien come", {"alguien{INTERNAL}=somebody", kCome}, "somebody | eats"},
      {"todos comieron", {"todo{PLURAL}{CHANGE}=all", kComieron}, "all | ate"},
      {"todo comieron", {"todo=all", kComieron}, "all | they/you ate"},
      {"ambas comemos", {"ambas=both", kComemos}, "both | we eat"},
      // "haber" as a main verb: something exists.
      {"había gente", {kHabia, "gente{NOUN}=people"}, "there was | people"},
      // before a noun without a determiner the negation is "no": "there were no dogs"
      {"no hubo perros", {kNo, kHubo, "perro{NOUN}{PLURAL}{CHANGE}=dog"}, "there were no | dog"},
      {"habrá dos perros",
       {kHabra, "dos{INTERNAL}{CARDINAL}{ADJECTIVE}=two", "perro{NOUN}{PLURAL}{CHANGE}=dog"},
       "there will be | two | dog"},
      {"había comido (a participle the lookup took for a noun)",
       {kHabia, "comido{NOUN}=meal"},
       "I/he/she/you had | meal"},
      {"¿hubo gente?", {kOpen, kHubo, "gente{NOUN}=people", kClose}, " | was there | people | ?"},
      // The subjunctive is said with the indicative, its ambiguous person as the third.
      {"sea", {"ser{VERB}{66}{PRESENT SUBJUNCTIVE TENSE}{FIRST PERSON}=to be"}, "he/she/it/you is"},
      {"vengas", {"venir{VERB}{78}{PRESENT SUBJUNCTIVE TENSE}{SECOND PERSON}=to come"}, "you come"},
      {"comiera",
       {"comer{VERB}{01}{IMPERFECT SUBJUNCTIVE TENSE}{FIRST PERSON}=to eat"},
       "he/she/it/you ate"},
      {"yo comiera",
       {"yo{INTERNAL}{SUBJECT PRONOUN}=I",
        "comer{VERB}{01}{IMPERFECT SUBJUNCTIVE TENSE}{FIRST PERSON}=to eat"},
       "I ate"},
      // Two finite verbs in a row belong to two clauses; only a participle or gerund makes the
      // first an auxiliary.
      {"crees que debería ir",
       {"creer que{VERB}{43}{PRESENT TENSE}{SECOND PERSON}=to think that",
        "deber{VERB}{01}{CONDITIONAL TENSE}{FIRST PERSON}=to have to", kIr},
       "you think that | I/he/she/you should | go"},
      // "gustar": the clitic is the liker and the subject of the English.
      {"le gusta", {kLe, kGusta}, "he/she/it/you likes"},
      {"a Tom le gusta", {kA, "tom{PROPER NOUN}=Tom", kLe, kGusta}, "Tom | likes"},
      {"a usted no le gusta",
       {kA, "usted{INTERNAL}{SUBJECT PRONOUN}=you", kNo, kLe, kGusta},
       "you do not like"},
      {"me gustas", {kMe, "gustar{VERB}{01}{PRESENT TENSE}{SECOND PERSON}=to like"}, "I like you"},
      {"le gustaría (the form names the first person, the clitic the liker)",
       {kLe, "gustar{VERB}{01}{CONDITIONAL TENSE}{FIRST PERSON}=to like"},
       "he/she/it/you would like"},
      {"me gustaba",
       {kMe, "gustar{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to like"},
       "I/he/she/you liked"},
      {"les gustaba",
       {"les{INTERNAL}=", "gustar{VERB}{01}{IMPERFECT TENSE}{THIRD PERSON}=to like"},
       "they/you liked"},
      // A noun of the verb's number before it, adverbs between, is its subject.
      {"el hombre alto siempre come",
       {kArticle, "hombre{NOUN}=man", "alto{ADJECTIVE}=tall", "siempre{ADVERB}=always", kCome},
       "the | man | tall | always | eats"},
      {"los perros siempre comen",
       {kArticle, "perro{NOUN}{PLURAL}{CHANGE}=dog", "siempre{ADVERB}=always",
        "comer{VERB}{01}{PRESENT TENSE}{SIXTH PERSON}=to eat"},
       "the | dog | always | eat"},
      {"en la casa siempre come",
       {"en{INTERNAL}{PREPOSITION}=in", kArticle, "casa{NOUN}=house", "siempre{ADVERB}=always",
        kCome},
       "in | the | house | always | he/she/it/you eats"},
      // "que" after a noun of the verb's number is the subject of the relative clause.
      {"alguien que come",
       {"alguien{INTERNAL}=somebody", kQueConjunction, kCome},
       "somebody | that | eats"},
      {"pájaros que comen",
       {"pájaro{NOUN}{PLURAL}{CHANGE}=bird", kQueConjunction,
        "comer{VERB}{01}{PRESENT TENSE}{SIXTH PERSON}=to eat"},
       "bird | that | eat"},
      {"el libro que como",
       {kArticle, kLibro, kQueConjunction, kComo},
       "the | book | that | I eat"},
      // Verbs joined by "y" with the same subject say it once.
      {"comí y bebí",
       {kComi, kY, "beber{VERB}{01}{PRETERIT TENSE}{FIRST PERSON}=to drink"},
       "I ate | and | drank"},
      {"comí y bebiste",
       {kComi, kY, "beber{VERB}{01}{PRETERIT TENSE}{SECOND PERSON}=to drink"},
       "I ate | and | you drank"},
      // A verb before a gerund keeps its meaning.
      {"continué comiendo",
       {"continuar{VERB}{01}{PRETERIT TENSE}{FIRST PERSON}=to continue",
        "comer{VERB}{01}{PRESENT PARTICIPLE}=to eat"},
       "I continued eating"},
      {"no te he estado buscando",
       {kNo, kTe, "he{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{HABER}=to have",
        "estado{INTERNAL}{VERB}{PAST PARTICIPLE}{ESTAR}=to be",
        "buscar{VERB}{01}{PRESENT PARTICIPLE}=to look for"},
       "I have not been looking for you"},
      {"estoy comiendo",
       {kEstoyEstar, "comer{VERB}{01}{PRESENT PARTICIPLE}=to eat"},
       "I am eating"},
      // "se puede" + infinitive: anyone can.
      {"no se puede venir", {kNo, kSe, kPuede, kVenir}, "you cannot | come"},
      // A noun phrase before it is no subject of a verb of another person.
      {"el perro que comí", {kArticle, kPerro, kQueConjunction, kComi}, "the | dog | that | I ate"},
      // A noun phrase behind "cuando" is no subject of the verb after it; a form shared by the
      // first and third person follows a third-person verb before it.
      {"Tom comió cuando comía",
       {kTom, "comer{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to eat", "cuando{INTERNAL}=when",
        "comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat"},
       "Tom | ate | when | he/she/it/you ate"},
      {"ella comió cuando comía",
       {kElla, "comer{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to eat", "cuando{INTERNAL}=when",
        "comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat"},
       "she/it ate | when | she/he/it/you ate"},
      {"ella dice que, sin salir, comería (an infinitive has no subject to pass on)",
       {kElla, "decir que{VERB}{PRESENT TENSE}{THIRD PERSON}=to say that",
        ",{INTERNAL}{PUNCTUATION}=,", kSin, kSalir, ",{INTERNAL}{PUNCTUATION}=,",
        "comer{VERB}{01}{CONDITIONAL TENSE}{FIRST PERSON}=to eat"},
       "she/it says that | , | without | to go out | , | she/he/it/you would eat"},
      // With no verb before it, a shared form is the third person in a sentence that tells of
      // others: a verb of the third person without a subject noun of its own follows, and no
      // word speaks as "I" or to "you".
      {"comía el pan que desapareció",
       {"comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat", kArticle, "pan{NOUN}=bread",
        kQueConjunction, "desaparecer{VERB}{PRETERIT TENSE}{THIRD PERSON}=to disappear"},
       "he/she/it/you ate | the | bread | that | disappeared"},
      {"comía cuando el perro comió",
       {"comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat", "cuando{INTERNAL}=when", kArticle,
        kPerro, "comer{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to eat"},
       "I/he/she/you ate | when | the | dog | ate"},
      {"comía el pan que me dio",
       {"comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat", kArticle, "pan{NOUN}=bread",
        kQueConjunction, kMe, "dar{VERB}{PRETERIT TENSE}{THIRD PERSON}=to give"},
       "I/he/she/you ate | the | bread | that | gave me"},
      {"comí cuando comía",
       {kComi, "cuando{INTERNAL}=when", "comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat"},
       "I ate | when | I/he/she/you ate"},
      // Commands have no subject.
      {"dime", {"dime{VERB}{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}{ME}=to tell me"}, "tell me"},
      {"no comas",
       {kNo, "comer{VERB}{01}{NEGATIVE IMPERATIVE}{SECOND PERSON}=to eat"},
       "do not eat"},
      // "le" doubled by "a" + a noun phrase is said once.
      {"le di el libro a Tom",
       {kLe, kDi, kArticle, kLibro, kA, kTom},
       "I gave | the | book | to/at | Tom"},
      {"le di el libro", {kLe, kDi, kArticle, kLibro}, "I gave | the | book"},
      {"le di", {kLe, kDi}, "I gave him"},
      // ... and so is one before the verb, in its own clause
      {"porque a Tom le molesta",
       {"porque{INTERNAL}{CONJUNCTION}=because", kA, kTom, kLe, kMolesta},
       "because | to/at | Tom | bothers"},
      {"a Tom y Ana les molesta",
       {kA, kTom, "y{INTERNAL}{CONJUNCTION}=and", "ana{PROPER NOUN}=Ana",
        "les{INTERNAL}{INDIRECT OBJECT PRONOUN}=them/you", kMolestan},
       "to/at | Tom | and | Ana | bother"},
      // the object of a verb before is not doubled by the clitic of the next
      {"di el libro a Tom y le di",
       {kDi, kArticle, kLibro, kA, kTom, "y{INTERNAL}{CONJUNCTION}=and", kLe, kDi},
       "I gave | the | book | to/at | Tom | and | gave him"},
      {"di a Tom y le di",
       {kDi, kA, kTom, "y{INTERNAL}{CONJUNCTION}=and", kLe, kDi},
       "I gave | to/at | Tom | and | gave him"},
      // Clitics of the verb's own person belong to a pronominal verb.
      {"me quedo", {kMe, kQuedo}, "I stay"},
      {"se fue", {kSe, kFue}, "he/she/it/you went"},
      {"te ves", {kTe, kVes}, "you see"},
      {"me ves", {kMe, kVes}, "you see me"},
      {"me lavo", {kMe, kLavo}, "I wash myself"},
      // The clitics of a modal belong to its infinitive.
      {"me podría prestar", {kMe, kPodria, kPrestar}, "I/he/she/you could | loan/lend me"},
      {"no te puedes ir", {kNo, kTe, kPuedes, kIr}, "you cannot | go"},
      {"lo quiero dar",
       {kLo, "querer{VERB}{55}{PRESENT TENSE}{FIRST PERSON}=to want", kDar},
       "I want | to give him/you/it"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    RenderVerbPhrases(ReaderVerbPhrases());
    EXPECT_EQ(EnglishOfSlots(), c.english);
  }
}

TEST_F(ReaderRulesVerbsTest, InfinitivesAfterPrepositionsAndVerbIdioms) {
  struct Case {
    const char* name;
    std::vector<std::string_view> slots;
    const char* english;
  };
  const Case kCases[] = {
      {"sin comer", {kSin, kComer}, "without | eating"},
      {"antes de salir", {"antes de{INTERNAL}{PREPOSITION}=before", kSalir}, "before | going out"},
      {"harto de comer", {"harto{ADJECTIVE}=fed up", kDe, kComer}, "fed up | of | eating"},
      {"la obligación de comer",
       {kArticle, "obligación{NOUN}=obligation", kDe, kComer},
       "the | obligation | to eat"},
      {"para comer", {"para{INTERNAL}{PREPOSITION}=for", kComer}, "to eat"},
      {"deja de comer", {kDeja, kDe, kComer}, "he/she/it/you stops | eating"},
      {"acabo de comer", {kAcabo, kDe, kComer}, "I have just | eaten"},
      {"no me gusta", {kNo, "me gusta{PHRASE}=I like"}, "I do not like"},
      {"¿no te gusta?",
       {kOpen, kNo, "te gusta{PHRASE}=you like", kClose},
       " | do you not like | ?"},
      {"¿te gustaría?",
       {kOpen, "te gustaría{PHRASE}=you would like", kClose},
       " | would you like | ?"},
      {"no me gustó", {kNo, "me gustó{PHRASE}=I liked"}, "I did not like"},
      {"me gusta", {"me gusta{PHRASE}=I like"}, "I like"},
      {"a mí no me gusta",
       {kA, "mí{INTERNAL}{PREPOSITIONAL PRONOUN}=me", kNo, "me gusta{PHRASE}=I like"},
       "I do not like"},
      {"hay un libro", {kHay, "un{INTERNAL}{INDEFINITE ARTICLE}=a", kLibro}, "there is | a | book"},
      {"hay libros", {kHay, "libro{NOUN}{PLURAL}{CHANGE}=book"}, "there are | book"},
      {"no hay libros", {kNo, kHay, "libro{NOUN}{PLURAL}{CHANGE}=book"}, "there are no | book"},
      {"¿hay un libro?",
       {kOpen, kHay, "un{INTERNAL}{INDEFINITE ARTICLE}=a", kLibro, kClose},
       " | is there | a | book | ?"},
      {"hace tres años",
       {"hace{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{HACER}=to do",
        "tres{INTERNAL}{CARDINAL}{ADJECTIVE}=three", "año{NOUN}{PLURAL}{CHANGE}=year"},
       "three | year | ago"},
      {"hace la cama",
       {"hace{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{HACER}=to do", kArticle,
        "cama{NOUN}=bed"},
       "he/she/it/you does | the | bed"},
      {"está cerrada",
       {kEsta, "cerrar{VERB}{49}{PAST PARTICIPLE}=to close"},
       "he/she/it/you is | closed"},
      {"estoy dispuesto a ayudar",
       {kEstoyEstar, "disponer{VERB}{54}{PAST PARTICIPLE}=to have", kA,
        "ayudar{VERB}{01}{INFINITIVE}=to help"},
       "I am | willing | to help"},
      {"estoy acostumbrado a comer",
       {kEstoyEstar, "acostumbrar{VERB}{01}{PAST PARTICIPLE}=to accustom", kA, kComer},
       "I am | used | to eating"},
      {"verte", {"ver{VERB}{77}{INFINITIVE}{TE}=to see"}, "to see you"},
      {"comiéndolo", {"comer{VERB}{01}{PRESENT PARTICIPLE}{LO}=to eat"}, "eating him/you/it"},
      {"irme", {"irme{VERB}{INFINITIVE}{ME}=to go me"}, "to go me"},
      {"dárselo",
       {"dar{VERB}{20}{INFINITIVE}{SE}{LO}=to give"},
       "to give him/you/it to him/her/it/you/them"},
      {"suelo comer",
       {"soler{VERB}{71}{PRESENT TENSE}{FIRST PERSON}=to be used to", kComer},
       "I usually eat"},
      {"no suele comer",
       {kNo, "soler{VERB}{71}{PRESENT TENSE}{THIRD PERSON}=to be used to", kComer},
       "he/she/it/you does not usually eat"},
      {"solía comer",
       {"soler{VERB}{71}{IMPERFECT TENSE}{FIRST PERSON}=to be used to", kComer},
       "I used to eat"},
      {"volvió a comer",
       {"volver{VERB}{78}{PRETERIT TENSE}{THIRD PERSON}=to go back", kA, kComer},
       "he/she/it/you ate again"},
      {"tengo ganas de comer",
       {"tengo{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{TENER}=to have",
        "ganas{NOUN}{PLURAL}=desire", kDe, kComer},
       "I feel like eating"},
      {"hay que comer (one slot)",
       {"hay que{VERB}{PRESENT TENSE}{THIRD PERSON}=to be necessary", kComer},
       "you have | to eat"},
      {"no hay que comer (fused)",
       {kNo, kHay, "que{INTERNAL}{CONJUNCTION}=that", kComer},
       "you do not have to eat"},
      {"creo que comes",
       {kCreo, kQueConjunction, "comer{VERB}{01}{PRESENT TENSE}{SECOND PERSON}=to eat"},
       "I believe |  | you eat"},  // the cleared "que" stays until the output
      {"creer que (one entry)",
       {"creer que{VERB}{43}{PRESENT TENSE}{FIRST PERSON}=to think that"},
       "I think"},
      {"veo que comes",
       {"ver{VERB}{77}{PRESENT TENSE}{FIRST PERSON}=to see", kQueConjunction,
        "comer{VERB}{01}{PRESENT TENSE}{SECOND PERSON}=to eat"},
       "I see | that | you eat"},
      {"quiero que vengas",
       {"querer{VERB}{55}{PRESENT TENSE}{FIRST PERSON}=to want", kQueConjunction,
        "venir{VERB}{78}{PRESENT SUBJUNCTIVE TENSE}{SECOND PERSON}=to come"},
       "I want | you to come"},
      {"me pidió que no viniera",
       {kMe, "pedir{VERB}{48}{PRETERIT TENSE}{THIRD PERSON}=to ask", kQueConjunction, kNo,
        "venir{VERB}{78}{IMPERFECT SUBJUNCTIVE TENSE}{FIRST PERSON}=to come"},
       "he/she/it/you asked me | not to come"},
      {"quiero que vienes (no subjunctive)",
       {"querer{VERB}{55}{PRESENT TENSE}{FIRST PERSON}=to want", kQueConjunction,
        "venir{VERB}{78}{PRESENT TENSE}{SECOND PERSON}=to come"},
       "I want | that | you come"},
      {"comer es fácil", {kComer, kEs, "fácil{ADJECTIVE}=easy"}, "eating | is | easy"},
      {"comer, es fácil",
       {kComer, ",{PUNCTUATION}=,", kEs, "fácil{ADJECTIVE}=easy"},
       "to eat | , | he/she/it/you is | easy"},
      {"tengo veinte años",
       {"tengo{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{TENER}=to have",
        "veinte{INTERNAL}{CARDINAL}{ADJECTIVE}=twenty", "año{NOUN}{PLURAL}{CHANGE}=year"},
       "I am | twenty | years old"},
      {"¿cuántos años tienes?",
       {kOpen, "cuántos{INTERNAL}=how many", "año{NOUN}{PLURAL}{CHANGE}=year",
        "tienes{INTERNAL}{VERB}{PRESENT TENSE}{SECOND PERSON}{TENER}=to have", kClose},
       " | how old | are you | ?"},
      {"acabo la carta", {kAcabo, kArticle, "carta{NOUN}=letter"}, "I finish | the | letter"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    RunGeneratePhase();
    EXPECT_EQ(EnglishOfSlots(), c.english);
  }
}

TEST(WithoutLeadingTo, DropsTheToOfEveryAlternative) {
  EXPECT_EQ(WithoutLeadingTo("to loan/to lend"), "loan/lend");
  EXPECT_EQ(WithoutLeadingTo("to be going to eat"), "be going to eat");
  EXPECT_EQ(WithoutLeadingTo("come"), "come");
  EXPECT_EQ(WithoutLeadingTo(""), "");
}

}  // namespace
}  // namespace generate
