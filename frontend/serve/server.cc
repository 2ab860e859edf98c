#include "frontend/serve/server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "frontend/documents/documents.h"
#include "frontend/serve/api.h"
#include "frontend/serve/connection.h"
#include "frontend/serve/engines.h"
#include "frontend/serve/keys.h"
#include "frontend/serve/markup.h"
#include "frontend/serve/metrics.h"
#include "frontend/serve/page.h"
#include "frontend/translate.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/program_files.h"
#include "platform/os/signals.h"

namespace serve {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Connections served at once; more wait for a free one. Idle ones cost a thread each until
// their keep-alive time runs out.
constexpr size_t kConnectionThreads = 1024;
constexpr time_t kReadSeconds = 5;
constexpr time_t kKeepAliveSeconds = 5;
constexpr size_t kKeepAliveRequests = 100000;
// Uploaded documents: their size, and how long and how many of their translations are kept
// for download.
constexpr size_t kMaxFileBytes = 10 * 1024 * 1024;
constexpr auto kFileLifetime = std::chrono::minutes(10);
constexpr size_t kKeptFiles = 200;

// What the log line of the request that this thread answers needs beyond the request.
struct RequestNote {
  Clock::time_point start;
  std::string key;  // "key:LINE", never the key itself
};
thread_local RequestNote note;

std::string Now() {
  char text[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// A path as it may go into a log line: nothing a terminal or a log reader would act on.
std::string Printable(std::string_view path) {
  std::string out;
  for (const char c : path.substr(0, 200)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '%' || c == '"') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string ProgramDirectory(const std::string& program_path) {
  fs::path self = platform::process::CurrentProgramPath();
  if (self.empty()) {
    std::error_code error;
    self = fs::absolute(program_path, error);
  }
  return self.parent_path().string();
}

std::string FindWorker(const ServeOptions& options, const std::string& program_path) {
  if (!options.engine.empty()) {
    std::error_code ignored;
    return options.engine.find('/') == std::string::npos
               ? options.engine
               : fs::absolute(options.engine, ignored).string();
  }
  // The worker of this program's own tree, never one found on the PATH: another tree's may
  // be of another version.
  const std::string dir = ProgramDirectory(program_path);
  const std::string found =
      platform::program_files::FindProgram(dir, "lorworker", "engine/lor/lorworker");
  return found.empty() ? dir + "/lorworker" : found;
}

bool IsLoopback(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.starts_with("127.");
}

class Service : public Server {
 public:
  Service(const ServeOptions& options, std::unique_ptr<EnginePool> pool,
          std::unique_ptr<KeyRegistry> keys, std::string dictionary)
      : options_(options),
        pool_(std::move(pool)),
        keys_(std::move(keys)),
        dictionary_(std::move(dictionary)),
        http_(std::chrono::seconds(options.head_seconds)) {}

  bool Bind(std::string* error) {
    Configure();
    if (options_.port == 0) {
      port_ = http_.bind_to_any_port(options_.host);
    } else {
      port_ = http_.bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    // The library's queue of connections not yet accepted is a handful; a burst of clients
    // would wait for their handshake to be tried again. Listening again only makes it longer.
    if (port_ > 0 && listening_socket_ >= 0) {
      ::listen(listening_socket_, SOMAXCONN);
    }
    if (port_ <= 0) {
      *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port) + ": " +
               std::strerror(errno);
      return false;
    }
    return true;
  }

  int port() const override { return port_; }

  void Run() override {
    // A stop asked for before the start (a signal during start-up) holds.
    if (!stopping_) {
      http_.listen_after_bind();
    }
  }

  void Stop() override {
    stopping_ = true;
    http_.stop();
  }

 private:
  void Configure() {
    http_.new_task_queue = [] { return new httplib::ThreadPool(kConnectionThreads); };
    http_.set_read_timeout(kReadSeconds);
    http_.set_write_timeout(kReadSeconds);
    http_.set_keep_alive_timeout(kKeepAliveSeconds);
    http_.set_keep_alive_max_count(kKeepAliveRequests);
    http_.set_tcp_nodelay(true);
    // A connection that sends nothing is not handed to a thread at all.
    http_.set_socket_options([this](socket_t sock) {
      listening_socket_ = sock;
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      int seconds = static_cast<int>(kReadSeconds);
      setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
    });
    // The largest body of any route; each route reads no more than its own (ReadBody).
    http_.set_payload_max_length(std::max(TextBodyLimit(), kMaxFileBytes + 65536));

    http_.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
      HeadDeadlineServer::HeadArrived();
      note.start = Clock::now();
      note.key.clear();
      return httplib::Server::HandlerResponse::Unhandled;
    });
    http_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (res.body.empty()) {
        res.set_content(ErrorBody(Api::kJson, {res.status, std::string(StatusName(res.status))}),
                        "application/json");
      }
    });
    http_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
          res.status = 500;
          res.set_content(ErrorBody(Api::kJson, {500, "internal error"}), "application/json");
        });
    http_.set_logger(
        [this](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
    // The APIs answer pages of any origin, as clients in browsers expect: no cookie or other
    // credential is ever taken, a key travels in the request itself.
    http_.set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
      if (IsApiPath(req.path)) {
        res.set_header("Access-Control-Allow-Origin", "*");
      }
    });
    http_.Options(".*", [](const httplib::Request& req, httplib::Response& res) {
      if (!IsApiPath(req.path)) {
        res.status = 404;
        return;
      }
      res.status = 204;
      res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
      res.set_header("Access-Control-Allow-Headers", "Content-Type");
      res.set_header("Access-Control-Max-Age", "86400");
    });

    http_.Post("/translate", [this](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) {
      RawRequest raw;
      if (ReadBody(req, reader, &raw, res, TextBodyLimit())) {
        Translate(raw, res);
      }
    });
    http_.Get("/translate", [this](const httplib::Request& req, httplib::Response& res) {
      Translate(QueryOnly(req), res);
    });
    http_.Post("/detect", [this](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
      RawRequest raw;
      if (ReadBody(req, reader, &raw, res, TextBodyLimit())) {
        Detect(raw, res);
      }
    });
    http_.Post("/translate_file", [this](const httplib::Request& req, httplib::Response& res,
                                         const httplib::ContentReader& reader) {
      RawRequest raw;
      if (ReadBody(req, reader, &raw, res, kMaxFileBytes + 65536)) {
        TranslateFile(req, raw, res);
      }
    });
    http_.Get(R"(/download_file/([0-9a-f]{32})/[^/]*)",
              [this](const httplib::Request& req, httplib::Response& res) {
                Download(req.matches[1], res);
              });
    http_.Get("/languages", [](const httplib::Request&, httplib::Response& res) {
      const json languages =
          json::array({{{"code", "es"}, {"name", "Spanish"}, {"targets", json::array({"en"})}},
                       {{"code", "en"}, {"name", "English"}, {"targets", json::array()}}});
      res.set_content(languages.dump(), "application/json");
    });
    http_.Get("/frontend/settings", [this](const httplib::Request&, httplib::Response& res) {
      const json settings = {{"charLimit", options_.max_chars},
                             {"frontendTimeout", 300},
                             {"apiKeys", keys_ != nullptr},
                             {"keyRequired", keys_ != nullptr},
                             {"suggestions", false},
                             {"filesTranslation", true},
                             {"supportedFilesFormat", json::array({".txt", ".html", ".md", ".docx",
                                                                   ".odt", ".srt", ".po"})},
                             {"language",
                              {{"source", {{"code", "es"}, {"name", "Spanish"}}},
                               {"target", {{"code", "en"}, {"name", "English"}}}}}};
      res.set_content(settings.dump(), "application/json");
    });
    http_.Get("/listPairs", [](const httplib::Request&, httplib::Response& res) {
      const json pairs = {
          {"responseData", json::array({{{"sourceLanguage", "spa"}, {"targetLanguage", "eng"}}})},
          {"responseDetails", nullptr},
          {"responseStatus", 200}};
      res.set_content(pairs.dump(), "application/json");
    });
    http_.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
      const json health = {{"status", stopping_ ? "stopping" : "ok"},
                           {"engines", options_.jobs},
                           {"busy", pool_->Busy()},
                           {"waiting", pool_->Waiting()}};
      res.status = stopping_ ? 503 : 200;
      res.set_content(health.dump(), "application/json");
    });
    http_.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(metrics_.Render(pool_->Busy(), pool_->Waiting(), options_.jobs),
                      "text/plain; version=0.0.4");
    });
    const auto page = [](std::string_view content, const char* type) {
      return [content, type](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; frame-ancestors 'none'; form-action 'none'");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Cache-Control", "no-cache");
        res.set_content(std::string(content), type);
      };
    };
    http_.Get("/", page(PageHtml(), "text/html; charset=utf-8"));
    http_.Get("/page.css", page(PageStyle(), "text/css; charset=utf-8"));
    http_.Get("/page.js", page(PageScript(), "text/javascript; charset=utf-8"));
  }

  static RawRequest QueryOnly(const httplib::Request& req) {
    RawRequest raw;
    raw.method = req.method;
    raw.query.assign(req.params.begin(), req.params.end());
    raw.content_type = req.get_header_value("Content-Type");
    return raw;
  }

  // The body, within the time a client has to send it.
  // Every character of the texts as an escape of a form or of JSON, and room for the rest.
  size_t TextBodyLimit() const { return options_.max_chars * 12 + 65536; }

  // The body, of at most `limit` bytes, within the time a client has to send it.
  bool ReadBody(const httplib::Request& req, const httplib::ContentReader& reader, RawRequest* raw,
                httplib::Response& res, size_t limit) {
    *raw = QueryOnly(req);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(options_.body_seconds);
    bool late = false;
    bool too_large = false;
    size_t received = 0;
    const auto within_limits = [&](size_t length) {
      received += length;
      too_large = too_large || received > limit;
      late = late || Clock::now() > deadline;
      return !late && !too_large;
    };
    bool read;
    if (req.is_multipart_form_data()) {
      read = reader(
          [&](const httplib::MultipartFormData& field) {
            raw->form_fields.emplace_back(field.name, "");
            if (!field.filename.empty()) {
              raw->file_name = field.filename;
            }
            return within_limits(0);
          },
          [&](const char* data, size_t length) {
            raw->form_fields.back().second.append(data, length);
            return within_limits(length);
          });
    } else {
      read = reader([&](const char* data, size_t length) {
        raw->body.append(data, length);
        return within_limits(length);
      });
    }
    if (late) {
      res.status = 408;
      res.set_header("Connection", "close");
      res.set_content(ErrorBody(Api::kJson, {408, "the request took too long to arrive"}),
                      "application/json");
      return false;
    }
    if (!read) {
      // The library says 413 for a body over its own limit.
      too_large = too_large || res.status == 413;
      res.status = too_large ? 413 : 400;
      res.set_content(
          ErrorBody(Api::kJson, {res.status, too_large ? "the request is too large"
                                                       : "the request's body could not be read"}),
          "application/json");
      return false;
    }
    return true;
  }

  void Reply(httplib::Response& res, Api api, const ApiError& error) {
    res.status = error.status;
    res.set_content(ErrorBody(api, error), "application/json");
  }

  // The key's verdict; false when the request has been answered with the refusal.
  bool Admit(const std::string& key, Api api, const ApiKey** found, httplib::Response& res) {
    *found = nullptr;
    if (keys_ == nullptr) {
      return true;
    }
    switch (keys_->Admit(key, found)) {
      case KeyRegistry::Verdict::kAllowed:
        note.key = "key:" + std::to_string((*found)->line);
        return true;
      case KeyRegistry::Verdict::kUnknownKey:
        Reply(res, api, {403, key.empty() ? "Please provide an API key" : "Invalid API key"});
        return false;
      case KeyRegistry::Verdict::kOverLimit:
        note.key = "key:" + std::to_string((*found)->line);
        Reply(res, api,
              {429, "Too many requests: this key may make " + std::to_string((*found)->per_minute) +
                        " a minute"});
        return false;
    }
    return false;
  }

  // The options of every run for a request with `key` (null: none).
  frontend::Options EngineOptions(const ApiKey* key) const {
    frontend::Options engine_options;
    engine_options.dictionary_dir = dictionary_;
    engine_options.user_dictionary_dir = key != nullptr && key->user_dictionary
                                             ? key->user_dictionary
                                             : options_.user_dictionary_dir;
    return engine_options;
  }

  void Translate(const RawRequest& raw, httplib::Response& res) {
    TranslateRequest request;
    ApiError error;
    if (!ParseTranslate(raw, options_.max_chars, &request, &error)) {
      Reply(res, request.api, error);
      return;
    }
    const ApiKey* key = nullptr;
    if (!Admit(request.api_key, request.api, &key, res)) {
      return;
    }
    frontend::Options engine_options = EngineOptions(key);
    std::vector<std::vector<HtmlPiece>> fragments;
    if (request.html) {
      for (const std::string& text : request.texts) {
        fragments.push_back(SplitHtml(text));
      }
    }
    std::vector<std::string> english;
    if (!RunEngines(engine_options, request, fragments, &english, res)) {
      return;
    }
    std::vector<std::string> all_readings;
    if (request.alternatives > 0) {
      engine_options.alternatives = frontend::Alternatives::kAll;
      if (!RunEngines(engine_options, request, fragments, &all_readings, res)) {
        return;
      }
    }
    std::vector<Rendering> renderings;
    for (size_t k = 0; k < request.texts.size(); ++k) {
      Rendering rendering;
      rendering.english = english[k];
      if (!all_readings.empty()) {
        rendering.all_readings = all_readings[k];
      }
      metrics_.CountCharacters(CountCharacters(request.texts[k]));
      renderings.push_back(std::move(rendering));
    }
    double confidence = 0;
    if (request.auto_source) {
      std::string all;
      for (const std::string& text : request.texts) {
        all += text + "\n";
      }
      confidence = SpanishConfidence(all);
    }
    res.set_content(TranslateBody(request, renderings, confidence), "application/json");
  }

  // The English of each text of `request`, as `brevo translate` gives it (a fragment of HTML:
  // its text pieces translated in one run, the markup as it was); false when the request has
  // been answered with the failure.
  bool RunEngines(const frontend::Options& engine_options, const TranslateRequest& request,
                  const std::vector<std::vector<HtmlPiece>>& fragments,
                  std::vector<std::string>* english, httplib::Response& res) {
    english->clear();
    std::vector<frontend::Outcome> outcomes;
    const long replaced_before = pool_->Replaced();
    const PoolResult result = pool_->Use([&](const frontend::EngineRun& run) {
      for (size_t k = 0; k < request.texts.size(); ++k) {
        if (!request.html) {
          outcomes.push_back(frontend::TranslateForReader(engine_options, request.texts[k], run));
          continue;
        }
        // The document reader for markup it can parse; the plain cut for the rest (a text
        // without an element, a fragment the parser refuses).
        frontend::Outcome outcome;
        if (request.texts[k].find('<') != std::string::npos) {
          platform::Result<std::string> document =
              documents::TranslateDocument(documents::Format::kHtml, request.texts[k],
                                           DocumentTranslator(engine_options, run, &outcome));
          if (document.ok()) {
            outcome.english = *std::move(document);
            outcomes.push_back(std::move(outcome));
            continue;
          }
        }
        if (!outcome.status.ok()) {
          outcomes.push_back(std::move(outcome));  // the engine failed, not the reader
          continue;
        }
        std::vector<std::string> texts;
        for (const HtmlPiece& piece : fragments[k]) {
          if (piece.is_text) {
            texts.push_back(piece.content);
          }
        }
        outcome = frontend::TranslateSegments(engine_options, texts, run);
        if (outcome.status.ok()) {
          outcome.english = JoinHtml(fragments[k], outcome.segments);
        }
        outcomes.push_back(std::move(outcome));
      }
    });
    for (long k = replaced_before; k < pool_->Replaced(); ++k) {
      metrics_.CountEngineReplaced();
    }
    switch (result) {
      case PoolResult::kDone:
        break;
      case PoolResult::kQueueFull:
        Reply(res, request.api,
              {429, "Too many requests are waiting for an engine; try again later"});
        res.set_header("Retry-After", "1");
        return false;
      case PoolResult::kTimedOut:
        Reply(res, request.api,
              {500, "The translation did not finish within " +
                        std::to_string(options_.timeout_seconds) + " seconds"});
        return false;
      case PoolResult::kEngineFailed:
        break;
    }
    for (const frontend::Outcome& outcome : outcomes) {
      if (result != PoolResult::kDone || !outcome.status.ok()) {
        std::cerr << Now() << " engine: "
                  << (outcome.status.message().empty() ? "the engine failed"
                                                       : outcome.status.message())
                  << "\n";
        Reply(res, request.api, {500, "The translation failed"});
        return false;
      }
    }
    if (result != PoolResult::kDone) {
      Reply(res, request.api, {500, "The translation failed"});
      return false;
    }
    for (size_t k = 0; k < outcomes.size(); ++k) {
      english->push_back(request.html ? outcomes[k].english
                                      : WithSpacingOf(request.texts[k], outcomes[k].english));
    }
    return true;
  }

  // The texts of a document, all in one run of the engine; a failure of the engine is kept in
  // `*failure`.
  documents::Translator DocumentTranslator(const frontend::Options& engine_options,
                                           const frontend::EngineRun& run,
                                           frontend::Outcome* failure) {
    return [this, &engine_options, &run, failure](const std::vector<std::string>& spanish)
               -> platform::Result<std::vector<std::string>> {
      size_t characters = 0;
      for (const std::string& text : spanish) {
        characters += CountCharacters(text);
      }
      if (characters > options_.max_chars) {
        return platform::Status::Failure("the document's text (" + std::to_string(characters) +
                                         " characters) exceeds the text limit (" +
                                         std::to_string(options_.max_chars) + ")");
      }
      frontend::Outcome outcome = frontend::TranslateSegments(engine_options, spanish, run);
      if (!outcome.status.ok()) {
        failure->status = platform::Status::Failure(
            outcome.status.message().empty() ? "the translation failed" : outcome.status.message());
        return failure->status;
      }
      return std::move(outcome.segments);
    };
  }

  // A file name as it may stand in a URL and a header: letters, digits, ".", "-", "_".
  static std::string SafeName(std::string_view name) {
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) {
      name.remove_prefix(slash + 1);
    }
    std::string safe;
    for (const char c : name.substr(0, 100)) {
      const auto byte = static_cast<unsigned char>(c);
      safe += std::isalnum(byte) || c == '.' || c == '-' || c == '_' ? c : '_';
    }
    while (safe.starts_with(".")) {
      safe.erase(0, 1);
    }
    return safe.empty() ? "document.txt" : safe;
  }

  // "carta.docx" gives "carta.en.docx".
  static std::string EnglishName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name + ".en" : name.substr(0, dot) + ".en" + name.substr(dot);
  }

  void TranslateFile(const httplib::Request& req, const RawRequest& raw, httplib::Response& res) {
    std::string bytes;
    std::string key_given;
    ApiError error;
    if (!ParseTranslateFile(raw, &bytes, &key_given, &error)) {
      Reply(res, Api::kJson, error);
      return;
    }
    const ApiKey* key = nullptr;
    if (!Admit(key_given, Api::kJson, &key, res)) {
      return;
    }
    const std::string name = SafeName(raw.file_name);
    const platform::Result<documents::Format> detected =
        documents::DetectFormat(name, bytes, std::nullopt);
    if (!detected.ok()) {
      Reply(res, Api::kJson, {400, "Invalid request: " + detected.status().message()});
      return;
    }
    const documents::Format format = *detected;
    if (format == documents::Format::kText && CountCharacters(bytes) > options_.max_chars) {
      Reply(res, Api::kJson,
            {400, "Invalid request: the file (" + std::to_string(CountCharacters(bytes)) +
                      " characters) exceeds the text limit (" + std::to_string(options_.max_chars) +
                      ")"});
      return;
    }
    const frontend::Options engine_options = EngineOptions(key);
    frontend::Outcome outcome;
    platform::Status read = platform::Status::Ok();
    const PoolResult result = pool_->Use([&](const frontend::EngineRun& run) {
      if (format == documents::Format::kText) {
        outcome = frontend::TranslateForReader(engine_options, bytes, run);
        return;
      }
      platform::Result<std::string> document = documents::TranslateDocument(
          format, bytes, DocumentTranslator(engine_options, run, &outcome));
      if (document.ok()) {
        outcome.english = *std::move(document);
      } else {
        read = document.status();
      }
    });
    if (result == PoolResult::kQueueFull) {
      res.set_header("Retry-After", "1");
      Reply(res, Api::kJson, {429, "Too many requests are waiting for an engine; try again later"});
      return;
    }
    if (result != PoolResult::kDone || !outcome.status.ok()) {
      Reply(res, Api::kJson, {500, "The translation failed"});
      return;
    }
    if (!read.ok()) {
      Reply(res, Api::kJson, {400, "Invalid request: " + read.message()});
      return;
    }
    if (format == documents::Format::kText) {
      metrics_.CountCharacters(CountCharacters(bytes));
    }
    const std::string english_name = EnglishName(name);
    const std::string token = KeepFile(english_name, std::move(outcome.english));
    // The client's own name for this server, when it is a plain host and port.
    std::string host = req.get_header_value("Host");
    if (host.empty() || host.find_first_of("\"\\/ <>") != std::string::npos) {
      host = options_.host + ":" + std::to_string(port_);
    }
    const json answer = {
        {"translatedFileUrl", "http://" + host + "/download_file/" + token + "/" + english_name}};
    res.set_content(answer.dump(-1, ' ', false, json::error_handler_t::replace),
                    "application/json");
  }

  struct KeptFile {
    std::string name;
    std::string bytes;
    Clock::time_point expires;
  };

  // Keeps a translated file for its download under a name no one can guess; the oldest give
  // way when there are too many.
  std::string KeepFile(const std::string& name, std::string bytes) {
    std::random_device random;
    char token[33];
    for (int k = 0; k < 4; ++k) {
      std::snprintf(token + 8 * k, 9, "%08x", static_cast<unsigned>(random()));
    }
    std::lock_guard<std::mutex> lock(files_mutex_);
    const Clock::time_point now = Clock::now();
    std::erase_if(files_, [now](const auto& entry) { return entry.second.expires < now; });
    while (files_.size() >= kKeptFiles) {
      auto oldest = files_.begin();
      for (auto it = files_.begin(); it != files_.end(); ++it) {
        if (it->second.expires < oldest->second.expires) {
          oldest = it;
        }
      }
      files_.erase(oldest);
    }
    files_[token] = {name, std::move(bytes), now + kFileLifetime};
    return token;
  }

  void Download(const std::string& token, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(files_mutex_);
    const auto found = files_.find(token);
    if (found == files_.end() || found->second.expires < Clock::now()) {
      Reply(res, Api::kJson, {404, "No such file: translations are kept for ten minutes"});
      return;
    }
    res.set_header("Content-Disposition", "attachment; filename=\"" + found->second.name + "\"");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(found->second.bytes, "application/octet-stream");
  }

  void Detect(const RawRequest& raw, httplib::Response& res) {
    std::string text;
    ApiError error;
    if (!ParseDetect(raw, &text, &error)) {
      Reply(res, Api::kJson, error);
      return;
    }
    const ApiKey* key = nullptr;
    if (!Admit(ApiKeyOf(raw), Api::kJson, &key, res)) {
      return;
    }
    res.set_content(DetectBody(text), "application/json");
  }

  static bool IsApiPath(const std::string& path) {
    for (const char* route : {"/translate", "/translate_file", "/detect", "/languages",
                              "/frontend/settings", "/listPairs"}) {
      if (path == route) {
        return true;
      }
    }
    return false;
  }

  // Routes by their path, and every other path under one name, so the table stays small.
  static std::string RouteOf(const std::string& path) {
    for (const char* route :
         {"/translate", "/translate_file", "/detect", "/languages", "/frontend/settings",
          "/listPairs", "/health", "/metrics", "/", "/page.css", "/page.js"}) {
      if (path == route) {
        return route;
      }
    }
    return "other";
  }

  void Log(const httplib::Request& req, const httplib::Response& res) {
    const double seconds = note.start == Clock::time_point()
                               ? 0.0
                               : std::chrono::duration<double>(Clock::now() - note.start).count();
    metrics_.CountRequest(RouteOf(req.path), res.status, seconds);
    char line[512];
    std::snprintf(line, sizeof line, "%s %s %s %s %d %zu %.1fms%s%s\n", Now().c_str(),
                  Printable(req.remote_addr).c_str(), Printable(req.method).c_str(),
                  Printable(req.path).c_str(), res.status, res.body.size(), seconds * 1000.0,
                  note.key.empty() ? "" : " ", note.key.c_str());
    std::lock_guard<std::mutex> lock(log_mutex_);
    std::fputs(line, stderr);
    note = RequestNote();
  }

  const ServeOptions options_;
  std::unique_ptr<EnginePool> pool_;
  std::unique_ptr<KeyRegistry> keys_;
  const std::string dictionary_;
  Metrics metrics_;
  HeadDeadlineServer http_;
  int port_ = -1;
  int listening_socket_ = -1;
  std::atomic<bool> stopping_{false};
  std::mutex log_mutex_;
  std::mutex files_mutex_;
  std::map<std::string, KeptFile> files_;
};

bool ParseNumber(const std::string& text, long low, long high, long* value) {
  try {
    size_t used = 0;
    *value = std::stol(text, &used);
    return used == text.size() && *value >= low && *value <= high;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

ParsedServe ParseServeCommandLine(const std::vector<std::string>& args) {
  ParsedServe parsed;
  ServeOptions& options = parsed.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      parsed.kind = ParsedServe::Kind::kHelp;
      return parsed;
    }
    const bool takes_value = arg == "--listen" || arg == "--jobs" || arg == "-j" ||
                             arg == "--dictionary" || arg == "--user-dictionary" ||
                             arg == "--api-keys" || arg == "--max-chars" || arg == "--timeout" ||
                             arg == "--queue" || arg == "--engine";
    if (!takes_value) {
      parsed.error = "serve: unknown option " + arg + " (see brevo serve --help)";
      return parsed;
    }
    if (i + 1 >= args.size()) {
      parsed.error = "serve: " + arg + " needs a value";
      return parsed;
    }
    const std::string& value = args[++i];
    long number = 0;
    const auto numeric = [&](long low, long high) {
      if (!ParseNumber(value, low, high, &number)) {
        parsed.error = "serve: " + arg + " takes a number from " + std::to_string(low) + " to " +
                       std::to_string(high) + ", not \"" + value + "\"";
        return false;
      }
      return true;
    };
    if (arg == "--listen") {
      const size_t colon = value.rfind(':');
      std::string host = colon == std::string::npos ? "" : value.substr(0, colon);
      if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
      }
      if (host.empty() || !ParseNumber(value.substr(colon + 1), 0, 65535, &number)) {
        parsed.error = "serve: --listen takes ADDRESS:PORT, not \"" + value + "\"";
        return parsed;
      }
      options.host = host;
      options.port = static_cast<int>(number);
    } else if (arg == "--jobs" || arg == "-j") {
      if (!numeric(1, 1024))
        return parsed;
      options.jobs = static_cast<int>(number);
    } else if (arg == "--max-chars") {
      if (!numeric(1, 10000000))
        return parsed;
      options.max_chars = static_cast<size_t>(number);
    } else if (arg == "--timeout") {
      if (!numeric(1, 3600))
        return parsed;
      options.timeout_seconds = static_cast<int>(number);
    } else if (arg == "--queue") {
      if (!numeric(0, 100000))
        return parsed;
      options.queue = static_cast<size_t>(number);
    } else if (arg == "--dictionary") {
      options.dictionary_dir = value;
    } else if (arg == "--user-dictionary") {
      options.user_dictionary_dir = value;
    } else if (arg == "--api-keys") {
      options.api_keys_file = value;
    } else if (arg == "--engine") {
      options.engine = value;
    }
  }
  parsed.kind = ParsedServe::Kind::kServe;
  return parsed;
}

const char* ServeHelpText() {
  return "Usage: brevo serve [options]\n"
         "\n"
         "Serves translations over HTTP: POST /translate (JSON or a form: q, source es or\n"
         "auto, target en, format text or html, alternatives), POST /translate_file (a\n"
         "document translated in its format, fetched from GET /download_file/...),\n"
         "GET /languages, GET /frontend/settings, POST /detect;\n"
         "GET|POST /translate?langpair=spa|eng&q=..., GET /listPairs; GET /health,\n"
         "GET /metrics; and a web page at /.\n"
         "\n"
         "Options:\n"
         "  --listen ADDRESS:PORT     where to listen (default 127.0.0.1:5000; port 0: any)\n"
         "  -j, --jobs N              engines at once (default: the number of processors)\n"
         "  --dictionary DIR          the main dictionary (LOR.DIC and LOR.NDX) in DIR\n"
         "  --user-dictionary DIR     read LORUSER.TXT from DIR for every request\n"
         "  --api-keys FILE           require a key: one a line, \"KEY [PER_MINUTE [USER_DIR]]\"\n"
         "  --max-chars N             characters of one request's texts (default 10000)\n"
         "  --timeout SECONDS         one request's time for waiting and translating (30)\n"
         "  --queue N                 requests that may wait for an engine (default: eight\n"
         "                            per engine, at least 64); more are answered 429\n"
         "  --engine PROGRAM          the engine worker (default: lorworker beside brevo)\n"
         "\n"
         "One line per request goes to standard error. SIGTERM or SIGINT: no new\n"
         "connections, the requests under way are answered, then the server ends.\n";
}

platform::Result<std::unique_ptr<Server>> Server::Create(const ServeOptions& given,
                                                         const std::string& program_path) {
  ServeOptions options = given;
  if (options.jobs <= 0) {
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }
  if (options.queue == 0) {
    options.queue = std::max<size_t>(64, 8 * static_cast<size_t>(options.jobs));
  }
  std::unique_ptr<KeyRegistry> keys;
  if (options.api_keys_file) {
    std::string text;
    if (const int code = platform::files::ReadPosixFile(*options.api_keys_file, &text).code();
        code != 0) {
      return platform::Status::Error(code, *options.api_keys_file + ": " + std::strerror(code));
    }
    platform::Result<std::vector<ApiKey>> read = ParseApiKeys(text);
    if (!read.ok()) {
      return platform::Status::Failure(*options.api_keys_file + ": " + read.status().message());
    }
    std::vector<ApiKey> parsed = *std::move(read);
    for (const ApiKey& key : parsed) {
      std::error_code code;
      if (key.user_dictionary && !fs::is_directory(*key.user_dictionary, code)) {
        return platform::Status::Failure(*options.api_keys_file + ": line " +
                                         std::to_string(key.line) + ": " + *key.user_dictionary +
                                         " is not a directory");
      }
    }
    keys = std::make_unique<KeyRegistry>(std::move(parsed));
  }
  std::error_code code;
  if (options.user_dictionary_dir && !fs::is_directory(*options.user_dictionary_dir, code)) {
    return platform::Status::Failure(*options.user_dictionary_dir + ": not a directory");
  }
  const std::string dictionary =
      options.dictionary_dir.value_or(frontend::DefaultDictionaryDir(program_path));
  if (!fs::exists(dictionary + "/LOR.NDX", code)) {
    return platform::Status::Failure("no dictionary in " + dictionary +
                                     (options.dictionary_dir
                                          ? ""
                                          : "; build it with scripts/setup.sh or name one with "
                                            "--dictionary"));
  }
  PoolSettings settings;
  settings.jobs = options.jobs;
  settings.queue_limit = options.queue;
  settings.time_limit = std::chrono::seconds(options.timeout_seconds);
  settings.worker_program = FindWorker(options, program_path);
  settings.dictionary_dir = dictionary;
  platform::Result<std::unique_ptr<EnginePool>> pool = EnginePool::Start(settings);
  if (!pool.ok()) {
    return pool.status();
  }
  auto service = std::make_unique<Service>(options, *std::move(pool), std::move(keys), dictionary);
  if (std::string error; !service->Bind(&error)) {
    return platform::Status::Failure(std::move(error));
  }
  return service;
}

int RunServe(const ServeOptions& options, const std::string& program_path) {
  // A client that goes away mid-answer, or an engine that does, is an error of that request.
  platform::signals::IgnoreBrokenPipes();
  // Blocked before any thread starts, so only the waiting thread below receives them.
  const platform::signals::SignalWaiter stop_signals({SIGTERM, SIGINT});

  if (!IsLoopback(options.host) && !options.api_keys_file) {
    std::cerr << "brevo serve: warning: listening on " << options.host
              << " without --api-keys: anyone who reaches this address may use the server\n";
  }
  platform::Result<std::unique_ptr<Server>> created = Server::Create(options, program_path);
  if (!created.ok()) {
    std::cerr << "brevo serve: " << created.status().message() << "\n";
    return 1;
  }
  std::unique_ptr<Server> server = *std::move(created);
  const bool v6 = options.host.find(':') != std::string::npos;
  std::cerr << Now() << " listening on " << (v6 ? "[" : "") << options.host << (v6 ? "]" : "")
            << ":" << server->port() << "\n"
            << std::flush;
  std::atomic<bool> signalled{false};
  std::thread waiter([&server, &signalled, &stop_signals] {
    const int received = stop_signals.Wait();
    signalled = true;
    std::cerr << Now() << " " << strsignal(received)
              << ": no new connections; finishing the requests under way\n";
    server->Stop();
  });
  server->Run();
  // Run also returns when listening fails; the waiter is then woken by a signal of our own.
  if (!signalled) {
    platform::signals::SignalWaiter::Wake(waiter, SIGTERM);
  }
  waiter.join();
  server.reset();
  std::cerr << Now() << " stopped\n";
  return 0;
}

}  // namespace serve
