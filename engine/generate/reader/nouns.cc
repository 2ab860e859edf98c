#include "engine/generate/reader/nouns.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/cp437_literal.h"
#include "engine/core/letters.h"
#include "engine/core/sentence.h"
#include "engine/core/text.h"
#include "engine/core/vocabulary.h"
#include "engine/generate/verb_inflection.h"

using core::operator""_cp437;

namespace generate {
namespace {

using core::Contains;
using core::GetEnglish;
using core::GetSpanish;
using core::GetTags;
using core::HasTag;
using core::SetEnglish;
using core::SetTags;
using core::Text;

bool IsOneOf(const Text& word, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (word == w) {
      return true;
    }
  }
  return false;
}

bool SpanishIsOneOf(int i, std::initializer_list<std::string_view> words) {
  const std::string_view spanish = core::SpanishView(i);
  for (std::string_view w : words) {
    if (core::LowerCaseEquals(spanish, w)) {
      return true;
    }
  }
  return false;
}

bool IsVerb(int i) {
  return HasTag(i, "{VERB}");
}

bool IsDeterminer(int i) {
  return HasTag(i, "{DEFINITE ARTICLE}") || HasTag(i, "{INDEFINITE ARTICLE}") ||
         HasTag(i, "{POSSESSIVE ADJECTIVE}") || HasTag(i, "{DEMONSTRATIVE ADJECTIVE}");
}

// The verbs after which "a" + a person is "to" in English too: motion towards someone, giving
// and saying something to someone, and the verbs whose "a" names who is affected ("le gusta a
// Ana"). The common verbs of the identify phase are known by their tag instead.
bool KeepsTo(int verb) {
  Text infinitive = core::LowerCase(GetSpanish(verb));
  // A fused idiom ("va a ver", "tiene que ayudar") ends in the infinitive that takes the "a".
  const int blank = infinitive.FindLast(" ");
  const bool fused = blank >= 0 && !HasTag(verb, "{PHRASE}");
  if (fused) {
    infinitive = infinitive.Substr(blank + 1);
  } else if (HasTag(verb, "{IR}") || HasTag(verb, "{SER}") || HasTag(verb, "{ESTAR}") ||
             HasTag(verb, "{HABER}")) {
    return true;
  }
  if (infinitive.EndsWith("se")) {
    infinitive = infinitive.Substr(0, infinitive.size() - 2);  // "acercarse" moves as "acercar"
  }
  return IsOneOf(
      infinitive,
      {// motion
       "ir", "venir", "llegar", "volver", "regresar", "viajar", "volar", "mudar", "entrar", "salir",
       "bajar", "subir", "acercar", "dirigir", "caminar", "correr", "huir", "marchar", "trasladar",
       "asomar", "acudir", "lanzar", "tirar",
       // giving and showing
       "dar", "ofrecer", "regalar", "enviar", "mandar", "entregar", "devolver", "vender", "prestar",
       "pagar", "mostrar", "enseñar"_cp437, "presentar", "dedicar", "robar", "comprar", "quitar",
       // saying
       "decir", "hablar", "contar", "explicar", "escribir", "responder", "contestar", "mentir",
       "gritar", "sonreír"_cp437, "disparar", "escuchar", "telefonear", "agradecer",
       // the one affected
       "gustar", "encantar", "importar", "pasar", "ocurrir", "suceder", "parecer", "pertenecer",
       "faltar", "doler", "tocar", "corresponder",
       // their "a" is the way to something, also before persons
       "acostumbrar", "exiliar", "reportar", "denunciar", "nadar", "unir"});
}

Text FirstReading(const Text& english) {
  const int slash = english.Find('/');
  return slash < 0 ? english : english.Substr(0, slash);
}

// Verbs whose "a" names their object in Spanish but whose English takes it directly, whatever
// it is: "contestar a la pregunta", "answer the question"; known by their first English reading.
bool IsTransitiveInEnglish(int verb) {
  return IsOneOf(FirstReading(GetEnglish(verb)),
                 {"to answer", "to obey",   "to attend", "to approach", "to resemble", "to fear",
                  "to face",   "to hit",    "to miss",   "to visit",    "to call",     "to phone",
                  "to greet",  "to follow", "to kill",   "to defeat",   "to beat",     "to join",
                  "to enter",  "to reach",  "to watch",  "to love",     "to respect",  "to hate"});
}

// A verb that can take the object: one still to be rendered, or an infinitive that an idiom
// rule took over ("permiso de ver a Tom").
bool TakesObject(int v) {
  const Text tags = GetTags(v);
  return IsVerb(v) || tags == "{PAST PARTICIPLE}{CHANGE}" || tags == "{PRESENT PARTICIPLE}{CHANGE}";
}

bool IsGivingVerb(int v) {
  return SpanishIsOneOf(v, {"dar", "ofrecer", "regalar", "enviar", "mandar", "entregar", "prestar",
                            "mostrar", "traer", "vender", "pagar"});
}

// The verb has an object of its own among its clitics ("me invitaron a la fiesta", "llevarte
// a casa"): the "a" that follows says where to or to whom.
bool HasObjectClitic(int verb) {
  for (std::string_view clitic :
       {"{ME}", "{TE}", "{LO}", "{LA}", "{NOS}", "{OS}", "{LOS}", "{LAS}"}) {
    if (HasTag(verb, clitic)) {
      return true;
    }
  }
  for (int i = verb - 1; i >= verb - 2; --i) {
    if (SpanishIsOneOf(i, {"me", "te", "lo", "la", "nos", "os", "los", "las"}) &&
        !HasTag(i, "{ARTICLE}") && !HasTag(i, "{DEFINITE ARTICLE}")) {
      return true;
    }
  }
  return false;
}

// Nouns for persons, by their English (the chosen English, before any plural is formed): a
// table, and the endings of the words for what one does ("dentist", "musician", "actress").
bool IsPersonNoun(int i) {
  Text english = core::LowerCase(GetEnglish(i));
  if (const int slash = english.Find('/'); slash >= 0) {
    english = english.Substr(0, slash);
  }
  if (english.size() > 5 && english.Find(' ') < 0 &&
      (english.EndsWith("ist") || english.EndsWith("ian") || english.EndsWith("ess"))) {
    return !IsOneOf(english, {"business", "address", "success", "progress", "illness", "darkness",
                              "happiness", "sadness", "kindness", "weakness", "fitness", "express",
                              "goodness", "madness", "wilderness"});
  }
  return IsOneOf(
      english,
      {"person",        "people",       "man",        "woman",        "boy",         "girl",
       "child",         "kid",          "baby",       "mother",       "father",      "mum",
       "mom",           "dad",          "daddy",      "mummy",        "mommy",       "parent",
       "brother",       "sister",       "son",        "daughter",     "husband",     "wife",
       "grandfather",   "grandmother",  "grandpa",    "grandma",      "grandparent", "grandson",
       "granddaughter", "uncle",        "aunt",       "cousin",       "nephew",      "niece",
       "friend",        "boyfriend",    "girlfriend", "fiance",       "neighbour",   "neighbor",
       "teacher",       "doctor",       "nurse",      "boss",         "king",        "queen",
       "prince",        "princess",     "president",  "soldier",      "prisoner",    "thief",
       "policeman",     "officer",      "customer",   "client",       "guest",       "student",
       "pupil",         "family",       "lady",       "gentleman",    "guy",         "enemy",
       "stranger",      "driver",       "singer",     "actor",        "actress",     "player",
       "leader",        "worker",       "employee",   "colleague",    "partner",     "elderly",
       "old man",       "old woman",    "young man",  "youngster",    "teenager",    "victim",
       "patient",       "witness",      "suspect",    "murderer",     "criminal",    "lawyer",
       "judge",         "priest",       "god",        "bride",        "groom",       "dog",
       "cat",           "pet",          "companion",  "classmate",    "roommate",    "owner",
       "master",        "servant",      "minister",   "commissioner", "fan",         "audience",
       "public",        "crowd",        "population", "citizen",      "passenger",   "pedestrian",
       "tourist",       "visitor",      "writer",     "author",       "artist",      "musician",
       "dentist",       "journalist",   "scientist",  "chief",        "mayor",       "emperor",
       "twin",          "relative",     "folk",       "crow",         "bird",        "horse",
       "animal",        "spider",       "chicken",    "secretary",    "accomplice",  "old",
       "young",         "rich",         "poor",       "sick",         "wounded",     "injured",
       "dead",          "blind",        "deaf",       "spouse",       "couple",      "captain",
       "sergeant",      "general",      "coach",      "referee",      "champion",    "hero",
       "heroine",       "baker",        "farmer",     "hunter",       "fisherman",   "sailor",
       "pilot",         "guard",        "mechanic",   "plumber",      "surgeon",     "professor",
       "director",      "manager",      "employer",   "landlord",     "tenant",      "inhabitant",
       "resident",      "sweetheart",   "darling",    "mate",         "buddy",       "pal",
       "opponent",      "rival",        "ally",       "hostage",      "refugee",     "immigrant",
       "foreigner",     "beggar",       "orphan",     "widow",        "widower",     "ancestor",
       "engineer",      "photographer", "waiter",     "cook",         "architect",   "accountant",
       "firefighter",   "fireman",      "programmer", "translator",   "painter",     "poet",
       "carpenter",     "vet",          "designer",   "salesman",     "shopkeeper",  "hairdresser",
       "housewife",     "spy",          "liar",       "genius",       "fool",        "idiot",
       "coward",        "nun",          "monk",       "bachelor",     "volunteer",   "member",
       "beginner",      "expert",       "amateur",    "adult",        "addict",      "vegetarian",
       "millionaire"});
}

// A person starts at slot i: a name, a pronoun for persons, or a determiner and a noun (with
// an adjective before it).
bool PersonStartsAt(int i) {
  if (HasTag(i, "{PROPER NOUN}")) {
    return true;
  }
  if (SpanishIsOneOf(i, {"nadie", "alguien", "todos", "todas", "ninguno", "ninguna", "alguno",
                         "alguna", "algunos", "algunas", "cualquiera", "otros", "otras", "ambos",
                         "ambas", "muchos", "muchas", "todo el mundo"})) {
    return true;
  }
  if (!IsDeterminer(i) || HasTag(i + 1, "{NUMBER}")) {
    return false;
  }
  int noun = i + 1;
  if (HasTag(noun, "{ADJECTIVE}") && HasTag(noun + 1, "{NOUN}")) {
    ++noun;
  }
  // An adjective can stand for the person: "ayudar a la anciana".
  const bool nominal =
      HasTag(noun, "{NOUN}") || (HasTag(noun, "{ADJECTIVE}") && !HasTag(noun + 1, "{NOUN}"));
  return nominal && IsPersonNoun(noun);
}

// The rule's own slots: "a" (or "al") at a, after the verb at a - 1.
bool IsPersonalA(int a) {
  const Text word = GetSpanish(a);
  const bool preposition = word == "al" || (word == "a" && HasTag(a, "{PREPOSITION}"));
  if (!preposition || !TakesObject(a - 1) || HasObjectClitic(a - 1)) {
    return false;
  }
  if (KeepsTo(a - 1)) {
    // "envió a Tom un regalo": with the thing given after it, English names the person
    // directly too ("sent Tom a present").
    return IsGivingVerb(a - 1) && HasTag(a + 1, "{PROPER NOUN}") &&
           (HasTag(a + 2, "{INDEFINITE ARTICLE}") || HasTag(a + 2, "{DEFINITE ARTICLE}"));
  }
  if (word == "al") {
    return HasTag(a + 1, "{NOUN}") && IsPersonNoun(a + 1);
  }
  return PersonStartsAt(a + 1);
}

// The words that take the negation of the clause for themselves, and their English in a
// clause that is negated already and in one that is not.
struct NegativeWord {
  std::string_view spanish;
  std::string_view after_negation;
  std::string_view alone;
};
constexpr NegativeWord kNegativeWords[] = {
    {"nadie", "anybody", "nobody"},   {"nada", "anything", "nothing"},  {"nunca", "ever", "never"},
    {"jamás"_cp437, "ever", "never"}, {"tampoco", "either", "neither"},
};

const NegativeWord* NegativeWordAt(int i) {
  const Text word = core::LowerCase(GetSpanish(i));
  for (const NegativeWord& row : kNegativeWords) {
    if (word == row.spanish) {
      return &row;
    }
  }
  return nullptr;
}

bool IsNinguno(int i) {
  return SpanishIsOneOf(i, {"ninguno", "ninguna", "ningún"_cp437, "ningunos", "ningunas"});
}

// "no" alone, or as a word of a longer expression the lookup took as one ("ya no").
bool HasWordNo(int i) {
  const Text words = " " + core::LowerCase(GetSpanish(i)) + " ";
  return words.Find(" no ") >= 0;
}

// Words that end the reach of a negation: the end of a clause.
bool EndsClause(int i) {
  return SpanishIsOneOf(i, {",", ";", ":", ".", "!", "?", "pero", "aunque", "porque"});
}

// "más que nadie", "mejor que nunca": after a comparison English says "any". The lookup may
// have taken "más que" as one word.
bool AfterComparison(int i) {
  Text before = core::LowerCase(GetSpanish(i - 1));
  if (before == "que" || before == "de") {
    before = core::LowerCase(GetSpanish(i - 2)) + " " + before;
  }
  const int blank = before.Find(' ');
  if (blank < 0) {
    return false;
  }
  const Text last = before.Substr(blank + 1);
  return (last == "que" || last == "de") &&
         IsOneOf(before.Substr(0, blank), {"más"_cp437, "menos", "mejor", "peor", "antes", "mayor",
                                           "menor", "nunca", "jamás"_cp437});
}

bool IsAdjectiveFollowing(int noun) {
  return HasTag(noun + 1, "{ADJECTIVE}") || GetSpanish(noun + 1) == "de";
}

Text CapitaliseFirst(const Text& text) {
  Text result = text;
  if (!result.empty()) {
    result[0] = core::UpperChar(result[0]);
  }
  return result;
}

bool IsArticle(int i) {
  return HasTag(i, "{DEFINITE ARTICLE}");
}

bool IsPreposition(int i) {
  return HasTag(i, "{PREPOSITION}") || SpanishIsOneOf(i, {"al", "del"});
}

// An hour: a cardinal, a number written in digits ("7", "2:30"), or "una".
bool IsHour(int i) {
  const Text word = GetSpanish(i);
  return HasTag(i, "{CARDINAL}") || word == "una" ||
         (!word.empty() && word[0] >= '0' && word[0] <= '9');
}

// "una y media": the number pass has taken the "y" into the hour.
bool HourTakesFraction(int hour) {
  return GetSpanish(hour).EndsWith(" y") && SpanishIsOneOf(hour + 1, {"medio", "media", "cuarto"});
}

// The slot after an hour and its "y media", "y cuarto" or "y diez".
int AfterHour(int hour) {
  if (HourTakesFraction(hour)) {
    return hour + 2;
  }
  if (SpanishIsOneOf(hour + 1, {"y", "menos"}) &&
      (IsHour(hour + 2) || SpanishIsOneOf(hour + 2, {"media", "medio", "cuarto"}))) {
    return hour + 3;
  }
  return hour + 1;
}

struct PartOfDay {
  std::string_view spanish;
  std::string_view preposition;
  std::string_view article;
  std::string_view noun;
};
constexpr PartOfDay kPartsOfDay[] = {
    {"tarde", "in", "the", "afternoon"},
    {"mañana"_cp437, "in", "the", "morning"},
    {"madrugada", "in", "the", "morning"},
    {"noche", "at", "", "night"},
};

constexpr std::string_view kDays[] = {
    "lunes", "martes", "miércoles"_cp437, "jueves", "viernes", "sábado"_cp437, "domingo",
};

bool IsDay(int i) {
  for (std::string_view day : kDays) {
    if (core::LowerCase(GetSpanish(i)) == day) {
      return HasTag(i, "{NOUN}");
    }
  }
  return false;
}

// Languages by their English: capitalised wherever they stand.
constexpr std::string_view kLanguages[] = {
    "english", "spanish",  "french",    "german",  "italian", "portuguese", "russian",
    "chinese", "japanese", "korean",    "arabic",  "latin",   "greek",      "dutch",
    "swedish", "polish",   "esperanto", "turkish", "hebrew",  "hindi",      "catalan",
};

bool IsLanguageEnglish(const Text& english) {
  const Text lower = core::LowerCase(english);
  for (std::string_view language : kLanguages) {
    if (lower == language) {
      return true;
    }
  }
  return false;
}

// Places of everyday life that English names without an article after a preposition: at
// school, in bed, at work.
struct Place {
  std::string_view spanish;
  std::string_view in;  // after "en"
  std::string_view to;  // after "a"
  std::string_view english;
  bool with_article;  // "en la escuela"; "la clase" is a group of pupils as well
};
constexpr Place kPlaces[] = {
    {"escuela", "at", "to", "school", true}, {"colegio", "at", "to", "school", true},
    {"cama", "in", "to", "bed", true},       {"trabajo", "at", "to", "work", true},
    {"clase", "in", "to", "class", false},   {"cárcel"_cp437, "in", "to", "prison", true},
};

constexpr std::string_view kBodyAndClothes[] = {
    "ojo",      "mano",      "cabeza",  "pelo",    "cabello", "diente", "boca",
    "brazo",    "pierna",    "pie",     "cara",    "nariz",   "oreja",  "oído"_cp437,
    "dedo",     "espalda",   "cuello",  "rodilla", "hombro",  "frente", "labio",
    "lengua",   "uña"_cp437, "codo",    "tobillo", "barba",   "bigote", "abrigo",
    "sombrero", "chaqueta",  "zapato",  "camisa",  "gorra",   "guante", "pantalón"_cp437,
    "corbata",  "bolsillo",  "anteojo", "gafa",
};

}  // namespace

bool NamesAPerson(int i) {
  return HasTag(i, "{NOUN}") && IsPersonNoun(i);
}

bool KeepsDe(int i) {
  if (MeasuresWhatFollows(i)) {
    return true;
  }
  // The nouns of the prepositions made of a preposition, a noun and "de" ("en lugar de", "a
  // causa de", "en caso de"): "in place of money", not "in money place".
  if (SpanishIsOneOf(i - 1, {"en", "a", "por"}) &&
      SpanishIsOneOf(i, {"lugar",          "vez",    "causa",      "caso",      "cargo",
                         "busca",          "favor",  "medio",      "fin",       "parte",
                         "base",           "nombre", "raíz"_cp437, "torno",     "espera",
                         "manos",          "honor",  "defensa",    "beneficio", "perjuicio",
                         "vísperas"_cp437, "falta",  "cambio",     "virtud",    "través"_cp437})) {
    return true;
  }
  // The compound is for one plain noun: "familia de hermanas e hijas" is "family of sisters and
  // daughters", not "sisters family and daughters".
  return SpanishIsOneOf(i + 3, {"y", "e", "o", "u"});
}

bool StaysBeforeNumber(int i) {
  return HasTag(i + 1, "{NUMBER}");
}

void SayDecades() {
  const int n = core::WordCount();
  for (int i = 1; i < n; ++i) {
    if (core::SpanishView(i) != "año"_cp437 || !HasTag(i, "{PLURAL}")) {
      continue;
    }
    const std::string_view year = core::SpanishView(i + 1);
    const bool digits = !year.empty() && std::all_of(year.begin(), year.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    // "los años 60" are the decade; "los años 2001 y 2006" stay the years they name. Two digits
    // are the last century's, as Spanish writes them.
    if (digits && (year.size() == 2 || year.size() == 4) && year.back() == '0') {
      SetEnglish(i + 1, Text(year.size() == 2 ? "19" : "") + year + "s");
      core::ClearSlot(i);
    }
  }
}

namespace {

// "millón", "millones" or a cardinal that ends in one ("dos millones").
bool IsMillion(int i) {
  const std::string_view word = core::SpanishView(i);
  return word.ends_with("millón"_cp437) || word.ends_with("millones");
}

}  // namespace

void SayMillions() {
  const int n = core::WordCount();
  for (int i = 1; i + 1 <= n; ++i) {
    if (!IsMillion(i)) {
      continue;
    }
    // "miles de millones" are billions.
    if (SpanishIsOneOf(i - 2, {"miles"}) && SpanishIsOneOf(i - 1, {"de"})) {
      SetEnglish(i - 2, "billions");
      core::ClearSlot(i - 1);
      core::ClearSlot(i);
      continue;
    }
    Text english = GetEnglish(i);
    if (english.EndsWith("thousand million")) {  // "mil millones"
      english = english.Substr(0, english.size() - 16) + "billion";
      if (english == "billion" && !HasTag(i - 1, "{NUMBER}") && !HasTag(i - 1, "{CARDINAL}")) {
        english = "a billion";
      }
      SetEnglish(i, english);
    }
    // A counted million takes its noun directly ("dos millones de personas": "two million
    // people"); millions uncounted are "millions of" it, and "of" stays before a determiner
    // ("un millón de los ciudadanos": "a million of the citizens").
    const bool counted = core::SpanishView(i).find(' ') != std::string_view::npos ||
                         HasTag(i - 1, "{NUMBER}") || HasTag(i - 1, "{CARDINAL}") ||
                         SpanishIsOneOf(i - 1, {"un", "medio", "varios", "unos", "algunos"});
    if (!counted) {
      if (english == "million") {
        SetEnglish(i, "millions");
      }
    } else {
      if (SpanishIsOneOf(i - 1, {"medio"})) {  // read as the noun "means"
        SetEnglish(i, "half a " + english);
        core::ClearSlot(i - 1);
      }
      if (SpanishIsOneOf(i + 1, {"de"}) && !IsDeterminer(i + 2) &&
          (HasTag(i + 2, "{NOUN}") || HasTag(i + 2, "{ADJECTIVE}"))) {
        core::ClearSlot(i + 1);
      }
    }
  }
}

namespace {

// The noun right before a verb of the third person singular is a thing that can own: "la
// empresa aumentó sus ventas". Nouns for persons, and English nouns that may name one ("-er",
// "-or", "-man", "-ant", "-ent"), names and nouns after a preposition are not.
bool ThingSubjectBefore(int verb) {
  int k = verb - 1;
  while (k >= 1 && HasTag(k, "{ADVERB}") && !HasTag(k, "{NOUN}")) {
    --k;
  }
  for (int adjectives = 0; adjectives < 2 && HasTag(k, "{ADJECTIVE}") && !HasTag(k, "{NOUN}");
       ++adjectives) {
    --k;
  }
  // The head of a noun phrase with a complement of "de" owns: "el gobierno de España anunció
  // su plan". Two complements at most ("la empresa de coches de Tom").
  for (int complements = 0; complements < 2; ++complements) {
    int de = k - 1;
    if (IsDeterminer(de)) {
      --de;
    }
    if (!(HasTag(k, "{NOUN}") || HasTag(k, "{PROPER NOUN}")) ||
        !(SpanishIsOneOf(de, {"de", "del"}) && HasTag(de - 1, "{NOUN}") &&
          !HasTag(de - 1, "{PROPER NOUN}"))) {
      break;
    }
    k = de - 1;
  }
  // A name written in capitals is an organisation's: "IBM construye sus bases".
  if ((HasTag(k, "{PROPER NOUN}") || HasTag(k, "{NOUN}")) && core::HasFlag(k, core::AllCaps) &&
      core::SpanishView(k).size() >= 2) {
    return k == 1 || !(IsPreposition(k - 1) ||
                       SpanishIsOneOf(k - 1, {"a", "de", "en", "con", "por", "para"}));
  }
  if (!HasTag(k, "{NOUN}") || HasTag(k, "{PROPER NOUN}") || HasTag(k, "{PLURAL}") ||
      IsPersonNoun(k)) {
    return false;
  }
  const Text english = GetEnglish(k);
  if (english.empty() || english.Find('/') >= 0 || english.Find(' ') >= 0 ||
      english.EndsWith("er") || english.EndsWith("or") || english.EndsWith("man") ||
      english.EndsWith("ant") || (english.EndsWith("ent") && !english.EndsWith("ment"))) {
    return false;
  }
  // Its article, and nothing before that makes it the object of a preposition.
  if (!IsDeterminer(k - 1)) {
    return false;
  }
  return !IsPreposition(k - 2) && !SpanishIsOneOf(k - 2, {"a", "de", "en", "con", "por", "para"});
}

// A woman is the subject right before the verb `verb`: "ella", or a person named by a feminine
// noun after its determiner ("la ministra", "una vecina"), not one of the feminine nouns that
// name anyone ("la persona", "la víctima").
bool WomanSubjectBefore(int verb) {
  int k = verb - 1;
  for (int skipped = 0; skipped < 3 && k > 1 &&
                        (SpanishIsOneOf(k, {"no", "se", "le", "lo", "la", "les", "los", "las", "me",
                                            "te", "nos", "ya"}) ||
                         (HasTag(k, "{ADVERB}") && !HasTag(k, "{NOUN}")));
       ++skipped) {
    --k;
  }
  if (SpanishIsOneOf(k, {"ella"})) {
    return true;
  }
  if (HasTag(k, "{ADJECTIVE}") && !HasTag(k, "{NOUN}")) {
    --k;
  }
  return HasTag(k, "{NOUN}") && HasTag(k, "{FEMININE}") && !HasTag(k, "{PLURAL}") &&
         !HasTag(k, "{PROPER NOUN}") && IsDeterminer(k - 1) && IsPersonNoun(k) &&
         !SpanishIsOneOf(
             k, {"persona", "víctima"_cp437, "familia", "gente", "población"_cp437, "policía"_cp437,
                 "pareja", "mascota", "audiencia", "multitud", "estrella", "figura", "autoridad",
                 "tripulación"_cp437, "mayoría"_cp437, "juventud", "clientela", "vecindad"});
}

}  // namespace

void SayTheirAfterPluralVerbs() {
  const int n = core::WordCount();
  for (int j = 2; j <= n; ++j) {
    const std::string_view word = core::SpanishView(j);
    if (word.size() < 2 || word.size() > 3 || !SpanishIsOneOf(j, {"su", "sus"}) ||
        !HasTag(j, "{POSSESSIVE ADJECTIVE}")) {
      continue;
    }
    // "su marido", "su novio": English takes the owner for a woman ("her husband") where no
    // subject says otherwise.
    if (SpanishIsOneOf(j, {"su"}) &&
        SpanishIsOneOf(j + 1, {"marido", "esposo", "novio", "exmarido", "exesposo", "exnovio"})) {
      SetEnglish(j, "her");
    }
    // The verb of its clause: back to the first finite verb, with no "que" or end of a
    // sentence between.
    for (int i = j - 1; i >= 1; --i) {
      if (SpanishIsOneOf(i, {"que", ".", ";", ":", "?", "!"})) {
        break;
      }
      if (!HasTag(i, "{VERB}") || HasTag(i, core::kInfinitiveTag) ||
          HasTag(i, core::kPresentParticipleTag) || HasTag(i, core::kPastParticipleTag)) {
        continue;
      }
      if (HasTag(i, "{SIXTH PERSON}")) {
        // "ustedes" owns "su" as "your" ("ustedes no se parecen a su padre").
        bool ustedes = false;
        for (int k = i - 1; k >= 1 && k >= i - 3; --k) {
          ustedes = ustedes || SpanishIsOneOf(k, {"ustedes"});
        }
        if (!ustedes) {
          SetEnglish(j, "their");
        }
      } else if (HasTag(i, "{THIRD PERSON}") && WomanSubjectBefore(i)) {
        SetEnglish(j, "her");
      } else if ((HasTag(i, "{THIRD PERSON}") || HasTag(i, "{FIRST PERSON}")) &&
                 ThingSubjectBefore(i)) {
        // The tags name the first person for a form it shares with the third ("cobrara"),
        // which a thing before it makes the third.
        SetEnglish(j, "its");
      }
      break;
    }
  }
}

void SayCompassPoints() {
  const int n = core::WordCount();
  for (int i = 2; i <= n; ++i) {
    // The word rules take a noun "este" for "this", which after an article is the east.
    if (SpanishIsOneOf(i, {"este"}) && GetEnglish(i) == "this" &&
        (IsArticle(i - 1) || SpanishIsOneOf(i - 1, {"al", "del"}))) {
      SetEnglish(i, "east");
    }
  }
}

void SayAccordingTo() {
  const int n = core::WordCount();
  for (int i = 1; i < n; ++i) {
    // "según" is "as" before a clause ("según dicen") and "according to" before what says so.
    if (SpanishIsOneOf(i, {"según"_cp437}) && GetEnglish(i) == "as" && !HasTag(i + 1, "{VERB}") &&
        (IsDeterminer(i + 1) || HasTag(i + 1, "{NOUN}") || HasTag(i + 1, "{PROPER NOUN}") ||
         HasTag(i + 1, "{ADJECTIVE}") || HasTag(i + 1, "{CARDINAL}") ||
         HasTag(i + 1, "PRONOUN}"))) {
      SetEnglish(i, "according to");
    }
  }
}

void SayIntoAfterVerbsIn() {
  const int n = core::WordCount();
  for (int i = 1; i < n; ++i) {
    if (!SpanishIsOneOf(i + 1, {"en", "en vigor"})) {
      continue;
    }
    const Text verb = GetEnglish(i);
    const Text after = GetEnglish(i + 1);
    if (!core::Trim(verb).EndsWith(" in") ||
        !(after.StartsWith("in/") || after == "in" || after.StartsWith("in "))) {
      continue;
    }
    // The verb phrase keeps its blanks after the words.
    const int particle = verb.FindLast(" in");
    const Text rest = verb.Substr(particle + 3);
    if (after.StartsWith("in ")) {
      SetEnglish(i, verb.Substr(0, particle) + rest);  // "went in" + "in force"
      SetEnglish(i + 1, "into" + after.Substr(2));
    } else {
      SetEnglish(i, verb.Substr(0, particle) + " into" + rest);
      SetEnglish(i + 1, Text());
    }
  }
}

void SayNotBeforeWords() {
  const int n = core::WordCount();
  for (int i = 1; i < n; ++i) {
    if (SpanishIsOneOf(i, {"no"}) && core::EnglishView(i) == "no" &&
        !core::EnglishView(i + 1).empty() && !HasTag(i + 1, "{PUNCTUATION}") && !IsVerb(i + 1) &&
        !HasTag(i + 1, "{PHRASE}")) {
      SetEnglish(i, "not");
    }
  }
}

namespace {

// The adjective in slot a can go with the noun in slot n: the same number, and the same gender
// where the adjective has one.
bool AgreesWith(int a, int n) {
  if (HasTag(a, "{PLURAL}") != HasTag(n, "{PLURAL}")) {
    return false;
  }
  const bool feminine = HasTag(a, "{FEMININE}");
  const bool masculine = HasTag(a, "{MASCULINE}");
  return (!feminine && !masculine) || (feminine && HasTag(n, "{FEMININE}")) ||
         (masculine && HasTag(n, "{MASCULINE}"));
}

bool IsPlainAdjective(int i) {
  return HasTag(i, "{ADJECTIVE}") && !HasTag(i, "{NOUN}") && !IsVerb(i) && !HasTag(i, "{NUMBER}") &&
         !HasTag(i, "{CARDINAL}");
}

}  // namespace

void OrderAdjectiveRuns() {
  const int n = core::WordCount();
  for (int noun = 1; noun + 2 <= n; ++noun) {
    const int first = noun + 1;
    const int second = noun + 2;
    if (!IsPlainAdjective(second) || !IsPlainAdjective(first) || !HasTag(noun, "{NOUN}") ||
        HasTag(noun, "{PROPER NOUN}") || !AgreesWith(first, noun) || !AgreesWith(second, noun) ||
        HasTag(second + 1, "{NOUN}") || HasTag(second + 1, "{ADJECTIVE}") ||
        HasTag(noun - 1, "{ADJECTIVE}")) {
      continue;
    }
    core::MoveSlot(second, first);
    noun = second;
  }
}

void JoinAdjectivesBeforeTheNoun() {
  const int n = core::WordCount();
  for (int c = 3; c + 1 <= n; ++c) {
    if (!SpanishIsOneOf(c, {"y", "e"})) {
      continue;
    }
    const int noun = c - 1;
    const int first = c - 2;
    const int second = c + 1;
    if (!HasTag(noun, "{NOUN}") || HasTag(noun, "{PROPER NOUN}") || !IsPlainAdjective(first) ||
        !IsPlainAdjective(second) || !AgreesWith(first, noun) || !AgreesWith(second, noun) ||
        HasTag(second + 1, "{NOUN}") || HasTag(second + 1, "{ADJECTIVE}")) {
      continue;
    }
    core::MoveSlot(noun,
                   second);  // "political crisis and financial" -> "political and financial crisis"
  }
}

void SayAgesBeforePersons() {
  const int n = core::WordCount();
  for (int de = 2; de + 2 <= n; ++de) {
    if (!SpanishIsOneOf(de, {"de"})) {
      continue;
    }
    const int years = de + 1;
    const std::string_view number = core::SpanishView(years);
    const bool digits =
        !number.empty() && number.size() <= 3 &&
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int noun = de - 1;
    if (!digits || !SpanishIsOneOf(years + 1, {"año"_cp437}) || !HasTag(years + 1, "{PLURAL}") ||
        !HasTag(noun, "{NOUN}") || !IsPersonNoun(noun)) {
      continue;
    }
    // The noun group: its nouns and adjectives, after its determiner or number.
    int start = noun;
    while (start > 1 && noun - start < 3 &&
           (HasTag(start - 1, "{NOUN}") || HasTag(start - 1, "{ADJECTIVE}")) &&
           !HasTag(start - 1, "{NUMBER}") && !HasTag(start - 1, "{CARDINAL}") &&
           !IsDeterminer(start - 1) && !IsVerb(start - 1) && !HasTag(start - 1, "{PROPER NOUN}")) {
      --start;
    }
    SetEnglish(years, Text(number) + "-year-old");
    SetEnglish(de, Text());
    SetEnglish(years + 1, Text());
    core::MoveSlot(years, start);
    // "an 18-year-old", "an 8-year-old": the numbers said with a vowel first.
    if (GetEnglish(start - 1) == "a" &&
        (number.front() == '8' || number == "11" || number == "18")) {
      SetEnglish(start - 1, "an");
    }
  }
}

void PutMarksInsideQuotes() {
  const int n = core::WordCount();
  for (int i = 1; i < n; ++i) {
    if (core::SpanishView(i) == "\"" && SpanishIsOneOf(i + 1, {",", "."}) &&
        HasTag(i + 1, "{PUNCTUATION}") && !core::HasFlag(i + 1, core::SpaceBefore)) {
      core::MoveSlot(i, i + 1);
      ++i;
    }
  }
}

bool IsBodyOrClothes(int i) {
  if (!HasTag(i, "{NOUN}")) {
    return false;
  }
  for (std::string_view word : kBodyAndClothes) {
    if (GetSpanish(i) == word) {
      return true;
    }
  }
  return false;
}

namespace {

// The English possessive of a clitic or a person; empty when unknown.
std::string_view PossessiveOfClitic(const Text& clitic) {
  if (clitic == "me")
    return "my";
  if (clitic == "te")
    return "your";
  if (clitic == "nos")
    return "our";
  if (clitic == "os")
    return "your";
  if (clitic == "le" || clitic == "se")
    return "his/her";
  if (clitic == "les")
    return "their";
  return "";
}

std::string_view PossessiveOfPerson(const Text& tags) {
  constexpr std::pair<std::string_view, std::string_view> kPersons[] = {
      {"{FIRST PERSON}", "my"},  {"{SECOND PERSON}", "your"}, {"{THIRD PERSON}", "his/her"},
      {"{FORTH PERSON}", "our"}, {"{FIFTH PERSON}", "your"},  {"{SIXTH PERSON}", "their"},
  };
  for (const auto& [tag, possessive] : kPersons) {
    if (Contains(tag, tags.view())) {
      return possessive;
    }
  }
  return "";
}

// Whose is the body part after the verb at slot v.
std::string_view OwnerOf(int v) {
  for (std::string_view clitic : {"{ME}", "{TE}", "{NOS}", "{OS}"}) {
    if (HasTag(v, clitic)) {
      const std::string_view word = clitic.substr(1, clitic.size() - 2);
      return PossessiveOfClitic(core::LowerCase(Text(word)));
    }
  }
  if (HasTag(v, core::kInfinitiveTag) || HasTag(v, core::kPresentParticipleTag)) {
    return "";  // "lavarse las manos": whose, the infinitive does not say
  }
  if (HasTag(v, "{AFFIRMATIVE IMPERATIVE}") || HasTag(v, "{NEGATIVE IMPERATIVE}")) {
    return "your";  // "cierra la boca", "cúbrase la boca"
  }
  std::string_view owner = PossessiveOfClitic(GetSpanish(v - 1));
  if (owner.empty()) {
    owner = PossessiveOfPerson(GetTags(v));
  }
  // "se" with a plural verb: "se lavaron las manos"
  if (owner == "his/her" && HasTag(v, "{SIXTH PERSON}")) {
    owner = "their";
  }
  if (owner == "his/her" && SpanishIsOneOf(v - 1, {"él"_cp437})) {
    owner = "his";
  } else if (owner == "his/her" && SpanishIsOneOf(v - 1, {"ella"})) {
    owner = "her";
  }
  return owner;
}

// The verb-idiom rule for "de" + infinitive has taken the infinitive over already: it keeps its
// English, and no "{VERB}" in its tags.
constexpr std::string_view kTakenInfinitive = "{PAST PARTICIPLE}{CHANGE}";

// An infinitive whose English is still one ("to eat"): a rule before this one may have made
// it a gerund already.
bool IsInfinitiveAfter(int p) {
  const int v = p + 1;
  return ((HasTag(v, "{VERB}") && HasTag(v, core::kInfinitiveTag)) ||
          (GetSpanish(p) == "de" && GetTags(v) == kTakenInfinitive)) &&
         GetEnglish(v).StartsWith("to ");
}

// Each "/" reading of an English infinitive as a gerund: "to loan/to lend" -> "loaning/lending".
Text GerundOf(const Text& english) {
  Text result;
  int from = 0;
  while (from <= english.size()) {
    int slash = english.Find('/', from);
    if (slash < 0) {
      slash = english.size();
    }
    if (from > 0) {
      result += '/';
    }
    result +=
        InflectEnglishVerb(EnglishForm::kPresentParticiple, 0, english.Substr(from, slash - from));
    from = slash + 1;
  }
  return result;
}

bool HasObjectPronoun(int v) {
  for (std::string_view clitic :
       {"{ME}", "{TE}", "{LO}", "{LA}", "{LE}", "{NOS}", "{OS}", "{LOS}", "{LAS}", "{LES}"}) {
    if (HasTag(v, clitic)) {
      return true;
    }
  }
  return false;
}

// The words before "de" that English follows with "of" and a gerund ("la idea de viajar": "the
// idea of travelling", "cansado de esperar": "tired of waiting"). The others take the
// infinitive: "el valor de hablar" is "the courage to speak", "trató de ayudar" "tried to help".
bool TakesOfAndGerund(int i) {
  Text word = core::LowerCase(GetSpanish(i));
  if (word.EndsWith("se") && IsVerb(i)) {
    word = word.Substr(0, word.size() - 2);
  }
  return IsOneOf(
      word, {"idea",       "costumbre", "hábito"_cp437,    "miedo",    "posibilidad",  "riesgo",
             "arte",       "chance",    "intención"_cp437, "peligro",  "probabilidad", "placer",
             "orgulloso",  "cansado",   "harto",           "culpable", "consciente",   "cansar",
             "arrepentir", "acusar",    "encargar",        "quejar"});
}

// One person by a noun: "padre", not "padres".
bool IsSinglePerson(int i) {
  return HasTag(i, "{NOUN}") && !HasTag(i, "{PLURAL}") && IsPersonNoun(i);
}

// Nouns of places and lands that a name after "de" names rather than owns.
bool IsPlaceNoun(int i) {
  return SpanishIsOneOf(i, {"ciudad",       "capital",     "estado",     "provincia",
                            "región"_cp437, "universidad", "calle",      "república"_cp437,
                            "reino",        "isla",        "río"_cp437,  "lago",
                            "monte",        "centro",      "norte",      "sur",
                            "este",         "oeste",       "pueblo",     "país"_cp437,
                            "costa",        "bahía"_cp437, "golfo",      "mar",
                            "playa",        "puerto",      "aeropuerto", "estación"_cp437,
                            "museo",        "parque",      "plaza",      "avenida",
                            "barrio",       "distrito",    "condado",    "gente",
                            "habitante",    "gobierno",    "presidente", "rey",
                            "reina",        "historia",    "mapa",       "clima",
                            "tiempo",       "equipo",      "santo",      "día"_cp437,
                            "noche",        "navidad",     "año"_cp437,  "escuela",
                            "colegio",      "hotel",       "hospital",   "iglesia",
                            "catedral",     "torre",       "puente",     "zona",
                            "resto",        "parte",       "ley"});
}

// A verb that says what is so in general: the present, or "deber" and "poder" in the
// conditional ("deberían").
bool IsGeneralVerb(int v) {
  if (HasTag(v, "{HABER}") || HasTag(v, "{ESTAR}")) {
    return false;  // "los niños han comido", "están jugando": those children
  }
  return (IsVerb(v) && HasTag(v, core::kPresentTenseTag) && !HasTag(v, "{SUBJUNCTIVE")) ||
         (HasTag(v, "{CONDITIONAL TENSE}") &&
          (SpanishIsOneOf(v, {"deber"}) || HasTag(v, "{PODER}")));
}

// Abstract and mass nouns that English uses without an article when it means them in general.
bool IsMassNoun(int i) {
  return SpanishIsOneOf(i, {"gente",
                            "dinero",
                            "amor",
                            "naturaleza",
                            "felicidad",
                            "belleza",
                            "arte",
                            "música"_cp437,
                            "salud",
                            "paciencia",
                            "ciencia",
                            "matemática"_cp437,
                            "matemáticas"_cp437,
                            "álgebra"_cp437,
                            "política"_cp437,
                            "religión"_cp437,
                            "paz",
                            "libertad",
                            "sociedad",
                            "humanidad",
                            "justicia",
                            "educación"_cp437,
                            "literatura",
                            "filosofía"_cp437,
                            "economía"_cp437,
                            "tecnología"_cp437,
                            "violencia",
                            "pobreza",
                            "riqueza",
                            "experiencia",
                            "inteligencia",
                            "vida",
                            "muerte",
                            "éxito"_cp437,
                            "energía"_cp437});
}

// Verbs of thinking and saying, after which English leaves out "that".
bool IsThinkingVerb(int v) {
  Text infinitive = core::LowerCase(GetSpanish(v));
  if (infinitive.EndsWith("se")) {
    infinitive = infinitive.Substr(0, infinitive.size() - 2);
  }
  // Not the verbs of seeing and hearing: "veo que comes" is "I see that you eat".
  return IsOneOf(
      infinitive,
      {"creer", "pensar",   "decir",     "saber",    "esperar", "suponer", "imaginar",
       "temer", "asegurar", "prometer",  "recordar", "sentir",  "notar",   "opinar",
       "jurar", "admitir",  "sospechar", "parecer",  "apostar", "dudar",   "sabía"_cp437});
}

// The English vowel groups of a word, a final silent "e" not counted: "big" 1, "large" 1,
// "happy" 2.
int SyllablesOf(const Text& word) {
  int groups = 0;
  bool in_vowels = false;
  for (int k = 0; k < word.size(); ++k) {
    const char c = static_cast<char>(word[k]);
    const bool vowel =
        c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || (c == 'y' && k > 0);
    if (vowel && !in_vowels) {
      ++groups;
    }
    in_vowels = vowel;
  }
  if (word.EndsWith("e") && !word.EndsWith("le") && groups > 1) {
    --groups;
  }
  return groups;
}

// "taller"/"tallest" of a short adjective, or the empty text when English compares it with
// "more"/"most".
Text ComparedForm(const Text& word, bool superlative) {
  constexpr std::pair<std::string_view, std::string_view> kIrregular[][2] = {
      {{"good", "better"}, {"good", "best"}},
      {{"well", "better"}, {"well", "best"}},
      {{"bad", "worse"}, {"bad", "worst"}},
      {{"far", "farther"}, {"far", "farthest"}},
  };
  for (const auto& row : kIrregular) {
    if (word == row[0].first) {
      return Text(row[superlative ? 1 : 0].second);
    }
  }
  if (word.empty() || word.Find(' ') >= 0 || word.EndsWith("ed") || word.EndsWith("ing") ||
      IsOneOf(word, {"real", "right", "wrong", "fun", "own", "just", "sure", "tired", "afraid",
                     "alone", "alike", "aware", "like", "ill"})) {
    return Text();
  }
  for (int k = 0; k < word.size(); ++k) {
    if (!(word[k] >= 'a' && word[k] <= 'z')) {
      return Text();
    }
  }
  const int syllables = SyllablesOf(word);
  const char* ending = superlative ? "est" : "er";
  const int size = word.size();
  if (syllables == 2 && word.EndsWith("y") && size >= 2 && !core::IsEnglishVowel(word[size - 2])) {
    return word.Substr(0, size - 1) + (superlative ? "iest" : "ier");  // "happier"
  }
  if (syllables != 1) {
    return Text();
  }
  if (word.EndsWith("e")) {
    return word + (superlative ? "st" : "r");  // "larger"
  }
  if (word.EndsWith("y") && size >= 2 && !core::IsEnglishVowel(word[size - 2])) {
    return word.Substr(0, size - 1) + (superlative ? "iest" : "ier");  // "drier"
  }
  const unsigned char last = word[size - 1];
  const bool single_vowel_before =
      size >= 3 && core::IsEnglishVowel(word[size - 2]) && !core::IsEnglishVowel(word[size - 3]);
  if (single_vowel_before && !core::IsEnglishVowel(last) && last != 'w' && last != 'x' &&
      last != 'y') {
    return word + Text(std::string_view(reinterpret_cast<const char*>(&last), 1)) + ending;
  }
  return word + ending;
}

// "la persona más alta de la clase": the tallest person "in" the class.
void SayInAfterSuperlative(int de) {
  if (SpanishIsOneOf(de, {"de", "del"})) {
    SetEnglish(de, GetSpanish(de) == "de" ? Text("in") : Text("in the"));
  }
}

// The times of the day and of the year, by the Spanish word, for "todo": their English.
std::string_view TimeOfDayOrYear(int i) {
  constexpr std::pair<std::string_view, std::string_view> kTimes[] = {
      {"día"_cp437, "day"},         {"noche", "night"},
      {"mañana"_cp437, "morning"},  {"tarde", "afternoon"},
      {"semana", "week"},           {"mes", "month"},
      {"año"_cp437, "year"},        {"verano", "summer"},
      {"invierno", "winter"},       {"otoño"_cp437, "autumn"},
      {"primavera", "spring"},      {"lunes", "Monday"},
      {"martes", "Tuesday"},        {"miércoles"_cp437, "Wednesday"},
      {"jueves", "Thursday"},       {"viernes", "Friday"},
      {"sábado"_cp437, "Saturday"}, {"domingo", "Sunday"},
  };
  const Text word = core::LowerCase(GetSpanish(i));
  for (const auto& [spanish, english] : kTimes) {
    if (word == spanish) {
      return english;
    }
  }
  return "";
}

// Verbs of going about a place: "por" + a place after them is "around" it.
bool MovesAlong(int v) {
  if (!IsVerb(v)) {
    return false;
  }
  Text infinitive = core::LowerCase(GetSpanish(v));
  if (infinitive.EndsWith("se")) {
    infinitive = infinitive.Substr(0, infinitive.size() - 2);
  }
  return IsOneOf(infinitive,
                 {"caminar", "pasear", "correr", "volar", "andar", "viajar", "nadar", "conducir",
                  "manejar", "vagar", "navegar", "circular", "deambular", "dar"});
}

// The words of an English text, split at runs of blanks.
std::vector<Text> WordsOf(const Text& text) {
  std::vector<Text> words;
  int start = -1;
  for (int k = 0; k <= text.size(); ++k) {
    const bool blank = k == text.size() || text[k] == ' ';
    if (blank && start >= 0) {
      words.push_back(text.Substr(start, k - start));
      start = -1;
    } else if (!blank && start < 0) {
      start = k;
    }
  }
  return words;
}

// A subject pronoun as the verb-phrase builder writes it, alternatives included ("he/she/it").
bool IsSubjectWord(const Text& word) {
  const Text first = FirstReading(word);
  return IsOneOf(core::LowerCase(first), {"i", "you", "he", "she", "it", "we", "they"});
}

bool IsThirdPersonWord(const Text& word) {
  return IsOneOf(FirstReading(word), {"he", "she", "it", "they"});
}

bool IsBeWord(const Text& word) {
  return IsOneOf(FirstReading(word), {"am", "is", "are", "was", "were"});
}

// The auxiliaries and forms of "be" that an adverb follows.
bool IsAuxiliaryBeforeAdverb(const Text& word) {
  return IsOneOf(FirstReading(word), {"will", "would", "have",  "has", "had",   "am",   "is",
                                      "are",  "was",   "were",  "can", "could", "must", "should",
                                      "may",  "might", "shall", "do",  "does",  "did"});
}

}  // namespace

void UseGerundsAfterPrepositions() {
  const int n = core::WordCount();
  for (int p = 1; p < n; ++p) {
    if (!IsInfinitiveAfter(p)) {
      continue;
    }
    const Text word = core::LowerCase(GetSpanish(p));
    if (word == "de" && IsVerb(p - 1) && SpanishIsOneOf(p - 1, {"dejar", "acabar", "tratar"})) {
      continue;  // a verb idiom of its own, the verb rules' ("deja de fumar": "stops smoking")
    }
    if (word == "de" || (word == "en" && !IsVerb(p - 1))) {
      if (!TakesOfAndGerund(p - 1)) {
        // "el valor de hablar", "trató de ayudar", "algo de comer", "el primero en llegar"
        core::ClearSlot(p);  // the squeeze after these passes takes it out
        continue;
      }
    } else if (word == "por") {
      if (HasObjectPronoun(p + 1)) {
        continue;
      }
      SetEnglish(p, IsVerb(p - 1) ? Text("by") : Text("for"));  // "gracias por venir"
    } else if (!IsOneOf(word, {"sin", "antes de", "después de"_cp437, "en vez de", "en lugar de",
                               "además de"_cp437, "en", "tras"})) {
      continue;
    }
    if (HasObjectPronoun(p + 1)) {
      continue;
    }
    SetEnglish(p + 1, GerundOf(GetEnglish(p + 1)));
    SetTags(p + 1, "{PRESENT PARTICIPLE}{CHANGE}");  // no "{VERB}": the phrase is made
  }
}

void DropGenericArticles() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (!IsArticle(i)) {
      continue;
    }
    int noun = i + 1;
    if (HasTag(noun, "{ADJECTIVE}") && HasTag(noun + 1, "{NOUN}")) {
      ++noun;
    }
    if (!HasTag(noun, "{NOUN}") || HasTag(i + 1, "{CARDINAL}")) {
      continue;  // "las dos empresas" are particular ones
    }
    int after = noun + 1;
    while (HasTag(after, "{ADJECTIVE}") && !IsVerb(after)) {
      ++after;
    }
    const bool opens_sentence = i == 1 || SpanishIsOneOf(i - 1, {"¿"_cp437, "¡"_cp437});
    const bool plural_subject = opens_sentence && SpanishIsOneOf(i, {"los", "las"}) &&
                                HasTag(noun, "{PLURAL}") && IsGeneralVerb(after);
    const bool particular =
        after != noun + 1 || SpanishIsOneOf(after, {"de", "del", "que", "en", "con", "para"});
    // As an object "el dinero" is mostly some money in particular: "robó el dinero".
    // A clause starts at a conjunction too: "dicen que la vida es corta".
    const bool clause_start =
        SpanishIsOneOf(i - 1, {"que", "y", "o", "pero", "porque", "cuando", "si", "aunque"});
    const bool general_place = opens_sentence || clause_start || IsPreposition(i - 1);
    // "la gente" is people in general wherever it stands: "lo que diga la gente"
    const bool people = GetSpanish(noun) == "gente";
    if (plural_subject || (IsMassNoun(noun) && !particular && (general_place || people))) {
      SetEnglish(i, Text());
    }
  }
}

namespace {

// A token as the text wrote it, digits first and the per cent sign last ("5%", "0,5%"); the
// engine has no English for it and copies it.
bool IsPercentToken(std::string_view word) {
  return word.size() >= 2 && word.back() == '%' && word.front() >= '0' && word.front() <= '9';
}

}  // namespace

void SayPercentages() {
  const int n = core::WordCount();
  for (int i = 2; i <= n; ++i) {
    const std::string_view word = core::SpanishView(i);
    if (IsPercentToken(word)) {
      if (word.find(',') != std::string_view::npos && GetEnglish(i).empty()) {
        Text english(word);
        for (int k = 0; k < english.size(); ++k) {
          if (english[k] == ',') {
            english[k] = '.';
          }
        }
        SetEnglish(i, english);
      }
    } else if (SpanishIsOneOf(i + 1, {"por ciento"}) && HasTag(i, "{NUMBER}")) {
      // The literal word rules would put the adverb "percent" before the number.
      SetEnglish(i, GetEnglish(i) + " percent");
      SetEnglish(i + 1, Text());
    } else {
      continue;
    }
    if (IsArticle(i - 1) || HasTag(i - 1, "{INDEFINITE ARTICLE}")) {
      SetEnglish(i - 1, Text());
    } else if (SpanishIsOneOf(i - 1, {"al", "del"})) {
      const Text english = GetEnglish(i - 1);
      if (english.EndsWith(" the")) {
        SetEnglish(i - 1, english.Substr(0, english.size() - 4));
      }
    }
  }
}

void SayTitlesBeforeNames() {
  const int n = core::WordCount();
  for (int i = 1; i < n; ++i) {
    constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
        {"señor"_cp437, "Mr."}, {"señora"_cp437, "Mrs."}, {"señorita"_cp437, "Miss"}};
    const std::string_view spanish = core::SpanishView(i);
    const auto title = std::find_if(std::begin(kTitles), std::end(kTitles), [&](const auto& t) {
      return core::LowerCaseEquals(spanish, t.first);
    });
    if (title == std::end(kTitles)) {
      continue;
    }
    const int name = i + 1;
    const bool unknown_name = core::TagsView(name).empty() &&
                              core::HasFlag(name, core::InitialCap) &&
                              core::EnglishView(name).starts_with("[");
    if (!HasTag(i, "{NOUN}") || HasTag(i, "{PLURAL}") ||
        !(HasTag(name, "{PROPER NOUN}") || unknown_name)) {
      continue;
    }
    SetEnglish(i, Text(title->second));
    if (IsArticle(i - 1)) {
      SetEnglish(i - 1, Text());
    } else if (SpanishIsOneOf(i - 1, {"al", "del"})) {
      const Text english = GetEnglish(i - 1);
      if (english == "the") {
        SetEnglish(i - 1, Text());
      } else if (english.EndsWith(" the")) {
        SetEnglish(i - 1, english.Substr(0, english.size() - 4));
      }
    }
  }
}

namespace {

// A report of what someone else said, in the past ("dijo que", "aseguraron que"): prose keeps
// its "that" ("he said that"), as a speaker's "creo que" does not.
// Only before a clause of its own: "dijo que no." is "said no", and a quotation after it needs
// no "that".
bool ReportsSpeech(int v) {
  const int after = v + 2;
  const bool answer = SpanishIsOneOf(after, {"no", "sí"_cp437}) &&
                      (after == core::WordCount() || HasTag(after + 1, "{PUNCTUATION}"));
  return SpanishIsOneOf(v, {"decir", "asegurar"}) && HasTag(v, "{PRETERIT TENSE}") &&
         (HasTag(v, "{THIRD PERSON}") || HasTag(v, "{SIXTH PERSON}")) &&
         after <= core::WordCount() && !HasTag(after, "{PUNCTUATION}") && !answer;
}

}  // namespace

void DropThatAfterThinking() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    const Text english = GetEnglish(i);
    if (IsVerb(i) && GetSpanish(i).EndsWith(" que") && english.EndsWith(" that")) {
      SetEnglish(i, english.Substr(0, english.size() - 5));
      continue;
    }
    const bool que = SpanishIsOneOf(i, {"que", "de que"}) && english == "that" && !IsVerb(i);
    if (que && IsVerb(i - 1) && ReportsSpeech(i - 1)) {
      continue;
    }
    if (que &&
        ((IsVerb(i - 1) && IsThinkingVerb(i - 1)) || SpanishIsOneOf(i - 1, {"seguro", "segura"}))) {
      SetEnglish(i, Text());
      SetTags(i, "{INTERNAL}{CONJUNCTION}");
    }
  }
}

namespace {

// "lo" before the adjective that a comparison measures against ("de lo normal"), where English
// says "than normal".
bool IsComparedStandard(int lo) {
  return GetSpanish(lo) == "lo" && HasTag(lo + 1, "{ADJECTIVE}") && !HasTag(lo + 1, "{NOUN}") &&
         !IsVerb(lo + 1);
}

}  // namespace

void CompareShortAdjectives() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    // "más de lo que crees": "more than you think"
    if (SpanishIsOneOf(i, {"más de"_cp437, "menos de"}) && GetSpanish(i + 1) == "lo que") {
      SetEnglish(i, GetSpanish(i) == "menos de" ? Text("less than") : Text("more than"));
      SetEnglish(i + 1, Text());
      continue;
    }
    // "más de lo normal", "mucho menos de lo normal": "more than normal", "much less than normal"
    if (SpanishIsOneOf(i, {"más de"_cp437, "menos de"}) && IsComparedStandard(i + 1)) {
      SetEnglish(i, GetSpanish(i) == "menos de" ? Text("less than") : Text("more than"));
      SetEnglish(i + 1, Text());
      continue;
    }
    const std::string_view adverb = core::SpanishView(i);
    if (HasTag(i, "{ADVERB}") && (adverb.ends_with(" más"_cp437) || adverb.ends_with(" menos")) &&
        GetSpanish(i + 1) == "de" && IsComparedStandard(i + 2)) {
      SetEnglish(i + 1, "than");
      SetEnglish(i + 2, Text());
      continue;
    }
    if (!SpanishIsOneOf(i, {"más"_cp437, "menos"}) || IsVerb(i)) {
      continue;
    }
    const int adjective = i + 1;
    if (HasTag(adjective, "{NOUN}") && SpanishIsOneOf(adjective + 1, {"que"}) &&
        !IsVerb(adjective + 1)) {
      // "más dinero que tú": "more money than you"
      SetEnglish(i, GetSpanish(i) == "menos" ? Text("less") : Text("more"));
      SetEnglish(adjective + 1, "than");
      SetTags(adjective + 1, "{INTERNAL}{CONJUNCTION}");
      continue;
    }
    if (!HasTag(adjective, "{ADJECTIVE}") && !HasTag(adjective, "{ADVERB}")) {
      continue;
    }
    int after = adjective + 1;
    // "más fácil de lo que pensaba", "más contento ahora de lo que"
    const int de = HasTag(after, "{ADVERB}") && !IsVerb(after) ? after + 1 : after;
    if (GetSpanish(de) == "de" && (GetSpanish(de + 1) == "lo que" || IsComparedStandard(de + 1))) {
      SetEnglish(de, "than");
      SetEnglish(de + 1, Text());
    }
    if (SpanishIsOneOf(after, {"que"}) && !IsVerb(after)) {
      SetEnglish(after, "than");  // "más alto que", "menos caro que"
      SetTags(after, "{INTERNAL}{CONJUNCTION}");
    }
    const bool superlative =
        IsDeterminer(i - 1) || (HasTag(i - 1, "{NOUN}") && IsDeterminer(i - 2));
    if (GetSpanish(i) == "menos") {
      if (superlative) {
        SetEnglish(i, "least");
      }
      continue;
    }
    const Text compared = ComparedForm(FirstReading(GetEnglish(adjective)), superlative);
    if (compared.empty()) {
      SetEnglish(i, superlative ? Text("most") : Text("more"));
      if (superlative && HasTag(i - 1, "{NOUN}") && HasTag(adjective, "{ADJECTIVE}")) {
        core::MoveSlot(i - 1, adjective);  // "la casa más bonita": "the most beautiful house"
        SayInAfterSuperlative(after);
      }
      continue;
    }
    SetEnglish(adjective, compared);
    core::ClearSlot(i);  // the squeeze after these passes takes it out
    if (superlative && HasTag(i - 1, "{NOUN}")) {
      SayInAfterSuperlative(after);
    }
  }
}

void SayAllAndEvery() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (GetSpanish(i) != "todo" || IsVerb(i) || !IsArticle(i + 1)) {
      continue;
    }
    const int noun = i + 2;
    if (GetSpanish(noun) == "mundo" && !HasTag(i, "{PLURAL}") && !HasTag(noun + 1, "{ADJECTIVE}") &&
        !SpanishIsOneOf(i - 1, {"por", "en", "de", "del", "alrededor de"})) {
      SetEnglish(i, "everybody");  // "todo el mundo lo sabe"; "por todo el mundo" is the world
      SetEnglish(i + 1, Text());
      SetEnglish(noun, Text());
      continue;
    }
    if (GetSpanish(noun) == "mundo" && GetSpanish(i - 1) == "por") {
      SetEnglish(i - 1, "all over");  // "por todo el mundo": "all over the world"
      SetEnglish(i, Text());
      continue;
    }
    const std::string_view time = TimeOfDayOrYear(noun);
    if (time.empty() || SpanishIsOneOf(noun + 1, {"de", "que"})) {
      continue;
    }
    SetEnglish(i + 1, Text());
    SetEnglish(noun, Text(time));
    // No adjective any more: "un paseo todas las mañanas" keeps "a walk" before "every".
    const bool plural = HasTag(i, "{PLURAL}");
    SetTags(i, "{INTERNAL}");
    if (plural) {
      SetEnglish(i, "every");   // "todas las mañanas": "every morning"
      SetTags(noun, "{NOUN}");  // one English word, no plural
    } else {
      SetEnglish(i, "all");  // "toda la noche": "all night"
    }
  }
}

namespace {

// A participle that the dictionary has as an adjective ("apoyado": "supported", "conocido":
// "known"), known by its Spanish and its English endings.
bool IsParticipleAdjective(int i) {
  if (!HasTag(i, "{ADJECTIVE}")) {
    return false;
  }
  const Text english = GetEnglish(i);
  if (!english.EndsWith("ed") && !english.EndsWith("en") && !english.EndsWith("wn")) {
    return false;
  }
  const std::string_view spanish = core::SpanishView(i);
  for (std::string_view ending : {"ado", "ido", "ada", "ida", "ados", "idos", "adas", "idas"}) {
    if (spanish.ends_with(ending)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void SayForOrBy() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (GetSpanish(i) != "por" || !HasTag(i, "{PREPOSITION}") || GetEnglish(i) != "by") {
      continue;
    }
    // ", por lo que" draws the consequence of the clause before it: "so".
    if (SpanishIsOneOf(i - 1, {","}) && SpanishIsOneOf(i + 1, {"lo que"})) {
      SetEnglish(i, "so");
      SetTags(i, "{INTERNAL}{CONJUNCTION}");
      core::ClearSlot(i + 1);
      continue;
    }
    if (IsArticle(i + 1)) {
      // "por el momento", "por la izquierda", "por el día", "por el principio"
      constexpr std::pair<std::string_view, std::string_view> kFixed[] = {
          {"momento", "at"}, {"izquierda", "on"},     {"derecha", "on"},
          {"lado", "on"},    {"día"_cp437, "during"}, {"principio", "at"},
      };
      bool fixed = false;
      for (const auto& [noun, english] : kFixed) {
        if (GetSpanish(i + 2) == noun) {
          SetEnglish(i, Text(english));
          fixed = true;
        }
      }
      if (fixed) {
        continue;
      }
      if (MovesAlong(i - 1) && HasTag(i + 2, "{NOUN}")) {
        SetEnglish(i, "around");  // "corre por el cuarto": "runs around the room"
        continue;
      }
    }
    if (SpanishIsOneOf(i - 1, {"preocupado", "preocupada", "preocupados", "preocupadas",
                               "preocupar", "preocuparse"})) {
      SetEnglish(i, "about");  // "preocupado por": "worried about"
      continue;
    }
    if (IsArticle(i + 1) && SpanishIsOneOf(i + 2, {"mañana"_cp437, "tarde", "noche"}) &&
        !HasTag(i + 3, "{ADJECTIVE}")) {
      const bool night = GetSpanish(i + 2) == "noche";
      SetEnglish(i, night ? Text("at") : Text("in"));
      SetEnglish(i + 1, night ? Text() : Text("the"));
      SetEnglish(i + 2, Text(night                          ? "night"
                             : GetSpanish(i + 2) == "tarde" ? "afternoon"
                                                            : "morning"));
      SetTags(i + 2, "{NOUN}");
      continue;
    }
    if (SpanishIsOneOf(i + 1, {"día"_cp437, "mes", "año"_cp437, "semana", "hora"}) &&
        !HasTag(i + 1, "{PLURAL}") && !HasTag(i + 2, "{ADJECTIVE}") &&
        (HasTag(i - 1, "{NOUN}") || HasTag(i - 1, "{ADVERB}"))) {
      // "diez dólares por hora": "an hour", "una vez por semana": "a week"
      SetEnglish(i, GetSpanish(i + 1) == "hora" ? Text("an") : Text("a"));
      continue;
    }
    if (SpanishIsOneOf(i + 1,
                       {"aquí"_cp437, "acá"_cp437, "allí"_cp437, "allá"_cp437, "ahí"_cp437})) {
      SetEnglish(i, "around");  // "por aquí": "around here"
      continue;
    }
    // "atacado de repente por": the participle may stand a word or two before. The dictionary
    // has many participles as adjectives ("apoyado": "supported"), known by both endings.
    const bool participle_adjective = IsParticipleAdjective(i - 1);
    // "está apoyado por": the verb idioms have made "estar" + participle one verb, whose
    // participle still has the English of its infinitive (it becomes "supported" later).
    const bool state_after_estar = HasTag(i - 2, "{ESTAR}") &&
                                   GetTags(i - 1) == "{PRESENT PARTICIPLE}{CHANGE}" &&
                                   GetEnglish(i - 1).StartsWith("to ");
    const bool after_participle =
        participle_adjective || state_after_estar || HasTag(i - 1, core::kPastParticipleTag) ||
        (HasTag(i - 2, core::kPastParticipleTag) && !IsVerb(i - 1)) ||
        (HasTag(i - 3, core::kPastParticipleTag) && !IsVerb(i - 1) && !IsVerb(i - 2));
    const bool by =
        after_participle || HasTag(i + 1, core::kInfinitiveTag) ||
        SpanishIsOneOf(i + 1, {"teléfono"_cp437, "correo",     "avión"_cp437, "tren",
                               "barco",          "carta",      "radio",       "televisión"_cp437,
                               "internet",       "fax",        "mar",         "tierra",
                               "aire",           "ejemplo",    "fin",         "supuesto",
                               "casualidad",     "error",      "accidente",   "primera",
                               "fuerza",         "naturaleza", "sí"_cp437,    "hora",
                               "horas",          "completo",   "dentro",      "fuera"});
    if (!by) {
      SetEnglish(i, "for");
    }
  }
}

void SayAsOrLike() {
  const int n = core::WordCount();
  for (int i = 1; i < n; ++i) {
    if (!SpanishIsOneOf(i, {"como"}) || core::EnglishView(i) != "like") {
      continue;
    }
    int noun = i + 1;
    if (HasTag(noun, "{ADJECTIVE}") && !HasTag(noun, "{NOUN}") && HasTag(noun + 1, "{NOUN}")) {
      ++noun;
    }
    // A role is a person's ("como candidato"); a thing compares ("como lluvia": "like rain").
    const bool role =
        HasTag(noun, "{NOUN}") && !IsVerb(noun) && !IsDeterminer(i + 1) && IsPersonNoun(noun);
    const bool after_participle =
        (HasTag(i - 1, "{PAST PARTICIPLE}") && !HasTag(i - 1, "{SER}") &&
         !HasTag(i - 1, "{ESTAR}") && !SpanishIsOneOf(i - 1, {"ser", "estar", "sido", "estado"})) ||
        IsParticipleAdjective(i - 1);
    if (role || after_participle) {
      SetEnglish(i, "as");
      continue;
    }
    // Examples of a plural: "países como China", "productos básicos como el trigo" are
    // "countries such as China", "commodities such as wheat".
    const int head = HasTag(i - 1, "{ADJECTIVE}") && !HasTag(i - 1, "{NOUN}") ? i - 2 : i - 1;
    const bool plural_head = HasTag(head, "{NOUN}") && HasTag(head, "{PLURAL}") && !IsVerb(head) &&
                             !HasTag(head, "{PROPER NOUN}");
    const bool example = IsArticle(i + 1) || HasTag(i + 1, "{PROPER NOUN}") ||
                         (core::HasFlag(i + 1, core::InitialCap) && GetTags(i + 1).empty()) ||
                         (HasTag(i + 1, "{NOUN}") && HasTag(i + 1, "{PLURAL}") && !IsVerb(i + 1));
    if (plural_head && example) {
      SetEnglish(i, "such as");
    }
  }
}

void SayWhatOneIs() {
  const int n = core::WordCount();
  for (int v = 1; v < n; ++v) {
    const bool ser = HasTag(v, "{SER}") || (IsVerb(v) && GetSpanish(v) == "ser");
    const int noun = v + 1;
    if (!ser || !HasTag(noun, "{NOUN}") || HasTag(noun, "{PLURAL}") ||
        HasTag(noun, "{PROPER NOUN}") || IsMassNoun(noun) || IsDay(noun) ||
        !TimeOfDayOrYear(noun).empty() || IsLanguageEnglish(GetEnglish(noun)) ||
        SpanishIsOneOf(noun,
                       {"hora",           "verdad",     "culpa",      "tiempo",      "cierto",
                        "mediodía"_cp437, "medianoche", "tarde",      "temprano",    "lo",
                        "menester",       "costumbre",  "primavera",  "otoño"_cp437, "invierno",
                        "verano",         "gratis",     "suficiente", "bastante",    "mentira"}) ||
        HasTag(noun + 1, "{NOUN}") || SpanishIsOneOf(noun + 1, {"de", "del"})) {
      continue;
    }
    const Text english = GetEnglish(noun);
    if (english.empty() || english.Find(' ') >= 0 || !(english[0] >= 'a' && english[0] <= 'z') ||
        !IsPersonNoun(noun)) {
      continue;  // "es agua", "fue puesto": no one's trade
    }
    // The noun goes behind its adjectives later, so the article stands on the first adjective.
    const int first = HasTag(noun + 1, "{ADJECTIVE}") ? noun + 1 : noun;
    SetEnglish(first, "a " + GetEnglish(first));
  }
}

void SayRelatives() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    // A relative after a comma adds to a noun phrase that is already known, and English says
    // it with "which" or "who", never "that": "la empresa, que crece" is "the company, which
    // grows". Names are mostly of persons there.
    if (i > 2 && SpanishIsOneOf(i, {"que"}) && SpanishIsOneOf(i - 1, {","}) &&
        core::EnglishView(i) == "that" && !IsVerb(i)) {
      int head = i - 2;
      if (HasTag(head, "{ADJECTIVE}") && !HasTag(head, "{NOUN}") && HasTag(head - 1, "{NOUN}")) {
        --head;
      }
      const bool name = HasTag(head, "{PROPER NOUN}") ||
                        (core::HasFlag(head, core::InitialCap) && GetEnglish(head).StartsWith("["));
      if (name || HasTag(head, "{NOUN}")) {
        SetEnglish(i, name || IsPersonNoun(head) ? Text("who") : Text("which"));
      }
      continue;
    }
    // ", lo que" says something of the whole clause before it: "subió el precio, lo que causó
    // problemas" is "which caused problems"; "todo lo que" is "all that".
    if (SpanishIsOneOf(i, {"lo que"}) && core::EnglishView(i) == "what") {
      if (SpanishIsOneOf(i - 1, {","})) {
        SetEnglish(i, "which");
      } else if (SpanishIsOneOf(i - 1, {"todo"}) && !HasTag(i - 1, "{PLURAL}") &&
                 GetEnglish(i - 1) == "all") {
        SetEnglish(i, "that");
      }
      continue;
    }
    if (!SpanishIsOneOf(i, {"quien", "quienes", "el que", "la que", "los que", "las que"}) ||
        GetEnglish(i) != "the one who") {
      continue;
    }
    // The dictionary gives "quienes" as "quien" in the plural.
    const bool plural = SpanishIsOneOf(i, {"quienes", "los que", "las que"}) ||
                        (SpanishIsOneOf(i, {"quien"}) && HasTag(i, "{PLURAL}"));
    // The noun it refers to, before the preposition and an aside's comma ("la nueva entrega,
    // a la que": "to which").
    // A name, also one the dictionaries lack ("Thomas J. Watson, quien").
    const auto is_name = [](int slot) {
      return HasTag(slot, "{PROPER NOUN}") ||
             (GetTags(slot).empty() && core::HasFlag(slot, core::InitialCap) &&
              GetEnglish(slot).StartsWith("["));
    };
    const int before = IsPreposition(i - 1) ? i - 2 : i - 1;
    const int noun =
        SpanishIsOneOf(before, {","}) && (HasTag(before - 1, "{NOUN}") ||
                                          HasTag(before - 1, "{ADJECTIVE}") || is_name(before - 1))
            ? before - 1
            : before;
    const bool name = is_name(noun);
    if (IsPreposition(i - 1) && (HasTag(noun, "{NOUN}") || HasTag(noun, "{ADJECTIVE}") || name)) {
      const bool person = (IsPersonNoun(noun) && !name) || SpanishIsOneOf(i, {"quien", "quienes"});
      SetEnglish(i, person ? Text("whom") : Text("which"));
    } else if (name && SpanishIsOneOf(i, {"quien", "quienes"})) {
      SetEnglish(i, "who");
    } else if (HasTag(noun, "{NOUN}") && !HasTag(noun, "{PROPER NOUN}")) {
      SetEnglish(i, IsPersonNoun(noun) || SpanishIsOneOf(i, {"quien", "quienes"}) ? Text("who")
                                                                                  : Text("which"));
    } else if (GetSpanish(i - 1) == "todo" && HasTag(i - 1, "{PLURAL}")) {
      SetEnglish(i - 1, "everyone");  // "todos los que": "everyone who"
      SetEnglish(i, "who");
      SetTags(i, "{PRONOUN}");  // one English word, no plural
    } else if (plural) {
      // "son los que": "are the ones who"
      SetEnglish(i, HasTag(i - 1, "{SER}") ? Text("the ones who") : Text("those who"));
      SetTags(i, "{PRONOUN}");
    }
  }
}

void SayInOnOrAt() {
  constexpr std::string_view kOn[] = {
      "mesa",     "pizarra",       "lista", "suelo",       "piso",         "playa",
      "tren",     "autobús"_cp437, "bus",   "avión"_cp437, "barco",        "televisión"_cp437,
      "radio",    "sofá"_cp437,    "pasto", "hierba",      "césped"_cp437, "página"_cp437,
      "mapa",     "tejado",        "techo", "estante",     "escritorio",   "teléfono"_cp437,
      "internet", "pantalla",      "isla",
  };
  constexpr std::string_view kAt[] = {
      "puerta",
      "cafetería"_cp437,
      "hotel",
      "aeropuerto",
      "estación"_cp437,
      "fiesta",
      "reunión"_cp437,
      "cima",
      "mostrador",
      "parada",
      "momento",
      "final",
      "principio",
      "boda",
      "concierto",
      "entrada",
      "fin",

      "semáforo"_cp437,
      "funeral",
      "cumpleaños"_cp437,
  };
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (GetSpanish(i) != "en" || GetEnglish(i) != "in/at/on" || !IsDeterminer(i + 1)) {
      continue;
    }
    const int noun = HasTag(i + 2, "{ADJECTIVE}") && HasTag(i + 3, "{NOUN}") ? i + 3 : i + 2;
    const Text word = core::LowerCase(GetSpanish(noun));
    for (std::string_view on : kOn) {
      if (word == on) {
        SetEnglish(i, "on");
      }
    }
    for (std::string_view at : kAt) {
      if (word == at) {
        SetEnglish(i, "at");
      }
    }
  }
}

void KeepTheOfNames() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (!HasTag(i, "{PROPER NOUN}") || !GetEnglish(i).StartsWith("the ")) {
      continue;
    }
    core::SetFlag(i, core::InitialCap, false);  // the sentence's first word gets its capital anyway
    if (IsArticle(i - 1)) {
      SetEnglish(i - 1, Text());  // "los Estados Unidos"
    }
  }
}

void SayWhoseBodyParts() {
  const int n = core::WordCount();
  for (int i = 2; i <= n; ++i) {
    const int v = i - 1;
    if (!IsArticle(i) || !IsVerb(v) || HasTag(v, "{SER}") || HasTag(v, "{ESTAR}") ||
        !IsBodyOrClothes(i + 1) || SpanishIsOneOf(i + 2, {"de", "del"})) {
      continue;
    }
    if (const std::string_view owner = OwnerOf(v); !owner.empty()) {
      SetEnglish(i, Text(owner));
    }
  }
}

void SayTimesOfDay() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    const bool one = GetSpanish(i + 1) == "una" || GetSpanish(i + 1).StartsWith("una ");
    if (!SpanishIsOneOf(i, {"la", "las"}) || !IsArticle(i) || !IsHour(i + 1) ||
        (GetSpanish(i) == "la") != one ||
        (!HourTakesFraction(i + 1) && (HasTag(i + 2, "{NOUN}") || HasTag(i + 2, "{ADJECTIVE}")))) {
      continue;  // "las dos empresas" counts
    }
    SetEnglish(i, Text());
    if (const Text hour = GetSpanish(i + 1); hour[0] >= '0' && hour[0] <= '9') {
      SetEnglish(i + 1, hour);  // "2.30" is no decimal number
    }
    if (GetSpanish(i + 1) == "una") {
      SetEnglish(i + 1, "one");
    }
    if (HourTakesFraction(i + 1)) {
      Text hour = GetEnglish(i + 1);
      if (hour.EndsWith(" and")) {
        hour = hour.Substr(0, hour.size() - 4);
      }
      const bool half = GetSpanish(i + 2) != "cuarto";
      SetEnglish(i + 1, Text(half ? "half past " : "a quarter past ") + hour);
      SetEnglish(i + 2, Text());
    }
    if (GetSpanish(i - 1) == "a") {
      SetEnglish(i - 1, "at");
    }
    const int after = AfterHour(i + 1);
    if (GetSpanish(after) == "de" && SpanishIsOneOf(after + 1, {"la"})) {
      for (const PartOfDay& part : kPartsOfDay) {
        if (GetSpanish(after + 2) == part.spanish) {
          SetEnglish(after, Text(part.preposition));
          SetEnglish(after + 1, Text(part.article));
          SetEnglish(after + 2, Text(part.noun));
          SetTags(after + 2, "{NOUN}");  // "tarde" is no adverb "late" here
        }
      }
    }
  }
}

void SayQuantities() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    const Text word = core::LowerCase(GetSpanish(i));
    const bool noun_after_de =
        GetSpanish(i + 1) == "de" && (HasTag(i + 2, "{NOUN}") || HasTag(i + 2, "{ADJECTIVE}"));
    if (word == "un poco") {
      SetEnglish(i, "a little");  // "un poco cansado": "a little tired"
      if (noun_after_de) {
        SetEnglish(i + 1, Text());
      }
    } else if (word == "algo" && noun_after_de && !HasTag(i + 2, "{ADJECTIVE}")) {
      SetEnglish(i, "some");
      SetEnglish(i + 1, Text());
    } else if (word == "nada" && noun_after_de && !HasTag(i + 2, "{ADJECTIVE}") && !IsVerb(i)) {
      // The negative-word pass has said whether the clause was negated already.
      SetEnglish(i, GetEnglish(i) == "anything" ? Text("any") : Text("no"));
      SetEnglish(i + 1, Text());
    } else if ((word == "más de"_cp437 || word == "menos de") && !IsHour(i + 1) &&
               !HasTag(i + 1, "{NUMBER}") && HasTag(i + 1, "{NOUN}")) {
      SetEnglish(i, word == "más de"_cp437 ? Text("more") : Text("less"));
    }
  }
}

void SayMost() {
  const int n = core::WordCount();
  for (int i = 1; i + 3 <= n; ++i) {
    const int noun = i + 1;
    const int de = i + 2;
    if (!SpanishIsOneOf(noun, {"mayoría"_cp437}) || !IsArticle(i) || HasTag(noun, "{PLURAL}") ||
        !SpanishIsOneOf(de, {"de"})) {
      continue;
    }
    const bool determiner_and_plural = SpanishIsOneOf(de + 1, {"los", "las"}) &&
                                       HasTag(de + 2, "{NOUN}") && HasTag(de + 2, "{PLURAL}");
    if (!determiner_and_plural) {
      continue;
    }
    SetEnglish(i, Text());
    SetEnglish(noun, "most");
    SetEnglish(de, "of");
  }
}

void DropArticlesEnglishLacks() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (IsLanguageEnglish(GetEnglish(i)) && (HasTag(i, "{NOUN}") || HasTag(i, "{ADJECTIVE}"))) {
      SetEnglish(i, CapitaliseFirst(GetEnglish(i)));
    }
  }
  for (int i = 1; i <= n; ++i) {
    if (!IsArticle(i)) {
      continue;
    }
    const int noun = i + 1;
    if (IsDay(noun)) {
      if (IsPreposition(i - 1) || IsVerb(noun + 1)) {
        SetEnglish(i, Text());
      } else if (SpanishIsOneOf(noun + 1, {"pasado"})) {
        SetEnglish(i, Text());
        SetEnglish(noun + 1, "last");
      } else if (SpanishIsOneOf(noun + 1, {"próximo"_cp437, "que viene"})) {
        SetEnglish(i, Text());
        SetEnglish(noun + 1, "next");
      } else {
        SetEnglish(i, "on");
      }
    } else if (SpanishIsOneOf(noun, {"desayuno", "almuerzo", "cena"}) ||
               (IsLanguageEnglish(GetEnglish(noun)) && HasTag(noun, "{NOUN}"))) {
      SetEnglish(i, Text());
    }
  }
  for (int i = 1; i <= n; ++i) {
    const bool en = GetSpanish(i) == "en";
    const bool a = GetSpanish(i) == "a" || GetSpanish(i) == "al";
    if (!en && !a) {
      continue;
    }
    const bool article = GetSpanish(i) == "al" || IsArticle(i + 1);
    const int noun = GetSpanish(i) == "al" ? i + 1 : article ? i + 2 : i + 1;
    if (HasTag(noun, "{PLURAL}") || IsAdjectiveFollowing(noun)) {
      continue;  // "en las escuelas", "en la escuela nueva" are particular ones
    }
    for (const Place& place : kPlaces) {
      if (GetSpanish(noun) == place.spanish && (place.with_article || !article)) {
        SetEnglish(i, Text(en ? place.in : place.to));
        if (article && GetSpanish(i) != "al") {
          SetEnglish(i + 1, Text());
        }
        SetEnglish(noun, Text(place.english));
      }
    }
  }
}

void DropPersonalA() {
  const int n = core::WordCount();
  for (int a = 2; a <= n; ++a) {
    const bool al = GetSpanish(a) == "al";
    if (IsPersonalA(a)) {
      SetEnglish(a, al ? Text("the") : Text());
      continue;
    }
    if (!(GetSpanish(a) == "a" && HasTag(a, "{PREPOSITION}")) && !al) {
      continue;
    }
    const bool noun_phrase =
        HasTag(a + 1, "{PROPER NOUN}") || HasTag(a + 1, "{NOUN}") || IsDeterminer(a + 1);
    if (!noun_phrase || HasTag(a + 1, core::kInfinitiveTag)) {
      continue;
    }
    const bool jugar = IsVerb(a - 1) && SpanishIsOneOf(a - 1, {"jugar"});
    const Text before = " " + core::LowerCase(GetSpanish(a - 1));
    if ((before.EndsWith(" vez") || before.EndsWith(" veces")) &&
        SpanishIsOneOf(al ? a + 1 : a + 2, {"día"_cp437, "mes", "año"_cp437, "semana"})) {
      // "tres veces al día": "three times a day"
      SetEnglish(a, "a");
      if (!al) {
        SetEnglish(a + 1, Text());
      }
    } else if (jugar || (IsVerb(a - 1) && IsTransitiveInEnglish(a - 1))) {
      // "jugar al tenis": "play tennis"; "contestó a la pregunta": "answered the question"
      SetEnglish(a, al && !jugar ? Text("the") : Text());
    }
  }
}

void ChooseNegativeWords() {
  const int n = core::WordCount();
  bool negated = false;
  for (int i = 1; i <= n; ++i) {
    if (EndsClause(i)) {
      negated = false;
      continue;
    }
    const bool verb = IsVerb(i);  // "nada" is also a form of "nadar"
    if (!verb && (SpanishIsOneOf(i, {"sin", "ni"}) || HasWordNo(i))) {
      negated = true;
      continue;
    }
    const bool any = negated || AfterComparison(i);
    if (const NegativeWord* row = NegativeWordAt(i); row != nullptr && !verb) {
      SetEnglish(i, Text(any ? row->after_negation : row->alone));
      negated = true;
    } else if (IsNinguno(i) && !verb) {
      const bool before_noun = HasTag(i + 1, "{NOUN}") || HasTag(i + 1, "{ADJECTIVE}");
      SetEnglish(i, Text(any ? "any" : before_noun ? "no" : "none"));
      negated = true;
    }
  }
}

void PutNamedOwnersFirst() {
  const int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    const bool contracted = SpanishIsOneOf(i, {"del", "al"}) && GetEnglish(i).EndsWith(" the");
    if (!IsArticle(i) && !contracted) {
      continue;
    }
    int de = i + 1;
    bool noun = false;
    while (HasTag(de, "{NOUN}") || HasTag(de, "{ADJECTIVE}")) {
      noun = noun || HasTag(de, "{NOUN}");
      if (IsPlaceNoun(de)) {
        noun = false;
        break;
      }
      ++de;
    }
    if (!noun) {
      continue;
    }
    // The owner: a name ("de Tom"), or one person with a determiner ("de mi padre", "del
    // profesor"); a plural would need its English plural here.
    int last = -1;
    Text owner;
    if (GetSpanish(de) == "de" && HasTag(de + 1, "{PROPER NOUN}")) {
      last = de + 1;
      while (HasTag(last + 1, "{PROPER NOUN}")) {
        ++last;
      }
    } else if (GetSpanish(de) == "de" && IsDeterminer(de + 1) && IsSinglePerson(de + 2)) {
      last = de + 2;
    } else if (GetSpanish(de) == "del" && IsSinglePerson(de + 1)) {
      last = de + 1;
      owner = "the";
    }
    // A name read together with the "de" after it ("María de" of "el nombre de María de la
    // lista") ends there, unless a name follows ("San Nicolás de los Garza").
    const bool glued_de = last > 0 && core::LowerCase(GetSpanish(last)).EndsWith(" de");
    // A name that ends a sentence ("Mölln.") takes no "'s" after its period.
    if ((glued_de && HasTag(last + 2, "{PROPER NOUN}")) || GetEnglish(last).EndsWith(".")) {
      continue;
    }
    // "de Tom y Mary", "del padre de Tom", "del señor Englund", "de Desarrollo Social
    // municipal": the owner goes on, and English says "of".
    if (last < 0 || HasTag(last + 1, "{NOUN}") || HasTag(last + 1, "{PROPER NOUN}") ||
        HasTag(last + 1, "{ADJECTIVE}") || (IsDeterminer(last + 1) && !glued_de) ||
        SpanishIsOneOf(last + 1, {"de", "del", "y", "e"})) {
      continue;
    }
    for (int k = de + 1; k <= last; ++k) {
      Text name = GetEnglish(k);
      if (k == last && glued_de && name.EndsWith(" de")) {
        name = name.Substr(0, name.size() - 3);
      }
      owner += (owner.empty() ? "" : " ") + name;
      SetEnglish(k, Text());
      SetTags(k, "{INTERNAL}");
    }
    owner += owner.EndsWith("s") ? "'" : "'s";
    if (contracted) {  // "del acento de Mary": "of Mary's accent"
      const Text english = GetEnglish(i);
      owner = english.Substr(0, english.size() - 3) + owner;
    }
    SetEnglish(i, owner);
    SetEnglish(de, Text());
    SetTags(de, "{INTERNAL}{PREPOSITION}");
  }
}

void PutNeverIntoTheVerbPhrase() {
  const int n = core::WordCount();
  for (int i = 1; i < n; ++i) {
    const int v = i + 1;
    // A rendered verb phrase: the builder left its Spanish and no tags.
    if (GetEnglish(i) != "never" || !SpanishIsOneOf(i, {"nunca", "jamás"_cp437}) ||
        !GetTags(v).empty() || GetSpanish(v).empty()) {
      continue;
    }
    std::vector<Text> words = WordsOf(GetEnglish(v));
    size_t at = 0;
    if (at < words.size() && IsSubjectWord(words[at])) {
      // "Tom nunca dijo": the adverb kept the builder from seeing the noun as the subject, so
      // its third-person pronoun goes, as it would have without the adverb.
      const bool noun_before = HasTag(i - 1, "{NOUN}") || HasTag(i - 1, "{PROPER NOUN}");
      if (noun_before && IsThirdPersonWord(words[at]) && words.size() > 1) {
        words.erase(words.begin());
      } else {
        ++at;
      }
    }
    if (at < words.size() && IsAuxiliaryBeforeAdverb(words[at]) &&
        (at + 1 < words.size() || IsBeWord(words[at]))) {
      ++at;  // "will never forget", "is never happy"
    }
    if (at == 0 && words.size() == WordsOf(GetEnglish(v)).size()) {
      continue;  // nothing to go behind: "never" stays before the phrase
    }
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), Text("never"));
    Text phrase;
    for (size_t k = 0; k < words.size(); ++k) {
      phrase += words[k];
      phrase += k + 1 < words.size() ? " " : "";
    }
    SetEnglish(v, phrase);
    SetEnglish(i, Text());
    SetTags(i, "{INTERNAL}");  // a recognised word without English: dropped in the output
  }
}

// A noun that measures, holds or counts what follows keeps "of" in English
// ("una taza de café" is "a cup of coffee", not a kind of cup), where the literal rule makes a
// compound ("casa de madera", "wood house"). Known by its English, whose first reading counts.
bool MeasuresWhatFollows(int i) {
  constexpr std::string_view kMeasures[] = {
      "cup",   "glass",    "bottle",  "spoonful", "teaspoon", "tablespoon", "plate",    "bowl",
      "pair",  "piece",    "slice",   "bit",      "drop",     "box",        "bag",      "packet",
      "jar",   "pot",      "basket",  "bucket",   "sack",     "kilo",       "gram",     "litre",
      "liter", "metre",    "meter",   "pound",    "ton",      "dozen",      "group",    "crowd",
      "flock", "herd",     "bunch",   "lot",      "number",   "kind",       "sort",     "type",
      "part",  "half",     "quarter", "rest",     "majority", "couple",     "series",   "list",
      "set",   "sheet",    "loaf",    "bar",      "handful",  "amount",     "quantity", "cloud",
      "spoon", "mouthful", "can",     "tin",      "jug",      "pile",       "heap",     "stack",
      "row",   "line",     "team",    "pack",     "gallon",   "ounce",      "inch",     "foot",
      "mile",  "hour",     "minute",  "year",     "month",    "week",       "day",      "century",
  };
  std::string_view english = core::EnglishView(i);
  english = english.substr(0, english.find('/'));
  return std::find(std::begin(kMeasures), std::end(kMeasures), english) != std::end(kMeasures);
}

void AgreeVerbsWithCountedPlurals() {
  const int n = core::WordCount();
  for (int i = 1; i + 3 <= n; ++i) {
    const bool quantity = SpanishIsOneOf(i, {"mayoría"_cp437, "por ciento"}) ||
                          IsPercentToken(core::SpanishView(i)) ||
                          (HasTag(i, "{NUMBER}") && GetEnglish(i).EndsWith(" percent"));
    if (!quantity || !SpanishIsOneOf(i + 1, {"de"})) {
      continue;
    }
    int noun = i + 2;
    if (IsDeterminer(noun)) {
      ++noun;
    }
    const bool plural_noun = HasTag(noun, "{NOUN}") && HasTag(noun, "{PLURAL}");
    if (!plural_noun && !SpanishIsOneOf(noun, {"ellos", "ellas"})) {
      continue;
    }
    int verb = noun + 1;
    // the adjectives of the noun, no more than two
    while (verb <= noun + 2 && HasTag(verb, "{ADJECTIVE}") && !IsVerb(verb)) {
      ++verb;
    }
    if (!IsVerb(verb)) {
      continue;
    }
    constexpr std::string_view kThird = "{THIRD PERSON}";
    const Text tags = GetTags(verb);
    const int third = tags.Find(kThird);
    if (third < 0) {
      continue;
    }
    SetTags(verb, tags.Substr(0, third) + "{SIXTH PERSON}" +
                      tags.Substr(third + static_cast<int>(kThird.size())));
  }
}

void SayAnBeforeNumbers() {
  const int n = core::WordCount();
  for (int i = 1; i < n; ++i) {
    if (GetEnglish(i) != "a" && GetEnglish(i) != "A") {
      continue;
    }
    const Text next = GetEnglish(i + 1);
    // The whole part of the number, as English writes it ("11,500.5": 11500).
    Text digits;
    for (int k = 0; k < next.size() && next[k] != '.'; ++k) {
      if (next[k] >= '0' && next[k] <= '9') {
        digits += next[k];
      } else if (next[k] != ',') {
        break;
      }
    }
    if (digits.empty()) {
      continue;
    }
    // "eight...", "eighty...", "eight hundred..."; "eleven", "eighteen" and their thousands and
    // millions, whose first group has two digits.
    const bool vowel = digits[0] == '8' || (digits.size() % 3 == 2 &&
                                            (digits.StartsWith("11") || digits.StartsWith("18")));
    if (vowel) {
      SetEnglish(i, "an");  // lower case as the output phase writes it
    }
  }
}

void PutNamedSpeakersFirst() {
  const int n = core::WordCount();
  for (int v = 2; v < n; ++v) {
    const bool after_comma =
        SpanishIsOneOf(v - 1, {","}) ||
        (v > 2 && SpanishIsOneOf(v - 1, {"\"", "»"_cp437}) && SpanishIsOneOf(v - 2, {","}));
    const Text verb = core::Trim(GetEnglish(v));  // a verb phrase keeps blanks after its words
    if (!after_comma || verb.empty() || verb.Find(' ') >= 0 ||
        !SpanishIsOneOf(
            v, {"decir", "dijo", "dijeron", "explicar", "añadir"_cp437, "afirmar", "asegurar",
                "declarar", "señalar"_cp437, "comentar", "indicar", "agregar", "subrayar"})) {
      continue;
    }
    // The name, up to three words, and the end of the sentence right after it.
    int last = v;
    while (last < n && last - v < 3 &&
           (HasTag(last + 1, "{PROPER NOUN}") ||
            (core::HasFlag(last + 1, core::InitialCap) && GetEnglish(last + 1).StartsWith("[")))) {
      ++last;
    }
    if (last == v || !(last == n || SpanishIsOneOf(last + 1, {".", "!", "?"}))) {
      continue;
    }
    core::MoveSlot(v, last);
  }
}

}  // namespace generate
