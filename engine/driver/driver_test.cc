#include "engine/driver/driver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/cp437_literal.h"
#include "engine/core/report.h"
#include "engine/core/run_report.h"
#include "engine/core/run_state.h"
#include "engine/core/sentence.h"
#include "engine/core/source_file.h"
#include "engine/core/testing/cp437.h"
#include "engine/core/testing/source_fixture.h"
#include "platform/os/environment.h"
#include "platform/os/fatal.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui.h"

using core::operator""_cp437;

namespace driver {

using core::ClearSentence;
using core::CurrentRun;
using core::kMaxTextLength;
using core::RunState;
using core::SetTargetFile;
using core::SourceIsOpen;
using core::Text;
using core::WriteTarget;

namespace {

using core::testing::Cp437String;

constexpr const char* kNoWindow = "Can't find window.";

// What the hooks saw, in the order they ran. Function pointers cannot carry state, so the
// hooks write here; the fixture empties it before every test.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}
// The hook, if any, that sets StopRequested, and on which of its calls (1 = the first).
std::string stop_in;
int stop_on_call = 1;

void Record(const std::string& name) {
  Events().push_back(name);
  int calls = 0;
  for (const std::string& event : Events()) {
    calls += event.starts_with(name) ? 1 : 0;
  }
  if (name == stop_in && calls == stop_on_call) {
    CurrentRun().StopRequested = true;
  }
}

void LoadTables() {
  Record("tables");
}
void LoadUserDictionary() {
  Record("user");
}
void OpenMainDictionary() {
  Record("open");
}
void CloseMainDictionary() {
  Record(SourceIsOpen() ? "close" : "close after the source");
}
void Identify() {
  Record("identify");
  // What the first phase gets to see of each sentence.
  Events().back() += " [" + core::testing::SourceTest::Words() + "]";
}
void Lookup() {
  Record("lookup");
}
void Choose() {
  Record("choose");
}
void Generate() {
  Record("generate");
}
void Finish() {
  Record("finish");
  WriteTarget(Text(core::testing::SourceTest::Words()) + "\r\n");
}

const Phases kAllPhases = {LoadTables,
                           LoadUserDictionary,
                           OpenMainDictionary,
                           CloseMainDictionary,
                           Identify,
                           Lookup,
                           Choose,
                           Generate,
                           Finish};

class DriverTest : public core::testing::SourceTest {
 protected:
  void SetUp() override {
    SourceTest::SetUp();
    Events().clear();
    stop_in.clear();
    stop_on_call = 1;
    platform::ui::HeadlessMessageLog().clear();
    platform::ui::ResetUi();
    // Never look for, or announce in, the user's real window registry.
    std::filesystem::create_directory(work_dir_ / "runtime");
    setenv("LOR_RUNTIME_DIR", (work_dir_ / "runtime").c_str(), 1);
  }
  void TearDown() override {
    SetTargetFile(nullptr);
    unsetenv("LOR_RUNTIME_DIR");
    SourceTest::TearDown();
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  // Runs with the given arguments after the program name; returns the exit code.
  static int RunWith(std::vector<std::string> args, const Phases& phases = kAllPhases) {
    args.insert(args.begin(), "lor");
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // A fresh process starts with an empty store; InitSentence would not release what an
    // earlier run of this test left in it.
    ClearSentence();
    return RunTranslator(static_cast<int>(args.size()), argv.data(), phases);
  }

  // Runs source.txt (holding `source`) into target.txt.
  static int Translate(const std::string& source) {
    WriteFile("source.txt", source);
    return RunWith({"source.txt", "target.txt"});
  }

  static const std::vector<std::string>& Messages() { return platform::ui::HeadlessMessageLog(); }
};

TEST_F(DriverTest, WrongArgumentCountStopsBeforeAnyFile) {
  WriteFile("a", "Hola.\r\n");
  const std::vector<std::vector<std::string>> kArgumentLists = {{}, {"a"}, {"a", "b", "c"}};
  for (const std::vector<std::string>& args : kArgumentLists) {
    SCOPED_TRACE(args.size());
    Events().clear();
    platform::ui::HeadlessMessageLog().clear();
    EXPECT_EQ(RunWith(args), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"USAGE: LOR source_file_name target_file_name",
                                                    kNoWindow}));
    EXPECT_EQ(Events(), std::vector<std::string>{"tables"});
    EXPECT_TRUE(CurrentRun().StopRequested);
    EXPECT_FALSE(std::filesystem::exists("b"));
  }
}

TEST_F(DriverTest, FilesThatCannotBeOpenedStopTheRunWithTheirErrorCode) {
  std::filesystem::create_directory("folder");
  WriteFile("source.txt", "Hola.\r\n");
  struct Case {
    const char* source;
    const char* target;
    const char* message;
  };
  const Case kCases[] = {
      {"missing.txt", "target.txt", "can not open files. ioresult = 2"},
      {"folder", "target.txt", "can not open files. ioresult = 21"},
      {"source.txt", "no\\such\\dir.txt", "can not open files. ioresult = 2"},
      {"source.txt", "folder", "can not open files. ioresult = 21"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
    Events().clear();
    platform::ui::HeadlessMessageLog().clear();
    EXPECT_EQ(RunWith({c.source, c.target}), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{c.message, kNoWindow}));
    EXPECT_EQ(Events(), std::vector<std::string>{"tables"});
  }
  EXPECT_FALSE(std::filesystem::exists("target.txt")) << "created without a source";
}

TEST_F(DriverTest, AMissingSourceLeavesAnExistingTargetAlone) {
  WriteFile("target.txt", "earlier translation");
  RunWith({"missing.txt", "target.txt"});
  EXPECT_EQ(FileBytes("target.txt"), "earlier translation");
}

TEST_F(DriverTest, ATargetThatIsTheSourceIsRefusedBeforeAnythingIsWritten) {
  const std::string kSource = "Hola.\r\nAdiós.\r\n"_cp437;
  WriteFile("source.txt", kSource);
  std::filesystem::create_symlink("source.txt", "link.txt");
  std::filesystem::create_hard_link("source.txt", "hard.txt");
  // The same file under its own name, a DOS spelling, a symbolic link and a hard link.
  for (const char* target : {"source.txt", "SOURCE.TXT", ".\\source.txt", "link.txt", "hard.txt"}) {
    SCOPED_TRACE(target);
    Events().clear();
    platform::ui::HeadlessMessageLog().clear();
    EXPECT_EQ(RunWith({"source.txt", target}), 0);
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"can not open files. source and target are the same file",
                                        kNoWindow}));
    EXPECT_EQ(Events(), std::vector<std::string>{"tables"});
    EXPECT_EQ(FileBytes("source.txt"), kSource);
  }
}

TEST_F(DriverTest, SettingsHeaderSetsTheSwitchesAndDirectories) {
  struct Case {
    const char* name;
    std::string source;
    bool test, debug, interactive, contractions;
    const char* main_dir;
    const char* user_dir;
    const char* first_sentence;  // the words the first phase sees first
  };
  const Case kCases[] = {
      {"lower case, blanks around the =", "$debug = yes\r\n$MainDictionary=dict/Sub\r\nHola.\r\n",
       false, true, false, false, "DICT/SUB\\", "", "hola ."},
      {"every switch", "$TEST=TRUE\r\n $interactive =\tYes \r\n$CONTRACTIONS=si\r\nx\r\ny\r\n",
       true, false, true, false, "", "", "x"},
      {"a final backslash is not doubled", "$USERDICTIONARY=c:\\user\\\r\nx\r\n", false, false,
       false, false, "", "C:\\USER\\", "x"},
      {"an empty directory stays empty", "$MAINDICTIONARY=\r\n$USERDICTIONARY= \r\nx\r\n", false,
       false, false, false, "", "", "x"},
      {"the later line wins", "$DEBUG=YES\r\n$DEBUG=NO\r\n$TEST=NO\r\n$TEST=YES\r\nx\r\ny\r\n",
       true, false, false, false, "", "", "x"},
      {"an unknown key ends the header", "$OTHER=YES\r\n$DEBUG=YES\r\nHola\r\n", false, false,
       false, false, "", "", "$other=yes $debug=yes hola"},
      {"a line without = ends the header", "Hola\r\n$DEBUG=YES\r\n", false, false, false, false, "",
       "", "hola $debug=yes"},
      {"so does a blank line", "\r\n$DEBUG=YES\r\n", false, false, false, false, "", "",
       "$debug=yes"},
      {"text that looks like a setting", "Uno = dos.\r\n", false, false, false, false, "", "",
       "uno = dos ."},
      {"upper-cased as code page 437", "$MAINDICTIONARY=diccionario/español\r\nx", false, false,
       false, false, "DICCIONARIO/ESPAÑOL\\", "", "x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Events().clear();
    EXPECT_EQ(Translate(Cp437String(c.source)), 0);
    const RunState& run = CurrentRun();
    EXPECT_EQ(run.TestMode, c.test);
    EXPECT_EQ(run.DebugMode, c.debug);
    EXPECT_EQ(run.InteractiveMode, c.interactive);
    EXPECT_EQ(run.ContractionsMode, c.contractions);
    EXPECT_EQ(core::testing::Utf8(run.MainDictionaryDir.view()), c.main_dir);
    EXPECT_EQ(core::testing::Utf8(run.UserDictionaryDir.view()), c.user_dir);
    ASSERT_GE(Events().size(), 4u);
    EXPECT_EQ(Events()[3], "identify [" + std::string(c.first_sentence) + "]");
  }
}

TEST_F(DriverTest, PhasesRunInOrderForEverySentenceAndTheFilesCloseAtTheEnd) {
  EXPECT_EQ(Translate("Uno. Dos.\r\n"), 0);
  const std::vector<std::string> kSentence = {"lookup", "choose", "generate", "finish"};
  std::vector<std::string> expected = {"tables", "user", "open"};
  for (const char* words : {"uno .", "dos .", ""}) {  // the last read finds no more words
    expected.push_back("identify [" + std::string(words) + "]");
    expected.insert(expected.end(), kSentence.begin(), kSentence.end());
  }
  expected.push_back("close");
  EXPECT_EQ(Events(), expected);
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoWindow});
  EXPECT_FALSE(SourceIsOpen());
  EXPECT_EQ(FileBytes("target.txt"), "uno .\r\ndos .\r\n\r\n") << "closed, so all of it is there";
}

TEST_F(DriverTest, ASourceOfSettingsOnlyEndsAtOnce) {
  for (const char* source : {"$DEBUG=YES\r\n$TEST=NO", "$DEBUG=YES\r\n", ""}) {
    SCOPED_TRACE(source);
    Events().clear();
    platform::ui::HeadlessMessageLog().clear();
    WriteFile("target.txt", "old");
    EXPECT_EQ(Translate(source), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"tables", "user", "open", "close"}));
    EXPECT_TRUE(CurrentRun().EndOfInput);
    EXPECT_EQ(Messages(), std::vector<std::string>{kNoWindow});
    EXPECT_EQ(FileBytes("target.txt"), "");
    EXPECT_FALSE(SourceIsOpen());
  }
}

TEST_F(DriverTest, StopRequestedEndsTheRunAfterTheHookThatSetIt) {
  struct Case {
    const char* hook;
    int call;
    std::vector<std::string> events;
  };
  const Case kCases[] = {
      {"open", 1, {"tables", "user", "open"}},
      {"identify", 1, {"tables", "user", "open", "identify [uno .]"}},
      {"choose", 1, {"tables", "user", "open", "identify [uno .]", "lookup", "choose"}},
      {"finish",
       2,
       {"tables", "user", "open", "identify [uno .]", "lookup", "choose", "generate", "finish",
        "identify [dos .]", "lookup", "choose", "generate", "finish"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.hook);
    Events().clear();
    platform::ui::HeadlessMessageLog().clear();
    stop_in = c.hook;
    stop_on_call = c.call;
    EXPECT_EQ(Translate("Uno.\r\nDos.\r\nTres.\r\n"), 0);
    EXPECT_EQ(Events(), c.events) << "no phase after the stop, and no closing";
    EXPECT_EQ(Messages(), std::vector<std::string>{kNoWindow}) << "the front end is told";
  }
}

TEST_F(DriverTest, TheRunReportTellsOfWordsPastTheStoreAndOfAStop) {
  const std::string report = std::filesystem::absolute("report.txt").string();
  platform::environment::ScopedVariable variable("LOR_RUN_REPORT", report);
  std::string long_sentence;
  for (int i = 0; i < 300; ++i) {
    long_sentence += "y ";  // one letter, so that no word is cut where a long line is read on
  }
  long_sentence += "fin.\r\n";  // 301 words and the full stop: 46 past the 256
  Translate("Uno.\r\n" + long_sentence + long_sentence);
  EXPECT_EQ(FileBytes("report.txt"), "dropped 92 2\n");

  Translate("Uno.\r\nDos.\r\n");
  EXPECT_EQ(FileBytes("report.txt"), "") << "nothing lost";

  // The user ends the run in the second sentence, as Esc in the chooser does.
  Phases phases = kAllPhases;
  phases.choose = [] {
    Record("choose");
    if (CurrentRun().sentences_read == 2) {
      core::NoteStoppedByUser();
      CurrentRun().StopRequested = true;
    }
  };
  WriteFile("source.txt", "Uno.\r\n" + long_sentence + "Tres.\r\n");
  RunWith({"source.txt", "target.txt"}, phases);
  EXPECT_EQ(FileBytes("report.txt"), "dropped 46 2\nstopped\n");
}

TEST_F(DriverTest, DebugModeStartsAFreshTraceFile) {
  WriteFile("DEBUG.TXT", "an earlier run\r\n");
  Translate("$DEBUG=YES\r\nHola.\r\n");
  EXPECT_EQ(FileBytes("DEBUG.TXT"), "parse\r\n1) hola, , \r\n2) ., , \r\n");

  WriteFile("DEBUG.TXT", "kept\r\n");
  Translate("Hola.\r\n");
  EXPECT_EQ(FileBytes("DEBUG.TXT"), "kept\r\n") << "without $DEBUG the file is not touched";
}

TEST_F(DriverTest, TheTraceFileIsNeverWrittenThroughAPlantedLink) {
  // Someone else's file, and a link to it planted under the trace file's name.
  WriteFile("victim.txt", "not yours\r\n");
  std::filesystem::create_symlink("victim.txt", "DEBUG.TXT");
  Translate("$DEBUG=YES\r\nHola.\r\n");
  EXPECT_EQ(FileBytes("victim.txt"), "not yours\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink("DEBUG.TXT"));
  // A link to a file that does not exist yet must not create it either.
  std::filesystem::remove("DEBUG.TXT");
  std::filesystem::create_symlink("planted.txt", "DEBUG.TXT");
  Translate("$DEBUG=YES\r\nHola.\r\n");
  EXPECT_FALSE(std::filesystem::exists("planted.txt"));
}

TEST_F(DriverTest, AFailedMainDictionaryKeepsTheOldTraceFile) {
  WriteFile("DEBUG.TXT", "an earlier run\r\n");
  stop_in = "open";
  Translate("$DEBUG=YES\r\nHola.\r\n");
  EXPECT_EQ(FileBytes("DEBUG.TXT"), "an earlier run\r\n");
}

// The percentages the status window's bar showed during the last run, in order.
std::vector<std::string> ProgressShown() {
  std::vector<std::string> shown;
  const platform::ui::Surface* surface =
      platform::ui::WindowSurface(platform::ui::FindWindow("LOR"));
  if (surface == nullptr) {
    return shown;
  }
  for (const platform::ui::DrawCall& call : surface->calls()) {
    if (call.kind == platform::ui::DrawCall::Kind::kDrawText && call.text.ends_with("%")) {
      shown.push_back(call.text);
    }
  }
  return shown;
}

TEST_F(DriverTest, TheBarMovesAfterEachReadAndOnceMoreAtTheEnd) {
  // 18 bytes: the first read stops after "Uno. Dos.\r\n" (11 bytes, 61%); the second reads the
  // last line to learn that the sentence has ended.
  Translate("Uno. Dos.\r\nTres.\r\n");
  EXPECT_EQ(ProgressShown(), (std::vector<std::string>{"0%", "61%", "100%", "100%", "100%"}));

  platform::ui::ResetUi();
  Translate("");
  EXPECT_EQ(ProgressShown(), (std::vector<std::string>{"100%", "100%"}));
}

TEST_F(DriverTest, NoStatusWindowStopsTheRun) {
  platform::ui::FailWindowCreation(true);
  EXPECT_EQ(Translate("Hola.\r\n"), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Can't create status window.", kNoWindow}));
  EXPECT_EQ(Events(), (std::vector<std::string>{"tables", "user"}));
}

// Writes `count` full texts to the target: more than the C library buffers ends the run in
// WriteTarget itself, less only when the driver closes the target.
template <int count>
void WriteTexts() {
  for (int i = 0; i < count; ++i) {
    WriteTarget(Text(std::string(kMaxTextLength, 'x')));
  }
}

TEST_F(DriverTest, ATargetThatCannotBeWrittenEndsTheProcess) {
  // Forked in place, so the child writes in this test's work directory, which TearDown removes: a
  // child started afresh would make a directory of its own and end without removing it.
  GTEST_FLAG_SET(death_test_style, "fast");
  WriteFile("source.txt", "Hola.\r\n");
  // /dev/full takes every open and refuses every write with ENOSPC.
  for (const Phases& phases :
       {Phases{.finish = WriteTexts<1>}, Phases{.finish = WriteTexts<100>}}) {
    EXPECT_EXIT(RunWith({"source.txt", "/dev/full"}, phases),
                ::testing::ExitedWithCode(platform::kFatalExitCode),
                "Run-time error 101: disk write error");
  }
}

TEST_F(DriverTest, MissingHooksAreSkipped) {
  WriteFile("source.txt", "Uno. Dos.\r\n");
  EXPECT_EQ(RunWith({"source.txt", "target.txt"}, Phases{}), 0);
  EXPECT_TRUE(CurrentRun().EndOfInput);
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoWindow});
  EXPECT_EQ(FileBytes("target.txt"), "");
}

}  // namespace
}  // namespace driver
