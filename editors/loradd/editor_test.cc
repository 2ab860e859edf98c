#include "editors/loradd/editor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/files.h"
#include "platform/testing/temp_dir.h"

namespace loradd {
namespace {

class EditorTest : public ::testing::Test {
 protected:
  // Opens an editor on a file of these lines (ASCII, CR LF).
  void Open(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
      bytes += line + "\r\n";
    }
    ASSERT_EQ(platform::files::SaveFile(path_, bytes).code(), 0);
    editor_ = OpenEditor(path_, &messages_);
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const common::ENTRY& entry : editor_.model.entries) {
      keys.push_back(entry.spanish + "=" + entry.english);
    }
    return keys;
  }
  std::string Saved() {
    const platform::Result<std::vector<std::string>> saved = SaveEditor(editor_, path_);
    EXPECT_TRUE(saved.ok()) << saved.status().message();
    std::string bytes;
    EXPECT_EQ(platform::files::ReadWholeFile(path_, &bytes).code(), 0);
    return bytes;
  }
  void Select(int index) {
    common::ShowEntryFirst(editor_.model.list, editor_.model.count(), index);
  }

  platform::testing::TempDir dir_;
  // Uses dir_, so it must stay declared after it: members are initialized in the order of
  // declaration.
  std::string path_ = dir_.Join("LORUSER.TXT");
  Editor editor_;
  std::vector<std::string> messages_;
};

TEST_F(EditorTest, AnUnsortedFileIsSortedOnceAtLoad) {
  Open({"perro{NOUN}, dog", "casa{NOUN}, house", "ala{NOUN}, wing"});
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Keys(), (std::vector<std::string>{"ala=wing", "casa=house", "perro=dog"}));
  // Sorting at load is not a change the user made.
  EXPECT_FALSE(editor_.model.modified);
  EXPECT_EQ(editor_.model.list, (common::ListState{0, 0, 3}));
}

TEST_F(EditorTest, AddPlacesTheEntryBeforeItsHomonymsInTheFirstRow) {
  Open({"banco{NOUN}, bank", "banco{NOUN}, bench", "casa{NOUN}, house"});
  DialogState state = AddState();
  EXPECT_EQ(state.WordClass, kPhrase);
  state.Spanish = "banco";
  state.English = "shoal";
  state.WordClass = kNoun;
  state.masculine = true;
  ASSERT_TRUE(CheckDialog(&state).accepted);
  EXPECT_TRUE(ApplyAdd(editor_, state).ok());
  EXPECT_TRUE(editor_.model.modified);
  EXPECT_EQ(Keys(),
            (std::vector<std::string>{"banco=shoal", "banco=bank", "banco=bench", "casa=house"}));
  EXPECT_EQ(editor_.model.list, (common::ListState{0, 0, 4}));
  EXPECT_EQ(Saved(),
            "banco{NOUN}{MASCULINE}, shoal\r\nbanco{NOUN}, bank\r\nbanco{NOUN}, bench\r\n"
            "casa{NOUN}, house\r\n");
}

TEST_F(EditorTest, EditKeepsTheTagsTheDialogDoesNotShow) {
  // {90} is outside the model numbers 02 to 79, so DialogState has no field for it; it can survive
  // the edit only by travelling with the entry.
  Open({"cantar{VERB}{01}, sing", "casa{NOUN}{FEMININE}{90}, house"});
  Select(1);
  std::string warning;
  std::optional<DialogState> state = EditState(editor_, &warning);
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(warning.empty());
  EXPECT_EQ(state->WordClass, kNoun);
  EXPECT_TRUE(state->feminine);
  state->English = "home";
  ApplyEdit(editor_, *state);
  // The first edit left casa selected, so the selection has to go back to cantar.
  Select(0);
  state = EditState(editor_, &warning);
  ASSERT_TRUE(state.has_value());
  state->transitive = true;
  ApplyEdit(editor_, *state);
  EXPECT_EQ(Saved(), "cantar{VERB}{TRANSITIVE}{01}, sing\r\ncasa{NOUN}{FEMININE}{90}, home\r\n");
}

TEST_F(EditorTest, EditOfATextLongerThanTheDialogHoldsWarns) {
  Open({"largo, " + std::string(200, 'e')});
  std::string warning;
  const std::optional<DialogState> state = EditState(editor_, &warning);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->English.size(), 127u);
  EXPECT_NE(warning.find("127"), std::string::npos);
}

TEST_F(EditorTest, DeleteAsksAboutTheSelectedEntry) {
  Open({"casa{NOUN}, house", "perro{NOUN}, dog"});
  Select(1);
  EXPECT_EQ(DeleteQuestion(editor_), "Delete?\n\nSpanish: perro\nEnglish: dog");
  DeleteSelected(editor_);
  EXPECT_EQ(Keys(), std::vector<std::string>{"casa=house"});
  // Entry 1 was selected and is gone, so the selection falls back to entry 0.
  EXPECT_EQ(editor_.model.list, (common::ListState{0, 0, 1}));
  DeleteSelected(editor_);
  EXPECT_TRUE(Keys().empty());
  EXPECT_EQ(DeleteQuestion(editor_), std::nullopt);
  DeleteSelected(editor_);  // nothing to delete: nothing happens
  std::string warning;
  EXPECT_EQ(EditState(editor_, &warning), std::nullopt);
  // An empty table is still a valid save and gives a file of no bytes.
  EXPECT_EQ(Saved(), "");
}

TEST_F(EditorTest, MoveEntryOnlyAmongHomonyms) {
  // The twelve fillers a10 to a21 sort before banco and make the table longer than the 11 rows, so
  // the list has to scroll.
  std::vector<std::string> lines;
  for (int i = 0; i < 12; ++i) {
    lines.push_back("a" + std::to_string(10 + i) + ", x");
  }
  lines.push_back("banco, bank");
  lines.push_back("banco, bench");
  Open(lines);  // 14 entries: the homonyms are 12 and 13
  Select(12);
  // With 14 entries and 11 rows the window can start no lower than entry 3, so entry 12 appears in
  // row 9 instead of the first.
  EXPECT_EQ(editor_.model.list, (common::ListState{3, 9, 11}));
  EXPECT_FALSE(MoveEntry(editor_, -1));  // a21 above: not the same text
  EXPECT_FALSE(editor_.model.modified);
  EXPECT_TRUE(MoveEntry(editor_, 1));
  EXPECT_TRUE(editor_.model.modified);
  EXPECT_EQ(editor_.model.entries[12].english, "bench");
  EXPECT_EQ(editor_.model.entries[13].english, "bank");
  EXPECT_EQ(editor_.model.selected(), 13);  // the moved entry stays selected
  EXPECT_FALSE(MoveEntry(editor_, 1));      // the end of the table
  EXPECT_TRUE(MoveEntry(editor_, -1));
  EXPECT_EQ(editor_.model.selected(), 12);
  // Moving up from the first row slides the window.
  editor_.model.list = common::ListState{13, 0, 11};
  common::ResetList(editor_.model.list, editor_.model.count());
  // ResetList pulls the start of the window from 13 back to 3 and keeps entry 13 selected, now in
  // row 10. The move up then goes to row 9.
  EXPECT_EQ(editor_.model.list, (common::ListState{3, 10, 11}));
  EXPECT_TRUE(MoveEntry(editor_, -1));
  EXPECT_EQ(editor_.model.list, (common::ListState{3, 9, 11}));
  // The two earlier moves cancelled out, so bench was at 13 again and this last move brought it to
  // 12.
  EXPECT_EQ(editor_.model.entries[12].english, "bench");
}

TEST_F(EditorTest, AFullTableRefusesAnAddition) {
  std::vector<std::string> lines;
  for (int i = 0; i < common::kMaxEntries; ++i) {
    lines.push_back("p" + std::to_string(10000 + i) + ", x");
  }
  Open(lines);
  EXPECT_TRUE(editor_.complete);
  DialogState state = AddState();
  state.Spanish = "zz";
  const platform::Status refusal = ApplyAdd(editor_, state);
  ASSERT_FALSE(refusal.ok());
  EXPECT_NE(refusal.message().find("full"), std::string::npos);
  EXPECT_EQ(editor_.model.count(), common::kMaxEntries);
  EXPECT_FALSE(editor_.model.modified);
}

TEST_F(EditorTest, APartlyLoadedFileIsNeitherChangedNorSaved) {
  std::vector<std::string> lines;
  for (int i = 0; i <= common::kMaxEntries; ++i) {
    lines.push_back("p" + std::to_string(10000 + i) + ", x");
  }
  Open(lines);
  std::string before;
  ASSERT_EQ(platform::files::ReadWholeFile(path_, &before).code(), 0);
  EXPECT_FALSE(editor_.complete);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_FALSE(RefuseChange(editor_, false).ok());
  DeleteSelected(editor_);
  EXPECT_EQ(editor_.model.count(), common::kMaxEntries);
  const platform::Result<std::vector<std::string>> saved = SaveEditor(editor_, path_);
  EXPECT_FALSE(saved.ok());
  std::string after;
  ASSERT_EQ(platform::files::ReadWholeFile(path_, &after).code(), 0);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace loradd
