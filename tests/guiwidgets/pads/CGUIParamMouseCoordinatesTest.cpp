/*
 * Checks a pad that turns pointer positions into two parameter values, x from the left and y from
 * the bottom. Plain pointer moves write the values without a capture. Drags and points outside the
 * pad change nothing.
 */
#include "guiwidgets/CGUIParamMouseCoordinates.h"

#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::DataModel::GUIWidgets;
using Tests::CGestures;
using Tests::CMouseEvent;
using Tests::CTestParam;

TEST(CGUIParamMouseCoordinatesTest, PointerMovesSetBothPositionsFromTheBottomLeft)
{
    CTestParam x(0.0f, 1.0f, 0.3f);
    CTestParam y(0.0f, 1.0f, 0.3f);
    CGUIParamMouseCoordinates pad(x.param, y.param);
    // A side of 101 pixels gives 100 steps, so pixel 50 is exactly 0.5.
    pad.GetEmptyGraphics().SetSize(Core::C2DPoint(101, 101));
    GUI::IMouseTarget& mouse = *pad.GetMouseDispatcher();
    struct Case
    {
        // Pointer rows count downwards but y grows upwards: row 100 gives 0 and row 0 gives 1.
        int px, py;
        float x, y;
    } cases[] = {{50, 50, 0.5f, 0.5f}, {0, 100, 0.0f, 0.0f}, {100, 0, 1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        mouse.OnMouseMove(CMouseEvent(c.px, c.py));
        EXPECT_FLOAT_EQ(x.param.GetValue(), c.x) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(y.param.GetValue(), c.y) << c.px << "," << c.py;
    }
    EXPECT_EQ(x.begins.count, 0); // no capture around pointer moves
}

TEST(CGUIParamMouseCoordinatesTest, DragsAndPointsOutsideLeaveTheParameters)
{
    CTestParam x(0.0f, 1.0f, 0.3f);
    CTestParam y(0.0f, 1.0f, 0.3f);
    CGUIParamMouseCoordinates pad(x.param, y.param);
    // A single row leaves no vertical steps to divide by, so y has to keep its value.
    pad.GetEmptyGraphics().SetSize(Core::C2DPoint(101, 1));
    CGestures gestures(pad);
    gestures.Drag(50, 0);
    EXPECT_FLOAT_EQ(x.param.GetValue(), 0.3f);
    // The valid columns are 0 to 100, so 101 and -1 are the first positions outside on either
    // side.
    pad.GetMouseDispatcher()->OnMouseMove(CMouseEvent(101, 0));
    pad.GetMouseDispatcher()->OnMouseMove(CMouseEvent(-1, 0));
    EXPECT_FLOAT_EQ(x.param.GetValue(), 0.3f);
    // One row high: y never changes.
    pad.GetMouseDispatcher()->OnMouseMove(CMouseEvent(25, 0));
    EXPECT_FLOAT_EQ(x.param.GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(y.param.GetValue(), 0.3f);
    EXPECT_TRUE(pad.HitTest(Core::C2DPoint(3, 0)));
    EXPECT_FALSE(pad.IsFocusOnMouseOver());
}
