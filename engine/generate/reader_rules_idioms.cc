#include "engine/generate/reader_rules_idioms.h"

#include <algorithm>
#include <string_view>

#include "engine/core/sentence.h"
#include "engine/core/vocabulary.h"
#include "engine/generate/reader_rules_verbs.h"
#include "engine/generate/verb_inflection.h"

namespace generate {
namespace {

using core::Contains;
using core::GetEnglish;
using core::GetSpanish;
using core::GetTags;
using core::Text;

bool HasTag(int slot, std::string_view tag) {
  return Contains(tag, GetTags(slot).view());
}

// An infinitive still to be rendered, or one that the idiom rules took over ("de comer", "al
// comer": their tags became those of a participle but the English stayed "to eat").
bool IsInfinitiveSlot(int slot) {
  // The English text decides first: a slot that a rule has already put into -ing or a participle
  // no longer starts with "to " and is not converted a second time.
  if (!GetEnglish(slot).StartsWith("to ")) {
    return false;
  }
  const Text tags = GetTags(slot);
  return Contains(core::kInfinitiveTag, tags.view()) ||
         (Contains("{CHANGE}", tags.view()) && !Contains("{VERB}", tags.view()));
}

Text FirstAlternative(const Text& text) {
  const int slash = text.Find('/');
  return slash < 0 ? text : text.Substr(0, slash);
}

// Each "/" alternative of an English infinitive in one form: "to loan/to lend" ->
// "loaning/lending".
Text EveryAlternativeAs(EnglishForm form, const Text& english) {
  Text result;
  int from = 0;
  // The bound is inclusive so that the last alternative ends the loop by itself: in "to loan/to
  // lend" (15 characters) from goes 0, 8, 16. An empty text still makes one pass.
  while (from <= english.size()) {
    int slash = english.Find('/', from);
    if (slash < 0) {
      slash = english.size();
    }
    if (from > 0) {
      result += '/';
    }
    result += InflectEnglishVerb(form, 0, english.Substr(from, slash - from));
    from = slash + 1;
  }
  return result;
}

void SetEnglishForm(int slot, EnglishForm form) {
  core::SetEnglish(slot, EveryAlternativeAs(form, GetEnglish(slot)));
}

}  // namespace

void GerundAfterPreposition(int i) {
  // "para" + infinitive states a purpose, which English says with "to", so it must leave before
  // "for" in the list below could match it.
  if (!IsInfinitiveSlot(i + 1) || GetSpanish(i) == "para") {
    return;
  }
  // Only the first alternative counts: "of/from" is looked up as "of".
  const Text preposition = FirstAlternative(GetEnglish(i));
  // clang-format off
  constexpr std::string_view kPrepositions[] = {
      "of", "in", "by", "before", "after", "without", "upon", "about", "for", "on", "from",
      "instead of", "at", "besides", "since",
  };
  // clang-format on
  if (std::find(std::begin(kPrepositions), std::end(kPrepositions), preposition.view()) ==
      std::end(kPrepositions)) {
    return;
  }
  // The infinitive keeps its "to" here, so this case has to come before the change to -ing.
  if (GetSpanish(i) == "de" && HasTag(i - 1, "{NOUN}")) {
    core::ClearSlot(i);
    return;
  }
  SetEnglishForm(i + 1, EnglishForm::kPresentParticiple);
}

void VerbWithDeIdiom(int i) {
  if (!HasTag(i, "{VERB}") || GetSpanish(i + 1) != "de" || !IsInfinitiveSlot(i + 2)) {
    return;
  }
  const Text verb = GetSpanish(i);
  if (verb == "dejar") {
    core::SetEnglish(i, "to stop");
    SetEnglishForm(i + 2, EnglishForm::kPresentParticiple);
  } else if (verb == "acabar") {
    core::SetEnglish(i, "to have just");
    SetEnglishForm(i + 2, EnglishForm::kPastParticiple);
  } else if (verb == "tratar") {
    // The infinitive stays as it is, since "to try" is followed by "to eat".
    core::SetEnglish(i, "to try");
  } else {
    // Any other verb keeps its "de", which GerundAfterPreposition meets when the loop reaches slot
    // i + 1.
    return;
  }
  // The verb's slot comes before the "de" slot in the loop, so "de" is gone by the time
  // GerundAfterPreposition gets there. Otherwise "tratar de comer" could still have its "to eat"
  // turned into "eating".
  core::ClearSlot(i + 1);
}

void LikePhraseNegatedOrAsked(int i) {
  const Text spanish = GetSpanish(i);
  if (!HasTag(i, "{PHRASE}") ||
      !(spanish.StartsWith("me ") || spanish.StartsWith("te ") || spanish.StartsWith("nos "))) {
    return;
  }
  // The text after the clitic, "gusta" in "me gusta". Comparing only its beginning also lets in
  // "gustan" and "encanta".
  const Text verb = spanish.Substr(spanish.Find(' ') + 1);
  if (!(verb.StartsWith("gust") || verb.StartsWith("encant"))) {
    return;
  }
  const Text english = GetEnglish(i);
  const int blank = english.Find(' ');
  if (blank < 0) {
    return;
  }
  const Text subject = english.Substr(0, blank);
  Text rest = english.Substr(blank + 1);
  const bool negated = GetSpanish(i - 1) == "no";
  // The leftmost slot that belongs to the phrase so far. It moves left over "no" and then over "a
  // mí", so that the question mark is looked for in front of all of them. In "¿a mí no me gusta"
  // with "me gusta" in slot 5, it goes 4, then 2, and slot 1 holds the "¿".
  int first = negated ? i - 1 : i;
  // "a mí me gusta": the liker said twice; English says it once, as the subject.
  const Text named = GetSpanish(first - 1);
  if (GetSpanish(first - 2) == "a" && (named == "m\xA1" || named == "t\xA1" || named == "ti" ||
                                       named == "nosotros" || named == "nosotras")) {
    // Done before the test for "no" or a question, because a plain "a mí me gusta" must lose its
    // doubled liker too.
    core::ClearSlot(first - 1);
    core::ClearSlot(first - 2);
    first -= 2;
  }
  const bool question = GetSpanish(first - 1) == "\xA8";
  if (!negated && !question) {
    return;
  }
  // The auxiliary: "would" of "would like", "did" for a past ("liked"), otherwise "do".
  Text auxiliary = "do";
  if (rest.StartsWith("would ")) {
    auxiliary = "would";
    rest = rest.Substr(6);
  } else if (rest.EndsWith("ed")) {
    auxiliary = "did";
    rest = rest.Substr(0, rest.size() - 1);  // "liked" -> "like", "loved" -> "love"
  }
  if (negated) {
    rest = "not " + rest;
    core::ClearSlot(i - 1);
  }
  core::SetEnglish(i, question ? auxiliary + " " + subject + " " + rest
                               : subject + " " + auxiliary + " " + rest);
}

void ThereIsAgreement(int i) {
  if (GetSpanish(i) != "hay" || !HasTag(i, "{PHRASE}")) {
    return;
  }
  const Text be = PhraseIsPluralAt(i + 1) ? "are" : "is";
  const bool negated = GetSpanish(i - 1) == "no";
  // The slot in front of "hay" and its "no", if there is one. A question opens there either
  // directly or with one question word between, as in "¿cuántos hay?".
  const int before = negated ? i - 2 : i - 1;
  const bool question = GetSpanish(before) == "\xA8" ||
                        (IsQuestionWord(GetSpanish(before)) && GetSpanish(before - 1) == "\xA8");
  Text english = question ? be + " there" : "there " + be;
  if (negated) {
    english += " no";
    core::ClearSlot(i - 1);
  }
  core::SetEnglish(i, english);
}

void ApplyReaderIdioms() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    LikePhraseNegatedOrAsked(i);
    ThereIsAgreement(i);
    VerbWithDeIdiom(i);
    GerundAfterPreposition(i);
  }
}

}  // namespace generate
