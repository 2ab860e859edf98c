#include "engine/generate/generate.h"

#include <span>
#include <string_view>
#include <utility>

#include "engine/core/cp437_literal.h"
#include "engine/core/report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/vocabulary.h"
#include "engine/generate/verb_phrases.h"

using core::operator""_cp437;

namespace generate {
namespace {

using core::ClearSlot;
using core::Contains;
using core::GetEnglish;
using core::GetSpanish;
using core::GetTags;
using core::HasTag;
using core::SetEnglish;
using core::SetSpanish;
using core::SetTags;

bool IsInfinitive(int i) {
  return HasTag(i, core::kInfinitiveTag);
}
bool IsNoun(int i) {
  return HasTag(i, "{NOUN}");
}  // "{PROPER NOUN}" does not contain it
bool IsAdjective(int i) {
  return HasTag(i, "{ADJECTIVE}");
}
bool IsAdverb(int i) {
  return HasTag(i, "{ADVERB}");
}

bool SpanishIs(int i, std::string_view word) {
  return core::SpanishView(i) == word;
}
bool LowerSpanishIs(int i, std::string_view word) {
  return core::LowerCaseEquals(core::SpanishView(i), word);
}

// A following verb form that the idiom has taken over: without "{VERB}" the verb-phrase
// builder leaves it alone and its English stays the dictionary's infinitive.
constexpr const char* kPresentParticipleChange = "{PRESENT PARTICIPLE}{CHANGE}";
constexpr const char* kPastParticipleChange = "{PAST PARTICIPLE}{CHANGE}";

// Slots a to a + count - 1 become slot a: their Spanish joined by blanks, `english` as the
// English; the others are cleared. Slot a keeps its tags.
void Fuse(int a, int count, const Text& english) {
  Text spanish = GetSpanish(a);
  for (int k = 1; k < count; ++k) {
    spanish += ' ';
    spanish += GetSpanish(a + k);
  }
  SetSpanish(a, spanish);
  SetEnglish(a, english);
  for (int k = 1; k < count; ++k) {
    ClearSlot(a + k);
  }
}

// The three-slot idioms whose English is a lead followed directly by the infinitive's English.
void FuseWithLead(int a, const char* lead) {
  Fuse(a, 3, lead + GetEnglish(a + 2));
}

}  // namespace

void RewriteVerbIdiom(int a) {
  if (HasTag(a, "{ESTAR}") && (SpanishIs(a + 1, "por") || SpanishIs(a + 1, "para")) &&
      IsInfinitive(a + 2)) {
    FuseWithLead(a, "to be about ");  // "estaba por comer"
  } else if (HasTag(a, "{IR}") && SpanishIs(a + 1, "a") && IsInfinitive(a + 2)) {
    FuseWithLead(a, "to be going ");  // "va a comer"
  } else if (HasTag(a, "{ESTAR}") && HasTag(a + 1, core::kPastParticipleTag)) {
    SetEnglish(a, "to be");  // "está cerrado"
    SetTags(a + 1, kPresentParticipleChange);
  } else if (SpanishIs(a, "por") && SpanishIs(a + 1, "no") && IsInfinitive(a + 2)) {
    SetSpanish(a, GetSpanish(a) + " " + GetSpanish(a + 1) + " " + GetSpanish(a + 2));
    SetEnglish(a, "as a result of not ");
    ClearSlot(a + 1);
    SetTags(a + 2, kPresentParticipleChange);
  } else if (SpanishIs(a, "hay") && SpanishIs(a + 1, "que") && IsInfinitive(a + 2)) {
    FuseWithLead(a, "it is necessary ");
  } else if (HasTag(a, "{TENER}") && SpanishIs(a + 1, "ganas") && SpanishIs(a + 2, "de") &&
             IsInfinitive(a + 3)) {
    Fuse(a, 4, "to feel like " + GetEnglish(a + 3));  // "tiene ganas de comer"
  } else if (SpanishIs(a, "al") && IsInfinitive(a + 1)) {
    SetEnglish(a, "upon");
    SetTags(a + 1, kPastParticipleChange);
  } else if (SpanishIs(a, "para") && IsInfinitive(a + 1)) {
    ClearSlot(a);  // the English infinitive brings its own "to"
  } else if (SpanishIs(a, "más"_cp437) && IsAdverb(a + 1)) {
    SetEnglish(a, "more");
  } else if (SpanishIs(a, "de") && IsInfinitive(a + 1)) {
    SetEnglish(a, "of");
    SetTags(a, "");
    SetTags(a + 1, kPastParticipleChange);
  }
}

void ReorderPhrases(bool (*keeps_de)(int noun), bool (*stays_first)(int noun)) {
  int n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (IsNoun(i) && IsAdverb(i + 1) && IsAdjective(i + 2)) {
      core::MoveSlot(i, i + 2);  // "casa muy grande" -> "very big house"
    }
  }
  // The walk goes on at i + 1, where the noun now stands, so it moves behind every adjective.
  n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (IsNoun(i) && IsAdjective(i + 1) && !(stays_first != nullptr && stays_first(i))) {
      core::MoveSlot(i, i + 1);
    }
  }
  n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (HasTag(i, "{PROPER NOUN}") && LowerSpanishIs(i + 1, "de") && IsNoun(i + 2)) {
      const Text name = GetEnglish(i);
      SetEnglish(i, name + (name.EndsWith("s") ? "'" : "'s"));
      core::DeleteSlot(i + 1);
    }
  }
  n = core::WordCount();
  for (int i = 1; i <= n; ++i) {
    if (IsNoun(i) && LowerSpanishIs(i + 1, "de") && IsNoun(i + 2) &&
        !(keeps_de != nullptr && keeps_de(i))) {
      core::MoveSlot(i + 2, i);  // "casa de madera" -> "wood house"
      core::DeleteSlot(i + 2);
    }
  }
}

void RewriteWord(int i) {
  const Text p = core::LowerCase(GetSpanish(i));
  if (p == "para" && IsInfinitive(i + 1)) {
    SetEnglish(i, "in order");
  } else if ((IsAdjective(i) && IsAdverb(i + 1)) || (p == "km." && HasTag(i + 1, "{NUMBER}"))) {
    core::MoveSlot(i + 1, i);  // "km. 5" -> "5 km."
  } else if (p == "este" && IsNoun(i)) {
    SetEnglish(i, "this");
  } else if (p == "favor de" && IsInfinitive(i + 1)) {
    SetEnglish(i + 1, StripLeadingTo(GetEnglish(i + 1)));
  } else if (HasTag(i, "{DEFINITE ARTICLE}") && HasTag(i + 1, "{POSSESSIVE PRONOUN}")) {
    ClearSlot(i);  // "el mío" -> "mine"
  } else if (HasTag(i, "{POSSESSIVE PRONOUN}") && IsNoun(i + 1)) {
    // "nuestro" and "vuestro" are adjectives before a noun: "nuestra casa" -> "our house".
    SetEnglish(i, PossessiveAdjectiveOf(GetEnglish(i)));
  }
}

Text PossessiveAdjectiveOf(const Text& pronoun) {
  constexpr std::pair<std::string_view, std::string_view> kForms[] = {
      {"ours", "our"}, {"yours", "your"}, {"mine", "my"}, {"his/hers/yours", "his/her/your"}};
  for (const auto& [pronoun_form, adjective] : kForms) {
    if (pronoun == pronoun_form) {
      return Text(adjective);
    }
  }
  return pronoun;
}

Text StripLeadingTo(const Text& text) {
  return text.StartsWith("to ") ? text.Substr(3) : text;
}

void RewriteVerbIdioms() {
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    RewriteVerbIdiom(i);
  }
}

void RewriteWords() {
  const int words = core::WordCount();
  for (int i = 1; i <= words; ++i) {
    RewriteWord(i);
  }
}

void RunPasses(std::span<const Pass> passes, bool trace_each) {
  if (core::CurrentRun().StopRequested) {
    return;
  }
  for (const Pass& pass : passes) {
    pass.run();
    if (pass.squeeze_after) {
      core::SqueezeSlots();
    }
    if (trace_each) {
      core::TraceSentence(pass.name);
    }
  }
  core::TraceSentence("Rules");
}

const std::span<const Pass> LiteralPasses() {
  static constexpr Pass kPasses[] = {
      {"Verb idioms", RewriteVerbIdioms, true},
      {"Verb phrases", [] { RenderVerbPhrases(); }},
      {"Word order", [] { ReorderPhrases(); }},
      {"Word rules", RewriteWords},
  };
  return kPasses;
}

void GeneratePhase() {
  RunPasses(LiteralPasses(), false);
}

}  // namespace generate
