/*
 * Checks which frame and which strip an image meter shows. The frame follows the parameter's value
 * and the number of images, while the strip follows the enabled flag. The tests change the
 * parameter, the image count or the flag and read the result back from the meter's drawer, without
 * drawing anything. The last test covers the state object that turns a widget's enabled flag into
 * a value with change events.
 */
#include "guiwidgets/CGUIImageParamMeter.h"

#include "tests/graphics/images/TestImages.h"
#include "tests/gui/light/LightWidgetFakes.h"
#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;
using Orvex::GUI::Tests::CFakeHost;
using Orvex::GUI::Tests::CFakeInputManager;

// With five frames over the range 0 to 4, a quarter of the range moves the meter on by one frame:
// 1 is a quarter and gives frame 1, and 4 is the top and gives frame 4, the last index.
TEST(ImageMeterTest, FiveFramesShowOneFramePerQuarter)
{
    CTestParam param(0.0f, 4.0f, 0.0f);
    CGUIImageParamMeter meter(param.param);
    meter.GetGraphics().SetImagesCount(5);
    for (int i = 0; i <= 4; ++i)
    {
        param.param.SetValue(static_cast<float>(i));
        EXPECT_EQ(i, meter.GetGraphics().GetDrawer().GetCurrentFrame()) << i;
    }
}

TEST(ImageMeterTest, TwoFramesShowTheSecondFromTheMiddleOn)
{
    CTestParam param(0.0f, 1.0f, 0.0f);
    CGUIImageParamMeter meter(param.param);
    meter.GetGraphics().SetImagesCount(2);
    // The positions count is set after the images count, so it is the setting in force when the
    // values below arrive.
    meter.GetViewer().SetPositionsCount(-1);
    param.param.SetValue(0.49f);
    EXPECT_EQ(0, meter.GetGraphics().GetDrawer().GetCurrentFrame());
    param.param.SetValue(0.5f);
    EXPECT_EQ(1, meter.GetGraphics().GetDrawer().GetCurrentFrame());
}

// The value is already at its maximum before the meter exists, and no value change follows
// SetImagesCount. The new count alone must therefore bring up frame 4.
TEST(ImageMeterTest, ANewImagesCountShowsTheFrameOfTheNewCount)
{
    CTestParam param(0.0f, 4.0f, 0.0f);
    param.param.SetValue(4.0f);
    CGUIImageParamMeter meter(param.param);
    meter.GetGraphics().SetImagesCount(5);
    EXPECT_EQ(4, meter.GetGraphics().GetDrawer().GetCurrentFrame());
}

TEST(ImageMeterTest, OnlyTheEnabledFlagChoosesTheStrip)
{
    CTestParam param(0.0f, 4.0f, 0.0f);
    CGUIImageParamMeter meter(param.param);
    CFakeHost host;
    CFakeInputManager input;
    meter.SetHost(&host, &input);
    meter.GetGraphics().SetImagesCount(5);
    param.param.SetValue(3.0f);
    EXPECT_EQ(InactiveWidget::Enabled, meter.GetInactiveState().GetValue());
    // Strip 1 is the enabled one and strip 0 the disabled one. Frame 3 stays selected when the
    // strip changes.
    EXPECT_EQ(1, meter.GetGraphics().GetDrawer().GetCurrentStrip());
    meter.SetEnabled(false);
    EXPECT_EQ(0, meter.GetGraphics().GetDrawer().GetCurrentStrip());
    EXPECT_EQ(3, meter.GetGraphics().GetDrawer().GetCurrentFrame());
    meter.SetEnabled(true);
    // Focus and a pointer over the meter must not select another strip.
    meter.SetFocus(true);
    CGestures(meter).Enter();
    EXPECT_EQ(1, meter.GetGraphics().GetDrawer().GetCurrentStrip());
}

TEST(ImageMeterTest, ADisabledMeterWithoutADisabledStripShowsTheEnabledOne)
{
    // Declared outside the loop so that the image outlives both meters that are given its raw
    // pointer.
    std::unique_ptr<Orvex::Graphics::CSharedImage> strip(
        Orvex::Graphics::Tests::CreateTestImage(10, 40));
    for (bool disabledStrip : {false, true})
    {
        CTestParam param(0.0f, 1.0f, 0.0f);
        CGUIImageParamMeter meter(param.param);
        meter.SetEnabled(false); // before the strips: they apply to the state it is in
        meter.GetGraphics().SetImage(InactiveWidget::Enabled, strip.get(), nullptr);
        if (disabledStrip)
            meter.GetGraphics().SetImage(InactiveWidget::Disabled, strip.get(), nullptr);
        meter.GetGraphics().FitSizeToImages();
        // Without a disabled image the drawer falls back to strip 1. With one it uses strip 0.
        EXPECT_EQ(disabledStrip ? 0 : 1, meter.GetGraphics().GetDrawer().GetCurrentStrip())
            << disabledStrip;
        EXPECT_TRUE(meter.GetGraphics().HitTest(Orvex::Core::C2DPoint(5, 5))) << disabledStrip;
    }
}

TEST(ImageMeterTest, ClicksPassThroughAndHorizontalStripsAreReadSideBySide)
{
    CTestParam param(0.0f, 1.0f, 0.0f);
    CGUIImageParamMeter meter(param.param);
    EXPECT_FALSE(meter.IsMouseSensitive());
    EXPECT_TRUE(meter.GetGraphics().GetDrawer().IsVerticalImageStrip());
    meter.GetGraphics().SetVerticalImageStrip(false);
    EXPECT_FALSE(meter.GetGraphics().GetDrawer().IsVerticalImageStrip());
}

TEST(ImageMeterTest, InactiveStateStartsFromTheWidget)
{
    Orvex::GUI::Tests::CTestLightWidget widget("w", nullptr, 4, 4);
    widget.SetEnabled(false);
    CInactiveWidgetState state(widget);
    CCounter changes(state.GetValueChangedEventProvider());
    EXPECT_EQ(InactiveWidget::Disabled, state.GetValue());
    widget.SetEnabled(true);
    // The repeated call must raise no event, so the counter ends at 1. The first SetEnabled(false)
    // is not counted because it comes before the counter is attached.
    widget.SetEnabled(true);
    EXPECT_EQ(InactiveWidget::Enabled, state.GetValue());
    EXPECT_EQ(1, changes.count);
}
