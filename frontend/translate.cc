#include "frontend/translate.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/codepage.h"
#include "platform/front_end.h"
#include "platform/ipc.h"
#include "platform/process.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kWmCommand = 0x0111;

volatile sig_atomic_t interrupted_by = 0;

void NoteInterruption(int signal_number) {
  interrupted_by = signal_number;
}

// While the engine runs, an interruption (Ctrl+C, a hang-up, kill) is noted instead of ending
// this process at once, so that the engine is stopped and the working directory removed.
class InterruptionGuard {
 public:
  InterruptionGuard() {
    struct sigaction action {};
    action.sa_handler = NoteInterruption;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignals; ++i) {
      sigaction(kHandled[i], &action, &previous_[i]);
    }
  }
  ~InterruptionGuard() {
    for (int i = 0; i < kSignals; ++i) {
      sigaction(kHandled[i], &previous_[i], nullptr);
    }
  }
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;

 private:
  static constexpr int kSignals = 3;
  static constexpr int kHandled[kSignals] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction previous_[kSignals];
};

// A private working directory, removed with everything in it when the object goes.
class WorkDirectory {
 public:
  WorkDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/brevo-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    } else {
      error_ = std::strerror(errno);
    }
  }
  ~WorkDirectory() {
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove_all(path_, ignored);
    }
  }
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
  std::string error_;
};

bool ReadFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  *bytes = content.str();
  return true;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

std::string ProgramDirectory(const std::string& program_path) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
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
      return fs::absolute(options.engine, ignored).string();
    }
    return options.engine;
  }
  for (const char* relative : {"/../engine/lor/lor", "/lor"}) {
    const std::string candidate = program_dir + relative;
    if (access(candidate.c_str(), X_OK) == 0) {
      return fs::weakly_canonical(candidate).string();
    }
  }
  return "lor";  // searched on PATH
}

// The default dictionary: the one the set-up script builds beside the programs.
std::string DefaultDictionary(const std::string& program_dir) {
  for (const char* relative : {"/../dict", "/../share/lor/dict"}) {
    const std::string candidate = program_dir + relative;
    if (fs::exists(candidate + "/LOR.NDX")) {
      return fs::weakly_canonical(candidate).string();
    }
  }
  return program_dir + "/../dict";
}

bool LinkDirectory(const std::string& target, const std::string& link, std::string* error) {
  std::error_code code;
  const fs::path absolute = fs::absolute(target, code);
  if (code || !fs::is_directory(absolute, code)) {
    *error = target + ": not a directory";
    return false;
  }
  fs::create_directory_symlink(absolute, link, code);
  if (code) {
    *error = link + ": " + code.message();
    return false;
  }
  return true;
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
  const std::string text = platform::codepage::Utf8ToCp437(utf8_text, replaced);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      source += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    } else if (c == '\n') {
      source += "\r\n";
    } else {
      source += c;
    }
  }
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') {
    source += "\r\n";
  }
  return source;
}

std::string TargetToUtf8(std::string_view cp437, bool crlf) {
  std::string text;
  text.reserve(cp437.size());
  for (size_t i = 0; i < cp437.size(); ++i) {
    if (cp437[i] == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') {
      continue;  // the LF that follows makes the line end
    }
    if (cp437[i] == '\n' && crlf) {
      text += '\r';
    }
    text += cp437[i];
  }
  return platform::codepage::Cp437ToUtf8(text);
}

bool IsFailureMessage(std::string_view message) {
  return platform::front_end::IsRunFailure(message);
}

Outcome Translate(const Options& options, std::string_view utf8_text,
                  const std::string& program_path) {
  Outcome outcome;
  outcome.exit_code = 1;
  InterruptionGuard guard;  // declared first, so it is restored after the directory is gone
  interrupted_by = 0;
  WorkDirectory work;
  if (!work.ok()) {
    outcome.error = "cannot make a working directory: " + work.error();
    return outcome;
  }
  const std::string program_dir = ProgramDirectory(program_path);

  // The dictionaries, under fixed names in the working directory.
  const std::string dictionary = options.dictionary_dir.value_or(DefaultDictionary(program_dir));
  if (!LinkDirectory(dictionary, work / kDictionaryLink, &outcome.error)) {
    if (!options.dictionary_dir) {
      outcome.error = "no default dictionary (" + dictionary +
                      "); build it with scripts/setup.sh or name one with --dictionary";
    }
    return outcome;
  }
  // The user dictionary: the one named, else the one in the current directory as the editor
  // keeps it, else an empty one, so that a run without one raises no message.
  std::optional<std::string> user_dir = options.user_dictionary_dir;
  if (!user_dir && fs::exists("LORUSER.TXT")) {
    user_dir = ".";
  }
  if (user_dir) {
    if (!LinkDirectory(*user_dir, work / kUserDictionaryLink, &outcome.error)) {
      return outcome;
    }
  } else if (!WriteFile(work / "LORUSER.TXT", "")) {
    outcome.error = "cannot write " + (work / "LORUSER.TXT");
    return outcome;
  }

  int replaced = 0;
  if (!WriteFile(work / "source.txt",
                 MakeSource(options, user_dir.has_value(), utf8_text, &replaced))) {
    outcome.error = "cannot write " + (work / "source.txt");
    return outcome;
  }
  if (replaced > 0) {
    outcome.messages.push_back(std::to_string(replaced) +
                               (replaced == 1 ? " character" : " characters") +
                               " replaced by the nearest letter code page 437 has");
  }

  // A runtime directory of our own: the engine finds our window and no other front end's.
  const std::string runtime_dir = work / "windows";
  if (mkdir(runtime_dir.c_str(), 0700) != 0) {
    outcome.error = "cannot make " + runtime_dir + ": " + std::strerror(errno);
    return outcome;
  }
  setenv("LOR_RUNTIME_DIR", runtime_dir.c_str(), 1);
  std::string announce_error;
  std::unique_ptr<platform::ipc::Endpoint> window =
      platform::ipc::Endpoint::Announce(platform::front_end::kWindowClass, &announce_error);
  if (window == nullptr) {
    outcome.error = "cannot create the BREVO window: " + announce_error;
    return outcome;
  }

  const std::string message_log = work / "messages.txt";
  setenv(platform::front_end::kMessageLogVariable, message_log.c_str(), 1);
  const std::string engine = FindEngine(options, program_dir);
  // The engine works in the working directory, where it looks for "LORUSER.TXT" and writes
  // "DEBUG.TXT"; it is started from there and this process goes back at once.
  const std::string here = fs::current_path().string();
  if (chdir(work.path().c_str()) != 0) {
    outcome.error = "cannot enter " + work.path() + ": " + std::strerror(errno);
    return outcome;
  }
  const pid_t pid = platform::process::Start(engine, {"source.txt", "target.txt"});
  const int start_errno = errno;
  if (chdir(here.c_str()) != 0) {
    outcome.error = "cannot return to " + here + ": " + std::strerror(errno);
  }
  if (pid <= 0) {
    outcome.error = "cannot start " + engine + ": " + std::strerror(start_errno);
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
    while (window->Receive(&datagram)) {
      finished = finished || (datagram.message == kWmCommand &&
                              datagram.wparam == platform::front_end::kEngineFinished);
    }
    if (finished || exited) {
      break;
    }
    // A message posted just before the end may still be on its way: one more look after it.
    exited = platform::process::Wait(pid, 0, &exit_code);
    if (!exited && interrupted_by != 0) {
      kill(pid, SIGKILL);
      platform::process::Wait(pid, -1, &exit_code);
      outcome.error = std::string("interrupted (") + strsignal(interrupted_by) + ")";
      return outcome;
    }
    if (!exited && std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      platform::process::Wait(pid, -1, &exit_code);
      outcome.error = engine + " did not finish within " + std::to_string(options.timeout_seconds) +
                      " seconds and was stopped";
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
      return outcome;
    }
  }
  if (!finished) {
    outcome.error = engine + " " + DescribeExit(exit_code) + " without reporting its end";
    return outcome;
  }

  std::string target;
  if (!ReadFile(work / "target.txt", &target)) {
    outcome.error = "the engine wrote no target file";
    return outcome;
  }
  outcome.english = TargetToUtf8(target, options.crlf);
  if (options.debug_file) {
    std::error_code code;
    fs::copy_file(work / "DEBUG.TXT", *options.debug_file, fs::copy_options::overwrite_existing,
                  code);
    if (code) {
      outcome.error =
          "cannot keep the trace file as " + *options.debug_file + ": " + code.message();
      return outcome;
    }
  }
  outcome.exit_code = 0;
  return outcome;
}

}  // namespace frontend
