#include "engine/generate/verb_inflection.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/cp437_literal.h"
#include "engine/core/testing/cp437.h"

using core::operator""_cp437;

namespace generate {
namespace {

using core::testing::Cp437;

constexpr EnglishForm kPresent = EnglishForm::kPresent;
constexpr EnglishForm kPast = EnglishForm::kPast;
constexpr EnglishForm kIng = EnglishForm::kPresentParticiple;
constexpr EnglishForm kParticiple = EnglishForm::kPastParticiple;

// Reads words from a stream instead of using the table parser of the inflection code, so the table
// checks do not depend on it. Any run of white space counts as one separator, which is why a
// doubled blank needs a check of its own.
std::vector<std::string> WordsOf(const char* row) {
  std::istringstream in(row);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) {
    words.push_back(word);
  }
  return words;
}

std::vector<std::string> KeysOf(std::span<const char* const> table) {
  std::vector<std::string> keys;
  for (const char* row : table) {
    // Order and duplicates are kept, since both are compared later. On a blank row at(0) throws,
    // which fails the test instead of reading past an empty vector.
    keys.push_back(WordsOf(row).at(0));
  }
  return keys;
}

// The key lists the tables must follow, in their search order.
// clang-format off
const std::vector<std::string> kPastTableKeys = {
    "abide", "arise", "awake", "be", "bear", "beat", "become", "begin", "bend", "beseech",
    "bet", "bid", "bide", "bind", "bite", "bleed", "blend", "bless", "blow", "break", "breed",
    "bring", "build", "burn", "burst", "buy", "cast", "catch", "chide", "choose", "cleave",
    "cling", "clothe", "come", "cost", "creep", "crow", "curse", "cut", "dare", "deal", "dig",
    "dive", "do", "draw", "dream", "drink", "drive", "dwell", "eat", "fall", "feed", "feel",
    "fight", "find", "flee", "fling", "fly", "forbid", "forsake", "freeze", "get", "gild",
    "gird", "give", "grow", "hang", "have", "hear", "hew", "hide", "hit", "hold", "hurt",
    "keep", "kneel", "knit", "know", "lade", "lay", "lead", "lean", "leap", "learn", "leave",
    "lend", "let", "lie", "light", "lose", "make", "mean", "meet", "mow", "pay", "prove", "put",
    "quit", "read", "rend", "rid", "ride", "ring", "rise", "run", "saw", "say", "see", "seek",
    "sell", "send", "set", "sew", "shake", "shave", "shear", "shed", "shine", "shoe", "shoot",
    "show", "shrink", "shut", "sing", "sink", "sit", "slay", "sleep", "slide", "sling", "slink",
    "slit", "smell", "smite", "sow", "speak", "speed", "spend", "spill", "spit", "spin",
    "split", "spoil", "spread", "spring", "stand", "stave", "steal", "stick", "sting", "stink",
    "strew", "stride", "strike", "string", "strive", "swear", "sweat", "sweep", "swell", "swim",
    "swing", "take", "teach", "tear", "tell", "think", "thrive", "throw", "thrust", "tread",
    "wake", "wear", "weave", "wed", "weep", "wet", "win", "wind", "wrap", "wring", "write",
    "go",
};

// Keys that also stand in the past list, such as "begin", "bid" and "see", are needed here for
// their third person and present participle. The accented key is converted because the tables hold
// code page 437 bytes.
const std::vector<std::string> kFormsTableKeys = {
    "abet", "abhor", "abut", "admit", "allot", "annul", "aver", "babysit", "beget", "begin",
    "benefit", "beset", "bestir", "bid", "bootleg", "catnap", "commit", "compel", "concur",
    "confer", "control", "corral", "costar", "debar", "debug", Cp437("début").str(),
    "decontrol", "defer", "demur", "deter", "disbar", "disinter", "dispel", "eavesdrop", "embed",
    "emit", "enrol", "entrap", "excel", "expel", "extol", "forbid", "forget", "frolic", "fulfil",
    "gainsay", "gap", "garrote", "goosestep", "handicap", "hew", "hobnob", "humbug", "impel",
    "incur", "infer", "inlay", "inter", "kennel", "leapfrog", "machinegun", "manumit", "mimic",
    "mislay", "monogram", "occur", "offset", "omit", "outbid", "outfit", "outgrow", "outrun",
    "outstrip", "outwit", "overdraw", "overlap", "overlay", "overpay", "overrun", "overstep",
    "overthrow", "panic", "patrol", "permit", "picnic", "pitapat", "prefer", "prepay",
    "program", "propel", "rebel", "rebut", "recap", "recur", "refer", "regret", "remit", "repay",
    "repel", "sandbag", "see", "shellac", "sidestep", "skinnydip", "strew", "sublet", "submit",
    "traffic", "transfer", "transmit", "transship", "typeset", "unbar", "uncap", "unclog",
    "underbid", "undercut", "underpay", "underpin", "unplug", "unsnap", "unstop", "unstrap",
    "unwrap", "unzip", "upset", "waylay", "windowshop", "wiretap", "withdraw", "zigzag",
};

// The search stops at the first row with a matching key, so a duplicate further down could never
// be reached. The count, the ordered comparison and the set size help to tell a lost row, a moved
// row and a repeated one apart.
TEST(EnglishPastTable, KeysFollowTheListInOrderAndAreUnique) {
  const std::vector<std::string> keys = KeysOf(EnglishPastTable());
  EXPECT_EQ(keys.size(), 183u);
  EXPECT_EQ(keys, kPastTableKeys);
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
}

TEST(EnglishFormsTable, KeysFollowTheListInOrderAndAreUnique) {
  const std::vector<std::string> keys = KeysOf(EnglishFormsTable());
  EXPECT_EQ(keys.size(), 131u);
  EXPECT_EQ(keys, kFormsTableKeys);
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  // The accented key is the code page 437 byte, not UTF-8.
  EXPECT_EQ(keys[25], "début"_cp437);
}

// Lookups read the past as word 1 and the participle as word 2. A row with a missing participle
// would go unnoticed at run time, because PastParticipleOf takes an empty lookup for no entry and
// returns the past form.
TEST(EnglishPastTable, EveryRowHoldsKeyPastAndParticiple) {
  for (const char* row : EnglishPastTable()) {
    SCOPED_TRACE(row);
    EXPECT_EQ(WordsOf(row).size(), 3u);
    // WordsOf swallows repeated blanks, so they are searched for in the raw row.
    EXPECT_EQ(std::string(row).find("  "), std::string::npos);
  }
}

TEST(EnglishFormsTable, EveryRowHoldsKeyAndFourForms) {
  for (const char* row : EnglishFormsTable()) {
    SCOPED_TRACE(row);
    const std::vector<std::string> words = WordsOf(row);
    // Fatal, because words[1] and words[3] are read next and a short row would put them out of
    // range.
    ASSERT_EQ(words.size(), 5u);
    EXPECT_TRUE(words[1].ends_with("s"));
    EXPECT_TRUE(words[3].ends_with("ing"));
  }
}

struct PastRow {
  const char* key;
  const char* past;
  const char* participle;
};
// The rows given with alternatives, then the common verbs given with one form each.
// clang-format off
const PastRow kPastRowsGiven[] = {
    {"abide", "abided/abode", "abided/abode"},     {"bear", "bore", "born/borne"},
    {"beat", "beat", "beaten/beat"},
    {"beseech", "besought/beseeched", "besought/beseeched"},
    {"bet", "bet/betted", "bet/betted"},           {"bid", "bade/bid", "bidden/bid"},
    {"bide", "bided/bode", "bided"},               {"blend", "blended/blent", "blended/blent"},
    {"bless", "blessed/blest", "blessed/blest"},   {"burn", "burned/burnt", "burned/burnt"},
    {"chide", "chided/chid", "chided/chid"},       {"cleave", "cleft/cleaved", "cleft/cleaved"},
    {"clothe", "clothed/clad", "clothed/clad"},    {"crow", "crowed/crew", "crowed"},
    {"curse", "cursed/curst", "cursed/curst"},     {"dive", "dived/dove", "dived"},
    {"dream", "dreamed/dreamt", "dreamed/dreamt"}, {"dwell", "dwelled/dwelt", "dwelled/dwelt"},
    {"get", "got", "got/gotten"},                  {"gild", "gilded/gilt", "gilded/gilt"},
    {"gird", "girded/girt", "girded/girt"},        {"hew", "hewed", "hewed/hewn"},
    {"hide", "hid", "hidden/hid"},                 {"kneel", "knelt/kneeled", "knelt/kneeled"},
    {"knit", "knit/knitted", "knit/knitted"},      {"lade", "laded", "laded/laden"},
    {"lean", "leaned/leant", "leaned/leant"},      {"leap", "leaped/leapt", "leaped/leapt"},
    {"learn", "learned/learnt", "learned/learnt"}, {"light", "lighted/lit", "lighted/lit"},
    {"mow", "mowed", "mowed/mown"},                {"prove", "proved", "proved/proven"},
    {"quit", "quit/quitted", "quit/quitted"},      {"rend", "rended/rent", "rended/rent"},
    {"rid", "rid/ridded", "rid/ridded"},           {"saw", "sawed", "sawed/sawn"},
    {"sew", "sewed", "sewn/sewed"},                {"shave", "shaved", "shaved/shaven"},
    {"shear", "sheared", "sheared/shorn"},         {"shine", "shone/shined", "shone/shined"},
    {"shoe", "shod", "shod/shodden"},              {"show", "showed", "shown/showed"},
    {"shrink", "shrank/shrunk", "shrunk/shrunken"}, {"sink", "sank/sunk", "sunk"},
    {"smell", "smelled/smelt", "smelled/smelt"},   {"smite", "smote", "smitten/smote"},
    {"sow", "sowed", "sown/sowed"},                {"speed", "sped/speeded", "sped/speeded"},
    {"spill", "spilled/spilt", "spilled/spilt"},   {"spit", "spat/spit", "spat/spit"},
    {"spoil", "spoiled/spoilt", "spoiled/spoilt"}, {"spring", "sprang/sprung", "sprung"},
    {"stave", "staved/stove", "staved/stove"},     {"stink", "stank/stunk", "stunk"},
    {"strew", "strewed", "strewed/strewn"},        {"strike", "struck", "struck/stricken"},
    {"strive", "strove/strived", "striven/strived"},
    {"sweat", "sweat/sweated", "sweat/sweated"},   {"swell", "swelled", "swelled/swollen"},
    {"thrive", "throve/thrived", "thrived/thriven"},
    {"tread", "trod", "trodden/trod"},             {"wake", "woke/waked", "waked/woken"},
    {"weave", "wove/weaved", "woven/weaved"},      {"wed", "wedded", "wed/wedded"},
    {"wet", "wet/wetted", "wet/wetted"},           {"wrap", "wrapt/wrapped", "wrapt/wrapped"},
    {"be", "was", "been"},    {"have", "had", "had"},   {"do", "did", "done"},
    {"go", "went", "gone"},   {"come", "came", "come"}, {"lie", "lay", "lain"},
};
// clang-format on

TEST(EnglishPastTable, RowsGivenWithTheirForms) {
  // Both columns must come from the past table. "bid" shows it: the forms table has "bid" for
  // both, while "bade/bid" and "bidden/bid" are expected here.
  for (const PastRow& c : kPastRowsGiven) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(LookupIrregularForm(c.key, 1), c.past);
    EXPECT_EQ(LookupIrregularForm(c.key, 3), c.participle);
  }
}

// Compares in both directions: a slash added to another row fails, and so does one lost from a
// given row. Six of the given rows, from "be" to "lie", have one form each and stay out of the
// set, which leaves 66.
TEST(EnglishPastTable, OnlyTheGivenRowsHoldAlternatives) {
  std::set<std::string> given;
  for (const PastRow& c : kPastRowsGiven) {
    if (std::string(c.past).find('/') != std::string::npos ||
        std::string(c.participle).find('/') != std::string::npos) {
      given.insert(c.key);
    }
  }
  std::set<std::string> in_table;
  for (const char* row : EnglishPastTable()) {
    if (std::string(row).find('/') != std::string::npos) {
      in_table.insert(WordsOf(row)[0]);
    }
  }
  EXPECT_EQ(given.size(), 66u);
  EXPECT_EQ(in_table, given);
}

// Compares whole rows as text, spacing included. "forbid" shows what a lookup would hide: it
// returns "forbade" from the past table and never reaches the "forbade/forbad" that stands here.
TEST(EnglishFormsTable, RowsGivenInFull) {
  struct Case {
    const char* row;
  };
  const Case kCases[] = {
      {"abet abets abetted abetting abetted"},
      {"abhor abhors abhorred abhorring abhorred"},
      {"begin begins began beginning begun"},
      {"benefit benefits benefitted benefiting benefitted"},
      {"enrol enrolls enrolled enrolling enrolled"},
      {"fulfil fulfills fulfilled fulfilling fulfilled"},
      {"forbid forbids forbade/forbad forbidding forbidden"},
      {"hew hews hewed hewing hewed/hewn"},
      {"kennel kennels kenneled/kennelled kenneling/kennelling kenneled/kennelled"},
      {"panic panics panicked panicking panicked"},
      // Keys of both tables; their Past and PastParticiple here are never reached.
      {"bid bids bid bidding bid"},
      {"see sees saw seeing seen"},
      {"strew strews strewed strewing strewed/strewn"},
      {"withdraw withdraws withdrew withdrawing withdrawn"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row);
    const std::string key = WordsOf(c.row)[0];
    // Without the flag a key absent from the table would run through the loop with no comparison
    // and pass.
    bool found = false;
    for (const char* row : EnglishFormsTable()) {
      if (WordsOf(row)[0] == key) {
        EXPECT_STREQ(row, c.row);
        found = true;
      }
    }
    EXPECT_TRUE(found);
  }
}

// Every row we filled in ourselves must be one of the shapes the table exists for, so that a
// misspelt form ("comitted") cannot hide among the 131 rows: an irregular base verb behind a
// prefix, "ck" after "ic", the regular shape of a verb that the rules would otherwise double,
// or a doubled last consonant. Rows given in full are checked above and skipped here.
TEST(EnglishFormsTable, FilledRowsHaveTheShapeOfTheirKind) {
  // Keys whose rows do not follow the shapes below, for example "benefit", which doubles its t in
  // "benefitted" but not in "benefiting", or "enrol" with "enrolls". Other rows given in full,
  // such as "abet" and "panic", do fit and are checked again here.
  const std::set<std::string> kGivenRows = {"begin", "benefit", "enrol", "fulfil", "forbid",
                                            "hew",   "kennel",  "strew", "see",    "bid"};
  // A verb made of a prefix and a base verb. The base must be the exact tail of the key, and an
  // explicit form is needed where the base verb's own form does not carry over: "get" has
  // "got/gotten", but "beget" expects "begotten".
  struct Compound {
    const char* key;
    const char* base;
    const char* past;        // nullptr: the prefix + the base verb's Past
    const char* participle;  // nullptr: the prefix + the base verb's PastParticiple
  };
  // clang-format off
  const Compound kCompounds[] = {
      {"babysit", "sit", nullptr, nullptr},     {"beget", "get", nullptr, "begotten"},
      {"beset", "set", nullptr, nullptr},       {"forget", "get", nullptr, "forgotten"},
      {"gainsay", "say", nullptr, nullptr},     {"inlay", "lay", nullptr, nullptr},
      {"mislay", "lay", nullptr, nullptr},      {"offset", "set", nullptr, nullptr},
      {"outbid", "bid", "outbid", "outbid"},    {"outgrow", "grow", nullptr, nullptr},
      {"outrun", "run", nullptr, nullptr},      {"overdraw", "draw", nullptr, nullptr},
      {"overlay", "lay", nullptr, nullptr},     {"overpay", "pay", nullptr, nullptr},
      {"overrun", "run", nullptr, nullptr},     {"overthrow", "throw", nullptr, nullptr},
      {"prepay", "pay", nullptr, nullptr},      {"repay", "pay", nullptr, nullptr},
      {"sublet", "let", nullptr, nullptr},      {"typeset", "set", nullptr, nullptr},
      {"underbid", "bid", "underbid", "underbid"}, {"undercut", "cut", nullptr, nullptr},
      {"underpay", "pay", nullptr, nullptr},    {"upset", "set", nullptr, nullptr},
      {"waylay", "lay", nullptr, nullptr},      {"withdraw", "draw", nullptr, nullptr},
  };
  // clang-format on
  int compounds_seen = 0;
  for (const char* row : EnglishFormsTable()) {
    const std::vector<std::string> w = WordsOf(row);
    const std::string& key = w[0];
    if (kGivenRows.count(key) > 0) {
      continue;
    }
    SCOPED_TRACE(row);
    EXPECT_EQ(w[1], key + "s");
    const Compound* compound = nullptr;
    for (const Compound& c : kCompounds) {
      if (key == c.key) {
        compound = &c;
      }
    }
    if (compound != nullptr) {
      ++compounds_seen;
      // Cuts the base off by length: "withdraw" has 8 characters and "draw" 4, which leaves
      // "with".
      const std::string prefix = key.substr(0, key.size() - std::string(compound->base).size());
      ASSERT_EQ(prefix + compound->base, key);
      // The base form comes from the past table, so this ties the two tables together: "draw"
      // gives "drew" and the row must hold "withdrew". For "outbid" the joined form would be
      // "outbade/bid", hence its explicit one.
      EXPECT_EQ(w[2],
                compound->past ? compound->past : prefix + PastTenseForm(compound->base).str());
      EXPECT_EQ(w[4], compound->participle ? compound->participle
                                           : prefix + PastParticipleOf(compound->base).str());
      // Among these bases, those ending in t, n or d double it ("babysitting", "outrunning",
      // "underbidding"), while those in y or w do not ("repaying", "withdrawing").
      const char last = key.back();
      const bool doubles = last == 't' || last == 'n' || last == 'd';
      EXPECT_EQ(w[3], key + (doubles ? std::string(1, last) : "") + "ing");
      continue;
    }
    // "shellac" is named because it takes the k without ending in ic.
    if (key.ends_with("ic") || key == "shellac") {
      EXPECT_EQ(w[2], key + "ked");
      EXPECT_EQ(w[3], key + "king");
    } else if (key.ends_with("e")) {
      EXPECT_EQ(w[2], key + "d");
      EXPECT_EQ(w[3], key.substr(0, key.size() - 1) + "ing");
    } else if (key == Cp437("début").str()) {
      // The accented letter is not counted as a vowel, so the doubling rule would see one vowel in
      // this word and double its t. The row is what keeps "ed" and "ing" plain.
      EXPECT_EQ(w[2], key + "ed");
      EXPECT_EQ(w[3], key + "ing");
    } else {
      // The rules double only in words with one vowel, so "abet" with two would give "abeted"; the
      // row supplies "abetted" and "abetting".
      const std::string doubled = key + key.back();
      EXPECT_EQ(w[2], doubled + "ed");
      EXPECT_EQ(w[3], doubled + "ing");
    }
    // Outside the compounds the past participle repeats the past.
    EXPECT_EQ(w[4], w[2]);
  }
  // Each row of the forms table can match one compound, so the count falls short if an entry above
  // names a key the table does not have.
  EXPECT_EQ(compounds_seen, static_cast<int>(std::size(kCompounds)));
}

// "forbid" in column 1 gives "forbade", not the "forbade/forbad" of the forms table, so the past
// table was asked first. "eat" has a row only there, so columns 0 and 2 find nothing. "Eat"
// differs from its key by case and finds nothing either.
TEST(LookupIrregularForm, ThePastTableWinsForPastAndParticipleOnly) {
  struct Case {
    const char* word;
    int column;
    const char* expected;
  };
  const Case kCases[] = {
      {"begin", 1, "began"},    {"begin", 3, "begun"},    {"begin", 2, "beginning"},
      {"begin", 0, "begins"},   {"forbid", 1, "forbade"}, {"forbid", 3, "forbidden"},
      {"see", 0, "sees"},       {"eat", 2, ""},           {"eat", 0, ""},
      {"panic", 1, "panicked"}, {"visit", 1, ""},         {"Eat", 1, ""},
      {"eat", 4, ""},           {"eat", -1, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.column));
    EXPECT_EQ(LookupIrregularForm(c.word, c.column), c.expected);
  }
}

// Persons 0 to 5 are each run for a plain verb and for "be", the one verb here with three shapes.
// Persons 6 and 7 are beyond the range, and since these texts have no prefix or rest the result is
// wholly empty.
TEST(InflectEnglishVerb, PersonsOfThePresent) {
  struct Case {
    const char* text;
    PersonIndex person;
    const char* expected;
  };
  const Case kCases[] = {
      {"to eat", 0, "eat"},  {"to eat", 1, "eat"},   {"to eat", 2, "eats"}, {"to eat", 3, "eat"},
      {"to eat", 4, "eat"},  {"to eat", 5, "eat"},   {"to be", 0, "am"},    {"to be", 1, "are"},
      {"to be", 2, "is"},    {"to be", 3, "are"},    {"to be", 4, "are"},   {"to be", 5, "are"},
      {"to have", 2, "has"}, {"to have", 0, "have"}, {"to go", 2, "goes"},  {"to eat", 6, ""},
      {"to be", 6, ""},      {"to have", 7, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.person));
    EXPECT_EQ(InflectEnglishVerb(kPresent, c.person, c.text), c.expected);
  }
}

// The first "to " decides: in "to be about to eat" it stands at position 0, so "be" is the verb
// word and "about to eat" comes back as the rest. With person 9 only the verb word is emptied; the
// joining blank and the rest stay, which gives " able".
TEST(InflectEnglishVerb, OnlyTheVerbWordIsInflected) {
  struct Case {
    const char* text;
    EnglishForm form;
    PersonIndex person;
    const char* expected;
  };
  const Case kCases[] = {
      {"to be able", kParticiple, 0, "been able"},
      {"to be about to eat", kPresent, 2, "is about to eat"},
      {"to feel like to eat", kPast, 0, "felt like to eat"},
      {"to be going to eat", kPresent, 2, "is going to eat"},
      // The prefix keeps its own blank and gets one more.
      {"it is necessary to eat", kPresent, 2, "it is necessary  eats"},
      {"eat", kPast, 0, "ate"},
      {"to eat   well", kIng, 0, "eating well"},
      {"to eat", kPast, 6, ""},
      {"to be able", kPresent, 9, " able"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(InflectEnglishVerb(c.form, c.person, c.text), c.expected);
  }
}

// In "go into town" the first match is at position 5, inside "into": the prefix is "go in" and the
// verb word starts at 8. A tab ends the verb word as a blank does, and "to " alone leaves all
// three parts empty.
TEST(SplitVerbText, CutsAtTheFirstTo) {
  struct Case {
    const char* text;
    const char* prefix;
    const char* verb_word;
    const char* rest;
  };
  const Case kCases[] = {
      {"to eat", "", "eat", ""},
      {"eat", "", "eat", ""},
      {"it is necessary to eat", "it is necessary ", "eat", ""},
      {"to be going to eat", "", "be", "going to eat"},
      {"to eat\tfast", "", "eat", "fast"},
      {"to ", "", "", ""},
      {"", "", "", ""},
      // "to " inside a word counts too.
      {"go into town", "go in", "town", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const VerbTextParts parts = SplitVerbText(c.text);
    EXPECT_EQ(parts.prefix, c.prefix);
    EXPECT_EQ(parts.verb_word, c.verb_word);
    EXPECT_EQ(parts.rest, c.rest);
  }
}

// The words exercise the ending rules and their exceptions. "stop" doubles, "open" has two vowels
// and does not, and "fix", "row" and "play" end in letters that never double. "zinc" ends in c
// without an i before it, so it gets no k. "a" has no letter before its last one, so a 0 is
// compared there and the plain endings apply.
TEST(InflectVerbWord, FourFormsOfRegularAndIrregularVerbs) {
  struct Case {
    const char* word;
    const char* third_person;
    const char* past;
    const char* ing;
    const char* participle;
  };
  // clang-format off
  const Case kCases[] = {
      {"be",     "is",      "was",          "being",     "been"},
      {"have",   "has",     "had",          "having",    "had"},
      {"go",     "goes",    "went",         "going",     "gone"},
      {"quiz",   "quizzes", "quizzed",      "quizzing",  "quizzed"},
      {"buzz",   "buzzes",  "buzzed",       "buzzing",   "buzzed"},
      {"stop",   "stops",   "stopped",      "stopping",  "stopped"},
      {"plan",   "plans",   "planned",      "planning",  "planned"},
      {"open",   "opens",   "opened",       "opening",   "opened"},
      {"visit",  "visits",  "visited",      "visiting",  "visited"},
      {"row",    "rows",    "rowed",        "rowing",    "rowed"},
      {"fix",    "fixes",   "fixed",        "fixing",    "fixed"},
      {"play",   "plays",   "played",       "playing",   "played"},
      {"try",    "tries",   "tried",        "trying",    "tried"},
      {"watch",  "watches", "watched",      "watching",  "watched"},
      {"wash",   "washes",  "washed",       "washing",   "washed"},
      {"pass",   "passes",  "passed",       "passing",   "passed"},
      {"echo",   "echoes",  "echoed",       "echoing",   "echoed"},
      {"radio",  "radios",  "radioed",      "radioing",  "radioed"},
      {"make",   "makes",   "made",         "making",    "made"},
      {"like",   "likes",   "liked",        "liking",    "liked"},
      {"agree",  "agrees",  "agreed",       "agreeing",  "agreed"},
      {"dye",    "dyes",    "dyed",         "dyeing",    "dyed"},
      {"die",    "dies",    "died",         "dying",     "died"},
      {"tie",    "ties",    "tied",         "tying",     "tied"},
      {"lie",    "lies",    "lay",          "lying",     "lain"},
      {"zinc",   "zincs",   "zinced",       "zincing",   "zinced"},
      {"begin",  "begins",  "began",        "beginning", "begun"},
      {"abide",  "abides",  "abided/abode", "abiding",   "abided/abode"},
      {"panic",  "panics",  "panicked",     "panicking", "panicked"},
      {"see",    "sees",    "saw",          "seeing",    "seen"},
      {"forbid", "forbids", "forbade",      "forbidding", "forbidden"},
      {"ski",    "skis",    "skied",        "skiing",    "skied"},
      {"a",      "as",      "aed",          "aing",      "aed"},
  };
  // clang-format on
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(InflectVerbWord(c.word, kPresent, 2), c.third_person);
    EXPECT_EQ(InflectVerbWord(c.word, kPast, 0), c.past);
    EXPECT_EQ(InflectVerbWord(c.word, kIng, 0), c.ing);
    EXPECT_EQ(InflectVerbWord(c.word, kParticiple, 0), c.participle);
  }
}

// Either shape of a pair is accepted as input and the form alone picks the output, so "could" in
// the present gives "can". "was" belongs to no pair and is kept by a case of its own.
TEST(InflectVerbWord, ModalWordsKeepTheirShape) {
  struct Case {
    const char* word;
    EnglishForm form;
    const char* expected;
  };
  const Case kCases[] = {
      {"can", kParticiple, "could"},  {"can", kPast, "can"},
      {"could", kPresent, "can"},     {"could", kParticiple, "could"},
      {"will", kParticiple, "would"}, {"would", kIng, "will"},
      {"may", kParticiple, "might"},  {"might", kPast, "may"},
      {"shall", kPresent, "shall"},   {"should", kParticiple, "should"},
      {"was", kPast, "was"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(InflectVerbWord(c.word, c.form, 2), c.expected);
  }
}

// The casts are valid because the enum has a fixed underlying type, which makes any int16_t number
// a legal value. "can" with person 6 shows that the range is tested before the modal words, which
// would otherwise return "can".
TEST(InflectVerbWord, OutOfRangeFormOrPersonGivesNothing) {
  EXPECT_EQ(InflectVerbWord("eat", static_cast<EnglishForm>(4), 0), "");
  EXPECT_EQ(InflectVerbWord("eat", static_cast<EnglishForm>(-1), 0), "");
  EXPECT_EQ(InflectVerbWord("can", kPresent, 6), "");
  EXPECT_EQ(InflectVerbWord("eat", kPast, 6), "");
}

// "queue" gives 4 because neighbouring vowels are counted one by one. "rhythm" gives 0 because y
// is not counted, and capitals do not count either.
TEST(CountVowels, CountsLowerCaseVowelsOnly) {
  struct Case {
    const char* word;
    int expected;
  };
  const Case kCases[] = {
      {"stop", 1}, {"visit", 2}, {"rhythm", 0}, {"EAT", 0}, {"", 0}, {"queue", 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(CountVowels(c.word), c.expected);
  }
  EXPECT_EQ(CountVowels(Cp437("début")), 1);
}

}  // namespace
}  // namespace generate
