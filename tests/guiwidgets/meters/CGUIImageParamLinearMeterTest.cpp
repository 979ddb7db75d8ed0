/*
 * Checks that a linear meter shows its parameter's value as a track position and picks its images
 * by whether the widget is enabled. The tests change the parameter, the widget or the viewer's
 * reverse flag and read the result from the track and thumb drawers.
 */
#include "guiwidgets/CGUIImageParamLinearMeter.h"

#include "tests/guiwidgets/knob/WidgetTestFakes.h"

#include <gtest/gtest.h>

using namespace Orvex::DataModel::GUIWidgets;
using namespace Orvex::DataModel::GUIWidgets::Tests;

TEST(ImageLinearMeterTest, DisabledWidgetShowsTheDisabledImagesAndNothingElseDoes)
{
    CTestParam param(0.0f, 1.0f, 0.0f);
    CGUIImageParamLinearMeter meter(param.param);
    CGUIImageParamLinearMeterGraphics& g = meter.GetGraphics();
    // Index 1 is the normal image and 0 the disabled one, for track and thumb alike.
    EXPECT_EQ(1, g.GetTrackDrawer().GetImageIndex());
    EXPECT_EQ(1, g.GetThumbDrawer().GetCurrentImage());
    meter.SetEnabled(false);
    EXPECT_EQ(0, g.GetTrackDrawer().GetImageIndex());
    EXPECT_EQ(0, g.GetThumbDrawer().GetCurrentImage());
    meter.SetEnabled(true);
    // Hovering must not select another image; a meter tells just enabled from disabled.
    CGestures(meter).Enter();
    EXPECT_EQ(1, g.GetTrackDrawer().GetImageIndex());
}

TEST(ImageLinearMeterTest, TrackFollowsTheValueAndTheReverseFlag)
{
    CTestParam param(-10.0f, 10.0f, 0.0f);
    CGUIImageParamLinearMeter meter(param.param);
    CGUIImageParamLinearMeterGraphics& g = meter.GetGraphics();
    // The position is the value's share of the range: (0 + 10) / 20 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, g.GetTrackDrawer().GetPosition());
    param.param.SetValue(-10.0f);
    EXPECT_FLOAT_EQ(0.0f, g.GetTrackDrawer().GetPosition());
    // The parameter stays at its minimum, so the flag alone has to move the track from 0 to 1.
    meter.GetViewer().SetReverse(true);
    EXPECT_TRUE(g.GetTrackDrawer().IsReversed());
    EXPECT_FLOAT_EQ(1.0f, g.GetTrackDrawer().GetPosition());
    param.param.SetValue(10.0f);
    EXPECT_FLOAT_EQ(0.0f, g.GetTrackDrawer().GetPosition());
}

TEST(ImageLinearMeterTest, MeterTakesNoMouse)
{
    CTestParam param(0.0f, 1.0f, 0.0f);
    CGUIImageParamLinearMeter meter(param.param);
    EXPECT_FALSE(meter.IsMouseSensitive());
}
