#include "frontend/layout.h"

#include <algorithm>
#include <cctype>

namespace frontend {
namespace {

// Blocks narrower than this were not wrapped at a width: their lines stand alone.
constexpr size_t kNarrowestWrap = 40;
// How much shorter than the block's longest line a wrapped line may end: a wrapper moves a word
// to the next line when it does not fit, and the longest line is seldom the full width.
constexpr size_t kWrapSlack = 6;

size_t Columns(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

struct Line {
  std::string_view indent;  // leading blanks and tabs
  std::string_view mark;    // a list mark and the blanks after it
  std::string_view body;    // the text, without blanks at its end
  std::string_view end;     // the blanks after the text and the line end
  size_t columns = 0;       // of the whole line without `end`
};

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> marks,
                   size_t* length) {
  for (std::string_view mark : marks) {
    if (text.starts_with(mark)) {
      *length = mark.size();
      return true;
    }
  }
  return false;
}

// The list mark at the start of `text`, with the blanks after it: its length, or 0.
size_t ListMark(std::string_view text) {
  size_t length = 0;
  const auto blanks_after = [&](size_t at) {
    size_t end = at;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) {
      ++end;
    }
    return end;
  };
  // A dash opens a line of dialogue even when glued to its word.
  if (StartsWithAny(text, {"\xE2\x80\x94", "\xE2\x80\x93", "\xE2\x80\x95"}, &length)) {
    return blanks_after(length);
  }
  if (StartsWithAny(text,
                    {"-", "*", "+", "\xE2\x80\xA2", "\xC2\xB7", "\xE2\x97\xA6", "\xE2\x96\xAA",
                     "\xE2\x80\xA3"},
                    &length) &&
      length < text.size() && text[length] == ' ') {
    return blanks_after(length);
  }
  for (char repeated : {'#', '>'}) {
    size_t end = 0;
    while (end < text.size() && text[end] == repeated) {
      ++end;
    }
    if (end > 0 && end < text.size() && text[end] == ' ') {
      return blanks_after(end);
    }
  }
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
    ++digits;
  }
  if (digits >= 1 && digits <= 3 && digits + 1 < text.size() &&
      (text[digits] == '.' || text[digits] == ')') && text[digits + 1] == ' ') {
    return blanks_after(digits + 1);
  }
  if (text.size() > 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ')' &&
      text[2] == ' ') {
    return blanks_after(2);
  }
  return 0;
}

Line ParseLine(std::string_view content, std::string_view ending) {
  Line line;
  size_t at = 0;
  while (at < content.size() && (content[at] == ' ' || content[at] == '\t')) {
    ++at;
  }
  line.indent = content.substr(0, at);
  const size_t mark = ListMark(content.substr(at));
  line.mark = content.substr(at, mark);
  at += mark;
  size_t end = content.size();
  while (end > at && IsSpace(content[end - 1])) {
    --end;
  }
  line.body = content.substr(at, end - at);
  // The line's end as written: its trailing blanks, then its CR LF or LF (or nothing).
  line.end = std::string_view(content.data() + end, content.size() - end + ending.size());
  line.columns = Columns(content.substr(0, end));
  return line;
}

bool EndsSentence(std::string_view body) {
  // Closing quotes and brackets after the full stop.
  for (bool taken = true; taken && !body.empty();) {
    taken = false;
    for (std::string_view closing :
         {")", "]", "\"", "'", "\xC2\xBB", "\xE2\x80\x9D", "\xE2\x80\x99"}) {
      if (body.size() > closing.size() && body.ends_with(closing)) {
        body.remove_suffix(closing.size());
        taken = true;
      }
    }
  }
  if (body.ends_with("\xE2\x80\xA6")) {
    return true;
  }
  return !body.empty() && std::string_view(".!?:;").find(body.back()) != std::string_view::npos;
}

size_t FirstWordColumns(std::string_view body) {
  const size_t end = body.find_first_of(" \t");
  return Columns(body.substr(0, end));
}

// Adds the segments of one line's text to `paragraph`: tabs and runs of blanks separate
// segments, and the first joins the paragraph's last segment when `joined`.
void AddText(std::string_view body, bool joined, LayoutParagraph& paragraph, Layout& layout) {
  size_t at = 0;
  bool first = true;
  while (at <= body.size()) {
    // The next separator: a tab, or two blanks or more, with the blanks around it.
    size_t sep = at;
    size_t sep_end = std::string_view::npos;
    for (; sep < body.size(); ++sep) {
      if (body[sep] == '\t' || (body[sep] == ' ' && sep + 1 < body.size() &&
                                (body[sep + 1] == ' ' || body[sep + 1] == '\t'))) {
        sep_end = sep;
        while (sep_end < body.size() && (body[sep_end] == ' ' || body[sep_end] == '\t')) {
          ++sep_end;
        }
        break;
      }
    }
    const std::string_view text = body.substr(at, sep - at);
    if (first && joined && paragraph.segment_count > 0) {
      layout.segments.back() += ' ';
      layout.segments.back() += text;
    } else {
      if (paragraph.segment_count == 0) {
        paragraph.first_segment = layout.segments.size();
      }
      layout.segments.emplace_back(text);
      ++paragraph.segment_count;
    }
    first = false;
    if (sep_end == std::string_view::npos) {
      break;
    }
    paragraph.separators.emplace_back(body.substr(sep, sep_end - sep));
    at = sep_end;
  }
}

void AddVerbatim(Layout& layout, std::string_view text) {
  if (!layout.order.empty() && layout.order.back() < 0) {
    layout.verbatim.back() += text;
    return;
  }
  layout.verbatim.emplace_back(text);
  layout.order.push_back(-static_cast<int>(layout.verbatim.size()));
}

void AddBlock(const std::vector<Line>& block, Layout& layout) {
  size_t widest = 0;
  for (const Line& line : block) {
    widest = std::max(widest, line.columns);
  }
  size_t k = 0;
  while (k < block.size()) {
    LayoutParagraph paragraph;
    paragraph.prefix = std::string(block[k].indent) + std::string(block[k].mark);
    AddText(block[k].body, false, paragraph, layout);
    size_t last = k;
    while (last + 1 < block.size()) {
      const Line& line = block[last];
      const Line& next = block[last + 1];
      const bool indent_fits =
          last == k
              ? (next.indent == line.indent || Columns(next.indent) == Columns(paragraph.prefix) ||
                 (line.mark.empty() && Columns(next.indent) < Columns(line.indent)))
              : next.indent == line.indent;
      const bool wrapped = widest >= kNarrowestWrap && next.mark.empty() && indent_fits &&
                           !EndsSentence(line.body) &&
                           line.columns + 1 + FirstWordColumns(next.body) + kWrapSlack > widest;
      if (!wrapped) {
        break;
      }
      if (last == k) {
        paragraph.indent = std::string(next.indent);
      }
      AddText(next.body, true, paragraph, layout);
      ++last;
    }
    if (last > k) {
      paragraph.width = widest;
    }
    paragraph.end = std::string(block[last].end);
    layout.paragraphs.push_back(std::move(paragraph));
    layout.order.push_back(static_cast<int>(layout.paragraphs.size() - 1));
    k = last + 1;
  }
}

void AppendLineEnds(std::string_view text, bool crlf, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (crlf && text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      out += '\r';
    }
    out += text[i];
  }
}

// `text` wrapped at `width` columns, the first line after `prefix`, the others after `indent`.
// A line ends only at a blank; a run of blanks inside a line (a column) is kept as written.
void Wrap(std::string_view text, size_t width, const std::string& prefix, const std::string& indent,
          bool crlf, std::string& out) {
  out += prefix;
  size_t column = Columns(prefix);
  bool line_has_word = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t word_start = at;
    while (word_start < text.size() && text[word_start] == ' ') {
      ++word_start;
    }
    if (word_start == text.size()) {
      break;
    }
    size_t end = text.find(' ', word_start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view blanks = text.substr(at, word_start - at);
    const std::string_view word = text.substr(word_start, end - word_start);
    at = end;
    const size_t columns = Columns(word);
    if (line_has_word && column + blanks.size() + columns > width) {
      out += crlf ? "\r\n" : "\n";
      out += indent;
      column = Columns(indent);
      line_has_word = false;
    }
    if (line_has_word) {
      out += blanks;
      column += blanks.size();
    }
    out += word;
    column += columns;
    line_has_word = true;
  }
}

}  // namespace

Layout CutLayout(std::string_view text) {
  Layout layout;
  std::vector<Line> block;
  size_t at = 0;
  while (at < text.size()) {
    size_t newline = text.find('\n', at);
    const size_t end = newline == std::string_view::npos ? text.size() : newline;
    std::string_view content = text.substr(at, end - at);
    std::string_view ending = newline == std::string_view::npos ? "" : "\n";
    if (content.ends_with('\r') && !ending.empty()) {
      content.remove_suffix(1);
      ending = "\r\n";
    }
    at = end + (newline == std::string_view::npos ? 0 : 1);
    const bool blank = std::all_of(content.begin(), content.end(), IsSpace);
    if (blank) {
      if (!block.empty()) {
        AddBlock(block, layout);
        block.clear();
      }
      AddVerbatim(layout, std::string_view(content.data(), content.size() + ending.size()));
    } else {
      block.push_back(ParseLine(content, ending));
    }
  }
  if (!block.empty()) {
    AddBlock(block, layout);
  }
  return layout;
}

std::string AssembleLayout(const Layout& layout, const std::vector<std::string>& english,
                           const AssembleOptions& options) {
  std::string out;
  for (const int part : layout.order) {
    if (part < 0) {
      AppendLineEnds(layout.verbatim[static_cast<size_t>(-part - 1)], options.crlf, out);
      continue;
    }
    const LayoutParagraph& paragraph = layout.paragraphs[static_cast<size_t>(part)];
    std::string text;
    for (size_t k = 0; k < paragraph.segment_count; ++k) {
      const std::string& segment = english[paragraph.first_segment + k];
      if (k > 0 && !text.empty() && !segment.empty()) {
        text += paragraph.separators[k - 1];
      }
      text += segment;
    }
    const size_t width = options.wrap > 0 ? static_cast<size_t>(options.wrap)
                                          : (options.running_text ? 0 : paragraph.width);
    if (width > 0) {
      // Lines after the first start as the Spanish ones did, or as the first when it was alone.
      const std::string indent =
          paragraph.width > 0
              ? paragraph.indent
              : paragraph.prefix.substr(
                    0, paragraph.prefix.find_first_not_of(" \t") == std::string::npos
                           ? paragraph.prefix.size()
                           : paragraph.prefix.find_first_not_of(" \t"));
      Wrap(text, width, paragraph.prefix, indent, options.crlf, out);
    } else {
      out += paragraph.prefix;
      out += text;
    }
    AppendLineEnds(paragraph.end, options.crlf, out);
  }
  return out;
}

}  // namespace frontend
