/*
 * Exercises window operations that give positions as top-left screen coordinates with y growing
 * downward, while NSWindow frames start at the bottom left of the screen. The tests change a real
 * window through an operation, then read back its Cocoa state or the matching getter. They also
 * pin down what null handles and view handles passed as windows give: zero sizes, null owners and
 * untouched output arguments.
 */
#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/Private/NativeWindowOperations.h"

#include <CoreGraphics/CGWindowLevel.h>

using namespace Orvex;
using namespace Orvex::GUI::Private;
using GUITest::CocoaTest;

namespace
{

using NativeWindowOperationsTest = CocoaTest;

TEST_F(NativeWindowOperationsTest, ResizingKeepsTheTopEdge)
{
    NSWindow* plain = MakeWindow(NSMakeRect(100, 300, 400, 200), NSBorderlessWindowMask);
    // The top edge is at 300 + 200 = 500, so a height of 250 moves the origin down to 500 - 250 =
    // 250.
    SetNativeWindowSize(plain, Core::C2DSize(400, 250));
    const NSRect frame = plain->frame();
    EXPECT_FLOAT_EQ(frame.origin.x, 100);
    EXPECT_FLOAT_EQ(frame.origin.y, 250);
    EXPECT_FLOAT_EQ(frame.size.width, 400);
    EXPECT_FLOAT_EQ(frame.size.height, 250);
    const Core::C2DSize size = GetNativeWindowSize(plain);
    EXPECT_EQ(size.width, 400);
    EXPECT_EQ(size.height, 250);
}

TEST_F(NativeWindowOperationsTest, PositionsAreTopLeftScreenCoordinates)
{
    // Frame (100, 100, 300, 222) on a 900-high screen: its top edge is at 899 - 321 = 578.
    EXPECT_TRUE(GetNativeWindowPosition(window).IsEqual(Core::C2DPoint(100, 578)));
    SetNativeWindowPosition(window, Core::C2DPoint(40, 50));
    EXPECT_TRUE(GetNativeWindowPosition(window).IsEqual(Core::C2DPoint(40, 50)));
    // The frame is 222 high, so its top pixel row lies 221 above its origin: 899 - 50 - 221 = 628.
    EXPECT_FLOAT_EQ(window->frame().origin.y, 899 - 50 - 221);

    // The offset is downward too, so y grows from 50 to 70.
    MoveNativeWindowBy(window, Core::C2DPoint(10, 20));
    EXPECT_TRUE(GetNativeWindowPosition(window).IsEqual(Core::C2DPoint(50, 70)));

    Core::C2DPoint point(3, 4);
    // Window points count from the frame's top-left corner, title bar included: (50, 70) + (3, 4)
    // = (53, 74).
    WindowToScreenPoint(window, point);
    EXPECT_TRUE(point.IsEqual(Core::C2DPoint(53, 74)));
    ScreenToWindowPoint(window, point);
    EXPECT_TRUE(point.IsEqual(Core::C2DPoint(3, 4)));
}

TEST_F(NativeWindowOperationsTest, ClientRectIsTheContentRectangle)
{
    const Core::C2DRectangle client = GetNativeWindowClientRect(window);
    EXPECT_EQ(client.x, 100);
    // This y is the raw Cocoa bottom edge, not a flipped top-left value, so it must not be mixed
    // with the positions above.
    EXPECT_EQ(client.y, 100);
    EXPECT_EQ(client.width, 300);
    EXPECT_EQ(client.height, 200);
    const Core::C2DSize size = GetNativeWindowClientSize(window);
    EXPECT_EQ(size.height, 200);
    EXPECT_EQ(GetNativeWindowClientRect(nullptr).width, 0);
}

TEST_F(NativeWindowOperationsTest, TitlesTravelAsUTF8)
{
    // The last two bytes form one accented letter in UTF-8, so a conversion that took them one at
    // a time would not return the same string.
    SetNativeWindowTitle(window, "Phaser \xC3\xA9");
    Core::CCharString title;
    GetNativeWindowTitle(window, title);
    EXPECT_STREQ(title.GetString(), "Phaser \xC3\xA9");
    // A null title clears the window's title instead of leaving the old one.
    SetNativeWindowTitle(window, nullptr);
    GetNativeWindowTitle(window, title);
    EXPECT_STREQ(title.GetString(), "");
    // A null window must not write to the output string, so it is given content whose survival can
    // be seen.
    title.SetString("kept");
    GetNativeWindowTitle(nullptr, title);
    EXPECT_STREQ(title.GetString(), "kept");
}

TEST_F(NativeWindowOperationsTest, VisibilityKeyStateAndAlpha)
{
    EXPECT_FALSE(IsNativeWindowVisible(window));
    ShowNativeWindow(window, true);
    EXPECT_TRUE(IsNativeWindowVisible(window));
    MakeNativeWindowKey(window);
    EXPECT_TRUE(IsNativeWindowKey(window));
    ShowNativeWindow(window, false);
    EXPECT_FALSE(IsNativeWindowVisible(window));
    // The window was just hidden, so bringing it to the front has to show it and also make it key.
    BringNativeWindowToFront(window);
    EXPECT_TRUE(IsNativeWindowVisible(window));
    EXPECT_TRUE(IsNativeWindowKey(window));

    EXPECT_TRUE(IsNativeWindowOpaque(window));
    // A window with alpha below 1 lets what lies behind it through, so it no longer counts as
    // opaque.
    SetNativeWindowAlpha(window, 0.5f);
    EXPECT_FALSE(IsNativeWindowOpaque(window));
    EXPECT_FALSE(IsNativeWindowOpaque(nullptr));

    ShowNativeWindowTopmost(window);
    // The expected level is looked up through CoreGraphics, so the test carries no level number of
    // its own.
    EXPECT_EQ(window->level(), CGWindowLevelForKey(static_cast<CGWindowLevelKey>(13)));
}

TEST_F(NativeWindowOperationsTest, ClosingAChildWindowDetachesItFromItsParent)
{
    NSWindow* child = MakeWindow(NSMakeRect(0, 0, 50, 50), NSBorderlessWindowMask);
    window->addChildWindow_ordered(child, NSWindowAbove);
    EXPECT_EQ(GetNativeParentWindow(child), window);
    // The child is queried again after the close, so closing must leave the window object alive
    // while it detaches and hides it.
    CloseNativeWindow(child);
    EXPECT_EQ(GetNativeParentWindow(child), nullptr);
    EXPECT_FALSE(IsNativeWindowVisible(child));
}

TEST_F(NativeWindowOperationsTest, ViewHandlesAreNotWindows)
{
    NSView* content = window->contentView();
    SetNativeWindowSize(content, Core::C2DSize(10, 10));
    EXPECT_EQ(GetNativeWindowSize(content).width, 0);
    EXPECT_EQ(GetWindowOfNativeWindow(content), nullptr);
    // Null has two causes here: the content view is no window, and the window itself has no
    // framework owner.
    EXPECT_EQ(GetWindowOfNativeWindow(window), nullptr);
    EXPECT_FLOAT_EQ(window->frame().size.width, 300);
}

} // namespace
