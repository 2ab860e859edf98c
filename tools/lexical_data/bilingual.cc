#include "tools/lexical_data/bilingual.h"

#include <algorithm>

namespace lexical_data {
namespace {

// The characters that the stream format reserves and escapes with a backslash.
constexpr std::string_view kReserved = "^$/<>@\\[]{}*#+~";

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (kReserved.find(c) != std::string_view::npos) {
      out += '\\';
    }
    out += c;
  }
}

}  // namespace

std::string BilingualQuery(const Analysis& analysis) {
  std::string query = "^";
  AppendEscaped(query, analysis.lemma);
  if (!analysis.tail.empty()) {
    // The "#" is added raw because here it is markup; passed through AppendEscaped it would become
    // a literal character.
    query += "# ";
    AppendEscaped(query, analysis.tail);
  }
  for (const std::string& tag : analysis.tags) {
    query += '<';
    query += tag;
    query += '>';
  }
  query += "$\n";
  return query;
}

std::string CleanEnglish(std::string_view alternative) {
  // Tested on the raw text, so an escaped "\@" or "\*" at the start is still an ordinary word.
  if (alternative.empty() || alternative.front() == '@' || alternative.front() == '*') {
    return "";
  }
  std::string plain;
  bool in_tag = false;
  for (size_t i = 0; i < alternative.size(); ++i) {
    const char c = alternative[i];
    if (c == '\\' && i + 1 < alternative.size()) {
      if (!in_tag) {
        plain += alternative[++i];
      } else {
        // Skipping the escaped character too keeps a "\>" inside a tag from closing it.
        ++i;
      }
      continue;
    }
    if (c == '<') {
      in_tag = true;
    } else if (c == '>') {
      in_tag = false;
    } else if (!in_tag && c != '#') {
      plain += c;
    }
  }
  // Squeeze and trim blanks: "get# married" leaves none doubled, but a tail after the tags can.
  std::string squeezed;
  for (char c : plain) {
    const bool blank = c == ' ' || c == '\t';
    // Tabs are stored as spaces, so comparing with a space is enough, and a blank at the start is
    // dropped. At most one blank can be left at the end.
    if (blank && (squeezed.empty() || squeezed.back() == ' ')) {
      continue;
    }
    squeezed += blank ? ' ' : c;
  }
  while (!squeezed.empty() && squeezed.back() == ' ') {
    squeezed.pop_back();
  }
  return squeezed;
}

std::vector<std::vector<std::string>> ParseBilingualAlternatives(std::string_view output) {
  std::vector<std::vector<std::string>> units;
  bool in_unit = false;
  bool spanish_part = true;  // the first part of a unit is the unit as it was asked
  std::vector<std::string> parts;
  std::string part;
  const auto end_part = [&] {
    if (!spanish_part && !part.empty() && part.front() != '@' && part.front() != '*') {
      parts.push_back(part);
    }
    spanish_part = false;
    part.clear();
  };
  for (size_t i = 0; i < output.size(); ++i) {
    const char c = output[i];
    if (!in_unit) {
      if (c == '\\') {
        ++i;  // an escaped character between units belongs to no unit
      } else if (c == '^') {
        in_unit = true;
        spanish_part = true;
        parts.clear();
        part.clear();
      }
      continue;
    }
    if (c == '\\' && i + 1 < output.size()) {
      part += c;
      part += output[++i];
    } else if (c == '/') {
      end_part();
    } else if (c == '$') {
      end_part();
      units.push_back(std::move(parts));
      parts.clear();
      in_unit = false;
    } else {
      part += c;
    }
  }
  return units;
}

std::vector<std::vector<std::string>> ParseBilingualOutput(std::string_view output) {
  std::vector<std::vector<std::string>> units = ParseBilingualAlternatives(output);
  for (std::vector<std::string>& unit : units) {
    std::vector<std::string> english;
    for (const std::string& alternative : unit) {
      std::string clean = CleanEnglish(alternative);
      if (!clean.empty() && std::find(english.begin(), english.end(), clean) == english.end()) {
        english.push_back(std::move(clean));
      }
    }
    unit = std::move(english);
  }
  return units;
}

std::string BilingualQueryOf(std::string_view alternative) {
  std::string query = "^";
  query += alternative;
  query += "$\n";
  return query;
}

}  // namespace lexical_data
