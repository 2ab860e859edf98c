// The server's parts without a server: keys and their limits, HTML cut into text and markup,
// the checks on texts, and the marks of unknown words.
#include <chrono>

#include "frontend/serve/api.h"
#include "frontend/serve/keys.h"
#include "frontend/serve/markup.h"
#include "gtest/gtest.h"

namespace serve {
namespace {

TEST(ApiKeysTest, FileIsReadWithLimitsAndDictionaries) {
  const platform::Result<std::vector<ApiKey>> read =
      ParseApiKeys("# comment\n\nk1\n  k2 30\nk3 0 /srv/dict\n");
  ASSERT_TRUE(read.ok()) << read.status().message();
  const std::vector<ApiKey>& keys = *read;
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].key, "k1");
  EXPECT_EQ(keys[0].per_minute, 0);
  EXPECT_EQ(keys[0].line, 3);
  EXPECT_EQ(keys[1].per_minute, 30);
  EXPECT_FALSE(keys[1].user_dictionary);
  EXPECT_EQ(keys[2].user_dictionary, "/srv/dict");
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"k1 many\n", "line 1"},
      {"k1 -3\n", "line 1"},
      {"k1 5x\n", "line 1"},
      {"k1\nk2 1 d extra\n", "line 2"},
      {"k1\nk1 4\n", "line 2: the key of line 1 again"},
      {"# only a comment\n", "no key"},
  };
  for (const auto& c : bad) {
    const platform::Result<std::vector<ApiKey>> refused = ParseApiKeys(c.text);
    EXPECT_FALSE(refused.ok()) << c.text;
    const std::string& error = refused.status().message();
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
  }
}

TEST(ApiKeysTest, EachKeyHasItsOwnMinute) {
  const platform::Result<std::vector<ApiKey>> keys = ParseApiKeys("limited 2\nfree\n");
  ASSERT_TRUE(keys.ok());
  KeyRegistry registry(*keys);
  const auto start = std::chrono::steady_clock::now();
  const ApiKey* found = nullptr;
  using V = KeyRegistry::Verdict;
  EXPECT_EQ(registry.Admit("limited", &found, start), V::kAllowed);
  EXPECT_EQ(found->line, 1);
  EXPECT_EQ(registry.Admit("limited", &found, start + std::chrono::seconds(10)), V::kAllowed);
  EXPECT_EQ(registry.Admit("limited", &found, start + std::chrono::seconds(59)), V::kOverLimit);
  for (int k = 0; k < 100; ++k) {
    EXPECT_EQ(registry.Admit("free", &found, start), V::kAllowed);
  }
  // A minute after the first, one request is allowed again, and only one.
  EXPECT_EQ(registry.Admit("limited", &found, start + std::chrono::seconds(60)), V::kAllowed);
  EXPECT_EQ(registry.Admit("limited", &found, start + std::chrono::seconds(61)), V::kOverLimit);
  for (const char* unknown : {"", "limite", "limitedd", "LIMITED", "free "}) {
    EXPECT_EQ(registry.Admit(unknown, &found, start), V::kUnknownKey) << unknown;
    EXPECT_EQ(found, nullptr);
  }
}

TEST(MarkupTest, TextIsCutFromMarkupAndPutBack) {
  const std::string html =
      "<div title=\"a > b\">Hola &amp; adi&oacute;s<!-- no <b>tocar</b> --> <br/>"
      "<style>p{color:red}</style>  <em>casa</em>\n</div>";
  const std::vector<HtmlPiece> pieces = SplitHtml(html);
  std::vector<std::string> texts;
  for (const HtmlPiece& piece : pieces) {
    if (piece.is_text) {
      texts.push_back(piece.content);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Hola & adiós", "casa"}));
  EXPECT_EQ(JoinHtml(pieces, {"Hello & goodbye <now>\n", "house"}),
            "<div title=\"a > b\">Hello &amp; goodbye &lt;now&gt;<!-- no <b>tocar</b> --> <br/>"
            "<style>p{color:red}</style>  <em>house</em>\n</div>");
}

TEST(MarkupTest, ReferencesAndSpacing) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"&#241;&#xF1;&ntilde;&Ntilde;", "ñññÑ"},
      {"a &unknown; b", "a &unknown; b"},
      {"&#0; &#xD800; &#x110000;", "\uFFFD \uFFFD \uFFFD"},
      {"&amp", "&amp"},
  };
  for (const auto& c : cases) {
    const std::vector<HtmlPiece> pieces = SplitHtml(c.html);
    ASSERT_EQ(pieces.size(), 1u) << c.html;
    EXPECT_EQ(pieces[0].content, c.text) << c.html;
  }
  EXPECT_EQ(WithSpacingOf("  hola\n", "hello\n"), "  hello\n");
  EXPECT_EQ(WithSpacingOf("hola", "  hello  \n"), "hello");
  EXPECT_EQ(WithSpacingOf(" \n ", "x"), " \n x");
}

TEST(TextChecksTest, Utf8IsCheckedStrictly) {
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {"", true},
      {"añó ¿qué? €", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xC3", false},              // cut short
      {"\xC0\xAF", false},          // overlong "/"
      {"\xE0\x80\xAF", false},      // overlong in three
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},
      {"a\xFF", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
  }
  EXPECT_EQ(CountCharacters("añó€\xF0\x9F\x98\x80"), 5u);
}

TEST(TextChecksTest, UnknownWordsAreMarkedOrUnbracketed) {
  const struct {
    const char* english;
    const char* marked;
    const char* plain;
  } cases[] = {
      {"The dog eats [xqzwv.]", "The dog eats *xqzwv.", "The dog eats xqzwv."},
      {"[abc] and [def]", "*abc and *def", "abc and def"},
      {"a[1] [two words]", "a[1] [two words]", "a[1] [two words]"},
      {"[open", "[open", "[open"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkUnknownWords(c.english, true), c.marked);
    EXPECT_EQ(MarkUnknownWords(c.english, false), c.plain);
  }
}

TEST(TextChecksTest, SpanishIsToldFromEnglish) {
  EXPECT_TRUE(LooksSpanish(SpanishConfidence("¿Dónde está el perro de mi hermano?")));
  EXPECT_TRUE(LooksSpanish(SpanishConfidence("Tengo dos libros.")));
  EXPECT_FALSE(LooksSpanish(SpanishConfidence("Where is the dog of my brother?")));
  EXPECT_FALSE(LooksSpanish(SpanishConfidence("")));
  EXPECT_FALSE(LooksSpanish(SpanishConfidence("12345 !!!")));
}

}  // namespace
}  // namespace serve
