#include "tools/lordic/english_forms_command.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "engine/core/text.h"
#include "engine/generate/verb_inflection.h"
#include "engine/output/output.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/temp_directory.h"
#include "platform/status.h"
#include "platform/text/lines.h"
#include "tools/common/command.h"

namespace lordic {
namespace {

constexpr std::string_view kName = "english-forms";

constexpr std::string_view kUsage =
    "usage: lordic english-forms [--data DIR] [--wordnet DIR] SOURCE... OUTPUT\n"
    "\n"
    "Writes OUTPUT (LORENG.TXT beside LOR.DIC) with the English forms that lor's own rules\n"
    "would get wrong for the English nouns and verbs of the dictionary sources: plurals, the\n"
    "past and past participle of verbs, and the capital of words like Byzantine and Muslim.\n"
    "The forms come from the English generator and analyser of the Debian package\n"
    "apertium-eng-spa (read with lt-proc, package lttoolbox); an irregular one is kept only\n"
    "when WordNet's exception lists (package wordnet-base) have it too.\n"
    "\n"
    "  --data DIR     the directory holding spa-eng_US.autogen.bin (American spelling)\n"
    "                 (default: /usr/share/apertium/apertium-eng-spa)\n"
    "  --wordnet DIR  the directory holding noun.exc and verb.exc (default: /usr/share/wordnet)\n";

constexpr std::string_view kDefaultDataDir = "/usr/share/apertium/apertium-eng-spa";
constexpr std::string_view kDefaultWordNetDir = "/usr/share/wordnet";
constexpr std::string_view kGeneratorFile = "spa-eng_US.autogen.bin";
constexpr std::string_view kAnalyserFile = "eng-spa.automorf.bin";

bool IsPlainWord(std::string_view word) {
  if (word.size() < 2 || word.size() > 40) {
    return false;
  }
  for (char c : word) {
    if (c < 'a' || c > 'z') {
      return false;
    }
  }
  return true;
}

// A word English writes with a capital, the rest plain: "Czech", "French".
bool IsCapitalisedWord(std::string_view word) {
  return word.size() >= 2 && word[0] >= 'A' && word[0] <= 'Z' &&
         IsPlainWord(std::string(1, static_cast<char>(word[0] - 'A' + 'a')) +
                     std::string(word.substr(1)));
}

std::string LowerInitial(std::string word) {
  if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z') {
    word[0] = static_cast<char>(word[0] - 'A' + 'a');
  }
  return word;
}

std::string_view Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string_view::npos) {
    return std::string_view();
  }
  const size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

using platform::text::Lines;

// A form as the generator or WordNet gives it, if it is a plain word too.
bool IsPlainForm(std::string_view form) {
  return IsPlainWord(form) || (form.size() == 1 && form[0] >= 'a' && form[0] <= 'z');
}

}  // namespace

void CollectEnglishWords(std::string_view source, EnglishWords* words) {
  for (std::string_view line : Lines(source)) {
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const size_t comma = line.find(", ");
    if (comma == std::string_view::npos) {
      continue;
    }
    const std::string_view spanish = line.substr(0, comma);
    const bool noun = spanish.find("{NOUN}") != std::string_view::npos &&
                      spanish.find("{PROPER NOUN}") == std::string_view::npos;
    const bool verb = spanish.find("{VERB}") != std::string_view::npos;
    const bool adjective = spanish.find("{ADJECTIVE}") != std::string_view::npos;
    if (!noun && !verb && !adjective) {
      continue;
    }
    std::string_view english = line.substr(comma + 2);
    while (!english.empty()) {
      const size_t slash = english.find('/');
      std::string_view alternative = Trimmed(english.substr(0, slash));
      english = slash == std::string_view::npos ? std::string_view() : english.substr(slash + 1);
      if (verb) {
        if (!alternative.starts_with("to ")) {
          continue;
        }
        alternative = Trimmed(alternative.substr(3));
      }
      if (noun && !verb && IsCapitalisedWord(alternative)) {
        words->nouns.insert(std::string(alternative));
        continue;
      }
      if (!IsPlainWord(alternative)) {
        continue;
      }
      if (verb) {
        words->verbs.insert(std::string(alternative));
        continue;
      }
      if (noun) {
        words->nouns.insert(std::string(alternative));
      }
      words->nouns_and_adjectives.insert(std::string(alternative));
    }
  }
}

std::string GeneratorQueries(const EnglishWords& words) {
  std::string queries;
  for (const std::string& noun : words.nouns) {
    queries += "^" + noun + "<n><pl>$\n";
  }
  for (const std::string& verb : words.verbs) {
    queries += "^" + verb + "<vblex><past>$\n^" + verb + "<vblex><pp>$\n";
  }
  return queries;
}

namespace {

// lor's own form for a line "KIND WORD FORM".
std::string RuleFormOf(std::string_view line) {
  const size_t blank = line.find(' ', 2);
  const core::Text word(line.substr(2, blank - 2));
  switch (line.front()) {
    case 'P':
      return std::string(output::EnglishPlural(word).view());
    case 'D':
      return std::string(generate::PastTenseForm(word).view());
    case 'N':
      return std::string(generate::PastParticipleOf(word).view());
    default:
      return "";
  }
}

}  // namespace

std::string RuleForms(const std::vector<std::string>& lines) {
  std::string forms;
  for (const std::string& line : lines) {
    // Of alternatives ("abided/abode") the first; only letters, which the analyser's input
    // stream takes as they are.
    for (char c : RuleFormOf(line)) {
      if (c == '/') {
        break;
      }
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        forms += c;
      }
    }
    forms += '\n';
  }
  return forms;
}

std::vector<std::string> WithoutKnownRuleForms(const std::vector<std::string>& lines,
                                               std::string_view analyses) {
  const std::vector<std::string_view> answers = Lines(analyses);
  std::vector<std::string> kept;
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string_view answer = k < answers.size() ? answers[k] : std::string_view();
    const bool known = answer.starts_with("^") && answer.find('/') != std::string_view::npos &&
                       answer.find("/*") == std::string_view::npos &&
                       (lines[k].front() != 'P' || answer.find("<n>") != std::string_view::npos);
    if (!known) {
      kept.push_back(lines[k]);
    }
  }
  return kept;
}

std::string AnalyserQueries(const EnglishWords& words) {
  std::string queries;
  for (const std::string& word : words.nouns_and_adjectives) {
    std::string capital = word;
    capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
    queries += word + "\n" + capital + "\n";
  }
  return queries;
}

std::vector<std::string> CapitalisedLines(const EnglishWords& words, std::string_view analyses) {
  const std::vector<std::string_view> lines = Lines(analyses);
  std::vector<std::string> result;
  size_t next = 0;
  for (const std::string& word : words.nouns_and_adjectives) {
    const std::string_view lower = next < lines.size() ? lines[next] : std::string_view();
    const std::string_view upper = next + 1 < lines.size() ? lines[next + 1] : std::string_view();
    next += 2;
    const bool lower_unknown = lower.find("/*") != std::string_view::npos;
    const bool upper_known = upper.starts_with("^") && upper.find('/') != std::string_view::npos &&
                             upper.find("/*") == std::string_view::npos;
    if (lower_unknown && upper_known) {
      std::string capital = word;
      capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
      result.push_back("C " + word + " " + capital);
    }
  }
  return result;
}

namespace {

// The pairs of an exception list, "form lemma" a line, as "lemma form".
std::set<std::string> ExceptionPairs(std::string_view list) {
  std::set<std::string> pairs;
  for (std::string_view line : Lines(list)) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) {
      continue;
    }
    const std::string_view form = line.substr(0, blank);
    const std::string_view lemma = Trimmed(line.substr(blank + 1));
    if (IsPlainForm(form) && IsPlainWord(lemma)) {
      pairs.insert(std::string(lemma) + " " + std::string(form));
    }
  }
  return pairs;
}

}  // namespace

std::set<std::string> SingularNouns(const EnglishWords& words, std::string_view analyses) {
  const std::vector<std::string_view> lines = Lines(analyses);
  std::set<std::string> singular;
  size_t next = 0;
  for (const std::string& word : words.nouns_and_adjectives) {
    const std::string_view lower = next < lines.size() ? lines[next] : std::string_view();
    next += 2;
    if (words.nouns.count(word) != 0 &&
        lower.find("/" + word + "<n><sg>") != std::string_view::npos) {
      singular.insert(word);
    }
  }
  return singular;
}

std::vector<std::string> EnglishFormLines(const EnglishWords& words, std::string_view answers,
                                          std::string_view noun_exceptions,
                                          std::string_view verb_exceptions,
                                          const std::set<std::string>& singular_only) {
  const std::set<std::string> nouns = ExceptionPairs(noun_exceptions);
  const std::set<std::string> verbs = ExceptionPairs(verb_exceptions);
  std::map<std::string, std::string> wordnet_plurals;
  for (const std::string& pair : nouns) {
    const size_t blank = pair.find(' ');
    wordnet_plurals.emplace(pair.substr(0, blank), pair.substr(blank + 1));
  }
  const std::vector<std::string_view> answer_lines = Lines(answers);
  size_t next = 0;
  // The generator's answer to the next query, or "" for none or an unknown word.
  auto answer = [&]() -> std::string {
    if (next >= answer_lines.size()) {
      ++next;
      return "";
    }
    const std::string_view form = Trimmed(answer_lines[next++]);
    return IsPlainForm(form) ? std::string(form) : "";
  };
  std::vector<std::string> lines;
  for (const std::string& written : words.nouns) {
    const std::string noun = LowerInitial(written);
    const std::string raw =
        next < answer_lines.size() ? std::string(Trimmed(answer_lines[next])) : std::string();
    ++next;
    // "Czechs" for "Czech", looked up as "czech"; a noun listed in lower case too has its own.
    if (noun != written && words.nouns.count(noun) != 0) {
      continue;
    }
    std::string plural = IsPlainForm(LowerInitial(raw)) ? LowerInitial(raw) : "";
    // The English data lists no plural of a noun it does not count.
    if (raw.starts_with("#") && singular_only.count(noun) != 0) {
      plural = noun;
    }
    // The generator's paradigms are right for the plain "-s" and for nouns that do not change
    // ("politics", "expertise"), but guess at Latin and Greek ones ("campora"): an irregular
    // plural counts only when WordNet lists it too, and WordNet's stands where the generator
    // has none.
    // Its plain "-s" is wrong after a hissing ending ("stitchs", "slashs", "astutenesss") and
    // no better than lor's own "-oes" list ("vetos"); a "-ch" that is no "-tch" may say /k/
    // ("monarchs", "stomachs").
    const bool hissing = noun.ends_with('s') || noun.ends_with('x') || noun.ends_with('z') ||
                         noun.ends_with("sh") || noun.ends_with("tch") || noun.ends_with('o');
    const bool plain = plural == noun || (plural == noun + "s" && !hissing);
    if (!plain && nouns.count(noun + " " + plural) == 0) {
      const auto found = wordnet_plurals.find(noun);
      plural = found == wordnet_plurals.end() ? "" : found->second;
    }
    if (!plural.empty() && output::EnglishPlural(core::Text(noun)).view() != plural) {
      lines.push_back("P " + noun + " " + plural);
    }
  }
  // A verb's irregular forms count only when WordNet lists them too: the generator's
  // paradigms make "abominateed".
  for (const std::string& verb : words.verbs) {
    const std::string past = answer();
    const std::string participle = answer();
    const core::Text word(verb);
    if (!past.empty() && verbs.count(verb + " " + past) != 0 &&
        generate::PastTenseForm(word).view() != past) {
      lines.push_back("D " + verb + " " + past);
    }
    if (!participle.empty() && verbs.count(verb + " " + participle) != 0 &&
        generate::PastParticipleOf(word).view() != participle) {
      lines.push_back("N " + verb + " " + participle);
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

int RunEnglishFormsCommand(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kUsage;
    return tools::kExitOk;
  }
  std::string data_dir(kDefaultDataDir);
  std::string wordnet_dir(kDefaultWordNetDir);
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data" || args[i] == "--wordnet") {
      if (i + 1 == args.size()) {
        return tools::kLordic.WrongUse(err, kName, args[i] + " needs a value");
      }
      std::string& value = args[i] == "--data" ? data_dir : wordnet_dir;
      value = args[++i];
    } else if (args[i].starts_with("-") && args[i] != "-") {
      return tools::kLordic.WrongUse(err, kName, "unknown option " + args[i]);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.size() < 2) {
    return tools::kLordic.WrongUse(err, kName, "one SOURCE and the OUTPUT at least");
  }
  const std::string output_path = files.back();
  files.pop_back();

  EnglishWords words;
  for (const std::string& file : files) {
    std::string bytes;
    if (const int error = platform::files::ReadPosixFile(file, &bytes).code(); error != 0) {
      return tools::kLordic.Failure(
          err, kName, platform::Status::FileError("cannot read", file, error).message());
    }
    CollectEnglishWords(bytes, &words);
  }

  const platform::Result<std::unique_ptr<platform::TempDirectory>> made =
      platform::TempDirectory::Create("lordic-english");
  if (!made.ok()) {
    return tools::kLordic.Failure(
        err, kName, "cannot create a scratch directory in " + made.status().message());
  }
  const std::unique_ptr<platform::TempDirectory>& scratch = *made;
  platform::TempDirectory::RemoveAbandoned("lordic-english");
  const std::string queries = scratch->Join("queries");
  const std::string answers_path = scratch->Join("answers");
  if (const platform::Status saved = platform::files::SaveFile(queries, GeneratorQueries(words));
      !saved.ok()) {
    return tools::kLordic.Failure(err, kName, saved.message());
  }
  const std::string generator = data_dir + "/" + std::string(kGeneratorFile);
  const pid_t pid = platform::process::Start("lt-proc", {"-g", generator, queries, answers_path});
  int exit_code = -1;
  if (pid < 0 || !platform::process::Wait(pid, -1, &exit_code) || exit_code != 0) {
    return tools::kLordic.Failure(
        err, kName,
        "lt-proc -g " + generator + " failed (packages lttoolbox and apertium-eng-spa are needed)");
  }
  std::string answers;
  if (const int error = platform::files::ReadPosixFile(answers_path, &answers).code(); error != 0) {
    return tools::kLordic.Failure(
        err, kName, platform::Status::FileError("cannot read", answers_path, error).message());
  }
  // The English analyser tells the words that English writes with a capital.
  const std::string words_path = scratch->Join("words");
  const std::string analyses_path = scratch->Join("analyses");
  if (const platform::Status saved = platform::files::SaveFile(words_path, AnalyserQueries(words));
      !saved.ok()) {
    return tools::kLordic.Failure(err, kName, saved.message());
  }
  const std::string analyser = data_dir + "/" + std::string(kAnalyserFile);
  const pid_t analysing =
      platform::process::Start("lt-proc", {analyser, words_path, analyses_path});
  exit_code = -1;
  if (analysing < 0 || !platform::process::Wait(analysing, -1, &exit_code) || exit_code != 0) {
    return tools::kLordic.Failure(err, kName, "lt-proc " + analyser + " failed");
  }
  std::string analyses;
  if (const int error = platform::files::ReadPosixFile(analyses_path, &analyses).code();
      error != 0) {
    return tools::kLordic.Failure(
        err, kName, platform::Status::FileError("cannot read", analyses_path, error).message());
  }
  // WordNet vouches for the irregular forms; without it only the plain ones are written.
  std::string noun_exceptions;
  std::string verb_exceptions;
  for (auto [name, text] :
       {std::pair{"noun.exc", &noun_exceptions}, std::pair{"verb.exc", &verb_exceptions}}) {
    const std::string path = wordnet_dir + "/" + name;
    if (!platform::files::ReadPosixFile(path, text).ok()) {
      err << "lordic english-forms: no " << path
          << " (package wordnet-base); no irregular forms from it\n";
      text->clear();
    }
  }

  std::vector<std::string> lines = EnglishFormLines(words, answers, noun_exceptions,
                                                    verb_exceptions, SingularNouns(words, analyses));
  // Where lor's own form is English too, it stays.
  const std::string rule_forms_path = scratch->Join("rule-forms");
  const std::string rule_analyses_path = scratch->Join("rule-analyses");
  if (const platform::Status saved = platform::files::SaveFile(rule_forms_path, RuleForms(lines));
      !saved.ok()) {
    return tools::kLordic.Failure(err, kName, saved.message());
  }
  const pid_t checking =
      platform::process::Start("lt-proc", {analyser, rule_forms_path, rule_analyses_path});
  exit_code = -1;
  if (checking < 0 || !platform::process::Wait(checking, -1, &exit_code) || exit_code != 0) {
    return tools::kLordic.Failure(err, kName, "lt-proc " + analyser + " failed");
  }
  std::string rule_analyses;
  if (const int error = platform::files::ReadPosixFile(rule_analyses_path, &rule_analyses).code();
      error != 0) {
    return tools::kLordic.Failure(
        err, kName,
        platform::Status::FileError("cannot read", rule_analyses_path, error).message());
  }
  lines = WithoutKnownRuleForms(lines, rule_analyses);
  for (std::string& line : CapitalisedLines(words, analyses)) {
    lines.push_back(std::move(line));
  }
  std::string text =
      "# English forms that lor's own rules would get wrong, written by 'lordic english-forms'\n"
      "# from the English generator of apertium-eng-spa (GPL) and WordNet's exception lists.\n"
      "# Generated: do not edit. KIND WORD FORM; P plural, D past, N past participle.\n";
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  if (const platform::Status saved = platform::files::SaveFile(output_path, text); !saved.ok()) {
    return tools::kLordic.Failure(err, kName, saved.message());
  }
  err << "lordic english-forms: " << lines.size() << " forms of " << words.nouns.size()
      << " nouns and " << words.verbs.size() << " verbs written to " << output_path << "\n";
  return tools::kExitOk;
}

}  // namespace lordic
