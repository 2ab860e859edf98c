#include "tools/lexical_data/listing.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace lexical_data {
namespace {

// The first tags that name a word class the import takes, and the class they give. Relative
// words are split by their second tag: "donde<rel><adv>" is an adverb, "cuyo<rel><aa>" inflects
// like an adjective, "que<rel><an>" and "quien<rel><nn>" are pronouns.
// clang-format off
struct ClassRow {
  const char* first_tag;
  const char* second_tag;  // "" for any
  WordClass word_class;
};
constexpr ClassRow kClassRows[] = {
    {"n",      "",    WordClass::kNoun},
    {"adj",    "",    WordClass::kAdjective},
    {"det",    "",    WordClass::kAdjective},
    {"predet", "",    WordClass::kAdjective},
    {"rel",    "aa",  WordClass::kAdjective},
    {"rel",    "adv", WordClass::kAdverb},
    {"rel",    "",    WordClass::kPronoun},
    {"prn",    "",    WordClass::kPronoun},
    {"adv",    "",    WordClass::kAdverb},
    {"preadv", "",    WordClass::kAdverb},
    {"pr",     "",    WordClass::kPreposition},
    {"cnjcoo", "",    WordClass::kConjunction},
    {"cnjsub", "",    WordClass::kConjunction},
    {"cnjadv", "",    WordClass::kConjunction},
    {"ij",     "",    WordClass::kInterjection},
    {"vblex",  "",    WordClass::kVerb},
    {"vbmod",  "",    WordClass::kVerb},
    {"vbser",  "",    WordClass::kVerb},
    {"vbhaver", "",   WordClass::kVerb},
    {"np",     "",    WordClass::kProperNoun},
};
// clang-format on

// The single-word patterns, by the first tag of the class. Modal verbs come before the other
// verbs, so that "deber" offers "have to" before "owe".
constexpr const char* kWordClassTags[] = {"n",      "adj",    "vbmod",  "vblex", "vbser", "vbhaver",
                                          "adv",    "preadv", "pr",     "prn",   "det",   "predet",
                                          "cnjcoo", "cnjsub", "cnjadv", "ij",    "rel",   "np"};
// Expressions whose first word inflects ("echar# de menos", "abono# de autobús"), by the class
// of that word, with the most invariable words listed after it. Every pattern costs the lister
// a walk through the whole analyser, so the limits stop where the data has next to nothing
// left (a handful of longer noun and modal idioms, a few dozen adjective ones).
struct TailRow {
  const char* head_tag;
  int max_tail_words;
};
constexpr TailRow kTailRows[] = {{"vbmod", 1}, {"vblex", 5}, {"n", 3}};
constexpr int kMaxExpressionWords = 5;

// Verb forms with attached pronouns that the engine's morphology does not recognise by itself:
// imperatives with one pronoun (the second person plural aside, which the data lists with
// every pronoun, sensible or not), the second person singular also with two ("dímelo"), and
// gerunds with one, which the morphology misses when they are spelt "-iéndo". The entries
// themselves are made only for the forms the morphology does miss.
constexpr const char* kCliticPatterns[] = {
    "*<vblex><imp><p2><sg>+*<prn><enc><*>",
    "*<vblex><imp><p3><sg>+*<prn><enc><*>",
    "*<vblex><imp><p1><pl>+*<prn><enc><*>",
    "*<vblex><imp><p3><pl>+*<prn><enc><*>",
    "*<vblex><imp><p2><sg>+*<prn><enc><*>+*<prn><enc><*>",
    "*<vblex><ger>+*<prn><enc><*>",
    "*<vblex><pron><imp><p2><sg>+*<prn><enc><*>",
    "*<vblex><pron><imp><p3><sg>+*<prn><enc><*>",
    "*<vblex><pron><imp><p1><pl>+*<prn><enc><*>",
    "*<vblex><pron><imp><p3><pl>+*<prn><enc><*>",
    "*<vblex><pron><imp><p2><sg>+*<prn><enc><*>+*<prn><enc><*>",
    "*<vblex><pron><ger>+*<prn><enc><*>",
};

}  // namespace

bool Analysis::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string Analysis::HeadSurface() const {
  if (tail.empty()) {
    return surface;
  }
  const std::string suffix = " " + tail;
  if (surface.size() > suffix.size() && surface.ends_with(suffix)) {
    return surface.substr(0, surface.size() - suffix.size());
  }
  // The tail itself inflected ("acciones cotizadas en bolsa"): the first word is the head.
  return surface.substr(0, surface.find(' '));
}

namespace {

// Reads the tags from `pos` on into `tags`; false when a tag is not closed or empty.
bool ReadTags(std::string_view line, size_t& pos, std::vector<std::string>& tags) {
  while (pos < line.size() && line[pos] == '<') {
    const size_t close = line.find('>', pos);
    if (close == std::string_view::npos || close == pos + 1) {
      return false;
    }
    tags.emplace_back(line.substr(pos + 1, close - pos - 1));
    pos = close + 1;
  }
  return true;
}

bool Has(const std::vector<std::string>& tags, std::string_view tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The written pronoun of an enclitic analysis ("prpers<prn><enc><p1><mf><sg>" is "me"), or ""
// for one the engine has no spelling for.
std::string CliticWord(std::string_view lemma, const std::vector<std::string>& tags) {
  if (lemma == "lo" || lemma == "se") {
    return std::string(lemma);
  }
  const bool plural = Has(tags, "pl");
  if (Has(tags, "p1")) {
    return plural ? "nos" : "me";
  }
  if (Has(tags, "p2")) {
    return plural ? "os" : "te";
  }
  if (Has(tags, "p3")) {
    if (Has(tags, "m")) {
      return plural ? "los" : "lo";
    }
    if (Has(tags, "f")) {
      return plural ? "las" : "la";
    }
    return plural ? "les" : "le";
  }
  return "";
}

}  // namespace

std::optional<Analysis> ParseAnalysisLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  const size_t first_tag = line.find('<');
  if (first_tag == std::string_view::npos || first_tag == 0) {
    return std::nullopt;
  }
  Analysis analysis;
  analysis.lemma = std::string(line.substr(0, first_tag));
  size_t pos = first_tag;
  if (!ReadTags(line, pos, analysis.tags)) {
    return std::nullopt;
  }
  // Attached pronouns: "+lemma<prn><enc>..." after a verb form, one or two of them.
  while (pos < line.size() && line[pos] == '+') {
    const size_t lemma_end = line.find('<', pos);
    if (lemma_end == std::string_view::npos) {
      return std::nullopt;
    }
    std::vector<std::string> tags;
    size_t tags_pos = lemma_end;
    if (!ReadTags(line, tags_pos, tags) || !Has(tags, "enc")) {
      return std::nullopt;  // a contraction ("de<pr>+el<det>") or a joined word
    }
    const std::string word = CliticWord(line.substr(pos + 1, lemma_end - pos - 1), tags);
    if (word.empty()) {
      return std::nullopt;
    }
    analysis.clitics.push_back(word);
    pos = tags_pos;
  }
  if (line.substr(pos).starts_with("# ")) {
    const size_t colon = line.find(':', pos);
    if (colon == std::string_view::npos) {
      return std::nullopt;
    }
    analysis.tail = std::string(line.substr(pos + 2, colon - pos - 2));
    pos = colon;
  }
  if (pos >= line.size() || line[pos] != ':' || pos + 1 == line.size()) {
    return std::nullopt;
  }
  analysis.surface = std::string(line.substr(pos + 1));
  return analysis;
}

std::vector<std::string> ListingPatternLines() {
  std::vector<std::string> lines;
  for (const char* tag : kWordClassTags) {
    lines.push_back(std::string("*<") + tag + "><*>");
  }
  std::string words = "*";
  for (int count = 2; count <= kMaxExpressionWords; ++count) {
    words += " *";
    lines.push_back(words + "<*>");
  }
  for (const TailRow& row : kTailRows) {
    std::string tail;
    for (int count = 1; count <= row.max_tail_words; ++count) {
      tail += " *";
      lines.push_back(std::string("*<") + row.head_tag + "><*>#" + tail);
    }
  }
  // Two-word heads with a tail are rare but exist.
  lines.push_back("* *<*># *");
  for (const char* pattern : kCliticPatterns) {
    lines.push_back(pattern);
  }
  return lines;
}

std::string ListingPatterns() {
  std::string text;
  for (const std::string& line : ListingPatternLines()) {
    text += line;
    text += '\n';
  }
  return text;
}

std::optional<WordClass> WordClassOf(const Analysis& analysis) {
  if (analysis.tags.empty()) {
    return std::nullopt;
  }
  const std::string& first = analysis.tags[0];
  const std::string second = analysis.tags.size() > 1 ? analysis.tags[1] : "";
  for (const ClassRow& row : kClassRows) {
    if (first == row.first_tag && (*row.second_tag == '\0' || second == row.second_tag)) {
      return row.word_class;
    }
  }
  return std::nullopt;
}

Grouping GroupLexemes(const std::vector<Analysis>& analyses) {
  Grouping grouping;
  std::map<std::string, size_t> index_of_key;
  std::vector<std::set<std::pair<std::vector<std::string>, std::string>>> seen;
  for (const Analysis& analysis : analyses) {
    const std::optional<WordClass> word_class = WordClassOf(analysis);
    if (!word_class) {
      ++grouping.other_classes;
      continue;
    }
    if (*word_class == WordClass::kAdjective && analysis.HasTag("sup")) {
      ++grouping.superlatives;
      continue;
    }
    std::string gender;
    if (*word_class == WordClass::kNoun || *word_class == WordClass::kProperNoun) {
      for (const char* g : {"m", "f", "mf"}) {
        if (analysis.HasTag(g)) {
          gender = g;
          break;
        }
      }
    }
    const bool is_pronominal = *word_class == WordClass::kVerb && analysis.HasTag("pron");
    // The data's part of speech keeps apart what the engine's classes join: the modal "deber"
    // (have to) and the full verb (owe), the determiner and the adjective "cierto".
    const std::string key = analysis.tags[0] + "|" + analysis.lemma + "|" + analysis.tail + "|" +
                            gender + (is_pronominal ? "|pron" : "|");
    auto [it, inserted] = index_of_key.try_emplace(key, grouping.lexemes.size());
    if (inserted) {
      Lexeme lexeme;
      lexeme.word_class = *word_class;
      lexeme.lemma = analysis.lemma;
      lexeme.tail = analysis.tail;
      lexeme.gender = gender;
      lexeme.is_pronominal = is_pronominal;
      grouping.lexemes.push_back(std::move(lexeme));
      seen.emplace_back();
    }
    if (!analysis.clitics.empty()) {
      // A form with attached pronouns belongs to a verb listed without them; one that is not
      // is dropped with the empty lexeme below.
      grouping.lexemes[it->second].clitic_forms.push_back(analysis);
      continue;
    }
    if (seen[it->second].insert({analysis.tags, analysis.surface}).second) {
      grouping.lexemes[it->second].analyses.push_back(analysis);
    }
  }
  std::erase_if(grouping.lexemes, [](const Lexeme& lexeme) { return lexeme.analyses.empty(); });
  return grouping;
}

}  // namespace lexical_data
