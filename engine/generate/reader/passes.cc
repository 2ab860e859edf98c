#include "engine/generate/reader/passes.h"

#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/generate/reader/idioms.h"
#include "engine/generate/reader/nouns.h"
#include "engine/generate/reader/verbs.h"
#include "engine/generate/verb_phrases.h"

namespace generate {

namespace {

// The verb idioms of one slot, in the order they are tried at each slot; the walk goes left to
// right, so a rule sees the slots before it already rewritten by all of them.
void ApplyVerbIdioms() {
  static constexpr void (*kRules[])(int) = {
      PassiveWithSer,  LikePhraseNegatedOrAsked, ThereIsAgreement, TimeAgo,
      StateAfterEstar, AdverbialVerbIdiom,       AgeWithBe,        HayQue,
      VerbWithDeIdiom, GerundAfterPreposition,
  };
  const int count = core::WordCount();
  for (int i = 1; i <= count; ++i) {
    for (void (*rule)(int) : kRules) {
      rule(i);
    }
  }
}

}  // namespace

std::span<const Pass> ReaderPasses() {
  // The noun rules read the sentence as the choose phase left it, with the slots that earlier
  // ones cleared still in place; the verb idioms, the verb phrases and the rules after them see
  // it squeezed.
  static constexpr Pass kPasses[] = {
      {"Verb idioms", RewriteVerbIdioms, true},
      {"Times of day", SayTimesOfDay},
      {"Gerunds after prepositions", UseGerundsAfterPrepositions},
      {"Personal a", DropPersonalA},
      {"Titles before names", SayTitlesBeforeNames},
      {"Negative words", ChooseNegativeWords},
      {"Quantities", SayQuantities},
      {"Most", SayMost},
      {"Articles English lacks", DropArticlesEnglishLacks},
      {"Body parts", SayWhoseBodyParts},
      {"Generic articles", DropGenericArticles},
      {"Percentages", SayPercentages},
      {"That after thinking", DropThatAfterThinking},
      {"Short comparatives", CompareShortAdjectives},
      {"All and every", SayAllAndEvery},
      {"For or by", SayForOrBy},
      {"As or like", SayAsOrLike},
      {"What one is", SayWhatOneIs},
      {"Relatives", SayRelatives},
      {"In, on or at", SayInOnOrAt},
      {"The of names", KeepTheOfNames, true},
      {"Gerund subject", GerundSubject},
      {"Reader's verb idioms", ApplyVerbIdioms, true},
      {"Passive se", SayPassiveSe, true},
      {"Verbs of counted plurals", AgreeVerbsWithCountedPlurals},
      {"Infinitives joined", JoinInfinitivesWithoutTo},
      {"Their after plural verbs", SayTheirAfterPluralVerbs},
      {"Verb phrases", [] { RenderVerbPhrases(ReaderVerbPhrases()); }},
      {"Decades", SayDecades},
      {"Millions", SayMillions},
      {"Adjective runs", OrderAdjectiveRuns},
      {"Word order", [] { ReorderPhrases(KeepsDe, StaysBeforeNumber); }},
      {"Adjectives joined", JoinAdjectivesBeforeTheNoun},
      {"Ages before persons", SayAgesBeforePersons},
      {"Never in the verb phrase", PutNeverIntoTheVerbPhrase},
      {"Named owners first", PutNamedOwnersFirst},
      {"Word rules", RewriteWords},
      {"An before numbers", SayAnBeforeNumbers},
      {"Compass points", SayCompassPoints},
      {"According to", SayAccordingTo},
      {"That after verbs", DropThatAfterVerbs},
      {"Into after verbs in", SayIntoAfterVerbsIn},
      {"Not before words", SayNotBeforeWords},
      {"Named speakers first", PutNamedSpeakersFirst},
      {"Marks inside quotes", PutMarksInsideQuotes},
  };
  return kPasses;
}

void RunGeneratePhase() {
  if (core::CurrentRun().ReaderRules) {
    RunPasses(ReaderPasses(), true);
  } else {
    GeneratePhase();
  }
}

}  // namespace generate
