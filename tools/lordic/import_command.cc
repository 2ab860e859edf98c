#include "tools/lordic/import_command.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/temp_directory.h"
#include "platform/status.h"
#include "tools/common/command.h"
#include "tools/lexical_data/bilingual.h"
#include "tools/lexical_data/listing.h"
#include "tools/lordic/import_entries.h"
#include "tools/lordic/import_known_words.h"
#include "tools/lordic/import_text.h"

namespace lordic {
namespace {

constexpr std::string_view kName = "import";

constexpr std::string_view kUsage =
    "usage: lordic import [--data DIR] [--corpus DIR] [--report FILE] [--jobs N] OUTPUT\n"
    "\n"
    "Writes the source text of the default main dictionary to OUTPUT (UTF-8, one entry a\n"
    "line) from the Spanish-English data of the Debian package apertium-eng-spa, read with\n"
    "the programs lt-paradigm (package lttoolbox-dev) and lt-proc (package lttoolbox).\n"
    "Build the dictionary files from it with 'lordic build [OWN.txt...] OUTPUT OUTDIR'.\n"
    "\n"
    "  --data DIR     the directory holding spa-eng.automorf.bin and spa-eng.autobil.bin,\n"
    "                 and eng-spa.autobil.bin, whose defaults back into Spanish help order\n"
    "                 the senses (default: /usr/share/apertium/apertium-eng-spa)\n"
    "  --corpus DIR   English texts whose word counts put each word's commonest sense\n"
    "                 first (default: /usr/share/games/fortunes, package fortunes;\n"
    "                 without it the data's order stands)\n"
    "  --report FILE  where to list what was left out and why (default: OUTPUT.report)\n"
    "  --jobs N       list the Spanish forms in N processes (default: processors, at most 4)\n";

constexpr std::string_view kDefaultDataDir = "/usr/share/apertium/apertium-eng-spa";
constexpr std::string_view kAnalyserFile = "spa-eng.automorf.bin";
constexpr std::string_view kBilingualFile = "spa-eng.autobil.bin";
constexpr std::string_view kBackBilingualFile = "eng-spa.autobil.bin";
constexpr std::string_view kAmericanGeneratorFile = "spa-eng_US.autogen.bin";
constexpr std::string_view kListerProgram = "lt-paradigm";
constexpr std::string_view kLookupProgram = "lt-proc";
// Caps only the default; --jobs may ask for up to 64.
constexpr int kMaxDefaultJobs = 4;

struct Options {
  std::string data_dir = std::string(kDefaultDataDir);
  std::string corpus_dir = std::string(kDefaultCorpusDir);
  bool corpus_named = false;  // --corpus given: its absence is an error, not a note
  std::string report_path;
  std::string output_path;
  // 0 means that --jobs was not given; ParseOptions then puts in the default, so Import always
  // gets at least 1.
  int jobs = 0;
};

// Parses the arguments; returns an error message for wrong use, or "".
std::string ParseOptions(const std::vector<std::string>& args, Options& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--data" || arg == "--corpus" || arg == "--report" || arg == "--jobs") {
      if (i + 1 == args.size()) {
        return arg + " needs a value";
      }
      // The next argument is taken as the value whatever it looks like, even if it starts with a
      // dash; the increment keeps the loop from reading it again as an option.
      const std::string& value = args[++i];
      if (arg == "--data") {
        options.data_dir = value;
      } else if (arg == "--corpus") {
        options.corpus_dir = value;
        options.corpus_named = true;
      } else if (arg == "--report") {
        options.report_path = value;
      } else {
        char* end = nullptr;
        const long jobs = std::strtol(value.c_str(), &end, 10);
        // The first test rejects a value without digits, such as "two" or an empty one, the second
        // rejects trailing characters, such as "4x". A number too large for long comes back as the
        // largest long and fails the range test, so the cast below cannot overflow.
        if (end == value.c_str() || *end != '\0' || jobs < 1 || jobs > 64) {
          return "--jobs takes a number from 1 to 64, not \"" + value + "\"";
        }
        options.jobs = static_cast<int>(jobs);
      }
    } else if (arg.starts_with("-") && arg != "-") {
      // A lone "-" is not an option: it falls through and is taken as a file name.
      return "unknown option " + arg;
    } else if (options.output_path.empty()) {
      options.output_path = arg;
    } else {
      return "one OUTPUT file only (\"" + arg + "\" is extra)";
    }
  }
  if (options.output_path.empty()) {
    return "OUTPUT is missing";
  }
  if (options.report_path.empty()) {
    options.report_path = options.output_path + ".report";
  }
  if (options.jobs == 0) {
    // hardware_concurrency may return 0 when the number is unknown, and the clamp makes that 1.
    // With 2 processors the default is 2 jobs, with 16 it is 4.
    options.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u,
                                               static_cast<unsigned>(kMaxDefaultJobs)));
  }
  return "";
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads errno, so it must be called straight after the failed start, before another call can
// change it.
std::string ProgramMissing(std::string_view program, std::string_view package) {
  return std::string(program) + " cannot be started (" + std::strerror(errno) +
         "); it comes with the Debian package " + std::string(package);
}

// Starts the programs, each as argv, in parallel; `*pids` gets one a program started. "" or
// what went wrong, after waiting for those that did start.
std::string StartAll(const std::vector<std::vector<std::string>>& commands,
                     std::string_view package, std::vector<pid_t>* pids) {
  for (const std::vector<std::string>& command : commands) {
    const pid_t pid = platform::process::Start(
        command.front(), std::vector<std::string>(command.begin() + 1, command.end()));
    if (pid < 0) {
      const std::string error = ProgramMissing(command.front(), package);
      for (const pid_t started : *pids) {
        platform::process::Wait(started, -1, nullptr);
      }
      pids->clear();
      return error;
    }
    pids->push_back(pid);
  }
  return "";
}

// Waits for the programs StartAll started; "" or the first that failed.
std::string WaitAll(const std::vector<std::vector<std::string>>& commands,
                    const std::vector<pid_t>& pids) {
  std::string error;
  for (size_t i = 0; i < pids.size(); ++i) {
    int exit_code = -1;
    platform::process::Wait(pids[i], -1, &exit_code);
    if (exit_code != 0 && error.empty()) {
      error = commands[i].front() + " failed with exit code " + std::to_string(exit_code);
    }
  }
  return error;
}

// Runs the programs, each as argv, in parallel and waits for all; "" or what went wrong.
std::string RunAll(const std::vector<std::vector<std::string>>& commands,
                   std::string_view package) {
  std::vector<pid_t> pids;
  if (std::string error = StartAll(commands, package, &pids); !error.empty()) {
    return error;
  }
  return WaitAll(commands, pids);
}

// Shares the listing patterns out between `jobs` processes, balancing their cost (the verb
// patterns walk many more paths of the analyser than the others): the pattern numbers of each.
std::vector<std::vector<size_t>> SharePatterns(size_t pattern_count, int jobs,
                                               const std::vector<std::string>& patterns) {
  // Each pattern goes to the process with the lowest cost so far, and a tie goes to the lowest
  // number. With 2 jobs and the weights 5, 1, 1, 1, the first pattern goes to process 0 and the
  // other three to process 1. Pattern numbers rise within a share, and with more jobs than
  // patterns some shares stay empty, which the callers must skip.
  std::vector<std::vector<size_t>> shares(static_cast<size_t>(jobs));
  std::vector<int> cost(static_cast<size_t>(jobs), 0);
  for (size_t p = 0; p < pattern_count; ++p) {
    const int weight = patterns[p].find("<vblex>") != std::string::npos ? 5 : 1;
    const size_t cheapest =
        static_cast<size_t>(std::min_element(cost.begin(), cost.end()) - cost.begin());
    shares[cheapest].push_back(p);
    cost[cheapest] += weight;
  }
  return shares;
}

// Cuts a listing into the groups of its patterns: the lister closes each pattern's group, even
// an empty one, with an empty line.
std::vector<std::string_view> ListingGroups(std::string_view listing) {
  // The groups are views into `listing`, which must outlive them. They leave out the closing empty
  // line: "a\n\n\n" gives the group "a\n" and then an empty group.
  std::vector<std::string_view> groups;
  size_t start = 0;
  size_t pos = 0;
  while (pos < listing.size()) {
    // The last line may lack its newline; find then returns npos, which the minimum turns into the
    // end of the text.
    const size_t end = std::min(listing.find('\n', pos), listing.size());
    if (end == pos) {
      groups.push_back(listing.substr(start, pos - start));
      start = end + 1;
    }
    pos = end + 1;
  }
  // Text after the last empty line still counts as a group, so a listing that lacks only its final
  // empty line keeps its last forms.
  if (start < listing.size()) {
    groups.push_back(listing.substr(start));
  }
  return groups;
}

// The analysis of a lexeme that the bilingual lookup is asked about: the infinitive of a
// verb, else the analysis of the headword itself in the singular, else the first one. A name
// that the data lists as a place, an institution or another name as well as a person's
// ("Grecia" is both) is asked about as the place first: the data gives the English of places
// and institutions ("Greece"), a person's name it leaves as it is.
const lexical_data::Analysis& CitationAnalysis(const lexical_data::Lexeme& lexeme) {
  if (lexeme.word_class == lexical_data::WordClass::kProperNoun) {
    for (const char* kind : {"loc", "org", "al"}) {
      for (const lexical_data::Analysis& analysis : lexeme.analyses) {
        if (analysis.HasTag(kind) && analysis.HeadSurface() == lexeme.lemma &&
            !analysis.HasTag("pl")) {
          return analysis;
        }
      }
    }
  }
  for (const lexical_data::Analysis& analysis : lexeme.analyses) {
    if (lexeme.word_class == lexical_data::WordClass::kVerb
            ? analysis.HasTag("inf")
            : analysis.HeadSurface() == lexeme.lemma && !analysis.HasTag("pl")) {
      return analysis;
    }
  }
  for (const lexical_data::Analysis& analysis : lexeme.analyses) {
    if (analysis.HasTag("sg") || analysis.HasTag("sp")) {
      return analysis;
    }
  }
  return lexeme.analyses.front();
}

// Builds the whole report in memory: totals first, then one section for each skip reason, then the
// verbs with an imperfect model. Both loops over the reasons follow kSkipReasons, so the totals
// and the sections come in the same order.
std::string ReportText(const EntryMaker& maker, const lexical_data::Grouping& grouping) {
  std::string text = "# What the default-dictionary import left out, and why.\n";
  std::map<std::string, int> counts;
  for (const SkippedItem& item : maker.skipped()) {
    ++counts[item.reason];
  }
  text += "# Entries written: " + std::to_string(maker.line_count()) + "\n";
  text += "# Superlative adjective forms left out (no model for them): " +
          std::to_string(grouping.superlatives) + "\n";
  for (int r = 0; r < kSkipReasonCount; ++r) {
    // Indexing the map creates a missing count as 0, so a reason that left nothing out still gets
    // its line.
    text += "# " + std::to_string(counts[kSkipReasons[r]]) + "\t" + kSkipReasons[r] + "\n";
  }
  for (int r = 0; r < kSkipReasonCount; ++r) {
    text += std::string("\n== ") + kSkipReasons[r] + "\n";
    for (const SkippedItem& item : maker.skipped()) {
      // Items are matched by the text of their reason; one whose reason is not in kSkipReasons
      // would appear in no section.
      if (item.reason == kSkipReasons[r]) {
        text += item.spanish;
        if (!item.detail.empty()) {
          text += "\t" + item.detail;
        }
        text += "\n";
      }
    }
  }
  text +=
      "\n== verbs whose conjugation model misses some listed forms (forms with entries of "
      "their own after the colon)\n";
  for (const ModelNote& note : maker.notes()) {
    // Holds numbers and fixed text only, at most 53 bytes with three ints of the longest kind. The
    // headword has no such limit and is therefore added outside the buffer.
    char head[96];
    std::snprintf(head, sizeof head, "\tmodel %02d, %d of %d forms", note.model, note.reproduced,
                  note.listed);
    text += note.headword + head;
    for (size_t i = 0; i < note.own_entries.size(); ++i) {
      text += (i == 0 ? ": " : ", ") + note.own_entries[i];
    }
    text += "\n";
  }
  return text;
}

int Import(const Options& options, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  const std::string analyser = options.data_dir + "/" + std::string(kAnalyserFile);
  const std::string bilingual = options.data_dir + "/" + std::string(kBilingualFile);
  for (const std::string& file : {analyser, bilingual}) {
    if (const platform::Status readable = platform::files::CheckReadable(file); !readable.ok()) {
      return tools::kLordic.Failure(
          err, kName,
          readable.message() +
              " (install the Debian package apertium-eng-spa, or give --data DIR)");
    }
  }
  // A private directory for the programs' input and output files, removed with everything in it.
  const platform::Result<std::unique_ptr<platform::TempDirectory>> made =
      platform::TempDirectory::Create("lordic-import");
  if (!made.ok()) {
    return tools::kLordic.Failure(
        err, kName, "cannot create a scratch directory in " + made.status().message());
  }
  const std::unique_ptr<platform::TempDirectory>& scratch = *made;
  platform::TempDirectory::RemoveAbandoned("lordic-import");

  // 1. Every Spanish form with its analysis. The groups are put back in pattern order, so that
  // the entries come out in one order however many processes shared the work.
  err << "lordic import: listing the Spanish forms in " << options.jobs << " processes...\n";
  const std::vector<std::string> patterns = lexical_data::ListingPatternLines();
  const auto shares = SharePatterns(patterns.size(), options.jobs, patterns);
  std::vector<std::vector<std::string>> listers;
  std::vector<std::string> listings;
  for (size_t i = 0; i < shares.size(); ++i) {
    if (shares[i].empty()) {
      continue;
    }
    std::string share_text;
    for (size_t p : shares[i]) {
      share_text += patterns[p] + "\n";
    }
    const std::string pattern_file = scratch->Join("patterns" + std::to_string(i));
    listings.push_back(scratch->Join("listing" + std::to_string(i)));
    if (const platform::Status saved = platform::files::SaveFile(pattern_file, share_text);
        !saved.ok()) {
      return tools::kLordic.Failure(err, kName, saved.message());
    }
    // "-e enc" leaves out the forms with attached pronouns, which the morphology derives.
    listers.push_back(
        {std::string(kListerProgram), "-a", "-e", "enc", analyser, pattern_file, listings.back()});
  }
  if (std::string error = RunAll(listers, "lttoolbox-dev"); !error.empty()) {
    return tools::kLordic.Failure(err, kName, error);
  }
  std::vector<std::string> listing_texts(listings.size());
  std::vector<std::string_view> group_of_pattern(patterns.size());
  for (size_t i = 0, used = 0; i < shares.size(); ++i) {
    if (shares[i].empty()) {
      continue;
    }
    const std::string& listing = listings[used];
    std::string& bytes = listing_texts[used++];
    if (const int error = platform::files::ReadWholeFile(listing, &bytes).code(); error != 0) {
      return tools::kLordic.Failure(
          err, kName, platform::Status::FileError("cannot read", listing, error).message());
    }
    const std::vector<std::string_view> groups = ListingGroups(bytes);
    if (groups.size() != shares[i].size()) {
      return tools::kLordic.Failure(err, kName,
                                    std::string(kListerProgram) + " gave " +
                                        std::to_string(groups.size()) + " groups of forms for " +
                                        std::to_string(shares[i].size()) + " patterns in " +
                                        listing);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
      group_of_pattern[shares[i][g]] = groups[g];
    }
  }
  std::vector<lexical_data::Analysis> analyses;
  long line_count = 0;
  for (std::string_view group : group_of_pattern) {
    size_t pos = 0;
    while (pos < group.size()) {
      const size_t end = std::min(group.find('\n', pos), group.size());
      ++line_count;
      if (std::optional<lexical_data::Analysis> analysis =
              lexical_data::ParseAnalysisLine(group.substr(pos, end - pos))) {
        analyses.push_back(std::move(*analysis));
      }
      pos = end + 1;
    }
  }
  listing_texts.clear();
  const lexical_data::Grouping grouping = lexical_data::GroupLexemes(analyses);
  analyses.clear();
  err << "lordic import: " << line_count << " lines listed, " << grouping.lexemes.size()
      << " words (" << static_cast<int>(SecondsSince(start)) << " s)\n";
  if (grouping.lexemes.empty()) {
    return tools::kLordic.Failure(
        err, kName, std::string(kListerProgram) + " listed no Spanish words from " + analyser);
  }

  // 2. The English equivalents of every word, in one lookup.
  err << "lordic import: looking up the English equivalents...\n";
  std::string queries;
  for (const lexical_data::Lexeme& lexeme : grouping.lexemes) {
    queries += lexical_data::BilingualQuery(CitationAnalysis(lexeme));
  }
  const std::string query_file = scratch->Join("queries");
  const std::string answer_file = scratch->Join("answers");
  if (const platform::Status saved = platform::files::SaveFile(query_file, queries); !saved.ok()) {
    return tools::kLordic.Failure(err, kName, saved.message());
  }
  if (std::string error = RunAll(
          {{std::string(kLookupProgram), "-b", bilingual, query_file, answer_file}}, "lttoolbox");
      !error.empty()) {
    return tools::kLordic.Failure(err, kName, error);
  }
  std::string answers;
  if (const int error = platform::files::ReadWholeFile(answer_file, &answers).code(); error != 0) {
    return tools::kLordic.Failure(
        err, kName, platform::Status::FileError("cannot read", answer_file, error).message());
  }
  const std::vector<std::vector<std::string>> english = lexical_data::ParseBilingualOutput(answers);
  if (english.size() != grouping.lexemes.size()) {
    return tools::kLordic.Failure(err, kName,
                                  std::string(kLookupProgram) + " answered " +
                                      std::to_string(english.size()) + " of " +
                                      std::to_string(grouping.lexemes.size()) + " words");
  }

  // 2b. Two more runs over the equivalents, in the background while the corpus is read
  // (import_senses.h): the lookup the other way, which tells the equivalents that translate
  // back to their Spanish word, and the generator of the data's American English, which spells
  // each word as the corpus mostly does. Without their data files the senses are ordered
  // without them.
  const std::vector<std::vector<std::string>> alternatives =
      lexical_data::ParseBilingualAlternatives(answers);
  std::vector<std::vector<std::string>> side_runs;
  const std::string back_bilingual = options.data_dir + "/" + std::string(kBackBilingualFile);
  const std::string back_answer_file = scratch->Join("back-answers");
  std::vector<std::pair<size_t, const std::string*>> back_asked;  // lexeme, its equivalent
  if (!platform::files::CheckReadable(back_bilingual).ok()) {
    err << "lordic import: no " << back_bilingual << "; the senses are ordered without it\n";
  } else {
    std::string back_queries;
    for (size_t i = 0; i < alternatives.size() && i < grouping.lexemes.size(); ++i) {
      for (const std::string& alternative : alternatives[i]) {
        back_queries += lexical_data::BilingualQueryOf(alternative);
        back_asked.emplace_back(i, &alternative);
      }
    }
    const std::string back_query_file = scratch->Join("back-queries");
    if (const platform::Status saved = platform::files::SaveFile(back_query_file, back_queries); !saved.ok()) {
      return tools::kLordic.Failure(err, kName, saved.message());
    }
    side_runs.push_back(
        {std::string(kLookupProgram), "-b", back_bilingual, back_query_file, back_answer_file});
  }
  const size_t back_runs = side_runs.size();
  const std::string generator = options.data_dir + "/" + std::string(kAmericanGeneratorFile);
  const std::string spelling_answer_file = scratch->Join("spelling-answers");
  std::vector<std::string> spelling_asked;  // the plain English of each query
  if (platform::files::CheckReadable(generator).ok()) {
    std::string spelling_queries;
    std::unordered_set<std::string> seen;
    for (const std::vector<std::string>& unit : alternatives) {
      for (const std::string& alternative : unit) {
        std::string query = AmericanSpellingQuery(alternative);
        if (!query.empty() && seen.insert(query).second) {
          spelling_queries += query;
          spelling_asked.push_back(LowerCaseUtf8(lexical_data::CleanEnglish(alternative)));
        }
      }
    }
    const std::string spelling_query_file = scratch->Join("spelling-queries");
    if (const platform::Status saved = platform::files::SaveFile(spelling_query_file, spelling_queries); !saved.ok()) {
      return tools::kLordic.Failure(err, kName, saved.message());
    }
    side_runs.push_back({std::string(kLookupProgram), "-g", generator, spelling_query_file,
                         spelling_answer_file});
  }
  std::vector<pid_t> side_pids;
  if (std::string error = StartAll(side_runs, "lttoolbox", &side_pids); !error.empty()) {
    return tools::kLordic.Failure(err, kName, error);
  }

  // 3. The entries.
  err << "lordic import: choosing inflection models and writing entries...\n";
  std::unordered_set<std::string> common_words;
  for (const lexical_data::Lexeme& lexeme : grouping.lexemes) {
    if (lexeme.word_class != lexical_data::WordClass::kProperNoun) {
      for (const lexical_data::Analysis& analysis : lexeme.analyses) {
        common_words.insert(LowerCaseUtf8(analysis.surface));
      }
    }
  }
  IdentifyKnowledge identify;
  EntryMaker maker([&identify](const core::Text& word) { return identify.Knows(word); },
                   std::move(common_words));
  EnglishWordCounts sense_counts;
  if (const platform::Status read = sense_counts.AddDirectory(options.corpus_dir); !read.ok()) {
    if (options.corpus_named) {
      return tools::kLordic.Failure(err, kName, read.message());
    }
    err << "lordic import: " << read.message() << "; the senses keep the data's order (install the "
        << "Debian package fortunes to order them by use)\n";
  }
  if (std::string error = WaitAll(side_runs, side_pids); !error.empty()) {
    return tools::kLordic.Failure(err, kName, error);
  }
  MutualSenses mutual_senses;
  if (back_runs != 0) {
    std::string back_answers;
    if (const platform::Status read = platform::files::ReadWholeFile(back_answer_file, &back_answers);
        !read.ok()) {
      return tools::kLordic.Failure(err, kName, read.message());
    }
    const std::vector<std::vector<std::string>> spanish =
        lexical_data::ParseBilingualOutput(back_answers);
    if (spanish.size() != back_asked.size()) {
      return tools::kLordic.Failure(err, kName,
                                    std::string(kLookupProgram) + " answered " +
                                        std::to_string(spanish.size()) + " of " +
                                        std::to_string(back_asked.size()) +
                                        " English equivalents");
    }
    for (size_t k = 0; k < back_asked.size(); ++k) {
      const lexical_data::Lexeme& lexeme = grouping.lexemes[back_asked[k].first];
      const std::string word =
          lexeme.tail.empty() ? lexeme.lemma : lexeme.lemma + " " + lexeme.tail;
      // Only the default the other way: "light" is "ligero" before it is "claro".
      if (!spanish[k].empty() && LowerCaseUtf8(spanish[k].front()) == LowerCaseUtf8(word)) {
        mutual_senses.insert(
            MutualKey(word, lexical_data::CleanEnglish(*back_asked[k].second)));
      }
    }
  }
  if (side_runs.size() > back_runs && !sense_counts.empty()) {
    std::string spelt;
    if (const platform::Status read = platform::files::ReadWholeFile(spelling_answer_file, &spelt);
        !read.ok()) {
      return tools::kLordic.Failure(err, kName, read.message());
    }
    size_t k = 0;
    for (size_t pos = 0; pos < spelt.size() && k < spelling_asked.size(); ++k) {
      const size_t end = std::min(spelt.find('\n', pos), spelt.size());
      const std::string american = LowerCaseUtf8(spelt.substr(pos, end - pos));
      // "#grey" is a form the generator does not know.
      if (!american.empty() && american.front() != '#' && american != spelling_asked[k]) {
        sense_counts.AddSpelling(spelling_asked[k], american);
      }
      pos = end + 1;
    }
  }
  maker.SetSenseCounts(&sense_counts);
  maker.SetMutualSenses(&mutual_senses);
  const size_t step = std::max<size_t>(grouping.lexemes.size() / 5, 1);
  for (size_t i = 0; i < grouping.lexemes.size(); ++i) {
    maker.Add(grouping.lexemes[i], english[i]);
    if ((i + 1) % step == 0 && i + 1 < grouping.lexemes.size()) {
      err << "lordic import: " << i + 1 << " of " << grouping.lexemes.size() << " words\n";
    }
  }

  std::string text =
      "# The default main dictionary's imported entries, written by 'lordic import' from the\n"
      "# Spanish-English data of the Debian package apertium-eng-spa (GPL). Generated: do not\n"
      "# edit; corrections belong in the project's dict/ sources, which are built before it.\n";
  for (const std::string& line : maker.Lines()) {
    text += line;
    text += '\n';
  }
  if (const platform::Status saved = platform::files::SaveFile(options.output_path, text);
      !saved.ok()) {
    return tools::kLordic.Failure(err, kName, saved.message());
  }
  if (const platform::Status saved =
          platform::files::SaveFile(options.report_path, ReportText(maker, grouping));
      !saved.ok()) {
    return tools::kLordic.Failure(err, kName, saved.message());
  }
  err << "lordic import: " << maker.line_count() << " entries written to " << options.output_path
      << ", " << maker.skipped().size() << " words left out (see " << options.report_path << "), "
      << static_cast<int>(SecondsSince(start)) << " s\n";
  return tools::kExitOk;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kUsage;
    return tools::kExitOk;
  }
  Options options;
  if (const std::string problem = ParseOptions(args, options); !problem.empty()) {
    return tools::kLordic.WrongUse(err, kName, problem);
  }
  return Import(options, err);
}

}  // namespace lordic
