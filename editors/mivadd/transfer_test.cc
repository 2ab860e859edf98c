#include "editors/mivadd/transfer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editors/mivadd/user_files.h"

namespace mivadd {
namespace {

Editor EditorOf(const std::string& text_file) {
  Editor editor;
  LoadResult loaded = ParseTextFile(text_file, false);
  editor.model.entries = std::move(loaded.entries);
  return editor;
}

// An export imported into an empty dictionary gives the same entries, each queued to be added.
TEST(Transfer, AnExportImportedAgainGivesTheSameEntries) {
  const Editor original =
      EditorOf("fast, r\xA0pido/r\xA0pidamente, 3AC07\r\nhouse, casa, 30C00\r\n");
  const std::string text = ExportText(original);
  EXPECT_NE(text.find("fast\tr\xC3\xA1pido/r\xC3\xA1pidamente\t"), std::string::npos) << text;
  Editor imported;
  std::vector<std::string> problems;
  EXPECT_EQ(ImportText(text, &imported, &problems), 2);
  ASSERT_TRUE(problems.empty()) << problems.front();
  ASSERT_EQ(imported.model.count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(imported.model.entries[i].english, original.model.entries[i].english);
    EXPECT_EQ(imported.model.entries[i].spanish, original.model.entries[i].spanish);
    EXPECT_EQ(SetInfo(imported.model.entries[i].info).Command, kAddCommand);
  }
  EXPECT_EQ(ExportText(imported), text);
  EXPECT_EQ(ImportText(text, &imported, &problems), 0);  // nothing new
  EXPECT_TRUE(problems.empty());
}

TEST(Transfer, ARefusedLineIsNamedAndNothingIsAdded) {
  const struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {"cat\tgato\t30C00\nbad, comma\tmalo\t30C00\n", "line 2: The English text cannot contain a comma"},
      {"cat\tgato\n", "line 1: it needs the English"},
      {"cat\tgato\tXYZ\n", "line 1: it needs the English"},
      {"house\thogar\t30C00\n", "line 1: There is an english entry with this spelling already."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Editor editor = EditorOf("house, casa, 30C00\r\n");
    std::vector<std::string> problems;
    EXPECT_EQ(ImportText(c.text, &editor, &problems), 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    EXPECT_EQ(editor.model.count(), 1);
    EXPECT_FALSE(editor.model.modified);
  }
}

}  // namespace
}  // namespace mivadd
