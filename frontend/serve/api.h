// The two translation APIs that existing clients speak, as pure functions from what a request
// carries to what is to be translated, and from the English back to the answer's body. Nothing
// here opens a file or a socket, so every request a client can make is tested (and fuzzed)
// without a server.
//
// The JSON-and-form API: POST /translate with q (a string or a list of strings), source ("es"
// or "auto"), target ("en"), format ("text" or "html"), alternatives (a count), api_key; errors
// are {"error": "..."}. The pair API: GET or POST /translate with langpair ("spa|eng"), q and
// markUnknown ("yes" or "no"); its answers carry responseData and responseStatus.
#ifndef FRONTEND_SERVE_API_H_
#define FRONTEND_SERVE_API_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace serve {

enum class Api { kJson, kPair };

// What an HTTP request brought, as the server read it: the query's fields, and the body with
// its content type. Fields of a form body are in `body`, undecoded.
struct RawRequest {
  std::string method;  // "GET", "POST"
  std::vector<std::pair<std::string, std::string>> query;
  std::string content_type;  // the header as sent; empty when there is none
  std::string body;
  // Fields of a multipart form, already taken apart by the HTTP library.
  std::vector<std::pair<std::string, std::string>> form_fields;
  std::string file_name;  // the file name of a multipart form's file, when it has one
};

struct TranslateRequest {
  Api api = Api::kJson;
  std::vector<std::string> texts;  // UTF-8, checked
  bool list = false;               // q was a list: the answer is one too
  bool html = false;
  bool auto_source = false;
  int alternatives = 0;      // how many other renderings the client wants (0 to 3)
  bool mark_unknown = true;  // pair API: words without a translation keep a "*"
  std::string api_key;       // empty: none given
};

struct ApiError {
  int status = 400;
  std::string message;
};

// Reads a translation request; false with `*error` set when it is refused. `max_chars` limits
// the characters (code points) of all texts together; 0: no limit.
bool ParseTranslate(const RawRequest& raw, size_t max_chars, TranslateRequest* request,
                    ApiError* error);

// The api_key field of a request of any route (query, form or JSON body), empty when none.
std::string ApiKeyOf(const RawRequest& raw);

// The reason phrase of an HTTP status.
std::string_view StatusName(int status);

// The body of an error in the style of `api`.
std::string ErrorBody(Api api, const ApiError& error);

// One text's answer: the English, and the other rendering when the client asked for one.
struct Rendering {
  std::string english;
  std::string all_readings;  // the engine's text with every reading, when asked and different
};

// The answer to a request whose texts all translated, in order.
std::string TranslateBody(const TranslateRequest& request, const std::vector<Rendering>& texts,
                          double detected_confidence);

// The pair API's "*" before every word the engine left untranslated (it writes them in
// brackets: "[xqzwv]").
std::string MarkUnknownWords(std::string_view english, bool mark);

// How Spanish `text` looks, 0 to 100, from its most frequent words and its letters.
double SpanishConfidence(std::string_view text);

// Whether the confidence is enough to call a text Spanish.
bool LooksSpanish(double confidence);

// POST /translate_file: a multipart form with the document in field "file" (`raw.file_name`
// its name), source and target as for /translate, and api_key. The document's bytes go to
// `*file`; false with `*error` when a field is missing or wrong.
bool ParseTranslateFile(const RawRequest& raw, std::string* file, std::string* api_key,
                        ApiError* error);

// POST /detect: the text of field q, else an error.
bool ParseDetect(const RawRequest& raw, std::string* text, ApiError* error);
std::string DetectBody(std::string_view text);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

// Code points of well-formed UTF-8.
size_t CountCharacters(std::string_view text);

}  // namespace serve

#endif  // FRONTEND_SERVE_API_H_
