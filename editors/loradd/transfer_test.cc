#include "editors/loradd/transfer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editors/loradd/user_dictionary_file.h"

namespace loradd {
namespace {

Editor EditorOfFile(const std::string& oem_bytes) {
  Editor editor;
  LoadResult loaded = ParseDictionary(oem_bytes);
  editor.model.entries = std::move(loaded.entries);
  return editor;
}

// What an export holds comes back whole through an import into an empty dictionary: texts in
// UTF-8, accented first letters, a trailing blank, tags the editor does not set itself.
TEST(Transfer, AnExportImportedAgainGivesTheSameFile) {
  const std::string file =
      "a{LOCUCION} pesar de{PREPOSITION}, in spite of\r\n"
      "casa {NOUN}{FEMININE}, house\r\n"
      "ir{VERB}{INTRANSITIVE}{41}, go\r\n"
      "rojo{ADJECTIVE}{92}, red\r\n"
      "\x82l{PRONOUN}{MASCULINE}{SINGULAR}, he\r\n";  // él
  const Editor original = EditorOfFile(file);
  const std::string text = ExportText(original);
  EXPECT_NE(text.find("casa {NOUN}{FEMININE}\thouse\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\xC3\xA9l{PRONOUN}"), std::string::npos) << text;  // UTF-8
  Editor imported;
  std::vector<std::string> problems;
  EXPECT_EQ(ImportText(text, &imported, &problems), 5);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_TRUE(imported.model.modified);
  EXPECT_EQ(FormatDictionary(imported.model.entries), file);
  // Imported again: nothing new.
  EXPECT_EQ(ImportText(text, &imported, &problems), 0);
  EXPECT_EQ(imported.model.count(), 5);
}

// A line the dialog would refuse, or not in the form, is named, and nothing is added.
TEST(Transfer, ARefusedLineIsNamedAndNothingIsAdded) {
  const struct Case {
    const char* text;
    const char* problem;  // the beginning of the only problem
  } cases[] = {
      {"gato{NOUN}\tcat\nuno, dos\tone\n", "line 2: The Spanish text cannot contain a comma"},
      {"gato cat\n", "line 1: it needs the Spanish"},
      {"\n\ngato\tcat\x01\n", "line 3: The English text cannot contain"},
      {"{NOUN}\tcat\n", "line 1:"},
      {"gato\tcat\n\xFF\n", "the text is not UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Editor editor = EditorOfFile("perro, dog\r\n");
    std::vector<std::string> problems;
    EXPECT_EQ(ImportText(c.text, &editor, &problems), 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    EXPECT_EQ(editor.model.count(), 1);
    EXPECT_FALSE(editor.model.modified);
  }
}

}  // namespace
}  // namespace loradd
