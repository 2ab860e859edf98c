/*
 * Calls the conjugate command with string streams and checks exit status, error text and the
 * printed form lines. Conjugate bundles the three results of a run and Lines splits the output, so
 * a form is found by its number: form N is element N - 1. The tests cover the column layout, verbs
 * derived from a model verb, both output encodings, wrong use, the help text and an output stream
 * that fails.
 */
#include "tools/lordic/conjugate_command.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lordic {
namespace {

struct CommandRun {
  int exit_code;
  std::string out;
  std::string err;
};

// Uses fresh streams for each call, so the results of several runs can be held side by side.
CommandRun Conjugate(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int exit_code = RunConjugateCommand(args, out, err);
  return {exit_code, out.str(), err.str()};
}

// A final newline does not add an empty line: "a\nb\n" gives two. That is why the count can be
// compared directly with the number of forms.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(ConjugateCommand, PrintsAllSixtyThreeFormsWithTheirTags) {
  const CommandRun run = Conjugate({"1", "hablar"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // Stops the test on a wrong count, because the indexes below would otherwise reach past the end.
  ASSERT_EQ(lines.size(), 63u);
  // Forms stand in one column after the longest tags.
  EXPECT_EQ(lines[0], " 1  {PRESENT TENSE}{FIRST PERSON}                 hablo");
  // Form numbers are (tense - 1) * 6 + person, so form 10 is tense 2, person 4.
  EXPECT_EQ(lines[9], "10  {IMPERFECT TENSE}{FORTH PERSON}               hablábamos");
  EXPECT_EQ(lines[40], "41  {IMPERFECT SUBJUNCTIVE TENSE}{FIFTH PERSON}   hablarais");
  // These tags are the longest, 44 characters, and leave just the two blanks that separate the
  // columns; the other lines are padded to the same column.
  EXPECT_EQ(lines[43], "44  {IMPERFECT SUBJUNCTIVE TENSE}{SECOND PERSON}  hablases");
  // The imperative has no first person, which is printed as "-" to tell it from a form the model
  // cannot build.
  EXPECT_EQ(lines[48], "49  {AFFIRMATIVE IMPERATIVE}{FIRST PERSON}        -");
  EXPECT_EQ(lines[59], "60  {NEGATIVE IMPERATIVE}{SIXTH PERSON}           hablen");
  EXPECT_EQ(lines[60], "61  {PRESENT PARTICIPLE}                          hablando");
  EXPECT_EQ(lines[61], "62  {PAST PARTICIPLE}                             hablado");
  EXPECT_EQ(lines[62], "63  {INFINITIVE}                                  hablar");
}

TEST(ConjugateCommand, DerivedVerbsAndTheTwoEncodings) {
  struct Case {
    std::vector<std::string> args;
    int line;  // the form number
    std::string form;
  };
  // Form 15 is tense 3, person 3. The cases also show that --cp437 may stand before or after the
  // operands, that capitals are lowered, that "hablarse" is conjugated without its "se", and that
  // a model may have a leading zero.
  const Case kCases[] = {
      {{"54", "componer"}, 15, "compuso"},
      {{"54", "componer"}, 62, "compuesto"},
      {{"19", "encontrar"}, 1, "encuentro"},
      {{"58", "sonreír"}, 15, "sonrió"},
      {{"58", "sonreír", "--cp437"}, 15, "sonri\xA2"},  // code page 437 out
      {{"--cp437", "58", "sonreír"}, 63, "sonre\xA1r"},
      {{"1", "HABLAR"}, 1, "hablo"},
      {{"1", "hablarse"}, 1, "hablo"},
      {{"01", "hablar"}, 2, "hablas"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args[1] + " form " + std::to_string(c.line));
    const CommandRun run = Conjugate(c.args);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 63u);
    const std::string& line = lines[c.line - 1];
    // The form is whatever follows the last blank, which works because the expected forms are
    // single words. If the form were missing, this would pick up the end of the tags and the
    // comparison would fail.
    EXPECT_EQ(line.substr(line.rfind(' ') + 1), c.form) << line;
  }
}

// Model 80 makes the participle from a fixed set of endings, and "vivir" has none of them. That is
// not an error: the status stays 0, the line stops after the tags with no trailing blanks, and the
// other forms are still printed.
TEST(ConjugateCommand, AFormTheModelCannotBuildLeavesTheLineAfterItsTags) {
  const CommandRun run = Conjugate({"80", "vivir"});
  ASSERT_EQ(run.exit_code, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 63u);
  EXPECT_EQ(lines[61], "62  {PAST PARTICIPLE}");
  EXPECT_EQ(lines[0].substr(lines[0].rfind(' ') + 1), "vivo");
}

TEST(ConjugateCommand, WrongUseIsOneLineAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message_part;
  };
  // The infinitive cases fail at different checks: "hablarlo" because only "se" and "le" may
  // follow the ending, "REÍR" because code page 437 has í but not Í, and the last byte cases
  // because they are not UTF-8 at all. The model "-1" has a single dash, so it is read as an
  // operand and not as an option.
  const Case kCases[] = {
      {{}, "expected MODEL and INFINITIVE"},
      {{"1"}, "expected MODEL and INFINITIVE"},
      {{"1", "hablar", "comer"}, "expected MODEL and INFINITIVE"},
      {{"0", "hablar"}, "from 1 to 80, not \"0\""},
      {{"81", "hablar"}, "from 1 to 80, not \"81\""},
      {{"-1", "hablar"}, "from 1 to 80, not \"-1\""},
      {{"1x", "hablar"}, "from 1 to 80, not \"1x\""},
      {{"", "hablar"}, "from 1 to 80"},
      {{"1", "hablo"}, "\"hablo\" is not an infinitive"},
      {{"1", "hablarlo"}, "\"hablarlo\" is not an infinitive"},
      {{"1", "r"}, "not an infinitive"},
      {{"58", "REÍR"}, "code page 437 lacks"},
      // Bytes that are no UTF-8 (here code page 437 "sonreír") are refused as lordic build does.
      {{"58", "sonre\xA1r"}, "invalid UTF-8 byte 0xA1 at byte 6 of the infinitive"},
      {{"1", "habl\xC3"}, "invalid UTF-8 byte 0xC3 at byte 5"},
      {{"1", "hablar", "--utf16"}, "unknown option \"--utf16\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message_part);
    const CommandRun run = Conjugate(c.args);
    EXPECT_EQ(run.exit_code, 2);
    // Nothing may reach the output before the arguments have been accepted, so no partial table is
    // printed.
    EXPECT_EQ(run.out, "");
    // A result of 0 means that the message starts with the command's name, not merely that it
    // contains it.
    EXPECT_EQ(run.err.find("lordic conjugate: "), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message_part), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  }
}

TEST(ConjugateCommand, HelpExplainsUsageAndModels) {
  const CommandRun run = Conjugate({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find("usage: lordic conjugate MODEL INFINITIVE [--cp437]"), 0u);
  // The model verbs are listed from the table itself, with their numbers.
  for (const char* entry : {"   2 adquirir", "  45 oír", "  54 poner", "  79 yacer"}) {
    EXPECT_NE(run.out.find(entry), std::string::npos) << entry;
  }
  EXPECT_EQ(Conjugate({"1", "hablo", "-h"}).exit_code, 0);  // help wins over a wrong word
}

TEST(ConjugateCommand, AnOutputThatCannotBeWrittenIsAnIoError) {
  std::ostringstream err;
  std::ostream broken(nullptr);  // no buffer: every write fails
  // The arguments are valid, so the status can come only from the state of the stream, which the
  // command tests after its final flush.
  EXPECT_EQ(RunConjugateCommand({"1", "hablar"}, broken, err), 1);
}

}  // namespace
}  // namespace lordic
