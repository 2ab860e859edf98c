// The server as clients meet it: a real HTTP client against a server in this process, with
// real engine workers and the dictionary the build made, or with a worker that misbehaves.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "frontend/serve/engines.h"
#include "frontend/serve/server.h"
#include "frontend/translate.h"
#include "gtest/gtest.h"

namespace serve {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kDictionary = std::string(LOR_BINARY_DIR) + "/dict";
const std::string kWorker = std::string(LOR_BINARY_DIR) + "/engine/lor/lorworker";
const std::string kFakeWorker =
    std::string(LOR_SOURCE_DIR) + "/frontend/serve/tests/fake_worker.sh";

class Running {
 public:
  explicit Running(ServeOptions options) {
    options.host = "127.0.0.1";
    options.port = 0;
    if (options.engine.empty()) {
      options.engine = kWorker;
    }
    if (!options.dictionary_dir) {
      options.dictionary_dir = kDictionary;
    }
    platform::Result<std::unique_ptr<Server>> created = Server::Create(options, "brevo");
    EXPECT_TRUE(created.ok()) << created.status().message();
    if (created.ok()) {
      server_ = *std::move(created);
    }
    if (server_ != nullptr) {
      thread_ = std::thread([this] { server_->Run(); });
    }
  }
  ~Running() {
    if (server_ != nullptr) {
      server_->Stop();
      thread_.join();
    }
  }
  bool ok() const { return server_ != nullptr; }
  int port() const { return server_->port(); }
  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port());
    client.set_read_timeout(30);
    return client;
  }

 private:
  std::unique_ptr<Server> server_;
  std::thread thread_;
};

ServeOptions Jobs(int jobs, size_t max_chars = 200) {
  ServeOptions options;
  options.jobs = jobs;
  options.max_chars = max_chars;
  return options;
}

struct ApiCase {
  const char* name;
  const char* method;
  std::string target;  // path and query
  const char* content_type;
  std::string body;
  int status;
  const char* pointer;   // JSON pointer into the answer
  std::string expected;  // the string there (or the number's text); for errors a part of it
};

std::string Form(const std::string& text) {
  return httplib::detail::encode_query_param(text);
}

TEST(ServeApiTest, RequestsOfBothApisGetTheirStatusAndBody) {
  Running server(Jobs(2));
  ASSERT_TRUE(server.ok());
  const std::string long_text(201, 'a');
  const ApiCase cases[] = {
      {"json text", "POST", "/translate", "application/json",
       R"({"q":"Tengo dos libros.","source":"es","target":"en"})", 200, "/translatedText",
       "I have two books."},
      {"json charset", "POST", "/translate", "application/json; charset=utf-8",
       R"({"q":"Tengo dos libros.","source":"es","target":"en","format":"text"})", 200,
       "/translatedText", "I have two books."},
      {"form", "POST", "/translate", "application/x-www-form-urlencoded",
       "q=" + Form("Tengo dos libros.") + "&source=es&target=en", 200, "/translatedText",
       "I have two books."},
      {"list keeps order", "POST", "/translate", "application/json",
       R"({"q":["El perro come.","Tengo dos libros."],"source":"es","target":"en"})", 200,
       "/translatedText/1", "I have two books."},
      {"list first", "POST", "/translate", "application/json",
       R"({"q":["El perro come.","Tengo dos libros."],"source":"es","target":"en"})", 200,
       "/translatedText/0", "The dog eats."},
      {"html keeps markup", "POST", "/translate", "application/json",
       R"({"q":"<p class=\"x\">Tengo <b>dos</b> libros.</p>","source":"es","target":"en","format":"html"})",
       200, "/translatedText", "<p class=\"x\">I have <b>two</b> books.</p>"},
      {"html script untouched", "POST", "/translate", "application/json",
       R"({"q":"<script>var perro = 1;</script><p>perro &amp; gato</p>","source":"es","target":"en","format":"html"})",
       200, "/translatedText", "<script>var perro = 1;</script><p>dog &amp; cat</p>"},
      {"auto detects", "POST", "/translate", "application/json",
       R"({"q":"Tengo dos libros.","source":"auto","target":"en"})", 200,
       "/detectedLanguage/language", "es"},
      {"spacing kept", "POST", "/translate", "application/json",
       R"({"q":"  Tengo dos libros.\n","source":"es","target":"en"})", 200, "/translatedText",
       "  I have two books.\n"},
      {"missing q", "POST", "/translate", "application/json", R"({"source":"es","target":"en"})",
       400, "/error", "missing q"},
      {"missing source", "POST", "/translate", "application/json", R"({"q":"hola","target":"en"})",
       400, "/error", "missing source"},
      {"missing target", "POST", "/translate", "application/json", R"({"q":"hola","source":"es"})",
       400, "/error", "missing target"},
      {"wrong target", "POST", "/translate", "application/json",
       R"({"q":"hola","source":"es","target":"fr"})", 400, "/error", "fr is not supported"},
      {"wrong source", "POST", "/translate", "application/json",
       R"({"q":"hello","source":"en","target":"en"})", 400, "/error", "en is not supported"},
      {"wrong format", "POST", "/translate", "application/json",
       R"({"q":"hola","source":"es","target":"en","format":"pdf"})", 400, "/error", "format"},
      {"q a number", "POST", "/translate", "application/json",
       R"({"q":5,"source":"es","target":"en"})", 400, "/error", "string"},
      {"list of numbers", "POST", "/translate", "application/json",
       R"({"q":["hola",5],"source":"es","target":"en"})", 400, "/error", "string"},
      {"broken json", "POST", "/translate", "application/json", R"({"q":"hola",)", 400, "/error",
       "JSON"},
      {"json not an object", "POST", "/translate", "application/json", R"(["hola"])", 400, "/error",
       "JSON"},
      {"wrong content type", "POST", "/translate", "application/xml", "<q>hola</q>", 400, "/error",
       "content type"},
      {"invalid utf-8", "POST", "/translate", "application/x-www-form-urlencoded",
       "q=caf%C3&source=es&target=en", 400, "/error", "UTF-8"},
      {"control character", "POST", "/translate", "application/json",
       R"({"q":"hola\u0000","source":"es","target":"en"})", 400, "/error", "control"},
      {"over the limit", "POST", "/translate", "application/json",
       R"({"q":")" + long_text + R"(","source":"es","target":"en"})", 400, "/error",
       "exceeds text limit (200)"},
      {"list over the limit together", "POST", "/translate", "application/json",
       R"({"q":[")" + std::string(150, 'a') + R"(",")" + std::string(60, 'a') +
           R"("],"source":"es","target":"en"})",
       400, "/error", "request (210)"},
      {"get without langpair", "GET", "/translate?q=hola", "", "", 400, "/error", "langpair"},
      {"pair get", "GET", "/translate?langpair=spa%7Ceng&q=" + Form("Tengo dos libros."), "", "",
       200, "/responseData/translatedText", "I have two books."},
      {"pair status", "GET", "/translate?langpair=spa%7Ceng&q=hola", "", "", 200, "/responseStatus",
       "200"},
      {"pair post form", "POST", "/translate", "application/x-www-form-urlencoded",
       "langpair=spa%7Ceng&q=" + Form("El perro come."), 200, "/responseData/translatedText",
       "The dog eats."},
      {"pair marks unknown", "GET",
       "/translate?langpair=spa%7Ceng&q=" + Form("El perro come xqzwv"), "", "", 200,
       "/responseData/translatedText", "The dog eats *xqzwv"},
      {"pair unmarked", "GET",
       "/translate?langpair=spa%7Ceng&markUnknown=no&q=" + Form("El perro come xqzwv"), "", "", 200,
       "/responseData/translatedText", "The dog eats xqzwv"},
      {"pair not installed", "GET", "/translate?langpair=eng%7Cspa&q=hello", "", "", 400,
       "/explanation", "That pair is not installed"},
      {"pair missing q", "GET", "/translate?langpair=spa%7Ceng", "", "", 400, "/explanation",
       "Missing q"},
      {"pair over the limit", "GET", "/translate?langpair=spa%7Ceng&q=" + long_text, "", "", 400,
       "/code", "400"},
      {"list pairs", "GET", "/listPairs", "", "", 200, "/responseData/0/targetLanguage", "eng"},
      {"languages", "GET", "/languages", "", "", 200, "/0/targets/0", "en"},
      {"settings", "GET", "/frontend/settings", "", "", 200, "/charLimit", "200"},
      {"detect spanish", "POST", "/detect", "application/json",
       R"({"q":"El perro de la casa está en el jardín"})", 200, "/0/language", "es"},
      {"detect english", "POST", "/detect", "application/x-www-form-urlencoded",
       "q=" + Form("The cat is on the table and it is happy with you"), 200, "/0/language", "und"},
      {"detect without q", "POST", "/detect", "application/json", "{}", 400, "/error", "missing q"},
      {"health", "GET", "/health", "", "", 200, "/status", "ok"},
      {"dot dot", "GET", "/../etc/passwd", "", "", 404, "/error", "Not Found"},
      {"encoded dot dot", "GET", "/%2e%2e/%2e%2e/etc/passwd", "", "", 404, "/error", "Not Found"},
      {"encoded slash", "GET", "/page.js%2f..%2f..%2fetc%2fpasswd", "", "", 404, "/error",
       "Not Found"},
  };
  httplib::Client client = server.Client();
  for (const ApiCase& c : cases) {
    SCOPED_TRACE(c.name);
    httplib::Result result = std::string(c.method) == "GET"
                                 ? client.Get(c.target)
                                 : client.Post(c.target, c.body, c.content_type);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, c.status) << result->body;
    const json body = json::parse(result->body, nullptr, false);
    ASSERT_FALSE(body.is_discarded()) << result->body;
    const json::json_pointer pointer(c.pointer);
    ASSERT_TRUE(body.contains(pointer)) << result->body;
    const json& value = body.at(pointer);
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (c.status == 200) {
      EXPECT_EQ(text, c.expected);
    } else {
      EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
  }
}

TEST(ServeApiTest, AlternativesGiveTheEngineTextWithEveryReading) {
  Running server(Jobs(1));
  ASSERT_TRUE(server.ok());
  httplib::Client client = server.Client();
  const auto result = client.Post(
      "/translate",
      R"({"q":"Tengo dos libros. El come.","source":"es","target":"en","alternatives":2})",
      "application/json");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 200) << result->body;
  const json body = json::parse(result->body);
  const std::string english = body.at("translatedText");
  ASSERT_EQ(body.at("alternatives").size(), 1u) << result->body;
  const std::string all = body.at("alternatives").at(0);
  // The literal text keeps the engine's groups that the reader's text has cut to one.
  EXPECT_NE(all.find('/'), std::string::npos) << all;
  EXPECT_EQ(english.find('/'), std::string::npos) << english;
}

// A file is sent as a multipart form and fetched from the address of the answer.
TEST(ServeApiTest, FilesAreTranslatedInTheirFormatAndKeptForDownload) {
  Running server(Jobs(1));
  ASSERT_TRUE(server.ok());
  httplib::Client client = server.Client();
  const auto upload = [&](const std::string& name, const std::string& content,
                          bool with_file = true) {
    httplib::MultipartFormDataItems items = {{"source", "es", "", ""}, {"target", "en", "", ""}};
    if (with_file) {
      items.push_back({"file", content, name, "application/octet-stream"});
    }
    return client.Post("/translate_file", items);
  };
  const struct {
    const char* name;
    std::string content;
    const char* english_name;
    std::string english;  // a part of the download
  } good[] = {
      {"carta.txt", "Tengo dos libros.\n", "carta.en.txt", "I have two books.\n"},
      {"página web.HTML", "<html><body><p>Tengo <b>dos</b> libros.</p></body></html>",
       "p__gina_web.en.HTML", "<p>I have <b>two</b> books.</p>"},
      {"../../x\"y.md", "# El perro\n\nTengo dos libros.\n", "x_y.en.md", "# The dog"},
  };
  for (const auto& c : good) {
    SCOPED_TRACE(c.name);
    const auto answer = upload(c.name, c.content);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    const std::string url = json::parse(answer->body).at("translatedFileUrl");
    const std::string prefix =
        "http://127.0.0.1:" + std::to_string(server.port()) + "/download_file/";
    ASSERT_TRUE(url.starts_with(prefix)) << url;
    EXPECT_TRUE(url.ends_with(std::string("/") + c.english_name)) << url;
    const auto download = client.Get(url.substr(url.find("/download_file/")));
    ASSERT_TRUE(download);
    EXPECT_EQ(download->status, 200);
    EXPECT_NE(download->body.find(c.english), std::string::npos) << download->body;
    EXPECT_EQ(download->get_header_value("Content-Disposition"),
              std::string("attachment; filename=\"") + c.english_name + "\"");
  }
  const struct {
    const char* what;
    int status;
    httplib::Result result;
  } bad[] = {
      {"no file", 400, upload("a.txt", "", false)},
      {"a docx that is no package", 400, upload("a.docx", "Tengo dos libros.")},
      {"a text over the limit", 400, upload("a.txt", std::string(201, 'a'))},
      {"not a form", 400,
       client.Post("/translate_file", "file=x&source=es&target=en",
                   "application/x-www-form-urlencoded")},
      {"an unknown file", 404, client.Get("/download_file/0123456789abcdef0123456789abcdef/a.txt")},
      {"no token", 404, client.Get("/download_file/../a.txt")},
  };
  for (const auto& c : bad) {
    ASSERT_TRUE(c.result) << c.what;
    EXPECT_EQ(c.result->status, c.status) << c.what << ": " << c.result->body;
  }
}

TEST(ServeApiTest, AnswersCarryNoHeaderFromTheText) {
  Running server(Jobs(1));
  ASSERT_TRUE(server.ok());
  httplib::Client client = server.Client();
  const auto result = client.Post(
      "/translate", "q=" + Form("Hola\r\nX-Injected: yes\r\n\r\n<script>") + "&source=es&target=en",
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_FALSE(result->has_header("X-Injected"));
  EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
}

TEST(ServeApiTest, BrowsersOfOtherOriginsMayCallTheApisButNotThePage) {
  Running server(Jobs(1));
  ASSERT_TRUE(server.ok());
  httplib::Client client = server.Client();
  const auto preflight = client.Options(
      "/translate", {{"Origin", "https://example.org"}, {"Access-Control-Request-Method", "POST"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"),
            std::string::npos);
  const auto answer =
      client.Post("/translate", R"({"q":"hola","source":"es","target":"en"})", "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*");
  const auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_FALSE(page->has_header("Access-Control-Allow-Origin"));
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'self'"),
            std::string::npos);
  const auto other = client.Options("/metrics");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);
}

TEST(ServeApiTest, MetricsCountRequestsCharactersAndErrors) {
  Running server(Jobs(1));
  ASSERT_TRUE(server.ok());
  httplib::Client client = server.Client();
  // One connection: each request is counted before the next one is read.
  client.set_keep_alive(true);
  // 17 and 14 characters, "á" being one.
  ASSERT_TRUE(client.Post("/translate", R"({"q":"Tengo dos libros.","source":"es","target":"en"})",
                          "application/json"));
  ASSERT_TRUE(client.Get("/translate?langpair=spa%7Ceng&q=" + Form("Está en casa.") + "x"));
  ASSERT_TRUE(client.Post("/translate", "{", "application/json"));
  const auto metrics = client.Get("/metrics");
  ASSERT_TRUE(metrics);
  const std::string& text = metrics->body;
  EXPECT_NE(text.find("brevo_characters_translated_total 31\n"), std::string::npos) << text;
  EXPECT_NE(text.find("brevo_requests_total{route=\"/translate\",code=\"200\"} 2\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("brevo_errors_total 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("brevo_request_duration_seconds_count 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("brevo_request_duration_seconds_bucket{le=\"+Inf\"} 3\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("brevo_queue_length 0\n"), std::string::npos) << text;
}

class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/serve_test.XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = path_ + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(ServeKeysTest, KeysAreRequiredAndLimitedAndEachKeepsItsUserDictionary) {
  TempDir dir;
  dir.Write("a/LORUSER.TXT", "xqzwv{NOUN}{MASCULINE}{90}, widget\r\n");
  dir.Write("b/LORUSER.TXT", "xqzwv{NOUN}{MASCULINE}{90}, gadget\r\n");
  const std::string keys =
      dir.Write("keys", "# clients\nalpha-0123456789 0 " + dir.path() + "/a\n\nbeta-0123456789 0 " +
                            dir.path() + "/b\ngamma-0123456789 2\n");
  ServeOptions options = Jobs(2);
  options.api_keys_file = keys;
  Running server(options);
  ASSERT_TRUE(server.ok());
  const auto ask = [&](const std::string& key) {
    httplib::Client client = server.Client();
    std::string body = R"({"q":"El xqzwv come.","source":"es","target":"en")";
    if (!key.empty()) {
      body += R"(,"api_key":")" + key + "\"";
    }
    const auto result = client.Post("/translate", body + "}", "application/json");
    return result ? std::make_pair(result->status, result->body)
                  : std::make_pair(-1, std::string());
  };
  EXPECT_EQ(ask("").first, 403);
  EXPECT_EQ(ask("alpha-012345678").first, 403);
  EXPECT_EQ(ask("alpha-01234567890").first, 403);
  // Both keys at once, on both engines: each request sees its own dictionary only.
  std::vector<std::future<std::pair<int, std::string>>> answers;
  for (int k = 0; k < 12; ++k) {
    answers.push_back(
        std::async(std::launch::async, ask, k % 2 ? "beta-0123456789" : "alpha-0123456789"));
  }
  for (int k = 0; k < 12; ++k) {
    const auto [status, body] = answers[k].get();
    EXPECT_EQ(status, 200) << body;
    EXPECT_EQ(json::parse(body).at("translatedText"),
              k % 2 ? "The gadget eats." : "The widget eats.");
  }
  EXPECT_EQ(ask("gamma-0123456789").first, 200);
  // A key without a dictionary of its own gets none.
  const std::string plain = json::parse(ask("gamma-0123456789").second).at("translatedText");
  EXPECT_NE(plain.find("[xqzwv]"), std::string::npos) << plain;
  const auto over = ask("gamma-0123456789");
  EXPECT_EQ(over.first, 429);
  EXPECT_NE(over.second.find("2 a minute"), std::string::npos) << over.second;
  EXPECT_EQ(ask("alpha-0123456789").first, 200);  // another key's limit is its own
}

TEST(ServePoolTest, AnEngineThatCrashesOrHangsFailsOnlyItsRequestAndIsReplaced) {
  ServeOptions options = Jobs(1);
  options.engine = kFakeWorker;
  options.timeout_seconds = 2;
  Running server(options);
  ASSERT_TRUE(server.ok());
  httplib::Client client = server.Client();
  const auto translate = [&](const std::string& text) {
    return client.Post("/translate", R"({"q":")" + text + R"(","source":"es","target":"en"})",
                       "application/json");
  };
  auto result = translate("hola");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200) << result->body;
  EXPECT_EQ(json::parse(result->body).at("translatedText"), "translated (rules 1)");
  for (const char* trouble : {"CRASH", "HANG"}) {
    SCOPED_TRACE(trouble);
    const auto started = std::chrono::steady_clock::now();
    result = translate(trouble);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 500) << result->body;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    result = translate("hola");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
  }
  const auto metrics = client.Get("/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_NE(metrics->body.find("brevo_engines_replaced_total 2\n"), std::string::npos)
      << metrics->body;
  // The engine started while clients were connected holds none of their connections, nor the
  // listening socket.
  httplib::Client held = server.Client();
  held.set_keep_alive(true);
  ASSERT_TRUE(held.Get("/health"));
  result = translate("SOCKETS");
  ASSERT_TRUE(result);
  EXPECT_EQ(json::parse(result->body).at("translatedText"), "sockets 0");
}

TEST(ServePoolTest, AFullQueueAnswers429AndTheOthersAreServed) {
  ServeOptions options = Jobs(1);
  options.engine = kFakeWorker;
  options.queue = 1;
  Running server(options);
  ASSERT_TRUE(server.ok());
  const auto slow = [&] {
    httplib::Client client = server.Client();
    const auto result = client.Post("/translate", R"({"q":"SLOW","source":"es","target":"en"})",
                                    "application/json");
    return result ? result->status : -1;
  };
  std::vector<std::future<int>> answers;
  for (int k = 0; k < 4; ++k) {
    answers.push_back(std::async(std::launch::async, slow));
  }
  std::vector<int> statuses;
  for (auto& answer : answers) {
    statuses.push_back(answer.get());
  }
  std::sort(statuses.begin(), statuses.end());
  // One runs, one waits, and the queue has no room for the others.
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 429, 429}));
}

// A connection that sends its body a byte at a time.
TEST(ServeLimitsTest, ASlowBodyIsCutOffAtTheTimeLimit) {
  ServeOptions options = Jobs(1);
  options.body_seconds = 2;
  Running server(options);
  ASSERT_TRUE(server.ok());
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(server.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string body = R"({"q":"Tengo dos libros.","source":"es","target":"en"})";
  const std::string head =
      "POST /translate HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n";
  ASSERT_EQ(send(sock, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
  const auto started = std::chrono::steady_clock::now();
  bool cut = false;
  for (const char c : body) {
    if (send(sock, &c, 1, MSG_NOSIGNAL) != 1) {
      cut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    char answer[512];
    const ssize_t got = recv(sock, answer, sizeof answer - 1, MSG_DONTWAIT);
    if (got >= 0) {
      answer[std::max<ssize_t>(got, 0)] = '\0';
      EXPECT_TRUE(got == 0 || std::string_view(answer).starts_with("HTTP/1.1 408")) << answer;
      cut = true;
      break;
    }
  }
  close(sock);
  EXPECT_TRUE(cut);
  // Sending it all would have taken 13 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

// A connection that sends its request line and headers a byte at a time is closed at the head's
// deadline, whether the head is its first request's or one after a request answered on it; a
// request on another connection meanwhile is answered.
TEST(ServeLimitsTest, ASlowHeadIsCutOffAtItsDeadlineWhileOthersAreServed) {
  ServeOptions options = Jobs(1);
  options.head_seconds = 2;
  Running server(options);
  ASSERT_TRUE(server.ok());
  const auto connect_to_server = [&] {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return sock;
  };
  const std::string head = "GET /health HTTP/1.1\r\nHost: x\r\nUser-Agent: a-slow-client\r\n\r\n";
  for (const bool after_a_request : {false, true}) {
    SCOPED_TRACE(after_a_request ? "after a request" : "the first request");
    const int sock = connect_to_server();
    if (after_a_request) {
      ASSERT_EQ(send(sock, head.data(), head.size(), MSG_NOSIGNAL),
                static_cast<ssize_t>(head.size()));
      // The whole answer: its headers and its JSON body may come in two pieces.
      std::string answer;
      char piece[4096];
      while (answer.find("\r\n\r\n") == std::string::npos || answer.back() != '}') {
        const ssize_t got = recv(sock, piece, sizeof piece, 0);
        ASSERT_GT(got, 0) << answer;
        answer.append(piece, static_cast<size_t>(got));
      }
      EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
    }
    const auto started = std::chrono::steady_clock::now();
    bool closed = false;
    bool answered_beside = false;
    // Sending it all would take 15 seconds.
    for (const char c : head) {
      if (send(sock, &c, 1, MSG_NOSIGNAL) != 1) {
        closed = true;
        break;
      }
      if (!answered_beside) {
        httplib::Client other("127.0.0.1", server.port());
        const auto result = other.Get("/health");
        answered_beside = result && result->status == 200;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      char answer[512];
      const ssize_t got = recv(sock, answer, sizeof answer, MSG_DONTWAIT);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        closed = true;
        break;
      }
      EXPECT_LT(got, 0) << "an answer to an incomplete head";
    }
    close(sock);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(answered_beside);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  }
}

// One worker runs one source after another; each run must give what a new lor process gives
// for it, whatever the runs before it set (contractions, a user dictionary, the reader's
// rules, a text cut short by the sentence limit).
TEST(ServePoolTest, EachRunOfAWorkerIsTheRunOfAFreshEngine) {
  TempDir dir;
  dir.Write("user/LORUSER.TXT", "xqzwv{NOUN}{MASCULINE}{90}, widget\r\n");
  PoolSettings settings;
  settings.jobs = 1;
  settings.worker_program = kWorker;
  settings.dictionary_dir = kDictionary;
  platform::Result<std::unique_ptr<EnginePool>> started = EnginePool::Start(settings);
  ASSERT_TRUE(started.ok()) << started.status().message();
  const std::unique_ptr<EnginePool> pool = *std::move(started);
  struct Run {
    const char* text;
    bool contractions;
    bool user_dictionary;
    frontend::Alternatives alternatives;
  };
  std::string many_words;
  for (int k = 0; k < 300; ++k) {
    many_words += "perro ";
  }
  many_words += ".";
  const Run runs[] = {
      {"No tengo el xqzwv rojo.", true, true, frontend::Alternatives::kFirst},
      {"No tengo el xqzwv rojo.", false, false, frontend::Alternatives::kFirst},
      {"La casa de Juan es grande.", false, true, frontend::Alternatives::kAll},
      {"La casa de Juan es grande.", false, false, frontend::Alternatives::kFirst},
      {many_words.c_str(), false, false, frontend::Alternatives::kFirst},
      {"Él no es mi \"amigo\".", true, false, frontend::Alternatives::kFirst},
      {"Tengo dos libros.", false, false, frontend::Alternatives::kFirst},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(std::string(run.text).substr(0, 40));
    frontend::Options options;
    options.dictionary_dir = kDictionary;
    options.contractions = run.contractions;
    options.alternatives = run.alternatives;
    if (run.user_dictionary) {
      options.user_dictionary_dir = dir.path() + "/user";
    }
    frontend::Outcome pooled;
    ASSERT_EQ(pool->Use([&](const frontend::EngineRun& engine) {
      pooled = frontend::TranslateForReader(options, run.text, engine);
    }),
              PoolResult::kDone);
    frontend::Options fresh_options = options;
    fresh_options.engine = std::string(LOR_BINARY_DIR) + "/engine/lor/lor";
    const frontend::Outcome fresh = frontend::TranslateForReader(fresh_options, run.text, "brevo");
    ASSERT_TRUE(fresh.status.ok()) << fresh.status.message();
    EXPECT_TRUE(pooled.status.ok()) << pooled.status.message();
    EXPECT_EQ(pooled.english, fresh.english);
    EXPECT_EQ(pooled.messages, fresh.messages);
  }
}

TEST(ServeOptionsTest, CommandLineIsReadOrRefused) {
  const ParsedServe good = ParseServeCommandLine(
      {"--listen", "0.0.0.0:8080", "--jobs", "3", "--max-chars", "500", "--api-keys", "k",
       "--user-dictionary", "u", "--dictionary", "d", "--timeout", "5", "--queue", "7"});
  ASSERT_EQ(good.kind, ParsedServe::Kind::kServe) << good.error;
  EXPECT_EQ(good.options.host, "0.0.0.0");
  EXPECT_EQ(good.options.port, 8080);
  EXPECT_EQ(good.options.jobs, 3);
  EXPECT_EQ(good.options.max_chars, 500u);
  EXPECT_EQ(good.options.api_keys_file, "k");
  EXPECT_EQ(good.options.user_dictionary_dir, "u");
  EXPECT_EQ(good.options.dictionary_dir, "d");
  EXPECT_EQ(good.options.timeout_seconds, 5);
  EXPECT_EQ(good.options.queue, 7u);
  const ParsedServe v6 = ParseServeCommandLine({"--listen", "[::1]:5001"});
  EXPECT_EQ(v6.options.host, "::1");
  EXPECT_EQ(v6.options.port, 5001);
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--listen", "5000"},
                                             {"--listen", "host:70000"},
                                             {"--listen", ":5000"},
                                             {"--jobs", "0"},
                                             {"--jobs", "two"},
                                             {"--max-chars"},
                                             {"--port", "5000"}}) {
    EXPECT_EQ(ParseServeCommandLine(bad).kind, ParsedServe::Kind::kError) << bad[0];
  }
  EXPECT_EQ(ParseServeCommandLine({"--help"}).kind, ParsedServe::Kind::kHelp);
}

}  // namespace
}  // namespace serve
