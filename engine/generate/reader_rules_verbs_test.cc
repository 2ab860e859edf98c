#include "engine/generate/reader_rules_verbs.h"

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/generate/generate.h"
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

// Its English is empty, so every expected string of a question begins with " | ": nothing, then
// the separator. The slot must be there for a verb to count as opening a question.
constexpr std::string_view kOpen = "¿{PUNCTUATION}=";
constexpr std::string_view kClose = "?{PUNCTUATION}=?";
// With this form "can" carries the tense and the next infinitive turns bare: "puedes venir" is
// "you can | come". With "no" before it the two words fuse into "cannot".
constexpr std::string_view kPuedes =
    "puedes{INTERNAL}{VERB}{PRESENT TENSE}{SECOND PERSON}{PODER}=to be able";
// The tag says first person although the form is also the third. The subject therefore comes out
// as "I/he/she/you", with the tagged person in front.
constexpr std::string_view kPodia =
    "podía{INTERNAL}{VERB}{IMPERFECT TENSE}{FIRST PERSON}{PODER}=to be able";
// Shares "could" with the imperfect above. In a question the same undecided person is reordered,
// not narrowed: "¿podría venir?" gives "could you/I/he/she | come".
constexpr std::string_view kPodria =
    "podría{INTERNAL}{VERB}{CONDITIONAL TENSE}{FIRST PERSON}{PODER}=to be able";
constexpr std::string_view kPodre =
    "podré{INTERNAL}{VERB}{FUTURE TENSE}{FIRST PERSON}{PODER}=to be able";
constexpr std::string_view kVenir = "venir{VERB}{78}{INFINITIVE}=to come";
// Two alternatives, to show that each one loses its "to" after a modal: "loan/lend". A moved
// clitic, by contrast, is added once at the end: "loan/lend me".
constexpr std::string_view kPrestar = "prestar{VERB}{01}{INFINITIVE}=to loan/to lend";
// The regular entries carry the infinitive as their Spanish, so the person and tense come from the
// tags alone. Here conditional plus second person gives "you should".
constexpr std::string_view kDeberias =
    "deber{VERB}{01}{CONDITIONAL TENSE}{SECOND PERSON}=to have to/to owe";
// Whether an infinitive follows decides the sense. "no debe venir" is "must not | come", but alone
// the verb keeps its own English, and just the first alternative is conjugated: "has to/to owe".
constexpr std::string_view kDebe = "deber{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to have to/to owe";
// Not a modal, so the infinitive after it keeps its "to" and the question needs "do": "¿quieres
// comer?" is "do you want | to eat".
constexpr std::string_view kQuieres = "querer{VERB}{55}{PRESENT TENSE}{SECOND PERSON}=to want";
// Serves three kinds of question. After "quién" it has no subject of its own and no "do" ("who |
// wants"); after "qué" it takes "Tom" from the slot behind it, even across an infinitive: "does
// Tom want | to eat".
constexpr std::string_view kQuiere = "querer{VERB}{55}{PRESENT TENSE}{THIRD PERSON}=to want";
// The past moves into the auxiliary in a question and the verb goes back to its bare form: "did
// you eat", against "you ate" in a statement.
constexpr std::string_view kComiste = "comer{VERB}{01}{PRETERIT TENSE}{SECOND PERSON}=to eat";
// "be" goes in front of its subject without "do". The verb agrees with the first subject listed,
// so "he/she/it/you is" turns into "are you/he/she/it" once a question puts "you" first.
constexpr std::string_view kEs = "es{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{SER}=to be";
// The auxiliary of a perfect is already there to be inverted, so no "do" is added: "¿has comido?"
// is "have you eaten", with the participle's slot absorbed.
constexpr std::string_view kHas =
    "has{INTERNAL}{VERB}{PRESENT TENSE}{SECOND PERSON}{HABER}=to have";
// A question word keeps its own slot in front of the inverted verb: "what | do you want". The
// accent and the missing {CONJUNCTION} tag set it apart from "que" below.
constexpr std::string_view kQue = "qué{INTERNAL}=what";
constexpr std::string_view kQuien = "quién{INTERNAL}=who";
constexpr std::string_view kDonde = "dónde{INTERNAL}=where";
constexpr std::string_view kCreo = "creer{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to believe";
constexpr std::string_view kQueConjunction = "que{INTERNAL}{CONJUNCTION}=that";
// The clitics have no English here; the rule supplies it. Although the tag says reflexive, the
// verb's person decides: with "quedo" the word is dropped, with "ves" it becomes the object in
// "you see me".
constexpr std::string_view kMe = "me{INTERNAL}{REFLEXIVE PRONOUN}=";
constexpr std::string_view kTe = "te{INTERNAL}{REFLEXIVE PRONOUN}=";
constexpr std::string_view kSe = "se{INTERNAL}{REFLEXIVE PRONOUN}=";
constexpr std::string_view kLo = "lo{INTERNAL}{DIRECT OBJECT PRONOUN}=him/you";
constexpr std::string_view kQuedo = "quedar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to stay";
constexpr std::string_view kFue = "ir{VERB}{41}{PRETERIT TENSE}{THIRD PERSON}=to go";
// One verb for both outcomes: "te ves" matches the person and loses the clitic ("you see"), "me
// ves" does not match and keeps it ("you see me").
constexpr std::string_view kVes = "ver{VERB}{77}{PRESENT TENSE}{SECOND PERSON}=to see";
constexpr std::string_view kLavo = "lavar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to wash onesself";
// In "no te puedes ir" the clitic is of the modal's own person, so it is dropped instead of moving
// here: the result is "go", not "go you".
constexpr std::string_view kIr = "ir{VERB}{41}{INFINITIVE}=to go";
constexpr std::string_view kDar = "dar{VERB}{20}{INFINITIVE}=to give";

// Third person with four possible subjects; the ending follows the first, hence "he/she/it/you
// eats". After "alguien" or a singular noun that is its subject the list goes away: "somebody |
// eats".
constexpr std::string_view kCome = "comer{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to eat";
constexpr std::string_view kComieron = "comer{VERB}{01}{PRETERIT TENSE}{SIXTH PERSON}=to eat";
// The tag is spelled {FORTH PERSON} and stands for "we". After "ambas" the verb keeps that
// subject: "both | we eat".
constexpr std::string_view kComemos = "comer{VERB}{01}{PRESENT TENSE}{FORTH PERSON}=to eat";

// The infinitive after this preposition turns into a gerund, "without | eating", while after
// "para" the preposition is absorbed and the "to" stays: "to eat".
constexpr std::string_view kSin = "sin{INTERNAL}{PREPOSITION}=without";
// What comes before decides what this slot turns into. After "harto" it stays, narrowed to "of",
// before a gerund; after "obligación", "dejar", "acabar" or "tengo ganas" it is gone from the
// result, and the verb takes the form that the English before it needs.
constexpr std::string_view kDe = "de{INTERNAL}{PREPOSITION}=of/from";
// The English has a particle, so the gerund ending must go on the first word: "going out".
constexpr std::string_view kSalir = "salir{VERB}{63}{INFINITIVE}=to go out";
// Before "de" and an infinitive neither alternative of the entry is used: the pair means "stops |
// eating".
constexpr std::string_view kDeja = "dejar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to let/to leave";
constexpr std::string_view kAcabo = "acabar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to finish";

constexpr std::string_view kLe = "le{INTERNAL}{INDIRECT OBJECT PRONOUN}=him/you";
constexpr std::string_view kGusta = "gustar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to like";

// A noun after it makes it existential: "there was | people". A participle that is tagged as a
// noun must not do so, hence "había comido" stays "I/he/she/you had | meal".
constexpr std::string_view kHabia =
    "había{INTERNAL}{VERB}{IMPERFECT TENSE}{FIRST PERSON}{HABER}=to have";
// Spanish keeps the singular whatever follows, so the English number is read from the noun:
// "perro" with {PLURAL} gives "there were not", "gente" without the tag gives "was there". The
// nouns' own English stays singular in these tables.
constexpr std::string_view kHubo =
    "hubo{INTERNAL}{VERB}{PRETERIT TENSE}{THIRD PERSON}{HABER}=to have";
// "will be" is the same for both numbers, so a plural noun and a numeral between leave it
// unchanged: "there will be | two | dog".
constexpr std::string_view kHabra =
    "habrá{INTERNAL}{VERB}{FUTURE TENSE}{THIRD PERSON}{HABER}=to have";

// A whole phrase with ready English, not a tagged verb, so it is reworded as text: "there are"
// before a plural noun, "there are no" with "no" in front, "is there" in a question. With "que"
// and an infinitive it becomes "you do not have to eat".
constexpr std::string_view kHay = "hay{PHRASE}=there is";
constexpr std::string_view kLibro = "libro{NOUN}=book";

// Sentence fixture for both tables, with the reader's rules on; without the switch the literal
// phrases would be rendered and the expected strings would not match.
class ReaderRulesVerbsTest : public ChosenSentenceTest {
 protected:
  void SetUp() override {
    ChosenSentenceTest::SetUp();
    // Set after the base class's SetUp, so that nothing done there can override it.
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
      // Questions: the subject goes after the first auxiliary.
      {"¿puedes venir?", {kOpen, kPuedes, kVenir, kClose}, " | can you | come | ?"},
      {"¿quieres comer?", {kOpen, kQuieres, kComer, kClose}, " | do you want | to eat | ?"},
      {"¿comiste?", {kOpen, kComiste, kClose}, " | did you eat | ?"},
      {"¿es?", {kOpen, kEs, kClose}, " | are you/he/she/it | ?"},
      {"¿has comido?", {kOpen, kHas, kComido, kClose}, " | have you eaten | ?"},
      {"¿no ha comido?", {kOpen, kNo, kHa, kComido, kClose}, " | have you/he/she/it not eaten | ?"},
      {"¿qué quieres?", {kOpen, kQue, kQuieres, kClose}, " | what | do you want | ?"},
      {"¿dónde comiste?", {kOpen, kDonde, kComiste, kClose}, " | where | did you eat | ?"},
      // A question asks the person spoken to first.
      {"¿podría venir?", {kOpen, kPodria, kVenir, kClose}, " | could you/I/he/she | come | ?"},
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
      {"no hubo perros", {kNo, kHubo, "perro{NOUN}{PLURAL}{CHANGE}=dog"}, "there were not | dog"},
      {"habrá dos perros",
       {kHabra, "dos{INTERNAL}{CARDINAL}{ADJECTIVE}=two", "perro{NOUN}{PLURAL}{CHANGE}=dog"},
       "there will be | two | dog"},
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
      {"les gustaba",
       {"les{INTERNAL}=", "gustar{VERB}{01}{IMPERFECT TENSE}{THIRD PERSON}=to like"},
       "they/you liked"},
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
    RenderVerbPhrases();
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
      {"acabo la carta", {kAcabo, kArticle, "carta{NOUN}=letter"}, "I finish | the | letter"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    GeneratePhase();
    EXPECT_EQ(EnglishOfSlots(), c.english);
  }
}

// Needs no fixture, because the function works on its argument alone and the expected result does
// not depend on the switch.
TEST(WithoutLeadingTo, DropsTheToOfEveryAlternative) {
  EXPECT_EQ(WithoutLeadingTo("to loan/to lend"), "loan/lend");
  // A "to" inside an alternative has to survive; just the one at its start goes.
  EXPECT_EQ(WithoutLeadingTo("to be going to eat"), "be going to eat");
  // English without "to" comes back unchanged, so the function can be applied to a form that is
  // already bare.
  EXPECT_EQ(WithoutLeadingTo("come"), "come");
  EXPECT_EQ(WithoutLeadingTo(""), "");
}

}  // namespace
}  // namespace generate
