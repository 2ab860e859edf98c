// brevo: the UTF-8 front end of the engine. A thin main: parse, read, translate, write.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "frontend/alternatives.h"
#include "frontend/batch.h"
#include "frontend/desktop.h"
#include "frontend/document_translation.h"
#include "frontend/options.h"
#include "frontend/serve/server.h"
#include "frontend/translate.h"
#include "platform/os/fatal.h"
#include "platform/os/files.h"
#include "platform/os/process.h"

namespace {

int ReadInput(const std::string& name, std::string* text) {
  return name == "-" ? platform::files::ReadStandardInput(text).code()
                     : platform::files::ReadPosixFile(name, text).code();
}

// A file is replaced only once the whole translation is written, so a full disk (or an output
// that names the input) never leaves a partial translation in place of what was there. A device
// or a pipe the user names (/dev/null, /dev/stdout on a pipe) is written as it is.
bool WriteOutput(const std::string& name, const std::string& text, int* error) {
  if (name == "-") {
    std::cout << text;
    std::cout.flush();
    *error = EIO;
    return static_cast<bool>(std::cout);
  }
  *error = platform::files::WriteNamedOutput(name, text).code();
  return *error == 0;
}

void KeepStandardInputAway(const frontend::Options& options) {
  if (!options.interactive) {
    // The engine's message boxes ask on a terminal; without a user at the keys they must not.
    platform::files::ReadStandardInputFromNothing();
  }
}

size_t InputSize(const frontend::Options& options) {
  if (options.input == "-") {
    return 0;
  }
  return static_cast<size_t>(platform::files::FileSize(options.input).value_or(0));
}

int RunBatch(const frontend::Options& options, const char* argv0) {
  std::vector<std::string> problems;
  std::vector<frontend::BatchFile> files;
  frontend::BatchSettings settings;
  if (frontend::WantsOutputDirectory(options)) {
    // Both belong to one text: one terminal to choose on, one trace file.
    if (options.interactive || options.debug_file) {
      std::cerr << "brevo: " << (options.interactive ? "--interactive" : "--debug")
                << " works on one input at a time, not on several files or a directory\n";
      return 2;
    }
    files = frontend::PlanOutputDirectory(options, options.output, &problems);
    settings.overwrite = options.force;
  } else {
    // One file to one output, as a single translation: what it overwrites and accepts.
    files.push_back({options.input, options.output});
    settings.text_only = false;
  }
  settings.jobs = frontend::EffectiveJobs(options);
  const bool terminal = platform::files::IsTerminal(STDERR_FILENO);
  settings.show_progress = options.progress == frontend::Progress::kAlways ||
                           (options.progress == frontend::Progress::kAuto && terminal);
  settings.progress_in_place = terminal;
  settings.show_notes = options.progress != frontend::Progress::kNever;
  settings.program = platform::process::CurrentProgramPath();
  if (settings.program.empty()) {
    settings.program = argv0;
  }
  KeepStandardInputAway(options);
  return frontend::RunBatch(options, files, problems, settings, std::cout, std::cerr);
}

int Main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "desktop") {
    return frontend::RunDesktop({args.begin() + 1, args.end()}, argv[0]);
  }
  if (!args.empty() && args[0] == "serve") {
    const serve::ParsedServe serve_command =
        serve::ParseServeCommandLine({args.begin() + 1, args.end()});
    if (serve_command.kind == serve::ParsedServe::Kind::kHelp) {
      std::cout << serve::ServeHelpText();
      return 0;
    }
    if (serve_command.kind == serve::ParsedServe::Kind::kError) {
      std::cerr << "brevo: " << serve_command.error << "\n";
      return 2;
    }
    return serve::RunServe(serve_command.options, argv[0]);
  }
  const frontend::ParsedCommand command = frontend::ParseCommandLine(args);
  switch (command.kind) {
    case frontend::ParsedCommand::Kind::kHelp:
      std::cout << frontend::HelpText();
      return 0;
    case frontend::ParsedCommand::Kind::kError:
      std::cerr << "brevo: " << command.error << "\n";
      return 2;
    case frontend::ParsedCommand::Kind::kTranslate:
      break;
  }
  const frontend::Options& options = command.options;
  // A directory named without an output directory is read as a file, and refused as one.
  if ((frontend::WantsOutputDirectory(options) && options.output != "-") ||
      (frontend::WorthCutting(options, InputSize(options)) && !frontend::NamedAsDocument(options))) {
    return RunBatch(options, argv[0]);
  }
  std::string text;
  if (const int error = ReadInput(options.input, &text); error != 0) {
    std::cerr << "brevo: cannot read " << (options.input == "-" ? "standard input" : options.input)
              << ": " << std::strerror(error) << "\n";
    return 1;
  }
  const platform::Result<documents::Format> format = frontend::FormatOf(options, text);
  if (!format.ok()) {
    std::cerr << "brevo: " << (options.input == "-" ? "standard input" : options.input) << ": "
              << format.status().message() << "\n";
    return 1;
  }
  KeepStandardInputAway(options);
  const frontend::Outcome outcome = frontend::TranslateInFormat(options, *format, text, argv[0]);
  // --quiet keeps the notes back too: a batch starts each piece so and gives the notes itself,
  // once for each file.
  for (const std::string& message : options.progress == frontend::Progress::kNever
                                        ? std::vector<std::string>()
                                        : outcome.messages) {
    std::cerr << "brevo: " << message << "\n";
  }
  if (!outcome.status.message().empty()) {
    std::cerr << "brevo: " << outcome.status.message() << "\n";
  }
  if (!outcome.status.ok()) {
    return 1;
  }
  int error = 0;
  if (!WriteOutput(options.output, outcome.english, &error)) {
    std::cerr << "brevo: cannot write "
              << (options.output == "-" ? "standard output" : options.output) << ": "
              << platform::files::WriteErrorText(error) << "\n";
    return 1;
  }
  return outcome.partial ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  return platform::RunReportingExceptions("brevo", [&] { return Main(argc, argv); });
}
