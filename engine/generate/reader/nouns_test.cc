#include "engine/generate/reader/nouns.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/generate/generate.h"
#include "engine/generate/reader/passes.h"
#include "engine/generate/testing/chosen_sentence.h"

namespace generate {
namespace {

using testing::ChosenSentenceTest;
using testing::EnglishOfSlots;
using testing::FillChosenSentence;
using testing::kA;
using testing::kArticle;
using testing::kNo;

// Slots as the identify, lookup and choose phases leave them.
constexpr std::string_view kVi = "ver{VERB}{77}{PRETERIT TENSE}{FIRST PERSON}=to see";
constexpr std::string_view kAyudar = "ayudar{VERB}{01}{INFINITIVE}=to help";
constexpr std::string_view kConozco = "conocer{VERB}{15}{PRESENT TENSE}{FIRST PERSON}=to know";
constexpr std::string_view kHablo = "hablar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to speak";
constexpr std::string_view kVoy = "voy{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{IR}=to go";
constexpr std::string_view kLlegar = "llegar{VERB}{02}{INFINITIVE}=to arrive";
constexpr std::string_view kMaria = "María{INTERNAL}{PROPER NOUN}=María";
constexpr std::string_view kBoston = "Boston{PROPER NOUN}=Boston";
constexpr std::string_view kNadie = "nadie{PRONOUN}=anybody";
constexpr std::string_view kAlguien = "alguien{PRONOUN}=somebody";
constexpr std::string_view kMi = "mi{INTERNAL}{POSSESSIVE ADJECTIVE}=my";
constexpr std::string_view kMadre = "madre{FEMININE}{NOUN}{91}=mother";
constexpr std::string_view kFiesta = "fiesta{FEMININE}{NOUN}{90}=party";
constexpr std::string_view kAl = "al{INTERNAL}=to/at the";
constexpr std::string_view kMedico = "médico{MASCULINE}{NOUN}{90}=doctor";
constexpr std::string_view kParque = "parque{MASCULINE}{NOUN}{90}=park";
constexpr std::string_view kMe = "me{INTERNAL}{REFLEXIVE PRONOUN}=";
constexpr std::string_view kInvitaron = "invitar{VERB}{01}{PRETERIT TENSE}{SIXTH PERSON}=to invite";
constexpr std::string_view kLlevarte = "llevar{VERB}{01}{INFINITIVE}{TE}=to take";
constexpr std::string_view kNadar = "nadar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to swim";
constexpr std::string_view kNada = "nada{ADVERB}=at all";
constexpr std::string_view kNunca = "nunca{ADVERB}=never";
constexpr std::string_view kJamas = "jamás{ADVERB}=never";
constexpr std::string_view kTampoco = "tampoco{ADVERB}=neither";
constexpr std::string_view kNinguna = "ninguno{ADJECTIVE}{92}{FEMININE}=any";
constexpr std::string_view kNecesidad = "necesidad{FEMININE}{NOUN}{91}=need";
constexpr std::string_view kHay = "hay{PHRASE}=there is";
constexpr std::string_view kMasQue = "más que{PREPOSITION}=more than";
constexpr std::string_view kSin = "sin{INTERNAL}{PREPOSITION}=without";
constexpr std::string_view kComma = ",{PUNCTUATION}=,";
constexpr std::string_view kYaNo = "ya no{ADVERB}=no longer";
constexpr std::string_view kEs = "es{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{SER}=to be";

struct NounCase {
  const char* name;
  std::vector<std::string_view> slots;
  const char* english;  // with the reader's rules
};

class ReaderNounsTest : public ChosenSentenceTest {
 protected:
  static bool IsVerbPass(std::string_view name) {
    constexpr std::string_view kVerbPasses[] = {"Gerund subject", "Reader's verb idioms",
                                                "Verb phrases", "Word rules", "That after verbs"};
    return std::find(std::begin(kVerbPasses), std::end(kVerbPasses), name) != std::end(kVerbPasses);
  }

  // Each case through the noun rules with the steps of the phase around them, but without the
  // verb phrases, whose English is not theirs: a verb slot keeps its dictionary English.
  static void CheckAll(const std::vector<NounCase>& cases) {
    for (const NounCase& c : cases) {
      SCOPED_TRACE(c.name);
      core::CurrentRun().ReaderRules = true;
      FillChosenSentence(c.slots);
      for (const Pass& pass : ReaderPasses()) {
        if (!IsVerbPass(pass.name)) {
          pass.run();
          if (pass.squeeze_after) {
            core::SqueezeSlots();
          }
        }
      }
      EXPECT_EQ(EnglishOfSlots(), c.english);
    }
  }
};

TEST_F(ReaderNounsTest, PersonalADropsBeforeAPersonAsObject) {
  CheckAll({
      {"vi a María", {kVi, kA, kMaria}, "to see |  | María"},
      {"ayudar a alguien", {kAyudar, kA, kAlguien}, "to help |  | somebody"},
      {"no conozco a nadie", {kNo, kConozco, kA, kNadie}, "no | to know |  | anybody"},
      {"vi a mi madre", {kVi, kA, kMi, kMadre}, "to see |  | my | mother"},
      {"vi al médico", {kVi, kAl, kMedico}, "to see | the | doctor"},
      // the verb of an idiom, an infinitive an idiom took over, a verb of giving before the gift
      {"va a ver a María",
       {"va{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{IR}=to go", kA,
        "ver{VERB}{77}{INFINITIVE}=to see", kA, kMaria},
       "to be going to see |  | María"},
      {"permiso de ver a María",
       {"permiso{MASCULINE}{NOUN}{90}=permission", "de{INTERNAL}{PREPOSITION}=of/from",
        "ver{VERB}{77}{INFINITIVE}=to see", kA, kMaria},
       "permission | to see |  | María"},
      {"envió a María un regalo",
       {"enviar{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to send", kA, kMaria,
        "un{INTERNAL}{INDEFINITE ARTICLE}=a", "regalo{MASCULINE}{NOUN}{90}=present"},
       "to send |  | María | a | present"},
  });
}

TEST_F(ReaderNounsTest, PersonalAStaysToWhereEnglishSaysTo) {
  CheckAll({
      // verbs of motion and of saying
      {"voy a Boston", {kVoy, kA, kBoston}, "to go | to/at | Boston"},
      {"llegar a Boston", {kLlegar, kA, kBoston}, "to arrive | to/at | Boston"},
      {"hablo a María", {kHablo, kA, kMaria}, "to speak | to/at | María"},
      {"envió a María",
       {"enviar{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to send", kA, kMaria},
       "to send | to/at | María"},
      // a thing, not a person
      {"vi a la fiesta", {kVi, kA, kArticle, kFiesta}, "to see | to/at | the | party"},
      {"vi al parque", {kVi, kAl, kParque}, "to see | to/at the | park"},
      // the verb has its object already: the "a" says where to
      {"me invitaron a María", {kMe, kInvitaron, kA, kMaria}, " | to invite | to/at | María"},
      {"llevarte a María", {kLlevarte, kA, kMaria}, "to take | to/at | María"},
      // not directly after the verb
      {"vi ayer a María",
       {kVi, "ayer{ADVERB}=yesterday", kA, kMaria},
       "to see | yesterday | to/at | María"},
  });
}

TEST_F(ReaderNounsTest, AWhereEnglishNamesTheObjectDirectly) {
  constexpr std::string_view kLaSlot = "la{INTERNAL}{DEFINITE ARTICLE}=the";
  CheckAll({
      // persons known by an adjective or by the ending of their English
      {"ayudar a la anciana",
       {kAyudar, kA, kLaSlot, "anciano{ADJECTIVE}{92}{FEMININE}=elderly"},
       "to help |  | the | elderly"},
      {"vi al dentista", {kVi, kAl, "dentista{NOUN}{90}=dentist"}, "to see | the | dentist"},
      // not persons, but the English verb takes its object directly
      {"contestó a la pregunta",
       {"contestar{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to answer", kA, kLaSlot,
        "pregunta{FEMININE}{NOUN}{90}=question"},
       "to answer |  | the | question"},
      {"juego al tenis",
       {"jugar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to play", kAl,
        "tenis{MASCULINE}{NOUN}=tennis"},
       "to play |  | tennis"},
      // how often
      {"tres veces al año",
       {"tres veces{ADVERB}=thrice", kAl, "año{MASCULINE}{NOUN}{90}=year"},
       "thrice | a | year"},
      {"dos veces a la semana",
       {"dos veces{ADVERB}=twice", kA, kLaSlot, "semana{FEMININE}{NOUN}{90}=week"},
       "twice | a |  | week"},
      // a thing after another verb keeps "to"
      {"vi a la mesa",
       {kVi, kA, kLaSlot, "mesa{FEMININE}{NOUN}{90}=table"},
       "to see | to/at | the | table"},
  });
}

TEST_F(ReaderNounsTest, WithoutTheReadersRulesThePersonalAStays) {
  FillChosenSentence({kVi, kA, kMaria});
  RunGeneratePhase();
  EXPECT_EQ(EnglishOfSlots(), "I saw | to/at | María");
}

TEST_F(ReaderNounsTest, NegativeWordsTakeTheNegationOnlyOnce) {
  CheckAll({
      {"nadie", {kNadie, kNadar}, "nobody | to swim"},
      {"no ... nadie", {kNo, kConozco, kNadie}, "no | to know | anybody"},
      {"no ... nada", {kNo, kConozco, kNada}, "no | to know | anything"},
      {"nada alone", {kNada, kEs, "posible{ADJECTIVE}=possible"}, "nothing | to be | possible"},
      {"nunca", {kNunca, kConozco}, "never | to know"},
      {"no ... nunca", {kNo, kConozco, kNunca}, "no | to know | ever"},
      {"jamás", {kJamas, kConozco}, "never | to know"},
      {"no ... jamás", {kNo, kConozco, kJamas}, "no | to know | ever"},
      {"no ... tampoco", {kNo, kConozco, kTampoco}, "no | to know | either"},
      {"tampoco", {kTampoco, kConozco}, "neither | to know"},
      {"ninguna + noun", {kNinguna, kNecesidad}, "no | need"},
      {"no hay ninguna + noun", {kNo, kHay, kNinguna, kNecesidad}, "no | there is | any | need"},
      {"no ... ninguno alone", {kNo, kConozco, "ninguno{ADJECTIVE}{92}=any"}, "no | to know | any"},
      {"ninguno alone", {"ninguno{ADJECTIVE}{92}=any", kConozco}, "none | to know"},
      // "nada" after "nadie": the second one is no longer negative
      {"nadie ... nada", {kNadie, kConozco, kNada}, "nobody | to know | anything"},
      {"sin nada", {kSin, kNada}, "without | anything"},
      {"ya no ... nada", {kYaNo, kEs, kNada}, "no longer | to be | anything"},
      {"más que nadie", {kConozco, kMasQue, kNadie}, "to know | more than | anybody"},
      {"más que nunca",
       {kConozco, "más{ADVERB}=more", "que{CONJUNCTION}=that", kNunca},
       "to know | more | that | ever"},
      // a comma ends the clause the "no" negates
      {"no, nadie", {kNo, kComma, kNadie, kNadar}, "no | , | nobody | to swim"},
      // "nada" as a form of "nadar" is left alone
      {"nada (swims)",
       {kNo, "nadar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to swim"},
       "no | to swim"},
  });
}

constexpr std::string_view kLas = "las{INTERNAL}{DEFINITE ARTICLE}=the";
constexpr std::string_view kLa = "la{INTERNAL}{DEFINITE ARTICLE}=the";
constexpr std::string_view kDos = "dos{INTERNAL}{CARDINAL}{ADJECTIVE}=two";
constexpr std::string_view kLlego = "llegar{VERB}{16}{PRETERIT TENSE}{FIRST PERSON}=to arrive";
constexpr std::string_view kTarde = "tarde{ADVERB}=late";
constexpr std::string_view kPrep = "de{INTERNAL}{PREPOSITION}=of/from";

TEST_F(ReaderNounsTest, HoursAreSaidWithoutArticle) {
  CheckAll({
      {"a las dos", {kLlego, kA, kLas, kDos}, "to arrive | at |  | two"},
      {"a las 7", {kLlego, kA, kLas, "7"}, "to arrive | at |  | 7"},
      // a time keeps its point: it is no decimal number
      {"a las 2.30", {kLlego, kA, kLas, "2.30{INTERNAL}{NUMBER}=2,30"}, "to arrive | at |  | 2.30"},
      {"antes de las 2:30",
       {kLlego, "antes de{PREPOSITION}=before", kLas, "2:30"},
       "to arrive | before |  | 2:30"},
      {"a la una",
       {kLlego, kA, kLa, "una{INTERNAL}{CARDINAL}{ADJECTIVE}=one"},
       "to arrive | at |  | one"},
      {"a la una y media",
       {kLlego, kA, kLa, "una y{INTERNAL}{CARDINAL}{ADJECTIVE}=one and",
        "medio{ADJECTIVE}{92}{FEMININE}=half"},
       "to arrive | at |  | half past one | "},
      {"a las dos de la tarde",
       {kLlego, kA, kLas, kDos, kPrep, kLa, kTarde},
       "to arrive | at |  | two | in | the | afternoon"},
      {"a las dos de la noche",
       {kLlego, kA, kLas, kDos, kPrep, kLa, "noche{FEMININE}{NOUN}{90}=night"},
       "to arrive | at |  | two | at |  | night"},
      // a number of things, not an hour
      {"las dos empresas",
       {kLas, kDos, "empresa{FEMININE}{NOUN}{90}{PLURAL}{CHANGE}=company"},
       "the | two | company"},
  });
}

TEST_F(ReaderNounsTest, QuantitiesWithDe) {
  constexpr std::string_view kAgua = "agua{FEMININE}{NOUN}{90}=water";
  CheckAll({
      {"un poco de agua", {"un poco{ADVERB}=a bit", kPrep, kAgua}, "a little |  | water"},
      {"un poco cansado",
       {"un poco{ADVERB}=a bit", "cansado{ADJECTIVE}{92}=tired"},
       "a little | tired"},
      {"algo de agua", {"algo{PRONOUN}=something", kPrep, kAgua}, "some |  | water"},
      {"no ... nada de agua",
       {kNo, kConozco, kNada, kPrep, kAgua},
       "no | to know | any |  | water"},
      {"nada de agua", {kNada, kPrep, kAgua}, "no |  | water"},
      {"más de agua", {"más de{PREPOSITION}=more than", kAgua}, "more | water"},
      {"más de dos", {"más de{PREPOSITION}=more than", kDos}, "more than | two"},
      // "algo de" before an adjective is "something": "algo de bueno"
      {"algo de bueno",
       {"algo{PRONOUN}=something", kPrep, "bueno{ADJECTIVE}=good"},
       "something | of/from | good"},
  });
}

TEST_F(ReaderNounsTest, TheMajorityOfIsMost) {
  constexpr std::string_view kMayoria = "mayoría{FEMININE}{NOUN}{90}=majority";
  constexpr std::string_view kLos = "los{INTERNAL}{DEFINITE ARTICLE}=the";
  constexpr std::string_view kVotos = "voto{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=vote";
  CheckAll({
      {"la mayoría de los votos",
       {kLa, kMayoria, kPrep, kLos, kVotos},
       " | most | of | the | vote"},
      // a majority of its own
      {"la mayoría de votos", {kLa, kMayoria, kPrep, kVotos}, "the | majority | of/from | vote"},
      {"la mayoría absoluta de los votos",
       {kLa, kMayoria, "absoluto{ADJECTIVE}{92}{FEMININE}=absolute", kPrep, kLos, kVotos},
       "the | absolute | majority | of/from | the | vote"},
  });
}

TEST_F(ReaderNounsTest, ArticlesThatEnglishLeavesOut) {
  constexpr std::string_view kEl = "el{INTERNAL}{DEFINITE ARTICLE}=the";
  constexpr std::string_view kLunes = "lunes{MASCULINE}{NOUN}=Monday";
  constexpr std::string_view kEn = "en{INTERNAL}{PREPOSITION}=in/at/on";
  CheckAll({
      {"el lunes", {kLlego, kEl, kLunes}, "to arrive | on | Monday"},
      {"hasta el lunes", {"hasta{PREPOSITION}=until", kEl, kLunes}, "until |  | Monday"},
      {"el lunes pasado",
       {kLlego, kEl, kLunes, "pasado{ADJECTIVE}{92}=past"},
       "to arrive |  | last | Monday"},
      {"el lunes es", {kEl, kLunes, kEs}, " | Monday | to be"},
      {"el desayuno",
       {kLlego, kPrep, kEl, "desayuno{MASCULINE}{NOUN}{90}=breakfast"},
       "to arrive | of/from |  | breakfast"},
      {"hablo el francés",
       {kHablo, kEl, "francés{MASCULINE}{NOUN}{91}=french"},
       "to speak |  | French"},
      {"en la escuela",
       {kLlego, kEn, kLa, "escuela{FEMININE}{NOUN}{90}=school"},
       "to arrive | at |  | school"},
      {"a la cama", {kLlego, kA, kLa, "cama{FEMININE}{NOUN}{90}=bed"}, "to arrive | to |  | bed"},
      {"en clase", {kLlego, kEn, "clase{FEMININE}{NOUN}{90}=class"}, "to arrive | in | class"},
      // a particular one keeps its article
      {"en la escuela nueva",
       {kLlego, kEn, kLa, "escuela{FEMININE}{NOUN}{90}=school", "nuevo{ADJECTIVE}{92}=new"},
       "to arrive | in/at/on | the | new | school"},
      {"a la clase",
       {kLlego, kA, kLa, "clase{FEMININE}{NOUN}{90}=class"},
       "to arrive | to/at | the | class"},
  });
}

TEST_F(ReaderNounsTest, BodyPartsAndClothesAreTheirOwnersOnes) {
  constexpr std::string_view kLos = "los{INTERNAL}{DEFINITE ARTICLE}=the";
  constexpr std::string_view kOjos = "ojo{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=eye";
  constexpr std::string_view kManos = "mano{FEMININE}{NOUN}{90}{PLURAL}{CHANGE}=hand";
  constexpr std::string_view kLavo = "lavar{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to wash";
  constexpr std::string_view kLavaron = "lavar{VERB}{01}{PRETERIT TENSE}{SIXTH PERSON}=to wash";
  constexpr std::string_view kSe = "se{INTERNAL}{REFLEXIVE PRONOUN}=";
  CheckAll({
      {"abrió los ojos",
       {"abrir{VERB}{80}{PRETERIT TENSE}{THIRD PERSON}=to open", kLos, kOjos},
       "to open | his/her | eye"},
      {"me lavo las manos", {kMe, kLavo, kLas, kManos}, " | to wash | my | hand"},
      {"se lavaron las manos", {kSe, kLavaron, kLas, kManos}, " | to wash | their | hand"},
      {"lávate las manos",
       {"lavar{VERB}{01}{AFFIRMATIVE IMPERATIVE}{SECOND PERSON}{TE}=to wash", kLas, kManos},
       "to wash | your | hand"},
      {"cepillarme los dientes",
       {"cepillar{VERB}{01}{INFINITIVE}{ME}=to brush", kLos,
        "diente{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=tooth"},
       "to brush | my | tooth"},
      // someone else's, or no action of the owner
      {"abrió los ojos de Tom",
       {"abrir{VERB}{80}{PRETERIT TENSE}{THIRD PERSON}=to open", kLos, kOjos, kPrep,
        "Tom{PROPER NOUN}=Tom"},
       "to open | Tom's | eye |  | "},
      {"es la cabeza", {kEs, kLa, "cabeza{FEMININE}{NOUN}{90}=head"}, "to be | the | head"},
      {"lavar las manos",
       {"lavar{VERB}{01}{INFINITIVE}=to wash", kLas, kManos},
       "to wash | the | hand"},
  });
}

TEST_F(ReaderNounsTest, PrepositionsTakeTheGerund) {
  constexpr std::string_view kComerInf = "comer{VERB}{01}{INFINITIVE}=to eat";
  constexpr std::string_view kAyudarInf = "ayudar{VERB}{01}{INFINITIVE}=to help";
  CheckAll({
      {"antes de comer", {"antes de{PREPOSITION}=before", kComerInf}, "before | eating"},
      {"sin comer", {kSin, kComerInf}, "without | eating"},
      {"sin prestar",
       {kSin, "prestar{VERB}{01}{INFINITIVE}=to loan/to lend"},
       "without | loaning/lending"},
      {"sin lavarse", {kSin, "lavarse{VERB}{01}{INFINITIVE}{SE}=to wash"}, "without | washing"},
      {"gracias por venir",
       {"gracias{PHRASE}=thank you", "por{INTERNAL}{PREPOSITION}=by",
        "venir{VERB}{76}{INFINITIVE}=to come"},
       "thank you | for | coming"},
      {"la idea de comer",
       {kLa, "idea{FEMININE}{NOUN}{90}=idea", kPrep, kComerInf},
       "the | idea | of | eating"},
      // "de" gives way to the English infinitive ("dejar de", "acabar de" and "tratar de" are
      // idioms of their own, left to the verb rules)
      {"olvidó de ayudar",
       {"olvidar{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to forget", kPrep, kAyudarInf},
       "to forget | to help"},
      {"difícil de comer",
       {"difícil{ADJECTIVE}{91}=difficult", kPrep, kComerInf},
       "difficult | to eat"},
      {"algo de comer", {"algo{PRONOUN}=something", kPrep, kComerInf}, "something | to eat"},
      {"el primero en comer",
       {"el{INTERNAL}{DEFINITE ARTICLE}=the", "primero{ADJECTIVE}=first",
        "en{INTERNAL}{PREPOSITION}=in/at/on", kComerInf},
       "the | first | to eat"},
      // an object pronoun of its own is the verb-phrase builder's
      {"sin verte", {kSin, "ver{VERB}{77}{INFINITIVE}{TE}=to see"}, "without | to see"},
  });
}

TEST_F(ReaderNounsTest, NamedOwnersGoFirst) {
  constexpr std::string_view kCasa = "casa{FEMININE}{NOUN}{90}=house";
  constexpr std::string_view kTom = "Tom{PROPER NOUN}=Tom";
  CheckAll({
      {"la casa de Tom", {kLa, kCasa, kPrep, kTom}, "Tom's | house |  | "},
      {"la casa nueva de Tom",
       {kLa, kCasa, "nuevo{ADJECTIVE}{92}=new", kPrep, kTom},
       "Tom's | new | house |  | "},
      {"la casa de Carlos",
       {kLa, kCasa, kPrep, "Carlos{PROPER NOUN}=Carlos"},
       "Carlos' | house |  | "},
      {"la casa de Tom Jackson",
       {kLa, kCasa, kPrep, kTom, "Jackson{PROPER NOUN}=Jackson"},
       "Tom Jackson's | house |  |  | "},
      {"del acento de Mary",
       {"del{INTERNAL}=of/from the", "acento{MASCULINE}{NOUN}{90}=accent", kPrep,
        "Mary{PROPER NOUN}=Mary"},
       "of/from Mary's | accent |  | "},
      {"la casa de mi padre",
       {kLa, kCasa, kPrep, kMi, "padre{MASCULINE}{NOUN}{90}=father"},
       "my father's | house |  |  | "},
      {"el consejo del profesor",
       {"el{INTERNAL}{DEFINITE ARTICLE}=the", "consejo{MASCULINE}{NOUN}{90}=advice",
        "del{INTERNAL}=of/from the", "profesor{MASCULINE}{NOUN}{90}=teacher"},
       "the teacher's | advice |  | "},
      // a place that the name names, an owner that goes on, and more than one owner
      {"la casa de mis padres",
       {kLa, kCasa, kPrep, "mis{INTERNAL}{POSSESSIVE ADJECTIVE}=my",
        "padre{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=father"},
       "the | house | of/from | my | father"},
      {"la capital de Francia",
       {kLa, "capital{FEMININE}{NOUN}{91}=capital", kPrep, "Francia{PROPER NOUN}=France"},
       "the | capital | of/from | France"},
      {"la casa de Tom y Mary",
       {kLa, kCasa, kPrep, kTom, "y{INTERNAL}{CONJUNCTION}=and", "Mary{PROPER NOUN}=Mary"},
       "the | house | of/from | Tom | and | Mary"},
  });
}

TEST_F(ReaderNounsTest, ThingsInGeneralTakeNoArticle) {
  constexpr std::string_view kLos = "los{INTERNAL}{DEFINITE ARTICLE}=the";
  constexpr std::string_view kGatos = "gato{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=cat";
  constexpr std::string_view kSon = "son{INTERNAL}{VERB}{PRESENT TENSE}{SIXTH PERSON}{SER}=to be";
  constexpr std::string_view kDinero = "dinero{MASCULINE}{NOUN}{90}=money";
  constexpr std::string_view kEl = "el{INTERNAL}{DEFINITE ARTICLE}=the";
  constexpr std::string_view kCurioso = "curioso{ADJECTIVE}{92}=curious";
  CheckAll({
      {"los gatos son", {kLos, kGatos, kSon, kCurioso}, " | cat | to be | curious"},
      {"el dinero es", {kEl, kDinero, kEs, kCurioso}, " | money | to be | curious"},
      {"con el dinero", {"con{INTERNAL}{PREPOSITION}=with", kEl, kDinero}, "with |  | money"},
      {"que la vida es",
       {"que{PRONOUN}=that", kLa, "vida{FEMININE}{NOUN}{90}=life", kEs},
       "that |  | life | to be"},
      {"diga la gente",
       {"decir{VERB}{21}{PRESENT SUBJUNCTIVE TENSE}{THIRD PERSON}=to say", kLa,
        "gente{FEMININE}{NOUN}{90}=people"},
       "to say |  | people"},
      // particular ones
      {"los gatos comieron",
       {kLos, kGatos, "comer{VERB}{01}{PRETERIT TENSE}{SIXTH PERSON}=to eat"},
       "the | cat | to eat"},
      {"vi los gatos", {kVi, kLos, kGatos}, "to see | the | cat"},
      {"robó el dinero",
       {"robar{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to steal", kEl, kDinero},
       "to steal | the | money"},
      {"el dinero de Tom es",
       {kEl, kDinero, kPrep, "Tom{PROPER NOUN}=Tom", kEs},
       "Tom's | money |  |  | to be"},
      {"los dos gatos son", {kLos, kDos, kGatos, kSon}, "the | two | cat | to be"},
  });
}

TEST_F(ReaderNounsTest, ThatIsLeftOutAfterThinkingAndSaying) {
  constexpr std::string_view kQue = "que{PRONOUN}=that";
  constexpr std::string_view kViene = "venir{VERB}{76}{PRESENT TENSE}{THIRD PERSON}=to come";
  CheckAll({
      {"pensé que viene",
       {"pensar{VERB}{49}{PRETERIT TENSE}{FIRST PERSON}=to think", kQue, kViene},
       "to think |  | to come"},
      {"creo que Tom viene",
       {"creer que{VERB}{43}{PRESENT TENSE}{FIRST PERSON}=to think that", "Tom{PROPER NOUN}=Tom",
        kViene},
       "to think | Tom | to come"},
      {"seguro de que viene",
       {"seguro{ADVERB}=sure", "de que{CONJUNCTION}=that", kViene},
       "sure |  | to come"},
      // "que" after other verbs, and as a relative, stays
      {"quiero que viene",
       {"querer{VERB}{55}{PRESENT TENSE}{FIRST PERSON}=to want", kQue, kViene},
       "to want | that | to come"},
      {"la casa que",
       {kLa, "casa{FEMININE}{NOUN}{90}=house", kQue, kViene},
       "the | house | that | to come"},
  });
}

TEST_F(ReaderNounsTest, ShortAdjectivesCompareByTheirEnding) {
  constexpr std::string_view kMas = "más{INTERNAL}=most/more";
  constexpr std::string_view kQue = "que{PRONOUN}=that";
  constexpr std::string_view kPersona = "persona{FEMININE}{NOUN}{90}=person";
  CheckAll({
      {"más alto que", {kMas, "alto{ADJECTIVE}{92}=tall", kQue, kMaria}, "taller | than | María"},
      {"más grande", {kMas, "grande{ADJECTIVE}=large"}, "larger"},
      {"más gordo", {kMas, "gordo{ADJECTIVE}{92}=fat"}, "fatter"},
      {"más fácil", {kMas, "fácil{ADJECTIVE}{91}=easy"}, "easier"},
      {"más bueno", {kMas, "bueno{ADJECTIVE}{92}=good"}, "better"},
      {"más fácil de lo que",
       {kMas, "fácil{ADJECTIVE}{91}=easy", kPrep, "lo que{PRONOUN}=what"},
       "easier | than | "},
      {"más de lo que", {"más de{PREPOSITION}=more than", "lo que{PRONOUN}=what"}, "more than | "},
      // the standard of the comparison: "than normal"
      {"más de lo normal",
       {"más de{PREPOSITION}=more than", "lo{INTERNAL}{DEFINITE ARTICLE}=the",
        "normal{ADJECTIVE}{91}=normal"},
       "more than |  | normal"},
      {"mucho menos de lo normal",
       {"mucho menos{ADVERB}=much less", kPrep, "lo{INTERNAL}{DEFINITE ARTICLE}=the",
        "normal{ADJECTIVE}{91}=normal"},
       "much less | than |  | normal"},
      {"más caro de lo normal",
       {kMas, "caro{ADJECTIVE}{92}=expensive", kPrep, "lo{INTERNAL}{DEFINITE ARTICLE}=the",
        "normal{ADJECTIVE}{91}=normal"},
       "more | expensive | than |  | normal"},
      // "de lo" before a noun is no comparison
      {"más de lo bueno y de lo malo",
       {"más de{PREPOSITION}=more than", "lo{INTERNAL}{DEFINITE ARTICLE}=the", "bueno{NOUN}=good"},
       "more than | the | good"},
      {"el más alto", {kArticle, kMas, "alto{ADJECTIVE}{92}=tall"}, "the | tallest"},
      {"la persona más alta de la clase",
       {kLa, kPersona, kMas, "alto{ADJECTIVE}{92}{FEMININE}=tall", kPrep, kLa,
        "clase{FEMININE}{NOUN}{90}=class"},
       "the | tallest | person | in | the | class"},
      // long ones keep "more" and "most"
      {"más importante que",
       {kMas, "importante{ADJECTIVE}=important", kQue, kMaria},
       "more | important | than | María"},
      {"la persona más importante",
       {kLa, kPersona, kMas, "importante{ADJECTIVE}=important"},
       "the | most | important | person"},
      {"más cansado", {kMas, "cansado{ADJECTIVE}{92}=tired"}, "more | tired"},
      {"más dinero que",
       {kMas, "dinero{MASCULINE}{NOUN}{90}=money", kQue, kMaria},
       "more | money | than | María"},
  });
}

TEST_F(ReaderNounsTest, AllAndEvery) {
  constexpr std::string_view kTodo = "todo{ADJECTIVE}{92}=all";
  constexpr std::string_view kTodas = "todo{ADJECTIVE}{92}{FEMININE}{PLURAL}{CHANGE}=all";
  constexpr std::string_view kEl = "el{INTERNAL}{DEFINITE ARTICLE}=the";
  constexpr std::string_view kMundo = "mundo{MASCULINE}{NOUN}{90}=world";
  CheckAll({
      {"todo el mundo", {kTodo, kEl, kMundo, kEs}, "everybody |  |  | to be"},
      {"con todo el mundo",
       {"con{INTERNAL}{PREPOSITION}=with", kTodo, kEl, kMundo},
       "with | everybody |  | "},
      {"por todo el mundo",
       {"por{INTERNAL}{PREPOSITION}=by", kTodo, kEl, kMundo},
       "all over |  | the | world"},
      {"toda la noche", {kTodo, kLa, "noche{FEMININE}{NOUN}{90}=night"}, "all |  | night"},
      {"toda la mañana", {kTodo, kLa, "mañana{ADVERB}=tomorrow"}, "all |  | morning"},
      {"todas las mañanas",
       {kTodas, kLas, "mañana{FEMININE}{NOUN}{90}{PLURAL}{CHANGE}=morning"},
       "every |  | morning"},
      {"un paseo todas las mañanas",
       {"un{INTERNAL}{INDEFINITE ARTICLE}=a", "paseo{MASCULINE}{NOUN}{90}=walk", kTodas, kLas,
        "mañana{FEMININE}{NOUN}{90}{PLURAL}{CHANGE}=morning"},
       "a | walk | every |  | morning"},
      // a particular one
      {"todo el día de ayer",
       {kTodo, kEl, "día{MASCULINE}{NOUN}{90}=day", kPrep, "ayer{ADVERB}=yesterday"},
       "all | the | day | of/from | yesterday"},
  });
}

TEST_F(ReaderNounsTest, PorIsForMoreOftenThanBy) {
  constexpr std::string_view kPorSlot = "por{INTERNAL}{PREPOSITION}=by";
  CheckAll({
      {"gracias por todo",
       {"gracias{PHRASE}=thank you", kPorSlot, "todo{PRONOUN}=everything"},
       "thank you | for | everything"},
      {"por tres semanas",
       {kPorSlot, "tres{INTERNAL}{CARDINAL}{ADJECTIVE}=three",
        "semana{FEMININE}{NOUN}{90}{PLURAL}{CHANGE}=week"},
       "for | three | week"},
      {"escrito por Tom",
       {"escribir{VERB}{80}{PAST PARTICIPLE}=to write", kPorSlot, "Tom{PROPER NOUN}=Tom"},
       "to write | by | Tom"},
      {"por teléfono", {kPorSlot, "teléfono{MASCULINE}{NOUN}{90}=telephone"}, "by | telephone"},
      {"por la mañana", {kPorSlot, kLa, "mañana{ADVERB}=tomorrow"}, "in | the | morning"},
      {"por la noche", {kPorSlot, kLa, "noche{FEMININE}{NOUN}{90}=night"}, "at |  | night"},
      {"por aquí", {kPorSlot, "aquí{ADVERB}=here"}, "around | here"},
      {"por el momento",
       {kPorSlot, kArticle, "momento{MASCULINE}{NOUN}{90}=moment"},
       "at | the | moment"},
      {"corre por el cuarto",
       {"correr{VERB}{02}{PRESENT TENSE}{THIRD PERSON}=to run", kPorSlot, kArticle,
        "cuarto{MASCULINE}{NOUN}{90}=room"},
       "to run | around | the | room"},
      {"preocupado por",
       {"preocupado{ADJECTIVE}{92}=worried", kPorSlot, kArticle,
        "examen{MASCULINE}{NOUN}{91}=exam"},
       "worried | about | the | exam"},
      {"diez dólares por hora",
       {"dólar{MASCULINE}{NOUN}{91}{PLURAL}{CHANGE}=dollar", kPorSlot,
        "hora{FEMININE}{NOUN}{90}=hour"},
       "dollar | an | hour"},
      // a participle the dictionary has as an adjective, or one that "estar" took, names the
      // agent; other adjectives their reason
      {"apoyado por especialistas",
       {"apoyado{ADJECTIVE}{92}=supported", kPorSlot, "especialista{NOUN}{90}=specialist"},
       "supported | by | specialist"},
      {"está apoyado por especialistas",
       {"está{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{ESTAR}=to be",
        "apoyar{PRESENT PARTICIPLE}{CHANGE}=to support", kPorSlot,
        "especialista{NOUN}{90}=specialist"},
       "to be | to support | by | specialist"},
      {", por lo que",
       {"crecer{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to grow", kComma, kPorSlot,
        "lo que{PRONOUN}=what", kHablo},
       "to grow | , | so | to speak"},
      {"es por lo que: no consequence",
       {"es{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{SER}=to be", kPorSlot,
        "lo que{PRONOUN}=what", kHablo},
       "to be | for | what | to speak"},
      {"famoso por su pan",
       {"famoso{ADJECTIVE}{92}=famous", kPorSlot, "pan{MASCULINE}{NOUN}{91}=bread"},
       "famous | for | bread"},
  });
}

TEST_F(ReaderNounsTest, ComoIsAsForARoleAndLikeForAComparison) {
  constexpr std::string_view kComo = "como{ADVERB}=like";
  constexpr std::string_view kPaises = "país{MASCULINE}{NOUN}{91}{PLURAL}{CHANGE}=country";
  constexpr std::string_view kTrabaja = "trabajar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to work";
  CheckAll({
      {"trabaja como médico", {kTrabaja, kComo, kMedico}, "to work | as | doctor"},
      {"conocido como el parque",
       {"conocer{VERB}{15}{PAST PARTICIPLE}=to know", kComo, kArticle, kParque},
       "to know | as | the | park"},
      {"conocido, the dictionary's adjective",
       {"conocido{ADJECTIVE}{92}=known", kComo, kArticle, kParque},
       "known | as | the | park"},
      // a comparison stays one
      {"como un médico",
       {kTrabaja, kComo, "un{INTERNAL}{INDEFINITE ARTICLE}=a", kMedico},
       "to work | like | a | doctor"},
      {"como lluvia",
       {kTrabaja, kComo, "lluvia{FEMININE}{NOUN}{90}=rain"},
       "to work | like | rain"},
      {"ha sido como un médico",
       {"sido{INTERNAL}{VERB}{PAST PARTICIPLE}{SER}=to be", kComo,
        "un{INTERNAL}{INDEFINITE ARTICLE}=a", kMedico},
       "to be | like | a | doctor"},
      // examples of a plural are "such as"; a pronoun still compares
      {"países como China",
       {kPaises, kComo, "china{INTERNAL}{PROPER NOUN}=China"},
       "country | such as | China"},
      {"productos básicos como el trigo",
       {"producto{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=product",
        "básico{ADJECTIVE}{92}{PLURAL}=basic", kComo, kArticle, "trigo{MASCULINE}{NOUN}{90}=wheat"},
       "basic | product | such as | the | wheat"},
      {"bancos como Julius, a name no dictionary has",
       {"banco{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=bank", kComo, "Julius=[Julius]"},
       "bank | such as | [Julius]"},
      {"países como él",
       {kPaises, kComo, "él{INTERNAL}{SUBJECT PRONOUN}=he"},
       "country | like | he"},
  });
}

TEST_F(ReaderNounsTest, WhatOneIsTakesA) {
  constexpr std::string_view kSoy = "soy{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{SER}=to be";
  CheckAll({
      {"soy médico", {kSoy, "médico{MASCULINE}{NOUN}{90}=doctor"}, "to be | a doctor"},
      {"soy fotógrafo profesional",
       {kSoy, "fotógrafo{MASCULINE}{NOUN}{90}=photographer", "profesional{ADJECTIVE}=professional"},
       "to be | a professional | photographer"},
      // a thing, the hour, a plural
      {"es agua", {kEs, "agua{FEMININE}{NOUN}{90}=water"}, "to be | water"},
      {"es hora", {kEs, "hora{FEMININE}{NOUN}{90}=time"}, "to be | time"},
      {"son médicos",
       {"son{INTERNAL}{VERB}{PRESENT TENSE}{SIXTH PERSON}{SER}=to be",
        "médico{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=doctor"},
       "to be | doctor"},
  });
}

TEST_F(ReaderNounsTest, Relatives) {
  constexpr std::string_view kQuieroVerb = "querer{VERB}{55}{PRESENT TENSE}{FIRST PERSON}=to want";
  constexpr std::string_view kQuien = "quien{PRONOUN}{91}=the one who";
  constexpr std::string_view kElQue = "el que{PRONOUN}=the one who";
  constexpr std::string_view kLosQue = "los que{PRONOUN}{MASCULINE}{PLURAL}{CHANGE}=the one who";
  constexpr std::string_view kEn = "en{INTERNAL}{PREPOSITION}=in/at/on";
  CheckAll({
      {"un hombre en quien",
       {"un{INTERNAL}{INDEFINITE ARTICLE}=a", "hombre{MASCULINE}{NOUN}{90}=man", kEn, kQuien},
       "a | man | in/at/on | whom"},
      {"un invierno en el que",
       {"un{INTERNAL}{INDEFINITE ARTICLE}=a", "invierno{MASCULINE}{NOUN}{90}=winter", kEn, kElQue},
       "a | winter | in/at/on | which"},
      {"el hombre quien", {kArticle, "hombre{MASCULINE}{NOUN}{90}=man", kQuien}, "the | man | who"},
      {"todos los que",
       {"todo{ADJECTIVE}{92}{MASCULINE}{PLURAL}{CHANGE}=all", kLosQue},
       "everyone | who"},
      {"los que trabajan", {kLosQue}, "those who"},
      {"son los que",
       {"son{INTERNAL}{VERB}{PRESENT TENSE}{SIXTH PERSON}{SER}=to be", kLosQue},
       "to be | the ones who"},
      // the noun before an aside's comma
      {"el avión, en el que",
       {kArticle, "avión{MASCULINE}{NOUN}{91}=aeroplane", ",{PUNCTUATION}=,", kEn, kElQue},
       "the | aeroplane | , | in/at/on | which"},
      {"el hombre, en quien",
       {kArticle, "hombre{MASCULINE}{NOUN}{90}=man", ",{PUNCTUATION}=,", kEn, kQuien},
       "the | man | , | in/at/on | whom"},
      {"los servicios, de los que",
       {kArticle, "servicio{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=service", ",{PUNCTUATION}=,",
        "de{INTERNAL}{PREPOSITION}=of/from", kLosQue},
       "the | service | , | of/from | which"},
      // without a noun before it: the one who
      {"el que", {kElQue}, "the one who"},
      {"Tom, el que",
       {"tom{PROPER NOUN}=Tom", ",{PUNCTUATION}=,", kElQue},
       "Tom | , | the one who"},
      // after a name "quien" is "who", and a preposition's "el que" "which"
      {"Tom, quien", {"tom{PROPER NOUN}=Tom", kComma, kQuien}, "Tom | , | who"},
      {"Pelta, quien: a name the dictionaries lack",
       {"Pelta=[Pelta]", kComma, kQuien},
       "[Pelta] | , | who"},
      {"el Código Penal, en la que",
       {kLa, "código penal{PROPER NOUN}=Penal Code", kComma, "en{INTERNAL}{PREPOSITION}=in",
        "la que{PRONOUN}=the one who"},
       "the | Penal Code | , | in | which"},
      // "lo que" after a comma takes up the clause before it; "todo lo que" is "all that"
      {"subió, lo que causó",
       {"subir{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to go up", kComma, "lo que{PRONOUN}=what",
        "causar{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to cause"},
       "to go up | , | which | to cause"},
      {"todo lo que quiero",
       {"todo{ADJECTIVE}{92}{MASCULINE}=all", "lo que{PRONOUN}=what", kQuieroVerb},
       "all | that | to want"},
      {"lo que quiero", {"lo que{PRONOUN}=what", kQuieroVerb}, "what | to want"},
  });
}

TEST_F(ReaderNounsTest, InOnOrAt) {
  constexpr std::string_view kEn = "en{INTERNAL}{PREPOSITION}=in/at/on";
  CheckAll({
      {"en la mesa", {kEn, kLa, "mesa{FEMININE}{NOUN}{90}=table"}, "on | the | table"},
      {"en la gran fiesta",
       {kEn, kLa, "gran{ADJECTIVE}=big", "fiesta{FEMININE}{NOUN}{90}=party"},
       "at | the | big | party"},
      {"en la habitación",
       {kEn, kLa, "habitación{FEMININE}{NOUN}{91}=room"},
       "in/at/on | the | room"},
  });
}

TEST_F(ReaderNounsTest, NamesWithTheKeepItInLowerCase) {
  constexpr std::string_view kEstadosUnidos = "Estados Unidos{PROPER NOUN}=the United States";
  CheckAll({
      {"a Estados Unidos", {kA, kEstadosUnidos}, "to/at | the United States"},
      {"los Estados Unidos",
       {"los{INTERNAL}{DEFINITE ARTICLE}=the", kEstadosUnidos},
       " | the United States"},
  });
  FillChosenSentence({kA, kEstadosUnidos});
  KeepTheOfNames();
  EXPECT_FALSE(core::HasFlag(2, core::InitialCap));
}

TEST_F(ReaderNounsTest, NeverGoesIntoTheVerbPhrase) {
  // The slots as the verb-phrase builder leaves them: a rendered phrase has no tags.
  struct Case {
    const char* name;
    std::vector<std::string_view> slots;
    const char* english;
  };
  const Case kCases[] = {
      {"nunca olvidaré", {kNunca, "olvidaré=I will forget"}, " | I will never forget"},
      {"nunca está", {kNunca, "está=he/she/it/you is"}, " | he/she/it/you is never"},
      {"nunca dijo", {kNunca, "dijo=he/she/it/you said"}, " | he/she/it/you never said"},
      {"Tom nunca dijo",
       {"Tom{PROPER NOUN}=Tom", kNunca, "dijo=he/she/it/you said"},
       "Tom |  | never said"},
      // no verb phrase after it
      {"nunca más", {kNunca, "más{INTERNAL}=more"}, "never | more"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    PutNeverIntoTheVerbPhrase();
    EXPECT_EQ(EnglishOfSlots(), c.english);
  }
}

}  // namespace
}  // namespace generate
