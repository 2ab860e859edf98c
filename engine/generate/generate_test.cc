#include "engine/generate/generate.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/generate/testing/chosen_sentence.h"

namespace generate {
namespace {

using testing::ChosenSentenceTest;
using testing::EnglishOfSlots;
using testing::FillChosenSentence;
using testing::kA;
using testing::kArticle;
using testing::kComer;
using testing::kComido;
using testing::kComo;
using testing::kEstoy;
using testing::kGrande;
using testing::kHa;
using testing::kNo;
using testing::kYo;
using testing::SpanishOfSlots;

// Slots as the identify, lookup and choose phases leave them (see verb_phrases_test.cc).
constexpr std::string_view kDe = "de{INTERNAL}{PREPOSITION}=of/from";
constexpr std::string_view kPor = "por{INTERNAL}{PREPOSITION}=by";
constexpr std::string_view kPara = "para{INTERNAL}{PREPOSITION}=for";
constexpr std::string_view kVa = "va{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{IR}=to go";
// "Estaba" serves the first and the third person alike. The tag names only the first, yet the
// finished phrase is expected to offer "I/he/she/you was".
constexpr std::string_view kEstaba =
    "estaba{INTERNAL}{VERB}{IMPERFECT TENSE}{FIRST PERSON}{ESTAR}=to be";
constexpr std::string_view kEsta = "está{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{ESTAR}=to be";
constexpr std::string_view kTiene =
    "tiene{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{TENER}=to have";
constexpr std::string_view kCasa = "casa{NOUN}{FEMININE}{90}=house";
// The slot holds the masculine dictionary form and only the tag says feminine, so "casa grande
// roja" is expected back with "rojo".
constexpr std::string_view kRoja = "rojo{ADJECTIVE}{92}{FEMININE}=red";
constexpr std::string_view kMuy = "muy{ADVERB}=very";
constexpr std::string_view kMadera = "madera{NOUN}{FEMININE}{90}=wood";

// One sentence through the whole phase. The cases are filled in by position, and the English comes
// before the Spanish; both are plain strings, so the compiler would not notice a swap.
struct SentenceCase {
  const char* name;
  std::vector<std::string_view> slots;
  const char* english;
  const char* spanish;
};

class GeneratePhaseTest : public ChosenSentenceTest {
 protected:
  // The phase rewrites the sentence in place, so each case loads its slots afresh. The case name
  // is attached to any failure, as the loop would otherwise hide which sentence was wrong.
  void CheckAll(const std::vector<SentenceCase>& cases) {
    for (const SentenceCase& c : cases) {
      SCOPED_TRACE(c.name);
      FillChosenSentence(c.slots);
      GeneratePhase();
      EXPECT_EQ(EnglishOfSlots(), c.english);
      EXPECT_EQ(SpanishOfSlots(), c.spanish);
    }
  }

  // Only the idiom step, as the verb-phrase builder will find the sentence.
  static void FuseIdioms() {
    // Counting once is enough because the idiom rules clear slots without deleting them. Squeezing
    // waits until the walk is over, so no position shifts under it.
    const int n = core::WordCount();
    for (int i = 1; i <= n; ++i) {
      RewriteVerbIdiom(i);
    }
    core::SqueezeSlots();
  }
};

// Looks at the fused slot before the verb-phrase builder inflects it. For "va a comer" the lead
// "to be going " is followed by "to eat", and the tags of "va" must survive, since tense and
// person are read from them later.
TEST_F(GeneratePhaseTest, VerbIdiomsFuseIntoOneVerbSlot) {
  struct IdiomCase {
    const char* name;
    std::vector<std::string_view> slots;
    // The order here is Spanish first, then English, the reverse of SentenceCase.
    const char* spanish;
    const char* english;
    const char* tags;
  };
  const IdiomCase kCases[] = {
      {"va a comer",
       {kVa, kA, kComer},
       "va a comer",
       "to be going to eat",
       "{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{IR}"},
      {"estaba por comer",
       {kEstaba, kPor, kComer},
       "estaba por comer",
       "to be about to eat",
       "{INTERNAL}{VERB}{IMPERFECT TENSE}{FIRST PERSON}{ESTAR}"},
      {"estoy para comer",
       {kEstoy, kPara, kComer},
       "estoy para comer",
       "to be about to eat",
       "{INTERNAL}{VERB}{PRESENT TENSE}{FIRST PERSON}{ESTAR}"},
      {"hay que comer",
       {"hay", "que{CONJUNCTION}=that", kComer},
       "hay que comer",
       "it is necessary to eat",
       ""},
      {"tiene ganas de comer",
       {kTiene, "ganas{NOUN}{FEMININE}=desire", kDe, kComer},
       "tiene ganas de comer",
       "to feel like to eat",
       "{INTERNAL}{VERB}{PRESENT TENSE}{THIRD PERSON}{TENER}"},
  };
  for (const IdiomCase& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    FuseIdioms();
    // Stops at a wrong count, since the checks below read slot 1 as the whole idiom.
    ASSERT_EQ(core::WordCount(), 1);
    EXPECT_EQ(SpanishOfSlots(), c.spanish);
    EXPECT_EQ(core::GetEnglish(1), c.english);
    EXPECT_EQ(core::GetTags(1), c.tags);
  }
}

// The same idioms after the verb-phrase builder: the tags kept from "va" turn "to be going to eat"
// into "he/she/it/you is going to eat". In "por no comer" the rule copies all three Spanish words
// into slot 1 but clears only slot 2, so "comer" is expected twice.
TEST_F(GeneratePhaseTest, VerbIdiomsThroughThePhrase) {
  CheckAll({
      {"va a comer", {kVa, kA, kComer}, "he/she/it/you is going to eat", "va a comer"},
      {"estaba por comer",
       {kEstaba, kPor, kComer},
       "I/he/she/you was about to eat",
       "estaba por comer"},
      // Without a reading of its own "hay" is no verb, so its English stays as fused.
      {"hay que comer",
       {"hay", "que{CONJUNCTION}=that", kComer},
       "it is necessary to eat",
       "hay que comer"},
      {"tiene ganas de comer",
       {kTiene, "ganas{NOUN}{FEMININE}=desire", kDe, kComer},
       "he/she/it/you feels like to eat",
       "tiene ganas de comer"},
      // The infinitive keeps its dictionary English and is no verb any more.
      {"al comer", {"al{INTERNAL}=to/at the", kComer}, "upon | to eat", "al | comer"},
      {"para comer", {kPara, kComer}, "to eat", "comer"},
      {"yo como para comer", {kYo, kComo, kPara, kComer}, "I eat | to eat", "yo comer | comer"},
      {"por no comer", {kPor, kNo, kComer}, "as a result of not | to eat", "por no comer | comer"},
      {"está cerrado",
       {kEsta, "cerrar{VERB}{01}{PAST PARTICIPLE}=to close"},
       "he/she/it/you is | to close",
       "está | cerrar"},
      {"de comer", {kDe, kComer}, "of | to eat", "de | comer"},
      {"más rápido",
       {"más{INTERNAL}=most/more", "rápido{ADVERB}=quickly"},
       "more | quickly",
       "más | rápido"},
      // "estar por" before a noun is no idiom.
      {"estoy por casa", {kEstoy, kPor, kCasa}, "I am | by | house", "estoy | por | casa"},
      {"va a casa", {kVa, kA, kCasa}, "he/she/it/you goes | to/at | house", "va | a | casa"},
  });
}

// These rules leave the following verb in its own slot and replace its tags. The new tags lack
// "{VERB}", which keeps the verb-phrase builder from inflecting it. "De comer" appears twice
// because the rule changes both slots: the first loses its tags, the second gets new ones.
TEST_F(GeneratePhaseTest, IdiomsThatRetagTheFollowingVerb) {
  struct RetagCase {
    const char* name;
    std::vector<std::string_view> slots;
    int slot;
    const char* tags;
  };
  const RetagCase kCases[] = {
      {"al comer", {"al{INTERNAL}=to/at the", kComer}, 2, "{PAST PARTICIPLE}{CHANGE}"},
      {"de comer", {kDe, kComer}, 1, ""},
      {"de comer", {kDe, kComer}, 2, "{PAST PARTICIPLE}{CHANGE}"},
      {"por no comer", {kPor, kNo, kComer}, 3, "{PRESENT PARTICIPLE}{CHANGE}"},
      {"está cerrado",
       {kEsta, "cerrar{VERB}{01}{PAST PARTICIPLE}=to close"},
       2,
       "{PRESENT PARTICIPLE}{CHANGE}"},
  };
  for (const RetagCase& c : kCases) {
    SCOPED_TRACE(c.name);
    FillChosenSentence(c.slots);
    // No squeezing here, so the slot numbers in the table are the original positions: in "por no
    // comer" the verb is still slot 3 although slot 2 has been cleared.
    const int n = core::WordCount();
    for (int i = 1; i <= n; ++i) {
      RewriteVerbIdiom(i);
    }
    EXPECT_EQ(core::GetTags(c.slot), c.tags);
    EXPECT_EQ(core::WordCount(), n) << "idioms clear slots but never delete them";
  }
}

// The passes build on one another. In "casa grande roja" the noun moves one place at a time, first
// behind "grande", then behind "rojo". In "la casa grande de madera" it must pass "grande" first,
// because only then does it stand next to "de" and the noun swap can match. "Carlos" ends in s and
// takes a bare apostrophe, "Juan" takes 's.
TEST_F(GeneratePhaseTest, WordOrder) {
  CheckAll({
      {"casa grande roja", {kCasa, kGrande, kRoja}, "big | red | house", "grande | rojo | casa"},
      {"casa muy grande", {kCasa, kMuy, kGrande}, "very | big | house", "muy | grande | casa"},
      {"casa de madera", {kCasa, kDe, kMadera}, "wood | house", "madera | casa"},
      {"Carlos de casa",
       {"Carlos{PROPER NOUN}=Carlos", kDe, kCasa},
       "Carlos' | house",
       "carlos | casa"},
      {"Juan de casa", {"Juan{PROPER NOUN}=Juan", kDe, kCasa}, "Juan's | house", "juan | casa"},
      // The proper noun must come first.
      {"casa de Juan",
       {kCasa, kDe, "Juan{PROPER NOUN}=Juan"},
       "house | of/from | Juan",
       "casa | de | juan"},
      {"la casa grande de madera",
       {"la{INTERNAL}{DEFINITE ARTICLE}=the", kCasa, kGrande, kDe, kMadera},
       "the | big | wood | house",
       "la | grande | madera | casa"},
  });
}

// In "el mío" the article's slot is cleared but not removed, hence the empty text before the first
// bar in both results. The noun "este" shows that the rule overwrites the dictionary's "east" with
// "this", while the demonstrative gets there without it. In "favor de" the following infinitive
// loses its "to ".
TEST_F(GeneratePhaseTest, WordRules) {
  CheckAll({
      {"el mío", {kArticle, "mío{INTERNAL}{POSSESSIVE PRONOUN}=mine"}, " | mine", " | mío"},
      {"km. 5",
       {"km.{ABBREVIATION}=km.", "5{INTERNAL}{NUMBER}{ADJECTIVE}=5"},
       "5 | km.",
       "5 | km."},
      {"bueno también",
       {"bueno{ADJECTIVE}{92}{MASCULINE}=good", "también{ADVERB}=also"},
       "also | good",
       "también | bueno"},
      {"este (the noun)", {"este{NOUN}{MASCULINE}=east"}, "this", "este"},
      {"este (the demonstrative)",
       {"este{INTERNAL}{DEMONSTRATIVE ADJECTIVE}=this", kCasa},
       "this | house",
       "este | casa"},
      {"favor de",
       {"favor de{PHRASE}=please", "comer{INFINITIVE}=to eat"},
       "please | eat",
       "favor de | comer"},
      {"nuestra casa",
       {"nuestra{INTERNAL}{POSSESSIVE PRONOUN}=ours", kCasa},
       "our | house",
       "nuestra | casa"},
      {"vuestro (alone)", {"vuestro{INTERNAL}{POSSESSIVE PRONOUN}=yours"}, "yours", "vuestro"},
  });
}

TEST_F(GeneratePhaseTest, ParaBeforeAnInfinitiveThatIsNoVerb) {
  // Idiom rule 8 clears "para" before any infinitive a dictionary gives, so the word rule
  // only meets one that the idioms have left in place.
  FillChosenSentence({kPara, "comer{INFINITIVE}=to eat"});
  // Called directly, because the whole phase would run the idiom step first and clear slot 1.
  RewriteWord(1);
  EXPECT_EQ(EnglishOfSlots(), "in order | to eat");
}

// Checks that the rules do not disturb one another: twelve slots become seven. "No ha comido" and
// "va a comer" each shrink from three slots to one, and "de" is deleted when "pan" and "maíz"
// change places. The punctuation slots keep the two verb phrases apart.
TEST_F(GeneratePhaseTest, ASentenceWithSeveralVerbsAndRules) {
  CheckAll({
      {"No ha comido, pero va a comer pan de maíz.",
       {"No{INTERNAL}=no", kHa, kComido, ",{PUNCTUATION}=,", "pero{INTERNAL}{CONJUNCTION}=but", kVa,
        kA, kComer, "pan{NOUN}{MASCULINE}{91}=bread", kDe, "maíz{NOUN}{MASCULINE}=corn",
        ".{PUNCTUATION}=."},
       "he/she/it/you have/has not eaten | , | but | he/she/it/you is going to eat | corn | "
       "bread | .",
       "no ha comer | , | pero | va a comer | maíz | pan | ."},
  });
}

// The match needs the blank and is case-sensitive, so "together" and "To eat" stay whole. "To " in
// small letters alone leaves an empty text, and an empty text is accepted.
TEST(StripLeadingTo, RemovesOnlyALeadingTo) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case kCases[] = {
      {"to eat", "eat"},          {"to ", ""},          {"eat", "eat"}, {"together", "together"},
      {"go to bed", "go to bed"}, {"To eat", "To eat"}, {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StripLeadingTo(c.text), c.expected);
  }
}

// The slots keep their dictionary English; without the stop the same three would fuse into
// "he/she/it/you is going to eat".
TEST_F(GeneratePhaseTest, NothingIsDoneOnceAStopIsRequested) {
  FillChosenSentence({kVa, kA, kComer});
  core::CurrentRun().StopRequested = true;
  GeneratePhase();
  EXPECT_EQ(EnglishOfSlots(), "to go | to/at | to eat");
}

TEST_F(GeneratePhaseTest, DebugModeTracesTheSentenceUnderRules) {
  const std::filesystem::path old_dir = std::filesystem::current_path();
  // mkdtemp replaces the six X's in the buffer itself, so the pattern has to be a writable string
  // that ends in them.
  std::string pattern = std::filesystem::temp_directory_path() / "generation_test.XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern.data());
  // The trace is looked for as DEBUG.TXT in the current directory, so the test moves into a fresh
  // one that holds no earlier trace.
  std::filesystem::current_path(dir);

  core::CurrentRun().DebugMode = true;
  FillChosenSentence({kYo, kComo, kCasa, kGrande});
  GeneratePhase();
  // Binary mode keeps the \r\n line ends as written on platforms that would translate them.
  std::ifstream in(dir / "DEBUG.TXT", std::ios::binary);
  std::ostringstream trace;
  trace << in.rdbuf();

  // Go back before deleting, so the process is not left in a removed directory. The comparison
  // comes last, when the clean-up is already done.
  std::filesystem::current_path(old_dir);
  std::filesystem::remove_all(dir);
  // "Grande" before "casa" shows that the trace is taken after the word-order passes. Spacing
  // counts too: the first line has two blanks before its second comma and nothing but a blank
  // after it.
  EXPECT_EQ(trace.str(),
            "Rules\r\n"
            "1) yo comer, I eat  , \r\n"
            "2) grande, big, {ADJECTIVE}\r\n"
            "3) casa, house, {NOUN}{FEMININE}{90}\r\n");
}

}  // namespace
}  // namespace generate
