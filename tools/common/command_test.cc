#include "tools/common/command.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tools {
namespace {

std::vector<std::string> seen;

int Echo(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
  seen = args;
  out << "echo";
  return 7;
}

int Fail(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
  return kLordic.Failure(err, "fail", "cannot read x: gone");
}

const SubCommand kCommands[] = {
    {"echo", Echo, "WORD...", "print nothing of note"},
    {"fail", Fail, "", "fail"},
};

TEST(ProgramMain, RunsTheNamedCommandWithTheWordsAfterItsName) {
  std::ostringstream out, err;
  seen.clear();
  EXPECT_EQ(kMivdic.Main(kCommands, {"echo", "a", "--help"}, out, err), 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "--help"}));
  EXPECT_EQ(out.str(), "echo");
  EXPECT_EQ(err.str(), "");
}

TEST(ProgramMain, AnswersHelpAndWrongUseInTheProgramsName) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
    std::string err;
  };
  const std::string help =
      "usage: mivdic COMMAND [ARGS...]\n\nCommands:\n"
      "  mivdic echo WORD...\n      print nothing of note\n"
      "  mivdic fail \n      fail\n"
      "\n'mivdic COMMAND --help' describes one command.\n";
  const Case cases[] = {
      {{"--help"}, kExitOk, help, ""},
      {{"-h", "echo"}, kExitOk, help, ""},
      {{"help"}, kExitOk, help, ""},
      {{}, kExitWrongUse, "", "mivdic: a COMMAND is needed (see 'mivdic --help')\n"},
      {{"ech"}, kExitWrongUse, "", "mivdic: unknown command 'ech' (see 'mivdic --help')\n"},
      {{"fail"}, kExitFailure, "", "lordic fail: cannot read x: gone\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    std::ostringstream out, err;
    EXPECT_EQ(kMivdic.Main(kCommands, c.args, out, err), c.exit_code);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST(Program, WrongUseNamesTheCommandsHelp) {
  std::ostringstream err;
  EXPECT_EQ(kLordic.WrongUse(err, "find", "a WORD is needed"), kExitWrongUse);
  EXPECT_EQ(err.str(), "lordic find: a WORD is needed (see 'lordic find --help')\n");
}

TEST(WantsHelp, AnywhereAmongTheArguments) {
  EXPECT_TRUE(WantsHelp({"x", "-h"}));
  EXPECT_TRUE(WantsHelp({"--help", "y"}));
  EXPECT_FALSE(WantsHelp({"--helpful", "-H", "help"}));
}

}  // namespace
}  // namespace tools
