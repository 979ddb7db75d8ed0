/*
 * These tests cover the control that sits between a viewer and a parameter. It maps positions from
 * 0 to 1 onto the parameter's range, passes captures on to the parameter and works out how many
 * positions there are, with a fine mode that multiplies them. The fixture configures a parameter
 * before the control is attached and counts the capture events that reach the parameter. The
 * control refers to its parameter and does not own it, so a parameter has to outlive the control
 * connected to it.
 */
#include "datamodel/Controls/CParamControl.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

using Orvex::DataModel::Controls::CParamControl;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// Serves as a base class of the fixture so that the parameter has its type and limits before the
// control, a member of the derived class, is constructed. It is also destroyed after the control.
struct ConfiguredParam
{
    ConfiguredParam(int type, float min, float max, float defaultValue)
    {
        param.GetInfo().SetType(type);
        param.GetInfo().SetMin(min);
        param.GetInfo().SetMax(max);
        param.GetInfo().SetDefault(defaultValue);
    }

    CCaptureParam param;
};

// A parameter with its control; the parameter's capture events are counted.
struct ControlFixture : ConfiguredParam
{
    // Members are initialised in the order of their declaration, so the control is attached first
    // and the listeners follow.
    ControlFixture(int type, float min, float max, float defaultValue = 0.0f)
        : ConfiguredParam(type, min, max, defaultValue), control(param),
          paramBegun(param.GetBeginCaptureEventProvider()),
          paramEnded(param.GetEndCaptureEventProvider())
    {
    }

    CParamControl control;
    CScopedListener paramBegun;
    CScopedListener paramEnded;
};

} // namespace

TEST(CParamControlTest, SetPositionClipsThePositionAndObeysTheEnabledSwitch)
{
    ControlFixture f(2, -20.0f, 20.0f, 5.0f);
    struct Case
    {
        float position, value;
    };
    // In a range from -20 to 20, position 0.75 gives -20 + 0.75 * 40 = 10. Positions beyond the
    // ends are clipped, so 1.5 gives 20 and -2 gives -20. The cases share one control, so each
    // begins with the value that the one before it left behind.
    const Case cases[] = {{0.75f, 10.0f},
                          {1.5f, 20.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 20.0f},
                          {-2.0f, -20.0f},
                          {0.5f, 0.0f}};
    for (const Case& c : cases)
    {
        f.control.SetPosition(c.position);
        EXPECT_FLOAT_EQ(f.param.GetValue(), c.value) << "position " << c.position;
    }
    CScopedListener enableChanged(f.control.GetEnableChangedEventProvider());
    f.control.SetEnabled(false);
    f.control.SetEnabled(false);
    // Two equal calls give one event, because the switch announces changes and not writes.
    EXPECT_EQ(enableChanged.count, 1);
    f.control.SetPosition(1.0f);
    f.control.ResetToDefault();
    // While disabled the control ignores both calls, so the 0 from the last case remains.
    EXPECT_FLOAT_EQ(f.param.GetValue(), 0.0f);
    f.control.SetEnabled(true);
    f.control.ResetToDefault();
    EXPECT_FLOAT_EQ(f.param.GetValue(), 5.0f);
    // The default of 5 lies 25 above the minimum in a range of 40, and 25 / 40 = 0.625.
    EXPECT_FLOAT_EQ(f.control.GetPosition(), 0.625f);
    // Setting a position never captures.
    EXPECT_EQ(f.paramBegun.count, 0);
}

TEST(CParamControlTest, CapturesDoNotNestAndReachTheParameterOnce)
{
    ControlFixture f(2, 0.0f, 1.0f);
    CScopedListener begun(f.control.GetBeginCaptureEventProvider());
    CScopedListener ended(f.control.GetEndCaptureEventProvider());
    // An end without a begin is ignored and is not passed on, so ended stays at 0.
    f.control.EndCapture();
    EXPECT_EQ(ended.count, 0);
    f.control.BeginCapture();
    f.control.BeginCapture();
    EXPECT_TRUE(f.control.IsCaptured());
    EXPECT_TRUE(f.param.IsCaptured());
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(f.paramBegun.count, 1);
    // Disabling in the middle of a capture must not block its end, or the parameter would stay
    // captured. One end is enough although begin was called twice.
    f.control.SetEnabled(false);
    f.control.EndCapture();
    f.control.EndCapture();
    EXPECT_FALSE(f.control.IsCaptured());
    EXPECT_FALSE(f.param.IsCaptured());
    EXPECT_EQ(ended.count, 1);
    EXPECT_EQ(f.paramEnded.count, 1);
}

TEST(CParamControlTest, ViewerCaptureActsOnlyOnTheCaptureMember)
{
    ControlFixture f(2, 0.0f, 1.0f);
    CScopedListener begun(f.control.GetCapture().GetBeginCaptureEventProvider());
    CScopedListener ended(f.control.GetCapture().GetEndCaptureEventProvider());
    // Viewer captures are kept apart from control captures: they show in the capture member, while
    // the control and its parameter stay free.
    f.control.BeginViewerCapture();
    EXPECT_TRUE(f.control.GetCapture().IsCaptured());
    EXPECT_FALSE(f.control.IsCaptured());
    EXPECT_FALSE(f.param.IsCaptured());
    f.control.EndViewerCapture();
    EXPECT_FALSE(f.control.GetCapture().IsCaptured());
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(ended.count, 1);
}

TEST(CParamControlTest, FineModeMultipliesAContinuousCount)
{
    ControlFixture f(2, 0.0f, 1.0f);
    EXPECT_EQ(f.control.GetFineRatio(), 10);
    EXPECT_EQ(f.control.GetControlFactor(), 5.0f);
    f.control.SetPositionsCount(101);
    f.control.SetFineMode(true);
    EXPECT_TRUE(f.control.IsFineMode());
    // The ratio multiplies the steps between positions, not the positions: 101 positions have 100
    // steps, and 100 * 10 + 1 = 1001.
    EXPECT_EQ(f.control.GetPositionsCount(), 1001);
    f.control.SetFineRatio(4);
    // Worked out from the normal count of 101 and not from the 1001 in use: 100 * 4 + 1 = 401. The
    // new ratio applies at once while fine mode is on.
    EXPECT_EQ(f.control.GetPositionsCount(), 401);
    EXPECT_TRUE(f.control.IsFineMode());
    // Turning fine mode off restores the count without announcing a configuration change.
    CScopedListener configChanged(f.control.GetConfigChangedEventProvider());
    f.control.SetFineMode(false);
    EXPECT_FALSE(f.control.IsFineMode());
    EXPECT_EQ(f.control.GetPositionsCount(), 101);
    EXPECT_EQ(configChanged.count, 0);
    // A ratio below 1 would leave no steps, so 0 is raised to 1.
    f.control.SetFineRatio(0);
    EXPECT_EQ(f.control.GetFineRatio(), 1);
}

TEST(CParamControlTest, FineModeIsRefusedWhereTheTypeCapsTheCount)
{
    ControlFixture integer(1, 0.0f, 4.0f);
    integer.control.SetFineMode(true);
    EXPECT_FALSE(integer.control.IsFineMode());
    // Whole numbers from 0 to 4 give 5 positions, and there is nothing finer between them.
    EXPECT_EQ(integer.control.GetPositionsCount(), 5);

    ControlFixture boolean(0, 0.0f, 1.0f);
    boolean.control.SetFineMode(true);
    EXPECT_FALSE(boolean.control.IsFineMode());
    EXPECT_EQ(boolean.control.GetPositionsCount(), 2);

    // A continuous mapping without a count stays continuous, in fine mode.
    ControlFixture continuous(2, 0.0f, 1.0f);
    continuous.control.SetFineMode(true);
    EXPECT_TRUE(continuous.control.IsFineMode());
    // The -1 marks a mapping without a count and is not a number to calculate with: (-1 - 1) * 10
    // + 1 would give -19.
    EXPECT_EQ(continuous.control.GetPositionsCount(), -1);
}

TEST(CParamControlTest, FineModeOnAHugeCountStaysWithinTheIntRange)
{
    ControlFixture f(2, 0.0f, 1.0f);
    // Chosen so that the multiplication does not fit: 1073741822 steps times 10 plus 1 is far
    // above INT_MAX, so the result has to be limited instead of overflowing.
    f.control.SetPositionsCount(INT_MAX / 2);
    f.control.SetFineMode(true);
    EXPECT_EQ(f.control.GetPositionsCount(), INT_MAX);
    f.control.SetFineMode(false);
    EXPECT_GT(f.control.GetPositionsCount(), 0);
}

TEST(CParamControlTest, ConnectControlsTheNewParameter)
{
    // Declared first: the control, destroyed first, stops listening to it then.
    ConfiguredParam other(2, 0.0f, 100.0f, 0.0f);
    ControlFixture f(2, 0.0f, 1.0f);
    f.control.Connect(other.param);
    EXPECT_EQ(f.control.GetControlledParam(), &other.param);
    f.control.SetPosition(0.5f);
    // The middle of the new range from 0 to 100 is 50. The first parameter keeps its 0, so the
    // control writes to one parameter at a time.
    EXPECT_FLOAT_EQ(other.param.GetValue(), 50.0f);
    EXPECT_FLOAT_EQ(f.param.GetValue(), 0.0f);
    f.control.BeginCapture();
    EXPECT_TRUE(other.param.IsCaptured());
    EXPECT_FALSE(f.param.IsCaptured());
    // Ends the capture before control and parameters are destroyed.
    f.control.EndCapture();
}
