#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "formats/change_record.h"
#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"
#include "updater/update.h"

namespace updater {
namespace {

// A working folder with a change file: without any main dictionary the run says which command
// puts one there; with one that cannot be opened it says only what is wrong with it.
TEST(MissingMainDictionary, TheRunNamesTheCommandThatPutsOneThere) {
  struct Case {
    const char* name;
    const char* present;  // a file put in the folder besides the change file, or nullptr
    bool hint;
  };
  const Case cases[] = {
      {"no dictionary", nullptr, true},
      {"a damaged index", "BREVODIC.NDX", false},
      {"only the data file, of another case", "brevodic.dat", false},
  };
  for (const Case& c : cases) {
    platform::testing::TempDir dir;
    change_file::datarec record{};
    ASSERT_EQ(
        platform::files::SaveFile(dir.Join("MIVUSER.DAT"), change_file::EncodeChangeFile({record}))
            .code(),
        0);
    if (c.present != nullptr) {
      ASSERT_EQ(platform::files::SaveFile(dir.Join(c.present), "not a dictionary").code(), 0);
    }
    UpdateOptions options;
    options.dir = dir.path();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunUpdate(options, out, err), kExitFailure) << c.name;
    EXPECT_NE(err.str().find("nothing was changed"), std::string::npos) << c.name << err.str();
    EXPECT_EQ(err.str().find("'mivdic init " + dir.path() + "'") != std::string::npos, c.hint)
        << c.name << ": " << err.str();
  }
}

}  // namespace
}  // namespace updater
