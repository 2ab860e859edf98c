#include "platform/ui/ui.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_dir.h"

namespace platform::ui {
namespace {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetUi(); }
  void TearDown() override { ResetUi(); }

  Hwnd MakeWindow(const std::string& class_name, uint32_t style, int width, int height,
                  WindowProc procedure = {}) {
    WindowClass window_class;
    window_class.name = class_name;
    window_class.procedure = std::move(procedure);
    RegisterClass(window_class);
    return CreateWindow(class_name, class_name, style, 0, 0, width, height);
  }

  testing::ScopedRuntimeDir runtime_dir_;  // top-level windows announce themselves here
};

TEST_F(UiTest, ClassesAreRegisteredOnceWithoutRegardToCase) {
  WindowClass window_class;
  window_class.name = "Brevo";
  EXPECT_TRUE(RegisterClass(window_class));
  window_class.name = "BREVO";
  EXPECT_FALSE(RegisterClass(window_class));
  window_class.name = "";
  EXPECT_FALSE(RegisterClass(window_class));
  EXPECT_EQ(CreateWindow("NOSUCH", "", kWsPopup, 0, 0, 10, 10), kNoWindow);
  EXPECT_NE(CreateWindow("brevo", "", kWsPopup, 0, 0, 10, 10), kNoWindow);
  EXPECT_TRUE(UnregisterClass("BREVO"));
  EXPECT_EQ(CreateWindow("brevo", "", kWsPopup, 0, 0, 10, 10), kNoWindow);
}

TEST_F(UiTest, ACaptionTakesEighteenPixelsOfTheClientArea) {
  const Hwnd captioned = MakeWindow("A", kWsPopup | kWsCaption, 320, 130);
  const Hwnd bare = MakeWindow("B", kWsPopup, 320, 130);
  Rect client;
  ASSERT_TRUE(GetClientRect(captioned, &client));
  EXPECT_EQ(client, (Rect{0, 0, 320, 112}));
  ASSERT_TRUE(GetClientRect(bare, &client));
  EXPECT_EQ(client, (Rect{0, 0, 320, 130}));
  EXPECT_EQ(WindowSurface(captioned)->rows(), 7);
  EXPECT_EQ(WindowSurface(captioned)->columns(), 40);
}

TEST_F(UiTest, CreationFailsWhenTheProcedureRefusesOrCreationIsMadeToFail) {
  EXPECT_EQ(MakeWindow("Refuses", kWsPopup, 10, 10,
                       [](Hwnd window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
                         return message == kWmCreate
                                    ? -1
                                    : DefWindowProc(window, message, wparam, lparam);
                       }),
            kNoWindow);
  FailWindowCreation(true);
  EXPECT_EQ(MakeWindow("Plain", kWsPopup, 10, 10), kNoWindow);
  FailWindowCreation(false);
  EXPECT_NE(MakeWindow("Plain", kWsPopup, 10, 10), kNoWindow);
}

TEST_F(UiTest, DestroyingAWindowDestroysItsChildrenAndItsHandleStaysDead) {
  std::vector<std::string> destroyed;
  WindowClass window_class;
  window_class.name = "Tree";
  window_class.procedure = [&destroyed](Hwnd window, uint32_t message, uintptr_t wparam,
                                        intptr_t lparam) -> intptr_t {
    if (message == kWmDestroy) {
      destroyed.push_back(GetWindowInfo(window)->title);
    }
    return DefWindowProc(window, message, wparam, lparam);
  };
  RegisterClass(window_class);
  const Hwnd parent = CreateWindow("Tree", "parent", kWsPopup, 0, 0, 100, 100);
  const Hwnd child = CreateWindow("Tree", "child", kWsChild, 0, 0, 10, 10, parent);
  ASSERT_NE(child, kNoWindow);
  EXPECT_FALSE(GetWindowInfo(child)->announced);  // only top-level windows are findable
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_EQ(destroyed, (std::vector<std::string>{"parent", "child"}));
  EXPECT_FALSE(IsWindow(child));
  const Hwnd next = CreateWindow("Tree", "next", kWsPopup, 0, 0, 10, 10);
  EXPECT_NE(next, parent);
  EXPECT_NE(next, child);
  EXPECT_EQ(GetDC(parent), nullptr);
}

TEST_F(UiTest, UpdateWindowErasesWithTheClassBrushThroughTheDefaultProcedure) {
  WindowClass window_class;
  window_class.name = "Grey";
  window_class.background = StockObject::kLightGrayBrush;
  RegisterClass(window_class);
  const Hwnd window = CreateWindow("Grey", "", kWsPopup, 0, 0, 80, 32);
  InvalidateRect(window, nullptr, true);
  UpdateWindow(window);
  const Surface& surface = *WindowSurface(window);
  ASSERT_EQ(surface.calls().size(), 1u);
  EXPECT_EQ(surface.calls()[0].kind, DrawCall::Kind::kFillRect);
  EXPECT_EQ(surface.calls()[0].rect, (Rect{0, 0, 80, 32}));
  EXPECT_EQ(surface.Shades(1), "LLLLLLLLLL");
  // Painted: a second update has nothing to do.
  UpdateWindow(window);
  EXPECT_EQ(surface.calls().size(), 1u);
}

TEST_F(UiTest, PostedMessagesAreDispatchedInOrderAndQuitEndsGetMessage) {
  std::vector<uintptr_t> commands;
  const Hwnd window = MakeWindow(
      "Listener", kWsPopup, 10, 10,
      [&commands](Hwnd hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam) -> intptr_t {
        if (message == kWmCommand) {
          commands.push_back(wparam);
          return 0;
        }
        return DefWindowProc(hwnd, message, wparam, lparam);
      });
  EXPECT_TRUE(PostMessage(window, kWmCommand, 1, 0));
  EXPECT_TRUE(PostMessage(window, kWmCommand, 2, 0));
  PostQuitMessage(3);
  EXPECT_FALSE(PostMessage(window + 1000, kWmCommand, 9, 0));

  Message message;
  ASSERT_TRUE(PeekMessage(&message, false));  // looked at, left in the queue
  EXPECT_EQ(message.wparam, 1u);
  while (GetMessage(&message)) {
    DispatchMessage(message);
  }
  EXPECT_EQ(message.message, kWmQuit);
  EXPECT_EQ(message.wparam, 3u);
  EXPECT_EQ(commands, (std::vector<uintptr_t>{1, 2}));
  EXPECT_FALSE(PeekMessage(&message));
  EXPECT_FALSE(WaitMessage(0));
}

TEST_F(UiTest, FlashWindowInvertsTheCaptionAndCountsIt) {
  const Hwnd window = MakeWindow("F", kWsPopup | kWsCaption, 10, 10);
  EXPECT_FALSE(FlashWindow(window, true));
  EXPECT_TRUE(GetWindowInfo(window)->caption_inverted);
  EXPECT_TRUE(FlashWindow(window, false));
  EXPECT_FALSE(GetWindowInfo(window)->caption_inverted);
  EXPECT_EQ(GetWindowInfo(window)->flash_count, 1);
}

TEST_F(UiTest, AContextKeepsItsObjectsAndModes) {
  const Hwnd window = MakeWindow("Dc", kWsPopup, 160, 48);
  Hdc dc = GetDC(window);
  EXPECT_EQ(SelectObject(dc, StockObject::kGrayBrush), StockObject::kWhiteBrush);
  EXPECT_EQ(SelectObject(dc, StockObject::kNullPen), StockObject::kBlackPen);
  EXPECT_EQ(SetBkMode(dc, BackgroundMode::kTransparent), BackgroundMode::kOpaque);
  Rectangle(dc, 0, 0, 160, 48);
  DrawText(dc, "x", Rect{0, 0, 160, 48}, kDtLeft);
  ReleaseDC(window, dc);
  const std::vector<DrawCall>& calls = WindowSurface(window)->calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].brush, StockObject::kGrayBrush);
  EXPECT_EQ(calls[0].pen, StockObject::kNullPen);
  EXPECT_EQ(calls[1].background_mode, BackgroundMode::kTransparent);
  // A fresh context starts from the defaults again.
  dc = GetDC(window);
  Rectangle(dc, 0, 0, 8, 16);
  ReleaseDC(window, dc);
  EXPECT_EQ(WindowSurface(window)->calls().back().brush, StockObject::kWhiteBrush);
}

TEST(Surface, FillsPaintTheCellsWhoseCentresTheyCover) {
  struct Case {
    Rect rect;
    const char* row0;
    const char* row1;
  };
  const Case kCases[] = {
      {{0, 0, 40, 32}, "LLLLL", "LLLLL"},
      {{4, 8, 36, 24}, "LLLLW", "WWWWW"},  // the centres sit at x = 4, 12, ... and y = 8, 24
      {{5, 9, 36, 25}, "WWWWW", "WLLLW"},
      {{12, 0, 13, 16}, "WLWWW", "WWWWW"},  // a one-pixel rectangle through a centre
      {{20, 0, 20, 32}, "WWWWW", "WWWWW"},  // empty
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.row0);
    Surface surface(40, 32);
    surface.FillRect(c.rect, StockObject::kLightGrayBrush);
    EXPECT_EQ(surface.Shades(0), c.row0);
    EXPECT_EQ(surface.Shades(1), c.row1);
    ASSERT_EQ(surface.calls().size(), 1u);
    EXPECT_EQ(surface.calls()[0].rect, c.rect);
  }
}

TEST(Surface, RectanglesAreFramedWithBoxCharacters) {
  Surface surface(48, 64);
  surface.FillRect(Rect{0, 0, 48, 64}, StockObject::kGrayBrush);
  surface.Rectangle(Rect{8, 16, 40, 64}, StockObject::kBlackPen, StockObject::kWhiteBrush);
  EXPECT_EQ(surface.Text(),
            "\n"
            " ┌──┐\n"
            " │  │\n"
            " └──┘");
  // The interior's fill reaches the frame's cells, whose centres lie inside the frame.
  EXPECT_EQ(surface.Shades(2), "GWWWWG");
  EXPECT_EQ(surface.Shades(0), "GGGGGG");
}

TEST(Surface, TextIsAlignedInItsRectangle) {
  struct Case {
    uint32_t format;
    int left;
    int top;
    const char* text;
  };
  // A 5-character text in an 80 x 48 rectangle at (0, 0).
  const Case kCases[] = {
      {kDtLeft | kDtTop, 0, 0, "hello"},
      {kDtCenter | kDtSingleLine, 20, 0, "  hello"},
      {kDtRight | kDtSingleLine, 40, 0, "     hello"},
      {kDtCenter | kDtVCenter | kDtSingleLine, 20, 16, "\n  hello"},
      {kDtBottom | kDtSingleLine, 0, 32, "\n\nhello"},
      {kDtVCenter, 0, 0, "hello"},  // vertical centring needs a single line
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    Surface surface(80, 48);
    surface.DrawText("hello", Rect{0, 0, 80, 48}, c.format, BackgroundMode::kOpaque,
                     StockObject::kSystemFont);
    EXPECT_EQ(surface.Text(), c.text);
    EXPECT_EQ(surface.calls()[0].text_left, c.left);
    EXPECT_EQ(surface.calls()[0].text_top, c.top);
  }
}

TEST(Surface, MultiLineTextIsClippedToItsRectangle) {
  Surface surface(80, 48);
  surface.DrawText("first line\r\nsecond\nthird", Rect{8, 0, 48, 32}, kDtLeft,
                   BackgroundMode::kOpaque, StockObject::kSystemFont);
  EXPECT_EQ(surface.Text(), " first\n secon");
}

TEST(Surface, TransparentTextKeepsTheBackground) {
  Surface surface(32, 16);
  surface.FillRect(Rect{0, 0, 32, 16}, StockObject::kLightGrayBrush);
  surface.DrawText("ab", Rect{0, 0, 32, 16}, kDtLeft, BackgroundMode::kTransparent,
                   StockObject::kSystemFont);
  EXPECT_EQ(surface.Shades(0), "LLLL");
  surface.DrawText("cd", Rect{16, 0, 32, 16}, kDtLeft, BackgroundMode::kOpaque,
                   StockObject::kSystemFont);
  EXPECT_EQ(surface.Shades(0), "LLWW");
  EXPECT_EQ(surface.Row(0), "abcd");
}

}  // namespace
}  // namespace platform::ui
