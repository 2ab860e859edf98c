#include "frontend/documents/subrip.h"

#include <cctype>
#include <map>
#include <vector>

#include "frontend/documents/inline_codes.h"

namespace documents {
namespace {

struct Line {
  std::string_view text;  // without its line end
  std::string_view end;   // "\n", "\r\n" or "" at the end of the input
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

constexpr const char* kBlanks = " \t\r\f\v";

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(kBlanks) == std::string_view::npos;
}

// "HH:MM:SS,mmm" (a full stop allowed for the comma) at `*p`, in milliseconds.
bool ReadTime(std::string_view text, size_t* p, long long* ms) {
  long long parts[4] = {0, 0, 0, 0};
  const char separators[3] = {':', ':', ','};
  for (int k = 0; k < 4; ++k) {
    size_t digits = 0;
    while (*p < text.size() && std::isdigit(static_cast<unsigned char>(text[*p])) && digits < 9) {
      parts[k] = parts[k] * 10 + (text[*p] - '0');
      ++*p;
      ++digits;
    }
    if (digits == 0) return false;
    if (k < 3) {
      if (*p >= text.size() || (text[*p] != separators[k] && !(k == 2 && text[*p] == '.'))) return false;
      ++*p;
    }
  }
  if (parts[1] > 59 || parts[2] > 59 || parts[3] > 999) return false;
  *ms = ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000 + parts[3];
  return true;
}

bool IsTimeLine(std::string_view line) {
  size_t p = 0;
  long long start = 0, end = 0;
  while (p < line.size() && line[p] == ' ') ++p;
  if (!ReadTime(line, &p, &start)) return false;
  while (p < line.size() && line[p] == ' ') ++p;
  if (line.substr(p, 3) != "-->") return false;
  p += 3;
  while (p < line.size() && line[p] == ' ') ++p;
  return ReadTime(line, &p, &end) && end >= start;
}

// `words` cut into `count` lines at the blanks nearest the even cuts.
std::vector<std::string> CutIntoLines(const std::string& words, size_t count) {
  std::vector<std::string> lines;
  if (count <= 1) return {words};
  const size_t middle = words.size() / 2;
  size_t best = std::string::npos;
  for (size_t p = 0; p < words.size(); ++p) {
    if (words[p] == ' ' && (best == std::string::npos ||
                            (p > middle ? p - middle : middle - p) <
                                (best > middle ? best - middle : middle - best))) {
      best = p;
    }
  }
  if (best == std::string::npos) return {words};
  std::string first = words.substr(0, best), second = words.substr(best + 1);
  const size_t first_end = first.find_last_not_of(kBlanks);
  const size_t second_begin = second.find_first_not_of(kBlanks);
  if (first_end == std::string::npos || second_begin == std::string::npos) return {words};
  return {first.substr(0, first_end + 1), second.substr(second_begin)};
}

}  // namespace

platform::Result<std::string> TranslateSubRip(std::string_view input, const Translator& translate) {
  std::string_view body = input;
  std::string bom;
  if (body.starts_with("\xEF\xBB\xBF")) {
    bom = "\xEF\xBB\xBF";
    body.remove_prefix(3);
  }
  const std::vector<Line> lines = SplitLines(body);
  struct Cue {
    size_t first_text = 0, end_text = 0;  // the cue's text lines
    Segment segment;
  };
  std::vector<Cue> cues;
  size_t i = 0;
  while (i < lines.size()) {
    if (IsBlankLine(lines[i].text)) {
      ++i;
      continue;
    }
    const std::string_view number = lines[i].text;
    const size_t digits = number.find_first_not_of("0123456789 \t");
    if (number.find_first_of("0123456789") == std::string_view::npos ||
        digits != std::string_view::npos) {
      return platform::Status::Failure("line " + std::to_string(i + 1) +
                                       ": a cue number was expected, not '" +
                                       std::string(number.substr(0, 40)) + "'");
    }
    if (i + 1 >= lines.size() || !IsTimeLine(lines[i + 1].text)) {
      return platform::Status::Failure("line " + std::to_string(i + 2) +
                                       ": no valid time line (HH:MM:SS,mmm --> HH:MM:SS,mmm)");
    }
    Cue cue;
    cue.first_text = i + 2;
    size_t k = cue.first_text;
    while (k < lines.size() && !IsBlankLine(lines[k].text)) {
      if (k > cue.first_text) cue.segment.AddText(" ");
      AddWithInlineCodes(lines[k].text, InlineCodes::kSubtitle, &cue.segment);
      ++k;
    }
    cue.end_text = k;
    cues.push_back(std::move(cue));
    i = k;
  }
  if (cues.empty() && !IsBlankLine(body)) {
    return platform::Status::Failure("no subtitle cue found");
  }
  std::vector<const Segment*> segments;
  for (const Cue& cue : cues) segments.push_back(&cue.segment);
  platform::Result<std::vector<std::vector<Piece>>> translated =
      TranslateSegments(segments, translate);
  if (!translated.ok()) return translated.status();
  const std::vector<std::vector<Piece>> placed = *std::move(translated);

  std::string output = bom;
  std::map<size_t, size_t> cue_at;  // a cue's first text line, the cue
  for (size_t c = 0; c < cues.size(); ++c) cue_at[cues[c].first_text] = c;
  for (size_t l = 0; l < lines.size();) {
    const auto found = cue_at.find(l);
    std::string words;
    if (found != cue_at.end() && placed[found->second] != cues[found->second].segment.pieces()) {
      for (const Piece& piece : placed[found->second]) words += piece.text;
      // A cue's text never starts with a blank or is one: a blank line would end the cue.
      const size_t first = words.find_first_not_of(kBlanks);
      words = first == std::string::npos
                  ? std::string()
                  : words.substr(first, words.find_last_not_of(kBlanks) - first + 1);
    }
    if (!words.empty()) {
      const Cue& cue = cues[found->second];
      const size_t count = std::min<size_t>(2, cue.end_text - cue.first_text);
      const std::vector<std::string> cut = CutIntoLines(words, count);
      const std::string_view first_end = lines[cue.first_text].end;
      for (size_t c = 0; c < cut.size(); ++c) {
        output += cut[c];
        output += c + 1 == cut.size() ? lines[cue.end_text - 1].end
                                       : (first_end.empty() ? std::string_view("\n") : first_end);
      }
      l = cue.end_text;
      continue;
    }
    output += lines[l].text;
    output += lines[l].end;
    ++l;
  }
  return output;
}

}  // namespace documents
