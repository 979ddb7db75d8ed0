/*
 * Checks the conversion between framework coordinates, which count down from the top, and Cocoa
 * coordinates, which count up from the bottom unless a view is flipped. Each case converts known
 * values against a known height and often converts them back. Without a view, window or screen
 * there is no height to flip against, and values pass through unflipped.
 */
#include "gui/Private/CocoaCoordinates.h"

#include "gui/Private/FlippedClass.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace Orvex::GUI::Private;
using Orvex::Core::C2DPoint;
using Orvex::Core::C2DRectangle;

namespace
{

class CocoaCoordinatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both views are 100 high, the height used in the flips below.
        plain = NSView::alloc()->initWithFrame(NSMakeRect(0, 0, 50, 100));
        flipped =
            static_cast<NSView*>(class_createInstance(GetFlippedClass(NSView::classObject()), 0))
                ->initWithFrame(NSMakeRect(0, 0, 50, 100));
    }
    void TearDown() override
    {
        plain->release();
        flipped->release();
    }

    NSView* plain = nullptr;
    NSView* flipped = nullptr;
};

void ExpectPoint(NSPoint point, float x, float y)
{
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_FLOAT_EQ(point.y, y);
}

void ExpectRect(const C2DRectangle& rect, int x, int y, int width, int height)
{
    EXPECT_EQ(rect.x, x);
    EXPECT_EQ(rect.y, y);
    EXPECT_EQ(rect.width, width);
    EXPECT_EQ(rect.height, height);
}

} // namespace

TEST_F(CocoaCoordinatesTest, PointsFlipOnlyInUnflippedViews)
{
    // A point flips to height - 1 - y: 100 - 1 - 0 = 99.
    ExpectPoint(PointToView(C2DPoint(10, 0), plain), 10, 99);
    ExpectPoint(PointToView(C2DPoint(10, 0), flipped), 10, 0);
    ExpectPoint(PointToView(C2DPoint(10, 0), nullptr), 10, 0);
    // The way back drops the fraction, 10.7 to 10, and flips 99 to 100 - 1 - 99 = 0.
    const C2DPoint back = PointFromView(NSMakePoint(10.7f, 99), plain);
    EXPECT_EQ(back.x, 10);
    EXPECT_EQ(back.y, 0);
    const C2DPoint inFlipped = PointFromView(NSMakePoint(10.7f, 20.9f), flipped);
    EXPECT_EQ(inFlipped.y, 20);
}

TEST_F(CocoaCoordinatesTest, RectanglesFlipAgainstTheirOwnHeight)
{
    // A rectangle flips by its own height: 100 - 0 - 10 = 90.
    const NSRect cocoa = RectToView(C2DRectangle(0, 0, 20, 10), plain);
    EXPECT_TRUE(NSEqualRects(cocoa, NSMakeRect(0, 90, 20, 10)));
    ExpectRect(RectFromView(cocoa, plain), 0, 0, 20, 10);
    ExpectRect(RectFromCocoa(NSMakeRect(0, 90, 20, 10), 100), 0, 0, 20, 10);
    EXPECT_TRUE(
        NSEqualRects(RectToView(C2DRectangle(0, 0, 20, 10), flipped), NSMakeRect(0, 0, 20, 10)));
    // The origin is cut, 1.9 to 1 and 2.9 to 2, but the size is rounded, 19.5 to 20 and 9.4 to 9.
    ExpectRect(RectFromView(NSMakeRect(1.9f, 2.9f, 19.5f, 9.4f), flipped), 1, 2, 20, 9);
    // Heights of 0 and 1 flip against 0.
    EXPECT_TRUE(NSEqualRects(RectToView(C2DRectangle(3, 0, 4, 1), plain), NSMakeRect(3, 99, 4, 1)));
}

TEST_F(CocoaCoordinatesTest, WindowsAndScreensUseTheirFrameHeight)
{
    NSWindow* window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(0, 0, 300, 200), NSBorderlessWindowMask, NSBackingStoreBuffered, YES);
    window->setReleasedWhenClosed(NO);
    // A borderless window's frame is as high as its content, so y becomes 200 - 1 - 0 = 199.
    ExpectPoint(PointToCocoa(C2DPoint(5, 0), window), 5, 199);
    const C2DPoint back = PointFromCocoa(NSMakePoint(5, 199), window);
    EXPECT_EQ(back.y, 0);
    // These two cases need a screen 900 high: 900 - 1 - 0 = 899 for the point and 900 - 100 - 200
    // = 600 for the rectangle.
    ExpectPoint(PointToCocoa(C2DPoint(5, 0), NSScreen::mainScreen()), 5, 899);
    EXPECT_TRUE(NSEqualRects(RectToCocoa(C2DRectangle(100, 100, 400, 200), NSScreen::mainScreen()),
                             NSMakeRect(100, 600, 400, 200)));
    EXPECT_TRUE(NSEqualRects(RectToCocoa(C2DRectangle(1, 2, 3, 4), nil), NSMakeRect(1, 2, 3, 4)));
    // The cast picks the window overload, which a bare null could not do.
    ExpectPoint(PointToCocoa(C2DPoint(5, 7), static_cast<NSWindow*>(nullptr)), 5, 7);
    window->release();
}

TEST_F(CocoaCoordinatesTest, ValuesOutsideTheIntRangeBecomeTheSmallestInt)
{
    // C++ leaves converting an out-of-range float to int undefined, so the result has to be fixed
    // explicitly. Here y flips to about +1e20 and 3e9 exceeds INT_MAX, while the height of 0
    // converts normally.
    ExpectRect(RectFromCocoa(NSMakeRect(1e20f, -1e20f, 3e9f, 0), 100), INT_MIN, INT_MIN, INT_MIN,
               0);
    const C2DPoint point = PointFromView(NSMakePoint(NAN, 1), nullptr);
    EXPECT_EQ(point.x, INT_MIN);
}
