#include "frontend/batch.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "frontend/document_translation.h"
#include "frontend/progress.h"
#include "frontend/split.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/signals.h"
#include "platform/os/temp_directory.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A piece smaller than this costs more in the engine's start than it gains by running beside
// the others; a large file is cut into about two pieces per engine, so that engines that
// finish early find work left while each piece's start and end (some tens of milliseconds)
// come only twice per engine.
constexpr size_t kMinPieceBytes = 32 * 1024;
// Example: 1 MiB of input and 4 jobs give 1048576 / (4 * 2) = 131072 bytes a piece, while 100000
// bytes would give 12500 and are raised to the minimum of 32768.
constexpr int kPiecesPerEngine = 2;

bool ReadWhole(const std::string& path, std::string* bytes, std::string* reason) {
  const int error = platform::files::ReadPosixFile(path, bytes).code();
  if (error != 0) {
    *reason = std::strerror(error);
    return false;
  }
  return true;
}

bool WriteWhole(const std::string& path, std::string_view bytes) {
  return platform::files::WriteScratchFile(path, bytes).ok();
}

// The private directory for the pieces and their English (pieces of the user's text), named
// with this process, so that a later batch removes the one a killed batch left.
constexpr char kPiecePrefix[] = "brevo-batch";
std::unique_ptr<platform::TempDirectory> MakePieceDirectory(std::string* error) {
  platform::TempDirectory::RemoveAbandoned(kPiecePrefix);
  platform::Result<std::unique_ptr<platform::TempDirectory>> made =
      platform::TempDirectory::Create(kPiecePrefix);
  if (!made.ok()) {
    *error = made.status().message();
    return nullptr;
  }
  return *std::move(made);
}

// Adds the regular files below `directory` to `files`, with `relative` growing by one name per
// level so that the output tree mirrors the input tree. `ancestors` holds the canonical paths from
// the root of the walk down to this directory; the caller must have put the root there. Whatever
// can't be used becomes a line in `problems` and the walk goes on.
void Walk(const fs::path& directory, const fs::path& relative, const fs::path& output_dir,
          std::vector<fs::path>& ancestors, std::vector<BatchFile>* files,
          std::vector<std::string>* problems) {
  std::error_code code;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(directory, code), end; !code && it != end; it.increment(code)) {
    entries.push_back(*it);
  }
  // A directory that fails partway through its listing is given up whole: the entries read so far
  // are dropped, so it is reported instead of half translated.
  if (code) {
    problems->push_back(directory.string() + ": " + code.message());
    return;
  }
  // The system lists entries in no fixed order; sorting makes the order of work and of messages
  // the same on each run.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const fs::directory_entry& entry : entries) {
    const fs::path name = entry.path().filename();
    // This test follows links, so a linked directory is walked like a real one, and the loop check
    // below has to work on canonical paths. With `a/b/up` linking to `a`, the canonical path of
    // `up` is already among the ancestors and the entry is skipped.
    if (entry.is_directory(code)) {
      const fs::path canonical = fs::canonical(entry.path(), code);
      if (code) {
        problems->push_back(entry.path().string() + ": " + code.message());
        continue;
      }
      if (std::find(ancestors.begin(), ancestors.end(), canonical) != ancestors.end()) {
        problems->push_back(entry.path().string() +
                            ": directory loop (a link to a directory that contains it), skipped");
        continue;
      }
      ancestors.push_back(canonical);
      Walk(entry.path(), relative / name, output_dir, ancestors, files, problems);
      // Taken off again so that only the current chain counts: two links to one directory from
      // different places are no loop, and both are walked.
      ancestors.pop_back();
    } else if (entry.is_regular_file(code)) {
      files->push_back({entry.path().string(), (output_dir / relative / name).string()});
    } else {
      problems->push_back(entry.path().string() + ": not a regular file, skipped");
    }
  }
}

struct FileState {
  BatchFile file;
  size_t size_bytes = 0;  // as planned, for the estimate of the words still to come
  bool opened = false;
  bool failed = false;
  bool finished = false;
  std::string reason;
  std::vector<std::string> piece_outputs;  // the English of each piece
  std::string document_format;             // a document's format: it is one piece
  int pieces_done = 0;
  int64_t words = 0;
};

// One piece waiting for an engine or being translated by it. `input` is the scratch file with its
// Spanish; the English goes to the same name with ".out" added, a rule `StartPiece` and `Collect`
// both depend on.
struct Task {
  int file = 0;
  int piece = 0;
  std::string input;
  int64_t words = 0;
};

class Runner {
 public:
  Runner(const Options& options, const BatchSettings& settings, std::ostream& out,
         std::ostream& errors)
      : options_(options), settings_(settings), out_(out), errors_(errors) {}

  int Run(const std::vector<BatchFile>& files, const std::vector<std::string>& problems) {
    // While the batch runs, an interruption is noted so that every engine is stopped and every
    // working file removed before this process ends.
    platform::signals::InterruptionGuard guard;
    for (const std::string& problem : problems) {
      Report(problem);
    }
    failed_ = static_cast<int>(problems.size());
    if (pieces_dir_ == nullptr) {
      Report("cannot make a working directory: " + pieces_dir_error_);
      return 1;
    }
    // The temporary outputs that killed batches left in the output directories.
    std::set<std::string> output_dirs;
    for (const BatchFile& file : files) {
      if (file.output != "-") {
        output_dirs.insert(fs::path(file.output).parent_path().string());
      }
    }
    for (const std::string& dir : output_dirs) {
      platform::files::RemoveAbandonedSaves(dir);
    }
    size_t total_bytes = 0;
    for (const BatchFile& file : files) {
      FileState state;
      state.file = file;
      std::error_code code;
      const auto size = fs::file_size(file.input, code);
      state.size_bytes = code ? 0 : static_cast<size_t>(size);
      total_bytes += state.size_bytes;
      states_.push_back(std::move(state));
    }
    piece_bytes_ = std::max(kMinPieceBytes,
                            total_bytes / static_cast<size_t>(settings_.jobs * kPiecesPerEngine));
    counts_.files_total = static_cast<int>(files.size());
    start_ = Clock::now();

    size_t next_file = 0;
    while (true) {
      if (guard.Received() != 0) {
        return Interrupt(guard.Received());
      }
      StartWhileThereIsRoom(next_file);
      if (running_.empty() && tasks_.empty() && next_file >= states_.size()) {
        break;
      }
      // The engines that ended are replaced before their English is looked at, so no engine
      // waits for this process's own work.
      std::vector<Ended> ended = Reap();
      if (!ended.empty()) {
        StartWhileThereIsRoom(next_file);
        for (Ended& piece : ended) {
          Collect(std::move(piece));
        }
      }
      ShowProgress(false);
      if (ended.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    ShowProgress(true);
    if (failed_ > 0 && failed_ + succeeded_ > 1) {
      Report(std::to_string(failed_) + " of " + std::to_string(failed_ + succeeded_) +
             (failed_ + succeeded_ == 1 ? " file" : " files") + " failed");
    }
    return failed_ > 0 ? 1 : 0;
  }

 private:
  void Report(const std::string& line) {
    ClearProgress();
    errors_ << "brevo: " << line << "\n";
    errors_.flush();
  }

  void Fail(int index, const std::string& reason) {
    FileState& state = states_[index];
    // Several pieces of one file may fail, but the file is reported and counted once.
    if (state.failed || state.finished) {
      return;
    }
    state.failed = true;
    ++failed_;
    ++counts_.files_done;
    Report(state.file.input + ": " + reason);
  }

  void Open(int index) {
    FileState& state = states_[index];
    state.opened = true;
    if (state.file.output != "-" && !settings_.overwrite) {
      std::error_code code;
      if (fs::exists(state.file.output, code)) {
        Fail(index, "output " + state.file.output + " exists (use --force to overwrite it)");
        return;
      }
    }
    std::string text;
    std::string reason;
    if (!ReadWhole(state.file.input, &text, &reason)) {
      Fail(index, reason);
      return;
    }
    Options named = options_;
    named.input = state.file.input;
    const platform::Result<documents::Format> detected = FormatOf(named, text);
    if (!detected.ok()) {
      Fail(index, detected.status().message());
      return;
    }
    const documents::Format format = *detected;
    const bool is_document = format != documents::Format::kText;
    if (settings_.text_only && !is_document && text.find('\0') != std::string::npos) {
      Fail(index, "not a text file (it holds NUL bytes)");
      return;
    }
    if (is_document) {
      state.document_format = documents::FormatName(format);
    }
    state.words = CountWords(text);
    words_opened_ += state.words;
    bytes_opened_ += state.size_bytes;
    // A document goes whole to one run that reads it in its format.
    const size_t pieces = settings_.jobs <= 1 || is_document
                              ? 1
                              : (text.size() + piece_bytes_ - 1) / piece_bytes_;
    // Each piece is translated for its reader on its own: a cut at a paragraph start is a
    // place where neither the layout nor the reading choice looks across.
    const std::vector<std::string_view> parts =
        CutAtParagraphs(text, static_cast<int>(pieces), kMinPieceBytes / 2);
    state.piece_outputs.assign(parts.size(), std::string());
    for (size_t p = 0; p < parts.size(); ++p) {
      const std::string name =
          pieces_dir_->path() + "/" + std::to_string(index) + "-" + std::to_string(p) + ".txt";
      if (!WriteWhole(name, parts[p])) {
        Fail(index, "cannot write " + name);
        return;
      }
      tasks_.push_back({index, static_cast<int>(p), name, CountWords(parts[p])});
    }
  }

  void StartPiece(Task task) {
    const std::string output = task.input + ".out";
    // The English comes on the piece's standard output: a file of its own that is read once,
    // so it needs none of the care of a user's output file. The piece ends with this process.
    const pid_t pid = platform::process::Start(
        settings_.program,
        PieceArguments(options_, task.input, "-", states_[task.file].document_format),
        {.working_directory = "", .end_with_parent = true, .standard_output = output});
    if (pid <= 0) {
      Fail(task.file, "cannot start " + settings_.program + ": " + std::strerror(errno));
      return;
    }
    running_.emplace(pid, std::move(task));
  }

  // Start engines while there is room, opening the next file when the pieces run out.
  void StartWhileThereIsRoom(size_t& next_file) {
    while (static_cast<int>(running_.size()) < settings_.jobs) {
      // A loop and not a single call, since a file that fails to open adds no task. Opening only
      // when the queue is empty keeps the scratch files of later files from piling up early;
      // `next_file` is the caller's, so both calls in `Run` go on from the same place.
      while (tasks_.empty() && next_file < states_.size()) {
        Open(static_cast<int>(next_file++));
      }
      if (tasks_.empty()) {
        break;
      }
      Task task = std::move(tasks_.front());
      tasks_.pop_front();
      if (states_[task.file].failed) {
        continue;
      }
      StartPiece(std::move(task));
    }
  }

  struct Ended {
    Task task;
    int exit_code = 0;
  };

  // The pieces whose engines have ended, taken off the running ones.
  std::vector<Ended> Reap() {
    std::vector<Ended> ended;
    for (auto it = running_.begin(); it != running_.end();) {
      int exit_code = 0;
      // A false result leaves the piece among the running ones for the next round. An ended one is
      // moved out before its map entry is erased, and `erase` gives the iterator to go on with.
      if (!platform::process::Wait(it->first, 0, &exit_code)) {
        ++it;
        continue;
      }
      ended.push_back({std::move(it->second), exit_code});
      it = running_.erase(it);
    }
    return ended;
  }

  void Collect(Ended ended) {
    const Task& task = ended.task;
    FileState& state = states_[task.file];
    counts_.words_done += task.words;
    if (ended.exit_code != 0) {
      Fail(task.file, "the translation failed (see the messages above)");
      return;
    }
    std::string english;
    std::string reason;
    if (!ReadWhole(task.input + ".out", &english, &reason)) {
      Fail(task.file, "the English of a piece is missing: " + reason);
      return;
    }
    state.piece_outputs[task.piece] = std::move(english);
    std::error_code ignored;
    fs::remove(task.input, ignored);
    fs::remove(task.input + ".out", ignored);
    if (++state.pieces_done == static_cast<int>(state.piece_outputs.size()) && !state.failed) {
      Finish(task.file);
    }
  }

  void Finish(int index) {
    FileState& state = states_[index];
    std::string english;
    for (const std::string& piece : state.piece_outputs) {
      english += piece;
    }
    state.piece_outputs.clear();
    if (state.file.output == "-") {
      ClearProgress();
      out_ << english;
      out_.flush();
      if (!out_) {
        Fail(index, "cannot write standard output");
        return;
      }
    } else {
      const fs::path output(state.file.output);
      std::error_code code;
      if (output.has_parent_path()) {
        fs::create_directories(output.parent_path(), code);
        if (code) {
          Fail(index, output.parent_path().string() + ": " + code.message());
          return;
        }
      }
      // Written beside the final name and renamed over it: an interrupted run never leaves a
      // half-written output under that name. Without --force the look for an output there and
      // the rename are one step, so that of two batches writing one name exactly one does.
      const int error =
          (settings_.overwrite ? platform::files::SavePosixFile(output.string(), english)
                               : platform::files::SaveNewPosixFile(output.string(), english))
              .code();
      if (error == EEXIST && !settings_.overwrite) {
        Fail(index, "output " + output.string() + " exists (use --force to overwrite it)");
        return;
      }
      if (error != 0) {
        Fail(index, "cannot write " + output.string() + ": " +
                        platform::files::WriteErrorText(error));
        return;
      }
    }
    state.finished = true;
    ++succeeded_;
    ++counts_.files_done;
  }

  int Interrupt(int signal_number) {
    for (const auto& [pid, task] : running_) {
      platform::process::Terminate(pid);
    }
    for (const auto& [pid, task] : running_) {
      int exit_code = 0;
      platform::process::Wait(pid, -1, &exit_code);
    }
    running_.clear();
    Report(std::string("interrupted (") + strsignal(signal_number) + "); nothing more written");
    return 130;
  }

  void ClearProgress() {
    if (shown_ && settings_.progress_in_place) {
      // Returns to the start of the line and erases to its end. Progress in place has no newline,
      // so without this a message would be added behind it.
      errors_ << "\r\x1b[K";
      shown_ = false;
    }
  }

  void ShowProgress(bool last) {
    if (!settings_.show_progress) {
      return;
    }
    const auto now = Clock::now();
    const auto interval = settings_.progress_in_place ? std::chrono::milliseconds(200)
                                                      : std::chrono::milliseconds(1000);
    if (!last && now - last_shown_ < interval) {
      return;
    }
    // In place, the last call wipes the line and leaves nothing behind; otherwise it prints a
    // closing line whatever the time since the previous one.
    if (last && settings_.progress_in_place) {
      ClearProgress();
      return;
    }
    last_shown_ = now;
    ProgressCounts counts = counts_;
    // Files not yet read count with the words per byte of those read.
    int64_t unread_bytes = 0;
    for (const FileState& state : states_) {
      if (!state.opened) {
        unread_bytes += static_cast<int64_t>(state.size_bytes);
      }
    }
    // Until something is read, one word per six bytes is assumed, which also avoids dividing by
    // zero. Example: 1200 words in 6000 bytes read give 0.2, so 3000 unread bytes add 600 and the
    // total shown is 1800.
    const double words_per_byte =
        bytes_opened_ > 0 ? static_cast<double>(words_opened_) / bytes_opened_ : 1.0 / 6;
    counts.words_total = words_opened_ + static_cast<int64_t>(unread_bytes * words_per_byte);
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const std::string line = ProgressLine(counts, elapsed);
    if (settings_.progress_in_place) {
      errors_ << "\rbrevo: " << line << "\x1b[K";
      shown_ = true;
    } else {
      errors_ << "brevo: " << line << "\n";
    }
    errors_.flush();
  }

  const Options& options_;
  const BatchSettings& settings_;
  std::ostream& out_;
  std::ostream& errors_;
  std::string pieces_dir_error_;
  std::unique_ptr<platform::TempDirectory> pieces_dir_ = MakePieceDirectory(&pieces_dir_error_);
  std::vector<FileState> states_;
  std::deque<Task> tasks_;
  std::map<pid_t, Task> running_;
  size_t piece_bytes_ = kMinPieceBytes;
  int failed_ = 0;
  int succeeded_ = 0;
  ProgressCounts counts_;
  int64_t words_opened_ = 0;
  int64_t bytes_opened_ = 0;
  Clock::time_point start_;
  Clock::time_point last_shown_;
  bool shown_ = false;
};

}  // namespace

// True when the output has to be a directory: for several inputs, for an input that is a
// directory, or when the output names one. A trailing "/" counts even if that directory doesn't
// exist yet.
bool WantsOutputDirectory(const Options& options) {
  if (options.inputs.size() > 1) {
    return true;
  }
  std::error_code code;
  for (const std::string& input : options.inputs) {
    if (input != "-" && fs::is_directory(input, code)) {
      return true;
    }
  }
  return options.output != "-" &&
         (options.output.ends_with('/') || fs::is_directory(options.output, code));
}

// A directory input puts its contents straight under `output_dir`, without its own name; a file
// input goes there under its file name. Inputs that can't be used are added to `problems` and the
// others are still planned.
std::vector<BatchFile> PlanOutputDirectory(const Options& options, const std::string& output_dir,
                                           std::vector<std::string>* problems) {
  std::vector<BatchFile> files;
  const fs::path out(output_dir);
  for (const std::string& input : options.inputs) {
    std::error_code code;
    if (input == "-") {
      problems->push_back("standard input cannot be translated into a directory");
      continue;
    }
    if (fs::is_directory(input, code)) {
      // Starts the chain with the root itself, so that a link back to the top of the walk is also
      // seen as a loop.
      std::vector<fs::path> ancestors{fs::canonical(input, code)};
      Walk(input, fs::path(), out, ancestors, &files, problems);
      continue;
    }
    if (!fs::exists(input, code)) {
      problems->push_back(input + ": " + std::strerror(ENOENT));
      continue;
    }
    files.push_back({input, (out / fs::path(input).filename()).string()});
  }
  // Two inputs for one output would overwrite each other's English.
  std::set<std::string> outputs;
  std::vector<BatchFile> kept;
  for (BatchFile& file : files) {
    // Normalized so that different spellings of one path compare equal. Given `a/x.txt` and
    // `b/x.txt`, both would become `x.txt` in the output directory; the first is kept and the
    // second reported.
    const std::string key = fs::path(file.output).lexically_normal().string();
    if (!outputs.insert(key).second) {
      problems->push_back(file.input + ": another input is also written to " + file.output +
                          ", skipped");
      continue;
    }
    kept.push_back(std::move(file));
  }
  return kept;
}

// Interactive and debug runs get one job whatever `options.jobs` says. Otherwise a positive
// setting wins, then the processor count, which the library may give as 0 when it doesn't know.
int EffectiveJobs(const Options& options) {
  if (options.interactive || options.debug_file) {
    return 1;
  }
  if (options.jobs > 0) {
    return options.jobs;
  }
  const unsigned processors = std::thread::hardware_concurrency();
  return processors == 0 ? 1 : static_cast<int>(processors);
}

// The limit is two minimum pieces, 65536 bytes, below which there would be no second piece of
// useful size.
bool WorthCutting(const Options& options, size_t input_bytes) {
  return EffectiveJobs(options) > 1 && options.input != "-" && input_bytes >= 2 * kMinPieceBytes;
}

int RunBatch(const Options& options, const std::vector<BatchFile>& files,
             const std::vector<std::string>& problems, const BatchSettings& settings,
             std::ostream& out, std::ostream& errors) {
  Runner runner(options, settings, out, errors);
  return runner.Run(files, problems);
}

std::vector<std::string> PieceArguments(const Options& options, const std::string& input,
                                        const std::string& output, const std::string& format) {
  std::vector<std::string> args = {
      "translate",
      "--quiet",
      "--jobs",
      "1",
      "--alternatives",
      options.alternatives == Alternatives::kAll ? "all" : "first",
      "--reader-rules",
      UsesReaderRules(options) ? "on" : "off"};
  if (options.wrap > 0) {
    args.insert(args.end(), {"--wrap", std::to_string(options.wrap)});
  }
  if (!format.empty()) {
    args.insert(args.end(), {"--format", format});
  }
  if (options.dictionary_dir) {
    args.insert(args.end(), {"--dictionary", *options.dictionary_dir});
  }
  if (options.user_dictionary_dir) {
    args.insert(args.end(), {"--user-dictionary", *options.user_dictionary_dir});
  }
  if (options.contractions) {
    args.push_back("--contractions");
  }
  if (options.crlf) {
    args.push_back("--crlf");
  }
  args.insert(args.end(), {"--timeout", std::to_string(options.timeout_seconds)});
  if (!options.engine.empty()) {
    args.insert(args.end(), {"--engine", options.engine});
  }
  args.insert(args.end(), {input, "-o", output});
  return args;
}

}  // namespace frontend
