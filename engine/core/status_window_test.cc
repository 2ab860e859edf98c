#include "engine/core/status_window.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/ui/ui.h"

namespace core {
namespace {

namespace ui = platform::ui;

class StatusWindowTest : public ::testing::Test {
 protected:
  // The user interface state is shared by the process, so it is reset on both sides of a test; a
  // window left over would be found by name in the next one.
  void SetUp() override { ui::ResetUi(); }
  void TearDown() override { ui::ResetUi(); }

  static ui::Hwnd Window() { return ui::FindWindow("LOR"); }
  // Dereferences the surface without a check, so call it only once creation has succeeded.
  static const ui::Surface& Surface() { return *ui::WindowSurface(Window()); }

  platform::testing::ScopedRuntimeDir runtime_dir_;
};

TEST_F(StatusWindowTest, IsACentredPopUpWithACaptionThatFlashesOnce) {
  ASSERT_TRUE(CreateStatusWindow());
  const std::optional<ui::WindowInfo> info = ui::GetWindowInfo(Window());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->class_name, "LOR");
  EXPECT_EQ(info->title, "LOR");
  EXPECT_EQ(info->style, ui::kWsPopup | ui::kWsCaption | ui::kWsVisible);
  // The headless screen is 640 x 480.
  EXPECT_EQ(info->rect, (ui::Rect{160, 175, 480, 305}));
  EXPECT_TRUE(info->visible);
  EXPECT_EQ(info->flash_count, 1);
  EXPECT_EQ(ui::CurrentCursor(), ui::Cursor::kWait);
}

TEST_F(StatusWindowTest, CreationCanFail) {
  ui::FailWindowCreation(true);
  EXPECT_FALSE(CreateStatusWindow());
  EXPECT_EQ(Window(), ui::kNoWindow);
  DrawProgress(50);  // nothing to draw on: nothing happens
}

TEST_F(StatusWindowTest, ASecondRunInOneProcessGetsAWindowToo) {
  ASSERT_TRUE(CreateStatusWindow());
  ASSERT_TRUE(CreateStatusWindow());  // the class is registered already
}

TEST_F(StatusWindowTest, PaintingErasesThenDrawsTheTextAndTheEmptyBar) {
  ASSERT_TRUE(CreateStatusWindow());
  PaintStatusWindow();
  const std::vector<ui::DrawCall>& calls = Surface().calls();
  // An assertion, not an expectation, because the checks below index these three calls.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, ui::DrawCall::Kind::kFillRect);  // erased to the class brush
  EXPECT_EQ(calls[0].rect, (ui::Rect{0, 0, 320, 112}));
  EXPECT_EQ(calls[0].brush, ui::StockObject::kWhiteBrush);
  EXPECT_EQ(calls[1].kind, ui::DrawCall::Kind::kDrawText);
  EXPECT_EQ(calls[1].rect, (ui::Rect{5, 5, 315, 112}));
  EXPECT_EQ(calls[1].format, ui::kDtLeft | ui::kDtTop);
  EXPECT_EQ(calls[1].font, ui::StockObject::kSystemFont);
  EXPECT_EQ(calls[2].kind, ui::DrawCall::Kind::kRectangle);
  // Derived from the client height of 112: the top is 112 - 35 = 77 and the bottom 112 - 5 = 107.
  EXPECT_EQ(calls[2].rect, (ui::Rect{5, 77, 315, 107}));
  EXPECT_EQ(calls[2].pen, ui::StockObject::kBlackPen);
  EXPECT_EQ(calls[2].brush, ui::StockObject::kWhiteBrush);
  // A cell is 8 x 16 pixels, so the client area shows as 40 columns by 7 rows; the frame from 77
  // to 107 touches rows 4 to 6.
  EXPECT_EQ(Surface().Text(),
            "Spanish to English Translator 1.0\n"
            "Rule-based machine translation\n"
            "\n"
            "\n"
            "┌──────────────────────────────────────┐\n"
            "│                                      │\n"
            "└──────────────────────────────────────┘");
}

TEST_F(StatusWindowTest, TheBarSplitsAtThePercentageWithItsTextCentred) {
  struct Case {
    int percent;
    int split;        // inner.left + 308 * percent / 100
    bool white_fill;  // drawn only while the split is left of inner.right
    const char* label;
    int label_left;      // centred in the inner rectangle, 8 pixels a character
    const char* shades;  // the bar's cell row: L light grey, W white
  };
  // For 50 the split is 6 + 154 = 160, and the 24-pixel label starts at 6 + (308 - 24) / 2 = 148.
  // The values 250 and -3 must give the same drawing as 100 and 0.
  const Case kCases[] = {
      {0, 6, true, "0%", 152, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
      {50, 160, true, "50%", 148, "WLLLLLLLLLLLLLLLLLLLWWWWWWWWWWWWWWWWWWWW"},
      {100, 314, false, "100%", 144, "WLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLW"},
      {250, 314, false, "100%", 144, "WLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLW"},  // clamped
      {-3, 6, true, "0%", 152, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.percent);
    // Starts each case with a new window and an empty call list, so the offset of 3 below holds.
    ui::ResetUi();
    ASSERT_TRUE(CreateStatusWindow());
    PaintStatusWindow();
    DrawProgress(c.percent);
    std::vector<ui::DrawCall> calls(Surface().calls().begin() + 3, Surface().calls().end());
    // Grey fill, white fill and label; at 100 the white fill is skipped, leaving two calls.
    ASSERT_EQ(calls.size(), c.white_fill ? 3u : 2u);
    EXPECT_EQ(calls[0].kind, ui::DrawCall::Kind::kFillRect);
    EXPECT_EQ(calls[0].rect, (ui::Rect{6, 78, c.split, 106}));
    EXPECT_EQ(calls[0].brush, ui::StockObject::kLightGrayBrush);
    if (c.white_fill) {
      // Starts at split + 1, since the column at the split belongs to neither fill.
      EXPECT_EQ(calls[1].rect, (ui::Rect{c.split + 1, 78, 314, 106}));
      EXPECT_EQ(calls[1].brush, ui::StockObject::kWhiteBrush);
    }
    const ui::DrawCall& text = calls.back();
    EXPECT_EQ(text.kind, ui::DrawCall::Kind::kDrawText);
    EXPECT_EQ(text.text, c.label);
    EXPECT_EQ(text.rect, (ui::Rect{6, 78, 314, 106}));
    EXPECT_EQ(text.format, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine);
    EXPECT_EQ(text.background_mode, ui::BackgroundMode::kTransparent);
    EXPECT_EQ(text.text_left, c.label_left);
    // The inner rectangle is 28 pixels high and a character 16, so the top is 78 + (28 - 16) / 2 =
    // 84.
    EXPECT_EQ(text.text_top, 84);
    // Row 5 lies wholly inside the frame. At 50 the grey stops at cell 160 / 8 = 20.
    EXPECT_EQ(Surface().Shades(5), c.shades);
  }
}

TEST_F(StatusWindowTest, TheBarMovesOnWithoutLeavingTheOldText) {
  ASSERT_TRUE(CreateStatusWindow());
  PaintStatusWindow();
  DrawProgress(100);
  // "100%" covered pixels 144 to 176 and "50%" covers only 148 to 172, so the old percent sign
  // would remain if the fills did not run before the new label.
  DrawProgress(50);
  EXPECT_EQ(Surface().Row(5).substr(1, 38), "                 50%                  ");
  EXPECT_EQ(Surface().Shades(5), "WLLLLLLLLLLLLLLLLLLLWWWWWWWWWWWWWWWWWWWW");
}

}  // namespace
}  // namespace core
