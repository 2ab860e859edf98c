#include "tools/winwatch/winwatch.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/ui/ui.h"

namespace winwatch {
namespace {

TEST(DescribeMessage, NamesKnownMessagesAndShowsParametersInDecimal) {
  struct Case {
    uint32_t message;
    uint32_t wparam;
    int32_t lparam;
    const char* expected;
  };
  // Covers a table name, the WM_USER range and both hexadecimal gaps: 0x00A1 below WM_USER and
  // 0xC001 above 0x7FFF. The lowest long parameter is written as a subtraction because 2147483648
  // does not fit an int.
  const Case kCases[] = {
      {0x0111, 1993, 0, "WM_COMMAND 1993 0"},
      {0x0010, 0, 0, "WM_CLOSE 0 0"},
      {0x0400, 1, -1, "WM_USER 1 -1"},
      {0x0405, 4294967295u, -2147483647 - 1, "WM_USER+5 4294967295 -2147483648"},
      {0x00A1, 2, 3, "0x00A1 2 3"},
      {0xC001, 0, 0, "0xC001 0 0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(DescribeMessage(c.message, c.wparam, c.lparam), c.expected);
  }
}

TEST(ParseMessage, TakesNamesAndNumbers) {
  struct Case {
    const char* text;
    std::optional<uint32_t> expected;
  };
  // Names are case-sensitive, so "wm_command" falls through to the number parser and fails there.
  // 4294967296 is one more than 32 bits can hold.
  const Case kCases[] = {
      {"WM_COMMAND", 0x0111},
      {"273", 0x0111},
      {"0x0111", 0x0111},
      {"WM_USER+5", 0x0405},
      {"WM_QUIT", 0x0012},
      {"wm_command", {}},
      {"WM_NOSUCH", {}},
      {"-1", {}},
      {"", {}},
      {"0x", {}},
      {"12x", {}},
      {"4294967296", {}},
      {"WM_USER+x", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseMessage(c.text), c.expected);
  }
}

TEST(Run, WrongUseShowsTheUsageAndEndsWithTwo) {
  const std::vector<std::vector<std::string>> kWrong = {
      {},
      {"listen"},
      {"listen", "--count", "1"},
      {"listen", "BREVO", "--count"},
      {"listen", "BREVO", "--count", "0"},
      {"listen", "BREVO", "--timeout", "soon"},
      {"listen", "BREVO", "--verbose", "1"},
      {"post", "BREVO", "WM_COMMAND", "1993"},
      {"post", "BREVO", "WM_COMMAND", "-1", "0"},
      {"post", "BREVO", "WM_COMMAND", "1", "4294967296"},
      {"watch", "BREVO"},
  };
  for (const std::vector<std::string>& args : kWrong) {
    // back() must not be called on the empty command line, hence the separate label.
    SCOPED_TRACE(args.empty() ? "(none)" : args.back());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(winwatch::Run(args, out, err), kExitUsage);
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(err.str().empty());
  }
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(winwatch::Run({"--help"}, out, err), kExitOk);
  EXPECT_NE(out.str().find("winwatch listen CLASS"), std::string::npos);
}

// ResetUi runs on both sides of each test so that no window outlives it. TearDown comes before the
// members are destroyed, so the windows go while runtime_dir_ still exists.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui::ResetUi(); }
  void TearDown() override { platform::ui::ResetUi(); }
  platform::testing::ScopedRuntimeDir runtime_dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(RunTest, PostingToNoWindowFails) {
  EXPECT_EQ(winwatch::Run({"post", "BREVO", "WM_COMMAND", "1993", "0"}, out_, err_), kExitFailed);
  EXPECT_EQ(err_.str(), "winwatch: no window of class BREVO\n");
}

// With a time-out of 0 the first wait gets 0 ms, so the test ends without a delay.
TEST_F(RunTest, AListenerThatHearsNothingTimesOutAfterSayingReady) {
  EXPECT_EQ(winwatch::Run({"listen", "BREVO", "--timeout", "0"}, out_, err_), kExitFailed);
  EXPECT_EQ(out_.str(), "ready\n");
  EXPECT_EQ(err_.str(), "winwatch: timed out after 0 s with 0 messages\n");
}

TEST_F(RunTest, AListenerInARefusedDirectorySaysWhy) {
  std::filesystem::create_directory(runtime_dir_.path());
  // Set with chmod because the umask may take the write bits from a newly created directory.
  chmod(runtime_dir_.path().c_str(), 0777);
  EXPECT_EQ(winwatch::Run({"listen", "BREVO", "--timeout", "0"}, out_, err_), kExitFailed);
  EXPECT_EQ(out_.str(), "");  // never ready
  EXPECT_NE(err_.str().find("writable by others"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace winwatch
