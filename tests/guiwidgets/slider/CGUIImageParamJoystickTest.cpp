/*
 * Tests the image joystick at both ends: parameter values have to move the handle image, and
 * dragging has to move the parameters. The handle size and margins set the travel in pixels, which
 * the graphics pass on to the mouse and keyboard controls as their ranges, so a drag keeps step
 * with the handle. Redraw areas and hit testing are checked against the same geometry.
 */
#include "guiwidgets/CGUIImageParamJoystick.h"

#include "tests/graphics/images/TestImages.h"
#include "tests/gui/light/LightWidgetFakes.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::Graphics::CDIBBitmap;
using Orvex::Graphics::CSharedImage;
using Orvex::Graphics::Tests::CreateGreyMask;
using Orvex::Graphics::Tests::CreateTestImage;
using Orvex::GUI::Tests::CLog;
using Orvex::GUI::Tests::CRectRecorder;

namespace
{

// A 100 x 100 joystick with margins of 10 and a 20 x 20 handle in every state, x and y at 0.
struct CJoystick
{
    CJoystick()
        : x(0.0f, 1.0f, 0.5f), y(0.0f, 1.0f, 0.5f), z(0.0f, 1.0f, 0.5f),
          joystick(x.param, y.param, z.param), handle(CreateTestImage(20, 20))
    {
        // The parameters start at their default of 0.5, so they are set to 0 to put the handle in
        // the lower left corner.
        x.param.SetValue(0.0f);
        y.param.SetValue(0.0f);
        CImageJoystickGraphics& g = joystick.GetGraphics();
        for (int i = 0; i < 5; ++i)
            g.SetImage(i, handle.get(), nullptr);
        g.SetSize(C2DPoint(100, 100));
        g.SetHMargin(10);
        g.SetVMargin(10);
    }
    std::string Handle()
    {
        const C2DPoint p = joystick.GetGraphics().GetHandlePosition();
        return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }

    CTestParam x, y, z;
    CGUIImageParamJoystick joystick;
    std::unique_ptr<CSharedImage> handle;
};

} // namespace

TEST(ImageJoystickTest, HandleTravelsBetweenTheMarginsAndSetsThePixelRanges)
{
    CJoystick j;
    // The centre of the 20-pixel handle runs from 10 to 90 between the margins, so its corner runs
    // from 0 to 80. y grows upwards: 0 is at 80 and 1 at 0.
    EXPECT_EQ("(0,80)", j.Handle());
    j.x.param.SetValue(1.0f);
    j.y.param.SetValue(1.0f);
    EXPECT_EQ("(80,0)", j.Handle());
    j.x.param.SetValue(0.5f);
    EXPECT_EQ("(40,0)", j.Handle());
    EXPECT_FLOAT_EQ(80.0f, j.joystick.GetPadMouseControl().GetXPixelRange());
    EXPECT_FLOAT_EQ(80.0f, j.joystick.GetPadMouseControl().GetYPixelRange());
    EXPECT_FLOAT_EQ(80.0f, j.joystick.GetPadKeyboardControl().GetXPixelRange());
    j.joystick.GetGraphics().SetSize(C2DPoint(60, 100));
    // The range follows a resize at once: 60 - 2 * 10 = 40, while the height and its 80 stay.
    EXPECT_FLOAT_EQ(40.0f, j.joystick.GetPadMouseControl().GetXPixelRange());
    EXPECT_FLOAT_EQ(80.0f, j.joystick.GetPadKeyboardControl().GetYPixelRange());
}

TEST(ImageJoystickTest, MovingRedrawsTheOldAndNewHandleAndAStateChangeEverything)
{
    CJoystick j;
    CLog log;
    // Attached after the fixture is set up, so the redraws caused by the setup are not in the log.
    CRectRecorder recorder(j.joystick.GetGraphics().GetRedrawEventProvider(), "redraw", &log);
    j.x.param.SetValue(1.0f);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((CLog{"redraw (0,80,20,20)", "redraw (80,80,20,20)"}), log);
    log.clear();
    j.joystick.SetEnabled(false);
    EXPECT_EQ((CLog{"redraw (0,0,100,100)"}), log);
}

TEST(ImageJoystickTest, OnlyTheVisiblePixelsOfTheHandleAreHit)
{
    CJoystick j;
    CImageJoystickGraphics& g = j.joystick.GetGraphics();
    EXPECT_TRUE(g.HitTest(C2DPoint(5, 85)));
    EXPECT_FALSE(g.HitTest(C2DPoint(50, 50)));
    EXPECT_TRUE(g.IsTransparent());
    // A mask of grey 0 makes the whole handle invisible, so the point that was hit before is now
    // missed although the handle has not moved.
    std::unique_ptr<CDIBBitmap> mask(CreateGreyMask(20, 20, 0));
    for (int i = 0; i < 5; ++i)
        g.SetImage(i, j.handle.get(), mask.get());
    EXPECT_FALSE(g.HitTest(C2DPoint(5, 85)));
}

TEST(ImageJoystickTest, DragAcrossTheWholeTravelMovesAcrossTheWholeRange)
{
    CJoystick j;
    CGestures gestures(j.joystick);
    gestures.Press(10, 90);
    // 80 pixels right and 80 up over ranges of 80 cover each parameter's full range, from 0 to 1.
    gestures.Drag(90, 10);
    gestures.Release(90, 10);
    EXPECT_NEAR(1.0f, j.x.param.GetValue(), 1e-4);
    EXPECT_NEAR(1.0f, j.y.param.GetValue(), 1e-4);
    EXPECT_NE(PushableWidget::Pushed, j.joystick.GetPushableState().GetValue());
}

TEST(ImageJoystickTest, WithoutANormalImageTheHandleIsEmpty)
{
    CTestParam x(0.0f, 1.0f, 0.0f);
    // One parameter serves all three axes, as only the missing images matter here.
    CGUIImageParamJoystick joystick(x.param, x.param, x.param);
    joystick.GetGraphics().SetSize(C2DPoint(50, 50));
    EXPECT_EQ(0, joystick.GetGraphics().GetHandleSize().width);
    EXPECT_FALSE(joystick.GetGraphics().HitTest(C2DPoint(0, 50)));
}
