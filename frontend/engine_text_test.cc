#include "frontend/engine_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace frontend {
namespace {

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) {
        words.push_back(word);
      }
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) {
    words.push_back(word);
  }
  return words;
}

std::string SingleBlanks(std::string_view text) {
  std::string out;
  for (const std::string& word : Words(text)) {
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

std::string Repeat(std::string_view text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

// Texts the engine must read whole, or must never see, and that must come back as they were.
std::vector<std::pair<const char*, std::string>> HardTexts() {
  return {
      {"prose", "El hombre vino (Parlamento israelí) y dijo «modificación exhaustiva»."},
      {"a paragraph of 100 000 characters",
       Repeat("La casa de la pradera es muy grande y tiene un jardín, ", 1800)},
      {"one sentence without an end", Repeat("y el libro ", 1000)},
      {"no spaces at all", Repeat("abcdefghij", 10000)},
      {"only punctuation", "!!! ... ¿? --- *** ,,, ;;; ((( ))) «» \"\" ''"},
      {"a long run of punctuation", Repeat(".", 5000)},
      {"fractions, dashes, typographic quotes", "29¾ kilos — y – ‘sí’ „no“ ‹a› ½"},
      {"symbols and emoji", "€5 → 😀👍🏽 ✓ ™ © ∞ 👨‍👩‍👧"},
      {"other alphabets", "Ελληνικά Русский 東京タワー 한국어 ไทย"},
      {"right to left", "שלום עולם مرحبا بالعالم"},
      {"letters the code page lacks", "Łódź Ørsted Ångström ĳ"},
      {"invisible characters",
       "pala\xE2\x80\x8B"
       "bra \xE2\x80\x8Dx \xC2\xAD y \xEF\xBB\xBF z \xE2\x80\x8E"},
      {"no UTF-8", "caf\xE9 \xFF\xFE ok \xC3"},
      {"addresses", "Ver https://ejemplo.es/a?b=c&d=e, o escribir a ana@ejemplo.es."},
      {"the placeholder itself", "zqaxkbq ZQAXKCQ (zqaxkdq) [zqaxkfq]"},
      // Found by the fuzz target: the text's own brackets around a kept text.
      {"brackets around kept texts", "[😀] [Łódź]. a[€]b"},
  };
}

// The engine reads every line whole: lines of at most kEngineLineBytes in code page 437 (so a
// line and its CR LF fit the engine's read), nothing it would replace, and no word longer than
// kLongestWord.
TEST(PrepareSegment, GivesTheEngineLinesItReadsWhole) {
  for (const auto& [name, text] : HardTexts()) {
    SCOPED_TRACE(name);
    const EngineSegment prepared = PrepareSegment(text);
    int replaced = 0;
    const std::string cp437 = platform::codepage::Utf8ToCp437(prepared.text, &replaced);
    EXPECT_EQ(replaced, 0);
    size_t line_start = 0;
    for (size_t i = 0; i <= cp437.size(); ++i) {
      if (i == cp437.size() || cp437[i] == '\n') {
        EXPECT_LE(i - line_start, kEngineLineBytes);
        line_start = i + 1;
      }
    }
    for (const std::string& word : Words(prepared.text)) {
      EXPECT_LE(word.size(), kLongestWord) << word;
    }
  }
}

// With an engine that gives its text back as it got it, each text comes back whole (its runs
// of blanks as single ones): nothing the front end set aside is lost, moved or changed.
TEST(FinishSegment, GivesBackWhatTheEngineDidNotChange) {
  for (const auto& [name, text] : HardTexts()) {
    SCOPED_TRACE(name);
    const EngineSegment prepared = PrepareSegment(text);
    EXPECT_EQ(FinishSegment(prepared.text, prepared, Alternatives::kAll), SingleBlanks(text));
  }
}

// A sentence longer than the engine holds is ended where a comma allows, with two blanks (the
// engine's sentence end, which it does not write), and never inside a line.
TEST(PrepareSegment, EndsSentencesTheEngineCouldNotHold) {
  const std::string text = Repeat("el libro y la casa, ", 200) + "fin.";
  const EngineSegment prepared = PrepareSegment(text);
  size_t count = 0;
  size_t words = 0;
  for (const std::string& sentence : [&] {
         std::vector<std::string> sentences;
         size_t from = 0;
         for (size_t at; (at = prepared.text.find("  ", from)) != std::string::npos;
              from = at + 2) {
           sentences.push_back(prepared.text.substr(from, at - from));
         }
         sentences.push_back(prepared.text.substr(from));
         return sentences;
       }()) {
    ++count;
    EXPECT_TRUE(sentence.ends_with(",") || sentence.ends_with("fin.")) << sentence.substr(0, 40);
    EXPECT_LE(Words(sentence).size(), static_cast<size_t>(kSentenceWords));
    words += Words(sentence).size();
  }
  EXPECT_GT(count, 1u);
  EXPECT_EQ(words, Words(text).size());
}

// What engines do to words they do not know and to the blanks of reordered words.
TEST(FinishSegment, UndoesWhatTheEngineDoesAroundKeptTextsAndMarks) {
  struct Case {
    const char* spanish;
    // The engine's English, with {0} {1} ... for the placeholders it was given.
    const char* engine;
    const char* expected;
  };
  const Case kCases[] = {
      // Reordered words took their blanks with them; the marks get theirs back as written.
      {"(Parlamento israelí)", "( israeli Parliament)", "(israeli Parliament)"},
      {"un «cambio total»", "a \" total change\"", "a «total change»"},
      {"un “cambio total” y ( dos )", "a \" total change\" and ( two )",
       "a “total change” and ( two )"},
      // An unknown word in brackets, capitalised, in capitals; glued where it was glued.
      {"29¾ libros", "29 [{0}] books", "29¾ books"},
      {"Łódź es", "[{0}] is", "Łódź is"},
      {"VIVA ΛΟΓΟΣ", "LONG LIVE {0}", "LONG LIVE ΛΟΓΟΣ"},
      {"casa—dijo", "house [{0}] said", "house—said"},
      {"hola 😀.", "hello [{0}].", "hello 😀."},
      {"[😀] y [Łódź].", "[ [{0}] ] and [ [{1}] ].", "[😀] and [Łódź]."},
      // A capital the code page lacks at the start: the English starts with a capital.
      {"Árbol grande.", "big tree.", "Big tree."},
      {"Último día.", "last day.", "Last day."},
      {"ÁRBOL GRANDE", "{0} BIG", "ÁRBOL BIG"},
      // One reading per group of alternatives, as for the whole text.
      {"él dijo", "he/she/it/you said", "he said"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.spanish);
    const EngineSegment prepared = PrepareSegment(c.spanish);
    // The placeholders as the engine writes them: {n} is the n-th word that is none of ours.
    std::vector<std::string> placeholders;
    for (const std::string& word : Words(prepared.text)) {
      std::string lower;
      for (char ch : word) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      }
      if (lower.find("zqaxk") != std::string::npos) {
        const size_t start = lower.find("zqaxk");
        placeholders.push_back(word.substr(start, lower.find('q', start + 5) - start + 1));
      }
    }
    std::string engine = c.engine;
    for (size_t n = 0; n < placeholders.size(); ++n) {
      const std::string slot = "{" + std::to_string(n) + "}";
      if (const size_t at = engine.find(slot); at != std::string::npos) {
        engine.replace(at, slot.size(), placeholders[n]);
      }
    }
    EXPECT_EQ(FinishSegment(engine, prepared, Alternatives::kFirst), c.expected);
  }
}

// An accent written as a combining mark is read with its letter, as the dictionary spells it;
// a soft hyphen inside a word does not cut it.
TEST(PrepareSegment, ReadsCombiningAccentsWithTheirLetters) {
  EXPECT_EQ(PrepareSegment("cafe\xCC\x81 nin\xCC\x83o").text, "café niño");
  EXPECT_EQ(PrepareSegment("pala\xC2\xAD" "bra can\xC2\xAD" "ción").text, "palabra canción");
  const EngineSegment other = PrepareSegment("x\xCC\x81");  // no such letter: kept
  EXPECT_EQ(FinishSegment(other.text, other, Alternatives::kAll), "x\xCC\x81");
}

// Spaces that only forbid a line break between two words are the blank between them.
TEST(PrepareSegment, ReadsNoBreakSpacesAsBlanks) {
  EXPECT_EQ(PrepareSegment("70\xC2\xA0países, 5\xE2\x80\xAF%, 1\xE2\x80\x87" "000").text,
            "70 países, 5 %, 1 000");
  // Other characters of that block stay what they were.
  const EngineSegment dash = PrepareSegment("a\xE2\x80\x94" "b");
  EXPECT_EQ(FinishSegment(dash.text, dash, Alternatives::kAll), "a\xE2\x80\x94" "b");
}

TEST(TargetParagraphs, FindsOneParagraphPerSourceParagraph) {
  EXPECT_EQ(TargetParagraphs("One.  Two\nthree.\n\n\n\nFour.\n\n"),
            (std::vector<std::string>{"One.  Two\nthree.", "", "Four."}));
  EXPECT_EQ(TargetParagraphs(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace frontend
