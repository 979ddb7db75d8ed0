/*
 * Checks two simple drawers, one that outlines its area and one that fills it with a colour. Both
 * are drawn onto a recording surface and compared by the calls they make, and a redraw recorder
 * checks that only a real colour change asks for a repaint. They treat the region differently: the
 * outline ignores it, while the fill takes its bounds in place of the drawer's own area.
 */
#include <gtest/gtest.h>

#include "graphics/C2DRectangleGraphics.h"
#include "graphics/CColorDrawer.h"
#include "graphics/CSimple2DRegion.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

namespace Orvex::Graphics::Tests
{
namespace
{

using Calls = std::vector<std::string>;

TEST(RectangleGraphicsTest, OutlinesItsAreaInWhiteWithTheSolidPen)
{
    C2DRectangleGraphics graphics;
    graphics.SetSize(Core::C2DPoint(20, 10));
    CRecordingDrawSurface surface;
    CSimple2DRegion region(Core::C2DRectangle(2, 2, 3, 3));
    graphics.Draw(surface, &region);
    // The small region at (2,2) leaves no trace: the outline still follows the full 20x10 size.
    // Background and pen are set before the rectangle that uses them.
    EXPECT_EQ(surface.calls, (Calls{"SetTransparentBackground(true)", "SetPenColor(255,255,255)",
                                    "SetPenStyle(0)", "DrawRectangle(0,0,20,10)"}));
    EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(0, 0)));
    EXPECT_TRUE(graphics.IsTransparent());
}

TEST(RectangleGraphicsTest, DrawsWhenOnlyOneSideIsZeroAndNotAtAllWhenBothAre)
{
    C2DRectangleGraphics graphics;
    CRecordingDrawSurface empty;
    // A new drawer has size 0x0, and then not even the pen is set.
    graphics.Draw(empty, nullptr);
    EXPECT_TRUE(empty.calls.empty());

    graphics.SetSize(Core::C2DPoint(0, 5));
    CRecordingDrawSurface flat;
    graphics.Draw(flat, nullptr);
    // Stops the test on a wrong count, since back() on an empty vector is undefined.
    ASSERT_EQ(flat.calls.size(), 4u);
    EXPECT_EQ(flat.calls.back(), "DrawRectangle(0,0,0,5)");
}

TEST(RectangleGraphicsTest, ANewColourRedrawsTheWholeAreaOnceAndTheSameColourNever)
{
    C2DRectangleGraphics graphics;
    graphics.SetSize(Core::C2DPoint(7, 3));
    CRedrawRecorder redraws(graphics.GetRedrawEventProvider());
    // White is the colour the drawer starts with, so setting it is no change.
    graphics.SetColor(CColor(255, 255, 255));
    EXPECT_TRUE(redraws.rects.empty());
    graphics.SetColor(CColor(1, 2, 3));
    graphics.SetColor(CColor(1, 2, 3));
    EXPECT_EQ(redraws.rects, (Calls{"(0,0,7,3)"}));

    CRecordingDrawSurface surface;
    graphics.Draw(surface, nullptr);
    // Index 1 is the pen colour, which follows the background call.
    EXPECT_EQ(surface.calls[1], "SetPenColor(1,2,3)");
}

TEST(ColorDrawerTest, FillsItsAreaWithoutRegionAndTheWholeRegionBoundsWithOne)
{
    CColorDrawer drawer(CColor(10, 20, 30), true);
    drawer.SetSize(Core::C2DPoint(10, 10));
    CRecordingDrawSurface whole;
    drawer.Draw(whole, nullptr);
    EXPECT_EQ(whole.calls, (Calls{"SetFillColor(10,20,30)", "FillRectangle(0,0,10,10)"}));

    // The region's bounds are not cut to the drawer's own area.
    CSimple2DRegion region(Core::C2DRectangle(5, 5, 20, 30));
    // A second surface keeps the calls of the first draw out of this comparison.
    CRecordingDrawSurface part;
    drawer.Draw(part, &region);
    EXPECT_EQ(part.calls, (Calls{"SetFillColor(10,20,30)", "FillRectangle(5,5,20,30)"}));
}

TEST(ColorDrawerTest, HitsAsConstructedAndIsOpaque)
{
    CColorDrawer hitting(CColor(), true);
    CColorDrawer passing(CColor(), false);
    // The flag given to the constructor is the whole answer: no size was set and the point lies
    // far outside, yet it hits.
    EXPECT_TRUE(hitting.HitTest(Core::C2DPoint(-100, 5000)));
    EXPECT_FALSE(passing.HitTest(Core::C2DPoint(0, 0)));
    EXPECT_FALSE(hitting.IsTransparent());
    EXPECT_FALSE(passing.IsTransparent());
}

TEST(ColorDrawerTest, ANewColourRedrawsTheWholeAreaOnce)
{
    CColorDrawer drawer(CColor(0, 0, 0), false);
    drawer.SetSize(Core::C2DPoint(4, 6));
    CRedrawRecorder redraws(drawer.GetRedrawEventProvider());
    drawer.SetColor(CColor(0, 0, 0));
    // A difference of 1 in a single component is enough to count as a new colour, while the equal
    // colour before it announces nothing.
    drawer.SetColor(CColor(0, 0, 1));
    EXPECT_EQ(redraws.rects, (Calls{"(0,0,4,6)"}));
}

} // namespace
} // namespace Orvex::Graphics::Tests
