/*
 * Checks a selector in which a dragged rectangle becomes a zoom and an offset on both axes, while
 * pointer moves set an x and a y parameter. A press starts the captures, a drag updates the
 * outline, and the release computes the view, ends the captures and clears the outline. An option
 * click or a right click restores the full view. The last test drives the outline graphics alone,
 * through redraw events and recorded draw calls.
 */
#include "guiwidgets/CGUIXYZoomSelector.h"

#include "tests/graphics/objects/RecordingDrawSurface.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::DataModel::GUIWidgets;
using Graphics::Tests::CRecordingDrawSurface;
using Graphics::Tests::CRedrawRecorder;
using Tests::CGestures;
using Tests::CMouseEvent;
using Tests::CTestParam;

namespace
{

// Turns a rectangle into the recorder's text form, so a failed comparison prints readable
// coordinates.
std::string Rect(const Core::C2DRectangle& r)
{
    return CRecordingDrawSurface::Rect(r);
}

// A 101 x 101 selector over unit pointer parameters, zooms from 1 to 100 and unit offsets.
struct SelectorFixture
{
    // The selector is built from the six parameters and the gestures from the selector, so the
    // members must keep this order.
    SelectorFixture()
        : x(0, 1, 0), y(0, 1, 0), xZoom(1, 100, 1), xOffset(0, 1, 0), yZoom(1, 100, 1),
          yOffset(0, 1, 0),
          selector(x.param, y.param, xZoom.param, xOffset.param, yZoom.param, yOffset.param),
          gestures(selector)
    {
        // With 101 pixels a side the positions run from 0 to 100, which makes the expected values
        // round numbers.
        selector.GetSelectorGraphics().SetSize(Core::C2DPoint(101, 101));
    }

    CTestParam x, y, xZoom, xOffset, yZoom, yOffset;
    CGUIXYZoomSelector selector;
    CGestures gestures;
};

} // namespace

TEST(CGUIXYZoomSelectorTest, ASelectionFillsTheViewCentred)
{
    SelectorFixture f;
    // The press alone begins the captures on the zooms and offsets, before anything is selected.
    f.gestures.Press(25, 25);
    EXPECT_EQ(f.xZoom.begins.count, 1);
    EXPECT_EQ(f.yOffset.begins.count, 1);
    f.gestures.Drag(74, 74);
    EXPECT_EQ(Rect(f.selector.GetSelectorGraphics().GetRectangle()), "(25,25,50,50)");
    f.gestures.Release(74, 74);
    // Both end pixels count: 74 - 25 + 1 = 50 columns, and 101 / 50 = 2.02.
    EXPECT_FLOAT_EQ(f.xZoom.param.GetValue(), 2.02f);
    EXPECT_FLOAT_EQ(f.yZoom.param.GetValue(), 2.02f);
    EXPECT_FLOAT_EQ(f.xOffset.param.GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(f.yOffset.param.GetValue(), 0.5f);
    EXPECT_EQ(f.xZoom.ends.count, 1);
    EXPECT_EQ(f.yOffset.ends.count, 1);
    // The outline is gone.
    EXPECT_EQ(Rect(f.selector.GetSelectorGraphics().GetRectangle()), "(74,74,0,0)");
}

TEST(CGUIXYZoomSelectorTest, AReleaseBeyondTheEdgeIsClampedToTheShownRange)
{
    SelectorFixture f;
    f.gestures.Press(50, 50);
    // The outline follows without clamping (a normalised height moves the top by -89).
    f.gestures.Drag(300, -40);
    // The width is 300 - 50 + 1 = 251. The height is -40 - 50 + 1 = -89, which is made positive by
    // moving the top from 50 to -39.
    EXPECT_EQ(Rect(f.selector.GetSelectorGraphics().GetRectangle()), "(50,-39,251,89)");
    // Released at (100, 0): 51 columns wide and, normalised the same way, 49 rows high.
    f.gestures.Release(300, -40);
    EXPECT_FLOAT_EQ(f.xZoom.param.GetValue(), 101.0f / 51.0f);
    // After limiting, the height is 0 - 50 + 1 = -49, so 49 rows count here against 51 for a drag
    // of equal length downwards.
    EXPECT_FLOAT_EQ(f.yZoom.param.GetValue(), 101.0f / 49.0f);
}

TEST(CGUIXYZoomSelectorTest, ANarrowSelectionLeavesThatZoomAndItsOffset)
{
    SelectorFixture f;
    f.gestures.Press(40, 10);
    // The axes are judged separately: the single column leaves x alone, while 60 - 10 + 1 = 51
    // rows still zoom y.
    f.gestures.Release(40, 60); // one column wide
    EXPECT_FLOAT_EQ(f.xZoom.param.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(f.xOffset.param.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(f.yZoom.param.GetValue(), 101.0f / 51.0f);
}

TEST(CGUIXYZoomSelectorTest, OptionClickAndRightClickResetTheViewInOneCapture)
{
    SelectorFixture f;
    f.xZoom.param.SetValue(4.0f);
    f.yOffset.param.SetValue(0.7f);
    // The reset happens on the press, and its capture begins and ends there. The release that
    // follows must not end it again.
    f.gestures.Press(10, 10, false, true);
    EXPECT_FLOAT_EQ(f.xZoom.param.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(f.yOffset.param.GetValue(), 0.0f);
    EXPECT_EQ(f.xZoom.begins.count, 1);
    EXPECT_EQ(f.xZoom.ends.count, 1);
    f.gestures.Release(10, 10);
    EXPECT_EQ(f.xZoom.ends.count, 1);

    f.yZoom.param.SetValue(3.0f);
    f.gestures.mouse.OnRightButtonDown(CMouseEvent(10, 10));
    // The right button going down changes nothing yet; the reset comes when it is released.
    EXPECT_FLOAT_EQ(f.yZoom.param.GetValue(), 3.0f);
    f.gestures.mouse.OnRightButtonUp(CMouseEvent(10, 10));
    EXPECT_FLOAT_EQ(f.yZoom.param.GetValue(), 1.0f);
    // One capture from the option click and one from the right click, since each resets both axes.
    EXPECT_EQ(f.yZoom.begins.count, 2);
    EXPECT_EQ(f.yZoom.ends.count, 2);
}

TEST(CGUIXYZoomSelectorTest, PointerMovesAndDragsFollowTheXAndYParameters)
{
    SelectorFixture f;
    // Row 75 gives 0.25 because y counts from the bottom: 1 - 75/100.
    f.gestures.mouse.OnMouseMove(CMouseEvent(25, 75));
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(f.y.param.GetValue(), 0.25f);
    f.gestures.Press(0, 0);
    // The x parameter follows the pointer during a drag too, while a selection is being made.
    f.gestures.Drag(50, 50);
    EXPECT_FLOAT_EQ(f.x.param.GetValue(), 0.5f);
    f.gestures.Release(50, 50);
}

TEST(CGUIXYZoomSelectorTest, TheOutlineRedrawsItsOldAndNewRectangleAndDrawsAtItsOrigin)
{
    SelectorFixture f;
    CGUIXYZoomSelectorGraphics& graphics = f.selector.GetSelectorGraphics();
    CRedrawRecorder redraws(graphics.GetRedrawEventProvider());
    graphics.SetRectangle(Core::C2DRectangle(5, 6, 10, 20));
    // An unchanged rectangle must cause no redraw, so this call adds nothing to the list below.
    graphics.SetRectangle(Core::C2DRectangle(5, 6, 10, 20));
    // A negative width is cut to 0. The old area is redrawn before the new one, so that the
    // previous outline is erased.
    graphics.SetRectangle(Core::C2DRectangle(7, 6, -3, 20));
    const std::vector<std::string> expected = {"(0,0,0,0)", "(5,6,10,20)", "(5,6,10,20)",
                                               "(7,6,0,20)"};
    EXPECT_EQ(redraws.rects, expected);

    // Gives the outline a real size again before drawing, since the last rectangle had no width.
    graphics.SetRectangle(Core::C2DRectangle(5, 6, 10, 20));
    CRecordingDrawSurface surface;
    graphics.Draw(surface, nullptr);
    // Guards the indexed reads below: with fewer calls the test stops here instead of reading past
    // the end.
    ASSERT_GE(surface.calls.size(), 3u);
    EXPECT_EQ(surface.calls[0], "SaveState");
    EXPECT_EQ(surface.calls[1], "Translate(5,6)");
    EXPECT_EQ(surface.calls.back(), "RestoreState");
    // The point lies outside the outline, which starts at (5,6), and still hits: the whole
    // selector takes the mouse.
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(0, 0)));
    EXPECT_TRUE(graphics.IsTransparent());
}
