// The reader's rules on the sentences of third-person prose (news, encyclopedias), whose
// subjects are mostly things and noun phrases: the whole phase with the rules on.
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/generate/reader/passes.h"
#include "engine/generate/testing/chosen_sentence.h"

namespace generate {
namespace {

using testing::ChosenSentenceTest;
using testing::EnglishOfSlots;
using testing::FillChosenSentence;

// Slots as the choose phase leaves them with the reader's rules on ("se" has no English).
constexpr std::string_view kLa = "la{INTERNAL}{DEFINITE ARTICLE}=the";
constexpr std::string_view kUn = "un{INTERNAL}{INDEFINITE ARTICLE}=a";
constexpr std::string_view kSe = "se{INTERNAL}{REFLEXIVE PRONOUN}=";
constexpr std::string_view kNo = "no{INTERNAL}{ADVERB}=not";
constexpr std::string_view kQue = "que{INTERNAL}{CONJUNCTION}=that";
constexpr std::string_view kDonde = "donde{INTERNAL}{ADVERB}=where";
constexpr std::string_view kCiudad = "ciudad{FEMININE}{NOUN}{91}=city";
constexpr std::string_view kCasas = "casa{FEMININE}{NOUN}{90}{PLURAL}{CHANGE}=house";
constexpr std::string_view kPuente = "puente{MASCULINE}{NOUN}{90}=bridge";
constexpr std::string_view kMano = "mano{FEMININE}{NOUN}{90}=hand";
constexpr std::string_view kTom = "tom{PROPER NOUN}=Tom";
constexpr std::string_view kEs = "es{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{SER}=to be";
constexpr std::string_view kFue = "fue{INTERNAL}{VERB}{PRETERIT TENSE}{THIRD PERSON}{SER}=to be";
constexpr std::string_view kHa = "ha{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{HABER}=to have";
constexpr std::string_view kHabian =
    "habían{INTERNAL}{VERB}{IMPERFECT TENSE}{SIXTH PERSON}{HABER}=to have";
constexpr std::string_view kMedidas = "medida{FEMININE}{NOUN}{90}{PLURAL}{CHANGE}=measure";
constexpr std::string_view kSido = "sido{INTERNAL}{VERB}{PAST PARTICIPLE}{SER}=to be";
constexpr std::string_view kMencionada =
    "mencionar{VERB}{01}{PAST PARTICIPLE}{FEMININE}=to mention";
constexpr std::string_view kSalvado = "salvar{VERB}{01}{PAST PARTICIPLE}=to save";
constexpr std::string_view kElegido = "elegir{VERB}{01}{PAST PARTICIPLE}=to elect";
constexpr std::string_view kProgramado = "programar{VERB}{01}{PAST PARTICIPLE}=to schedule";
constexpr std::string_view kVenden = "vender{VERB}{01}{PRESENT TENSE}{SIXTH PERSON}=to sell";
constexpr std::string_view kConstruyo =
    "construir{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to build";
constexpr std::string_view kDice = "decir{VERB}{21}{PRESENT TENSE}{THIRD PERSON}=to say/to tell";
constexpr std::string_view kPerdio = "perder{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to lose";
constexpr std::string_view kRompio = "romper{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to break";
constexpr std::string_view kQueda =
    "quedarse{VERB}{REFLEXIVE}{01}{PRESENT TENSE}{THIRD PERSON}=to stay";
constexpr std::string_view kPeriod = ".{PUNCTUATION}=.";
constexpr std::string_view kTrata = "tratar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to treat";
constexpr std::string_view kResulta = "resultar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to result";
constexpr std::string_view kUtiliza = "utilizar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to use";
constexpr std::string_view kUnknownNoun = "transplantador=[transplantador]";
constexpr std::string_view kQueRelative = "que{PRONOUN}=that";
constexpr std::string_view kLunes = "lunes{MASCULINE}{NOUN}=Monday";
constexpr std::string_view kReunio = "reunir{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to gather";
constexpr std::string_view kQuote = "\"{PUNCTUATION}=\"";
constexpr std::string_view kComma = ",{PUNCTUATION}=,";
constexpr std::string_view kCon = "con{INTERNAL}{PREPOSITION}=with";
constexpr std::string_view kTarde = "tarde{ADVERB}=late";
constexpr std::string_view kDijo = "decir{VERB}{21}{PRETERIT TENSE}{THIRD PERSON}=to say";
constexpr std::string_view kIntenta = "intentar{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to try";
constexpr std::string_view kAckermann = "ackermann=[ackermann]";  // a word no dictionary knows
constexpr std::string_view kPelta = "Pelta=[Pelta]";
constexpr std::string_view kEra = "era{INTERNAL}{VERB}{IMPERFECT TENSE}{FIRST PERSON}{SER}=to be";
constexpr std::string_view kCuando = "cuando{INTERNAL}=when";
constexpr std::string_view kJoven = "joven{ADJECTIVE}=young";
constexpr std::string_view kNuestro = "nuestro{INTERNAL}{POSSESSIVE ADJECTIVE}=our";
constexpr std::string_view kAmbiente = "ambiente{MASCULINE}{NOUN}=environment";
constexpr std::string_view kTrabajo = "trabajo{MASCULINE}{NOUN}{90}=work";
constexpr std::string_view kBueno = "bueno{ADJECTIVE}=good";
constexpr std::string_view kA = "a{INTERNAL}{PREPOSITION}=to/at";
constexpr std::string_view kHace =
    "hace{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{HACER}=to do/to make";
constexpr std::string_view kFalta = "falta{FEMININE}{NOUN}=lack";
constexpr std::string_view kPresidente = "presidente{MASCULINE}{NOUN}{91}=president";
constexpr std::string_view kExiste = "existir{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to exist";
constexpr std::string_view kExisten = "existir{VERB}{01}{PRESENT TENSE}{SIXTH PERSON}=to exist";
constexpr std::string_view kEmpresa = "empresa{FEMININE}{NOUN}{90}=company";
constexpr std::string_view kRealmente = "realmente{ADVERB}=really";
constexpr std::string_view kQueThan = "que{INTERNAL}{CONJUNCTION}=than";
constexpr std::string_view kCrece = "crecer{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to grow";
constexpr std::string_view kEl = "el{INTERNAL}{DEFINITE ARTICLE}=the";
constexpr std::string_view kDe = "de{INTERNAL}{PREPOSITION}=of/from";
constexpr std::string_view kDel = "del{INTERNAL}=of/from the";
constexpr std::string_view kEn = "en{INTERNAL}{PREPOSITION}=in/at/on";
constexpr std::string_view kE = "e{INTERNAL}{CONJUNCTION}=and";
constexpr std::string_view kFamilia = "familia{FEMININE}{NOUN}{90}=family";
constexpr std::string_view kHermanas = "hermana{FEMININE}{NOUN}{PLURAL}{CHANGE}=sister";
constexpr std::string_view kHijas = "hija{FEMININE}{NOUN}{PLURAL}{CHANGE}=daughter";
constexpr std::string_view kMadera = "madera{FEMININE}{NOUN}{90}=wood";
constexpr std::string_view kLugar = "lugar{MASCULINE}{NOUN}{91}=place";
constexpr std::string_view kDinero = "dinero{MASCULINE}{NOUN}{90}=money";
constexpr std::string_view kEste = "este{MASCULINE}{NOUN}=east";
constexpr std::string_view kPais = "país{MASCULINE}{NOUN}{91}=country";
constexpr std::string_view kSegun = "según=as";
constexpr std::string_view kInforme = "informe{MASCULINE}{NOUN}{90}=report";
constexpr std::string_view kDicen = "decir{VERB}{21}{PRESENT TENSE}{SIXTH PERSON}=to say";
constexpr std::string_view kNombre = "nombre{MASCULINE}{NOUN}{90}=name";
constexpr std::string_view kMariaDe = "maría de{INTERNAL}{PROPER NOUN}=María de";
constexpr std::string_view kLista = "lista{FEMININE}{NOUN}{90}=list";
constexpr std::string_view kNarracion = "narración{FEMININE}{NOUN}{91}=story";
constexpr std::string_view kSenor = "señor{MASCULINE}{NOUN}{91}=gentleman";
constexpr std::string_view kEnglund = "englund{INTERNAL}{PROPER NOUN}=Englund";
constexpr std::string_view kAno = "año{MASCULINE}{NOUN}{90}=year";
constexpr std::string_view kAnos = "año{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=year";
constexpr std::string_view kParrafo = "párrafo{MASCULINE}{NOUN}{90}=paragraph";
constexpr std::string_view kGrande = "grande{ADJECTIVE}=big";
constexpr std::string_view kY = "y{INTERNAL}{CONJUNCTION}=and";
constexpr std::string_view kLos = "los{INTERNAL}{DEFINITE ARTICLE}=the";
constexpr std::string_view kDolares = "dólar{MASCULINE}{NOUN}{91}{PLURAL}{CHANGE}=dollar";
constexpr std::string_view kMilMillones =
    "mil millones{INTERNAL}{CARDINAL}{ADJECTIVE}=thousand million";
constexpr std::string_view kDosMillones = "dos millones{INTERNAL}{CARDINAL}{ADJECTIVE}=two million";
constexpr std::string_view kMillones = "millones{INTERNAL}{CARDINAL}{ADJECTIVE}=million";
constexpr std::string_view kMillon = "millón{INTERNAL}{CARDINAL}{ADJECTIVE}=million";
constexpr std::string_view kMiles = "miles{PLURAL}{MASCULINE}{NOUN}=thousand";
constexpr std::string_view kMedio = "medio{MASCULINE}{NOUN}{90}=means";
constexpr std::string_view kCiudadanos = "ciudadano{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=citizen";
constexpr std::string_view kDan = "dar{VERB}{20}{PRESENT TENSE}{SIXTH PERSON}=to give";
constexpr std::string_view kPan = "pan{MASCULINE}{NOUN}{91}=bread";
constexpr std::string_view kMercado = "mercado{MASCULINE}{NOUN}{90}=market";
constexpr std::string_view kNinos = "niño{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=child";
constexpr std::string_view kMaria = "maría{PROPER NOUN}=María";
constexpr std::string_view kComer = "comer{VERB}{01}{INFINITIVE}=to eat";
constexpr std::string_view kVender = "vender{VERB}{01}{INFINITIVE}=to sell";
constexpr std::string_view kO = "o{INTERNAL}{CONJUNCTION}=or";
constexpr std::string_view kQuiero = "querer{VERB}{55}{PRESENT TENSE}{FIRST PERSON}=to want";
constexpr std::string_view kSu = "su{INTERNAL}{POSSESSIVE ADJECTIVE}=his/her/your/their";
// Numbers as the choose phase leaves them; a percentage written with its sign has no English.
constexpr std::string_view k15 = "15{INTERNAL}{NUMBER}{ADJECTIVE}=15";
constexpr std::string_view k1Coma5 = "1,5{INTERNAL}{NUMBER}{ADJECTIVE}=1.5";
constexpr std::string_view kPorCiento = "por ciento{ADVERB}=percent";
constexpr std::string_view k30Percent = "30%=";
constexpr std::string_view k0Coma5Percent = "0,5%=";
constexpr std::string_view kAl = "al{INTERNAL}=to/at the";
constexpr std::string_view k220 = "220{INTERNAL}{NUMBER}{ADJECTIVE}=220";
constexpr std::string_view k2000 = "2000{INTERNAL}{NUMBER}{ADJECTIVE}=2000";
constexpr std::string_view k365 = "365{INTERNAL}{NUMBER}{ADJECTIVE}=365";
constexpr std::string_view k60 = "60{INTERNAL}{NUMBER}{ADJECTIVE}=60";
constexpr std::string_view k1960 = "1960{INTERNAL}{NUMBER}{ADJECTIVE}=1960";
constexpr std::string_view k2001 = "2001{INTERNAL}{NUMBER}{ADJECTIVE}=2001";
constexpr std::string_view k2006 = "2006{INTERNAL}{NUMBER}{ADJECTIVE}=2006";

constexpr std::string_view kMayoria = "mayoría{FEMININE}{NOUN}{90}=majority";
constexpr std::string_view kPueblos = "pueblo{MASCULINE}{NOUN}{90}{PLURAL}{CHANGE}=village";
constexpr std::string_view kPueblo = "pueblo{MASCULINE}{NOUN}{90}=village";
constexpr std::string_view kPequenos = "pequeño{ADJECTIVE}{PLURAL}=small";
constexpr std::string_view kVende = "vender{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to sell";
constexpr std::string_view k8 = "8{INTERNAL}{NUMBER}{ADJECTIVE}=8";
constexpr std::string_view k11 = "11{INTERNAL}{NUMBER}{ADJECTIVE}=11";
constexpr std::string_view k18500 = "18500{INTERNAL}{NUMBER}{ADJECTIVE}=18,500";
constexpr std::string_view k1100 = "1100{INTERNAL}{NUMBER}{ADJECTIVE}=1100";
constexpr std::string_view k80 = "80{INTERNAL}{NUMBER}{ADJECTIVE}=80";
constexpr std::string_view kNota = "nota{FEMININE}{NOUN}{90}=mark";
constexpr std::string_view kTiene = "tener{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to have";
constexpr std::string_view kQuienes = "quien{INTERNAL}{PRONOUN}{PLURAL}=the one who";
constexpr std::string_view kVotaron = "votar{VERB}{01}{PRETERIT TENSE}{SIXTH PERSON}=to vote";

struct Case {
  const char* name;
  std::vector<std::string_view> slots;
  const char* english;
};

class ReaderProseTest : public ChosenSentenceTest {
 protected:
  static void CheckAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      core::CurrentRun().ReaderRules = true;
      FillChosenSentence(c.slots);
      RunGeneratePhase();
      EXPECT_EQ(EnglishOfSlots(), c.english);
    }
  }
};

TEST_F(ReaderProseTest, SerWithAParticipleIsThePassive) {
  CheckAll({
      {"la ciudad es mencionada", {kLa, kCiudad, kEs, kMencionada}, "the | city | is | mentioned"},
      {"fue salvado", {kFue, kSalvado}, "he/she/it/you was | saved"},
      {"ha sido elegido", {kHa, kSido, kElegido}, "he/she/it/you has been | elected"},
  });
}

TEST_F(ReaderProseTest, SeWithoutASubjectBeforeItIsThePassive) {
  CheckAll({
      // what is done goes first
      {"se venden casas", {kSe, kVenden, kCasas, kPeriod}, "house | are sold | ."},
      {"se construyó un puente", {kSe, kConstruyo, kUn, kPuente}, "a | bridge | was built"},
      {"no se venden casas", {kNo, kSe, kVenden, kCasas}, "house | are not sold"},
      {"donde se venden casas", {kDonde, kSe, kVenden, kCasas}, "where | house | are sold"},
      {"se habían programado medidas",
       {kSe, kHabian, kProgramado, kMedidas},
       "measure | had been scheduled"},
      {"se dice que", {kSe, kDice, kQue}, "it is said | that"},
      {"se trata de un puente", {kSe, kTrata, kDe, kUn, kPuente}, "it is about |  | a | bridge"},
      {"se utiliza un [transplantador]",
       {kSe, kUtiliza, kUn, kUnknownNoun},
       "a | [transplantador] | is used"},
      {"que se venden casas", {kQueRelative, kSe, kVenden, kCasas}, "that | house | are sold"},
      // a day after the verb says when
      {"se reunió el lunes", {kSe, kReunio, kEl, kLunes}, "he/she/it/you gathered | on | Monday"},
      // and what is done after the day goes first
      {"se venden el lunes casas",
       {kSe, kVenden, kEl, kLunes, kCasas},
       "house | are sold | on | Monday"},
      // a subject before "se": the verb is that subject's, and so is a body part after it
      {"Tom se perdió", {kTom, kSe, kPerdio}, "Tom | lost"},
      {"se rompió la mano", {kSe, kRompio, kLa, kMano}, "he/she/it/you broke | his/her | hand"},
      {"se queda", {kSe, kQueda}, "he/she/it/you stays"},
  });
}

TEST_F(ReaderProseTest, NoSubjectPronounWhereTheSubjectIsSaid) {
  CheckAll({
      {"a name the dictionary lacks opens the sentence",
       {kAckermann, kIntenta},
       "[ackermann] | tries"},
      {"or has a capital", {kComma, kPelta, kIntenta}, ", | [Pelta] | tries"},
      {"the speaker after a quotation",
       {kQuote, kEs, kTarde, kQuote, kComma, kDijo, kTom, kPeriod},
       "\" | he/she/it/you is | late | \" | , | Tom | said | ."},
      // an unknown word after a preposition is no subject; a verb after an opening quote
      // has its own
      {"con ackermann intenta",
       {kCon, kAckermann, kIntenta},
       "with | [ackermann] | he/she/it/you tries"},
      {"a relative after a comma, with an adverb before its verb",
       {kLa, kEmpresa, kComma, kQueRelative, kRealmente, kCrece},
       "the | company | , | which | really | grows"},
      {"lo que es bueno", {"lo que{INTERNAL}{PRONOUN}=what", kEs, kBueno}, "what | is | good"},
      // "lo que" is no subject before a name, which is the speaker here
      {"lo que dijo Tom: Tom said it",
       {"lo que{INTERNAL}{PRONOUN}=what", kDijo, kTom},
       "what | said | Tom"},
      {"lo que intenta Tom",
       {"lo que{INTERNAL}{PRONOUN}=what", kIntenta, kTom},
       "what | he/she/it/you tries | Tom"},
      {"él siempre intenta",
       {"él{INTERNAL}{SUBJECT PRONOUN}=he", kRealmente, kIntenta},
       "he | really | tries"},
      {"a ella: an object",
       {kA, "ella{INTERNAL}{SUBJECT PRONOUN}=she", kRealmente, kIntenta},
       "to/at | she | really | he/she/it/you tries"},
      {"hace falta", {kHace, kFalta, kQue}, "it is necessary |  | that"},
      {"the que of a comparison is no relative",
       {kEmpresa, kQueThan, kCrece},
       "company | than | he/she/it/you grows"},
      // "era" that opens a sentence says what a thing was; in a clause of its own, who
      {"era tarde", {kEra, kTarde}, "it/he/she/you was | late"},
      {"cuando era joven", {kCuando, kEra, kJoven}, "when | I/he/she/you was | young"},
      {"a noun phrase with a complement of de",
       {kNuestro, kAmbiente, kDe, kTrabajo, kEra, kBueno},
       "our | work | environment | was | good"},
      {"whose head has another number",
       {kCasas, kDe, kTrabajo, kCrece},
       "work | house | he/she/it/you grows"},
      {"a name before an aside between commas",
       {kTom, kComma, kDe, kUn, kPuente, kComma, kIntenta},
       "Tom | , | of/from | a | bridge | , | tries"},
      {"a noun of another number before the aside",
       {kCasas, kComma, kTarde, kComma, kIntenta},
       "house | , | late | , | he/she/it/you tries"},
      {"the speaker after a quotation left open",
       {kQuote, kCrece, kComma, kDijo, kTom},
       "\" | he/she/it/you grows | , | Tom | said"},
      {"a verb of saying before a person", {kDijo, kEl, kPresidente}, "said | the | president"},
      {"but not before a thing", {kDijo, kEl, kInforme}, "he/she/it/you said | the | report"},
      {"existen casas", {kExisten, kCasas}, "there are | house"},
      {"no existe una ciudad", {kNo, kExiste, kUn, kCiudad}, "there is not | a | city"},
      {"no existe ciudad", {kNo, kExiste, kCiudad}, "there is no | city"},
      {"la ciudad existe", {kLa, kCiudad, kExiste}, "the | city | exists"},
      {"resulta que", {kResulta, kQueRelative}, "it turns out | that"},
      {"a verb after an opening quote", {kQuote, kIntenta, kTom}, "\" | he/she/it/you tries | Tom"},
      {"a name of two words the dictionaries lack",
       {kPelta, kAckermann, kIntenta},
       "[Pelta] | [ackermann] | tries"},
      {"quien is the subject of its verb",
       {"quien{PRONOUN}=the one who", kIntenta},
       "the one who | tries"},
      {"an infinitive subject before an auxiliary",
       {"mentir{VERB}{65}{INFINITIVE}=to lie", kHa,
        "destruir{VERB}{18}{PAST PARTICIPLE}=to destroy", kCasas},
       "lying | has destroyed | house"},
  });
}

TEST_F(ReaderProseTest, ARelativeAfterACommaIsWhichOrWho) {
  CheckAll({
      {"la empresa, que crece",
       {kLa, kEmpresa, kComma, kQueRelative, kCrece},
       "the | company | , | which | grows"},
      {"el presidente, que crece",
       {kEl, kPresidente, kComma, kQueRelative, kCrece},
       "the | president | , | who | grows"},
      {"an adjective after the noun",
       {kLa, kEmpresa, kGrande, kComma, kQueRelative, kCrece},
       "the | big | company | , | which | grows"},
      {"a name", {kTom, kComma, kQueRelative, kCrece}, "Tom | , | who | grows"},
      {"a name the dictionaries lack, which is the subject too",
       {kPelta, kComma, kQueRelative, kCrece},
       "[Pelta] | , | who | grows"},
      // without the comma the relative is "that"; after a verb "que" is no relative
      {"la empresa que crece",
       {kLa, kEmpresa, kQueRelative, kCrece},
       "the | company | that | grows"},
      {"dijo, que",
       {kDijo, kComma, kQue, kCrece},
       "he/she/it/you said | , | that | he/she/it/you grows"},
  });
}

TEST_F(ReaderProseTest, APluralVerbAfterASingularNounHasItsOwnSubject) {
  CheckAll({
      {"en el mercado dan pan",
       {kEn, kEl, kMercado, kDan, kPan},
       "in/at/on | the | market | they/you give | bread"},
      {"el pan que dan", {kEl, kPan, kQueRelative, kDan}, "the | bread | that | they/you give"},
      // a plural noun phrase before or after the verb may be its subject
      {"los niños dan pan", {kLos, kNinos, kDan, kPan}, " | child | give | bread"},
      {"en el mercado dan los niños",
       {kEn, kEl, kMercado, kDan, kLos, kNinos},
       "in/at/on | the | market | give | the | child"},
      {"Tom y María dan", {kTom, kY, kMaria, kDan}, "Tom | and | María | give"},
      {"el pan y el mercado dan",
       {kEl, kPan, kY, kEl, kMercado, kDan},
       "the | bread | and | the | market | give"},
      {"se venden casas en el mercado: se has its own rule",
       {kEn, kEl, kMercado, kSe, kVenden, kCasas},
       "in/at/on | the | market | house | are sold"},
  });
}

TEST_F(ReaderProseTest, OfStaysOutsideShortPlainNounPhrases) {
  CheckAll({
      {"casa de madera, one plain noun", {kCasas, kDe, kMadera}, "wood | house"},
      {"una familia de hermanas e hijas",
       {kUn, kFamilia, kDe, kHermanas, kE, kHijas},
       "a | family | of/from | sister | and | daughter"},
      {"en lugar de dinero", {kEn, kLugar, kDe, kDinero}, "in/at/on | place | of/from | money"},
      {"la casa de Tom", {kLa, kCasas, kDe, kTom}, "Tom's | house |  | "},
      {"a name with its period takes no 's",
       {kLa, kCasas, kDe, "ee.uu.{INTERNAL}{PROPER NOUN}=Ee.uu."},
       "the | house | of/from | Ee.uu."},
      {"la narración del señor Englund: the owner goes on",
       {kLa, kNarracion, kDel, kSenor, kEnglund},
       "the | story | of/from | Mr. | Englund"},
      {"el nombre de María de la lista",
       {kEl, kNombre, kDe, kMariaDe, kLa, kLista},
       "María's | name |  |  | the | list"},
  });
}

TEST_F(ReaderProseTest, ATitleBeforeANameTakesNoArticle) {
  constexpr std::string_view kSenora = "señora{FEMININE}{NOUN}=lady";
  CheckAll({
      {"el señor Englund", {kEl, kSenor, kEnglund, kDijo}, " | Mr. | Englund | said"},
      {"la señora Pelta, a name the dictionaries lack",
       {kLa, kSenora, kPelta, kDijo},
       " | Mrs. | [Pelta] | said"},
      {"vi al señor Englund",
       {"ver{VERB}{01}{PRETERIT TENSE}{FIRST PERSON}=to see", kAl, kSenor, kEnglund},
       "I saw |  | Mr. | Englund"},
      // without a name the noun is a gentleman
      {"el señor dijo", {kEl, kSenor, kDijo}, "the | gentleman | said"},
      {"el señor ackermann: a word in lower case is no name",
       {kEl, kSenor, kAckermann, kDijo},
       "the | gentleman | [ackermann] | said"},
  });
}

TEST_F(ReaderProseTest, ANoWithoutAVerbNegatesTheWordAfterIt) {
  // "no" as the choose phase leaves it where no verb follows
  constexpr std::string_view kNoAlone = "no{INTERNAL}=no";
  constexpr std::string_view kSolo = "solo{ADVERB}=only";
  constexpr std::string_view kSiempre = "siempre{ADVERB}=always";
  CheckAll({
      {"no solo casas", {kNoAlone, kSolo, kCasas}, "not | only | house"},
      {"no siempre, pero", {kNoAlone, kSiempre, kComma}, "not | always | ,"},
      // an answer stays one
      {"no, gracias", {kNoAlone, kComma, "gracias{PHRASE}=thank you"}, "no | , | thank you"},
      {"dijo que no", {kDijo, kQue, kNoAlone, kPeriod}, "he/she/it/you said |  | no | ."},
  });
}

TEST_F(ReaderProseTest, ANumberAfterItsNounStaysThere) {
  CheckAll({
      {"el año 2000", {kEl, kAno, k2000}, "the | year | 2000"},
      {"en el párrafo 365", {kEn, kEl, kParrafo, k365}, "in/at/on | the | paragraph | 365"},
      // an adjective still goes first
      {"el párrafo grande", {kEl, kParrafo, kGrande}, "the | big | paragraph"},
      {"los años 60", {kLos, kAnos, k60}, "the |  | 1960s"},
      {"los años 1960", {kLos, kAnos, k1960}, "the |  | 1960s"},
      {"los años 2001 y 2006: years, no decade",
       {kLos, kAnos, k2001, kY, k2006},
       "the | year | 2001 | and | 2006"},
      {"un año 60: one year", {kUn, kAno, k60}, "a | year | 60"},
  });
}

TEST_F(ReaderProseTest, AdjectivesJoinedAfterTheNounGoBeforeIt) {
  constexpr std::string_view kCrisis = "crisis{FEMININE}{NOUN}=crisis";
  constexpr std::string_view kPolitica = "político{ADJECTIVE}{92}{FEMININE}=political";
  constexpr std::string_view kFinanciera = "financiero{ADJECTIVE}{92}{FEMININE}=financial";
  constexpr std::string_view kFinanciero = "financiero{ADJECTIVE}{92}{MASCULINE}=financial";
  CheckAll({
      {"una crisis política y financiera",
       {kUn, kCrisis, kPolitica, kY, kFinanciera},
       "a | political | and | financial | crisis"},
      {"an adjective without a gender",
       {kUn, kCrisis, kPolitica, kY, kGrande},
       "a | political | and | big | crisis"},
      // one that agrees with another noun, and one before a noun of its own, stay
      {"una crisis política y financiero",
       {kUn, kCrisis, kPolitica, kY, kFinanciero},
       "a | political | crisis | and | financial"},
      // two after the noun go before it in the other order
      {"el programa nuclear iraní",
       {kEl, "programa{MASCULINE}{NOUN}{90}=program", "nuclear{ADJECTIVE}=nuclear",
        "iraní{ADJECTIVE}=Iranian"},
       "the | Iranian | nuclear | program"},
      {"la crisis política financiera",
       {kUn, kCrisis, kPolitica, kFinanciera},
       "a | financial | political | crisis"},
      {"one before the noun and one after it keep their order",
       {kEl, "nuevo{ADJECTIVE}{92}{MASCULINE}=new", kPuente,
        "italiano{ADJECTIVE}{92}{MASCULINE}=Italian"},
       "the | new | Italian | bridge"},
      {"una crisis política y grande casa",
       {kUn, kCrisis, kPolitica, kY, kGrande, kCiudad},
       "a | political | crisis | and | big | city"},
  });
}

TEST_F(ReaderProseTest, APersonsAgeGoesBeforeThePerson) {
  constexpr std::string_view k52 = "52{INTERNAL}{NUMBER}{ADJECTIVE}=52";
  constexpr std::string_view kMujer = "mujer{FEMININE}{NOUN}{91}=woman";
  CheckAll({
      {"una mujer de 52 años", {kUn, kMujer, kDe, k52, kAnos}, "a | 52-year-old | woman |  | "},
      {"una mujer de 18 años",
       {kUn, kMujer, kDe, "18{INTERNAL}{NUMBER}{ADJECTIVE}=18", kAnos},
       "an | 18-year-old | woman |  | "},
      {"el presidente joven de 52 años",
       {kEl, kPresidente, kJoven, kDe, k52, kAnos},
       "the | 52-year-old | young | president |  | "},
      // a thing's years stay after it
      {"una casa de 52 años", {kUn, kCasas, kDe, k52, kAnos}, "a | house | of/from | 52 | year"},
  });
}

TEST_F(ReaderProseTest, AVerbInBeforeEnSaysInto) {
  constexpr std::string_view kEntro = "entrar{VERB}{01}{PRETERIT TENSE}{THIRD PERSON}=to go in";
  CheckAll({
      {"entró en la ciudad", {kTom, kEntro, kEn, kLa, kCiudad}, "Tom | went into |  | the | city"},
      {"entró en vigor", {kTom, kEntro, "en vigor{ADVERB}=in force"}, "Tom | went | into force"},
      // another verb keeps its "en"
      {"vive en la ciudad",
       {kTom, "vivir{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to live", kEn, kLa, kCiudad},
       "Tom | lives | in/at/on | the | city"},
  });
}

TEST_F(ReaderProseTest, MillionsAsEnglishCountsThem) {
  CheckAll({
      {"220 mil millones de dólares",
       {k220, kMilMillones, kDe, kDolares},
       "220 | billion |  | dollar"},
      {"mil millones de dólares", {kMilMillones, kDe, kDolares}, "a billion |  | dollar"},
      {"dos millones de dólares", {kDosMillones, kDe, kDolares}, "two million |  | dollar"},
      {"220 millones de dólares", {k220, kMillones, kDe, kDolares}, "220 | million |  | dollar"},
      {"medio millón de dólares",
       {kMedio, kMillon, kDe, kDolares},
       " | half a million |  | dollar"},
      {"miles de millones de dólares",
       {kMiles, kDe, kMillones, kDe, kDolares},
       "billions |  |  | of/from | dollar"},
      {"millones de dólares, not counted",
       {kMillones, kDe, kDolares},
       "millions | of/from | dollar"},
      {"un millón de los ciudadanos",
       {kUn, kMillon, kDe, kLos, kCiudadanos},
       "a | million | of/from | the | citizen"},
  });
}

TEST_F(ReaderProseTest, APercentageTakesNoArticle) {
  CheckAll({
      {"el 30%: the sign stays, copied as written",
       {kEl, k30Percent, kDe, kLos, kCiudadanos},
       " |  | of/from | the | citizen"},
      {"crece un 1,5 por ciento",
       {kCrece, kUn, k1Coma5, kPorCiento, kPeriod},
       "he/she/it/you grows |  |  | 1.5 percent | ."},
      {"el 15 por ciento de los ciudadanos",
       {kEl, k15, kPorCiento, kDe, kLos, kCiudadanos},
       " |  | 15 percent | of/from | the | citizen"},
      {"del 30% al 0,5%: the decimal point of English",
       {kDel, k30Percent, kAl, k0Coma5Percent},
       "of/from |  | to/at | 0.5%"},
      // a number that is no percentage keeps its article
      {"el 15 de los ciudadanos",
       {kEl, k15, kDe, kLos, kCiudadanos},
       "the | 15 | of/from | the | citizen"},
      {"crece 15 por ciento, with no article",
       {kCrece, k15, kPorCiento},
       "he/she/it/you grows |  | 15 percent"},
  });
}

TEST_F(ReaderProseTest, TheMarkAfterAQuotationGoesInsideIt) {
  struct MarksCase {
    const char* name;
    std::vector<std::string_view> slots;
    std::vector<int> attached;  // the slots written right after the word before them
    const char* english;
  };
  const MarksCase kCases[] = {
      {"«es tarde», dijo Tom",
       {kQuote, kEs, kTarde, kQuote, kComma, kDijo, kTom, kPeriod},
       {3, 4, 5, 8},
       "\" | he/she/it/you is | late | , | \" | Tom | said | ."},
      {"dijo que «es tarde».",
       {kDijo, kQue, kQuote, kEs, kTarde, kQuote, kPeriod},
       {4, 6, 7},
       "he/she/it/you said |  | \" | he/she/it/you is | late | . | \""},
      // a mark set apart by a blank is no part of the quotation's end
      {"«no» , dijo",
       {kQuote, kNo, kQuote, kComma, kDijo},
       {2, 3},
       "\" | not | \" | , | he/she/it/you said"},
  };
  for (const MarksCase& c : kCases) {
    SCOPED_TRACE(c.name);
    core::CurrentRun().ReaderRules = true;
    FillChosenSentence(c.slots);
    for (int i : c.attached) {
      core::SetFlag(i, core::SpaceBefore, false);
    }
    RunGeneratePhase();
    EXPECT_EQ(EnglishOfSlots(), c.english);
  }
}

TEST_F(ReaderProseTest, InfinitivesJoinedShareTheirTo) {
  CheckAll({
      {"comer pan y vender casas",
       {kComer, kPan, kY, kVender, kCasas},
       "to eat | bread | and | sell | house"},
      {"quiero comer o vender", {kQuiero, kComer, kO, kVender}, "I want | to eat | or | sell"},
      // a finite verb between: the infinitive is not joined to the first
      {"comer pan y quiero vender",
       {kComer, kPan, kY, kQuiero, kVender},
       "to eat | bread | and | I want | to sell"},
      {"y vender, with no infinitive before", {kPan, kY, kVender}, "bread | and | to sell"},
  });
}

TEST_F(ReaderProseTest, TheSubjectOwnsTheSuOfItsClause) {
  CheckAll({
      {"venden su pan y su casa",
       {kVenden, kSu, kPan, kY, kSu, kCiudad},
       "they/you sell | their | bread | and | their | city"},
      {"quieren vender su pan",
       {"querer{VERB}{55}{PRESENT TENSE}{SIXTH PERSON}=to want", kVender, kSu, kPan},
       "they/you want | to sell | their | bread"},
      // the clause ends at "que"; a singular verb and "ustedes" have other owners
      {"venden pan que su ciudad",
       {kVenden, kPan, kQueRelative, kSu, kCiudad},
       "they/you sell | bread | that | his/her/your/their | city"},
      {"intenta vender su pan",
       {kIntenta, kVender, kSu, kPan},
       "he/she/it/you tries | to sell | his/her/your/their | bread"},
      {"ustedes venden su pan",
       {"ustedes{INTERNAL}{SUBJECT PRONOUN}=you", kVenden, kSu, kPan},
       "you sell | his/her/your/their | bread"},
      // a thing before a singular verb owns it as "its"; a person, a name or a noun after a
      // preposition does not
      {"la empresa vende su pan",
       {kLa, kEmpresa, "vender{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to sell", kSu, kPan},
       "the | company | sells | its | bread"},
      {"el presidente vende su pan",
       {kEl, kPresidente, "vender{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to sell", kSu, kPan},
       "the | president | sells | his/her/your/their | bread"},
      {"en la empresa vende su pan",
       {kEn, kLa, kEmpresa, "vender{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to sell", kSu, kPan},
       "in/at/on | the | company | sells | his/her/your/their | bread"},
      // the head of a complement of "de" owns, and so does a name in capitals
      {"el gobierno de España vende su pan",
       {kEl, "gobierno{MASCULINE}{NOUN}{90}=government", kDe, "españa{INTERNAL}{PROPER NOUN}=Spain",
        "vender{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to sell", kSu, kPan},
       "the | government | of/from | Spain | sells | its | bread"},
      {"la empresa vendía su pan: a form shared with the first person",
       {kLa, kEmpresa, "vender{VERB}{01}{IMPERFECT TENSE}{FIRST PERSON}=to sell", kSu, kPan},
       "the | company | sold | its | bread"},
      {"el presidente de la empresa vende su pan",
       {kEl, kPresidente, kDe, kLa, kEmpresa,
        "vender{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to sell", kSu, kPan},
       "the | president | of/from | the | company | sells | his/her/your/their | bread"},
      {"Tom vende su pan",
       {kTom, "vender{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to sell", kSu, kPan},
       "Tom | sells | his/her/your/their | bread"},
      {"ustedes no venden su pan",
       {"ustedes{INTERNAL}{SUBJECT PRONOUN}=you", kNo, kVenden, kSu, kPan},
       "you do not sell | his/her/your/their | bread"},
  });
}

// What someone else said keeps its "that" in prose; a speaker's own thinking and saying drop it.
TEST_F(ReaderProseTest, AReportOfWhatSomeoneSaidKeepsThat) {
  constexpr std::string_view kVendra = "vender{VERB}{01}{FUTURE TENSE}{THIRD PERSON}=to sell";
  CheckAll({
      {"Tom dijo que vendera",
       {kTom, kDijo, kQue, kVendra, kPan},
       "Tom | said | that | will sell | bread"},
      {"dijeron que vendera",
       {"decir{VERB}{21}{PRETERIT TENSE}{SIXTH PERSON}=to say", kQue, kVendra, kPan},
       "they/you said | that | he/she/it/you will sell | bread"},
      {"dice que vendera: the present",
       {"decir{VERB}{21}{PRESENT TENSE}{THIRD PERSON}=to say", kQue, kVendra, kPan},
       "he/she/it/you says |  | he/she/it/you will sell | bread"},
      {"dije que vendera: the speaker",
       {"decir{VERB}{21}{PRETERIT TENSE}{FIRST PERSON}=to say", kQue, kVendra, kPan},
       "I said |  | he/she/it/you will sell | bread"},
      {"creo que vendera",
       {"creer{VERB}{01}{PRESENT TENSE}{FIRST PERSON}=to believe/to think", kQue, kVendra, kPan},
       "I believe/to think |  | he/she/it/you will sell | bread"},
  });
}

// News prose names its speaker before the verb of saying ("Tom said."), but keeps a longer
// subject after it ("said the president") and a name that more words follow.
TEST_F(ReaderProseTest, ANamedSpeakerAtTheEndGoesBeforeTheVerb) {
  CheckAll({
      {"es tarde, dijo Tom.",
       {kEs, kTarde, kComma, kDijo, kTom, kPeriod},
       "he/she/it/you is | late | , | Tom | said | ."},
      {"es tarde, dijo Tom Englund.",
       {kEs, kTarde, kComma, kDijo, kTom, kEnglund, kPeriod},
       "he/she/it/you is | late | , | Tom | Englund | said | ."},
      {"es tarde, dijo el presidente.",
       {kEs, kTarde, kComma, kDijo, kEl, kPresidente, kPeriod},
       "he/she/it/you is | late | , | said | the | president | ."},
      {"es tarde, dijo Tom con la empresa.",
       {kEs, kTarde, kComma, kDijo, kTom, kCon, kLa, kEmpresa, kPeriod},
       "he/she/it/you is | late | , | said | Tom | with | the | company | ."},
      {"no comma before it", {kDijo, kTom, kPeriod}, "said | Tom | ."},
  });
}

// A pronoun after "de" stays a word of its own, no subject of the verb after it ("muchos de
// ellos votaron": "many of them voted"), with the reader's rules and without.
TEST_F(ReaderProseTest, APronounAfterDeIsNoSubject) {
  const std::vector<std::string_view> slots = {"muchos{INTERNAL}{PRONOUN}{PLURAL}=many", kDe,
                                               "ellos{INTERNAL}{SUBJECT PRONOUN}=they", kVotaron};
  for (const bool reader_rules : {true, false}) {
    SCOPED_TRACE(reader_rules ? "reader's rules" : "literal");
    core::CurrentRun().ReaderRules = reader_rules;
    FillChosenSentence(slots);
    RunGeneratePhase();
    EXPECT_EQ(EnglishOfSlots(), "many | of/from | they | voted");
  }
}

// "su" of a woman is "her": after "ella" or a feminine noun of a person as the subject, and
// before a husband; a feminine noun that names anyone ("la persona") says nothing of the owner.
TEST_F(ReaderProseTest, AWomanOwnsSuAsHer) {
  constexpr std::string_view kMinistra = "ministro{FEMININE}{NOUN}{90}=minister";
  CheckAll({
      {"ella vende su pan",
       {"ella{INTERNAL}{SUBJECT PRONOUN}=she", kVende, kSu, kPan},
       "she/it sells | her | bread"},
      {"ella no vende su pan",
       {"ella{INTERNAL}{SUBJECT PRONOUN}=she", kNo, kVende, kSu, kPan},
       "she/it does not sell | her | bread"},
      {"la ministra vende su pan",
       {kLa, kMinistra, kVende, kSu, kPan},
       "the | minister | sells | her | bread"},
      {"la ministra alemana vende su pan",
       {kLa, kMinistra, "alemán{ADJECTIVE}=German", kVende, kSu, kPan},
       "the | German | minister | sells | her | bread"},
      {"la persona vende su pan",
       {kLa, "persona{FEMININE}{NOUN}{90}=person", kVende, kSu, kPan},
       "the | person | sells | his/her/your/their | bread"},
      {"el presidente vende su pan: a man",
       {kEl, kPresidente, kVende, kSu, kPan},
       "the | president | sells | his/her/your/their | bread"},
      {"María vive con su marido",
       {kMaria, "vivir{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to live", kCon, kSu,
        "marido{MASCULINE}{NOUN}{90}=husband"},
       "María | lives | with | her | husband"},
      {"venden su marido: a plural owner",
       {kVenden, kSu, "marido{MASCULINE}{NOUN}{90}=husband"},
       "they/you sell | their | husband"},
  });
}

TEST_F(ReaderProseTest, ANameInCapitalsOwnsSuAsIts) {
  for (const bool capitals : {true, false}) {
    SCOPED_TRACE(capitals ? "IBM vende su pan" : "Ibm vende su pan");
    core::CurrentRun().ReaderRules = true;
    FillChosenSentence({"Ibm{MASCULINE}{NOUN}=IBM",
                        "vender{VERB}{01}{PRESENT TENSE}{THIRD PERSON}=to sell", kSu, kPan});
    core::SetFlag(1, core::AllCaps, capitals);
    RunGeneratePhase();
    EXPECT_EQ(EnglishOfSlots(),
              capitals ? "IBM | sells | its | bread" : "IBM | sells | his/her/your/their | bread");
  }
}

TEST_F(ReaderProseTest, FixedPrepositions) {
  CheckAll({
      {"en el este del país",
       {kEn, kEl, kEste, kDel, kPais},
       "in/at/on | the | east | of/from the | country"},
      {"según el informe", {kSegun, kEl, kInforme}, "according to | the | report"},
      {"según dicen", {kSegun, kDicen}, "as | they/you say"},
  });
}

TEST_F(ReaderProseTest, AVerbAfterACountedPluralIsPlural) {
  CheckAll({
      {"la mayoría de los pueblos vende",
       {kLa, kMayoria, kDe, kLos, kPueblos, kVende, kPan},
       " | most | of | the | village | sell | bread"},
      {"el 15 por ciento de los pueblos pequeños vende",
       {kEl, k15, kPorCiento, kDe, kLos, kPueblos, kPequenos, kVende, kPan},
       " |  | 15 percent | of/from | the | small | village | sell | bread"},
      {"el 30% de los pueblos vende",
       {kEl, k30Percent, kDe, kLos, kPueblos, kVende},
       " |  | of/from | the | village | sell"},
      // a singular noun keeps the singular verb
      {"el 15 por ciento del pueblo vende",
       {kEl, k15, kPorCiento, kDel, kPueblo, kVende},
       " |  | 15 percent | of/from the | village | he/she/it/you sells"},
  });
}

TEST_F(ReaderProseTest, AnBeforeANumberSaidWithAVowel) {
  CheckAll({
      {"tiene un 8", {kTiene, kUn, k8}, "he/she/it/you has | an | 8"},
      {"tiene un 11", {kTiene, kUn, k11}, "he/she/it/you has | an | 11"},
      {"un 18500", {kUn, k18500, kNota}, "an | 18,500 | mark"},
      {"un 80", {kUn, k80}, "an | 80"},
      // "eleven hundred" is rarely said of 1100 in prose: "one thousand one hundred"
      {"un 1100", {kUn, k1100}, "a | 1100"},
  });
}

TEST_F(ReaderProseTest, QuienesWithoutANounBeforeItIsThoseWho) {
  CheckAll({
      {"quienes votaron", {kQuienes, kVotaron}, "those who | they/you voted"},
  });
}

}  // namespace
}  // namespace generate
