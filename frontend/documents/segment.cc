#include "frontend/documents/segment.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <functional>
#include <map>

namespace documents {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsWordEndPunctuation(char c) {
  return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')';
}

// `raw` with runs of blanks as one space and no blank at either end; `map[i]` is where raw
// byte i (or the end, i == raw.size()) falls in the result.
std::string Normalize(std::string_view raw, std::vector<size_t>* map) {
  std::string out;
  if (map != nullptr) {
    map->assign(raw.size() + 1, 0);
  }
  bool pending_blank = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (map != nullptr) {
      (*map)[i] = out.size() + (pending_blank ? 1 : 0);
    }
    if (IsBlank(raw[i])) {
      pending_blank = !out.empty();
      if (map != nullptr) {
        (*map)[i] = out.size();
      }
      continue;
    }
    if (pending_blank) {
      out += ' ';
      pending_blank = false;
    }
    out += raw[i];
  }
  if (map != nullptr) {
    (*map)[raw.size()] = out.size();
    for (size_t& position : *map) {
      position = std::min(position, out.size());
    }
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) {
    ++begin;
  }
  while (end > begin && IsBlank(text[end - 1])) {
    --end;
  }
  return std::string(text.substr(begin, end - begin));
}

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// A node of the marks' nesting: a pair (with children) or a mark without words (a standalone
// mark, or a pair that ended empty).
struct Node {
  int open = -1;   // index in pieces of the opening (or the only) mark
  int close = -1;  // index of the closing mark; -1 for a unit
  size_t spanish_begin = 0, spanish_end = 0;  // in Words()
  size_t begin = 0, end = 0;                  // in the English core, placed
  int pair = -1;                              // index among PairWords()
  size_t raw_begin = 0;                       // where the mark was read in the raw text
  bool spaced = false;  // a unit read between blanks, which keeps a blank after it
  bool eats_blank = false;  // a unit read in place of a blank (a line break), which takes one
  bool found = false;   // a pair whose English words were found
  size_t found_begin = 0, found_end = 0;
  std::vector<int> children;
};

// Numbers, dates and punctuation alone are written the same in English: a text without a
// letter is not worth a place in the engine's run (where it might come back empty).
bool HasLetter(std::string_view text) {
  for (const char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
      return true;
    }
  }
  return false;
}

}  // namespace

void Segment::AddText(std::string_view text) {
  if (text.empty()) {
    return;
  }
  if (!pieces_.empty() && pieces_.back().kind == Piece::Kind::kText) {
    pieces_.back().text += text;
    return;
  }
  pieces_.push_back({Piece::Kind::kText, std::string(text), -1});
}

void Segment::Open(std::string markup) {
  const int mark = static_cast<int>(pieces_.size());
  open_.push_back(mark);
  pieces_.push_back({Piece::Kind::kOpen, std::move(markup), mark});
}

void Segment::Close(std::string markup) {
  const int mark = static_cast<int>(pieces_.size());
  if (open_.empty()) {
    pieces_.push_back({Piece::Kind::kStandalone, std::move(markup), mark});
    return;
  }
  open_.pop_back();
  pieces_.push_back({Piece::Kind::kClose, std::move(markup), mark});
}

void Segment::Standalone(std::string markup) {
  const int mark = static_cast<int>(pieces_.size());
  pieces_.push_back({Piece::Kind::kStandalone, std::move(markup), mark});
}

std::string Segment::Words() const {
  std::string raw;
  for (const Piece& piece : pieces_) {
    if (piece.kind == Piece::Kind::kText) {
      raw += piece.text;
    }
  }
  return Normalize(raw, nullptr);
}

std::vector<std::string> Segment::PairWords() const {
  std::vector<std::string> words;
  std::vector<std::pair<size_t, std::string>> open;  // index in `words`, raw text so far
  for (const Piece& piece : pieces_) {
    switch (piece.kind) {
      case Piece::Kind::kText:
        for (auto& [index, raw] : open) {
          raw += piece.text;
        }
        break;
      case Piece::Kind::kOpen:
        open.emplace_back(words.size(), std::string());
        words.emplace_back();
        break;
      case Piece::Kind::kClose:
        if (!open.empty()) {
          words[open.back().first] = Normalize(open.back().second, nullptr);
          open.pop_back();
        }
        break;
      case Piece::Kind::kStandalone:
        break;
    }
  }
  for (auto& [index, raw] : open) {
    words[index] = Normalize(raw, nullptr);
  }
  return words;
}

std::vector<Piece> Segment::Place(std::string_view english,
                                  const std::vector<std::string>& pair_english) const {
  if (english == Words() && pair_english == PairWords()) {
    return pieces_;
  }
  // The raw text, where each mark stands in it, and the blanks around the words.
  std::string raw;
  std::vector<size_t> raw_position(pieces_.size(), 0);
  for (size_t i = 0; i < pieces_.size(); ++i) {
    raw_position[i] = raw.size();
    if (pieces_[i].kind == Piece::Kind::kText) {
      raw += pieces_[i].text;
    }
  }
  std::vector<size_t> map;
  const std::string spanish = Normalize(raw, &map);
  size_t lead = 0;
  while (lead < raw.size() && IsBlank(raw[lead])) {
    ++lead;
  }
  size_t trail = raw.size();
  while (trail > lead && IsBlank(raw[trail - 1])) {
    --trail;
  }
  const std::string core = Trimmed(english);
  const size_t n = spanish.size();
  const size_t m = core.size();

  // The nesting as read; an opening never closed is a unit of its own.
  std::vector<Node> nodes(1);  // nodes[0]: the whole text
  nodes[0].spanish_end = n;
  nodes[0].end = m;
  std::vector<int> stack = {0};
  int pairs_seen = 0;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    if (piece.kind == Piece::Kind::kText) {
      continue;
    }
    if (piece.kind == Piece::Kind::kClose) {
      if (stack.size() > 1) {
        Node& node = nodes[stack.back()];
        node.close = static_cast<int>(i);
        node.spanish_end = map[raw_position[i]];
        stack.pop_back();
      }
      continue;
    }
    Node node;
    node.open = static_cast<int>(i);
    node.spanish_begin = node.spanish_end = map[raw_position[i]];
    node.raw_begin = raw_position[i];
    node.spaced = piece.kind == Piece::Kind::kStandalone && raw_position[i] > 0 &&
                  raw_position[i] < raw.size() && IsBlank(raw[raw_position[i] - 1]) &&
                  IsBlank(raw[raw_position[i]]);
    node.eats_blank = raw_position[i] > 0 && raw_position[i] < raw.size() &&
                      !IsBlank(raw[raw_position[i] - 1]) && IsBlank(raw[raw_position[i]]);
    if (piece.kind == Piece::Kind::kOpen) {
      node.pair = pairs_seen++;
    }
    const int index = static_cast<int>(nodes.size());
    nodes[stack.back()].children.push_back(index);
    nodes.push_back(node);
    if (piece.kind == Piece::Kind::kOpen) {
      stack.push_back(index);
    }
  }

  auto proportional = [&](size_t spanish_position) {
    return n == 0 ? m : spanish_position * m / n;
  };
  auto word_start = [&](size_t p) {
    p = std::min(p, m);
    if (p < m && IsBlank(core[p])) {
      while (p < m && IsBlank(core[p])) ++p;
      return p;
    }
    while (p > 0 && !IsBlank(core[p - 1])) --p;
    return p;
  };
  auto word_end = [&](size_t p) {
    p = std::min(p, m);
    if (p > 0 && IsBlank(core[p - 1])) {
      while (p > 0 && IsBlank(core[p - 1])) --p;
      return p;
    }
    while (p < m && !IsBlank(core[p])) ++p;
    return p;
  };
  auto nearest_boundary = [&](size_t p) {
    p = std::min(p, m);
    if (p == 0 || p == m || IsBlank(core[p]) || IsBlank(core[p - 1])) return p;
    size_t before = p, after = p;
    while (before > 0 && !IsBlank(core[before - 1])) --before;
    while (after < m && !IsBlank(core[after])) ++after;
    return p - before <= after - p ? before : after;
  };
  auto find_words = [&](std::string_view words, size_t near, size_t* at) {
    bool found = false;
    size_t best = 0;
    for (size_t p = 0; words.size() <= m && p + words.size() <= m; ++p) {
      if ((p > 0 && !IsBlank(core[p - 1])) ||
          (p + words.size() < m && std::isalnum(static_cast<unsigned char>(core[p + words.size()])))) {
        continue;
      }
      bool same = true;
      for (size_t k = 0; same && k < words.size(); ++k) {
        same = SameLetter(core[p + k], words[k]);
      }
      const auto distance = [&](size_t x) { return x > near ? x - near : near - x; };
      if (same && (!found || distance(p) < distance(best))) {
        best = p;
        found = true;
      }
    }
    *at = best;
    return found;
  };

  auto pair_words = [&](const Node& node) {
    std::string words = node.pair >= 0 && node.pair < static_cast<int>(pair_english.size())
                            ? Trimmed(pair_english[node.pair])
                            : std::string();
    while (!words.empty() && IsWordEndPunctuation(words.back())) words.pop_back();
    return words;
  };
  for (Node& node : nodes) {
    const std::string words = pair_words(node);
    size_t at = 0;
    if (node.close >= 0 && !words.empty() && find_words(words, proportional(node.spanish_begin), &at)) {
      node.found = true;
      node.found_begin = at;
      node.found_end = at + words.size();
      // A pair that held its sentence's full stop keeps it.
      const std::string whole = node.pair >= 0 && node.pair < static_cast<int>(pair_english.size())
                                    ? Trimmed(pair_english[node.pair]) : std::string();
      const std::string_view tail = std::string_view(whole).substr(words.size());
      if (!tail.empty() && std::string_view(core).substr(node.found_end, tail.size()) == tail) {
        node.found_end += tail.size();
      }
    }
  }
  // The English a pair must hold: its own words, else those of the pairs inside it.
  std::function<bool(int, size_t*, size_t*)> found_inside = [&](int index, size_t* begin,
                                                                size_t* end) {
    bool any = false;
    for (int child : nodes[index].children) {
      const Node& node = nodes[child];
      if (node.found) {
        *begin = any ? std::min(*begin, node.found_begin) : node.found_begin;
        *end = any ? std::max(*end, node.found_end) : node.found_end;
        any = true;
      } else if (size_t b = 0, e = 0; found_inside(child, &b, &e)) {
        *begin = any ? std::min(*begin, b) : b;
        *end = any ? std::max(*end, e) : e;
        any = true;
      }
    }
    return any;
  };

  // Place every node inside its parent, after the sibling before it, parents first.
  std::vector<int> order = {0};
  for (size_t k = 0; k < order.size(); ++k) {
    const Node parent = nodes[order[k]];
    size_t floor = parent.begin;
    for (int child_index : parent.children) {
      Node& child = nodes[child_index];
      size_t begin = 0, end = 0;
      // A mark without words (a line break, an image, an empty pair) goes between two words.
      if (child.close < 0 || child.spanish_end == child.spanish_begin) {
        begin = end = child.spanish_begin >= n ? m
                      : child.spanish_begin == 0 ? 0
                                                 : nearest_boundary(proportional(child.spanish_begin));
      } else {
        const std::string words = pair_words(child);
        if (child.found && child.found_begin >= floor && child.found_end <= parent.end) {
          begin = child.found_begin;
          end = child.found_end;
        } else {
          begin = word_start(proportional(child.spanish_begin));
          end = word_end(proportional(child.spanish_end));
          if (child.spanish_end > child.spanish_begin && end <= begin) {
            end = word_end(begin + 1);
          }
          while (end > begin + 1 && IsWordEndPunctuation(core[end - 1]) &&
                 child.spanish_end < n) {
            --end;
          }
          if (size_t b = 0, e = 0; found_inside(child_index, &b, &e)) {
            begin = std::min(begin, b);
            end = std::max(end, e);
          }
        }
      }
      if (child.spaced && begin > 0 && begin < m && !IsBlank(core[begin - 1]) && IsBlank(core[begin])) {
        ++begin;
        end = begin;
      }
      if (child.eats_blank && begin == end && begin > floor) {
        if (begin < m && !IsBlank(core[begin]) && IsBlank(core[begin - 1])) --begin;
        end = begin < m && IsBlank(core[begin]) ? begin + 1 : begin;
        // The English starts or ends with it in place of the blank it took.
        if (end > parent.end) end = begin;
      }
      begin = std::clamp(begin, floor, parent.end);
      end = std::clamp(end, begin, parent.end);
      child.begin = begin;
      child.end = end;
      floor = end;
      order.push_back(child_index);
    }
  }

  // Written out: the blanks read before the words, the English with its marks, the blanks after.
  std::vector<Piece> out;
  auto text = [&](std::string_view words) {
    if (words.empty()) return;
    if (!out.empty() && out.back().kind == Piece::Kind::kText) {
      out.back().text += words;
    } else {
      out.push_back({Piece::Kind::kText, std::string(words), -1});
    }
  };
  bool lead_written = false;
  std::function<void(int)> emit = [&](int index) {
    const Node& node = nodes[index];
    if (node.open >= 0) {
      Piece open = pieces_[node.open];
      if (node.close < 0 && open.kind == Piece::Kind::kOpen) {
        open.kind = Piece::Kind::kStandalone;
      }
      out.push_back(open);
    }
    if (index != 0 && node.close < 0) {
      return;  // a unit holds no words (the blank it took, if any, is gone)
    }
    size_t cursor = node.begin;
    for (int child_index : node.children) {
      // Marks read before the first word keep their place among the blanks before it.
      if (!lead_written && nodes[child_index].raw_begin >= lead) {
        text(std::string_view(raw).substr(0, lead));
        lead_written = true;
      }
      text(std::string_view(core).substr(cursor, nodes[child_index].begin - cursor));
      emit(child_index);
      cursor = nodes[child_index].end;
      if (nodes[child_index].spaced && nodes[child_index].close < 0 && cursor < m &&
          !IsBlank(core[cursor])) {
        text(" ");
      }
    }
    if (!lead_written) {
      text(std::string_view(raw).substr(0, lead));
      lead_written = true;
    }
    text(std::string_view(core).substr(cursor, node.end - cursor));
    if (node.close >= 0) {
      out.push_back(pieces_[node.close]);
    }
  };
  emit(0);
  text(std::string_view(raw).substr(trail));
  return out;
}

platform::Result<std::vector<std::vector<Piece>>> TranslateSegments(
    const std::vector<const Segment*>& segments, const Translator& translate) {
  // Each different text is translated once: a run that is its paragraph's only one, a heading
  // repeated on every page. `text_of[s]` lists where segment s's texts are in `spanish`: its
  // words, then its pairs' (npos: a pair without a letter, which stays as it is).
  std::vector<std::string> spanish;
  std::map<std::string, size_t> index_of;
  std::vector<std::vector<size_t>> text_of(segments.size());
  std::vector<std::vector<std::string>> pair_words(segments.size());
  auto add = [&](std::string text) {
    if (!HasLetter(text)) return std::string::npos;
    const auto [it, added] = index_of.emplace(std::move(text), spanish.size());
    if (added) spanish.push_back(it->first);
    return it->second;
  };
  for (size_t s = 0; s < segments.size(); ++s) {
    const size_t words = add(segments[s]->Words());
    if (words == std::string::npos) continue;
    text_of[s].push_back(words);
    pair_words[s] = segments[s]->PairWords();
    for (const std::string& pair : pair_words[s]) text_of[s].push_back(add(pair));
  }
  std::vector<std::string> english;
  if (!spanish.empty()) {
    platform::Result<std::vector<std::string>> translated = translate(spanish);
    if (!translated.ok()) {
      return translated.status();
    }
    english = *std::move(translated);
    if (english.size() != spanish.size()) {
      return platform::Status::Failure("the translation gave " + std::to_string(english.size()) +
                                       " texts for " + std::to_string(spanish.size()));
    }
  }
  std::vector<std::vector<Piece>> placed;
  for (size_t s = 0; s < segments.size(); ++s) {
    const Segment& segment = *segments[s];
    if (text_of[s].empty()) {
      placed.push_back(segment.pieces());
      continue;
    }
    std::vector<std::string> pair_english;
    for (size_t k = 1; k < text_of[s].size(); ++k) {
      pair_english.push_back(text_of[s][k] == std::string::npos ? pair_words[s][k - 1]
                                                                : english[text_of[s][k]]);
    }
    placed.push_back(segment.Place(english[text_of[s][0]], pair_english));
  }
  return placed;
}

platform::Result<std::vector<std::string>> IdentityTranslator(
    const std::vector<std::string>& spanish) {
  return spanish;
}

}  // namespace documents
