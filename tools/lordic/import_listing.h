// The Spanish side of the default-dictionary import: the lines that the lexical toolkit's
// paradigm lister prints for the Spanish analyser ("analysis:surface", one form a line), read
// into analyses and grouped into lexemes, the unit that becomes one dictionary entry.
//
// A listing line looks like "casa<n><f><pl>:casas" or, for an expression whose first word
// inflects and whose other words do not, "echar<vblex><pri><p1><sg># de menos:echo de menos".
// Lines that join several analyses with "+" (a verb with attached pronouns, a contraction) are
// not read: the engine's morphology recognises attached pronouns by itself, and contractions
// are the identify phase's.
//
// All texts are UTF-8, as the lister prints them.
#ifndef TOOLS_LORDIC_IMPORT_LISTING_H_
#define TOOLS_LORDIC_IMPORT_LISTING_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lordic {

struct Analysis {
  std::string lemma;              // "casa", "a pesar de", "echar"
  std::vector<std::string> tags;  // without the angle brackets, in order: "n", "f", "pl"
  std::string tail;               // the words after "#" without the blank: "de menos"
  std::string surface;            // "casas", "echo de menos"

  bool HasTag(std::string_view tag) const;
  // The surface without the tail: the inflected first part ("echo" of "echo de menos").
  std::string HeadSurface() const;
};

// One listing line, or nothing for a line that holds no single analysis (no tags, no ":",
// several analyses joined by "+", an empty lemma or surface).
std::optional<Analysis> ParseAnalysisLine(std::string_view line);

// The pattern lines given to the lister, one a line: every single word of the word classes the
// import takes, fixed expressions of up to five words, and expressions whose first word inflects
// followed by a few invariable words (up to five after a verb). Verbs are listed without their
// attached pronouns (the lister is run with "-e enc").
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
  std::vector<Analysis> analyses;  // in listing order, repeated lines dropped

  bool is_expression() const { return !tail.empty() || lemma.find(' ') != std::string::npos; }
};

struct Grouping {
  std::vector<Lexeme> lexemes;  // in order of first appearance
  int superlatives = 0;         // analyses of superlative adjectives, left out
  int other_classes = 0;        // analyses of classes the import leaves out
};

// Groups analyses into lexemes. Superlative adjective forms ("buenísimo") are counted and left
// out: the morphology has no model for them.
Grouping GroupLexemes(const std::vector<Analysis>& analyses);

}  // namespace lordic

#endif  // TOOLS_LORDIC_IMPORT_LISTING_H_
