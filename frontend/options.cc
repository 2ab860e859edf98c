#include "frontend/options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace frontend {
namespace {

// Starts from a fresh result, so none of the options read before the mistake reach the caller.
ParsedCommand Error(std::string message) {
  ParsedCommand command;
  command.kind = ParsedCommand::Kind::kError;
  command.error = std::move(message);
  return command;
}

}  // namespace

// The default is worked out when asked, not while parsing, so the order of the two options does
// not matter. With "--alternatives all" alone the answer is false; adding "--reader-rules on"
// before or after it makes it true.
bool UsesReaderRules(const Options& options) {
  return options.reader_rules.value_or(options.alternatives == Alternatives::kFirst);
}

const char* HelpText() {
  return R"(Usage: brevo translate [options] [INPUT|-] [-o OUTPUT|-]
       brevo translate [options] INPUT... -o DIR
       brevo desktop [options]      (see brevo desktop --help)
       brevo serve [options]        (see brevo serve --help)
       brevo --help

Translates Spanish text (UTF-8) into English (UTF-8) with the lor engine.
INPUT and OUTPUT default to standard input and standard output.

With several inputs, a directory as INPUT (read with all its subdirectories) or
an existing directory (or a name ending in "/") as OUTPUT, every file is written
to DIR under its own name, the files of a directory INPUT under their path
inside it. A file that fails is reported and the others are still translated
(exit status 1). Outputs are written under a temporary name and renamed, so an
interrupted run leaves no half-written file.

Options of translate ("--" ends them, for an INPUT that begins with "-"):
  -o, --output FILE         write the English text to FILE ("-": standard output)
  --dictionary DIR          the main dictionary (LOR.DIC and LOR.NDX) in DIR;
                            default: the one of brevo's own tree (share/lor/dict
                            once installed, dict in the build tree)
  --user-dictionary DIR     read LORUSER.TXT from DIR (default: the current
                            directory's, when there is one)
  --contractions            form English contractions ("wouldn't")
  --alternatives first|all  first (default): one reading per word, in the
                            English a reader expects; all: the engine's literal
                            text unchanged, every "a/b" alternative kept
  --reader-rules on|off     the engine's rules of idiomatic English (word order
                            of questions, "can" for "to be able to" ...);
                            default: on with --alternatives first, off with all
  --interactive             choose among the readings of each word on the terminal
  --debug FILE              keep the engine's trace file (DEBUG.TXT) as FILE
  --format FORMAT           read every input as FORMAT: txt, html, md, docx,
                            odt, srt or po; default: by the file's extension,
                            else by its content (standard input: its content).
                            A document keeps its format, markup and layout; only
                            its words are translated
  --crlf                    end every output line with CR LF (default: as the
                            input's lines end)
  --wrap N                  wrap the English at N columns (default: the layout of
                            the input: a paragraph on one line stays on one line,
                            one wrapped at a width is wrapped at that width)
  --timeout SECONDS         give up when the engine has not finished after SECONDS
                            (default 600)
  --engine PROGRAM          run PROGRAM as the engine instead of the lor found
                            next to brevo
  -j, --jobs N              run up to N engines at once (default: the number of
                            processors); a large input is cut at paragraph
                            breaks (blank lines) and its pieces translated at
                            once, with the same output as one run
  --force                   overwrite existing files in DIR
  --progress                show the progress line also when standard error is
                            not a terminal
  --quiet                   show no progress line and no notes (such as words the
                            engine dropped)

The English keeps the lines of the input: lists, headings, verse, addresses,
indentation and blank lines stay as they were (see the README for the rule).
Characters the engine cannot read (code page 437 lacks them) are kept as
written. Messages of the engine are shown on standard error.

Exit status: 0 on success, 1 when the translation failed, 2 on wrong use.
)";
}

ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommand command;
  if (args.empty()) {
    return Error("missing command (try 'brevo --help')");
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    command.kind = ParsedCommand::Kind::kHelp;
    return command;
  }
  if (args[0] != "translate") {
    return Error("unknown command '" + args[0] + "' (try 'brevo --help')");
  }
  Options& options = command.options;
  bool have_input = false;
  bool options_ended = false;  // after "--" every argument is a file name
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg == "--") {
      if (!options_ended) {
        options_ended = true;
        continue;
      }
      if (!have_input) {
        options.input = arg;
        have_input = true;
      }
      options.inputs.push_back(arg);
      continue;
    }
    // Options that take a value: the next argument, which must exist.
    auto value = [&](std::string* out) -> bool {
      if (i + 1 >= args.size()) {
        return false;
      }
      *out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      command.kind = ParsedCommand::Kind::kHelp;
      return command;
    } else if (arg == "-o" || arg == "--output") {
      if (!value(&options.output)) {
        return Error(arg + " needs a file name");
      }
    } else if (arg == "--dictionary" || arg == "--user-dictionary" || arg == "--debug" ||
               arg == "--engine") {
      if (!value(&text) || text.empty()) {
        return Error(arg + " needs a " +
                     (arg == "--engine" || arg == "--debug" ? "file" : "directory") + " name");
      }
      if (arg == "--dictionary") {
        options.dictionary_dir = text;
      } else if (arg == "--user-dictionary") {
        options.user_dictionary_dir = text;
      } else if (arg == "--debug") {
        options.debug_file = text;
      } else {
        options.engine = text;
      }
    } else if (arg == "--timeout") {
      int seconds = 0;
      if (!value(&text)) {
        return Error("--timeout needs a number of seconds");
      }
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
      if (error != std::errc() || end != text.data() + text.size() || seconds <= 0) {
        return Error("--timeout needs a positive number of seconds, not '" + text + "'");
      }
      options.timeout_seconds = seconds;
    } else if (arg == "--format") {
      static const char* const kFormats[] = {"txt", "html", "md", "docx", "odt", "srt", "po"};
      if (!value(&text) ||
          std::find(std::begin(kFormats), std::end(kFormats), text) == std::end(kFormats)) {
        return Error("--format needs one of txt, html, md, docx, odt, srt, po");
      }
      options.format = text;
    } else if (arg == "--alternatives") {
      if (!value(&text)) {
        return Error("--alternatives needs 'first' or 'all'");
      }
      if (text == "first") {
        options.alternatives = Alternatives::kFirst;
      } else if (text == "all") {
        options.alternatives = Alternatives::kAll;
      } else {
        return Error("--alternatives needs 'first' or 'all', not '" + text + "'");
      }
    } else if (arg == "--reader-rules") {
      if (!value(&text) || (text != "on" && text != "off")) {
        return Error("--reader-rules needs 'on' or 'off'");
      }
      options.reader_rules = text == "on";
    } else if (arg == "--wrap") {
      int columns = 0;
      if (!value(&text)) {
        return Error("--wrap needs a number of columns");
      }
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
      if (error != std::errc() || end != text.data() + text.size() || columns <= 0) {
        return Error("--wrap needs a positive number of columns, not '" + text + "'");
      }
      options.wrap = columns;
    } else if (arg == "-j" || arg == "--jobs") {
      int jobs = 0;
      if (!value(&text)) {
        return Error(arg + " needs a number of engines");
      }
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
      if (error != std::errc() || end != text.data() + text.size() || jobs <= 0) {
        return Error(arg + " needs a positive number of engines, not '" + text + "'");
      }
      options.jobs = jobs;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--progress") {
      options.progress = Progress::kAlways;
    } else if (arg == "--quiet" || arg == "-q") {
      options.progress = Progress::kNever;
    } else if (arg == "--contractions") {
      options.contractions = true;
    } else if (arg == "--interactive") {
      options.interactive = true;
    } else if (arg == "--crlf") {
      options.crlf = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Error("unknown option '" + arg + "' (try 'brevo --help')");
    } else {
      if (!have_input) {
        options.input = arg;
        have_input = true;
      }
      options.inputs.push_back(arg);
    }
  }
  if (options.inputs.size() > 1) {
    for (const std::string& input : options.inputs) {
      if (input == "-") {
        return Error("standard input ('-') cannot be one of several inputs");
      }
    }
    if (options.output == "-") {
      return Error("several inputs need an output directory (-o DIR)");
    }
  }
  if (options.inputs.empty()) {
    options.inputs.push_back("-");
  }
  command.kind = ParsedCommand::Kind::kTranslate;
  return command;
}

}  // namespace frontend
