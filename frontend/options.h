// The command line of the front end: `brevo translate [options] [INPUT...|-] [-o OUTPUT|-]` and
// `brevo --help`. Parsing only; nothing is opened or checked on disk here.
#ifndef FRONTEND_OPTIONS_H_
#define FRONTEND_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

namespace frontend {

// What is done with the groups of alternative readings the engine writes ("he/she/it/you").
enum class Alternatives {
  kFirst,  // one reading of each group (frontend/alternatives.h)
  kAll,    // the engine's text as it is
};

// Whether a batch shows its progress line.
enum class Progress {
  kAuto,    // when standard error is a terminal
  kAlways,  // --progress: also on a pipe, one line at a time
  kNever,   // --quiet
};

struct Options {
  std::string input = "-";          // a file, or "-" for standard input: the first of `inputs`
  std::vector<std::string> inputs;  // every INPUT given (files or directories), in order
  std::string output = "-";         // a file, or "-" for standard output
  bool contractions = false;
  Alternatives alternatives = Alternatives::kFirst;
  // The engine's reader's rules (idiomatic English); unset: on for one reading per word, off
  // for lor's text unchanged. UsesReaderRules tells.
  std::optional<bool> reader_rules;
  bool interactive = false;
  std::optional<std::string> debug_file;           // where the engine's trace file is kept
  std::optional<std::string> dictionary_dir;       // the main dictionary ("LOR.DIC", "LOR.NDX")
  std::optional<std::string> user_dictionary_dir;  // where "LORUSER.TXT" is
  bool crlf = false;  // CR LF at the end of every output line, instead of the input's own
  int wrap = 0;       // > 0: the English wrapped at this many columns (frontend/layout.h)
  bool running_text = false;  // every paragraph on one line, whatever the Spanish width
  int timeout_seconds = 600;  // how long to wait for the engine to report its end
  std::string engine;         // the engine program; empty: found next to this program
  int jobs = 0;               // engines at once; 0: the number of processors
  bool force = false;         // a batch may overwrite existing outputs
  Progress progress = Progress::kAuto;
  // --format: txt, html, md, docx, odt, srt or po; unset: found from each file's name and content.
  std::optional<std::string> format;
};

struct ParsedCommand {
  enum class Kind { kHelp, kTranslate, kError } kind = Kind::kError;
  Options options;
  std::string error;  // for kError: one line saying what is wrong
};

bool UsesReaderRules(const Options& options);

// `args` are the arguments after the program name.
ParsedCommand ParseCommandLine(const std::vector<std::string>& args);

// The text of `brevo --help`.
const char* HelpText();

}  // namespace frontend

#endif  // FRONTEND_OPTIONS_H_
