/*
 * Checks how Spanish verbs become English clause fragments, from whole sentences down to the
 * single builders. The sentence tests write tagged slots with FillChosenSentence, run the pass or
 * one function on that shared sentence, and compare both the English and the Spanish left in the
 * slots, so a word wrongly absorbed or kept shows up as well as a wrong translation. The tables of
 * sentences refill it for each row, because rendering rewrites the slots. The builder tests skip
 * the analysis: they set the fields of a VerbPhrase by hand and read the text back from its phrase
 * member. Slots count from 1.
 */
#include "engine/generate/verb_phrases.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/sentence.h"
#include "engine/generate/testing/chosen_sentence.h"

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
using testing::kEstoy;
using testing::kGrande;
using testing::kHa;
using testing::kNo;
using testing::kYo;
using testing::SpanishOfSlots;

// Slots as the identify, lookup and choose phases leave them. Verbs of the dictionary keep
// their infinitive as Spanish text, with the tags their form matched; the identify phase's own
// words keep the word itself.
constexpr std::string_view kEl = "él{INTERNAL}{SUBJECT PRONOUN}=he";
// The text after "=" is not what an absorbed subject pronoun contributes: "ella come" must give
// "she/it eats", not "she eats".
constexpr std::string_view kElla = "ella{INTERNAL}{SUBJECT PRONOUN}=she";
constexpr std::string_view kUsted = "usted{INTERNAL}{SUBJECT PRONOUN}=you";
// As an absorbed object this reads "him/you/it", again wider than the slot's own "him/you". The
// slot's text only appears when a pronoun is left standing, as in "to/at | him/it".
constexpr std::string_view kLo = "lo{INTERNAL}{DIRECT OBJECT PRONOUN}=him/you";
constexpr std::string_view kLe = "le{INTERNAL}{INDIRECT OBJECT PRONOUN}=him/you";
// Both clitics carry the reflexive tag and no English, yet "me lavo" must read "me" as the direct
// object and "se lo" must read "se" as the indirect one. Their role follows from their place among
// the clitics, not from this tag.
constexpr std::string_view kMe = "me{INTERNAL}{REFLEXIVE PRONOUN}=";
constexpr std::string_view kSe = "se{INTERNAL}{REFLEXIVE PRONOUN}=";
// The same Spanish word as kEl under another tag. After "a" it stays in its slot with its own
// English; its effect on the verb is that the indirect object pronoun is no longer rendered.
constexpr std::string_view kAfterA = "él{INTERNAL}{PREPOSITIONAL PRONOUN}=him/it";
constexpr std::string_view kCome = "comer{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to eat";
constexpr std::string_view kComi = "comer{VERB}{01}{PRETERIT TENSE}{FIRST PERSON}=to eat";
constexpr std::string_view kComera = "comer{VERB}{01}{FUTURE TENSE}{THIRD PERSON}=to eat";
constexpr std::string_view kComia = "comer{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to eat";
constexpr std::string_view kComiendo = "comer{VERB}{01}{PRESENT PARTICIPLE}=to eat";
// The Spanish "he" of "he comido", not the English pronoun. As an auxiliary it supplies the tense
// and the person, and its own "to have" gives way to the "have" of the perfect.
constexpr std::string_view kHe = "he{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{HABER}=to have";
constexpr std::string_view kHabra =
    "habrá{INTERNAL}{VERB}{FUTURE TENSE}{THIRD PERSON}{HABER}=to have";
constexpr std::string_view kEs = "es{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{SER}=to be";
// Followed by an infinitive this is no auxiliary, so it is rendered as a verb of its own: "to be
// able" becomes "am able". Its "{PODER}" tag matters only to an infinitive in the next slot.
constexpr std::string_view kPuedo =
    "puedo{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{PODER}=to be able";
constexpr std::string_view kVi = "ver{VERB}{77}{PRETERIT TENSE}{FIRST PERSON}=to see";
constexpr std::string_view kDi = "dar{VERB}{20}{PRETERIT TENSE}{FIRST PERSON}=to give";
// The spelling "onesself" is part of the expected texts: it stays in "me lavo" and is replaced by
// the reflexive's English in "se me lo lavo".
constexpr std::string_view kLavo = "lavar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to wash onesself";
constexpr std::string_view kLava = "lavar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to wash onesself";
constexpr std::string_view kPerro = "perro{NOUN}{MASCULINE}{90}=dog";
constexpr std::string_view kLibro = "libro{NOUN}{MASCULINE}{90}=book";
constexpr std::string_view kMi = "mi{INTERNAL}{POSSESSIVE ADJECTIVE}=my";
constexpr std::string_view kHermano = "hermano{NOUN}{MASCULINE}{90}=brother";

constexpr std::string_view kVio = "ver{VERB}{77}{PRETERIT TENSE}{THIRD PERSON}=to see";
// A participle has no person tag, so the phrase's subject has to come from the auxiliary before it
// or from a subject word.
constexpr std::string_view kDado = "dar{VERB}{20}{PAST PARTICIPLE}=to give";
constexpr std::string_view kGusta = "gustar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to like";
constexpr std::string_view kMiAfterA = "mí{INTERNAL}{PREPOSITIONAL PRONOUN}=me";
constexpr std::string_view kY = "y{INTERNAL}{CONJUNCTION}=and";

// Gives the tests that need a sentence their own suite name on top of the shared fixture. Tests of
// functions that read only their arguments use plain TEST instead.
class RenderVerbPhrasesTest : public ChosenSentenceTest {};

TEST_F(RenderVerbPhrasesTest, SubjectTenseAndNegation) {
  struct Case {
    const char* name;
    std::vector<std::string_view> slots;
    const char* english;
    const char* spanish;
  };
  // A noun subject stays in its own slots and adds no pronoun; it only settles the form, "eats"
  // instead of "eat(s)". A subject pronoun is absorbed on either side of "no" ("ella no come", "no
  // ella come"). In "a él no come" the pronoun follows "a", so it is not taken as the subject
  // despite its tag: it stays where it is and the person remains undecided, "he/she/it/you is/are
  // not eating".
  const Case kCases[] = {
      {"yo como", {kYo, kComo}, "I eat", "yo comer"},
      {"como", {kComo}, "I eat", "comer"},
      {"come", {kCome}, "he/she/it/you eat(s)", "comer"},
      {"usted come", {kUsted, kCome}, "you eat", "usted comer"},
      {"él come", {kEl, kCome}, "he/it eats", "él comer"},
      // The reader lower-cased "Él" to "el", which the identify phase took for the article.
      {"El come", {"El{INTERNAL}{DEFINITE ARTICLE}=the", kCome}, "he/it eats", "el comer"},
      {"el perro come", {kArticle, kPerro, kCome}, "the | dog | eats", "el | perro | comer"},
      {"el perro no ha comido",
       {kArticle, kPerro, kNo, kHa, kComido},
       "the | dog | has not eaten",
       "el | perro | no ha comer"},
      {"mi hermano lo vio",
       {kMi, kHermano, kLo, kVio},
       "my | brother | saw him/you/it",
       "mi | hermano | lo ver"},
      {"no como", {kNo, kComo}, "I am not eating", "no comer"},
      {"no comí", {kNo, kComi}, "I did not eat", "no comer"},
      {"no comerá", {kNo, kComera}, "he/she/it/you will not eat", "no comer"},
      {"comía", {kComia}, "I/he/she/you was eating", "comer"},
      // The other forms that do not tell the first person from the third.
      {"comería",
       {"comer{VERB}{01}{CONDITIONAL TENSE}{THIRD PERSON}=to eat"},
       "I/he/she/you would eat",
       "comer"},
      {"coma",
       {"comer{VERB}{01}{PRESENT SUBJUNCTIVE TENSE}{THIRD PERSON}=to eat"},
       "I/he/she/you eat",
       "comer"},
      {"comiera",
       {"comer{VERB}{01}{IMPERFECT SUBJUNCTIVE TENSE}{FIRST PERSON}=to eat"},
       "I/he/she/you was eating",
       "comer"},
      {"comerías",
       {"comer{VERB}{01}{CONDITIONAL TENSE}{SECOND PERSON}=to eat"},
       "you would eat",
       "comer"},
      {"comerá", {kComera}, "he/she/it/you will eat", "comer"},
      {"ella no come", {kElla, kNo, kCome}, "she/it is not eating", "ella no comer"},
      {"no ella come", {kNo, kElla, kCome}, "she/it is not eating", "no ella comer"},
      {"yo no como", {kYo, kNo, kComo}, "I am not eating", "yo no comer"},
      {"a él no come",
       {kA, kEl, kNo, kCome},
       "to/at | he | he/she/it/you is/are not eating",
       "a | él | no comer"},
      // "is" has no "-s" to put in brackets, "eat(s)" does.
      {"es", {kEs}, "he/she/it/you is", "es"},
      {"el perro es grande",
       {kArticle, kPerro, kEs, kGrande},
       "the | dog | is | big",
       "el | perro | es | grande"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    RenderVerbPhrases();
    EXPECT_EQ(EnglishOfSlots(), c.english);
    EXPECT_EQ(SpanishOfSlots(), c.spanish);
  }
}

// Covers two verbs in a row. The auxiliary is left alone on its own turn and absorbed when the
// main verb is rendered, so "he comido" ends as one slot with the Spanish text "he comer".
TEST_F(RenderVerbPhrasesTest, AuxiliaryVerbs) {
  struct Case {
    const char* name;
    std::vector<std::string_view> slots;
    const char* english;
    const char* spanish;
  };
  const Case kCases[] = {
      {"he comido", {kHe, kComido}, "I have eaten", "he comer"},
      {"no ha comido", {kNo, kHa, kComido}, "he/she/it/you have/has not eaten", "no ha comer"},
      {"habrá comido", {kHabra, kComido}, "he/she/it/you shall have eaten", "habrá comer"},
      {"él ha comido", {kEl, kHa, kComido}, "he/it has eaten", "él ha comer"},
      // The subject is chosen by the auxiliary's tense, which here does not tell the persons.
      {"había comido",
       {"había{INTERNAL}{VERB}{IMPERFECT TENSE}{FIRST PERSON}{HABER}=to have", kComido},
       "I/he/she/you had eaten",
       "había comer"},
      {"usted no ha comido",
       {kUsted, kNo, kHa, kComido},
       "you have not eaten",
       "usted no ha comer"},
      // "estar" with a gerund is the English progressive; the subject follows the auxiliary.
      {"estoy comiendo", {kEstoy, kComiendo}, "I am eating", "estoy comer"},
      {"no estoy comiendo", {kNo, kEstoy, kComiendo}, "I am not eating", "no estoy comer"},
      {"estaban comiendo",
       {"estaban{INTERNAL}{VERB}{IMPERFECT TENSE}{SIXTH PERSON}{ESTAR}=to be", kComiendo},
       "they/you were eating",
       "estaban comer"},
      {"estará comiendo",
       {"estará{INTERNAL}{VERB}{FUTURE TENSE}{THIRD PERSON}{ESTAR}=to be", kComiendo},
       "he/she/it/you will be eating",
       "estará comer"},
      {"él está comiendo",
       {kEl, "está{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{ESTAR}=to be", kComiendo},
       "he/it is eating",
       "él está comer"},
      // An infinitive is no auxiliary's main verb.
      {"puedo comer", {kPuedo, kComer}, "I am able | to eat", "puedo | comer"},
      {"empezar a comer",
       {"empezar{VERB}{29}{INFINITIVE}=to begin", kA, kComer},
       "to begin | to eat",
       "empezar | comer"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    RenderVerbPhrases();
    EXPECT_EQ(EnglishOfSlots(), c.english);
    EXPECT_EQ(SpanishOfSlots(), c.spanish);
  }
}

// Covers the clitics before the verb and the objects after it. The English order differs from the
// Spanish: the direct object comes first and the indirect one follows with "to", as in "given
// him/you/it to him/her/it/you/them".
TEST_F(RenderVerbPhrasesTest, ObjectPronouns) {
  struct Case {
    const char* name;
    std::vector<std::string_view> slots;
    const char* english;
    const char* spanish;
  };
  const Case kCases[] = {
      {"lo vi", {kLo, kVi}, "I saw him/you/it", "lo ver"},
      // The noun phrase after the verb is the object; "lo" only doubles it.
      {"lo vi el perro", {kLo, kVi, kArticle, kPerro}, "I saw | the | dog", "lo ver | el | perro"},
      // "le" is read as a direct object, and "a él" is translated where it stands.
      {"le di el libro a él",
       {kLe, kDi, kArticle, kLibro, kA, kAfterA},
       "I gave | the | book | to/at | him/it",
       "le dar | el | libro | a | él"},
      // With "a él" after the verb the indirect pronoun is absorbed but not rendered.
      {"se lo di a él",
       {kSe, kLo, kDi, kA, kAfterA},
       "I gave him/you/it | to/at | him/it",
       "se lo dar | a | él"},
      {"lo vi a él",
       {kLo, kVi, kA, kAfterA},
       "I saw him/you/it | to/at | him/it",
       "lo ver | a | él"},
      {"a mí me gusta",
       {kA, kMiAfterA, "me{INTERNAL}{REFLEXIVE PRONOUN}=", kGusta},
       "to/at | me | he/she/it/you like(s) me",
       "a | mí | me gustar"},
      {"no se lo he dado",
       {kNo, kSe, kLo, kHe, kDado},
       "I have not given him/you/it to him/her/it/you/them",
       "no se lo he dar"},
      // A single clitic is a direct object, so the placeholder stays.
      {"me lavo", {kMe, kLavo}, "I wash onesself me", "me lavar"},
      // A reflexive is recognised only in front of an indirect and a direct pronoun.
      {"se me lo lavo",
       {kSe, kMe, kLo, kLavo},
       "I wash himself/herself/itself/yourself/themselves/yourselves him/you/it to me",
       "se me lo lavar"},
      {"ella se me lo lava",
       {kElla, kSe, kMe, kLo, kLava},
       "she/it washes himself/herself/itself/yourself him/you/it to me",
       "ella se me lo lavar"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    RenderVerbPhrases();
    EXPECT_EQ(EnglishOfSlots(), c.english);
    EXPECT_EQ(SpanishOfSlots(), c.spanish);
  }
}

// Twelve slots go in and eight come out: "no" and "he" join "comido", "ella" joins "come", and
// "yo" joins "desear". The walk has to go on from each verb's new position; going on from the old
// one would skip verbs, and rendering a slot twice would spoil its English.
TEST_F(RenderVerbPhrasesTest, EveryVerbOfTheSentenceIsRenderedOnce) {
  FillChosenSentence({kNo, kHe, kComido, kY, kElla, kCome, kArticle, kLibro, kY, kYo,
                      "desear{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to wish", kComer});
  RenderVerbPhrases();
  EXPECT_EQ(EnglishOfSlots(),
            "I have not eaten | and | she/it eats | the | book | and | I wish | to eat");
  EXPECT_EQ(SpanishOfSlots(), "no he comer | y | ella comer | el | libro | y | yo desear | comer");
}

TEST_F(RenderVerbPhrasesTest, EmptyPiecesStillAddTheirBlank) {
  struct Case {
    std::vector<std::string_view> slots;
    const char* english;
  };
  // The empty indirect pronoun (and, for "como", the empty direct one) each add a blank.
  const Case kCases[] = {
      {{kLo, kVi}, "I saw him/you/it "},
      {{kComo}, "I eat  "},
      {{kArticle, kPerro, kCome}, "eats  "},
      {{kComer}, " to eat  "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.english);
    FillChosenSentence(c.slots);
    RenderVerbPhrases();
    EXPECT_EQ(core::GetEnglish(core::WordCount()), c.english);
  }
}

// Once rendered, the slot must no longer look like a verb, or a later search by tags would take it
// for one. The capital flag goes too, while SpaceBefore remains.
TEST_F(RenderVerbPhrasesTest, TheVerbSlotBecomesPlainText) {
  FillChosenSentence({"Come{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to eat"});
  // Without this precondition the check after rendering would prove nothing, as the flag might
  // never have been set.
  ASSERT_TRUE(core::HasFlag(1, core::InitialCap));
  RenderVerbPhrases();
  ASSERT_EQ(core::WordCount(), 1);
  EXPECT_EQ(core::GetTags(1), "");
  EXPECT_FALSE(core::HasFlag(1, core::InitialCap));
  EXPECT_TRUE(core::HasFlag(1, core::SpaceBefore));
}

// The returned position is what a caller needs to go on walking, since absorbed slots vanish in
// front of the verb.
TEST_F(RenderVerbPhrasesTest, RenderVerbPhraseReturnsTheVerbsNewPosition) {
  FillChosenSentence({kY, kNo, kSe, kLo, kHe, kDado, kY});
  EXPECT_EQ(RenderVerbPhrase(5), 5) << "an auxiliary waits for its verb";
  EXPECT_EQ(core::WordCount(), 7);
  // Slots 2 to 5 ("no", "se", "lo", "he") are absorbed, so the verb moves from 6 to 6 - 4 = 2. The
  // "y" on each side belongs to no phrase and survives.
  EXPECT_EQ(RenderVerbPhrase(6), 2);
  EXPECT_EQ(SpanishOfSlots(), "y | no se lo he dar | y");

  FillChosenSentence({kY, kA, kComer});
  EXPECT_EQ(RenderVerbPhrase(3), 2) << "the \"a\" before an infinitive goes";
  EXPECT_EQ(SpanishOfSlots(), "y | comer");
}

// An empty slot left before a verb is squeezed out with the absorbed ones; counting only what
// the phrase absorbed would put the walk one slot too far and skip the next verb.
TEST_F(RenderVerbPhrasesTest, AnEmptySlotBeforeTheVerbDoesNotMakeTheWalkSkipAVerb) {
  FillChosenSentence({kY, "x=x", kCome, kComer});
  core::ClearSlot(2);
  // "come" absorbs nothing, yet it moves from slot 3 to 2 when the cleared slot 2 goes, and
  // "comer" moves from 4 to 3. A walk that still believed "come" to be at 3 would continue at 4,
  // beyond the last slot.
  RenderVerbPhrases();
  EXPECT_EQ(EnglishOfSlots(), "and | he/she/it/you eat(s) | to eat");
  // The English alone cannot show this, because an infinitive that was never rendered would also
  // read "to eat". The missing tags are the proof.
  EXPECT_EQ(core::GetTags(3), "") << "the infinitive was rendered too";
}

// Looks at the analysis by itself, with nearly every kind of part present around one participle,
// so that a slot number can be checked before any slot is removed.
TEST_F(RenderVerbPhrasesTest, AnalyseVerbPhraseFindsEachPart) {
  FillChosenSentence({kArticle, kPerro, kNo, kSe, kLo, kHe, kDado, kArticle, kLibro, kA, kAfterA});
  VerbPhrase p;
  AnalyseVerbPhrase(7, p);
  EXPECT_TRUE(p.subject_phrase);
  EXPECT_TRUE(p.negation);
  EXPECT_EQ(p.negation_slot, 3);
  EXPECT_FALSE(p.subject_pronoun);
  // "se" carries the reflexive tag, but with only two clitics before the verb it is the indirect
  // object. It would count as reflexive only as a third clitic.
  EXPECT_FALSE(p.reflexive);
  EXPECT_TRUE(p.indirect);
  EXPECT_EQ(p.indirect_code, 16);
  EXPECT_EQ(p.indirect_slot, 4);
  EXPECT_TRUE(p.direct);
  EXPECT_EQ(p.direct_code, 21);
  EXPECT_EQ(p.direct_slot, 5);
  EXPECT_TRUE(p.auxiliary);
  EXPECT_EQ(p.auxiliary_slot, 6);
  EXPECT_EQ(p.auxiliary_tense, TenseTag::kPresent);
  EXPECT_EQ(p.auxiliary_person, 1);
  EXPECT_EQ(p.auxiliary_spanish, "he");
  EXPECT_EQ(p.verb_slot, 7);
  EXPECT_EQ(p.verb_tense, TenseTag::kPastParticiple);
  // The person stays unset for a participle; the first person was read from the auxiliary "he"
  // instead.
  EXPECT_EQ(p.verb_person, kNoPerson);
  EXPECT_EQ(p.verb_english, "to give");
  EXPECT_TRUE(p.object_phrase);
  // "a él" in slots 10 and 11 is found although "el libro" stands between it and the verb, so the
  // search has to step over the object noun phrase first.
  EXPECT_TRUE(p.doubled_object);
  EXPECT_EQ(core::WordCount(), 11) << "the analysis changes no slot";
}

// Pins the numbers behind the enum and the order in which the tags are tried. The order within the
// tag text does not count, only the order of the search.
TEST(TenseTagOf, FirstTagPresentInTableOrder) {
  struct Case {
    const char* tags;
    int tense;  // the TenseTag's number
    PersonNumber person;
  };
  // With both imperatives present the negative one wins, and the past participle wins over the
  // present one, whichever is written first. A tag must match with its braces, its case and its
  // exact spelling: "{PRESENT SUBJUNCTIVE TENSE}" is not taken for "{PRESENT TENSE}", and "{FOURTH
  // PERSON}" gives no person because the tag in use is spelled "{FORTH PERSON}".
  const Case kCases[] = {
      {"{VERB}{01}{PRESENT TENSE}{THIRD PERSON}", 1, 3},
      {"{IMPERFECT TENSE}{FIRST PERSON}", 2, 1},
      {"{PRETERIT TENSE}{SECOND PERSON}", 3, 2},
      {"{FUTURE TENSE}{FORTH PERSON}", 4, 4},
      {"{CONDITIONAL TENSE}{FIFTH PERSON}", 5, 5},
      {"{PRESENT SUBJUNCTIVE TENSE}{SIXTH PERSON}", 6, 6},
      {"{IMPERFECT SUBJUNCTIVE TENSE}{THIRD PERSON}", 7, 3},
      {"{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}", 8, 2},
      {"{NEGATIVE IMPERATIVE}{FIFTH PERSON}", 9, 5},
      {"{PRESENT PARTICIPLE}{ME}", 10, -1},
      {"{PAST PARTICIPLE}{FEMININE}{PLURAL}", 11, -1},
      {"{INFINITIVE}{SE}{LO}", 12, -1},
      {"{NEGATIVE IMPERATIVE}{AFFIRMATIVE IMPERATIVE}", 9, -1},
      {"{INFINITIVE}{PAST PARTICIPLE}{PRESENT PARTICIPLE}", 11, -1},
      {"{THIRD PERSON}{FIRST PERSON}", -1, 1},
      {"{FOURTH PERSON}{present tense}", -1, -1},
      {"", -1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tags);
    EXPECT_EQ(static_cast<int>(TenseTagOf(c.tags)), c.tense);
    EXPECT_EQ(PersonNumberOf(c.tags), c.person);
  }
}

// Slot 2 counts as an auxiliary too, as "comido" and "puedo" are both verbs and neither is an
// infinitive; the test asks for no particular auxiliary verb. Slot 3 fails because "comer"
// follows, slot 5 because a noun follows. Slots 0 and 8 lie outside the sentence, and slot 7 has
// its neighbour outside, so they fail without any bounds check by the caller.
TEST_F(RenderVerbPhrasesTest, IsAuxiliaryAtNeedsTwoVerbsNeitherAnInfinitive) {
  FillChosenSentence({kHe, kComido, kPuedo, kComer, kComo, kPerro, kHe});
  struct Case {
    int slot;
    bool expected;
  };
  // Slot 4, "comer" before "como", is an infinitive: no auxiliary.
  const Case kCases[] = {{0, false}, {1, true},  {2, true},  {3, false},
                         {4, false}, {5, false}, {7, false}, {8, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(IsAuxiliaryAt(c.slot), c.expected);
  }
}

// The run of noun phrase words from the start slot must match one shape as a whole. A fitting
// beginning is not enough: article, noun and two adjectives give -1, not 3.
TEST_F(RenderVerbPhrasesTest, NounPhraseLengthMatchesTheWholePattern) {
  struct Case {
    const char* name;
    std::vector<std::string_view> slots;
    int start;
    int expected;
  };
  // A verb ends the run without spoiling it, so "article noun verb" gives 2. A demonstrative gives
  // 1 even with a noun behind it, whereas a proper noun followed by a noun gives -1. Starting at
  // slot 2 ignores the article in slot 1. The run of forty nouns checks that a long sentence also
  // ends in a plain -1.
  const Case kCases[] = {
      {"el perro", {"el{DEFINITE ARTICLE}=the", "perro{MASCULINE}{NOUN}=dog"}, 1, 2},
      {"un perro grande",
       {"un{INDEFINITE ARTICLE}=a", "perro{NOUN}=dog", "g{ADJECTIVE}=big"},
       1,
       3},
      {"article noun adverb adjective",
       {"x{ARTICLE}=x", "x{NOUN}=x", "x{ADVERB}=x", "x{ADJECTIVE}=x"},
       1,
       4},
      {"article adverb adjective noun",
       {"x{ARTICLE}=x", "x{ADVERB}=x", "x{ADJECTIVE}=x", "x{NOUN}=x"},
       1,
       4},
      {"article adjective noun", {"x{ARTICLE}=x", "x{ADJECTIVE}=x", "x{NOUN}=x"}, 1, 3},
      {"mi perro", {"mi{POSSESSIVE ADJECTIVE}=my", "perro{NOUN}=dog"}, 1, 2},
      {"possessive noun adjective",
       {"x{POSSESSIVE ADJECTIVE}=x", "x{NOUN}=x", "x{ADJECTIVE}=x"},
       1,
       3},
      {"possessive noun adverb adjective",
       {"x{POSSESSIVE ADJECTIVE}=x", "x{NOUN}=x", "x{ADVERB}=x", "x{ADJECTIVE}=x"},
       1,
       4},
      {"possessive adverb adjective noun",
       {"x{POSSESSIVE ADJECTIVE}=x", "x{ADVERB}=x", "x{ADJECTIVE}=x", "x{NOUN}=x"},
       1,
       4},
      {"possessive adjective noun",
       {"x{POSSESSIVE ADJECTIVE}=x", "x{ADJECTIVE}=x", "x{NOUN}=x"},
       1,
       3},
      {"proper noun", {"juan{INTERNAL}{PROPER NOUN}=Juan"}, 1, 1},
      {"demonstrative", {"este{INTERNAL}{DEMONSTRATIVE ADJECTIVE}=this", "x{NOUN}=x"}, 1, 1},
      {"the phrase ends at a verb", {"x{ARTICLE}=x", "x{NOUN}=x", kCome}, 1, 2},
      {"a noun tag wins over an adjective tag", {"x{ARTICLE}=x", "x{ADJECTIVE}{NOUN}=x"}, 1, 2},
      {"a bare noun", {"x{NOUN}=x"}, 1, -1},
      {"proper noun and noun", {"x{PROPER NOUN}=x", "x{NOUN}=x"}, 1, -1},
      {"el perro grande negro",
       {"x{ARTICLE}=x", "x{NOUN}=x", "x{ADJECTIVE}=x", "x{ADJECTIVE}=x"},
       1,
       -1},
      {"from the middle", {"x{ARTICLE}=x", "x{ARTICLE}=x", "x{NOUN}=x"}, 2, 2},
      {"past the end", {"x{ARTICLE}=x", "x{NOUN}=x"}, 3, -1},
      {"a long run of nouns", std::vector<std::string_view>(40, "x{NOUN}=x"), 1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    EXPECT_EQ(NounPhraseLength(c.start), c.expected);
  }
}

// Codes 3 to 5 read as "he" and 6 as the polite "you". Any other code in the table leaves the
// reading undecided, as does having no pronoun at all.
TEST(ChooseThirdPersonReading, OnlyAThirdPersonSubjectPronounDecides) {
  struct Case {
    PronounCode subject_code;
    ThirdPersonReading expected;
  };
  const Case kCases[] = {
      {3, ThirdPersonReading::kHe},      {4, ThirdPersonReading::kHe},
      {5, ThirdPersonReading::kHe},      {6, ThirdPersonReading::kYou},
      {1, ThirdPersonReading::kEither},  {11, ThirdPersonReading::kEither},
      {13, ThirdPersonReading::kEither}, {kNoPronoun, ThirdPersonReading::kEither},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.subject_code);
    VerbPhrase p;
    p.reading = ThirdPersonReading::kHe;  // it is set afresh, whatever it held
    p.subject_pronoun = c.subject_code != kNoPronoun;
    p.subject_code = c.subject_code;
    // The person is set from the code so that the hand-made phrase agrees with itself.
    p.subject_person = SubjectPersonNumber(c.subject_code);
    ChooseThirdPersonReading(p);
    EXPECT_EQ(p.reading, c.expected);
  }
}

// Uses one phrase for three calls, which works because the reading is computed anew each time. A
// noun subject decides only together with a third person singular, taken from the auxiliary when
// there is one.
TEST(ChooseThirdPersonReading, ANounSubjectReadsAsHe) {
  VerbPhrase p;
  p.subject_phrase = true;
  p.verb_person = 3;
  ChooseThirdPersonReading(p);
  EXPECT_EQ(p.reading, ThirdPersonReading::kHe);
  p.verb_person = 6;  // "los perros comen" needs no reading
  ChooseThirdPersonReading(p);
  EXPECT_EQ(p.reading, ThirdPersonReading::kEither);
  p.auxiliary = true;  // the auxiliary carries the person: "el perro ha comido"
  p.auxiliary_person = 3;
  p.verb_person = kNoPerson;
  ChooseThirdPersonReading(p);
  EXPECT_EQ(p.reading, ThirdPersonReading::kHe);
}

constexpr ThirdPersonReading kHeReading = ThirdPersonReading::kHe;
constexpr ThirdPersonReading kYouReading = ThirdPersonReading::kYou;
constexpr ThirdPersonReading kEither = ThirdPersonReading::kEither;

// One row for the builders of finite phrases. The tense is a plain number so that a row can also
// ask for -1, no tense. The reading matters only for person 3; rows for other persons carry
// kEither as a neutral value.
struct TenseCase {
  int tense;  // the TenseTag's number
  PersonNumber person;
  ThirdPersonReading reading;
  const char* english;
  const char* expected;
};

// Sets only what depends on the row and leaves the rest at the defaults, so verb_slot is -1 and no
// subject or object is present. The expected text is not used here.
VerbPhrase PhraseFor(const TenseCase& c) {
  VerbPhrase p;
  p.verb_tense = static_cast<TenseTag>(c.tense);
  p.verb_person = c.person;
  p.reading = c.reading;
  p.verb_english = c.english;
  return p;
}

// Checks the verb part alone, without subject or objects, for phrases without "no".
TEST_F(RenderVerbPhrasesTest, FinitePhraseByTense) {
  // With an undecided person the "-s" goes in brackets only where it is a bare addition: "eat(s)",
  // but "watches", "is" and "has". The English may come without its "to" ("eat" stays "eat"). The
  // negative imperative, the gerund and a missing tense have no rendering here and leave the
  // phrase empty.
  const TenseCase kCases[] = {
      {1, 1, kEither, "to eat", "eat"},
      {1, 2, kEither, "to eat", "eat"},
      {1, 3, kHeReading, "to eat", "eats"},
      {1, 3, kYouReading, "to eat", "eat"},
      {1, 3, kEither, "to eat", "eat(s)"},
      {1, 3, kEither, "to watch", "watches"},
      {1, 3, kEither, "to be", "is"},
      {1, 3, kEither, "to have", "has"},
      {1, 3, kEither, "to be going to eat", "is going to eat"},
      {1, 3, kEither, "it is necessary to eat", "it is necessary  eat(s)"},
      {1, 4, kEither, "to be", "are"},
      {1, 5, kEither, "to be", "are"},
      {1, 6, kEither, "to be", "are"},
      {1, kNoPerson, kEither, "to be", "am"},
      {2, 3, kEither, "to eat", "was eating"},
      // The past of "be" by person: "was" for I and he, "were" for the rest and "usted".
      {2, 2, kEither, "to eat", "were eating"},
      {2, 3, kYouReading, "to eat", "were eating"},
      {2, 4, kEither, "to eat", "were eating"},
      {2, 6, kEither, "to eat", "were eating"},
      {7, 5, kEither, "to eat", "were eating"},
      {3, 1, kEither, "to be", "was"},
      {3, 3, kHeReading, "to be", "was"},
      // The imperfect of "be" and of verbs of state is no progressive.
      {2, 1, kEither, "to be", "was"},
      {2, 6, kEither, "to be able", "were able"},
      {2, 3, kEither, "to want", "wanted"},
      {7, 4, kEither, "to know", "knew"},
      {3, 4, kEither, "to be able", "were able"},
      {3, 6, kEither, "to be", "were"},
      {3, 6, kEither, "to wash", "washed"},
      {3, 1, kEither, "to go", "went"},
      {4, 3, kEither, "to be able", "will be able"},
      {5, 1, kEither, "to eat", "would eat"},
      {6, 1, kEither, "to eat", "eat"},
      {7, 1, kEither, "to eat", "was eating"},
      {8, 2, kEither, "to eat", "eat"},
      {8, 2, kEither, "eat", "eat"},
      {9, 2, kEither, "to eat", ""},
      {10, 2, kEither, "to eat", ""},
      {-1, 1, kEither, "to eat", ""},
  };
  // FinitePhrase also looks at the sentence. This one holds no "aunque", so the present
  // subjunctive gives "eat" and not "may eat".
  FillChosenSentence({kComo});
  for (const TenseCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.tense) + " " + c.english);
    VerbPhrase p = PhraseFor(c);
    FinitePhrase(p);
    EXPECT_EQ(p.phrase, c.expected);
  }
}

// The same tense as in the table above changes with a word elsewhere in the sentence. The phrase
// has no verb slot set, so "aunque" must be found without knowing where the verb stands.
TEST_F(RenderVerbPhrasesTest, PresentSubjunctiveAfterAunqueTakesMay) {
  const TenseCase kCase = {6, 3, kEither, "to eat", "may eat"};
  FillChosenSentence({"aunque{CONJUNCTION}=although", kCome});
  VerbPhrase p = PhraseFor(kCase);
  FinitePhrase(p);
  EXPECT_EQ(p.phrase, kCase.expected);
}

// The builders append to the phrase, which lets the subject be put there first; overwriting it
// would lose the "x".
TEST_F(RenderVerbPhrasesTest, FinitePhraseJoinsWhatIsAlreadyThere) {
  VerbPhrase p = PhraseFor({4, 1, kEither, "to eat", ""});
  p.phrase = "x";
  FinitePhrase(p);
  EXPECT_EQ(p.phrase, "x will eat");
}

TEST(NegatedFinitePhrase, ByTense) {
  // Three patterns meet here: the progressive ("am not eating"), "be" with a bare "not" ("is/are
  // not able"), and "do" for verbs of state ("do not know"). "to bet" guards the second one: "be"
  // must match as a whole word, or the verb would lose its "betting". The negative imperative is
  // rendered here, while the affirmative one gives nothing, the reverse of FinitePhrase.
  const TenseCase kCases[] = {
      {1, 1, kEither, "to eat", "am not eating"},
      {1, 2, kEither, "to eat", "are not eating"},
      {1, 3, kHeReading, "to eat", "is not eating"},
      {1, 3, kYouReading, "to eat", "are not eating"},
      {1, 3, kEither, "to eat", "is/are not eating"},
      {1, 6, kEither, "to eat", "are not eating"},
      {2, 1, kEither, "to eat", "was not eating"},
      {2, 3, kEither, "to eat", "was not eating"},
      {2, 6, kEither, "to eat", "were not eating"},
      {7, 2, kEither, "to eat", "were not eating"},
      // "be" takes its "not" without a progressive.
      {1, 1, kEither, "to be", "am not"},
      {1, 3, kEither, "to be able", "is/are not able"},
      {1, 4, kEither, "to be going to eat", "are not going to eat"},
      {2, 3, kEither, "to be", "was not"},
      {3, 6, kEither, "to be able", "were not able"},
      {4, 3, kEither, "to be", "will not be"},
      {1, 3, kEither, "to bet", "is/are not betting"},
      // A verb of state takes "do": "I don't know", not "I am not knowing".
      {1, 1, kEither, "to know", "do not know"},
      {1, 3, kHeReading, "to have", "does not have"},
      {1, 3, kEither, "to want to", "does/do not want to"},
      {2, 1, kEither, "to need", "did not need"},
      {3, 1, kEither, "to eat", "did not eat"},
      {4, 3, kEither, "to eat", "will not eat"},
      {5, 3, kEither, "to be able", "would not be able"},
      {6, 1, kEither, "to eat", "do not eat"},
      {7, 1, kEither, "to eat", "was not eating"},
      {8, 2, kEither, "to eat", ""},
      {9, 2, kEither, "to eat", "do not eat"},
      {11, 2, kEither, "to eat", ""},
  };
  for (const TenseCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.tense) + " " + std::to_string(c.person));
    VerbPhrase p = PhraseFor(c);
    NegatedFinitePhrase(p);
    EXPECT_EQ(p.phrase, c.expected);
  }
}

// Tense and person come from the auxiliary; the main verb adds only "eaten". One builder serves
// both cases, so the negation is set in the phrase instead of being chosen by the function called.
TEST(PerfectPhrase, ByTenseOfTheAuxiliary) {
  struct Case {
    int auxiliary_tense;  // the TenseTag's number
    PersonNumber auxiliary_person;
    ThirdPersonReading reading;
    bool negation;
    const char* expected;
  };
  // The present and its subjunctive share "have/has", and the three past tenses share "had". "not"
  // follows the first English auxiliary, hence "shall not have eaten". An imperative or a missing
  // tense adds nothing, not even the "not".
  const Case kCases[] = {
      {1, 1, kEither, false, "have eaten"},
      {1, 6, kEither, false, "have eaten"},
      {1, 3, kHeReading, false, "has eaten"},
      {1, 3, kYouReading, false, "have eaten"},
      {1, 3, kEither, false, "have/has eaten"},
      {6, 3, kEither, true, "have/has not eaten"},
      {2, 1, kEither, false, "had eaten"},
      {3, 3, kEither, true, "had not eaten"},
      {7, 1, kEither, false, "had eaten"},
      {4, 1, kEither, false, "shall have eaten"},
      {4, 1, kEither, true, "shall not have eaten"},
      {5, 3, kEither, true, "would not have eaten"},
      {8, 2, kEither, false, ""},
      {-1, 2, kEither, true, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.auxiliary_tense) + " " + std::to_string(c.auxiliary_person));
    VerbPhrase p;
    p.auxiliary = true;
    p.auxiliary_tense = static_cast<TenseTag>(c.auxiliary_tense);
    p.auxiliary_person = c.auxiliary_person;
    p.reading = c.reading;
    p.negation = c.negation;
    p.verb_tense = TenseTag::kPastParticiple;
    p.verb_english = "to eat";
    PerfectPhrase(p);
    EXPECT_EQ(p.phrase, c.expected);
  }
}

// Calls the builder directly, so "puedo" still has its tags and the "to" is dropped, unlike in the
// full pass, where the verb before has already become plain text.
TEST_F(RenderVerbPhrasesTest, InfinitivePhraseLooksAtTheSlotBefore) {
  struct Case {
    std::string_view before;
    const char* english;
    const char* expected;
    const char* spanish_left;
  };
  // After "a" the slot is emptied but not removed, which leaves the blank piece in " | comer";
  // removing slots is left to RenderVerbPhrase. English without a "to" passes through unchanged,
  // and a word such as "yo" has no effect.
  const Case kCases[] = {
      {kA, "to eat", "to eat", " | comer"},
      {kPuedo, "to eat", "eat", "puedo | comer"},
      {kPuedo, "eat", "eat", "puedo | comer"},
      {kYo, "to eat", "to eat", "yo | comer"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.before);
    FillChosenSentence({c.before, kComer});
    VerbPhrase p;
    // Needed because the builder finds the word before the infinitive from this number.
    p.verb_slot = 2;
    p.verb_english = c.english;
    InfinitivePhrase(p);
    EXPECT_EQ(p.phrase, c.expected);
    EXPECT_EQ(SpanishOfSlots(), c.spanish_left);
  }
}

}  // namespace
}  // namespace generate
