// The unit every document format hands to the translation: the words of one paragraph, heading,
// cell, cue or message, with the inline markup inside them (bold, links, runs) taken out as
// marks and put back with the English words they wrapped.
//
// A reader fills a Segment in document order: words with AddText, markup with Open/Close (a
// pair that wraps words) or Standalone (a line break, an image, an entity). The engine sees only
// the words; each pair's own words are translated as well, so that the pair can be found
// again in the English of the whole. A pair whose English is not found there wraps the words
// at the same place in proportion, at word boundaries; pairs stay nested as they were, and no
// mark is ever dropped or changed. A segment whose English is its Spanish (a name, a number, an
// identity translation) comes back exactly as it was read.
#ifndef FRONTEND_DOCUMENTS_SEGMENT_H_
#define FRONTEND_DOCUMENTS_SEGMENT_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace documents {

// The translation of a list of texts (each one line of words, UTF-8) into as many English
// texts, in order, or a failure that says why in one line.
using Translator = std::function<platform::Result<std::vector<std::string>>(
    const std::vector<std::string>& spanish)>;

// One piece of a segment as read or as written back.
struct Piece {
  enum class Kind { kText, kOpen, kClose, kStandalone } kind = Kind::kText;
  std::string text;  // kText: the words; marks: what the reader stored (raw markup, a key)
  int mark = -1;     // marks: the index of the mark in the segment, in reading order
  bool operator==(const Piece&) const = default;
};

class Segment {
 public:
  void AddText(std::string_view text);
  void Open(std::string markup);
  // Closes the innermost open pair; without one it is kept as a standalone mark.
  void Close(std::string markup);
  void Standalone(std::string markup);

  // The words, marks left out, with runs of blanks and line ends as one space, trimmed: what
  // the engine is given. Empty for a segment without words.
  std::string Words() const;
  // The words inside each pair, as Words() gives them, in the order of the pairs' openings.
  std::vector<std::string> PairWords() const;
  bool empty() const { return pieces_.empty(); }
  const std::vector<Piece>& pieces() const { return pieces_; }

  // The pieces to write: the English `english` of Words() with the marks placed, given the
  // English of each of PairWords(). Blanks before the first word and after the last stay as
  // they were read. Pairs still open at the end are closed there.
  std::vector<Piece> Place(std::string_view english,
                           const std::vector<std::string>& pair_english) const;

 private:
  std::vector<Piece> pieces_;
  std::vector<int> open_;  // indexes in pieces_ of the pairs open while reading
};

// Translates every segment in one call of `translate` and gives the pieces to write for each,
// in order. Segments without a letter (numbers, punctuation) come back as read.
platform::Result<std::vector<std::vector<Piece>>> TranslateSegments(
    const std::vector<const Segment*>& segments, const Translator& translate);

// The identity, for tests and for showing what a reader takes as words.
platform::Result<std::vector<std::string>> IdentityTranslator(
    const std::vector<std::string>& spanish);

}  // namespace documents

#endif  // FRONTEND_DOCUMENTS_SEGMENT_H_
