#include "frontend/documents/html.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "frontend/documents/escape.h"

namespace documents {
namespace {

// Elements that sit inside a sentence: they become marks of the block's segment.
const std::set<std::string, std::less<>> kInline = {
    "a",    "abbr", "b",     "bdi",  "bdo",    "big", "br",   "cite", "data", "del",
    "dfn",  "em",   "font",  "i",    "img",    "ins", "label", "mark", "q",   "rp",
    "rt",   "ruby", "s",     "small", "span",  "strike", "strong", "sub", "sup", "time",
    "tt",   "u",    "wbr"};
// Elements whose content is never words to translate.
const std::set<std::string, std::less<>> kLeftAlone = {
    "script", "style", "code", "pre", "kbd", "samp", "var", "textarea", "template", "svg", "math"};
// Attributes a reader sees.
const std::set<std::string, std::less<>> kReadAttributes = {"title", "alt", "placeholder",
                                                             "aria-label"};
// The types of input whose value is the label of a button.
const std::set<std::string, std::less<>> kButtonInputs = {"submit", "button", "reset"};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool IsSpanishLanguage(std::string_view value) {
  const std::string lower = Lower(value);
  return lower == "es" || lower.starts_with("es-") || lower.starts_with("es_");
}

// A change of the original bytes [begin, end): an attribute's new value, or a segment's English.
struct Replacement {
  size_t begin = 0, end = 0;
  int segment = -1;   // index into segments, or -1
  int attribute = -1; // index into attribute segments, or -1
  std::string value;  // fixed new bytes (a language code) when both are -1
  char quote = '"';   // the attribute's quote, 0 when it had none
};

struct Tag {
  size_t begin = 0, end = 0;
};

struct Element {
  std::string name;
  bool inline_element = false;
  bool left_alone = false;
  size_t mark_begin = std::string_view::npos;  // a left-alone element inside a sentence
};
// Left alone but inside a sentence, where they stand for a word or a name.
const std::set<std::string, std::less<>> kInlineLeftAlone = {"code", "kbd", "samp", "var"};

struct Reader {
  std::string_view input;
  htmlParserCtxtPtr context = nullptr;
  size_t position = 0;  // the end of what the last event consumed
  std::vector<Element> elements;
  std::vector<Segment> segments;
  std::vector<Segment> attributes;  // one per translatable attribute value
  std::vector<Replacement> replacements;
  std::vector<Tag> tags;   // the tags that are marks, by their key
  int open_segment = -1;   // the block's segment being read
  size_t segment_begin = 0;
  size_t segment_covered = 0;  // the end of the bytes the open segment's pieces came from
  bool segment_broken = false;
  bool any_element = false;

  size_t Consumed() const { return std::min(static_cast<size_t>(xmlByteConsumed(context)), input.size()); }
  bool LeftAlone() const { return !elements.empty() && elements.back().left_alone; }

  // A segment is written back over exactly the bytes its pieces were read from, and only
  // when they follow each other without a gap: bytes the parser passed over without a word
  // (broken markup) are never lost to a rewritten segment.
  void EndSegment(size_t /*at*/) {
    if (open_segment >= 0) {
      if (!segment_broken) {
        replacements.push_back({segment_begin, segment_covered, open_segment, -1, {}, '"'});
      }
      open_segment = -1;
    }
  }
  void StartSegment(size_t at) {
    if (open_segment < 0) {
      open_segment = static_cast<int>(segments.size());
      segments.emplace_back();
      segment_begin = segment_covered = at;
      segment_broken = false;
    }
  }
  void Cover(size_t begin, size_t end) {
    if (begin != segment_covered) segment_broken = true;
    segment_covered = std::max(segment_covered, end);
  }

  // The attributes of the tag input[begin, end) that are translated or relabelled.
  void ReadAttributes(size_t begin, size_t end, const xmlChar** attributes_read,
                      bool value_is_read) {
    size_t p = begin + 1;
    while (p < end && input[p] != ' ' && input[p] != '\t' && input[p] != '\n' &&
           input[p] != '\r' && input[p] != '>' && input[p] != '/') {
      ++p;
    }
    while (p < end) {
      while (p < end && (input[p] == ' ' || input[p] == '\t' || input[p] == '\n' ||
                         input[p] == '\r' || input[p] == '/' || input[p] == '\f')) {
        ++p;
      }
      if (p >= end || input[p] == '>') break;
      const size_t name_begin = p;
      while (p < end && input[p] != '=' && input[p] != '>' && input[p] != ' ' &&
             input[p] != '\t' && input[p] != '\n' && input[p] != '\r' && input[p] != '/') {
        ++p;
      }
      const std::string name = Lower(input.substr(name_begin, p - name_begin));
      size_t q = p;
      while (q < end && (input[q] == ' ' || input[q] == '\t' || input[q] == '\n' || input[q] == '\r')) ++q;
      if (q >= end || input[q] != '=') {
        continue;
      }
      p = q + 1;
      while (p < end && (input[p] == ' ' || input[p] == '\t' || input[p] == '\n' || input[p] == '\r')) ++p;
      size_t value_begin = p, value_end = p;
      char quote = 0;
      if (p < end && (input[p] == '"' || input[p] == '\'')) {
        quote = input[p];
        value_begin = p + 1;
        const size_t close = input.find(quote, value_begin);
        if (close == std::string_view::npos || close >= end) break;
        value_end = close;
        p = close + 1;
      } else {
        while (p < end && input[p] != ' ' && input[p] != '\t' && input[p] != '\n' &&
               input[p] != '\r' && input[p] != '>') {
          ++p;
        }
        value_end = p;
      }
      const char* decoded = nullptr;
      for (int k = 0; attributes_read != nullptr && attributes_read[k] != nullptr; k += 2) {
        if (Lower(reinterpret_cast<const char*>(attributes_read[k])) == name) {
          decoded = attributes_read[k + 1] != nullptr
                        ? reinterpret_cast<const char*>(attributes_read[k + 1]) : "";
        }
      }
      if (decoded == nullptr) continue;
      if ((name == "lang" || name == "xml:lang") && IsSpanishLanguage(decoded)) {
        replacements.push_back({value_begin, value_end, -1, -1, "en", quote});
      } else if ((kReadAttributes.count(name) > 0 || (value_is_read && name == "value")) &&
                 !LeftAlone()) {
        Segment value;
        value.AddText(decoded);
        if (!value.Words().empty()) {
          replacements.push_back({value_begin, value_end, -1, static_cast<int>(attributes.size()),
                                  {}, quote});
          attributes.push_back(std::move(value));
        }
      }
    }
  }

  // Where a tag the parser reports ends in the input, or false for one it only implied.
  bool FindTag(bool closing, std::string_view name, size_t* begin, size_t* end) {
    // The parser reports a tag once it has read its name and attributes: the tag is the
    // nearest "<name" (or "</name") before that point and after the last event. A tag it
    // implied has none there.
    const size_t cursor = Consumed();
    const std::string_view prefix = closing ? "</" : "<";
    size_t open = std::string_view::npos;
    for (size_t p = std::min(cursor, input.size()); p-- > position;) {
      if (input[p] != '<') continue;
      const size_t after = p + prefix.size() + name.size();
      if (input.substr(p, prefix.size()) == prefix &&
          Lower(input.substr(p + prefix.size(), name.size())) == name &&
          (after >= input.size() || !(std::isalnum(static_cast<unsigned char>(input[after])) ||
                                      input[after] == '-' || input[after] == ':'))) {
        open = p;
        break;
      }
    }
    if (open == std::string_view::npos) return false;
    const size_t after_name = open + prefix.size() + name.size();
    size_t close = closing ? cursor : input.find('>', std::max(cursor, after_name));
    if (closing) {
      close = input.rfind('>', cursor == 0 ? 0 : cursor - 1);
      if (close == std::string_view::npos || close < open) close = cursor - 1;
    }
    if (close == std::string_view::npos) close = input.size() - 1;
    *begin = open;
    *end = close + 1;
    return true;
  }

  void Start(const xmlChar* raw_name, const xmlChar** attributes_read) {
    const std::string name = Lower(reinterpret_cast<const char*>(raw_name));
    Element element{name, kInline.count(name) > 0, LeftAlone() || kLeftAlone.count(name) > 0};
    for (int k = 0; attributes_read != nullptr && attributes_read[k] != nullptr; k += 2) {
      if (Lower(reinterpret_cast<const char*>(attributes_read[k])) == "translate" &&
          attributes_read[k + 1] != nullptr &&
          Lower(reinterpret_cast<const char*>(attributes_read[k + 1])) == "no") {
        element.left_alone = true;
      }
    }
    size_t begin = 0, end = 0;
    const bool real = FindTag(false, name, &begin, &end);
    any_element = any_element || real;
    if (real) {
      const bool in_sentence = element.left_alone && open_segment >= 0 && !LeftAlone() &&
                               (element.inline_element || kInlineLeftAlone.count(name) > 0);
      if (in_sentence) {
        element.mark_begin = begin;
      } else if (!element.inline_element || element.left_alone) {
        EndSegment(begin);
      }
      elements.push_back(element);
      if (element.inline_element && !element.left_alone && !LeftAlone() && !InLeftAloneParent()) {
        StartSegment(begin);
        segments[open_segment].Open(std::to_string(tags.size()));
        tags.push_back({begin, end});
        Cover(begin, end);
      }
      bool button = false;
      for (int k = 0; name == "input" && attributes_read != nullptr && attributes_read[k] != nullptr; k += 2) {
        button = button || (Lower(reinterpret_cast<const char*>(attributes_read[k])) == "type" &&
                            attributes_read[k + 1] != nullptr &&
                            kButtonInputs.count(Lower(reinterpret_cast<const char*>(attributes_read[k + 1]))) > 0);
      }
      ReadAttributes(begin, end, attributes_read, button);
      position = end;
    } else {
      elements.push_back(element);
    }
  }
  bool InLeftAloneParent() const {
    return elements.size() >= 2 && elements[elements.size() - 2].left_alone;
  }

  void End(const xmlChar* raw_name) {
    const std::string name = Lower(reinterpret_cast<const char*>(raw_name));
    size_t begin = 0, end = 0;
    const bool real = FindTag(true, name, &begin, &end);
    const Element element = elements.empty() ? Element{} : elements.back();
    const bool was_left_alone = element.left_alone;
    if (!elements.empty()) elements.pop_back();
    if (element.mark_begin != std::string_view::npos && open_segment >= 0) {
      segments[open_segment].Standalone(std::to_string(tags.size()));
      tags.push_back({element.mark_begin, real ? end : position});
      Cover(element.mark_begin, real ? end : position);
    } else if (element.inline_element && !was_left_alone && open_segment >= 0) {
      segments[open_segment].Close(real ? std::to_string(tags.size()) : std::string("-"));
      if (real) {
        tags.push_back({begin, end});
        Cover(begin, end);
      }
      // A line break parts the words on either side as a blank does.
      if (element.name == "br") segments[open_segment].AddText(" ");
    } else if (real) {
      EndSegment(begin);
    } else if (!element.inline_element) {
      EndSegment(position);
    }
    if (real) position = end;
  }

  void Characters(const xmlChar* text, int length) {
    const size_t end = std::max(position, Consumed());
    const std::string_view words(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    // Words are only translated where the bytes the parser consumed for them are theirs: the
    // same bytes, or entities and other encodings without a tag among them. Anything else the
    // parser made of broken markup stays as it was written.
    const std::string_view raw = input.substr(position, end - position);
    if (raw != words && raw.find('<') != std::string_view::npos) {
      EndSegment(position);
      position = end;
      return;
    }
    if (!LeftAlone()) {
      const bool blank = words.find_first_not_of(" \t\r\n\f") == std::string_view::npos;
      if (!blank || open_segment >= 0) {
        StartSegment(position);
        segments[open_segment].AddText(words);
        Cover(position, end);
      }
    }
    position = end;
  }

  void Other() {
    const size_t end = std::max(position, Consumed());
    if (open_segment >= 0 && !LeftAlone()) {
      segments[open_segment].Standalone("r" + std::to_string(tags.size()));
      tags.push_back({position, end});
      Cover(position, end);
    }
    position = end;
  }
};

void IgnoreMessage(void*, const char*, ...) {}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

Reader* Of(void* context) {
  auto* parser = static_cast<htmlParserCtxtPtr>(context);
  return static_cast<Reader*>(parser->_private);
}

}  // namespace

namespace {

// The encoding the document declares (a meta element, an XML declaration), upper case; empty
// when it declares none.
std::string DeclaredEncoding(std::string_view input) {
  htmlDocPtr doc = htmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, nullptr,
                                  HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  std::string name;
  if (doc != nullptr && doc->encoding != nullptr) {
    name = reinterpret_cast<const char*>(doc->encoding);
  }
  if (doc != nullptr) xmlFreeDoc(doc);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// `input` from encoding `from` to `to` with iconv; false when a byte has no place in either.
bool Convert(std::string_view input, const std::string& from, const std::string& to,
             std::string* output) {
  iconv_t conversion = iconv_open(to.c_str(), from.c_str());
  if (conversion == reinterpret_cast<iconv_t>(-1)) return false;
  output->clear();
  std::string in(input);
  char* in_pointer = in.data();
  size_t in_left = in.size();
  char buffer[16384];
  bool ok = true;
  while (in_left > 0) {
    char* out_pointer = buffer;
    size_t out_left = sizeof(buffer);
    const size_t done = iconv(conversion, &in_pointer, &in_left, &out_pointer, &out_left);
    output->append(buffer, sizeof(buffer) - out_left);
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(conversion);
  return ok;
}

platform::Result<std::string> TranslateUtf8Html(std::string_view input, bool ascii_only,
                                                const Translator& translate);

}  // namespace

platform::Result<std::string> TranslateHtml(std::string_view input, const Translator& translate) {
  if (input.size() > static_cast<size_t>(INT32_MAX)) {
    return platform::Status::Failure("the document is too large");
  }
  if (input.find('\0') != std::string_view::npos) {
    return platform::Status::Failure("not an HTML document: it holds NUL bytes");
  }
  // The parser's places are exact in UTF-8 only, so another encoding is read through UTF-8 and
  // written back in its own: without a declaration, a document that is valid UTF-8 is UTF-8 and
  // another Latin-1, as the parser would read it. English characters beyond ASCII become
  // character references in a document that is not declared UTF-8.
  const std::string declared = DeclaredEncoding(input);
  const bool declared_utf8 = declared.empty() || declared == "UTF-8" || declared == "UTF8";
  if (IsValidUtf8(input)) {
    return TranslateUtf8Html(input, !declared_utf8, translate);
  }
  const std::string encoding = declared_utf8 ? std::string("ISO-8859-1") : declared;
  std::string utf8, back;
  if (!Convert(input, encoding, "UTF-8", &utf8) || !Convert(utf8, "UTF-8", encoding, &back) ||
      back != input) {
    return platform::Status::Failure("not an HTML document in " + encoding +
                                     ": it holds bytes that encoding lacks");
  }
  const platform::Result<std::string> english = TranslateUtf8Html(utf8, true, translate);
  if (!english.ok()) return english;
  std::string output;
  if (!Convert(*english, "UTF-8", encoding, &output)) {
    return platform::Status::Failure("cannot write the English in " + encoding);
  }
  return output;
}

namespace {

platform::Result<std::string> TranslateUtf8Html(std::string_view input, bool ascii_only,
                                                const Translator& translate) {
  htmlSAXHandler sax;
  std::memset(&sax, 0, sizeof(sax));
  sax.startElement = [](void* c, const xmlChar* name, const xmlChar** attributes) {
    Of(c)->Start(name, attributes);
  };
  sax.endElement = [](void* c, const xmlChar* name) { Of(c)->End(name); };
  sax.characters = [](void* c, const xmlChar* text, int length) { Of(c)->Characters(text, length); };
  sax.ignorableWhitespace = sax.characters;
  sax.cdataBlock = [](void* c, const xmlChar*, int) { Of(c)->Other(); };
  sax.comment = [](void* c, const xmlChar*) { Of(c)->Other(); };
  sax.processingInstruction = [](void* c, const xmlChar*, const xmlChar*) { Of(c)->Other(); };
  sax.internalSubset = [](void* c, const xmlChar*, const xmlChar*, const xmlChar*) {
    Of(c)->Other();
  };
  sax.error = IgnoreMessage;
  sax.warning = IgnoreMessage;

  Reader reader;
  reader.input = input;
  htmlParserCtxtPtr context =
      htmlCreateMemoryParserCtxt(input.data(), static_cast<int>(input.size()));
  if (context == nullptr) {
    return platform::Status::Failure("cannot read the document as HTML");
  }
  reader.context = context;
  context->_private = &reader;
  std::memcpy(context->sax, &sax, sizeof(sax));
  context->userData = context;
  htmlCtxtUseOptions(context, HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                  HTML_PARSE_NOIMPLIED | HTML_PARSE_IGNORE_ENC);
  xmlSwitchEncoding(context, XML_CHAR_ENCODING_UTF8);
  htmlParseDocument(context);
  reader.EndSegment(std::max(reader.position, reader.Consumed()));
  htmlFreeParserCtxt(context);
  if (!reader.any_element) {
    return platform::Status::Failure("not an HTML document: no element in it");
  }

  std::vector<const Segment*> all;
  for (const Segment& segment : reader.segments) all.push_back(&segment);
  for (const Segment& segment : reader.attributes) all.push_back(&segment);
  platform::Result<std::vector<std::vector<Piece>>> translated = TranslateSegments(all, translate);
  if (!translated.ok()) return translated.status();
  const std::vector<std::vector<Piece>> placed = *std::move(translated);
  const size_t segment_count = reader.segments.size();
  std::vector<bool> changed(all.size());
  bool any_changed = false;
  for (size_t k = 0; k < all.size(); ++k) {
    changed[k] = placed[k] != all[k]->pieces();
    any_changed = any_changed || changed[k];
  }
  // A document nothing was translated in is still in Spanish.

  std::sort(reader.replacements.begin(), reader.replacements.end(),
            [](const Replacement& a, const Replacement& b) {
              return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
            });
  const auto text_for = [&](std::string_view english, char quote) {
    return EscapeMarkup(english, quote == 0 ? '"' : quote, ascii_only);
  };
  // The bytes of input[begin, end) with the changes inside it; a changed segment is written from
  // its pieces, its marks from the tags they stand for.
  // A tag is written with its attributes' changes only: the segments are the document's.
  std::function<void(size_t, size_t, bool, std::string*)> render = [&](size_t begin, size_t end,
                                                                      bool with_segments,
                                                                      std::string* out) {
    size_t cursor = begin;
    for (const Replacement& r : reader.replacements) {
      if (r.begin < cursor || r.end > end || r.begin < begin) continue;
      if (r.segment >= 0 && !with_segments) continue;
      std::string value;
      if (r.segment >= 0) {
        if (!changed[static_cast<size_t>(r.segment)]) continue;
        for (const Piece& piece : placed[static_cast<size_t>(r.segment)]) {
          if (piece.kind == Piece::Kind::kText) {
            value += text_for(piece.text, 0);
          } else if (piece.text != "-") {
            const size_t key = std::stoul(piece.text.substr(piece.text[0] == 'r' ? 1 : 0));
            render(reader.tags[key].begin, reader.tags[key].end, false, &value);
          }
        }
      } else if (r.attribute >= 0) {
        const size_t k = segment_count + static_cast<size_t>(r.attribute);
        if (!changed[k]) continue;
        for (const Piece& piece : placed[k]) value += piece.text;
        value = text_for(value, r.quote);
      } else if (any_changed) {
        value = r.value;
      } else {
        continue;
      }
      out->append(input.substr(cursor, r.begin - cursor));
      *out += value;
      cursor = r.end;
    }
    out->append(input.substr(cursor, end - cursor));
  };
  std::string output;
  render(0, input.size(), true, &output);
  return output;
}

}  // namespace

}  // namespace documents
