#include "frontend/documents/po.h"

#include <cctype>
#include <vector>

#include "frontend/documents/inline_codes.h"

namespace documents {
namespace {

struct Line {
  std::string_view text;
  std::string_view end;
};

std::vector<Line> SplitLines(std::string_view input) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < input.size()) {
    const size_t newline = input.find('\n', start);
    const size_t stop = newline == std::string_view::npos ? input.size() : newline;
    size_t text_end = stop;
    if (text_end > start && input[text_end - 1] == '\r') --text_end;
    lines.push_back({input.substr(start, text_end - start),
                     input.substr(text_end, (newline == std::string_view::npos ? stop : stop + 1) - text_end)});
    start = newline == std::string_view::npos ? input.size() : newline + 1;
  }
  return lines;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
  return text;
}

// The C string that `text` starts with (after blanks), unescaped; false when there is none or
// it does not end on this line.
bool ReadString(std::string_view text, std::string* value) {
  text = TrimLeft(text);
  if (text.empty() || text[0] != '"') return false;
  for (size_t p = 1; p < text.size(); ++p) {
    const char c = text[p];
    if (c == '"') {
      return TrimLeft(text.substr(p + 1)).empty();
    }
    if (c == '\\' && p + 1 < text.size()) {
      const char e = text[++p];
      *value += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
      continue;
    }
    *value += c;
  }
  return false;
}

std::string Escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

struct Entry {
  size_t first = 0, end = 0;     // its lines
  size_t first_keyword = 0;      // the first line of msgctxt or msgid
  size_t flags_line = std::string::npos;
  size_t first_msgstr = std::string::npos;
  std::string msgid, plural;
  bool has_plural = false;
  bool translated = false;  // some msgstr is not empty
  bool obsolete = false;
  std::vector<Segment> id_lines, plural_lines;
};

std::vector<std::string> SplitMessage(const std::string& message) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t newline = message.find('\n', start);
    parts.push_back(message.substr(start, newline == std::string::npos ? std::string::npos : newline - start));
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
  return parts;
}

}  // namespace

platform::Result<std::string> TranslatePo(std::string_view input, const Translator& translate) {
  const std::vector<Line> lines = SplitLines(input);
  std::vector<Entry> entries;
  auto fail = [&](size_t line, const std::string& why) {
    return platform::Status::Failure("line " + std::to_string(line + 1) + ": " + why);
  };
  for (size_t i = 0; i < lines.size();) {
    if (TrimLeft(lines[i].text).empty()) {
      ++i;
      continue;
    }
    Entry entry;
    entry.first = i;
    entry.first_keyword = std::string::npos;
    std::string* current = nullptr;  // the string continuation lines add to
    bool seen_msgid = false;
    std::string ignored;
    for (; i < lines.size() && !TrimLeft(lines[i].text).empty(); ++i) {
      const std::string_view text = TrimLeft(lines[i].text);
      // After its msgstr, a comment or a new msgctxt or msgid begins the next message, blank
      // line or not.
      if (entry.first_msgstr != std::string::npos &&
          (text[0] == '#' || text.starts_with("msgid") || text.starts_with("msgctxt"))) {
        break;
      }
      if (text.starts_with("#~")) {
        entry.obsolete = true;
        continue;
      }
      if (text.starts_with("#,")) {
        entry.flags_line = i;
        continue;
      }
      if (text[0] == '#') continue;
      if (text[0] == '"') {
        if (current == nullptr) return fail(i, "a string outside a message");
        if (!ReadString(text, current)) return fail(i, "a string without its closing quote");
        continue;
      }
      const size_t space = text.find_first_of(" \t");
      const std::string_view keyword = text.substr(0, space);
      const std::string_view rest = space == std::string_view::npos ? std::string_view() : text.substr(space);
      if (entry.first_keyword == std::string::npos) entry.first_keyword = i;
      std::string value;
      if (!ReadString(rest, &value)) {
        return fail(i, "'" + std::string(keyword.substr(0, 20)) + "' needs a string in quotes");
      }
      if (keyword == "msgctxt") {
        ignored = value;
        current = &ignored;
      } else if (keyword == "msgid") {
        if (seen_msgid) return fail(i, "a msgid without its msgstr before it");
        seen_msgid = true;
        entry.msgid = value;
        current = &entry.msgid;
      } else if (keyword == "msgid_plural") {
        if (!seen_msgid) return fail(i, "a msgid_plural without its msgid");
        entry.plural = value;
        entry.has_plural = true;
        current = &entry.plural;
      } else if (keyword == "msgstr" || (keyword.starts_with("msgstr[") && keyword.ends_with("]"))) {
        if (!seen_msgid) return fail(i, "a msgstr without its msgid");
        if (entry.first_msgstr == std::string::npos) entry.first_msgstr = i;
        ignored = value;
        current = &ignored;
        entry.translated = entry.translated || !value.empty();
        // Continuation lines of a msgstr count as its text too.
        size_t k = i + 1;
        while (k < lines.size() && TrimLeft(lines[k].text).starts_with("\"")) {
          std::string more;
          ReadString(lines[k].text, &more);
          entry.translated = entry.translated || !more.empty();
          ++k;
        }
      } else {
        return fail(i, "unknown keyword '" + std::string(keyword.substr(0, 20)) + "'");
      }
    }
    entry.end = i;
    if (!entry.obsolete && entry.first_keyword != std::string::npos &&
        entry.first_msgstr == std::string::npos) {
      return fail(entry.first_keyword, "a message without msgstr");
    }
    entries.push_back(std::move(entry));
  }
  // The header: the message with an empty msgid, which says the catalogue's encoding.
  for (const Entry& entry : entries) {
    if (entry.obsolete || entry.first_keyword == std::string::npos || !entry.msgid.empty()) continue;
    std::string header;
    for (size_t k = entry.first_msgstr; k < entry.end; ++k) {
      const std::string_view text = TrimLeft(lines[k].text);
      ReadString(k == entry.first_msgstr ? text.substr(text.find_first_of(" \t") == std::string_view::npos ? text.size() : text.find_first_of(" \t")) : text, &header);
    }
    const size_t type = header.find("Content-Type:");
    if (type == std::string::npos) {
      return fail(entry.first_msgstr, "the header has no Content-Type line");
    }
    const size_t charset = header.find("charset=", type);
    const size_t line_end = header.find('\n', type);
    if (charset == std::string::npos || (line_end != std::string::npos && charset > line_end)) {
      return fail(entry.first_msgstr, "the header's Content-Type names no charset");
    }
    std::string name = header.substr(charset + 8, (line_end == std::string::npos ? header.size() : line_end) - charset - 8);
    while (!name.empty() && (name.back() == ' ' || name.back() == ';')) name.pop_back();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name != "UTF-8" && name != "UTF8" && name != "ASCII" && name != "US-ASCII" && name != "CHARSET") {
      return fail(entry.first_msgstr, "the catalogue is in " + name + "; only UTF-8 catalogues are read");
    }
    break;
  }

  std::vector<const Segment*> segments;
  for (Entry& entry : entries) {
    if (entry.obsolete || entry.translated || entry.msgid.empty() || entry.first_keyword == std::string::npos) continue;
    for (const std::string& part : SplitMessage(entry.msgid)) {
      entry.id_lines.emplace_back();
      AddWithInlineCodes(part, InlineCodes::kMessage, &entry.id_lines.back());
    }
    if (entry.has_plural) {
      for (const std::string& part : SplitMessage(entry.plural)) {
        entry.plural_lines.emplace_back();
        AddWithInlineCodes(part, InlineCodes::kMessage, &entry.plural_lines.back());
      }
    }
  }
  for (const Entry& entry : entries) {
    for (const Segment& s : entry.id_lines) segments.push_back(&s);
    for (const Segment& s : entry.plural_lines) segments.push_back(&s);
  }
  platform::Result<std::vector<std::vector<Piece>>> translated =
      TranslateSegments(segments, translate);
  if (!translated.ok()) return translated.status();
  const std::vector<std::vector<Piece>> placed = *std::move(translated);

  std::string output;
  size_t next = 0;  // in `placed`
  size_t line = 0;
  for (const Entry& entry : entries) {
    for (; line < entry.first; ++line) {
      output += lines[line].text;
      output += lines[line].end;
    }
    const size_t count = entry.id_lines.size() + entry.plural_lines.size();
    bool changed = false;
    std::string id_english, plural_english;
    for (size_t k = 0; k < count; ++k) {
      const Segment& s = k < entry.id_lines.size() ? entry.id_lines[k] : entry.plural_lines[k - entry.id_lines.size()];
      changed = changed || placed[next + k] != s.pieces();
      std::string& into = k < entry.id_lines.size() ? id_english : plural_english;
      if (k != 0 && k != entry.id_lines.size()) into += '\n';
      for (const Piece& piece : placed[next + k]) into += piece.text;
    }
    next += count;
    if (!changed) {
      for (; line < entry.end; ++line) {
        output += lines[line].text;
        output += lines[line].end;
      }
      continue;
    }
    const std::string_view eol = lines[entry.first].end.empty() ? std::string_view("\n") : lines[entry.first].end;
    for (; line < entry.end; ++line) {
      if (line == entry.flags_line) {
        output += lines[line].text;
        if (lines[line].text.find("fuzzy") == std::string_view::npos) output += ", fuzzy";
        output += lines[line].end.empty() ? eol : lines[line].end;
        continue;
      }
      if (line == entry.first_keyword && entry.flags_line == std::string::npos) {
        output += "#, fuzzy";
        output += eol;
      }
      if (line == entry.first_msgstr) {
        // Every msgstr line and its continuations give way to the English.
        if (entry.has_plural) {
          output += "msgstr[0] \"" + Escape(id_english) + "\"";
          output += eol;
          output += "msgstr[1] \"" + Escape(plural_english) + "\"";
        } else {
          output += "msgstr \"" + Escape(id_english) + "\"";
        }
        output += lines[entry.end - 1].end.empty() ? std::string_view() : eol;
        line = entry.end - 1;
        continue;
      }
      output += lines[line].text;
      output += lines[line].end;
    }
  }
  for (; line < lines.size(); ++line) {
    output += lines[line].text;
    output += lines[line].end;
  }
  return output;
}

}  // namespace documents
