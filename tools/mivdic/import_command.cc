#include "tools/mivdic/import_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include "formats/spanish_field.h"
#include "platform/os/durable_file.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/text/lines.h"
#include "tools/common/command.h"
#include "tools/lexical_data/bilingual.h"
#include "tools/lexical_data/listing.h"
#include "tools/mivdic/import_entries.h"
#include "tools/mivdic/source_line.h"

namespace mivdic {
namespace {

constexpr std::string_view kName = "import";

constexpr std::string_view kHelp =
    "usage: mivdic import [--data DIR] [--report FILE] OUTPUT\n"
    "\n"
    "Writes the source text of the default English-to-Spanish main dictionary to OUTPUT\n"
    "(UTF-8, one entry a line) from the English-to-Spanish data of the Debian package\n"
    "apertium-eng-spa, read with the programs lt-paradigm (package lttoolbox-dev) and lt-proc\n"
    "(package lttoolbox). Build the dictionary from it with 'mivdic build OUTPUT OUTDIR'.\n"
    "\n"
    "  --data DIR     the directory holding eng-spa.automorf.bin, eng-spa.autobil.bin,\n"
    "                 eng-spa.autogen.bin and spa-eng.automorf.bin\n"
    "                 (default: /usr/share/apertium/apertium-eng-spa)\n"
    "  --report FILE  where to list what was left out and why (default: OUTPUT.report)\n";

// The help text above spells this path out too, so the two must change together.
constexpr std::string_view kDefaultDataDir = "/usr/share/apertium/apertium-eng-spa";

// The English citation forms listed, each with the part of speech it gives.
struct Pattern {
  // Written one to a line into the file that lt-paradigm reads.
  const char* pattern;
  int part;
};
// clang-format off
constexpr Pattern kPatterns[] = {
    {"*<n><sg>", change_file::kNounBit},
    {"*<vblex><inf>", change_file::kVerbBit},
    {"*<adj>", change_file::kAdjectiveBit},
    {"*<adj><sint>", change_file::kAdjectiveBit},
    {"*<adv>", change_file::kAdverbBit},
    {"*<pr>", change_file::kPrepositionBit},
};
// clang-format on

int PartOfTags(const std::vector<std::string>& tags) {
  // Only the first tag decides, so {"vblex", "inf"} gives the verb bit whatever follows. 0 means a
  // part of speech the import does not handle, and Import drops such a word.
  if (tags.empty()) {
    return 0;
  }
  const std::string& first = tags[0];
  if (first == "n") {
    return change_file::kNounBit;
  }
  if (first == "vblex") {
    return change_file::kVerbBit;
  }
  if (first == "adj") {
    return change_file::kAdjectiveBit;
  }
  if (first == "adv") {
    return change_file::kAdverbBit;
  }
  if (first == "pr") {
    return change_file::kPrepositionBit;
  }
  return 0;
}

// Compares whole tags, so asking for "m" does not match "mf". The gender choices in Import depend
// on that.
bool HasTag(const std::vector<std::string>& tags, std::string_view tag) {
  for (const std::string& t : tags) {
    if (t == tag) {
      return true;
    }
  }
  return false;
}

// The lexical toolkit's stream unit for a lemma with tags, escaped.
std::string Unit(const std::string& lemma, std::vector<std::string> tags) {
  lexical_data::Analysis analysis;
  analysis.lemma = lemma;
  analysis.tags = std::move(tags);
  return lexical_data::BilingualQuery(analysis);
}

// Working files beside the output, removed with this object.
class WorkFiles {
 public:
  explicit WorkFiles(std::string base) : base_(std::move(base)) {}
  ~WorkFiles() {
    for (const std::string& path : made_) {
      // Work files only: one left behind is the user's to remove, and no reason to fail.
      static_cast<void>(platform::files::RemoveFileDurably(path));
    }
  }
  WorkFiles(const WorkFiles&) = delete;
  WorkFiles& operator=(const WorkFiles&) = delete;
  std::string Path(const std::string& name) {
    made_.push_back(base_ + ".work-" + name);
    return made_.back();
  }

 private:
  std::string base_;
  std::vector<std::string> made_;
};

// Runs one program to its end.
platform::Status RunProgram(const std::vector<std::string>& command, std::string_view package) {
  const int code = platform::process::Run(
      command.front(), std::vector<std::string>(command.begin() + 1, command.end()));
  if (code < 0) {
    const int error = errno;
    return platform::Status::Error(
        error, command.front() + " cannot be started (" + std::strerror(error) +
                   "); it comes with the Debian package " + std::string(package));
  }
  if (code != 0) {
    return platform::Status::Failure(command.front() + " failed with exit code " +
                                     std::to_string(code));
  }
  return platform::Status::Ok();
}

platform::Status WriteFile(const std::string& path, const std::string& text) {
  return platform::files::SaveFile(path, text);
}

platform::Status ReadFile(const std::string& path, std::string* text) {
  return platform::files::ReadWholeFile(path, text);
}

using platform::text::Lines;

// One English text in one part of speech, so a text that is both noun and verb takes two of these.
// The full analysis is kept because the bilingual query is built from it, not from the cleaned
// English.
struct Word {
  std::string english;
  lexical_data::Analysis analysis;
  int part = 0;
};

int Import(const std::string& data_dir, const std::string& output, const std::string& report,
           std::ostream& err) {
  const std::string analyser = data_dir + "/eng-spa.automorf.bin";
  const std::string bilingual = data_dir + "/eng-spa.autobil.bin";
  const std::string generator = data_dir + "/eng-spa.autogen.bin";
  const std::string spanish_analyser = data_dir + "/spa-eng.automorf.bin";
  for (const std::string& file : {analyser, bilingual, generator, spanish_analyser}) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    std::string problem;
    if (error) {
      problem = error.message();
    } else if (!std::filesystem::is_regular_file(status)) {
      problem = "not a file";
    } else if (std::filesystem::file_size(file, error) == 0 || error) {
      problem = "empty";
    }
    if (!problem.empty()) {
      return tools::kMivdic.Failure(
          err, kName,
          "cannot read " + file + ": " + problem +
              " (install the Debian package apertium-eng-spa, or give --data DIR)");
    }
  }
  WorkFiles work(output);

  // 1. The English citation forms.
  err << "mivdic import: listing the English words...\n";
  std::string patterns;
  for (const Pattern& p : kPatterns) {
    patterns += std::string(p.pattern) + "\n";
  }
  const std::string pattern_file = work.Path("patterns");
  const std::string listing_file = work.Path("listing");
  std::string listing;
  if (const platform::Status problem = WriteFile(pattern_file, patterns); !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  if (const platform::Status problem =
          RunProgram({"lt-paradigm", "-a", analyser, pattern_file, listing_file}, "lttoolbox-dev");
      !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  if (const platform::Status problem = ReadFile(listing_file, &listing); !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  std::vector<Word> words;
  std::set<std::pair<std::string, int>> seen;
  for (const std::string_view line : Lines(listing)) {
    std::optional<lexical_data::Analysis> analysis = lexical_data::ParseAnalysisLine(line);
    if (!analysis) {
      continue;
    }
    const int part = PartOfTags(analysis->tags);
    const std::string english = lexical_data::CleanEnglish(
        analysis->lemma + (analysis->tail.empty() ? "" : "# " + analysis->tail));
    if (part == 0 || english.empty() || !seen.emplace(english, part).second) {
      continue;
    }
    words.push_back({english, *analysis, part});
  }

  // 2. Their Spanish equivalents, the data's default first.
  err << "mivdic import: looking up " << words.size() << " English words...\n";
  std::string queries;
  for (const Word& word : words) {
    queries += lexical_data::BilingualQuery(word.analysis);
  }
  const std::string query_file = work.Path("queries");
  const std::string answer_file = work.Path("answers");
  std::string answers;
  if (const platform::Status problem = WriteFile(query_file, queries); !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  if (const platform::Status problem =
          RunProgram({"lt-proc", "-b", bilingual, query_file, answer_file}, "lttoolbox");
      !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  if (const platform::Status problem = ReadFile(answer_file, &answers); !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  const std::vector<std::string_view> units = BilingualUnits(answers);
  if (units.size() != words.size()) {
    return tools::kMivdic.Failure(err, kName,
                                  "lt-proc gave " + std::to_string(units.size()) + " answers for " +
                                      std::to_string(words.size()) + " words in " + answer_file);
  }
  std::vector<Equivalent> equivalents(words.size());
  std::vector<bool> known(words.size(), false);
  std::vector<LeftOut> unknown;
  for (size_t i = 0; i < words.size(); ++i) {
    Answer answer;
    if (!ParseBilingualAnswer(units[i], &answer)) {
      unknown.push_back({"no Spanish equivalent", words[i].english, ""});
      continue;
    }
    known[i] = true;
    Equivalent& equivalent = equivalents[i];
    equivalent.part = words[i].part;
    equivalent.spanish = answer.lemma;
    if (words[i].part == change_file::kNounBit) {
      equivalent.gender = HasTag(answer.tags, "m")    ? "m"
                          : HasTag(answer.tags, "f")  ? "f"
                          : HasTag(answer.tags, "mf") ? ""
                                                      : "?";
    }
    if (words[i].part == change_file::kAdjectiveBit) {
      equivalent.gender = HasTag(answer.tags, "mf") ? "mf" : "";
    }
  }

  // 3. The gender of the nouns whose equivalent leaves it open, from the Spanish analyser.
  std::vector<std::string> open_nouns;
  std::map<std::string, std::string> gender_of;
  for (size_t i = 0; i < words.size(); ++i) {
    if (known[i] && equivalents[i].gender == "?") {
      equivalents[i].gender = "";
      if (equivalents[i].spanish.find(' ') == std::string::npos &&
          gender_of.emplace(equivalents[i].spanish, "").second) {
        open_nouns.push_back(equivalents[i].spanish);
      }
    }
  }
  if (!open_nouns.empty()) {
    std::string text;
    for (const std::string& noun : open_nouns) {
      text += noun + "\n";
    }
    const std::string in = work.Path("nouns");
    const std::string out = work.Path("noun-analyses");
    std::string analyses;
    if (const platform::Status problem = WriteFile(in, text); !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    if (const platform::Status problem =
            RunProgram({"lt-proc", spanish_analyser, in, out}, "lttoolbox");
        !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    if (const platform::Status problem = ReadFile(out, &analyses); !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    const std::vector<std::string_view> lines = BilingualUnits(analyses);
    for (size_t i = 0; i < lines.size() && i < open_nouns.size(); ++i) {
      const bool masculine = lines[i].find("<n><m>") != std::string_view::npos;
      const bool feminine = lines[i].find("<n><f>") != std::string_view::npos;
      gender_of[open_nouns[i]] = masculine == feminine ? "" : masculine ? "m" : "f";
    }
    for (size_t i = 0; i < words.size(); ++i) {
      if (known[i] && words[i].part == change_file::kNounBit && equivalents[i].gender.empty()) {
        const auto it = gender_of.find(equivalents[i].spanish);
        if (it != gender_of.end()) {
          equivalents[i].gender = it->second;
        }
      }
    }
  }

  // 4. The four forms of every Spanish adjective, for its ending class.
  std::string form_queries;
  std::vector<size_t> adjectives;
  for (size_t i = 0; i < words.size(); ++i) {
    if (!known[i] || words[i].part != change_file::kAdjectiveBit) {
      continue;
    }
    adjectives.push_back(i);
    const std::string& lemma = equivalents[i].spanish;
    const bool both = equivalents[i].gender == "mf";
    form_queries += Unit(lemma, {"adj", both ? "mf" : "m", "pl"}) +
                    Unit(lemma, {"adj", both ? "mf" : "m", "sg"}) +
                    Unit(lemma, {"adj", both ? "mf" : "f", "pl"}) +
                    Unit(lemma, {"adj", both ? "mf" : "f", "sg"});
    equivalents[i].gender.clear();
  }
  if (!adjectives.empty()) {
    const std::string in = work.Path("adjectives");
    const std::string out = work.Path("adjective-forms");
    std::string forms;
    if (const platform::Status problem = WriteFile(in, form_queries); !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    if (const platform::Status problem =
            RunProgram({"lt-proc", "-g", generator, in, out}, "lttoolbox");
        !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    if (const platform::Status problem = ReadFile(out, &forms); !problem.ok()) {
      return tools::kMivdic.Failure(err, kName, problem.message());
    }
    const std::vector<std::string_view> lines = Lines(forms);
    for (size_t a = 0; a < adjectives.size() && 4 * a + 3 < lines.size(); ++a) {
      Equivalent& equivalent = equivalents[adjectives[a]];
      equivalent.adjective_ending =
          AdjectiveEndingOf(lines[4 * a], lines[4 * a + 1], lines[4 * a + 2], lines[4 * a + 3]);
    }
  }

  // 5. The entries.
  EntryCollector collector;
  for (size_t i = 0; i < words.size(); ++i) {
    if (known[i]) {
      collector.Add(words[i].english, equivalents[i]);
    }
  }
  const std::vector<updater::Entry> entries = collector.Entries();
  // Data that gives no entry is no dictionary: a source without entries would build an empty one
  // over the user's, and the set-up would carry on as if all were well.
  if (entries.empty()) {
    return tools::kMivdic.Failure(err, kName,
                                  "the data in " + data_dir + " gives no entries (" +
                                      std::to_string(words.size()) +
                                      " English words listed); nothing was written");
  }
  std::string text =
      "# The English-to-Spanish entries that 'mivdic import' made from the installed data.\n"
      "# Generated: edit the data or the program, not this file.\n";
  for (const updater::Entry& entry : entries) {
    text += SourceLine(entry) + "\n";
  }
  if (const platform::Status problem = WriteFile(output, text); !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  std::map<std::string, std::vector<const LeftOut*>> by_reason;
  for (const LeftOut& item : unknown) {
    by_reason[item.reason].push_back(&item);
  }
  for (const LeftOut& item : collector.left_out()) {
    by_reason[item.reason].push_back(&item);
  }
  std::string report_text;
  size_t left_out = 0;
  for (const auto& [reason, items] : by_reason) {
    report_text += "# " + reason + ": " + std::to_string(items.size()) + "\n";
    for (const LeftOut* item : items) {
      report_text += item->english + (item->detail.empty() ? "" : "\t" + item->detail) + "\n";
    }
    left_out += items.size();
  }
  if (const platform::Status problem = WriteFile(report, report_text); !problem.ok()) {
    return tools::kMivdic.Failure(err, kName, problem.message());
  }
  err << "mivdic import: " << entries.size() << " entries written to " << output << ", " << left_out
      << " words left out (see " << report << ")\n";
  return tools::kExitOk;
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (tools::WantsHelp(args)) {
    out << kHelp;
    return tools::kExitOk;
  }
  std::string data_dir(kDefaultDataDir);
  std::string report;
  std::string output;
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--data" || args[i] == "--report") && i + 1 < args.size()) {
      (args[i] == "--data" ? data_dir : report) = args[i + 1];
      ++i;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return tools::kMivdic.WrongUse(err, kName, "unknown option " + args[i]);
    } else if (output.empty()) {
      output = args[i];
    } else {
      return tools::kMivdic.WrongUse(err, kName, "needs exactly one OUTPUT");
    }
  }
  if (output.empty()) {
    return tools::kMivdic.WrongUse(err, kName, "needs the OUTPUT file");
  }
  if (report.empty()) {
    report = output + ".report";
  }
  return Import(data_dir, output, report, err);
}

}  // namespace mivdic
