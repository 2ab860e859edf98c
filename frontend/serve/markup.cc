#include "frontend/serve/markup.h"

#include <algorithm>
#include <cstdint>

namespace serve {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

void AppendUtf8(uint32_t code, std::string* out) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    code = 0xFFFD;
  }
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

struct NamedReference {
  std::string_view name;
  uint32_t code;
};

// The references Spanish text uses; any other stays as written.
constexpr NamedReference kNamed[] = {
    {"amp", '&'},     {"lt", '<'},      {"gt", '>'},      {"quot", '"'},    {"apos", '\''},
    {"nbsp", 0xA0},   {"aacute", 0xE1}, {"eacute", 0xE9}, {"iacute", 0xED}, {"oacute", 0xF3},
    {"uacute", 0xFA}, {"ntilde", 0xF1}, {"Aacute", 0xC1}, {"Eacute", 0xC9}, {"Iacute", 0xCD},
    {"Oacute", 0xD3}, {"Uacute", 0xDA}, {"Ntilde", 0xD1}, {"uuml", 0xFC},   {"Uuml", 0xDC},
    {"iquest", 0xBF}, {"iexcl", 0xA1},  {"laquo", 0xAB},  {"raquo", 0xBB},
};

std::string DecodeReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    if (semicolon == std::string_view::npos || semicolon - i > 10) {
      out += text[i];
      continue;
    }
    const std::string_view name = text.substr(i + 1, semicolon - i - 1);
    bool decoded = false;
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      uint32_t code = 0;
      bool ok = !digits.empty();
      for (const char c : digits) {
        const int value = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (value < 0 || code > 0x10FFFF) {
          ok = false;
          break;
        }
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(value);
      }
      if (ok) {
        AppendUtf8(code, &out);
        decoded = true;
      }
    } else {
      for (const NamedReference& reference : kNamed) {
        if (reference.name == name) {
          AppendUtf8(reference.code, &out);
          decoded = true;
          break;
        }
      }
    }
    if (decoded) {
      i = semicolon;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::vector<HtmlPiece> SplitHtml(std::string_view html) {
  std::vector<HtmlPiece> pieces;
  const auto add = [&pieces](bool is_text, std::string_view content) {
    if (content.empty()) {
      return;
    }
    const bool translatable =
        is_text && std::any_of(content.begin(), content.end(), [](char c) { return !IsBlank(c); });
    if (!pieces.empty() && !pieces.back().is_text && !translatable) {
      pieces.back().content += content;  // blanks between tags are markup
    } else {
      pieces.push_back(
          {translatable, translatable ? DecodeReferences(content) : std::string(content)});
    }
  };
  size_t i = 0;
  while (i < html.size()) {
    const size_t open = html.find('<', i);
    if (open == std::string_view::npos) {
      add(true, html.substr(i));
      break;
    }
    add(true, html.substr(i, open - i));
    size_t end;
    if (html.substr(open, 4) == "<!--") {
      const size_t close = html.find("-->", open + 4);
      end = close == std::string_view::npos ? html.size() : close + 3;
    } else {
      // A ">" inside a quoted attribute value does not end the tag.
      end = html.size();
      char quote = 0;
      for (size_t k = open + 1; k < html.size(); ++k) {
        const char c = html[k];
        if (quote != 0) {
          quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          end = k + 1;
          break;
        }
      }
      // The content of a script or a style is no text for a reader.
      const std::string tag = Lower(html.substr(open, std::min<size_t>(8, end - open)));
      for (const std::string_view raw : {"script", "style"}) {
        if (tag.starts_with("<" + std::string(raw)) &&
            (tag.size() == raw.size() + 1 ||
             !std::isalnum(static_cast<unsigned char>(tag[raw.size() + 1])))) {
          const std::string rest = Lower(html.substr(end));
          const size_t closing = rest.find("</" + std::string(raw));
          end = closing == std::string::npos ? html.size() : end + closing;
        }
      }
    }
    add(false, html.substr(open, end - open));
    i = end;
  }
  return pieces;
}

std::string JoinHtml(const std::vector<HtmlPiece>& pieces,
                     const std::vector<std::string>& translations) {
  std::string html;
  size_t next = 0;
  for (const HtmlPiece& piece : pieces) {
    if (piece.is_text) {
      const std::string& english = next < translations.size() ? translations[next] : piece.content;
      ++next;
      html += Escape(WithSpacingOf(piece.content, english));
    } else {
      html += piece.content;
    }
  }
  return html;
}

std::string WithSpacingOf(std::string_view original, std::string_view english) {
  size_t lead = 0;
  while (lead < original.size() && IsBlank(original[lead])) {
    ++lead;
  }
  size_t trail = original.size();
  while (trail > lead && IsBlank(original[trail - 1])) {
    --trail;
  }
  while (!english.empty() && IsBlank(english.front())) {
    english.remove_prefix(1);
  }
  while (!english.empty() && IsBlank(english.back())) {
    english.remove_suffix(1);
  }
  return std::string(original.substr(0, lead)) + std::string(english) +
         std::string(original.substr(trail));
}

}  // namespace serve
