#include "editors/mivadd/windows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace mivadd {
namespace {

namespace ui = platform::ui;
namespace input = platform::input;

class MivaddWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keys left over from an earlier run could end the next dialog at once, so the input is
    // emptied first.
    input::ResetInput();
    ui::ResetUi();
    ui::SetHeadlessScreenSize(80, 30);
    ui::HeadlessMessageLog().clear();
    ui::RecordScreensAtInput(true);
  }
  void TearDown() override {
    ui::RecordScreensAtInput(false);
    ui::ClearScreensAtInput();
    ui::ResetUi();
    input::ResetInput();
  }
  platform::testing::ScopedRuntimeDir runtime_dir_;
};

void Press(uint16_t key) {
  input::SimulateKey(key, true);
  input::SimulateKey(key, false);
}

bool Has(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

TEST_F(MivaddWindowsTest, DialogShowsTheSpanishBoxesOfItsClassification) {
  struct Case {
    int classification;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  const Case cases[] = {
      {0, {"Spanish Noun", "Spanish Proper Noun"}, {"Spanish Verb", "Spanish Adjective"}},
      {4,
       {"Spanish Noun", "Spanish Proper Noun", "Spanish Verb", "Spanish Adjective",
        "Spanish Adverb"},
       {"Spanish Pronoun"}},
      {7, {"Spanish Adjective", "Spanish Adverb"}, {"Spanish Noun", "Spanish Verb"}},
      {11, {"Spanish Pronoun"}, {"Spanish Noun", "Spanish Adverb"}},
      {12, {"Spanish Preposition"}, {"Spanish Noun", "Spanish Pronoun"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classification);
    SetUp();
    DialogState state;
    state.English = "fast";
    state.boxes = {"uno", "dos", "tres", "cuatro", "cinco"};
    state.attributes.Classification = c.classification;
    Press(input::kVkEscape);
    DialogCheck checked;
    EXPECT_FALSE(RunEditDialog(ui::kNoWindow, &state, &checked));
    const std::string screen = ui::ScreensAtInput().at(0);
    EXPECT_TRUE(Has(screen, "Add / Edit")) << screen;
    EXPECT_TRUE(Has(screen, "English Phrase")) << screen;
    EXPECT_TRUE(Has(screen, "M.P.     M.S.     F.P.     F.S.")) << screen;
    for (const std::string& label : c.shown) {
      EXPECT_TRUE(Has(screen, label)) << label << "\n" << screen;
    }
    for (const std::string& label : c.hidden) {
      EXPECT_FALSE(Has(screen, label)) << label << "\n" << screen;
    }
    // Only the boxes shown hold their pieces on the screen.
    const size_t count = c.shown.size();
    EXPECT_TRUE(Has(screen, "uno"));
    EXPECT_EQ(Has(screen, "cinco"), count == 5) << screen;
    // Cancelled, the dialog still gives back what it held, for the next opening.
    EXPECT_EQ(state.English, "fast");
    EXPECT_EQ(state.attributes.Classification, c.classification);
    TearDown();
  }
}

// Every label of every classification shows whole, with a blank between it and its field.
TEST_F(MivaddWindowsTest, EveryLabelShowsWholeBesideItsField) {
  for (int classification = 0; classification < kClassificationCount; ++classification) {
    SCOPED_TRACE(classification);
    SetUp();
    DialogState state;
    state.English = "fast";
    state.attributes.Classification = classification;
    Press(input::kVkEscape);
    DialogCheck checked;
    RunEditDialog(ui::kNoWindow, &state, &checked);
    const std::string screen = ui::ScreensAtInput().at(0);
    std::vector<std::string> labels = BoxLabels(classification);
    for (const char* fixed :
         {"English Phrase", "Classification", "Adj. Ending", "Gender", "Number", "Capitalization"}) {
      labels.emplace_back(fixed);
    }
    for (const std::string& label : labels) {
      EXPECT_TRUE(Has(screen, label + " ")) << label << "\n" << screen;
    }
    TearDown();
  }
}

TEST_F(MivaddWindowsTest, OkGivesTheCompositeTextOfTheShownBoxes) {
  DialogState state;
  state.English = "quick";
  state.boxes = {"rapido", "", "", "", ""};
  state.attributes.Classification = 7;  // adjective and adverb
  state.boxes[1] = "rapidamente";
  input::SimulateKey(input::kVkReturn, true);
  input::SimulateKey(input::kVkReturn, false);
  DialogCheck checked;
  // Stops the test on failure, since `checked` is filled only by an accepted OK.
  ASSERT_TRUE(RunEditDialog(ui::kNoWindow, &state, &checked));
  EXPECT_EQ(checked.english, "quick");
  // Classification 7 uses two boxes, and their pieces are joined by a slash in box order.
  EXPECT_EQ(checked.spanish, "rapido/rapidamente");
}

}  // namespace
}  // namespace mivadd
