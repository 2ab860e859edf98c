// The text of one segment as the engine can read it whole, and its English given back what the
// engine never saw.
//
// The engine reads lines of at most 255 bytes in code page 437, cuts a longer line into pieces
// (a word at the cut becomes two), holds at most 256 words in a sentence, and moves the blank
// of a reordered word with it ("(Parlamento israelí)" gave "( israeliParliament)"). So the front
// end gives it every segment as single-blank text in lines that end between two words, cuts a
// sentence too long for the engine where a comma allows (with two blanks, the engine's own
// sentence end, which writes nothing), sets a blank after every opening bracket or quote mark
// glued to its word and takes it out again in the English.
//
// What the engine cannot hold goes round it: a run of characters that code page 437 lacks
// (fractions, dashes, typographic quotes other than « » “ ”, symbols, other alphabets,
// invisible characters, bytes that are no UTF-8), a word with a letter the code page lacks, a
// word too long for a line, an address (URL, e-mail) becomes a placeholder word that no
// dictionary knows; the engine copies it, and the English gets the original back in its place,
// glued to what it was glued to.
#ifndef FRONTEND_ENGINE_TEXT_H_
#define FRONTEND_ENGINE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/options.h"

namespace frontend {

// The longest line the front end writes into the engine's source, in bytes before its CR LF
// (a line and its CR LF must fit the engine's 255-byte read).
inline constexpr size_t kEngineLineBytes = 240;
// The most words (and marks) a sentence is given before it is ended at a comma or a blank.
inline constexpr int kSentenceWords = 150;
// A word longer than this is not read by the engine but kept as written.
inline constexpr size_t kLongestWord = 64;

struct EngineSegment {
  std::string text;                      // UTF-8 for the engine's source: lines joined by LF
  std::vector<std::string> kept;         // what placeholder n stands for
  std::vector<uint8_t> kept_glue;        // kGlueBefore | kGlueAfter for placeholder n
  std::vector<bool> paren_glued;         // every "(" in `text`: glued to the next word
  std::vector<bool> quote_glued;         // every quote mark in `text`: opening and glued
  std::vector<std::string> quote_marks;  // the quote marks as written (RestoreQuotes)
  bool capitalise_first = false;         // the first word was lower-cased for the engine
};

inline constexpr uint8_t kGlueBefore = 1;
inline constexpr uint8_t kGlueAfter = 2;

// `segment` (UTF-8, any length) made readable for the engine.
EngineSegment PrepareSegment(std::string_view segment);

// The reader's English of a segment from the engine's paragraph for it: on one line with
// single blanks, one reading per group of alternatives unless `alternatives` is kAll, the
// quote marks, the spacing of brackets and quotes and every kept text restored.
std::string FinishSegment(std::string_view engine_paragraph, const EngineSegment& prepared,
                          Alternatives alternatives);

// The paragraphs of the engine's target (as TargetToUtf8 gives it, LF line ends), in order:
// each ends with an empty line; a paragraph with no words is an empty line of its own.
std::vector<std::string> TargetParagraphs(std::string_view target);

}  // namespace frontend

#endif  // FRONTEND_ENGINE_TEXT_H_
