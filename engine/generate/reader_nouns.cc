#include "engine/generate/reader_nouns.h"

#include <initializer_list>
#include <string_view>

#include "engine/core/sentence.h"
#include "engine/core/text.h"

namespace generate {
namespace {

using core::Contains;
using core::GetEnglish;
using core::GetSpanish;
using core::GetTags;
using core::SetEnglish;
using core::Text;

bool HasTag(int i, std::string_view tag) {
  return Contains(tag, GetTags(i).view());
}

bool IsOneOf(const Text& word, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (word == w) {
      return true;
    }
  }
  return false;
}

bool SpanishIsOneOf(int i, std::initializer_list<std::string_view> words) {
  return IsOneOf(core::LowerCase(GetSpanish(i)), words);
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
  if (HasTag(verb, "{IR}") || HasTag(verb, "{SER}") || HasTag(verb, "{ESTAR}") ||
      HasTag(verb, "{HABER}")) {
    return true;
  }
  Text infinitive = core::LowerCase(GetSpanish(verb));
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
       "pagar", "mostrar",
       "ense\xA4"
       "ar",
       "presentar", "dedicar", "robar", "comprar", "pedir", "quitar",
       // saying
       "decir", "hablar", "contar", "explicar", "escribir", "responder", "contestar", "mentir",
       "gritar", "sonre\xA1r", "disparar", "escuchar", "telefonear", "agradecer",
       // the one affected
       "gustar", "encantar", "importar", "pasar", "ocurrir", "suceder", "parecer", "pertenecer",
       "faltar", "doler", "tocar", "corresponder", "interesar", "sorprender", "molestar",
       // their "a" is the way to something, also before persons
       "acostumbrar", "exiliar", "reportar", "denunciar", "nadar", "unir"});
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

// Nouns for persons, by their English (the chosen English, before any plural is formed).
bool IsPersonNoun(int i) {
  Text english = core::LowerCase(GetEnglish(i));
  if (const int slash = english.Find('/'); slash >= 0) {
    english = english.Substr(0, slash);
  }
  return IsOneOf(
      english,
      {"person",        "people",      "man",        "woman",      "boy",          "girl",
       "child",         "kid",         "baby",       "mother",     "father",       "mum",
       "mom",           "dad",         "daddy",      "mummy",      "mommy",        "parent",
       "brother",       "sister",      "son",        "daughter",   "husband",      "wife",
       "grandfather",   "grandmother", "grandpa",    "grandma",    "grandparent",  "grandson",
       "granddaughter", "uncle",       "aunt",       "cousin",     "nephew",       "niece",
       "friend",        "boyfriend",   "girlfriend", "fiance",     "neighbour",    "neighbor",
       "teacher",       "doctor",      "nurse",      "boss",       "king",         "queen",
       "prince",        "princess",    "president",  "soldier",    "prisoner",     "thief",
       "policeman",     "officer",     "customer",   "client",     "guest",        "student",
       "pupil",         "family",      "lady",       "gentleman",  "guy",          "enemy",
       "stranger",      "driver",      "singer",     "actor",      "actress",      "player",
       "leader",        "worker",      "employee",   "colleague",  "partner",      "elderly",
       "old man",       "old woman",   "young man",  "youngster",  "teenager",     "victim",
       "patient",       "witness",     "suspect",    "murderer",   "criminal",     "lawyer",
       "judge",         "priest",      "god",        "wife",       "bride",        "groom",
       "dog",           "cat",         "pet",        "companion",  "classmate",    "roommate",
       "owner",         "master",      "servant",    "minister",   "commissioner", "girl",
       "fan",           "audience",    "public",     "crowd",      "population",   "citizen",
       "passenger",     "pedestrian",  "tourist",    "visitor",    "writer",       "author",
       "artist",        "musician",    "dentist",    "journalist", "scientist",    "chief",
       "mayor",         "emperor",     "baby",       "twin",       "relative",     "folk",
       "crow",          "bird",        "horse",      "animal",     "spider",       "chicken"});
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
  return HasTag(noun, "{NOUN}") && IsPersonNoun(noun);
}

// The rule's own slots: "a" (or "al") at a, after the verb at a - 1.
bool IsPersonalA(int a) {
  const Text word = GetSpanish(a);
  const bool preposition = word == "al" || (word == "a" && HasTag(a, "{PREPOSITION}"));
  if (!preposition || !IsVerb(a - 1) || KeepsTo(a - 1) || HasObjectClitic(a - 1)) {
    return false;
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
    {"nadie", "anybody", "nobody"}, {"nada", "anything", "nothing"},  {"nunca", "ever", "never"},
    {"jam\xA0s", "ever", "never"},  {"tampoco", "either", "neither"},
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
  return SpanishIsOneOf(i, {"ninguno", "ninguna", "ning\xA3n", "ningunos", "ningunas"});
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
         IsOneOf(before.Substr(0, blank), {"m\xA0s", "menos", "mejor", "peor", "antes", "mayor",
                                           "menor", "nunca", "jam\xA0s"});
}

}  // namespace

void DropPersonalA() {
  const int n = core::WordCount();
  for (int a = 2; a <= n; ++a) {
    if (!IsPersonalA(a)) {
      continue;
    }
    SetEnglish(a, GetSpanish(a) == "al" ? Text("the") : Text());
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

void ApplyNounRulesBeforeVerbPhrases() {
  DropPersonalA();
  ChooseNegativeWords();
}

}  // namespace generate
