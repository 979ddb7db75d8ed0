/*
 * Checks a viewer that shows a parameter's value as a position. A change of the value, the
 * description or the positions count makes the viewer work out its position again, and it
 * announces the result only if it differs from the last one. Connect moves the viewer, its mapping
 * and its capture member to another parameter. Parameters are declared before the viewer, so they
 * outlive it.
 */
#include "datamodel/Controls/CParamViewer.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

using Orvex::DataModel::Controls::CParamViewer;
using Orvex::DataModel::Objects::CCaptureParam;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// Writes through the parameter's own description, each setter being a change of its own. The tests
// call it before a viewer exists, so these steps don't reach their counts.
void SetRange(CCaptureParam& param, int type, float min, float max)
{
    param.GetInfo().SetType(type);
    param.GetInfo().SetMin(min);
    param.GetInfo().SetMax(max);
}

} // namespace

TEST(CParamViewerTest, PositionFollowsTheValueAndIsAnnouncedOnlyWhenItMoves)
{
    CCaptureParam param;
    SetRange(param, 2, 0.0f, 10.0f);
    param.SetValue(5.0f);
    CParamViewer viewer(param);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.5f);
    CScopedListener moved(viewer.GetPositionChangedEventProvider());
    param.SetValue(2.0f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.2f);
    EXPECT_EQ(moved.count, 1);
    // Equal values do not notify the parameter, so the viewer stays silent.
    param.SetValue(2.0f);
    EXPECT_EQ(moved.count, 1);
    // A value that snaps to the same position changes nothing visible.
    viewer.SetPositionsCount(3);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.0f);
    EXPECT_EQ(moved.count, 2);
    param.SetValue(2.4f);
    EXPECT_EQ(moved.count, 2);
}

TEST(CParamViewerTest, DescriptionChangeMovesThePositionOnlyWhenItMoves)
{
    CCaptureParam param;
    SetRange(param, 2, 0.0f, 10.0f);
    param.SetValue(0.0f);
    CParamViewer viewer(param);
    CScopedListener moved(viewer.GetPositionChangedEventProvider());
    CScopedListener configChanged(viewer.GetConfigChangedEventProvider());
    // The value 0 sits at position 0 whatever the maximum is, so the config changes but the
    // position doesn't. The value 10 does move, from 10 / 20 to 10 / 40.
    param.GetInfo().SetMax(20.0f);
    EXPECT_EQ(configChanged.count, 1);
    EXPECT_EQ(moved.count, 0);
    param.SetValue(10.0f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.5f);
    param.GetInfo().SetMax(40.0f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.25f);
    EXPECT_EQ(moved.count, 2);
}

// Two capture states exist side by side: GetCapture() follows the parameter, while the viewer's
// own state and events stay untouched. Code that wants to know whether the parameter is held must
// ask the member.
TEST(CParamViewerTest, CaptureMemberMirrorsTheParameterButTheViewerIsNeverCaptured)
{
    CCaptureParam param;
    SetRange(param, 2, 0.0f, 1.0f);
    CParamViewer viewer(param);
    CScopedListener begun(viewer.GetCapture().GetBeginCaptureEventProvider());
    CScopedListener ownBegun(viewer.GetBeginCaptureEventProvider());
    param.BeginCapture();
    EXPECT_TRUE(viewer.GetCapture().IsCaptured());
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(ownBegun.count, 0);
    param.EndCapture();
    EXPECT_FALSE(viewer.GetCapture().IsCaptured());
}

TEST(CParamViewerTest, ConnectMovesTheListenersAndTheMapping)
{
    CCaptureParam first;
    SetRange(first, 2, 0.0f, 10.0f);
    CCaptureParam second;
    SetRange(second, 1, 0.0f, 4.0f);
    second.SetValue(3.0f);
    CParamViewer viewer(first);
    CScopedListener moved(viewer.GetPositionChangedEventProvider());
    viewer.Connect(second);
    EXPECT_EQ(viewer.GetParam(), &second);
    EXPECT_EQ(&viewer.GetParamInfo(), &second.GetInfo());
    EXPECT_EQ(viewer.GetPositionsCount(), 5);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.75f);
    // Connect may itself announce a move, so counting starts here; value, description and capture
    // of the first parameter must all be without effect.
    const int before = moved.count;
    first.SetValue(7.0f);
    first.GetInfo().SetMax(70.0f);
    first.BeginCapture();
    EXPECT_EQ(moved.count, before);
    EXPECT_FALSE(viewer.GetCapture().IsCaptured());
    second.SetValue(1.0f);
    EXPECT_FLOAT_EQ(viewer.GetPosition(), 0.25f);
}
