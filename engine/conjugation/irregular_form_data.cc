#include "engine/conjugation/irregular_form_data.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/cp437_literal.h"

namespace conjugation::internal {
namespace {

using core::Cp437CharAt;
using core::Cp437Length;

// The value lies outside the tense codes 1 to 12 and still fits in one byte. It goes into the
// block unchanged and the loader stores it as the row's code, so it has to equal the
// kInfinitiveRow that ModelForm looks for when it is asked for person 0.
constexpr unsigned char kInf = 255;  // the row holding the model verb's infinitive

// One line of the source table, before conversion. Rows of one model must stand together: the
// loader notes where each run of equal model numbers starts, and a lookup stops at the first row
// of another model. If a model's rows were split into two runs, the second start would replace the
// first and the rows of the earlier run would no longer be found. When a model has two rows with
// the same code, the lookup returns the earlier one.
struct SourceRow {
  // Must be between 2 and 80 to be found: FindRow turns away lower numbers, and the loader's index
  // ends at 80. The rows here use 2 to 79. A 0 is ruled out for a further reason: in the block a 0
  // in this place means the end of the data, so the loader would drop that row and all rows after
  // it.
  unsigned char model;
  // A tense code from 1 to 12, or kInf. The loader stores it without checking it, so a mistyped
  // code causes no error; the row is just never matched by a lookup for the tense it was meant
  // for. Rows of codes 11 and 12 hold a single word, which ModelForm returns for person 1; person
  // 0 would give the infinitive instead, whatever the code.
  unsigned char code;
  // ModelForm finds a person by counting spaces, so the position of a word is its meaning. In
  // "quepo cabes" person 2 starts after the space at offset 5 and runs to the end, giving "cabes";
  // person 3 needs a second space, finds none and gets an empty text. A doubled space would give
  // one person an empty word and shift the later ones. A "-" keeps the places of the words after
  // it, as in "- - - garantimos garantís -", where person 4 is still "garantimos", and it is
  // returned as the text "-".
  std::string_view forms;  // UTF-8; converted to code page 437 when the block is built
};

// The irregular forms of the 78 model verbs, model by model, each model's infinitive row first
// and its other rows in tense-code order. A row of codes 1 to 10 lists the forms of persons 1, 2,
// 3 ... separated by single spaces and may stop early: the persons it does not reach are regular
// (so "quepo cabes" leaves "cabe", "cabemos" ... to the regular endings). "-" is a form Spanish
// lacks. A change to a row changes every verb that names the model, not only the model verb.
//
// Two of reír's forms keep the accents of the older academy rules, because the texts and
// dictionaries this system reads write them so: preterit "rió" and subjunctive "riáis" (today
// "rio", "riais"). The one-syllable preterits of dar, ver, ir and ser are unaccented ("di",
// "vio", "fui", "fue"), as Spanish writes them.
// Where Spanish allows two forms the row holds one: "irgo" (not "yergo"), "plació" (not
// "plugo"), "raigo" (not "rayo"), "roo" (not "roigo", "royo"), "yazca" (not "yazga", "yaga").
// clang-format off
constexpr SourceRow kSourceRows[] = {
    {2, kInf, "adquirir"},
    {2, 1, "adquiero adquieres adquiere adquirimos adquirís adquieren"},
    {2, 6, "adquiera adquieras adquiera adquiramos adquiráis adquieran"},

    {3, kInf, "agorar"},
    {3, 1, "agüero agüeras agüera agoramos agoráis agüeran"},
    {3, 6, "agüere agüeres agüere agoremos agoréis agüeren"},

    {4, kInf, "alzar"},
    {4, 3, "alcé alzaste"},
    {4, 6, "alce alces alce alcemos alcéis alcen"},

    {5, kInf, "andar"},
    {5, 3, "anduve anduviste anduvo anduvimos anduvisteis anduvieron"},

    {6, kInf, "arcaizar"},
    {6, 1, "arcaízo arcaízas arcaíza arcaizamos arcaizáis arcaízan"},
    {6, 3, "arcaicé arcaizaste"},
    {6, 6, "arcaíce arcaíces arcaíce arcaicemos arcaicéis arcaícen"},

    {7, kInf, "argüir"},
    {7, 1, "arguyo arguyes arguye argüimos argüís arguyen"},
    {7, 3, "argüí argüiste arguyó argüimos argüisteis arguyeron"},
    {7, 6, "arguya arguyas arguya arguyamos arguyáis arguyan"},
    {7, 11, "arguyendo"},

    {8, kInf, "asir"},
    {8, 1, "asgo ases"},
    {8, 6, "asga asgas asga asgamos asgáis asgan"},

    {9, kInf, "avergonzar"},
    {9, 1, "avergüenzo avergüenzas avergüenza avergonzamos avergonzáis avergüenzan"},
    {9, 3, "avergoncé avergonzaste"},
    {9, 6, "avergüence avergüences avergüence avergoncemos avergoncéis avergüencen"},

    {10, kInf, "averiguar"},
    {10, 3, "averigüé averiguaste"},
    {10, 6, "averigüe averigües averigüe averigüemos averigüéis averigüen"},

    {11, kInf, "bendecir"},
    {11, 1, "bendigo bendices bendice bendecimos bendecís bendicen"},
    {11, 3, "bendije bendijiste bendijo bendijimos bendijisteis bendijeron"},
    {11, 4, "bendeciré bendecirás bendecirá bendeciremos bendeciréis bendecirán"},
    {11, 5, "bendeciría bendecirías bendeciría bendeciríamos bendeciríais bendecirían"},
    {11, 6, "bendiga bendigas bendiga bendigamos bendigáis bendigan"},
    {11, 11, "bendiciendo"},
    {11, 12, "bendecido"},

    {12, kInf, "bruñir"},
    {12, 3, "bruñí bruñiste bruñó bruñimos bruñisteis bruñeron"},
    {12, 11, "bruñendo"},

    {13, kInf, "bullir"},
    {13, 3, "bullí bulliste bulló bullimos bullisteis bulleron"},
    {13, 11, "bullendo"},

    {14, kInf, "caber"},
    {14, 1, "quepo cabes"},
    {14, 3, "cupe cupiste cupo cupimos cupisteis cupieron"},
    {14, 4, "cabré cabrás cabrá cabremos cabréis cabrán"},
    {14, 5, "cabría cabrías cabría cabríamos cabríais cabrían"},
    {14, 6, "quepa quepas quepa quepamos quepáis quepan"},

    {15, kInf, "caer"},
    {15, 1, "caigo caes"},
    {15, 3, "caí caíste cayó caímos caísteis cayeron"},
    {15, 6, "caiga caigas caiga caigamos caigáis caigan"},
    {15, 11, "cayendo"},
    {15, 12, "caído"},

    {16, kInf, "colgar"},
    {16, 1, "cuelgo cuelgas cuelga colgamos colgáis cuelgan"},
    {16, 3, "colgué colgaste"},
    {16, 6, "cuelgue cuelgues cuelgue colguemos colguéis cuelguen"},

    {17, kInf, "conocer"},
    {17, 1, "conozco conoces"},
    {17, 6, "conozca conozcas conozca conozcamos conozcáis conozcan"},

    {18, kInf, "construir"},
    {18, 1, "construyo construyes construye construimos construís construyen"},
    {18, 3, "construí construiste construyó construimos construisteis construyeron"},
    {18, 6, "construya construyas construya construyamos construyáis construyan"},
    {18, 11, "construyendo"},

    {19, kInf, "contar"},
    {19, 1, "cuento cuentas cuenta contamos contáis cuentan"},
    {19, 6, "cuente cuentes cuente contemos contéis cuenten"},

    {20, kInf, "dar"},
    {20, 1, "doy das"},
    {20, 3, "di diste dio dimos disteis dieron"},
    {20, 6, "dé des dé demos deis den"},

    {21, kInf, "decir"},
    {21, 1, "digo dices dice decimos decís dicen"},
    {21, 3, "dije dijiste dijo dijimos dijisteis dijeron"},
    {21, 4, "diré dirás dirá diremos diréis dirán"},
    {21, 5, "diría dirías diría diríamos diríais dirían"},
    {21, 6, "diga digas diga digamos digáis digan"},
    {21, 11, "diciendo"},
    {21, 12, "dicho"},

    {22, kInf, "deducir"},
    {22, 1, "deduzco deduces"},
    {22, 3, "deduje dedujiste dedujo dedujimos dedujisteis dedujeron"},
    {22, 6, "deduzca deduzcas deduzca deduzcamos deduzcáis deduzcan"},

    {23, kInf, "delinquir"},
    {23, 1, "delinco delinques"},
    {23, 6, "delinca delincas delinca delincamos delincáis delincan"},

    {24, kInf, "desosar"},
    {24, 1, "deshueso deshuesas deshuesa desosamos desosáis deshuesan"},
    {24, 6, "deshuese deshueses deshuese desosemos desoséis deshuesen"},

    {25, kInf, "discernir"},
    {25, 1, "discierno disciernes discierne discernimos discernís disciernen"},
    {25, 6, "discierna disciernas discierna discernamos discernáis disciernan"},

    {26, kInf, "distinguir"},
    {26, 1, "distingo distingues"},
    {26, 6, "distinga distingas distinga distingamos distingáis distingan"},

    {27, kInf, "dormir"},
    {27, 1, "duermo duermes duerme dormimos dormís duermen"},
    {27, 3, "dormí dormiste durmió dormimos dormisteis durmieron"},
    {27, 6, "duerma duermas duerma durmamos durmáis duerman"},
    {27, 11, "durmiendo"},

    {28, kInf, "empeller"},
    {28, 3, "empellí empelliste empelló empellimos empellisteis empelleron"},
    {28, 11, "empellendo"},

    {29, kInf, "empezar"},
    {29, 1, "empiezo empiezas empieza empezamos empezáis empiezan"},
    {29, 3, "empecé empezaste"},
    {29, 6, "empiece empieces empiece empecemos empecéis empiecen"},

    {30, kInf, "enviar"},
    {30, 1, "envío envías envía enviamos enviáis envían"},
    {30, 6, "envíe envíes envíe enviemos enviéis envíen"},

    {31, kInf, "erguir"},
    {31, 1, "irgo irgues irgue erguimos erguís irguen"},
    {31, 3, "erguí erguiste irguió erguimos erguisteis irguieron"},
    {31, 11, "irguiendo"},

    {32, kInf, "erigir"},
    {32, 1, "erijo eriges"},
    {32, 6, "erija erijas erija erijamos erijáis erijan"},

    {33, kInf, "errar"},
    {33, 1, "yerro yerras yerra erramos erráis yerran"},
    {33, 6, "yerre yerres yerre erremos erréis yerren"},

    {34, kInf, "escoger"},
    {34, 1, "escojo escoges"},
    {34, 6, "escoja escojas escoja escojamos escojáis escojan"},

    {35, kInf, "esparcir"},
    {35, 1, "esparzo esparces"},
    {35, 6, "esparza esparzas esparza esparzamos esparzáis esparzan"},

    {36, kInf, "estar"},
    {36, 1, "estoy estás está estamos estáis están"},
    {36, 3, "estuve estuviste estuvo estuvimos estuvisteis estuvieron"},
    {36, 6, "esté estés esté estemos estéis estén"},

    {37, kInf, "forzar"},
    {37, 1, "fuerzo fuerzas fuerza forzamos forzáis fuerzan"},
    {37, 3, "forcé forzaste"},
    {37, 6, "fuerce fuerces fuerce forcemos forcéis fuercen"},

    {38, kInf, "garantir"},
    {38, 1, "- - - garantimos garantís -"},
    {38, 6, "-"},

    {39, kInf, "haber"},
    {39, 1, "he has ha hemos habéis han"},
    {39, 3, "hube hubiste hubo hubimos hubisteis hubieron"},
    {39, 4, "habré habrás habrá habremos habréis habrán"},
    {39, 5, "habría habrías habría habríamos habríais habrían"},
    {39, 6, "haya hayas haya hayamos hayáis hayan"},

    {40, kInf, "hacer"},
    {40, 1, "hago haces"},
    {40, 3, "hice hiciste hizo hicimos hicisteis hicieron"},
    {40, 4, "haré harás hará haremos haréis harán"},
    {40, 5, "haría harías haría haríamos haríais harían"},
    {40, 6, "haga hagas haga hagamos hagáis hagan"},
    {40, 12, "hecho"},

    {41, kInf, "ir"},
    {41, 1, "voy vas va vamos vais van"},
    {41, 2, "iba ibas iba íbamos ibais iban"},
    {41, 3, "fui fuiste fue fuimos fuisteis fueron"},
    {41, 6, "vaya vayas vaya vayamos vayáis vayan"},
    {41, 11, "yendo"},

    {42, kInf, "jugar"},
    {42, 1, "juego juegas juega jugamos jugáis juegan"},
    {42, 3, "jugué jugaste"},
    {42, 6, "juegue juegues juegue juguemos juguéis jueguen"},

    {43, kInf, "leer"},
    {43, 3, "leí leíste leyó leímos leísteis leyeron"},
    {43, 11, "leyendo"},
    {43, 12, "leído"},

    {44, kInf, "lucir"},
    {44, 1, "luzco luces"},
    {44, 6, "luzca luzcas luzca luzcamos luzcáis luzcan"},

    {45, kInf, "oír"},
    {45, 1, "oigo oyes oye oímos oís oyen"},
    {45, 3, "oí oíste oyó oímos oísteis oyeron"},
    {45, 6, "oiga oigas oiga oigamos oigáis oigan"},
    {45, 11, "oyendo"},
    {45, 12, "oído"},

    {46, kInf, "oler"},
    {46, 1, "huelo hueles huele olemos oléis huelen"},
    {46, 6, "huela huelas huela olamos oláis huelan"},

    {47, kInf, "pagar"},
    {47, 3, "pagué pagaste"},
    {47, 6, "pague pagues pague paguemos paguéis paguen"},

    {48, kInf, "pedir"},
    {48, 1, "pido pides pide pedimos pedís piden"},
    {48, 3, "pedí pediste pidió pedimos pedisteis pidieron"},
    {48, 6, "pida pidas pida pidamos pidáis pidan"},
    {48, 11, "pidiendo"},

    {49, kInf, "pensar"},
    {49, 1, "pienso piensas piensa pensamos pensáis piensan"},
    {49, 6, "piense pienses piense pensemos penséis piensen"},

    {50, kInf, "perder"},
    {50, 1, "pierdo pierdes pierde perdemos perdéis pierden"},
    {50, 6, "pierda pierdas pierda perdamos perdáis pierdan"},

    {51, kInf, "placer"},
    {51, 1, "plazco places"},
    {51, 3, "plací placiste plació placimos placisteis placieron"},
    {51, 6, "plazca plazcas plazca plazcamos plazcáis plazcan"},

    {52, kInf, "plegar"},
    {52, 1, "pliego pliegas pliega plegamos plegáis pliegan"},
    {52, 3, "plegué plegaste"},
    {52, 6, "pliegue pliegues pliegue pleguemos pleguéis plieguen"},

    {53, kInf, "poder"},
    {53, 1, "puedo puedes puede podemos podéis pueden"},
    {53, 3, "pude pudiste pudo pudimos pudisteis pudieron"},
    {53, 4, "podré podrás podrá podremos podréis podrán"},
    {53, 5, "podría podrías podría podríamos podríais podrían"},
    {53, 6, "pueda puedas pueda podamos podáis puedan"},
    {53, 11, "pudiendo"},

    {54, kInf, "poner"},
    {54, 1, "pongo pones"},
    {54, 3, "puse pusiste puso pusimos pusisteis pusieron"},
    {54, 4, "pondré pondrás pondrá pondremos pondréis pondrán"},
    {54, 5, "pondría pondrías pondría pondríamos pondríais pondrían"},
    {54, 6, "ponga pongas ponga pongamos pongáis pongan"},
    {54, 12, "puesto"},

    {55, kInf, "querer"},
    {55, 1, "quiero quieres quiere queremos queréis quieren"},
    {55, 3, "quise quisiste quiso quisimos quisisteis quisieron"},
    {55, 4, "querré querrás querrá querremos querréis querrán"},
    {55, 5, "querría querrías querría querríamos querríais querrían"},
    {55, 6, "quiera quieras quiera queramos queráis quieran"},

    {56, kInf, "raer"},
    {56, 1, "raigo raes rae raemos raéis raen"},
    {56, 3, "raí raíste rayó raímos raísteis rayeron"},
    {56, 6, "raiga raigas raiga raigamos raigáis raigan"},
    {56, 11, "rayendo"},
    {56, 12, "raído"},

    {57, kInf, "regir"},
    {57, 1, "rijo riges rige regimos regís rigen"},
    {57, 3, "regí registe rigió regimos registeis rigieron"},
    {57, 6, "rija rijas rija rijamos rijáis rijan"},
    {57, 11, "rigiendo"},

    {58, kInf, "reír"},
    {58, 1, "río ríes ríe reímos reís ríen"},
    {58, 3, "reí reíste rió reímos reísteis rieron"},  // "rió": older spelling, see above
    {58, 6, "ría rías ría riamos riáis rían"},         // "riáis": older spelling, see above
    {58, 11, "riendo"},
    {58, 12, "reído"},

    {59, kInf, "reñir"},
    {59, 1, "riño riñes riñe reñimos reñís riñen"},
    {59, 3, "reñí reñiste riñó reñimos reñisteis riñeron"},
    {59, 6, "riña riñas riña riñamos riñáis riñan"},
    {59, 11, "riñendo"},

    {60, kInf, "reunir"},
    {60, 1, "reúno reúnes reúne reunimos reunís reúnen"},
    {60, 6, "reúna reúnas reúna reunamos reunáis reúnan"},

    {61, kInf, "roer"},
    {61, 1, "roo roes roe roemos roéis roen"},
    {61, 3, "roí roíste royó roímos roísteis royeron"},
    {61, 6, "roa roas roa roamos roáis roan"},
    {61, 11, "royendo"},
    {61, 12, "roído"},

    {62, kInf, "saber"},
    {62, 1, "sé sabes"},
    {62, 3, "supe supiste supo supimos supisteis supieron"},
    {62, 4, "sabré sabrás sabrá sabremos sabréis sabrán"},
    {62, 5, "sabría sabrías sabría sabríamos sabríais sabrían"},
    {62, 6, "sepa sepas sepa sepamos sepáis sepan"},

    {63, kInf, "salir"},
    {63, 1, "salgo sales"},
    {63, 4, "saldré saldrás saldrá saldremos saldréis saldrán"},
    {63, 5, "saldría saldrías saldría saldríamos saldríais saldrían"},
    {63, 6, "salga salgas salga salgamos salgáis salgan"},

    {64, kInf, "seguir"},
    {64, 1, "sigo sigues sigue seguimos seguís siguen"},
    {64, 3, "seguí seguiste siguió seguimos seguisteis siguieron"},
    {64, 6, "siga sigas siga sigamos sigáis sigan"},
    {64, 11, "siguiendo"},

    {65, kInf, "sentir"},
    {65, 1, "siento sientes siente sentimos sentís sienten"},
    {65, 3, "sentí sentiste sintió sentimos sentisteis sintieron"},
    {65, 6, "sienta sientas sienta sintamos sintáis sientan"},
    {65, 11, "sintiendo"},

    {66, kInf, "ser"},
    {66, 1, "soy eres es somos sois son"},
    {66, 2, "era eras era éramos erais eran"},
    {66, 3, "fui fuiste fue fuimos fuisteis fueron"},
    {66, 6, "sea seas sea seamos seáis sean"},

    {67, kInf, "situar"},
    {67, 1, "sitúo sitúas sitúa situamos situáis sitúan"},
    {67, 6, "sitúe sitúes sitúe situemos situéis sitúen"},

    {68, kInf, "tañer"},
    {68, 3, "tañí tañiste tañó tañimos tañisteis tañeron"},
    {68, 11, "tañendo"},

    {69, kInf, "tener"},
    {69, 1, "tengo tienes tiene tenemos tenéis tienen"},
    {69, 3, "tuve tuviste tuvo tuvimos tuvisteis tuvieron"},
    {69, 4, "tendré tendrás tendrá tendremos tendréis tendrán"},
    {69, 5, "tendría tendrías tendría tendríamos tendríais tendrían"},
    {69, 6, "tenga tengas tenga tengamos tengáis tengan"},

    {70, kInf, "tocar"},
    {70, 3, "toqué tocaste"},
    {70, 6, "toque toques toque toquemos toquéis toquen"},

    {71, kInf, "torcer"},
    {71, 1, "tuerzo tuerces tuerce torcemos torcéis tuercen"},
    {71, 6, "tuerza tuerzas tuerza torzamos torzáis tuerzan"},

    {72, kInf, "traer"},
    {72, 1, "traigo traes"},
    {72, 3, "traje trajiste trajo trajimos trajisteis trajeron"},
    {72, 6, "traiga traigas traiga traigamos traigáis traigan"},
    {72, 11, "trayendo"},
    {72, 12, "traído"},

    {73, kInf, "trocar"},
    {73, 1, "trueco truecas trueca trocamos trocáis truecan"},
    {73, 3, "troqué trocaste"},
    {73, 6, "trueque trueques trueque troquemos troquéis truequen"},

    {74, kInf, "valer"},
    {74, 1, "valgo vales"},
    {74, 4, "valdré valdrás valdrá valdremos valdréis valdrán"},
    {74, 5, "valdría valdrías valdría valdríamos valdríais valdrían"},
    {74, 6, "valga valgas valga valgamos valgáis valgan"},

    {75, kInf, "vencer"},
    {75, 1, "venzo vences"},
    {75, 6, "venza venzas venza venzamos venzáis venzan"},

    {76, kInf, "venir"},
    {76, 1, "vengo vienes viene venimos venís vienen"},
    {76, 3, "vine viniste vino vinimos vinisteis vinieron"},
    {76, 4, "vendré vendrás vendrá vendremos vendréis vendrán"},
    {76, 5, "vendría vendrías vendría vendríamos vendríais vendrían"},
    {76, 6, "venga vengas venga vengamos vengáis vengan"},
    {76, 11, "viniendo"},

    {77, kInf, "ver"},
    {77, 1, "veo ves"},
    {77, 2, "veía veías veía veíamos veíais veían"},
    {77, 3, "vi viste vio vimos visteis vieron"},
    {77, 6, "vea veas vea veamos veáis vean"},
    {77, 12, "visto"},

    {78, kInf, "volver"},
    {78, 1, "vuelvo vuelves vuelve volvemos volvéis vuelven"},
    {78, 6, "vuelva vuelvas vuelva volvamos volváis vuelvan"},

    {79, kInf, "yacer"},
    {79, 1, "yazco yaces"},
    {79, 6, "yazca yazcas yazca yazcamos yazcáis yazcan"},
};
// clang-format on

// The table holds at most 500 rows; more would be cut off by the loader.
static_assert(std::size(kSourceRows) <= 500);

// Works out the exact length of the block. It is separate from BuildBlock because the length is
// part of the array's type and so must be known before the array can be filled. Any change to the
// bytes written per row has to be made in both functions, and in the loader as well. With no rows
// at all the result would be 1, a block holding just its end mark.
consteval std::size_t BlockSize() {
  std::size_t size = 1;  // the closing 0 model byte
  for (const SourceRow& row : kSourceRows) {
    // Two bytes for model and code, the text, and one for the 0 that closes the row. The text is
    // counted in code page 437 characters, not UTF-8 bytes: "bruñendo" takes 9 bytes in the source
    // because ñ needs two, but 8 in the block, so its row adds 2 + 8 + 1 = 11.
    size += 2 + Cp437Length(row.forms) + 1;
  }
  return size;
}

// Writes the rows one after another in table order. Being consteval, it runs only in the compiler,
// where a write past the end of the array is a compile error and not damaged memory, so a size
// that BlockSize counts too small cannot go unnoticed. As an example, the row {8, kInf, "asir"}
// becomes the seven bytes 8, 255, the four letters and 0.
consteval std::array<unsigned char, BlockSize()> BuildBlock() {
  std::array<unsigned char, BlockSize()> block{};
  std::size_t at = 0;
  for (const SourceRow& row : kSourceRows) {
    block[at++] = row.model;
    block[at++] = row.code;
    // Two positions move at different speeds: i counts UTF-8 bytes in the source, at counts bytes
    // in the block. For "dé" i goes 0, 1, 3 while at advances by two. The loop header has no step
    // because the width of a character is known only after it has been read.
    for (std::size_t i = 0; i < row.forms.size();) {
      std::size_t length = 0;
      // Gives the one-byte code of the character that starts at i and reports through length how
      // many source bytes it took. Code page 437 has the lower-case letters á, é, í, ó, ú, ü and ñ
      // that these forms use, but not the capitals Á, Í, Ó and Ú, so the forms should stay in
      // lower case.
      block[at++] = Cp437CharAt(row.forms, i, &length);
      // Skips the whole character. Moving by 1 instead would land on the second byte of an
      // accented letter, and a length left at 0 would keep the loop from ending.
      i += length;
    }
    // The loader reads a row's text up to this byte and takes the next byte as the following row's
    // model. A text therefore cannot contain a 0 character: the rest of it would be read as a new
    // row.
    block[at++] = 0;
  }
  // Here at stands on the last element, the one byte BlockSize starts its count with, so it is not
  // moved on. The loader meets this 0 where it expects a model number and stops.
  block[at] = 0;
  return block;
}

// The array is a compile-time constant with static storage, so no conversion runs at startup and
// the bytes are ready even for code that runs during the initialization of other static objects.
constexpr std::array<unsigned char, BlockSize()> kBlock = BuildBlock();

}  // namespace

// The view covers the whole block, including the closing 0. It stays valid for the life of the
// program and owns nothing, so the caller has nothing to free and can call this again for each
// reload, getting the same bytes every time.
std::span<const unsigned char> IrregularFormData() { return kBlock; }

}  // namespace conjugation::internal
