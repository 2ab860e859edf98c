#include "engine/driver/notify.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui.h"

namespace driver {
namespace {

namespace ui = platform::ui;

class NotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ResetUi();
    ui::HeadlessMessageLog().clear();
  }
  void TearDown() override { ui::ResetUi(); }

  // As a member it is set up before SetUp first touches the windows, and it lasts until after
  // TearDown's reset.
  platform::testing::ScopedRuntimeDir runtime_dir_;
};

TEST_F(NotifyTest, PostsCommand1993ToTheFrontEndsWindow) {
  ui::WindowClass window_class;
  window_class.name = "BREVO";
  ui::RegisterClass(window_class);
  const ui::Hwnd front_end = ui::CreateWindow("BREVO", "", ui::kWsPopup, 0, 0, 10, 10);
  NotifyFrontEnd();
  ui::Message message;
  // Asserted, because the checks below read a message that an empty queue would not have filled
  // in.
  ASSERT_TRUE(ui::PeekMessage(&message));
  EXPECT_EQ(message.window, front_end);
  EXPECT_EQ(message.message, ui::kWmCommand);
  EXPECT_EQ(message.wparam, 1993u);
  EXPECT_EQ(message.lparam, 0);
  EXPECT_FALSE(ui::PeekMessage(&message));  // posted once
  EXPECT_TRUE(ui::HeadlessMessageLog().empty());
}

TEST_F(NotifyTest, WithoutAFrontEndSaysSo) {
  ui::WindowClass window_class;
  window_class.name = "LOR";  // a window, but not the front end's
  ui::RegisterClass(window_class);
  ui::CreateWindow("LOR", "LOR", ui::kWsPopup, 0, 0, 10, 10);
  NotifyFrontEnd();
  EXPECT_EQ(ui::HeadlessMessageLog(), std::vector<std::string>{"Can't find window."});
}

}  // namespace
}  // namespace driver
