#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/options.h"
#include "frontend/translate.h"
#include "platform/text/codepage.h"

namespace frontend {
namespace {

using Kind = ParsedCommand::Kind;

TEST(ParseCommandLine, AcceptsTheDocumentedForms) {
  const ParsedCommand plain = ParseCommandLine({"translate"});
  ASSERT_EQ(plain.kind, Kind::kTranslate);
  EXPECT_EQ(plain.options.input, "-");
  EXPECT_EQ(plain.options.output, "-");

  // The input name stands between two options, which shows that names and options may be mixed in
  // any order.
  const ParsedCommand full = ParseCommandLine(
      {"translate", "--contractions", "--dictionary", "d", "--user-dictionary", "u", "--debug",
       "trace.txt", "--crlf", "--timeout", "5", "in.txt", "-o", "out.txt"});
  // An ASSERT, because the fields below mean nothing after a failed parse; the parser's own
  // message is printed to say why.
  ASSERT_EQ(full.kind, Kind::kTranslate) << full.error;
  EXPECT_TRUE(full.options.contractions);
  EXPECT_FALSE(full.options.interactive);
  EXPECT_EQ(full.options.dictionary_dir, "d");
  EXPECT_EQ(full.options.user_dictionary_dir, "u");
  EXPECT_EQ(full.options.debug_file, "trace.txt");
  EXPECT_TRUE(full.options.crlf);
  EXPECT_EQ(full.options.timeout_seconds, 5);
  EXPECT_EQ(full.options.input, "in.txt");
  EXPECT_EQ(full.options.output, "out.txt");
  EXPECT_EQ(full.options.alternatives, Alternatives::kFirst);
  EXPECT_EQ(ParseCommandLine({"translate", "--alternatives", "all"}).options.alternatives,
            Alternatives::kAll);

  // The reader's rules follow the alternatives unless named: lor's literal text for "all".
  struct RulesCase {
    std::vector<std::string> args;
    bool reader_rules;
  };
  // The first two rows leave the rules unset, so they follow the alternatives; the last two name
  // them and must win over that default.
  const RulesCase kRules[] = {
      {{"translate"}, true},
      {{"translate", "--alternatives", "all"}, false},
      {{"translate", "--alternatives", "all", "--reader-rules", "on"}, true},
      {{"translate", "--reader-rules", "off"}, false},
  };
  for (const RulesCase& c : kRules) {
    const ParsedCommand command = ParseCommandLine(c.args);
    ASSERT_EQ(command.kind, Kind::kTranslate) << command.error;
    EXPECT_EQ(UsesReaderRules(command.options), c.reader_rules) << c.args.size();
  }

  EXPECT_EQ(ParseCommandLine({"--help"}).kind, Kind::kHelp);
  EXPECT_EQ(ParseCommandLine({"translate", "--help"}).kind, Kind::kHelp);
}

TEST(ParseCommandLine, DoubleDashEndsTheOptions) {
  struct Case {
    std::vector<std::string> args;
    const char* input;
  };
  // Only the first "--" is taken as the end of the options, so a second one is a file name. With
  // nothing after it the input stays "-".
  const Case kCases[] = {
      {{"translate", "--", "-file.txt"}, "-file.txt"},
      {{"translate", "--", "--"}, "--"},
      {{"translate", "--crlf", "--", "--crlf"}, "--crlf"},
      {{"translate", "--"}, "-"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args.back());
    const ParsedCommand command = ParseCommandLine(c.args);
    ASSERT_EQ(command.kind, Kind::kTranslate) << command.error;
    EXPECT_EQ(command.options.input, c.input);
  }
  // Ending the options does not lift the rule that several inputs need an output directory.
  EXPECT_EQ(ParseCommandLine({"translate", "--", "a", "b"}).kind, Kind::kError);
  EXPECT_EQ(ParseCommandLine({"translate", "-x.txt"}).kind, Kind::kError)
      << "without -- it is an option";
}

TEST(ParseCommandLine, RejectsWrongUseWithOneLine) {
  // The numbers fail for different reasons: "0" is read but is not positive, while "5s" is read as
  // 5 with a character left over. The pair "a", "b" is wrong only because no output is named.
  const std::vector<std::vector<std::string>> kWrong = {
      {},
      {"translat"},
      {"translate", "--frobnicate"},
      {"translate", "a", "b"},
      {"translate", "-o"},
      {"translate", "--dictionary"},
      {"translate", "--timeout", "0"},
      {"translate", "--timeout", "5s"},
      {"translate", "--alternatives"},
      {"translate", "--alternatives", "some"},
      {"translate", "--reader-rules"},
      {"translate", "--reader-rules", "yes"},
  };
  for (const auto& args : kWrong) {
    const ParsedCommand command = ParseCommandLine(args);
    // back() on an empty vector is undefined, and the first case is empty.
    EXPECT_EQ(command.kind, Kind::kError) << (args.empty() ? "" : args.back());
    EXPECT_FALSE(command.error.empty());
    // main prints the message after "brevo: " and ends the line itself, so a line break inside
    // would split the report.
    EXPECT_EQ(command.error.find('\n'), std::string::npos);
  }
}

TEST(MakeSource, WritesItsHeaderThenTheTextInCodePage437) {
  Options options;
  options.contractions = true;
  int replaced = 0;
  // The input mixes LF, CR LF and a last line without an end; each must come out with CR LF. The
  // three leading bytes are a byte-order mark, which must vanish.
  const std::string source = MakeSource(
      options, false, "\xEF\xBB\xBF$TEST=YES\n\xC2\xBFQu\xC3\xA9 \xC3\x81rbol?\r\nfin", &replaced);
  EXPECT_EQ(source,
            "$MAINDICTIONARY=dict\r\n"
            "$CONTRACTIONS=YES\r\n"
            "$INTERACTIVE=NO\r\n"
            "$DEBUG=NO\r\n"
            "\r\n"
            "$TEST=YES\r\n"          // after the empty line: text, not a setting
            "\xA8Qu\x82 Arbol?\r\n"  // Á has no code: its nearest letter
            "fin\r\n");
  // Only the Á counts: ¿ and é have codes of their own, and the byte-order mark is removed before
  // the conversion that counts.
  EXPECT_EQ(replaced, 1);
  EXPECT_NE(MakeSource(options, true, "", &replaced).find("$USERDICTIONARY=user\r\n"),
            std::string::npos);
}

TEST(TargetToUtf8, ConvertsBytesAndLineEnds) {
  // The literals are split after the escapes because a following "a" would be read as one more
  // hexadecimal digit.
  EXPECT_EQ(TargetToUtf8("I have two books.\r\n\r\nEspa\xA4"
                         "a\r\n",
                         false),
            "I have two books.\n\nEspa\xC3\xB1"
            "a\n");
  EXPECT_EQ(TargetToUtf8("a\r\nb\r\n", true), "a\r\nb\r\n");
  EXPECT_EQ(TargetToUtf8("\xC9\xCD\xBB", false), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");  // ╔═╗
}

// The conversions copy ASCII in runs and convert only what lies between: on every kind of
// awkward text they must give what converting the whole text character by character gives.
TEST(MakeSourceAndTargetToUtf8, ConvertInRunsAsTheWholeTextConverts) {
  const std::vector<std::string> kTexts = {
      "",
      "plain\n",
      "no line end",
      "lone\rCR\r",
      "CR CR LF\r\r\nnext\n\n",
      "\xC3\xA1rbol \xC2\xBF",               // letters code page 437 has
      "\xC3\x81rbol \xE2\x80\x94 \xC2\xBE",  // Á, an em dash, ¾: none has a code
      "cut\xE2\x80" "A \xC3",                // a sequence broken by ASCII, one cut at the end
      "\xFF\xFE\x80 bytes that start nothing",
      "\xE2\x80\x8B zero width, \xF0\x9F\x98\x80 emoji\r\n",
      "ends in a letter \xC3\xB1",
      "ends in a dash \xE2\x80\x94\r",
  };
  const Options options;
  int header_replaced = 0;
  const std::string header = MakeSource(options, false, "", &header_replaced);
  for (const std::string& text : kTexts) {
    int expected_replaced = 0;
    const std::string cp437 = platform::codepage::Utf8ToCp437(text, &expected_replaced);
    std::string expected = header;
    for (size_t i = 0; i < cp437.size(); ++i) {
      if (cp437[i] == '\r' || cp437[i] == '\n') {
        expected += "\r\n";
        i += cp437[i] == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n';
      } else {
        expected += cp437[i];
      }
    }
    if (!cp437.empty() && cp437.back() != '\r' && cp437.back() != '\n') {
      expected += "\r\n";
    }
    int replaced = 0;
    EXPECT_EQ(MakeSource(options, false, text, &replaced), expected) << text;
    EXPECT_EQ(replaced, expected_replaced) << text;

    // Back: every byte of the code page as UTF-8, a CR before an LF gone (or kept with --crlf).
    for (const bool crlf : {false, true}) {
      std::string back;
      for (size_t i = 0; i < cp437.size(); ++i) {
        if (cp437[i] == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') {
          continue;
        }
        if (cp437[i] == '\n' && crlf) {
          back += '\r';
        }
        back += cp437[i];
      }
      EXPECT_EQ(TargetToUtf8(cp437, crlf), platform::codepage::Cp437ToUtf8(back)) << text;
    }
  }
}

// The distinction decides the result of a run: Translate gives up with exit code 1 on one failure
// message in the log, while a warning lets it go on.
TEST(IsFailureMessage, SeparatesFailuresFromWarnings) {
  EXPECT_TRUE(IsFailureMessage("can't open main translation database. ioresult = 2"));
  EXPECT_TRUE(IsFailureMessage("can not open files. ioresult = 13"));
  EXPECT_FALSE(IsFailureMessage("Can't open user dictionary."));
  EXPECT_FALSE(IsFailureMessage("User dictionay file is too large.  Only partially loaded."));
}

}  // namespace
}  // namespace frontend
