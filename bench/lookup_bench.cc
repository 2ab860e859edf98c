// How fast the lookup phase gives the words of running text their candidate entries, and how
// much of that time goes into the morphology.
//
//   lookup_bench PROSE [--dictionary DIR] [--entries N] [--rounds N]
//
// PROSE is Spanish text in UTF-8 (LF or CR LF). It is cut into sentences by the engine's own
// reader first, so that only the lookup phase is timed. The main dictionary is "LOR.DIC" and
// "LOR.NDX" in DIR or, without --dictionary, a synthetic one of N entries (default 20000)
// built with the dictionary tool's builder from the prose's own vocabulary: the infinitives,
// singulars and masculines the prose's words suggest, with regular and irregular verb models,
// noun and adjective models, the model verbs and compounds of them, expressions led by a pair
// word, and derived words to fill up, so that the index is as crowded as a real one. A user
// dictionary of every 20th entry (at most 1000 lines) is loaded beside it.
//
// Every round runs twice: on the dictionaries as they are, and on copies in which every model
// tag is masked ("{19}" becomes "{~~}", same length, same index). The masked run offers the
// same lines to the same quick tests but generates no forms, so the difference between the two
// is the morphology's share. The rounds alternate between the two; the best pass of each is
// reported.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conjugation/conjugation.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/source_file.h"
#include "engine/dictionary/main_dictionary.h"
#include "engine/lexicon/entry_text.h"
#include "engine/lexicon/lookup_key.h"
#include "engine/lexicon/user_dictionary.h"
#include "engine/lookup/lookup.h"
#include "engine/reader/reader.h"
#include "platform/text/codepage.h"
#include "tools/lordic/dictionary_builder.h"

namespace {

namespace fs = std::filesystem;
using core::Text;
using Sentence = std::vector<Text>;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The prose as the engine's reader cuts it, word texts only.
std::vector<Sentence> ReadSentences(const std::string& utf8) {
  std::string cp437 = platform::codepage::Utf8ToCp437(utf8);
  std::string source;
  source.reserve(cp437.size() + cp437.size() / 40);
  for (char c : cp437) {
    if (c == '\n' && (source.empty() || source.back() != '\r')) {
      source += '\r';
    }
    source += c;
  }
  std::FILE* file = std::tmpfile();
  if (file == nullptr || std::fwrite(source.data(), 1, source.size(), file) != source.size()) {
    std::perror("lookup_bench: temporary file");
    std::exit(1);
  }
  std::rewind(file);
  core::AttachSourceFile(file);
  std::vector<Sentence> sentences;
  while (!core::CurrentRun().EndOfInput) {
    reader::ReadPhase();
    Sentence words;
    for (int i = 1; i <= core::WordCount(); ++i) {
      words.push_back(core::GetSpanish(i));
    }
    if (!words.empty()) {
      sentences.push_back(std::move(words));
    }
  }
  core::CloseSourceFile();
  core::ClearSentence();
  return sentences;
}

bool IsWord(const Text& text) {
  if (text.size() < 2) {
    return false;
  }
  for (int i = 0; i < text.size(); ++i) {
    if (!core::IsLowerLetter(text[i])) {
      return false;
    }
  }
  return true;
}

// Builds the synthetic dictionary source, one "spanish{TAGS}, english" line per entry.
class SyntheticDictionary {
 public:
  explicit SyntheticDictionary(int wanted) : wanted_(wanted) {}

  std::string Build(const std::vector<Sentence>& sentences) {
    std::map<std::string, int> frequency;
    std::map<std::string, int> expressions;
    for (const Sentence& words : sentences) {
      for (size_t k = 0; k < words.size(); ++k) {
        if (!IsWord(words[k])) {
          continue;
        }
        ++frequency[words[k].str()];
        // "de nuevo", "a pesar de": a pair word, a content word and maybe a pair word again.
        if (k + 1 < words.size() && IsWord(words[k + 1]) && lexicon::IsPairWord(words[k]) &&
            !lexicon::IsPairWord(words[k + 1])) {
          ++expressions[words[k].str() + " " + words[k + 1].str()];
          if (k + 2 < words.size() && lexicon::IsPairWord(words[k + 2])) {
            ++expressions[words[k].str() + " " + words[k + 1].str() + " " + words[k + 2].str()];
          }
        }
      }
    }
    std::vector<std::pair<int, std::string>> by_frequency;
    for (const auto& [word, count] : frequency) {
      by_frequency.push_back({-count, word});
    }
    std::sort(by_frequency.begin(), by_frequency.end());

    // The model verbs and compounds of them, as a dictionary lists its irregular verbs.
    for (int model = 2; model <= 79; ++model) {
      const Text infinitive = conjugation::ModelForm(model, conjugation::kInfinitiveRow, 0);
      if (infinitive.empty()) {
        continue;
      }
      AddVerb(infinitive.str(), model);
      for (const char* prefix : {"com", "de", "re", "des", "pro", "con", "ex", "sos", "pre"}) {
        AddVerb(prefix + infinitive.str(), model);
      }
    }
    for (const auto& [count, word] : by_frequency) {
      AddLemmasOf(word);
    }
    for (const auto& [expression, count] : expressions) {
      if (count >= 2) {
        Add(expression + (std::count(expression.begin(), expression.end(), ' ') == 2
                              ? "{PREPOSITION}"
                              : "{PHRASE}"));
      }
    }
    // Derived words of the lemmas found so far, until the dictionary has its size.
    const std::vector<std::string> stems = stems_;
    struct Derivation {
      const char* ending;
      const char* tags;
    };
    const Derivation kDerivations[] = {
        {"ción", "{NOUN}{FEMININE}{91}"},
        {"mente", "{ADVERB}"},
        {"dad", "{NOUN}{FEMININE}{91}"},
        {"oso", "{ADJECTIVE}{92}"},
        {"ero", "{ADJECTIVE}{92}"},
        {"izar", "{VERB}{TRANSITIVE}{01}"},
        {"ista", "{NOUN}{90}"},
        {"ismo", "{NOUN}{MASCULINE}{90}"},
        {"ear", "{VERB}{01}"},
        {"ecer", "{VERB}{17}"},
    };
    for (const Derivation& derivation : kDerivations) {
      for (const std::string& stem : stems) {
        if (static_cast<int>(lines_.size()) >= wanted_) {
          break;
        }
        Add(stem + platform::codepage::Utf8ToCp437(derivation.ending) + derivation.tags);
      }
    }
    std::string source;
    for (size_t k = 0; k < lines_.size() && static_cast<int>(k) < wanted_; ++k) {
      source += lines_[k] + "\n";
    }
    return source;
  }

  int size() const { return std::min(static_cast<int>(lines_.size()), wanted_); }

 private:
  void Add(const std::string& spanish) {
    if (static_cast<int>(lines_.size()) >= wanted_ || !seen_.insert(spanish).second) {
      return;
    }
    // A third of the entries have alternatives, as many dictionary renderings do.
    const int number = static_cast<int>(lines_.size());
    std::string english = "e" + std::to_string(number);
    if (number % 3 == 0) {
      english += "/alt" + std::to_string(number);
    }
    lines_.push_back(spanish + ", " + english);
  }

  void AddVerb(const std::string& infinitive, int model) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "{%02d}", model);
    Add(infinitive + "{VERB}{TRANSITIVE}" + tag);
  }

  void AddNoun(const std::string& singular, int model) {
    stems_.push_back(singular.substr(0, singular.size() - 1));
    Add(singular + "{NOUN}{" + std::to_string(model) + "}");
  }

  // The dictionary forms a word of the prose suggests.
  void AddLemmasOf(const std::string& word) {
    const auto ends = [&word](std::string_view ending) {
      return word.size() > ending.size() + 1 && std::string_view(word).ends_with(ending);
    };
    const auto cut = [&word](size_t count) { return word.substr(0, word.size() - count); };
    if (ends("ar") || ends("er") || ends("ir")) {
      AddVerb(word, 1);
      stems_.push_back(cut(2));
      return;
    }
    struct VerbEnding {
      const char* ending;  // UTF-8
      const char* infinitive_ending;
    };
    const VerbEnding kVerbEndings[] = {
        {"aban", "ar"}, {"aba", "ar"},   {"ando", "ar"}, {"ado", "ar"}, {"aron", "ar"},
        {"ó", "ar"},    {"amos", "ar"},  {"ían", "er"},  {"ía", "er"},  {"iendo", "er"},
        {"ido", "ir"},  {"ieron", "er"}, {"ió", "ir"},   {"ase", "ar"}, {"iese", "er"},
    };
    for (const VerbEnding& ending : kVerbEndings) {
      const std::string cp437 = platform::codepage::Utf8ToCp437(ending.ending);
      if (ends(cp437)) {
        AddVerb(cut(cp437.size()) + ending.infinitive_ending, 1);
        return;
      }
    }
    const unsigned char last = word.back();
    const bool odd = word.size() % 2 == 1;
    if (ends("os") || ends("as")) {
      const std::string singular = cut(1);
      if (singular.back() == 'o' && odd) {
        Add(singular + "{ADJECTIVE}{92}");
      } else {
        AddNoun(singular, 90);
      }
    } else if (ends("es")) {
      AddNoun(cut(2), 91);
    } else if (last == 'o' || last == 'a' || last == 'e') {
      if (last == 'o' && odd) {
        Add(word + "{ADJECTIVE}{92}");
        stems_.push_back(cut(1));
      } else {
        AddNoun(word, 90);
      }
    } else if (last == 'l' || last == 'n' || last == 'r' || last == 'z' || last == 'd') {
      if (odd) {
        Add(word + "{ADJECTIVE}{93}");
      } else {
        AddNoun(word, 91);
      }
    } else {
      Add(word + "{ADVERB}");
    }
  }

  int wanted_;
  std::vector<std::string> lines_;
  std::set<std::string> seen_;
  std::vector<std::string> stems_;
};

// The same bytes with every "{dd}" group masked, so that no word has a model.
std::string MaskModels(std::string text) {
  for (size_t k = 0; k + 3 < text.size(); ++k) {
    if (text[k] == '{' && std::isdigit(static_cast<unsigned char>(text[k + 1])) &&
        std::isdigit(static_cast<unsigned char>(text[k + 2])) && text[k + 3] == '}') {
      text[k + 1] = '~';
      text[k + 2] = '~';
    }
  }
  return text;
}

// The CPU time of this thread, kernel time included: the dictionary reader's file reads count,
// other programs on the machine do not.
double CpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct Pass {
  double seconds = 0;
  long lookups = 0;
  long candidates = 0;
};

Pass RunLookups(const std::vector<Sentence>& sentences) {
  Pass pass;
  for (const Sentence& words : sentences) {
    core::ClearSentence();
    for (const Text& word : words) {
      core::AppendWord(word);
    }
    const double start = CpuSeconds();
    lookup::LookupPhase();
    pass.seconds += CpuSeconds() - start;
    pass.lookups += core::WordCount();
    for (int i = 1; i <= core::WordCount(); ++i) {
      for (const core::EntryNode* node = core::GetEntries(i); node; node = node->next) {
        ++pass.candidates;
      }
    }
  }
  core::ClearSentence();
  return pass;
}

// One timed pass over the prose with the dictionaries in `dir`, after a pass that warms the
// file cache, the reader's blocks and its ring of recent keys.
Pass Measure(const fs::path& dir, const std::vector<Sentence>& sentences) {
  core::CurrentRun().MainDictionaryDir = dir.string() + "/";
  core::CurrentRun().UserDictionaryDir = dir.string() + "/";
  lexicon::LoadUserDictionary();
  lexicon::IndexUserDictionary();
  if (!dictionary::OpenMainDictionary(dir.string() + "/").ok()) {
    std::exit(1);
  }
  RunLookups(sentences);
  const Pass pass = RunLookups(sentences);
  dictionary::CloseMainDictionary();
  lexicon::ResetUserDictionary();
  return pass;
}

int Usage() {
  std::cerr << "usage: lookup_bench PROSE [--dictionary DIR] [--entries N] [--rounds N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return Usage();
  }
  const fs::path prose_path = argv[1];
  fs::path dictionary_dir;
  int entries = 20000;
  int rounds = 5;
  for (int k = 2; k < argc; ++k) {
    const std::string_view option = argv[k];
    if (k + 1 >= argc) {
      return Usage();
    }
    if (option == "--dictionary") {
      dictionary_dir = argv[++k];
    } else if (option == "--entries") {
      entries = std::atoi(argv[++k]);
    } else if (option == "--rounds") {
      rounds = std::max(1, std::atoi(argv[++k]));
    } else {
      return Usage();
    }
  }
  const std::string prose = ReadBytes(prose_path);
  if (prose.empty()) {
    std::cerr << "lookup_bench: cannot read " << prose_path << "\n";
    return 1;
  }

  core::InitSentence();
  core::ResetRunState();
  conjugation::LoadIrregularForms();
  const std::vector<Sentence> sentences = ReadSentences(prose);

  // The run's files live in a directory of their own, which is also the working directory, so
  // that no "LORUSER.TXT" of the caller's is picked up.
  const fs::path work = fs::temp_directory_path() / ("lookup_bench." + std::to_string(getpid()));
  const fs::path with_models = work / "models";
  const fs::path without_models = work / "masked";
  fs::create_directories(with_models);
  fs::create_directories(without_models);
  const fs::path old_dir = fs::current_path();
  fs::current_path(work);

  std::string dictionary_text;  // un-scrambled "LOR.DIC"
  std::string description;
  if (dictionary_dir.empty()) {
    SyntheticDictionary synthetic(entries);
    const std::string source = synthetic.Build(sentences);
    lordic::DictionaryBuilder builder;
    builder.AddSource("synthetic", source, lordic::SourceEncoding::kCp437);
    if (builder.error_count() > 0) {
      std::cerr << "lookup_bench: the synthetic dictionary has errors, the first: "
                << builder.errors().front() << "\n";
      return 1;
    }
    const platform::Status written = lordic::WriteDictionary(builder, with_models.string());
    if (!written.ok()) {
      std::cerr << "lookup_bench: " << written.message() << "\n";
      return 1;
    }
    description = std::to_string(builder.entry_count()) + " entries (synthetic)";
  } else {
    fs::copy_file(dictionary_dir / dictionary::kDictionaryFileName,
                  with_models / dictionary::kDictionaryFileName);
    fs::copy_file(dictionary_dir / dictionary::kIndexFileName,
                  with_models / dictionary::kIndexFileName);
    description = "from " + dictionary_dir.string();
  }
  dictionary_text = ReadBytes(with_models / dictionary::kDictionaryFileName);
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(dictionary_text.data()),
                               dictionary_text.size());

  // The user dictionary: every 20th main entry, at most 1000 lines.
  std::string user_text;
  int user_lines = 0;
  size_t start = 0;
  for (int line = 0; start < dictionary_text.size() && user_lines < 1000; ++line) {
    const size_t end = dictionary_text.find("\r\n", start);
    if (end == std::string::npos) {
      break;
    }
    if (line % 20 == 0) {
      user_text += dictionary_text.substr(start, end - start) + "\r\n";
      ++user_lines;
    }
    start = end + 2;
  }
  WriteBytes(with_models / lexicon::kUserDictionaryFileName, user_text);
  WriteBytes(without_models / lexicon::kUserDictionaryFileName, MaskModels(user_text));
  std::string masked = MaskModels(dictionary_text);
  dictionary::ToggleScrambling(reinterpret_cast<unsigned char*>(masked.data()), masked.size());
  WriteBytes(without_models / dictionary::kDictionaryFileName, masked);
  fs::copy_file(with_models / dictionary::kIndexFileName,
                without_models / dictionary::kIndexFileName);

  const auto index_records =
      fs::file_size(with_models / dictionary::kIndexFileName) / dictionary::kIndexRecordSize;
  // The two variants take turns, so that a slow moment of the machine hits both alike; the
  // best pass of each counts.
  Pass full;
  Pass bare;
  for (int round = 0; round < rounds; ++round) {
    const Pass with = Measure(with_models, sentences);
    const Pass without = Measure(without_models, sentences);
    if (round == 0 || with.seconds < full.seconds) {
      full = with;
    }
    if (round == 0 || without.seconds < bare.seconds) {
      bare = without;
    }
  }
  fs::current_path(old_dir);
  fs::remove_all(work);

  std::printf("prose: %s, %zu sentences, %ld words\n", prose_path.filename().c_str(),
              sentences.size(), full.lookups);
  std::printf("dictionary: %s, %ju index records; user dictionary: %d lines\n", description.c_str(),
              static_cast<uintmax_t>(index_records), user_lines);
  std::printf("with morphology:    %9.0f lookups/s  (%.3f s, %.2f candidates per word)\n",
              full.lookups / full.seconds, full.seconds,
              static_cast<double>(full.candidates) / full.lookups);
  std::printf("models masked:      %9.0f lookups/s  (%.3f s, %.2f candidates per word)\n",
              bare.lookups / bare.seconds, bare.seconds,
              static_cast<double>(bare.candidates) / bare.lookups);
  std::printf("morphology's share: %.0f%% of the lookup time (%.2f microseconds per word)\n",
              100.0 * (full.seconds - bare.seconds) / full.seconds,
              1e6 * (full.seconds - bare.seconds) / full.lookups);
  return 0;
}
