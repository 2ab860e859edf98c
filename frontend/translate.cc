#include "frontend/translate.h"

#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/dictionary/dictionary_check.h"
#include "engine/dictionary/main_dictionary.h"
#include "formats/trace_file.h"
#include "formats/user_dictionary.h"
#include "frontend/engine_text.h"
#include "frontend/layout.h"
#include "frontend/split.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/signals.h"
#include "platform/os/temp_directory.h"
#include "platform/text/codepage.h"
#include "platform/ui/front_end.h"
#include "platform/ui/ipc.h"
#include "platform/ui/ui.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWorkPrefix = "brevo";

bool ReadFile(const std::string& path, std::string* bytes) {
  return platform::files::ReadPosixFile(path, bytes).ok();
}

// Files of the engine's working directory only.
bool WriteFile(const std::string& path, std::string_view bytes) {
  return platform::files::WriteScratchFile(path, bytes).ok();
}

std::string ProgramDirectory(const std::string& program_path) {
  fs::path self = platform::process::CurrentProgramPath();
  if (self.empty()) {
    std::error_code error;
    self = fs::absolute(program_path, error);
  }
  return self.parent_path().string();
}

// The engine: --engine, else the lor of the same build tree or installation.
std::string FindEngine(const Options& options, const std::string& program_dir) {
  if (!options.engine.empty()) {
    // The engine starts from the working directory: a path must not depend on where we are.
    if (options.engine.find('/') != std::string::npos) {
      std::error_code ignored;
      const fs::path absolute = fs::absolute(options.engine, ignored);
      return ignored ? options.engine : absolute.string();
    }
    return options.engine;
  }
  for (const char* relative : {"/../engine/lor/lor", "/lor"}) {
    const std::string candidate = program_dir + relative;
    if (platform::files::IsExecutable(candidate)) {
      std::error_code error;
      const fs::path canonical = fs::weakly_canonical(candidate, error);
      return error ? candidate : canonical.string();
    }
  }
  return "lor";  // searched on PATH
}

// The default dictionary: the one the set-up script builds beside the programs.
std::string DefaultDictionary(const std::string& program_dir) {
  for (const char* relative : {"/../dict", "/../share/lor/dict"}) {
    const std::string candidate = program_dir + relative;
    std::error_code ignored;
    if (fs::exists(candidate + "/LOR.NDX", ignored)) {
      const fs::path canonical = fs::weakly_canonical(candidate, ignored);
      return ignored ? candidate : canonical.string();
    }
  }
  return program_dir + "/../dict";
}

platform::Status LinkDirectory(const std::string& target, const std::string& link) {
  std::error_code code;
  const fs::path absolute = fs::absolute(target, code);
  if (code) {
    // A relative name needs the current directory, which may have been removed under us.
    return platform::Status::Error(code.value(), target + ": " + code.message());
  }
  if (!fs::is_directory(absolute, code)) {
    return platform::Status::Failure(target + ": not a directory");
  }
  fs::create_directory_symlink(absolute, link, code);
  if (code) {
    return platform::Status::Error(code.value(), link + ": " + code.message());
  }
  return platform::Status::Ok();
}

// The longest window entry name a socket path must leave room for: "BREVO.PID.SERIAL".
constexpr size_t kLongestEntryName = 32;

bool FitsASocketPath(const std::string& dir) {
  return dir.size() + 1 + kLongestEntryName <= platform::ipc::MaxSocketPathBytes();
}

// The front end's "BREVO" window, in a registry of its own so that the engine finds this front
// end and no other. The registry sits in the working directory when a socket path fits there;
// a long $TMPDIR would make every socket path in it too long, so then it gets a directory of its
// own where paths are short: the per-user runtime directory, else /tmp.
struct Window {
  std::unique_ptr<platform::TempDirectory> own_directory;  // when not in the working directory
  std::string registry;
  std::unique_ptr<platform::ipc::Endpoint> endpoint;
};

constexpr std::string_view kRegistryPrefix = "brevo-windows";

platform::Status AnnounceWindow(const platform::TempDirectory& work, Window* window) {
  std::string registry = work.Join("windows");
  if (FitsASocketPath(registry)) {
    std::error_code code;
    // Private like the working directory around it, which no one else may enter.
    if (!fs::create_directory(registry, code) ||
        (fs::permissions(registry, fs::perms::owner_all, code), code)) {
      return platform::Status::Error(code.value(),
                                     "cannot make " + registry + ": " + code.message());
    }
  } else {
    std::string tried = work.path();
    for (const std::string& parent :
         {platform::environment::GetOr("XDG_RUNTIME_DIR", ""), std::string("/tmp")}) {
      if (parent.empty()) {
        continue;
      }
      tried += ", " + parent;
      platform::TempDirectory::RemoveAbandoned(kRegistryPrefix, parent);
      platform::Result<std::unique_ptr<platform::TempDirectory>> dir =
          platform::TempDirectory::Create(kRegistryPrefix, parent);
      if (dir.ok() && FitsASocketPath((*dir)->path())) {
        window->own_directory = *std::move(dir);
        break;
      }
    }
    if (window->own_directory == nullptr) {
      return platform::Status::Failure(
          "cannot create the BREVO window: no directory for it where a socket path fits (" + tried +
          ")");
    }
    registry = window->own_directory->path();
  }
  platform::environment::Set("LOR_RUNTIME_DIR", registry);
  platform::Result<std::unique_ptr<platform::ipc::Endpoint>> announced =
      platform::ipc::Endpoint::Announce(platform::front_end::kWindowClass);
  if (!announced.ok()) {
    return platform::Status::Failure("cannot create the BREVO window in " + registry + ": " +
                                     announced.status().message());
  }
  window->endpoint = *std::move(announced);
  window->registry = std::move(registry);
  return platform::Status::Ok();
}

// Wait gives 128 + the signal for a killed child.
std::string DescribeExit(int exit_code) {
  if (exit_code > 128) {
    return "was killed by signal " + std::to_string(exit_code - 128) + " (" +
           strsignal(exit_code - 128) + ")";
  }
  return "exited with status " + std::to_string(exit_code);
}

}  // namespace

// What the engine lost that its target does not show (engine/core/run_report.h).
void ReadRunReport(const std::string& path, Outcome* outcome) {
  std::string report;
  if (!ReadFile(path, &report)) {
    return;
  }
  std::istringstream lines(report);
  std::string word;
  while (lines >> word) {
    if (word == "dropped") {
      long words = 0;
      long sentence = 0;
      lines >> words >> sentence;
      outcome->messages.push_back(
          std::to_string(words) + (words == 1 ? " word" : " words") +
          " left untranslated: a sentence holds at most 256 words (the first sentence cut short "
          "is sentence " +
          std::to_string(sentence) + ")");
    } else if (word == "stopped") {
      outcome->partial = true;
      outcome->messages.push_back(
          "the translation was stopped before the end of the text; "
          "the output is partial");
    }
  }
}

std::string DefaultDictionaryDir(const std::string& program_path) {
  return DefaultDictionary(ProgramDirectory(program_path));
}

std::string MakeSource(const Options& options, bool has_user_dictionary, std::string_view utf8_text,
                       int* replaced) {
  std::string source;
  source += "$MAINDICTIONARY=" + std::string(kDictionaryLink) + "\r\n";
  if (has_user_dictionary) {
    source += "$USERDICTIONARY=" + std::string(kUserDictionaryLink) + "\r\n";
  }
  source += std::string("$CONTRACTIONS=") + (options.contractions ? "YES" : "NO") + "\r\n";
  source += std::string("$INTERACTIVE=") + (options.interactive ? "YES" : "NO") + "\r\n";
  source += std::string("$DEBUG=") + (options.debug_file ? "YES" : "NO") + "\r\n";
  source += "\r\n";

  if (utf8_text.starts_with("\xEF\xBB\xBF")) {
    utf8_text.remove_prefix(3);  // a byte-order mark is no text
  }
  // The whole text goes through here. Code page 437 has ASCII as it is, so only the runs beyond
  // it are converted (a character converts alone, and a run never cuts one that is valid); the
  // line ends become CR LF on the way.
  const size_t header = source.size();
  source.reserve(header + utf8_text.size() + std::count(utf8_text.begin(), utf8_text.end(), '\n') +
                 2);
  const auto is_ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  for (size_t i = 0; i < utf8_text.size();) {
    size_t end = i;
    while (end < utf8_text.size() && !is_ascii(utf8_text[end])) {
      ++end;
    }
    if (end > i) {
      source += platform::codepage::Utf8ToCp437(utf8_text.substr(i, end - i), replaced);
      i = end;
    }
    while (end < utf8_text.size() && is_ascii(utf8_text[end]) && utf8_text[end] != '\r' &&
           utf8_text[end] != '\n') {
      ++end;
    }
    source.append(utf8_text.substr(i, end - i));
    i = end;
    if (i < utf8_text.size() && (utf8_text[i] == '\r' || utf8_text[i] == '\n')) {
      source += "\r\n";
      ++i;
      if (utf8_text[i - 1] == '\r' && i < utf8_text.size() && utf8_text[i] == '\n') {
        ++i;
      }
    }
  }
  if (source.size() > header && source.back() != '\n') {
    source += "\r\n";
  }
  return source;
}

std::string TargetToUtf8(std::string_view cp437, bool crlf) {
  // ASCII is copied as it is, in runs; a CR before an LF goes, the LF makes the line end.
  // The English is held while its paragraphs are taken apart: it gets exactly its own size.
  size_t size = cp437.size();
  for (size_t i = 0; i < cp437.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp437[i]);
    if (byte >= 0x80) {
      size += platform::codepage::Cp437ToUnicode(byte) < 0x800 ? 1 : 2;
    } else if (byte == '\n') {
      size += crlf ? 1 : 0;
    } else if (byte == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') {
      --size;
    }
  }
  std::string text;
  text.reserve(size);
  for (size_t i = 0; i < cp437.size();) {
    size_t end = i;
    while (end < cp437.size() && static_cast<unsigned char>(cp437[end]) < 0x80 &&
           cp437[end] != '\r' && cp437[end] != '\n') {
      ++end;
    }
    text.append(cp437.substr(i, end - i));
    if (end == cp437.size()) {
      break;
    }
    const char c = cp437[end];
    i = end + 1;
    if (c == '\n' || (c == '\r' && i < cp437.size() && cp437[i] == '\n')) {
      text += crlf ? "\r\n" : "\n";
      i += c == '\r';
    } else if (c == '\r') {
      text += c;
    } else {
      platform::codepage::AppendUtf8(platform::codepage::Cp437ToUnicode(static_cast<unsigned char>(c)),
                                     text);
    }
  }
  return text;
}

bool IsFailureMessage(std::string_view message) {
  return platform::front_end::IsRunFailure(message);
}

Outcome Translate(const Options& options, std::string_view utf8_text,
                  const std::string& program_path) {
  Outcome outcome;
  // Declared first, so it is restored only after the directory is gone: an interruption (Ctrl+C,
  // a hang-up, kill) is noted instead of ending this process at once, so that the engine is
  // stopped and the working directory removed.
  platform::signals::InterruptionGuard guard;
  // The directories of runs that were killed outright (SIGKILL, a crash) before they could
  // clean up; their process numbers are in their names.
  platform::TempDirectory::RemoveAbandoned(kWorkPrefix);
  const platform::Result<std::unique_ptr<platform::TempDirectory>> work_dir =
      platform::TempDirectory::Create(kWorkPrefix);
  if (!work_dir.ok()) {
    outcome.status = platform::Status::Failure("cannot make a working directory in " +
                                               work_dir.status().message());
    return outcome;
  }
  const platform::TempDirectory& work = **work_dir;
  const std::string program_dir = ProgramDirectory(program_path);

  // The dictionaries, under fixed names in the working directory.
  const std::string dictionary = options.dictionary_dir.value_or(DefaultDictionary(program_dir));
  if (const platform::Status linked = LinkDirectory(dictionary, work.Join(kDictionaryLink));
      !linked.ok()) {
    outcome.status = options.dictionary_dir
                         ? linked
                         : platform::Status::Failure(
                               "no default dictionary (" + dictionary +
                               "); build it with scripts/setup.sh or name one with --dictionary");
    return outcome;
  }
  // The engine refuses a pair from two builds itself; a file that is plainly no dictionary it
  // would read without a word.
  if (dictionary::CheckMainDictionary(dictionary + "/") ==
      dictionary::DictionaryVerdict::kNoEntryKeys) {
    outcome.messages.push_back(dictionary + "/" + dictionary::kDictionaryFileName +
                               " does not look like a dictionary: none of its entries is found "
                               "under its own key");
  }
  // The user dictionary: the one named, else the one in the current directory as the editor
  // keeps it, else an empty one, so that a run without one raises no message.
  std::optional<std::string> user_dir = options.user_dictionary_dir;
  std::error_code no_current_directory;
  if (!user_dir && fs::exists(formats::user_dictionary::kFileName, no_current_directory)) {
    user_dir = ".";
  }
  if (user_dir) {
    if (const platform::Status linked = LinkDirectory(*user_dir, work.Join(kUserDictionaryLink));
        !linked.ok()) {
      outcome.status = linked;
      return outcome;
    }
  } else if (!WriteFile(work.Join(formats::user_dictionary::kFileName), "")) {
    outcome.status =
        platform::Status::Failure("cannot write " + work.Join(formats::user_dictionary::kFileName));
    return outcome;
  }

  int replaced = 0;
  if (!WriteFile(work.Join("source.txt"),
                 MakeSource(options, user_dir.has_value(), utf8_text, &replaced))) {
    outcome.status = platform::Status::Failure("cannot write " + work.Join("source.txt"));
    return outcome;
  }
  if (replaced > 0) {
    outcome.messages.push_back(std::to_string(replaced) +
                               (replaced == 1 ? " character" : " characters") +
                               " replaced by the nearest letter code page 437 has");
  }

  Window window;
  if (const platform::Status announced = AnnounceWindow(work, &window); !announced.ok()) {
    outcome.status = announced;
    return outcome;
  }

  const std::string message_log = work.Join("messages.txt");
  platform::environment::Set(platform::front_end::kMessageLogVariable, message_log);
  const std::string run_report = work.Join("report.txt");
  platform::environment::Set(platform::front_end::kRunReportVariable, run_report);
  platform::environment::Set(platform::front_end::kReaderRulesVariable,
                             UsesReaderRules(options) ? "1" : "0");
  const std::string engine = FindEngine(options, program_dir);
  // The engine works in the working directory, where it looks for "LORUSER.TXT" and writes
  // "DEBUG.TXT". It ends with this process, however this one ends, so it never runs on alone.
  const pid_t pid = platform::process::Start(
      engine, {"source.txt", "target.txt"},
      {.working_directory = work.path(), .end_with_parent = true, .standard_output = ""});
  if (pid <= 0) {
    outcome.status = platform::Status::Failure("cannot start " + engine + ": " + strerror(errno));
    return outcome;
  }

  // Wait for the engine's word that it has finished; it ends right after it.
  bool finished = false;
  bool exited = false;
  int exit_code = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  for (;;) {
    platform::ipc::Datagram datagram;
    while (window.endpoint->Receive(&datagram)) {
      finished = finished || (datagram.message == platform::ui::kWmCommand &&
                              datagram.wparam == platform::front_end::kEngineFinished);
    }
    if (finished || exited) {
      break;
    }
    // A message posted just before the end may still be on its way: one more look after it.
    exited = platform::process::Wait(pid, 0, &exit_code);
    if (!exited && guard.Received() != 0) {
      platform::process::Kill(pid);
      platform::process::Wait(pid, -1, &exit_code);
      outcome.status = platform::Status::Failure(std::string("interrupted (") +
                                                 strsignal(guard.Received()) + ")");
      return outcome;
    }
    if (!exited && std::chrono::steady_clock::now() > deadline) {
      platform::process::Kill(pid);
      platform::process::Wait(pid, -1, &exit_code);
      outcome.status = platform::Status::Failure(engine + " did not finish within " +
                                                 std::to_string(options.timeout_seconds) +
                                                 " seconds and was stopped");
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!exited) {
    platform::process::Wait(pid, -1, &exit_code);
  }

  std::string log;
  if (ReadFile(message_log, &log)) {
    std::istringstream lines(log);
    std::string line;
    bool failed = false;
    // The engine has shown these on standard error itself; they are kept to judge the run.
    while (std::getline(lines, line)) {
      failed = failed || IsFailureMessage(line);
      outcome.engine_messages.push_back(line);
    }
    if (failed) {
      // The engine's own messages say why; the front end has nothing to add.
      outcome.status = platform::Status::Failure(std::string());
      return outcome;
    }
  }
  if (!finished) {
    outcome.status = platform::Status::Failure(engine + " " + DescribeExit(exit_code) +
                                               " without reporting its end");
    return outcome;
  }

  std::string target;
  if (!ReadFile(work.Join("target.txt"), &target)) {
    outcome.status = platform::Status::Failure("the engine wrote no target file");
    return outcome;
  }
  outcome.english = TargetToUtf8(target, options.crlf);
  if (options.debug_file) {
    std::string trace;
    int error =
        platform::files::ReadPosixFile(work.Join(formats::trace_file::kFileName), &trace).code();
    if (error == 0) {
      error = platform::files::WriteNamedOutput(*options.debug_file, trace).code();
    }
    if (error != 0) {
      outcome.status =
          platform::Status::Failure("cannot keep the trace file as " + *options.debug_file + ": " +
                                    platform::files::WriteErrorText(error));
      return outcome;
    }
  }
  ReadRunReport(run_report, &outcome);
  return outcome;
}

Outcome TranslateSegments(const Options& options, const std::vector<std::string>& segments,
                          const std::string& program_path) {
  return TranslateSegments(options, segments,
                           [&program_path](const Options& run_options, std::string_view text) {
                             return Translate(run_options, text, program_path);
                           });
}

Outcome TranslateSegments(const Options& options, const std::vector<std::string>& segments,
                          const EngineRun& run_engine) {
  std::vector<EngineSegment> prepared(segments.size());
  std::vector<size_t> given;  // the segments the engine reads, in order
  std::string text;
  for (size_t n = 0; n < segments.size(); ++n) {
    prepared[n] = PrepareSegment(segments[n]);
    if (prepared[n].text.empty()) {
      continue;
    }
    // A blank line after each: the engine ends its paragraph, and its English one, there.
    text += prepared[n].text;
    text += "\n\n";
    std::string().swap(prepared[n].text);
    given.push_back(n);
  }
  Outcome outcome;
  outcome.segments.assign(segments.size(), std::string());
  if (given.empty()) {
    return outcome;
  }
  Options engine_options = options;
  engine_options.crlf = false;
  Outcome run = run_engine(engine_options, text);
  std::string().swap(text);
  outcome.status = std::move(run.status);
  outcome.messages = std::move(run.messages);
  outcome.engine_messages = std::move(run.engine_messages);
  outcome.partial = run.partial;
  if (!outcome.status.ok()) {
    return outcome;
  }
  std::vector<std::string> paragraphs = TargetParagraphs(run.english);
  std::string().swap(run.english);
  if (paragraphs.size() != given.size() && !(run.partial && paragraphs.size() < given.size())) {
    outcome.status = platform::Status::Failure(
        "the engine's English has " + std::to_string(paragraphs.size()) + " paragraphs for " +
        std::to_string(given.size()) + " of the text");
    return outcome;
  }
  for (size_t k = 0; k < paragraphs.size(); ++k) {
    const size_t n = given[k];
    outcome.segments[n] = FinishSegment(paragraphs[k], prepared[n], options.alternatives);
    std::string().swap(paragraphs[k]);
  }
  return outcome;
}

namespace {

// A long text is translated in parts of about this size, each cut at a paragraph start where
// the engine carries nothing over (frontend/split.h), so that the front end holds the working
// copies of one part at a time beside the whole text and its English.
constexpr size_t kPartBytes = 512 * 1024;

Outcome TranslatePart(const Options& options, std::string_view utf8_text, const EngineRun& run) {
  Layout layout = CutLayout(utf8_text);
  Outcome outcome = TranslateSegments(options, layout.segments, run);
  std::vector<std::string>().swap(layout.segments);
  if (outcome.status.ok()) {
    outcome.english = AssembleLayout(
        layout, outcome.segments,
        {.wrap = options.wrap, .running_text = options.running_text, .crlf = options.crlf});
  }
  std::vector<std::string>().swap(outcome.segments);
  return outcome;
}

}  // namespace

Outcome TranslateForReader(const Options& options, std::string_view utf8_text,
                           const std::string& program_path) {
  return TranslateForReader(options, utf8_text,
                            [&program_path](const Options& run_options, std::string_view text) {
                              return Translate(run_options, text, program_path);
                            });
}

Outcome TranslateForReader(const Options& options, std::string_view utf8_text,
                           const EngineRun& run) {
  // One chooser session and one trace file belong to one run of the engine.
  const bool one_run = options.interactive || options.debug_file.has_value();
  const std::vector<std::string_view> parts =
      one_run ? std::vector<std::string_view>{utf8_text}
              : CutAtParagraphs(utf8_text, static_cast<int>(utf8_text.size() / kPartBytes + 1),
                                kPartBytes / 2);
  if (parts.size() == 1) {
    return TranslatePart(options, utf8_text, run);
  }
  Outcome outcome;
  outcome.english.reserve(utf8_text.size() + utf8_text.size() / 8);
  for (std::string_view part : parts) {
    Outcome done = TranslatePart(options, part, run);
    outcome.english += done.english;
    for (std::string& message : done.messages) {
      if (std::find(outcome.messages.begin(), outcome.messages.end(), message) ==
          outcome.messages.end()) {
        outcome.messages.push_back(std::move(message));
      }
    }
    outcome.engine_messages.insert(outcome.engine_messages.end(), done.engine_messages.begin(),
                                   done.engine_messages.end());
    outcome.status = std::move(done.status);
    outcome.partial = done.partial;
    if (!outcome.status.ok() || done.partial) {
      break;
    }
  }
  return outcome;
}

}  // namespace frontend
