#include "frontend/serve/api.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace serve {
namespace {

using nlohmann::json;

constexpr int kMaxAlternatives = 3;

// The media type of a Content-Type header: lower case, without its parameters.
std::string MediaType(std::string_view header) {
  header = header.substr(0, header.find(';'));
  while (!header.empty() && (header.back() == ' ' || header.back() == '\t')) {
    header.remove_suffix(1);
  }
  while (!header.empty() && (header.front() == ' ' || header.front() == '\t')) {
    header.remove_prefix(1);
  }
  std::string type(header);
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type;
}

using Fields = std::multimap<std::string, std::string>;

// Query fields, then form fields: a field of the body wins over the same field of the URL.
bool FormFields(const RawRequest& raw, Fields* fields, ApiError* error) {
  for (const auto& [name, value] : raw.query) {
    fields->emplace(name, value);
  }
  const std::string type = MediaType(raw.content_type);
  Fields body;
  if (type == "application/x-www-form-urlencoded") {
    httplib::Params params;
    httplib::detail::parse_query_text(raw.body, params);
    body.insert(params.begin(), params.end());
  } else if (type == "multipart/form-data") {
    body.insert(raw.form_fields.begin(), raw.form_fields.end());
  } else if (!raw.body.empty() || !(type.empty() || type == "text/plain")) {
    error->status = 400;
    error->message = "unsupported content type \"" + std::string(type) +
                     "\": send JSON (application/json) or a form";
    return false;
  }
  for (const auto& [name, value] : body) {
    fields->erase(name);
  }
  fields->insert(body.begin(), body.end());
  return true;
}

const std::string* FieldOf(const Fields& fields, const std::string& name) {
  const auto found = fields.find(name);
  return found == fields.end() ? nullptr : &found->second;
}

bool IsJson(const RawRequest& raw) {
  return MediaType(raw.content_type) == "application/json";
}

// The request's fields as JSON values: the JSON body's, else the form's and the query's as
// strings.
bool ReadFields(const RawRequest& raw, json* object, ApiError* error) {
  if (IsJson(raw)) {
    *object = json::parse(raw.body, nullptr, false);
    if (object->is_discarded() || !object->is_object()) {
      error->status = 400;
      error->message = "Invalid request: the body is not a JSON object";
      return false;
    }
    return true;
  }
  Fields fields;
  if (!FormFields(raw, &fields, error)) {
    return false;
  }
  *object = json::object();
  for (const auto& [name, value] : fields) {
    if (!object->contains(name)) {
      (*object)[name] = value;
    }
  }
  return true;
}

bool IsPairRequest(const RawRequest& raw) {
  for (const auto& [name, value] : raw.query) {
    if (name == "langpair") {
      return true;
    }
  }
  if (IsJson(raw)) {
    return false;
  }
  Fields fields;
  ApiError ignored;
  return FormFields(raw, &fields, &ignored) && fields.count("langpair") > 0;
}

bool Refuse(ApiError* error, int status, std::string message) {
  error->status = status;
  error->message = std::move(message);
  return false;
}

// A text the engine can be given: UTF-8, and no control character but the line's and the tab.
bool CheckText(std::string_view text, ApiError* error) {
  if (!IsValidUtf8(text)) {
    return Refuse(error, 400, "Invalid request: the text is not valid UTF-8");
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7F) {
      return Refuse(error, 400, "Invalid request: the text holds a control character");
    }
  }
  return true;
}

bool CheckLength(const std::vector<std::string>& texts, size_t max_chars, ApiError* error) {
  size_t total = 0;
  for (const std::string& text : texts) {
    total += CountCharacters(text);
  }
  if (max_chars > 0 && total > max_chars) {
    return Refuse(error, 400,
                  "Invalid request: request (" + std::to_string(total) + ") exceeds text limit (" +
                      std::to_string(max_chars) + ")");
  }
  return true;
}

bool ParsePair(const RawRequest& raw, size_t max_chars, TranslateRequest* request,
               ApiError* error) {
  request->api = Api::kPair;
  Fields fields;
  if (!FormFields(raw, &fields, error)) {
    return false;
  }
  const std::string* pair = FieldOf(fields, "langpair");
  if (pair == nullptr || (*pair != "spa|eng" && *pair != "es|en")) {
    return Refuse(error, 400, "That pair is not installed");
  }
  const std::string* q = FieldOf(fields, "q");
  if (q == nullptr) {
    return Refuse(error, 400, "Missing q argument");
  }
  if (!CheckText(*q, error)) {
    return false;
  }
  if (const std::string* mark = FieldOf(fields, "markUnknown")) {
    if (*mark == "no" || *mark == "false" || *mark == "0") {
      request->mark_unknown = false;
    } else if (*mark != "yes" && *mark != "true" && *mark != "1") {
      return Refuse(error, 400, "markUnknown must be yes or no");
    }
  }
  if (const std::string* key = FieldOf(fields, "api_key")) {
    request->api_key = *key;
  }
  request->texts = {*q};
  return CheckLength(request->texts, max_chars, error);
}

bool ReadString(const json& object, const char* name, std::string* value) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) {
    return false;
  }
  *value = found->get<std::string>();
  return true;
}

bool ParseJsonApi(const RawRequest& raw, size_t max_chars, TranslateRequest* request,
                  ApiError* error) {
  request->api = Api::kJson;
  if (raw.method != "POST") {
    return Refuse(error, 400, "Invalid request: use POST, or GET with langpair");
  }
  json fields;
  if (!ReadFields(raw, &fields, error)) {
    return false;
  }
  const auto q = fields.find("q");
  if (q == fields.end()) {
    return Refuse(error, 400, "Invalid request: missing q parameter");
  }
  if (q->is_string()) {
    request->texts = {q->get<std::string>()};
  } else if (q->is_array()) {
    request->list = true;
    for (const json& item : *q) {
      if (!item.is_string()) {
        return Refuse(error, 400, "Invalid request: every text of q must be a string");
      }
      request->texts.push_back(item.get<std::string>());
    }
    if (request->texts.empty()) {
      return Refuse(error, 400, "Invalid request: q is an empty list");
    }
  } else {
    return Refuse(error, 400, "Invalid request: q must be a string or a list of strings");
  }
  std::string source;
  if (!ReadString(fields, "source", &source)) {
    return Refuse(error, 400, "Invalid request: missing source parameter");
  }
  if (source != "es" && source != "auto") {
    return Refuse(error, 400, source + " is not supported: the source language is es");
  }
  request->auto_source = source == "auto";
  std::string target;
  if (!ReadString(fields, "target", &target)) {
    return Refuse(error, 400, "Invalid request: missing target parameter");
  }
  if (target != "en") {
    return Refuse(error, 400, target + " is not supported: the target language is en");
  }
  if (const auto format = fields.find("format"); format != fields.end()) {
    if (*format == "html") {
      request->html = true;
    } else if (*format != "text") {
      return Refuse(error, 400, "Invalid request: format must be text or html");
    }
  }
  if (const auto alternatives = fields.find("alternatives"); alternatives != fields.end()) {
    long count = -1;
    if (alternatives->is_number_integer()) {
      count = alternatives->get<long>();
    } else if (alternatives->is_string()) {
      const std::string digits = alternatives->get<std::string>();
      if (!digits.empty() && digits.size() < 4 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        count = std::stol(digits);
      }
    }
    if (count < 0) {
      return Refuse(error, 400, "Invalid request: alternatives must be a number");
    }
    request->alternatives = static_cast<int>(std::min<long>(count, kMaxAlternatives));
  }
  ReadString(fields, "api_key", &request->api_key);
  for (const std::string& text : request->texts) {
    if (!CheckText(text, error)) {
      return false;
    }
  }
  return CheckLength(request->texts, max_chars, error);
}

}  // namespace

std::string_view StatusName(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 413:
      return "Payload Too Large";
    case 429:
      return "Too Many Requests";
    case 503:
      return "Service Unavailable";
    case 408:
      return "Request Timeout";
    case 405:
      return "Method Not Allowed";
    default:
      return status < 500 ? "Bad Request" : "Internal Server Error";
  }
}

namespace {

// Frequent words of Spanish that are no English words, and of English that are no Spanish.
const std::set<std::string_view>& SpanishWords() {
  static const std::set<std::string_view> kWords = {
      "de",     "la",    "que",   "el",     "en",    "y",       "los",    "se",      "del",
      "las",    "un",    "por",   "con",    "una",   "su",      "para",   "es",      "al",
      "lo",     "como",  "más",   "pero",   "sus",   "le",      "ya",     "este",    "sí",
      "porque", "esta",  "entre", "cuando", "muy",   "sin",     "sobre",  "también", "me",
      "hasta",  "hay",   "donde", "quien",  "desde", "todo",    "nos",    "durante", "todos",
      "uno",    "les",   "ni",    "contra", "otros", "ese",     "eso",    "ante",    "ellos",
      "esto",   "mí",    "antes", "qué",    "yo",    "otro",    "él",     "tanto",   "esa",
      "estos",  "mucho", "nada",  "muchos", "ella",  "estar",   "mi",     "tú",      "te",
      "tu",     "ellas", "tengo", "tiene",  "son",   "está",    "soy",    "estoy",   "dos",
      "libros", "casa",  "perro", "gato",   "hola",  "gracias", "buenos", "días",    "niño",
      "agua",   "bien",  "señor", "año",    "años",  "hoy",     "aquí",   "ahora",   "siempre",
      "nunca",  "tienes"};
  return kWords;
}

const std::set<std::string_view>& EnglishWords() {
  static const std::set<std::string_view> kWords = {
      "the", "and", "of",  "to",   "is",    "you",  "that",  "it",    "with", "for",
      "was", "on",  "are", "this", "have",  "be",   "at",    "or",    "from", "they",
      "we",  "his", "her", "an",   "my",    "what", "there", "their", "will", "would",
      "can", "i",   "not", "but",  "which", "has",  "do"};
  return kWords;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int length = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) {
      return false;
    }
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
      return false;
    }
    i += length;
  }
  return true;
}

size_t CountCharacters(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string ApiKeyOf(const RawRequest& raw) {
  json fields;
  ApiError ignored;
  std::string key;
  if (ReadFields(raw, &fields, &ignored)) {
    ReadString(fields, "api_key", &key);
  }
  return key;
}

bool ParseTranslate(const RawRequest& raw, size_t max_chars, TranslateRequest* request,
                    ApiError* error) {
  *request = TranslateRequest();
  return IsPairRequest(raw) ? ParsePair(raw, max_chars, request, error)
                            : ParseJsonApi(raw, max_chars, request, error);
}

std::string ErrorBody(Api api, const ApiError& error) {
  json body;
  if (api == Api::kPair) {
    body = {{"status", "error"},
            {"code", error.status},
            {"message", StatusName(error.status)},
            {"explanation", error.message}};
  } else {
    body = {{"error", error.message}};
  }
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string MarkUnknownWords(std::string_view english, bool mark) {
  std::string marked;
  marked.reserve(english.size());
  for (size_t i = 0; i < english.size(); ++i) {
    const bool starts_word = i == 0 || english[i - 1] == ' ' || english[i - 1] == '\n';
    if (english[i] == '[' && starts_word) {
      const size_t close = english.find(']', i);
      const size_t blank = english.find_first_of(" \n", i);
      if (close != std::string_view::npos && close < blank) {
        if (mark) {
          marked += '*';
        }
        marked.append(english.substr(i + 1, close - i - 1));
        i = close;
        continue;
      }
    }
    marked += english[i];
  }
  return marked;
}

std::string TranslateBody(const TranslateRequest& request, const std::vector<Rendering>& texts,
                          double detected_confidence) {
  const auto dump = [](const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
  };
  if (request.api == Api::kPair) {
    const std::string english =
        texts.empty() ? std::string() : MarkUnknownWords(texts[0].english, request.mark_unknown);
    return dump({{"responseData", {{"translatedText", english}}},
                 {"responseDetails", nullptr},
                 {"responseStatus", 200}});
  }
  json translated = json::array();
  json alternatives = json::array();
  for (const Rendering& text : texts) {
    translated.push_back(text.english);
    json others = json::array();
    if (!text.all_readings.empty() && text.all_readings != text.english) {
      others.push_back(text.all_readings);
    }
    alternatives.push_back(others);
  }
  json body = json::object();
  body["translatedText"] = request.list ? translated : translated[0];
  if (request.alternatives > 0) {
    body["alternatives"] = request.list ? alternatives : alternatives[0];
  }
  if (request.auto_source) {
    const json detected = {{"confidence", detected_confidence}, {"language", "es"}};
    body["detectedLanguage"] =
        request.list ? json(json::array_t(texts.size(), detected)) : detected;
  }
  return dump(body);
}

double SpanishConfidence(std::string_view text) {
  int words = 0;
  int spanish = 0;
  int english = 0;
  int marked = 0;
  std::string word;
  const auto end_word = [&] {
    if (word.empty()) {
      return;
    }
    ++words;
    spanish += SpanishWords().count(word) > 0;
    english += EnglishWords().count(word) > 0;
    // ñ, the accented vowels and the inverted marks are Spanish's own letters.
    for (const std::string_view letter : {"ñ", "á", "é", "í", "ó", "ú", "¿", "¡"}) {
      if (word.find(letter) != std::string::npos) {
        ++marked;
        break;
      }
    }
    word.clear();
  };
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalpha(byte)) {
      word += static_cast<char>(byte < 0x80 ? std::tolower(byte) : byte);
    } else {
      end_word();
    }
  }
  end_word();
  if (words == 0) {
    return 0.0;
  }
  const double score = (spanish + 0.5 * marked - english) / static_cast<double>(words);
  return std::round(std::clamp(score * 2.0, 0.0, 1.0) * 1000.0) / 10.0;
}

bool LooksSpanish(double confidence) {
  return confidence >= 30.0;
}

bool ParseTranslateFile(const RawRequest& raw, std::string* file, std::string* api_key,
                        ApiError* error) {
  if (MediaType(raw.content_type) != "multipart/form-data") {
    return Refuse(error, 400, "Invalid request: send the file as a multipart form");
  }
  Fields fields;
  if (!FormFields(raw, &fields, error)) {
    return false;
  }
  const std::string* source = FieldOf(fields, "source");
  if (source == nullptr || (*source != "es" && *source != "auto")) {
    return Refuse(error, 400, "Invalid request: source must be es or auto");
  }
  const std::string* target = FieldOf(fields, "target");
  if (target == nullptr || *target != "en") {
    return Refuse(error, 400, "Invalid request: target must be en");
  }
  const std::string* content = FieldOf(fields, "file");
  if (content == nullptr) {
    return Refuse(error, 400, "Invalid request: missing file parameter");
  }
  *file = *content;
  if (const std::string* key = FieldOf(fields, "api_key")) {
    *api_key = *key;
  }
  return true;
}

bool ParseDetect(const RawRequest& raw, std::string* text, ApiError* error) {
  json fields;
  if (!ReadFields(raw, &fields, error)) {
    return false;
  }
  if (!ReadString(fields, "q", text)) {
    return Refuse(error, 400, "Invalid request: missing q parameter");
  }
  return CheckText(*text, error);
}

std::string DetectBody(std::string_view text) {
  const double confidence = SpanishConfidence(text);
  const json answer =
      json::array({{{"confidence", LooksSpanish(confidence) ? confidence : 100.0 - confidence},
                    {"language", LooksSpanish(confidence) ? "es" : "und"}}});
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace serve
