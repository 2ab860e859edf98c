// lordic english-forms: the English word forms that lor's own rules would get wrong, found in
// the English data at dictionary build time and written beside the dictionary
// (engine/lexicon/english_forms.h), so that lor reads a real resource instead of a longer
// hand-written list.
#ifndef TOOLS_LORDIC_ENGLISH_FORMS_COMMAND_H_
#define TOOLS_LORDIC_ENGLISH_FORMS_COMMAND_H_

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lordic {

// The English words of a dictionary source (UTF-8, "Spanish side, English side" a line) that
// can be inflected: the single-word English of common nouns and of verbs ("to foresee" gives
// "foresee"), lower-case ASCII letters only, but for nouns that English writes with a capital
// ("Czech", "French"), kept as written so that the generator knows them.
struct EnglishWords {
  std::set<std::string> nouns;
  std::set<std::string> verbs;
  std::set<std::string> nouns_and_adjectives;  // those that English may write with a capital
};
void CollectEnglishWords(std::string_view source, EnglishWords* words);

// The queries for the English generator: for every noun its plural, for every verb its past
// and past participle, one a line.
std::string GeneratorQueries(const EnglishWords& words);

// The forms that differ from lor's own rules, "KIND WORD FORM" a line, sorted, from the
// generator's answers (one line per query; "#word" for a word it does not know) and WordNet's
// exception lists ("form lemma" a line). The generator's plain plurals (+"s") and unchanged
// ones are taken; an irregular form only when WordNet lists it too, and WordNet's plural where
// the generator has none. A noun of `singular_only` that the generator has no plural for keeps
// its singular ("cash", "chemistry"). A capitalised noun's line is written in lower case ("P
// czech czechs"), as the engine looks it up, unless the noun is also listed in lower case.
std::vector<std::string> EnglishFormLines(const EnglishWords& words, std::string_view answers,
                                          std::string_view noun_exceptions,
                                          std::string_view verb_exceptions,
                                          const std::set<std::string>& singular_only = {});

// The nouns of `words` that the English analyser reads as singular nouns (`analyses` as for
// CapitalisedLines): with no plural from the generator, these are the ones English does not
// count ("cash", "flesh"), as against words the English data does not know as nouns at all.
std::set<std::string> SingularNouns(const EnglishWords& words, std::string_view analyses);

// The forms that lor's own rules give for the words of `lines` ("P stitch stitchs" gives
// "stitches"), one a line, and `lines` without those whose rule form the English analyser knows
// (`analyses` answers the rule forms one a line, as below): where lor's form is English too
// ("stitches", "buses", "mosquitoes", "learned"), the generator's variant does not replace it.
// A plural counts as known only as a noun: "cashes" is a verb's form, not a plural.
std::string RuleForms(const std::vector<std::string>& lines);
std::vector<std::string> WithoutKnownRuleForms(const std::vector<std::string>& lines,
                                               std::string_view analyses);

// The English analyser's input and, from its answer (one "^surface/analyses$" a line, an
// unknown word "^word/*word$"), the words that English writes with a capital: those the
// analyser knows only capitalised ("Byzantine", not "byzantine"), "C word Word" a line.
std::string AnalyserQueries(const EnglishWords& words);
std::vector<std::string> CapitalisedLines(const EnglishWords& words, std::string_view analyses);

// `args` are the words after "english-forms".
int RunEnglishFormsCommand(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err);

}  // namespace lordic

#endif  // TOOLS_LORDIC_ENGLISH_FORMS_COMMAND_H_
