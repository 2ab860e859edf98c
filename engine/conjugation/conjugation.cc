#include "engine/conjugation/conjugation.h"

#include <string_view>

#include "engine/core/cp437_literal.h"
#include "engine/core/letters.h"

namespace conjugation {
namespace {

using core::Cp437Word;
using Ending = Cp437Word<7>;

// Code page 437 bytes of the letters the rules test.
using core::kAAcute;
using core::kEAcute;
using core::kIAcute;
using core::kOAcute;
using core::kUAcute;

// The regular endings by tense code 1 to 12 (rows), person 1 to 6 and conjugation class
// (-ar, -er, -ir). "-" marks a form Spanish does not have.
// clang-format off
constexpr Ending kRegularEndings[12][6][3] = {
    {{"o", "o", "o"}, {"as", "es", "es"}, {"a", "e", "e"},
     {"amos", "emos", "imos"}, {"áis", "éis", "ís"}, {"an", "en", "en"}},
    {{"aba", "ía", "ía"}, {"abas", "ías", "ías"}, {"aba", "ía", "ía"},
     {"ábamos", "íamos", "íamos"}, {"abais", "íais", "íais"}, {"aban", "ían", "ían"}},
    {{"é", "í", "í"}, {"aste", "iste", "iste"}, {"ó", "ió", "ió"},
     {"amos", "imos", "imos"}, {"asteis", "isteis", "isteis"}, {"aron", "ieron", "ieron"}},
    {{"aré", "eré", "iré"}, {"arás", "erás", "irás"}, {"ará", "erá", "irá"},
     {"aremos", "eremos", "iremos"}, {"aréis", "eréis", "iréis"}, {"arán", "erán", "irán"}},
    {{"aría", "ería", "iría"}, {"arías", "erías", "irías"}, {"aría", "ería", "iría"},
     {"aríamos", "eríamos", "iríamos"}, {"aríais", "eríais", "iríais"},
     {"arían", "erían", "irían"}},
    {{"e", "a", "a"}, {"es", "as", "as"}, {"e", "a", "a"},
     {"emos", "amos", "amos"}, {"éis", "áis", "áis"}, {"en", "an", "an"}},
    {{"ara", "iera", "iera"}, {"aras", "ieras", "ieras"}, {"ara", "iera", "iera"},
     {"áramos", "iéramos", "iéramos"}, {"arais", "ierais", "ierais"},
     {"aran", "ieran", "ieran"}},
    {{"ase", "iese", "iese"}, {"ases", "ieses", "ieses"}, {"ase", "iese", "iese"},
     {"ásemos", "iésemos", "iésemos"}, {"aseis", "ieseis", "ieseis"},
     {"asen", "iesen", "iesen"}},
    {{"-", "-", "-"}, {"a", "e", "e"}, {"e", "a", "a"},
     {"emos", "amos", "amos"}, {"ad", "ed", "id"}, {"en", "an", "an"}},
    {{"-", "-", "-"}, {"es", "as", "as"}, {"e", "a", "a"},
     {"emos", "amos", "amos"}, {"éis", "áis", "áis"}, {"en", "an", "an"}},
    {{"ando", "iendo", "iendo"}, {"ando", "iendo", "iendo"}, {"ando", "iendo", "iendo"},
     {"ando", "iendo", "iendo"}, {"ando", "iendo", "iendo"}, {"ando", "iendo", "iendo"}},
    {{"ado", "ido", "ido"}, {"ado", "ido", "ido"}, {"ado", "ido", "ido"},
     {"ado", "ido", "ido"}, {"ado", "ido", "ido"}, {"ado", "ido", "ido"}},
};

// What replaces the preterit's "-ron" in the imperfect subjunctive, by person.
constexpr std::string_view kRaSuffixes[6] = {"ra", "ras", "ra", "ramos", "rais", "ran"};
constexpr std::string_view kSeSuffixes[6] = {"se", "ses", "se", "semos", "seis", "sen"};

// The only verbs whose tú imperative is not their third person singular present. Searched by
// exact infinitive, so a compound verb (componer, deshacer) takes the regular rule; proponer
// is the one compound listed.
struct OwnImperative {
  Cp437Word<10> infinitive;
  Cp437Word<10> form;
};
constexpr OwnImperative kOwnImperatives[] = {
    {"dar", "da"},     {"decir", "di"},   {"estar", "está"},     {"haber", "he"},
    {"hacer", "haz"},  {"ir", "ve"},      {"poner", "pon"},      {"proponer", "propón"},
    {"salir", "sal"},  {"ser", "sé"},     {"tener", "ten"},      {"venir", "ven"},
    {"ver", "ve"},     {"yacer", "yaz"},
};

// Model 80: the past participle by the infinitive's ending; the first that fits wins.
struct ParticipleRule {
  Cp437Word<7> ending;
  int cut;  // letters taken off the infinitive
  Cp437Word<5> tail;
};
constexpr ParticipleRule kParticipleRules[] = {
    {"abrir", 3, "ierto"}, {"cubrir", 3, "ierto"}, {"scribir", 3, "to"},
    {"freír", 3, "ito"},   {"primir", 4, "eso"},   {"romper", 4, "to"},
};
// clang-format on

constexpr int kModelRegular = 1;
constexpr int kModelGarantir = 38;  // defective: no tú imperative
constexpr int kModelRegularButParticiple = 80;

// 1 for -ar, 2 for -er, 3 for -ir (the accented á, é, í as in reír, oír count alike); 0 when the
// verb is no infinitive.
int ConjugationClass(const Text& verb) {
  if (verb.size() < 2 || verb.back() != 'r') {
    return 0;
  }
  switch (verb[verb.size() - 2]) {
    case 'a':
    case kAAcute:
      return 1;
    case 'e':
    case kEAcute:
      return 2;
    case 'i':
    case kIAcute:
      return 3;
    default:
      return 0;
  }
}

unsigned char Accented(unsigned char c) {
  switch (c) {
    case 'a':
      return kAAcute;
    case 'e':
      return kEAcute;
    case 'i':
      return kIAcute;
    case 'o':
      return kOAcute;
    case 'u':
      return kUAcute;
    default:
      return c;
  }
}

// The tails of `mr` from 0-based `i` and of `mf` from `j` differ in their first character; finds
// the smallest k, and for it the smallest l, at which the tails from i + k and j + l are equal
// and not empty. Two tails can only be equal when they are equally long, so for each k only one
// l needs comparing. Without a meeting point both remainders are the difference.
void FindMeetingPoint(const Text& mr, int i, const Text& mf, int j, int* k, int* l) {
  const std::string_view regular = mr.view();
  const std::string_view irregular = mf.view();
  const int mr_rest = mr.size() - i;
  const int mf_rest = mf.size() - j;
  for (int kk = 0; kk < mr_rest; ++kk) {
    const int ll = mf_rest - (mr_rest - kk);
    if (ll >= 0 && ll < mf_rest && regular.substr(i + kk) == irregular.substr(j + ll)) {
      *k = kk;
      *l = ll;
      return;
    }
  }
  *k = mr_rest;
  *l = mf_rest;
}

// Number of occurrences of `part` in `text`, counted from the end without overlaps.
int CountFromEnd(Text text, std::string_view part) {
  int count = 0;
  for (int at = text.FindLast(part); at >= 0; at = text.FindLast(part)) {
    ++count;
    text.Truncate(at);
  }
  return count;
}

// Replaces in `r` the `count`-th occurrence of `a` from the end (cutting the text before each
// later one) by `b`; nothing when there is none.
void ReplaceFromEnd(Text& r, const Text& a, const Text& b, int count) {
  Text h = r;
  for (int n = 1; n < count; ++n) {
    const int at = h.FindLast(a.view());
    if (at >= 0) {
      h.Truncate(at);
    }
  }
  const int at = h.FindLast(a.view());
  if (at >= 0) {
    r = r.Substr(0, at) + b + r.Substr(at + a.size());
  }
}

Text Single(unsigned char c) {
  return Text(std::string_view(reinterpret_cast<char*>(&c), 1));
}

// The verb as the rules conjugate it: one "se" or "le" taken off, and it must then be an -ar,
// -er or -ir infinitive. Empty when it is not.
Text CheckedInfinitive(const Text& infinitive) {
  Text verb = infinitive;
  if (verb.size() < 2) {
    return Text();
  }
  if (verb.EndsWith("se") || verb.EndsWith("le")) {
    verb.Truncate(verb.size() - 2);
  }
  return ConjugationClass(verb) == 0 ? Text() : verb;
}

Text ImperfectSubjunctive(int model, int tense, int person, const Text& verb) {
  Text form = ConjugateVerb(model, kPreterit, 6, verb);
  if (form.empty() || !form.EndsWith("ron")) {
    return form;
  }
  form.Truncate(form.size() - 3);
  form += tense == kImperfectSubjunctiveRa ? kRaSuffixes[person - 1] : kSeSuffixes[person - 1];
  if (person == 4) {
    // The vowel before "ramos"/"semos" carries the stress: pudiéramos, fuésemos.
    const int vowel = form.size() - 6;
    if (vowel >= 0) {
      form[vowel] = Accented(form[vowel]);
    }
  }
  return form;
}

Text AffirmativeImperative(int model, int person, const Text& verb) {
  if (person == 2) {
    if (model == kModelGarantir) {
      return Text("-");
    }
    for (const OwnImperative& own : kOwnImperatives) {
      if (verb == own.infinitive.view()) {
        return Text(own.form.view());
      }
    }
  }
  if (person == 4 && verb == "ir") {
    return Text("vamos");
  }
  switch (person) {
    case 1:
      return Text("-");
    case 2:
      return ConjugateVerb(model, kPresent, 3, verb);
    case 5:
      return verb.Substr(0, verb.size() - 1) + "d";
    default:
      return ConjugateVerb(model, kPresentSubjunctive, person, verb);
  }
}

Text IrregularParticiple(const Text& verb) {
  for (const ParticipleRule& rule : kParticipleRules) {
    if (verb.EndsWith(rule.ending.view())) {
      return verb.Substr(0, verb.size() - rule.cut) + rule.tail.view();
    }
  }
  return Text();
}

}  // namespace

Text RegularForm(int tense, int person, const Text& verb) {
  const int conjugation_class = ConjugationClass(verb);
  if (conjugation_class == 0 || tense < 1 || tense > 12 || person < 1 || person > 6) {
    return Text();
  }
  const std::string_view ending =
      kRegularEndings[tense - 1][person - 1][conjugation_class - 1].view();
  if (ending == "-") {
    return Text("-");
  }
  return verb.Substr(0, verb.size() - 2) + ending;
}

Text DeriveForm(int model, int tense, int person, const Text& verb) {
  const Text mi = ModelForm(model, tense, 0);
  if (mi.empty()) {
    return Text();
  }
  const Text mf = ModelForm(model, tense, person);
  if (mf.empty() || mf == "-") {
    return mf;
  }
  if (verb == mi) {
    return mf;
  }
  const Text mr = RegularForm(tense, person, mi);
  Text r = RegularForm(tense, person, verb);
  if (mr == mf) {
    return r;
  }

  // Positions are 0-based here; the comments speak of "the character before" and so on.
  int i = 0;
  int j = 0;
  while (i < mr.size() && j < mf.size()) {
    if (mr[i] == mf[j]) {
      ++i;
      ++j;
      continue;
    }
    int k = 0;
    int l = 0;
    FindMeetingPoint(mr, i, mf, j, &k, &l);
    Text a = mr.Substr(i, k);  // what the regular form has here
    Text b = mf.Substr(j, l);  // what the model's form has instead

    // A vowel change that runs into a consonant change (forzar: "orz" -> "uerc") is split, so
    // the "o" -> "ue" lands on the verb's own stressed vowel and the consonant change is found
    // as a difference of its own.
    if (a.size() >= 2 && b.size() >= 3 && a[0] == 'o' && !core::IsSpanishVowel(a[1]) &&
        b[0] == 'u' && b[1] == 'e' && !core::IsSpanishVowel(b[2])) {
      a = "o";
      b = "ue";
    }
    int da = a.size();
    int db = b.size();

    // An insertion has no place of its own to find in the verb's form; it is tied to the
    // character beside it instead.
    if (a.empty()) {
      if (b == "z" && mr[i] == 'c') {  // conocer: conoco -> conozco
        a = "c";
        b = "zc";
        ++da;
        ++db;
      } else if (i > 0 && j > 0 && core::IsSpanishVowel(mr[i - 1])) {  // caer: cao -> caigo
        a = Single(mr[i - 1]);
        b = Single(mf[j - 1]) + b;
      } else if (j + 1 < mf.size() && core::IsSpanishVowel(mr[i])) {  // poner: pono -> pongo
        a = Single(mr[i]);
        b = b + Single(mr[i]);
        ++da;
        ++db;
      }
    }

    if (!a.empty()) {
      // The change goes to the occurrence of A that lies as far from the end of the verb's
      // form as the changed place lies from the end of the model's: encontrar changes the
      // second "o" from the end of "encontro", as contar does in "conto".
      const int count = CountFromEnd(mr.Substr(i > 0 ? i - 1 : 0), a.view());
      ReplaceFromEnd(r, a, b, count);
    } else {
      r = b + r;
    }
    i += da;
    j += db;
  }
  return r;
}

bool IsInfinitive(const Text& word) {
  return !CheckedInfinitive(word).empty();
}

Text ConjugateVerb(int model, int tense, int person, const Text& infinitive) {
  if (person < 1 || person > 6 || tense < 1 || tense > 12) {
    return Text();
  }
  const Text verb = CheckedInfinitive(infinitive);
  if (verb.empty()) {
    return Text();
  }
  if (model == kModelRegular) {
    return RegularForm(tense, person, verb);
  }
  switch (tense) {
    case kImperfectSubjunctiveRa:
    case kImperfectSubjunctiveSe:
      return ImperfectSubjunctive(model, tense, person, verb);
    case kAffirmativeImperative:
      return AffirmativeImperative(model, person, verb);
    case kNegativeImperative:
      return person == 1 ? Text("-") : ConjugateVerb(model, kPresentSubjunctive, person, verb);
    case kPastParticiple:
      if (model == kModelRegularButParticiple) {
        return IrregularParticiple(verb);
      }
      break;
    default:
      break;
  }
  const Text derived = DeriveForm(model, tense, person, verb);
  return derived.empty() ? RegularForm(tense, person, verb) : derived;
}

}  // namespace conjugation
