#include "frontend/documents/documents.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/documents/segment.h"

namespace documents {
namespace {

// A translator with a fixed phrase book: what it lacks it gives back unchanged, as the engine
// does with names. Reordering entries ("mundo bonito" -> "beautiful world") show the marks
// following their words.
const std::map<std::string, std::string> kPhrases = {
    {"Hola mundo.", "Hello world."},
    {"Hola mundo bonito.", "Hello beautiful world."},
    {"mundo", "world"},
    {"bonito", "beautiful"},
    {"Hola", "Hello"},
    {"Un enlace", "A link"},
    {"Una foto", "A photo"},
    {"Mi página", "My page"},
    {"Tengo dos libros.", "I have two books."},
    {"Dos perros grandes", "Two big dogs"},
    {"Buenos días, señor.", "Good morning, sir."},
    {"Abrir ahora", "Open now"},
    {"Un archivo", "One file"},
    {"archivos", "files"},
    {"El perro come.", "The dog eats."},
    {"Fin", "End"},
    {"Canción del niño.", "The child's canción."},
};

platform::Result<std::vector<std::string>> PhraseBook(const std::vector<std::string>& spanish) {
  std::vector<std::string> english;
  for (const std::string& text : spanish) {
    const auto found = kPhrases.find(text);
    english.push_back(found == kPhrases.end() ? text : found->second);
  }
  return english;
}

std::string Translated(Format format, const std::string& input) {
  const platform::Result<std::string> output = TranslateDocument(format, input, PhraseBook);
  EXPECT_TRUE(output.ok()) << output.status().message();
  return output.ok() ? *output : std::string();
}

struct Case {
  const char* what;
  Format format;
  std::string input;
  std::string expected;
};

TEST(DocumentsTest, EachFormatTranslatesItsWordsAndKeepsItsMarkup) {
  const std::vector<Case> cases = {
      {"html: inline tag follows its word when the words move", Format::kHtml,
       "<p>Hola <b>mundo</b> bonito.</p>", "<p>Hello beautiful <b>world</b>.</p>"},
      {"html: entities, comments and attributes outside the words kept", Format::kHtml,
       "<!DOCTYPE html>\n<html lang=\"es\"><head><title>Mi p&aacute;gina</title></head>"
       "<body><!-- x --><p class='a'>Hola mundo.</p></body></html>",
       "<!DOCTYPE html>\n<html lang=\"en\"><head><title>My page</title></head>"
       "<body><!-- x --><p class='a'>Hello world.</p></body></html>"},
      {"html: read attributes translated, script/code/translate=no left alone", Format::kHtml,
       "<p><a href=\"mundo\" title=\"Un enlace\">Hola</a><img alt='Una foto' src=x></p>"
       "<script>var s = 'Hola';</script><code>Hola</code><p translate=\"no\">Hola</p>",
       "<p><a href=\"mundo\" title=\"A link\">Hello</a><img alt='A photo' src=x></p>"
       "<script>var s = 'Hola';</script><code>Hola</code><p translate=\"no\">Hola</p>"},
      {"html: a button's value is read, a field's is data", Format::kHtml,
       "<form><input type=\"submit\" value=\"Fin\"><input name=f value=\"Fin\" "
       "aria-label='Hola'></form>",
       "<form><input type=\"submit\" value=\"End\"><input name=f value=\"Fin\" "
       "aria-label='Hello'></form>"},
      {"html: a Latin-1 document stays Latin-1, what it lacks as references", Format::kHtml,
       "<meta charset=\"iso-8859-1\"><p title=\"Fin\">Canci\xF3n del ni\xF1o.</p>",
       "<meta charset=\"iso-8859-1\"><p title=\"End\">The child's canci&#243;n.</p>"},
      {"html: English characters that need it escaped", Format::kHtml,
       "<p>Fin</p><p>Dos perros grandes</p>", "<p>End</p><p>Two big dogs</p>"},
      {"markdown: emphasis and link target kept, code left alone", Format::kMarkdown,
       "# Hola\n\nHola *mundo* bonito.\n\n[Un enlace](http://ejemplo.es/mundo)\n\n    Hola\n\n`Hola`\n",
       "# Hello\n\nHello beautiful *world*.\n\n[A link](http://ejemplo.es/mundo)\n\n    Hola\n\n`Hola`\n"},
      {"markdown: a hard line break parts the words it stands between", Format::kMarkdown,
       "Dos perros\\\ngrandes\n", "Two big\\\ndogs\n"},
      {"markdown: front matter and lists", Format::kMarkdown,
       "---\ntitle: Hola\n---\n- Fin\n- Tengo dos libros.\n",
       "---\ntitle: Hola\n---\n- End\n- I have two books.\n"},
      {"subrip: numbers and times kept, two lines stay two", Format::kSubRip,
       "1\r\n00:00:01,000 --> 00:00:02,500\r\nBuenos días,\r\nseñor.\r\n\r\n"
       "2\r\n00:00:03,000 --> 00:00:04,000 X1:10\r\n<i>Fin</i>\r\n",
       "1\r\n00:00:01,000 --> 00:00:02,500\r\nGood morning,\r\nsir.\r\n\r\n"
       "2\r\n00:00:03,000 --> 00:00:04,000 X1:10\r\n<i>End</i>\r\n"},
      {"po: empty msgstr filled and fuzzy, translated and header kept", Format::kPo,
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
       "#: a.c:1\n#, c-format\nmsgid \"Abrir %s ahora\"\nmsgstr \"\"\n\n"
       "msgid \"Fin\"\nmsgstr \"Ende\"\n\n"
       "msgid \"Un archivo\"\nmsgid_plural \"%d archivos\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
       "#: a.c:1\n#, c-format, fuzzy\nmsgid \"Abrir %s ahora\"\nmsgstr \"Open %s now\"\n\n"
       "msgid \"Fin\"\nmsgstr \"Ende\"\n\n"
       "#, fuzzy\nmsgid \"Un archivo\"\nmsgid_plural \"%d archivos\"\nmsgstr[0] \"One file\"\n"
       "msgstr[1] \"%d files\"\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Translated(c.format, c.input), c.expected) << c.what;
  }
}

TEST(DocumentsTest, IdentityGivesEveryTextFormatBackByteForByte) {
  const std::vector<std::pair<Format, std::string>> documents = {
      {Format::kHtml,
       "<!DOCTYPE html>\n<HTML lang=es><head><meta charset=utf-8><title>Mi p&aacute;gina</title>"
       "<style>p{}</style></head>\n<body>\n<p>Hola <b>mundo<i> bonito</b> ya</i>.<br/>Otra &amp; "
       "l&iacute;nea\n  partida</p><ul><li>Uno<li>Dos</ul><table><tr><td>a<td>b</table>"
       "<!-- fin --></body></html>\n"},
      {Format::kHtml, "<p>sin cerrar <b>nada"},
      {Format::kHtml, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                      "<body><p>Canci\xF3n<br/>del <em>ni\xF1o</em></p></body></html>"},
      {Format::kMarkdown,
       "# T&iacute;tulo\n\n> Cita *con* salto\n> de l\\*nea\n\n| a | b |\n|---|---|\n| uno | dos |\n\n"
       "1. Uno\n2. **Dos** [enlace](x \"t\")\n\n<div>html</div>\n"},
      {Format::kSubRip, "\xEF\xBB\xBF" "1\n00:00:01,000 --> 00:00:02,000\nHola\nmundo\n\n2\n00:00:03.000 --> 00:00:04,000\n{\\an8}Fin\n"},
      {Format::kPo, "# comentario\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=utf-8\\n\"\n\n"
                    "msgid \"Hola\\n\"\n\"mundo\"\nmsgstr \"\"\n\n#~ msgid \"viejo\"\n#~ msgstr \"\"\n"},
  };
  for (const auto& [format, input] : documents) {
    const platform::Result<std::string> output =
        TranslateDocument(format, input, IdentityTranslator);
    ASSERT_TRUE(output.ok()) << output.status().message();
    EXPECT_EQ(*output, input) << FormatName(format);
  }
}

TEST(DocumentsTest, BadInputIsRefusedWithItsReason) {
  const std::vector<std::tuple<Format, std::string, std::string>> cases = {
      {Format::kSubRip, "1\n00:00:01,000 --> 00:00:61,000\nHola\n", "line 2"},
      {Format::kSubRip, "1\n00:00:05,000 --> 00:00:01,000\nHola\n", "time line"},
      {Format::kSubRip, "uno\n00:00:01,000 --> 00:00:02,000\nHola\n", "cue number"},
      {Format::kPo, "msgid \"\"\nmsgstr \"Project: x\\n\"\n", "Content-Type"},
      {Format::kPo, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
       "ISO-8859-1"},
      {Format::kPo, "msgid \"Hola\nmsgstr \"\"\n", "in quotes"},
      {Format::kHtml, "just words, no markup at all", "not an HTML document: no element"},
      {Format::kHtml, std::string("<p>\0</p>", 8), "not an HTML document: it holds NUL"},
      {Format::kDocx, "this is no zip", "not a DOCX document"},
      {Format::kOdt, std::string("PK\x05\x06", 4) + std::string(18, '\0'), "no content.xml"},
  };
  for (const auto& [format, input, reason] : cases) {
    const platform::Result<std::string> output =
        TranslateDocument(format, input, IdentityTranslator);
    EXPECT_FALSE(output.ok()) << input;
    const std::string& error = output.status().message();
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(DocumentsTest, FormatComesFromTheChoiceTheNameOrTheContent) {
  const std::string zip("PK\x03\x04 word/document.xml", 22);
  const std::vector<std::tuple<std::string, std::string, std::optional<Format>, Format>> cases = {
      {"a.HTML", "Hola", std::nullopt, Format::kHtml},
      {"a.txt", "<p>Hola</p>", std::nullopt, Format::kText},
      {"a.txt", "<p>Hola</p>", Format::kHtml, Format::kHtml},
      {"-", "<!DOCTYPE html><p>Hola</p>", std::nullopt, Format::kHtml},
      {"-", "1\n00:00:01,000 --> 00:00:02,000\nHola\n", std::nullopt, Format::kSubRip},
      {"-", "msgid \"a\"\nmsgstr \"\"\n", std::nullopt, Format::kPo},
      {"-", zip, std::nullopt, Format::kDocx},
      {"notes", "Hola, mundo.", std::nullopt, Format::kText},
  };
  for (const auto& [path, bytes, chosen, expected] : cases) {
    const platform::Result<Format> format = DetectFormat(path, bytes, chosen);
    EXPECT_TRUE(format.ok()) << path << ": " << format.status().message();
    EXPECT_EQ(format.ok() ? *format : Format::kText, expected) << path << " " << bytes;
  }
  const platform::Result<Format> misnamed = DetectFormat("report.docx", "Hola", std::nullopt);
  EXPECT_FALSE(misnamed.ok());
  const std::string& error = misnamed.status().message();
  EXPECT_NE(error.find("no zip package"), std::string::npos) << error;
  EXPECT_FALSE(DetectFormat("notes.md", zip, std::nullopt).ok());
}

TEST(SegmentTest, MarksStayNestedAndNoneIsLost) {
  // <b>Hola <i>mundo</i></b> bonito.  with English that reorders and loses a pair's words.
  Segment segment;
  segment.Open("<b>");
  segment.AddText("Hola ");
  segment.Open("<i>");
  segment.AddText("mundo");
  segment.Close("</i>");
  segment.Close("</b>");
  segment.AddText(" bonito.");
  ASSERT_EQ(segment.Words(), "Hola mundo bonito.");
  ASSERT_EQ(segment.PairWords(), (std::vector<std::string>{"Hola mundo", "mundo"}));
  auto joined = [](const std::vector<Piece>& pieces) {
    std::string text;
    for (const Piece& piece : pieces) text += piece.text;
    return text;
  };
  EXPECT_EQ(joined(segment.Place("Hello beautiful world.", {"Hello world", "world"})),
            "<b>Hello beautiful <i>world</i></b>.");
  // The pairs' words are nowhere in the English: they still wrap words, nested as read, and
  // the English is whole.
  const std::vector<Piece> placed = segment.Place("Greetings, fair planet.", {"x y", "z"});
  std::string marks, words;
  for (const Piece& piece : placed) {
    (piece.kind == Piece::Kind::kText ? words : marks) += piece.text;
  }
  EXPECT_EQ(marks, "<b><i></i></b>");
  EXPECT_EQ(words, "Greetings, fair planet.");
  const std::string text = joined(placed);
  EXPECT_EQ(text.find("<i></i>"), std::string::npos) << text;
}

}  // namespace
}  // namespace documents
