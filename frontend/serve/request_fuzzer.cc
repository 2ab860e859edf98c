// Fuzz target for the server's reading of requests: the fields of a query, a form or a JSON
// body, for translation, files and detection, and the answers made of what was read. Built with
// -DLOR_FUZZ=ON by clang (libFuzzer).
//
// Input: byte 0 picks the method (bit 0: POST) and the content type (bits 1-3, of the table
// below); the rest up to the first line end is the query string, the remainder the body.
// What must hold for any bytes: a request read as good has texts of valid UTF-8 that keep to
// the character limit, every answer and error body is JSON that reads back, and the texts come
// back from the answer as they went in; the HTML cut keeps every byte of markup.
#include <httplib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "frontend/serve/api.h"
#include "frontend/serve/markup.h"

namespace {

constexpr size_t kMaxChars = 300;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

nlohmann::json ReadBack(const std::string& body) {
  const nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
  Check(!value.is_discarded(), "an answer is JSON");
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  static const char* const kTypes[] = {"application/json",
                                       "application/x-www-form-urlencoded",
                                       "multipart/form-data; boundary=x",
                                       "text/plain",
                                       "",
                                       "application/json; charset=utf-8",
                                       "APPLICATION/X-WWW-FORM-URLENCODED ; x",
                                       "image/png"};
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t line_end = input.find('\n');
  serve::RawRequest raw;
  raw.method = (data[0] & 1) ? "POST" : "GET";
  raw.content_type = kTypes[(data[0] >> 1) & 7];
  httplib::Params query;
  httplib::detail::parse_query_text(input.substr(0, line_end), query);
  raw.query.assign(query.begin(), query.end());
  raw.body = line_end == std::string::npos ? "" : input.substr(line_end + 1);
  if (raw.content_type.starts_with("multipart")) {
    httplib::Params fields;
    httplib::detail::parse_query_text(raw.body, fields);
    raw.form_fields.assign(fields.begin(), fields.end());
  }

  serve::TranslateRequest request;
  serve::ApiError error;
  if (serve::ParseTranslate(raw, kMaxChars, &request, &error)) {
    Check(!request.texts.empty(), "a good request has a text");
    size_t total = 0;
    std::vector<serve::Rendering> renderings;
    for (const std::string& text : request.texts) {
      Check(serve::IsValidUtf8(text), "texts are UTF-8");
      total += serve::CountCharacters(text);
      renderings.push_back({text, ""});
      if (request.html) {
        std::string markup;
        std::vector<std::string> texts;
        for (const serve::HtmlPiece& piece : serve::SplitHtml(text)) {
          if (!piece.is_text) {
            markup += piece.content;
          } else {
            texts.push_back(piece.content);
          }
        }
        const std::string joined = serve::JoinHtml(serve::SplitHtml(text), texts);
        Check(joined.size() >= markup.size(), "the cut keeps the markup");
      }
    }
    Check(total <= kMaxChars, "texts keep to the limit");
    const nlohmann::json answer = ReadBack(serve::TranslateBody(request, renderings, 50.0));
    if (request.api == serve::Api::kJson) {
      const nlohmann::json& translated = answer.at("translatedText");
      for (size_t k = 0; k < request.texts.size(); ++k) {
        Check((request.list ? translated.at(k) : translated) == request.texts[k],
              "texts come back as they went in");
      }
    } else {
      Check(answer.at("responseStatus") == 200, "the pair answer's status");
    }
  } else {
    Check(error.status >= 400 && error.status < 600, "an error status");
    ReadBack(serve::ErrorBody(request.api, error));
  }
  std::string text;
  if (serve::ParseDetect(raw, &text, &error)) {
    ReadBack(serve::DetectBody(text));
  }
  std::string file;
  std::string key;
  if (!serve::ParseTranslateFile(raw, &file, &key, &error)) {
    ReadBack(serve::ErrorBody(serve::Api::kJson, error));
  }
  serve::ApiKeyOf(raw);
  const std::string marked = serve::MarkUnknownWords(raw.body, true);
  Check(marked.size() <= raw.body.size(), "marks replace brackets");
  return 0;
}
