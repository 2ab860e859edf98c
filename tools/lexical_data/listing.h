// The Spanish side of the default-dictionary import: the lines that the lexical toolkit's
// paradigm lister prints for the Spanish analyser ("analysis:surface", one form a line), read
// into analyses and grouped into lexemes, the unit that becomes one dictionary entry.
//
// A listing line looks like "casa<n><f><pl>:casas" or, for an expression whose first word
// inflects and whose other words do not, "echar<vblex><pri><p1><sg># de menos:echo de menos".
// A verb form with attached pronouns joins their analyses with "+"
// ("decir<vblex><imp><p2><sg>+prpers<prn><enc><p1><mf><sg>:dime"); the pronouns are read as
// their written words ("me"). Any other joined line (a contraction, "de<pr>+el<det>") is not
// read: contractions are the identify phase's.
//
// All texts are UTF-8, as the lister prints them.
#ifndef TOOLS_LEXICAL_DATA_LISTING_H_
#define TOOLS_LEXICAL_DATA_LISTING_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexical_data {

struct Analysis {
  std::string lemma;                 // "casa", "a pesar de", "echar"
  std::vector<std::string> tags;     // without the angle brackets, in order: "n", "f", "pl"
  std::string tail;                  // the words after "#" without the blank: "de menos"
  std::string surface;               // "casas", "echo de menos"
  std::vector<std::string> clitics;  // attached pronouns in order: "me", "se", "lo"

  bool HasTag(std::string_view tag) const;
  // The surface without the tail: the inflected first part ("echo" of "echo de menos").
  std::string HeadSurface() const;
};

// One listing line, or nothing for a line that holds no single analysis (no tags, no ":",
// a "+" joining anything but attached pronouns, an empty lemma or surface).
std::optional<Analysis> ParseAnalysisLine(std::string_view line);

// The pattern lines given to the lister, one a line: every single word of the word classes the
// import takes, fixed expressions of up to five words, and expressions whose first word inflects
// followed by a few invariable words (up to five after a verb), and the verb forms with attached
// pronouns that the morphology cannot recognise by itself. The lister is run with "-e enc", so
// that the other patterns do not list every verb with every pronoun.
std::string ListingPatterns();
// The patterns one at a time, so that the listing can be shared out between processes.
std::vector<std::string> ListingPatternLines();

enum class WordClass {
  kAdjective,  // adjectives, determiners that inflect like them (mucho, otro), ordinals
  kNoun,
  kPronoun,
  kAdverb,
  kPreposition,
  kConjunction,
  kInterjection,
  kVerb,
  kProperNoun,
};

// The word class of an analysis, from its first tags; nothing for classes the import leaves
// out (numbers, punctuation, the copula and the auxiliary, whose forms the identify phase
// knows).
std::optional<WordClass> WordClassOf(const Analysis& analysis);

// The forms of one word: every analysis with the same part of speech (the data's first tag),
// lemma, tail and, for nouns and proper nouns, gender; verbs with and without "se" are apart
// (casar, casarse).
struct Lexeme {
  WordClass word_class = WordClass::kNoun;
  std::string lemma;
  std::string tail;
  std::string gender;  // nouns and proper nouns: "m", "f", "mf" or ""
  bool is_pronominal = false;
  std::vector<Analysis> analyses;      // in listing order, repeated lines dropped
  std::vector<Analysis> clitic_forms;  // verbs: forms with attached pronouns

  bool is_expression() const { return !tail.empty() || lemma.find(' ') != std::string::npos; }
};

struct Grouping {
  std::vector<Lexeme> lexemes;  // in order of first appearance
  int superlatives = 0;         // analyses of superlative adjectives, left out
  int other_classes = 0;        // analyses of classes the import leaves out
};

// Groups analyses into lexemes. Superlative adjective forms ("buenísimo") are counted and left
// out: the morphology has no model for them. Forms with attached pronouns join the lexeme of
// their verb, and are dropped when it is not listed without them.
Grouping GroupLexemes(const std::vector<Analysis>& analyses);

}  // namespace lexical_data

#endif  // TOOLS_LEXICAL_DATA_LISTING_H_
