#include "frontend/serve/engines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "formats/user_dictionary.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/temp_directory.h"

namespace serve {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kPoolPrefix = "brevo-serve";

// The workers' directories: a memory file system where there is one, because every run writes
// its source, target and report and announces its status window, and a disk would make those
// the larger part of a short request's cost.
std::string ScratchParent(const PoolSettings& settings) {
  if (!settings.scratch_parent.empty()) {
    return settings.scratch_parent;
  }
  if (platform::files::IsWritableDirectory("/dev/shm")) {
    return "/dev/shm";
  }
  return "";
}

enum class RunEnd { kDone, kOverran, kCrashed };

struct Worker {
  std::string dir;
  pid_t pid = -1;
  int to_worker = -1;
  int from_worker = -1;
  std::optional<std::string> user_dictionary;  // what "user" links to; none: an empty one
};

void CloseDescriptor(int* fd) {
  if (*fd >= 0) {
    close(*fd);
    *fd = -1;
  }
}

void EndWorker(Worker* worker) {
  CloseDescriptor(&worker->to_worker);
  CloseDescriptor(&worker->from_worker);
  if (worker->pid > 0) {
    platform::process::Kill(worker->pid);
    int ignored = 0;
    platform::process::Wait(worker->pid, -1, &ignored);
    worker->pid = -1;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Waits for the worker's "done" line until `deadline`.
RunEnd AwaitDone(int fd, Clock::time_point deadline) {
  std::string line;
  char buffer[64];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      return RunEnd::kOverran;
    }
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    const int polled = poll(&ready, 1, static_cast<int>(std::min<long>(left, 1000)));
    if (polled < 0 && errno != EINTR) {
      return RunEnd::kCrashed;
    }
    if (polled <= 0) {
      continue;
    }
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return RunEnd::kCrashed;
    }
    line.append(buffer, static_cast<size_t>(got));
    if (line.find('\n') != std::string::npos) {
      return line.starts_with("done\n") ? RunEnd::kDone : RunEnd::kCrashed;
    }
  }
}

class Pool : public EnginePool {
 public:
  explicit Pool(const PoolSettings& settings) : settings_(settings) {}

  ~Pool() override {
    for (Worker& worker : workers_) {
      EndWorker(&worker);
    }
  }

  bool Init(std::string* error) {
    const std::string parent = ScratchParent(settings_);
    platform::TempDirectory::RemoveAbandoned(kPoolPrefix, parent);
    platform::Result<std::unique_ptr<platform::TempDirectory>> made =
        platform::TempDirectory::Create(kPoolPrefix, parent);
    if (!made.ok()) {
      *error = made.status().message();
      return false;
    }
    directory_ = *std::move(made);
    std::error_code code;
    dictionary_ = fs::absolute(settings_.dictionary_dir, code).string();
    workers_.resize(static_cast<size_t>(settings_.jobs));
    for (size_t k = 0; k < workers_.size(); ++k) {
      workers_[k].dir = directory_->Join("w" + std::to_string(k));
      if (!StartWorker(&workers_[k], error)) {
        return false;
      }
      free_.push_back(k);
    }
    return true;
  }

  PoolResult Use(const std::function<void(const frontend::EngineRun&)>& work) override {
    const Clock::time_point deadline = Clock::now() + settings_.time_limit;
    size_t index = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (free_.empty() && static_cast<size_t>(waiting_) >= settings_.queue_limit) {
        return PoolResult::kQueueFull;
      }
      ++waiting_;
      const bool got = ready_.wait_until(lock, deadline, [this] { return !free_.empty(); });
      --waiting_;
      if (!got) {
        return PoolResult::kTimedOut;
      }
      index = free_.back();
      free_.pop_back();
      ++busy_;
    }
    Worker& worker = workers_[index];
    PoolResult result = PoolResult::kDone;
    std::string error;
    if (worker.pid <= 0 && !StartWorker(&worker, &error)) {
      result = PoolResult::kEngineFailed;
    }
    // Once a run has failed, the worker is replaced and the rest of the work fails at once.
    work([&](const frontend::Options& options, std::string_view text) {
      if (result != PoolResult::kDone) {
        frontend::Outcome failed;
        failed.status = platform::Status::Failure("the engine failed earlier in this request");
        return failed;
      }
      RunEnd end = RunEnd::kDone;
      frontend::Outcome outcome = RunOnce(&worker, options, text, deadline, &end);
      if (end != RunEnd::kDone) {
        Replace(&worker);
        result = end == RunEnd::kOverran ? PoolResult::kTimedOut : PoolResult::kEngineFailed;
      }
      return outcome;
    });
    {
      std::lock_guard<std::mutex> lock(mutex_);
      free_.push_back(index);
      --busy_;
    }
    ready_.notify_one();
    return result;
  }

  int Waiting() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
  }
  int Busy() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return busy_;
  }
  long Replaced() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return replaced_;
  }

 private:
  std::string Path(const Worker& worker, const char* name) const { return worker.dir + "/" + name; }

  // A new directory and a new process; whatever the old ones held is gone.
  bool StartWorker(Worker* worker, std::string* error) {
    std::error_code code;
    fs::remove_all(worker->dir, code);
    if (!fs::create_directory(worker->dir, code)) {
      *error = worker->dir + ": " + code.message();
      return false;
    }
    fs::permissions(worker->dir, fs::perms::owner_all, code);
    fs::create_directory_symlink(dictionary_, Path(*worker, frontend::kDictionaryLink), code);
    if (code || !platform::files::WriteScratchFile(
                    Path(*worker, formats::user_dictionary::kFileName), "").ok()) {
      *error = worker->dir + ": cannot prepare the engine's directory";
      return false;
    }
    worker->user_dictionary.reset();
    int to_child[2];
    int from_child[2];
    if (const platform::Status opened = platform::files::OpenPipe(&to_child[0], &to_child[1]);
        !opened.ok()) {
      *error = std::string("pipe: ") + strerror(opened.code());
      return false;
    }
    if (const platform::Status opened = platform::files::OpenPipe(&from_child[0], &from_child[1]);
        !opened.ok()) {
      *error = std::string("pipe: ") + strerror(opened.code());
      close(to_child[0]);
      close(to_child[1]);
      return false;
    }
    worker->pid = platform::process::Start(settings_.worker_program, {},
                                           {.working_directory = worker->dir,
                                            .end_with_parent = true,
                                            .standard_output = "",
                                            .input_descriptor = to_child[0],
                                            .output_descriptor = from_child[1],
                                            .discard_standard_error = true,
                                            .only_standard_descriptors = true});
    const int start_error = errno;
    close(to_child[0]);
    close(from_child[1]);
    worker->to_worker = to_child[1];
    worker->from_worker = from_child[0];
    if (worker->pid <= 0) {
      *error = "cannot start " + settings_.worker_program + ": " + strerror(start_error);
      EndWorker(worker);
      return false;
    }
    return true;
  }

  void Replace(Worker* worker) {
    EndWorker(worker);
    std::string ignored;
    StartWorker(worker, &ignored);  // a failure is tried again by the next request
    std::lock_guard<std::mutex> lock(mutex_);
    ++replaced_;
  }

  bool UseUserDictionary(Worker* worker, const std::optional<std::string>& wanted) {
    if (worker->user_dictionary == wanted) {
      return true;
    }
    std::error_code code;
    const std::string link = Path(*worker, frontend::kUserDictionaryLink);
    const std::string own = Path(*worker, formats::user_dictionary::kFileName);
    fs::remove(link, code);
    fs::remove(own, code);
    worker->user_dictionary.reset();
    if (wanted) {
      // The engine reads LORUSER.TXT of its working directory first: there must be none.
      fs::create_directory_symlink(fs::absolute(*wanted, code), link, code);
      if (code) {
        return false;
      }
    } else if (!platform::files::WriteScratchFile(own, "").ok()) {
      return false;
    }
    worker->user_dictionary = wanted;
    return true;
  }

  frontend::Outcome RunOnce(Worker* worker, const frontend::Options& options, std::string_view text,
                            Clock::time_point deadline, RunEnd* end) {
    frontend::Outcome outcome;
    *end = RunEnd::kDone;
    if (!UseUserDictionary(worker, options.user_dictionary_dir)) {
      outcome.status = platform::Status::Failure("cannot give the engine its user dictionary");
      return outcome;
    }
    int replaced = 0;
    const std::string source =
        frontend::MakeSource(options, options.user_dictionary_dir.has_value(), text, &replaced);
    for (const char* name : {"target.txt", "messages.txt", "report.txt"}) {
      // Nothing there is the usual case (the first run); what the engine would find of an
      // earlier run it rewrites.
      static_cast<void>(platform::files::RemoveScratchFile(Path(*worker, name)));
    }
    if (!platform::files::WriteScratchFile(Path(*worker, "source.txt"), source).ok()) {
      outcome.status = platform::Status::Failure("cannot write the engine's source");
      return outcome;
    }
    if (!WriteAll(worker->to_worker, frontend::UsesReaderRules(options) ? "1\n" : "0\n")) {
      *end = RunEnd::kCrashed;
      outcome.status = platform::Status::Failure("the engine is gone");
      return outcome;
    }
    *end = AwaitDone(worker->from_worker, deadline);
    if (*end != RunEnd::kDone) {
      outcome.status =
          platform::Status::Failure(*end == RunEnd::kOverran ? "the engine did not finish in time"
                                                             : "the engine ended unexpectedly");
      return outcome;
    }
    std::string log;
    if (platform::files::ReadPosixFile(Path(*worker, "messages.txt"), &log).ok()) {
      std::istringstream lines(log);
      std::string line;
      bool failed = false;
      while (std::getline(lines, line)) {
        failed = failed || frontend::IsFailureMessage(line);
        outcome.engine_messages.push_back(line);
      }
      if (failed) {
        outcome.status =
            platform::Status::Failure("the engine gave up: " + outcome.engine_messages.front());
        return outcome;
      }
    }
    std::string target;
    if (!platform::files::ReadPosixFile(Path(*worker, "target.txt"), &target).ok()) {
      outcome.status = platform::Status::Failure("the engine wrote no target");
      return outcome;
    }
    outcome.english = frontend::TargetToUtf8(target, false);
    frontend::ReadRunReport(Path(*worker, "report.txt"), &outcome);
    if (replaced > 0) {
      outcome.messages.push_back(std::to_string(replaced) +
                                 " characters replaced by the nearest letter code page 437 has");
    }
    return outcome;
  }

  const PoolSettings settings_;
  std::unique_ptr<platform::TempDirectory> directory_;
  std::string dictionary_;
  std::vector<Worker> workers_;

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<size_t> free_;
  int waiting_ = 0;
  int busy_ = 0;
  long replaced_ = 0;
};

}  // namespace

platform::Result<std::unique_ptr<EnginePool>> EnginePool::Start(const PoolSettings& settings) {
  auto pool = std::make_unique<Pool>(settings);
  if (std::string error; !pool->Init(&error)) {
    return platform::Status::Failure(std::move(error));
  }
  return std::unique_ptr<EnginePool>(std::move(pool));
}

}  // namespace serve
