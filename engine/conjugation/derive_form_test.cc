// DeriveForm: the walk that finds how a model's stored form differs from its regular form and
// makes the same change to another verb, checked step by step and on the derived verbs of the
// common models.
#include <string>

#include <gtest/gtest.h>

#include "engine/conjugation/conjugation.h"
#include "engine/conjugation/paradigm_check.h"
#include "engine/core/testing/cp437.h"

namespace conjugation {
namespace {

using core::testing::Cp437;
using core::testing::Utf8;
using testing::Paradigm;
using testing::RuleDifference;

// Runs one derivation with UTF-8 on both sides, so the tables in this test can be written as plain
// Spanish. The verb goes in as code page 437, where an accented letter is a single byte: "sonreír"
// is 8 bytes in UTF-8 but 7 in code page 437, one for each letter. The result comes back as UTF-8,
// so a failed comparison prints readable text. The empty result and "-" pass through unchanged,
// which lets the callers tell them apart.
std::string Derive(int model, int tense, int person, const char* verb) {
  // The temporaries made in this expression live until the return value has been built, so the
  // view is still valid while Utf8 reads it. Splitting the line into steps needs a named object
  // that holds the derived form, not just a view of it.
  return Utf8(DeriveForm(model, tense, person, Cp437(verb)).view());
}

// Takes one kind of difference per row and pins the form it must give for a verb, mostly one
// longer than the model. Where a letter occurs more than once, the rows fix which occurrence
// changes: conto -> cuento alters the second "o" from the end, so "encontro" becomes "encuentro"
// and "recordo" becomes "recuerdo". Counting from the end keeps the place right when a compound
// has extra letters in front. The last rows cover the cases where there is no change to carry
// over.
TEST(DeriveForm, EachStepOfTheWalk) {
  // The expectations rest on the models' stored irregular forms, so these are loaded before the
  // first derivation. Each test in this file makes the call itself, so either one can be run alone
  // or in another order.
  LoadIrregularForms();
  // One row of the table, filled by position. The order of the fields therefore matters: model and
  // person are both plain ints, so a row with the two swapped would still compile and would ask
  // for a different form.
  struct Case {
    // Says which step the row exercises, with the change written on the model's own forms rather
    // than the verb's: "ponió -> puso" stands beside "componer". It is shown when a row fails and
    // takes no part in the comparison.
    const char* what;
    // Number of the model whose change is copied, the same numbering as in kDerivedParadigms: 54
    // is poner, 19 contar, 69 tener. The verb may be the model itself, as in the row for "poner",
    // which expects the model's own "puso". Models 1 and 80 stand for those that have nothing to
    // copy, so their rows expect an empty result.
    int model;
    // Tense, mood or participle, all in one numbering. The choice decides which of the model's
    // stored rows is compared: model 19 gives "encuentro" in the present but an empty result in
    // the preterit, where it stores nothing.
    int tense;
    // Person counted from 1 to 6, the three singular persons first and then the three plural ones,
    // so 4 is the "we" form, as in "parezcamos". A participle has a single form and is asked for
    // as person 1, as in the row for "compuesto".
    int person;
    // The infinitive in UTF-8, accents included: "sonreír" must keep its "í". Derive converts it,
    // so a row should not hold code page 437 bytes.
    const char* verb;
    // Three outcomes are kept apart here. A word is the derived form, "-" marks a form the model
    // lacks (garantir in the first person present), and "" means that the model offers nothing to
    // derive from. A model that is regular in a person it does store still gives a word: contar's
    // fourth person present yields "encontramos", not "". The row for poner's third person present
    // expects "" because the stored row ends before that person.
    const char* expected;
  };
  // clang-format off
  const Case kCases[] = {
      {"whole remainders differ: ponió -> puso",
       54, kPreterit, 3, "componer", "compuso"},
      {"the change lands on the second 'o' from the end, as in conto",
       19, kPresent, 1, "encontrar", "encuentro"},
      {"the same count keeps the first 'o' of recordar",
       19, kPresent, 1, "recordar", "recuerdo"},
      {"diphthong split: orz -> uerc becomes o -> ue, then z -> c",
       37, kPresentSubjunctive, 1, "reforzar", "refuerce"},
      {"the split, then n -> s: ponido -> puesto",
       54, kPastParticiple, 1, "componer", "compuesto"},
      {"insertion of z before c: conoco -> conozco",
       17, kPresent, 1, "reconocer", "reconozco"},
      {"insertion of z before c, inside the form",
       17, kPresentSubjunctive, 4, "parecer", "parezcamos"},
      {"insertion after a vowel: cao -> caigo",
       15, kPresent, 1, "decaer", "decaigo"},
      {"insertion after a doubled vowel counts both: caa -> caiga",
       15, kPresentSubjunctive, 1, "decaer", "decaiga"},
      {"insertion before a vowel: pono -> pongo",
       54, kPresent, 1, "componer", "compongo"},
      {"insertion before a vowel that is the form's own: teno -> tengo",
       69, kPresent, 1, "mantener", "mantengo"},
      {"insertion of i before e: tenes -> tienes",
       69, kPresent, 2, "mantener", "mantienes"},
      {"a deletion: reió -> rió",
       58, kPreterit, 3, "sonreír", "sonrió"},
      {"a deletion of two letters: haceré -> haré",
       40, kFuture, 1, "satisfacer", "satisfaré"},
      {"u inserted after g: pagé -> pagué",
       47, kPreterit, 1, "llegar", "llegué"},
      {"the model's own form",
       54, kPreterit, 3, "poner", "puso"},
      {"a form the model lacks",
       38, kPresent, 1, "garantir", "-"},
      {"the model is regular here: the verb's regular form",
       19, kPresent, 4, "encontrar", "encontramos"},
      {"the model stores no such form",
       19, kPreterit, 1, "encontrar", ""},
      {"the row stops before the person",
       54, kPresent, 3, "componer", ""},
      {"a model without rows",
       80, kPresent, 1, "escribir", ""},
      {"regular model",
       1, kPresent, 1, "hablar", ""},
  };
  // clang-format on
  for (const Case& c : kCases) {
    // Adds the row's description to any failure reported in this pass of the loop. The trace ends
    // with the loop body, so a failure names its own row and not the earlier ones.
    SCOPED_TRACE(c.what);
    // A mismatch is recorded and the loop goes on, so one run shows all the rows that a change to
    // the walk has broken. Derive returns a std::string, so the text is compared and not the
    // pointers. To check a row by hand, start from the verb's regular form: "satisfaceré" loses
    // the "ce" that haceré -> haré loses and gives "satisfaré"; "decaa" takes "ig" between its two
    // vowels and gives "decaiga"; "reforze" first turns "o" into "ue", then "z" into "c", and
    // gives "refuerce".
    EXPECT_EQ(Derive(c.model, c.tense, c.person, c.verb), c.expected);
  }
}

// clang-format off
constexpr int kPre = kPresent;
// Used for prever, whose imperfect keeps the "e" of ver: the regular ending would give "prevía",
// while the expected form is "preveía". Take care not to confuse it with kImper, since both are
// plain ints and a mix-up compiles.
constexpr int kImp = kImperfect;
// Rows with this tense cover two patterns. In some models the whole row leaves the regular form,
// as in "compuse" to "compusieron"; in others the stem changes in the third persons alone, as in
// "consiguió" and "consiguieron" beside the regular "conseguí". The second kind checks that the
// unchanged persons stay regular.
constexpr int kPret = kPreterit;
// The irregular futures change the part before the ending, the same way in all six persons. Either
// a vowel gives way to "d" ("componeré" to "compondré", "conveniré" to "convendré") or letters
// drop out ("satisfaceré" to "satisfaré").
constexpr int kFut = kFuture;
// Several models have two kinds of change within one row of this tense. With sentir, "convierta"
// takes the diphthong but "convirtamos" takes a plain "i", so each person needs its own comparison
// with the model; a change found for person 1 cannot be reused for person 4.
constexpr int kSubj = kPresentSubjunctive;
// Covers the forms in "-ra"; the table has no rows for those in "-se". The fourth person carries a
// written accent the others lack ("dispusiéramos" beside "dispusiera"), so a derived form must
// take the accent along with the new stem. The verbs of traer and deducir also lose the "i" of the
// ending: "atrajera", "condujera".
constexpr int kRa = kImperfectSubjunctiveRa;
// The command has no first person, so its rows begin with "-" to keep the other words at their
// person numbers: in "- compón componga ..." the second word is person 2. That is the number the
// imperative entries of kDerivedDifferences use. Leaving out the "-" would shift every following
// form by one person.
constexpr int kImper = kAffirmativeImperative;
// A row with this value holds one word instead of six. The changes are either in the stem, as in
// "consiguiendo", or in the ending, as in "decayendo", where the "i" of "-iendo" becomes "y" after
// the vowel.
constexpr int kGer = kPresentParticiple;
// Also a single word, numbered as person 1 in kDerivedDifferences. Rows such as "compuesto" and
// "satisfecho" replace both stem and ending, while "atraído" and "decaído" differ from the regular
// ending by the accent alone.
constexpr int kPart = kPastParticiple;

// Verbs that name a model, in standard Spanish: the tenses where their model is irregular.
const Paradigm kDerivedParadigms[] = {
    // poner (54)
    {54, "componer", kPre, "compongo compones compone componemos componéis componen"},
    {54, "componer", kPret, "compuse compusiste compuso compusimos compusisteis compusieron"},
    {54, "componer", kFut, "compondré compondrás compondrá compondremos compondréis compondrán"},
    {54, "componer", kSubj, "componga compongas componga compongamos compongáis compongan"},
    {54, "componer", kImper, "- compón componga compongamos componed compongan"},
    {54, "componer", kPart, "compuesto"},
    {54, "suponer", kPre, "supongo supones supone suponemos suponéis suponen"},
    {54, "suponer", kPret, "supuse supusiste supuso supusimos supusisteis supusieron"},
    {54, "suponer", kImper, "- supón suponga supongamos suponed supongan"},
    {54, "suponer", kPart, "supuesto"},
    {54, "proponer", kPret, "propuse propusiste propuso propusimos propusisteis propusieron"},
    {54, "proponer", kImper, "- propón proponga propongamos proponed propongan"},
    {54, "proponer", kPart, "propuesto"},
    {54, "exponer", kPre, "expongo expones expone exponemos exponéis exponen"},
    {54, "exponer", kImper, "- expón exponga expongamos exponed expongan"},
    {54, "exponer", kPart, "expuesto"},
    {54, "imponer", kFut, "impondré impondrás impondrá impondremos impondréis impondrán"},
    {54, "imponer", kPart, "impuesto"},
    {54, "disponer", kRa,
     "dispusiera dispusieras dispusiera dispusiéramos dispusierais dispusieran"},
    {54, "disponer", kPart, "dispuesto"},
    {54, "oponer", kPre, "opongo opones opone oponemos oponéis oponen"},
    {54, "oponer", kPart, "opuesto"},

    // contar (19)
    {19, "encontrar", kPre, "encuentro encuentras encuentra encontramos encontráis encuentran"},
    {19, "encontrar", kSubj, "encuentre encuentres encuentre encontremos encontréis encuentren"},
    {19, "encontrar", kImper, "- encuentra encuentre encontremos encontrad encuentren"},
    {19, "recordar", kPre, "recuerdo recuerdas recuerda recordamos recordáis recuerdan"},
    {19, "recordar", kSubj, "recuerde recuerdes recuerde recordemos recordéis recuerden"},
    {19, "mostrar", kPre, "muestro muestras muestra mostramos mostráis muestran"},
    {19, "probar", kPre, "pruebo pruebas prueba probamos probáis prueban"},
    {19, "probar", kSubj, "pruebe pruebes pruebe probemos probéis prueben"},
    {19, "acostar", kPre, "acuesto acuestas acuesta acostamos acostáis acuestan"},
    {19, "sonar", kPre, "sueno suenas suena sonamos sonáis suenan"},

    // forzar (37)
    {37, "reforzar", kPre, "refuerzo refuerzas refuerza reforzamos reforzáis refuerzan"},
    {37, "reforzar", kPret, "reforcé reforzaste reforzó reforzamos reforzasteis reforzaron"},
    {37, "reforzar", kSubj, "refuerce refuerces refuerce reforcemos reforcéis refuercen"},
    {37, "almorzar", kPre, "almuerzo almuerzas almuerza almorzamos almorzáis almuerzan"},
    {37, "almorzar", kSubj, "almuerce almuerces almuerce almorcemos almorcéis almuercen"},

    // traer (72)
    {72, "atraer", kPre, "atraigo atraes atrae atraemos atraéis atraen"},
    {72, "atraer", kPret, "atraje atrajiste atrajo atrajimos atrajisteis atrajeron"},
    {72, "atraer", kSubj, "atraiga atraigas atraiga atraigamos atraigáis atraigan"},
    {72, "atraer", kRa, "atrajera atrajeras atrajera atrajéramos atrajerais atrajeran"},
    {72, "atraer", kGer, "atrayendo"},
    {72, "atraer", kPart, "atraído"},
    {72, "distraer", kPre, "distraigo distraes distrae distraemos distraéis distraen"},
    {72, "contraer", kPret, "contraje contrajiste contrajo contrajimos contrajisteis contrajeron"},

    // conocer (17)
    {17, "parecer", kPre, "parezco pareces parece parecemos parecéis parecen"},
    {17, "parecer", kSubj, "parezca parezcas parezca parezcamos parezcáis parezcan"},
    {17, "ofrecer", kPre, "ofrezco ofreces ofrece ofrecemos ofrecéis ofrecen"},
    {17, "merecer", kSubj, "merezca merezcas merezca merezcamos merezcáis merezcan"},
    {17, "crecer", kPre, "crezco creces crece crecemos crecéis crecen"},
    {17, "nacer", kPre, "nazco naces nace nacemos nacéis nacen"},
    {17, "nacer", kSubj, "nazca nazcas nazca nazcamos nazcáis nazcan"},
    {17, "reconocer", kPre, "reconozco reconoces reconoce reconocemos reconocéis reconocen"},
    {17, "reconocer", kSubj, "reconozca reconozcas reconozca reconozcamos reconozcáis reconozcan"},
    {17, "establecer", kPre, "establezco estableces establece establecemos establecéis establecen"},
    {17, "aparecer", kSubj, "aparezca aparezcas aparezca aparezcamos aparezcáis aparezcan"},
    {17, "desaparecer", kPre,
     "desaparezco desapareces desaparece desaparecemos desaparecéis desaparecen"},
    {17, "obedecer", kPre, "obedezco obedeces obedece obedecemos obedecéis obedecen"},
    {17, "agradecer", kSubj, "agradezca agradezcas agradezca agradezcamos agradezcáis agradezcan"},
    {17, "padecer", kPre, "padezco padeces padece padecemos padecéis padecen"},

    // caer (15)
    {15, "decaer", kPre, "decaigo decaes decae decaemos decaéis decaen"},
    {15, "decaer", kPret, "decaí decaíste decayó decaímos decaísteis decayeron"},
    {15, "decaer", kSubj, "decaiga decaigas decaiga decaigamos decaigáis decaigan"},
    {15, "decaer", kGer, "decayendo"},
    {15, "decaer", kPart, "decaído"},

    // reír (58)
    {58, "sonreír", kPre, "sonrío sonríes sonríe sonreímos sonreís sonríen"},
    {58, "sonreír", kPret, "sonreí sonreíste sonrio sonreímos sonreísteis sonrieron"},
    {58, "sonreír", kSubj, "sonría sonrías sonría sonriamos sonriais sonrían"},
    {58, "sonreír", kRa, "sonriera sonrieras sonriera sonriéramos sonrierais sonrieran"},
    {58, "sonreír", kImper, "- sonríe sonría sonriamos sonreíd sonrían"},
    {58, "sonreír", kGer, "sonriendo"},
    {58, "sonreír", kPart, "sonreído"},

    // tener (69)
    {69, "mantener", kPre, "mantengo mantienes mantiene mantenemos mantenéis mantienen"},
    {69, "mantener", kPret, "mantuve mantuviste mantuvo mantuvimos mantuvisteis mantuvieron"},
    {69, "mantener", kFut, "mantendré mantendrás mantendrá mantendremos mantendréis mantendrán"},
    {69, "mantener", kSubj, "mantenga mantengas mantenga mantengamos mantengáis mantengan"},
    {69, "mantener", kImper, "- mantén mantenga mantengamos mantened mantengan"},
    {69, "obtener", kPre, "obtengo obtienes obtiene obtenemos obtenéis obtienen"},
    {69, "obtener", kPret, "obtuve obtuviste obtuvo obtuvimos obtuvisteis obtuvieron"},
    {69, "obtener", kImper, "- obtén obtenga obtengamos obtened obtengan"},
    {69, "detener", kPre, "detengo detienes detiene detenemos detenéis detienen"},
    {69, "detener", kImper, "- detén detenga detengamos detened detengan"},
    {69, "contener", kPre, "contengo contienes contiene contenemos contenéis contienen"},
    {69, "contener", kRa,
     "contuviera contuvieras contuviera contuviéramos contuvierais contuvieran"},
    {69, "sostener", kPre, "sostengo sostienes sostiene sostenemos sostenéis sostienen"},
    {69, "sostener", kImper, "- sostén sostenga sostengamos sostened sostengan"},
    {69, "retener", kFut, "retendré retendrás retendrá retendremos retendréis retendrán"},
    {69, "entretener", kPre,
     "entretengo entretienes entretiene entretenemos entretenéis entretienen"},
    {69, "entretener", kImper, "- entretén entretenga entretengamos entretened entretengan"},
    {69, "abstenerse", kPre, "abstengo abstienes abstiene abstenemos abstenéis abstienen"},
    {69, "abstenerse", kPret, "abstuve abstuviste abstuvo abstuvimos abstuvisteis abstuvieron"},
    {69, "atenerse", kPre, "atengo atienes atiene atenemos atenéis atienen"},
    {69, "atenerse", kImper, "- atén atenga atengamos atened atengan"},

    // volver (78)
    {78, "devolver", kPre, "devuelvo devuelves devuelve devolvemos devolvéis devuelven"},
    {78, "devolver", kSubj, "devuelva devuelvas devuelva devolvamos devolváis devuelvan"},
    {78, "devolver", kPart, "devuelto"},
    {78, "resolver", kPre, "resuelvo resuelves resuelve resolvemos resolvéis resuelven"},
    {78, "resolver", kPart, "resuelto"},
    {78, "mover", kPre, "muevo mueves mueve movemos movéis mueven"},
    {78, "mover", kSubj, "mueva muevas mueva movamos mováis muevan"},
    {78, "mover", kPart, "movido"},
    {78, "promover", kPre, "promuevo promueves promueve promovemos promovéis promueven"},
    {78, "doler", kPre, "duelo dueles duele dolemos doléis duelen"},

    // seguir (64)
    {64, "conseguir", kPre, "consigo consigues consigue conseguimos conseguís consiguen"},
    {64, "conseguir", kPret,
     "conseguí conseguiste consiguió conseguimos conseguisteis consiguieron"},
    {64, "conseguir", kSubj, "consiga consigas consiga consigamos consigáis consigan"},
    {64, "conseguir", kGer, "consiguiendo"},
    {64, "perseguir", kPre, "persigo persigues persigue perseguimos perseguís persiguen"},
    {64, "perseguir", kSubj, "persiga persigas persiga persigamos persigáis persigan"},

    // sentir (65)
    {65, "convertir", kPre, "convierto conviertes convierte convertimos convertís convierten"},
    {65, "convertir", kPret,
     "convertí convertiste convirtió convertimos convertisteis convirtieron"},
    {65, "convertir", kSubj, "convierta conviertas convierta convirtamos convirtáis conviertan"},
    {65, "convertir", kGer, "convirtiendo"},
    {65, "preferir", kPre, "prefiero prefieres prefiere preferimos preferís prefieren"},
    {65, "preferir", kPret, "preferí preferiste prefirió preferimos preferisteis prefirieron"},
    {65, "preferir", kSubj, "prefiera prefieras prefiera prefiramos prefiráis prefieran"},
    {65, "preferir", kGer, "prefiriendo"},
    {65, "sugerir", kPre, "sugiero sugieres sugiere sugerimos sugerís sugieren"},
    {65, "sugerir", kPret, "sugerí sugeriste sugirió sugerimos sugeristeis sugirieron"},
    {65, "advertir", kPre, "advierto adviertes advierte advertimos advertís advierten"},
    {65, "advertir", kRa,
     "advirtiera advirtieras advirtiera advirtiéramos advirtierais advirtieran"},
    {65, "mentir", kPre, "miento mientes miente mentimos mentís mienten"},

    // pedir (48)
    {48, "repetir", kPre, "repito repites repite repetimos repetís repiten"},
    {48, "repetir", kPret, "repetí repetiste repitió repetimos repetisteis repitieron"},
    {48, "repetir", kGer, "repitiendo"},
    {48, "servir", kPre, "sirvo sirves sirve servimos servís sirven"},
    {48, "servir", kPret, "serví serviste sirvió servimos servisteis sirvieron"},
    {48, "servir", kGer, "sirviendo"},
    {48, "vestir", kPre, "visto vistes viste vestimos vestís visten"},
    {48, "vestir", kSubj, "vista vistas vista vistamos vistáis vistan"},
    {48, "medir", kPre, "mido mides mide medimos medís miden"},
    {48, "impedir", kPre, "impido impides impide impedimos impedís impiden"},
    {48, "impedir", kRa, "impidiera impidieras impidiera impidiéramos impidierais impidieran"},
    {48, "despedir", kPre, "despido despides despide despedimos despedís despiden"},
    {48, "despedir", kPret, "despedí despediste despidió despedimos despedisteis despidieron"},
    {48, "despedir", kGer, "despidiendo"},
    {48, "competir", kPre, "compito compites compite competimos competís compiten"},

    // regir (57)
    {57, "elegir", kPre, "elijo eliges elige elegimos elegís eligen"},
    {57, "elegir", kPret, "elegí elegiste eligió elegimos elegisteis eligieron"},
    {57, "elegir", kSubj, "elija elijas elija elijamos elijáis elijan"},
    {57, "elegir", kGer, "eligiendo"},
    {57, "corregir", kPre, "corrijo corriges corrige corregimos corregís corrigen"},
    {57, "corregir", kSubj, "corrija corrijas corrija corrijamos corrijáis corrijan"},

    // deducir (22)
    {22, "producir", kPre, "produzco produces produce producimos producís producen"},
    {22, "producir", kPret, "produje produjiste produjo produjimos produjisteis produjeron"},
    {22, "producir", kSubj, "produzca produzcas produzca produzcamos produzcáis produzcan"},
    {22, "traducir", kPre, "traduzco traduces traduce traducimos traducís traducen"},
    {22, "traducir", kPret, "traduje tradujiste tradujo tradujimos tradujisteis tradujeron"},
    {22, "conducir", kPre, "conduzco conduces conduce conducimos conducís conducen"},
    {22, "conducir", kRa, "condujera condujeras condujera condujéramos condujerais condujeran"},
    {22, "introducir", kPret,
     "introduje introdujiste introdujo introdujimos introdujisteis introdujeron"},
    {22, "reducir", kSubj, "reduzca reduzcas reduzca reduzcamos reduzcáis reduzcan"},

    // perder (50)
    {50, "atender", kPre, "atiendo atiendes atiende atendemos atendéis atienden"},
    {50, "entender", kPre, "entiendo entiendes entiende entendemos entendéis entienden"},
    {50, "entender", kSubj, "entienda entiendas entienda entendamos entendáis entiendan"},
    {50, "encender", kPre, "enciendo enciendes enciende encendemos encendéis encienden"},
    {50, "defender", kPre, "defiendo defiendes defiende defendemos defendéis defienden"},
    {50, "defender", kImper, "- defiende defienda defendamos defended defiendan"},

    // venir (76)
    {76, "convenir", kPre, "convengo convienes conviene convenimos convenís convienen"},
    {76, "convenir", kPret, "convine conviniste convino convinimos convinisteis convinieron"},
    {76, "convenir", kFut, "convendré convendrás convendrá convendremos convendréis convendrán"},
    {76, "convenir", kImper, "- convén convenga convengamos convenid convengan"},
    {76, "convenir", kGer, "conviniendo"},
    {76, "prevenir", kPre, "prevengo previenes previene prevenimos prevenís previenen"},
    {76, "prevenir", kImper, "- prevén prevenga prevengamos prevenid prevengan"},
    {76, "intervenir", kPret,
     "intervine interviniste intervino intervinimos intervinisteis intervinieron"},
    {76, "intervenir", kImper, "- intervén intervenga intervengamos intervenid intervengan"},
    {76, "provenir", kPre, "provengo provienes proviene provenimos provenís provienen"},
    {76, "provenir", kImper, "- provén provenga provengamos provenid provengan"},

    // decir (21)
    {21, "contradecir", kPre,
     "contradigo contradices contradice contradecimos contradecís contradicen"},
    {21, "contradecir", kPret,
     "contradije contradijiste contradijo contradijimos contradijisteis contradijeron"},
    {21, "contradecir", kFut,
     "contradiré contradirás contradirá contradiremos contradiréis contradirán"},
    {21, "contradecir", kImper, "- contradice contradiga contradigamos contradecid contradigan"},
    {21, "contradecir", kGer, "contradiciendo"},
    {21, "contradecir", kPart, "contradicho"},
    {21, "predecir", kPre, "predigo predices predice predecimos predecís predicen"},
    {21, "predecir", kSubj, "prediga predigas prediga predigamos predigáis predigan"},
    {21, "predecir", kPart, "predicho"},

    // hacer (40)
    {40, "rehacer", kPre, "rehago rehaces rehace rehacemos rehacéis rehacen"},
    {40, "rehacer", kPret, "rehice rehiciste rehizo rehicimos rehicisteis rehicieron"},
    {40, "rehacer", kImper, "- rehaz rehaga rehagamos rehaced rehagan"},
    {40, "rehacer", kPart, "rehecho"},
    {40, "satisfacer", kPre, "satisfago satisfaces satisface satisfacemos satisfacéis satisfacen"},
    {40, "satisfacer", kPret,
     "satisfice satisficiste satisfizo satisficimos satisficisteis satisficieron"},
    {40, "satisfacer", kFut, "satisfaré satisfarás satisfará satisfaremos satisfaréis satisfarán"},
    {40, "satisfacer", kSubj, "satisfaga satisfagas satisfaga satisfagamos satisfagáis satisfagan"},
    {40, "satisfacer", kImper, "- satisface satisfaga satisfagamos satisfaced satisfagan"},
    {40, "satisfacer", kPart, "satisfecho"},
    {40, "deshacer", kPre, "deshago deshaces deshace deshacemos deshacéis deshacen"},
    {40, "deshacer", kImper, "- deshaz deshaga deshagamos deshaced deshagan"},
    {40, "deshacer", kPart, "deshecho"},

    // ver (77)
    {77, "prever", kPre, "preveo prevés prevé prevemos prevéis prevén"},
    {77, "prever", kImp, "preveía preveías preveía preveíamos preveíais preveían"},
    {77, "prever", kPret, "preví previste previó previmos previsteis previeron"},
    {77, "prever", kSubj, "prevea preveas prevea preveamos preveáis prevean"},
    {77, "prever", kImper, "- prevé prevea preveamos preved prevean"},
    {77, "prever", kPart, "previsto"},

    // the other models' common verbs
    {18, "incluir", kPre, "incluyo incluyes incluye incluimos incluís incluyen"},
    {18, "destruir", kPret, "destruí destruiste destruyó destruimos destruisteis destruyeron"},
    {18, "huir", kPre, "huyo huyes huye huimos huis huyen"},
    {27, "morir", kPre, "muero mueres muere morimos morís mueren"},
    {27, "morir", kPret, "morí moriste murió morimos moristeis murieron"},
    {27, "morir", kPart, "muerto"},
    {29, "comenzar", kPre, "comienzo comienzas comienza comenzamos comenzáis comienzan"},
    {29, "comenzar", kSubj, "comience comiences comience comencemos comencéis comiencen"},
    {49, "despertar", kPre, "despierto despiertas despierta despertamos despertáis despiertan"},
    {49, "cerrar", kSubj, "cierre cierres cierre cerremos cerréis cierren"},
    {47, "llegar", kPret, "llegué llegaste llegó llegamos llegasteis llegaron"},
    {47, "entregar", kSubj, "entregue entregues entregue entreguemos entreguéis entreguen"},
    {70, "buscar", kPret, "busqué buscaste buscó buscamos buscasteis buscaron"},
    {70, "explicar", kSubj, "explique expliques explique expliquemos expliquéis expliquen"},
    {4, "cruzar", kPret, "crucé cruzaste cruzó cruzamos cruzasteis cruzaron"},
    {34, "proteger", kPre, "protejo proteges protege protegemos protegéis protegen"},
    {32, "dirigir", kSubj, "dirija dirijas dirija dirijamos dirijáis dirijan"},
    {75, "convencer", kPre, "convenzo convences convence convencemos convencéis convencen"},
    {71, "cocer", kPre, "cuezo cueces cuece cocemos cocéis cuecen"},
    {30, "confiar", kPre, "confío confías confía confiamos confiáis confían"},
    {67, "actuar", kSubj, "actúe actúes actúe actuemos actuéis actúen"},
    {63, "sobresalir", kPre, "sobresalgo sobresales sobresale sobresalimos sobresalís sobresalen"},
    {63, "sobresalir", kFut,
     "sobresaldré sobresaldrás sobresaldrá sobresaldremos sobresaldréis sobresaldrán"},
    {74, "equivaler", kPre, "equivalgo equivales equivale equivalemos equivaléis equivalen"},
    {11, "maldecir", kPret, "maldije maldijiste maldijo maldijimos maldijisteis maldijeron"},
    {51, "complacer", kPre, "complazco complaces complace complacemos complacéis complacen"},
};

// Where the rules give a derived verb a form that Spanish writes otherwise.
//  - Only the listed infinitives have a tú imperative of their own (proponer is the one
//    compound listed); the others take their third person singular present.
//  - The participles of volver's and dormir's compounds: neither model has a participle row.
//  - prever: the short present row of ver leaves the accented persons to the regular endings,
//    and the unaccented one-syllable preterits of ver carry over to the longer verb.
//  - reír's older accents carry over to sonreír.
//  - The regular endings accent huir's "huís" as a two-syllable form.
//  - empezar's subjunctive changes "ez" to "iec" in one piece; comenzar has no "ez" (its "e"
//    and "z" stand apart), so the persons with the diphthong keep the regular form.
const RuleDifference kDerivedDifferences[] = {
    {54, "componer", kImper, 2, "compone"},
    {54, "suponer", kImper, 2, "supone"},
    {54, "exponer", kImper, 2, "expone"},
    {69, "mantener", kImper, 2, "mantiene"},
    {69, "obtener", kImper, 2, "obtiene"},
    {69, "detener", kImper, 2, "detiene"},
    {69, "sostener", kImper, 2, "sostiene"},
    {69, "entretener", kImper, 2, "entretiene"},
    {69, "atenerse", kImper, 2, "atiene"},
    {76, "convenir", kImper, 2, "conviene"},
    {76, "prevenir", kImper, 2, "previene"},
    {76, "intervenir", kImper, 2, "interviene"},
    {76, "provenir", kImper, 2, "proviene"},
    {40, "rehacer", kImper, 2, "rehace"},
    {40, "deshacer", kImper, 2, "deshace"},
    {78, "devolver", kPart, 1, "devolvido"},
    {78, "resolver", kPart, 1, "resolvido"},
    {27, "morir", kPart, 1, "morido"},
    {77, "prever", kPre, 2, "preves"},
    {77, "prever", kPre, 3, "preve"},
    {77, "prever", kPre, 6, "preven"},
    {77, "prever", kPret, 1, "previ"},
    {77, "prever", kPret, 3, "previo"},
    {77, "prever", kImper, 2, "preve"},
    {58, "sonreír", kPret, 3, "sonrió"},
    {58, "sonreír", kSubj, 5, "sonriáis"},
    {18, "huir", kPre, 5, "huís"},
    {29, "comenzar", kSubj, 1, "comenze"},
    {29, "comenzar", kSubj, 2, "comenzes"},
    {29, "comenzar", kSubj, 3, "comenze"},
    {29, "comenzar", kSubj, 6, "comenzen"},
};
// clang-format on

TEST(DeriveForm, DerivedVerbsOfTheCommonModels) {
  // Needed here as well, because this test may run without the one above and its verbs depend on
  // the same stored forms.
  LoadIrregularForms();
  // The first table states what standard Spanish writes, and the second lists the single persons
  // where the rules are known to give something else, so the Spanish rows stay correct as they
  // are. Take comenzar in the present subjunctive: persons 1, 2, 3 and 6 are listed as "comenze",
  // "comenzes", "comenze" and "comenzen", while "comencemos" and "comencéis" are expected as the
  // first table has them. Each difference belongs to a model, verb and tense that has a row in the
  // first table. After a change to a rule or a stored form, look at both tables: a form that now
  // matches Spanish no longer belongs in the second. For the reflexive infinitives the expected
  // words carry no pronoun, as in "abstenerse" with "abstengo".
  testing::ExpectParadigms(kDerivedParadigms, kDerivedDifferences);
}

}  // namespace
}  // namespace conjugation
