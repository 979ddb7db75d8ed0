/*
 * Verifies CCurveViewer, which turns a position on the x axis into a position on the y axis by way
 * of the viewed curve and two axis mappings. Changes of the curve, its axis descriptions or the
 * mappings reach the viewer, which raises its own curve, display and zoom events. The fixture
 * writes one letter for each event, so the tests can compare order as well as number. Connecting
 * another curve moves the mappings and the listening to it.
 */
#include "datamodel/Controls/CCurveViewer.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CParamInfo.h"
#include "tests/datamodel/CScaledCurve.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

#include <string>

using Orvex::DataModel::Controls::CCurveViewer;
using Orvex::DataModel::Objects::CCaptureCurve;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Tests::CScaledCurve;
using Orvex::DataModel::Tests::CScopedListener;

namespace
{

// A curve f(x) = 10 x with the x axis 0..xMax and the y axis 0..yMax.
struct CAxisCurve : public CCaptureCurve
{
    // With the fixture's 0..10 and 0..100 axes the curve runs exactly corner to corner, so
    // position p maps to p. SetValue stores a clone, so a temporary is enough.
    CAxisCurve(float xMax, float yMax)
    {
        GetInfo().SetXInfo(CParamInfo(2, 0, xMax, 0));
        GetInfo().SetYInfo(CParamInfo(2, 0, yMax, 0));
        SetValue(CScaledCurve(10));
    }
};

// Records the order of the viewer's events as letters: c(urve), d(isplay), z(oom).
struct ViewerFixture : public ::testing::Test
{
    // The viewer takes the curve by reference, so the curve is declared before it and destroyed
    // after it.
    ViewerFixture()
        : curve(10, 100), viewer(curve), curveChanged(viewer.GetCurveChangedEventProvider()),
          displayChanged(viewer.GetDisplayChangedEventProvider()),
          zoomChanged(viewer.GetZoomChangedEventProvider())
    {
        curveChanged.action = [this] { events += 'c'; };
        displayChanged.action = [this] { events += 'd'; };
        zoomChanged.action = [this] { events += 'z'; };
    }

    CAxisCurve curve;
    CCurveViewer viewer;
    CScopedListener curveChanged;
    CScopedListener displayChanged;
    CScopedListener zoomChanged;
    std::string events;
};

} // namespace

TEST_F(ViewerFixture, OrientationChangesNotifyTheDisplayThenTheCurve)
{
    // A new viewer is not vertical, so this is no change and raises nothing.
    viewer.SetVertical(false);
    EXPECT_EQ(events, "");
    viewer.SetVertical(true);
    EXPECT_TRUE(viewer.IsVertical());
    EXPECT_EQ(events, "dc");
    viewer.SetVertical(true);
    EXPECT_EQ(events, "dc");
}

TEST_F(ViewerFixture, AValueChangeOfTheCurveNotifiesTheCurveOnly)
{
    // New curve values leave the axes as they were, so no display event is raised.
    curve.SetValue(CScaledCurve(5));
    EXPECT_EQ(events, "c");
}

TEST_F(ViewerFixture, MappingChangesNotifyTheDisplayThenTheCurveAndZoomItsOwnEvent)
{
    viewer.GetXConfig().SetReverse(true);
    EXPECT_EQ(events, "dc");
    events.clear();
    viewer.GetYViewerConfig().SetZoom(2);
    EXPECT_EQ(events.find('z') != std::string::npos, true);
    // Zooming raises three events. The checks fix d directly before c but leave open whether z
    // comes before or after the pair.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_NE(events.find("dc"), std::string::npos);
}

TEST_F(ViewerFixture, YPositionFollowsBothMappingsAndTheCurve)
{
    EXPECT_FLOAT_EQ(viewer.GetYPositionAt(0.5f, true), 0.5f);
    curve.SetValue(CScaledCurve(20));
    // 0.75 is x = 7.5, the curve gives 150, and on a 0..100 axis that is 1.5. With true as the
    // second argument the result is held to 1.
    EXPECT_FLOAT_EQ(viewer.GetYPositionAt(0.75f, false), 1.5f);
    EXPECT_FLOAT_EQ(viewer.GetYPositionAt(0.75f, true), 1.0f);
    viewer.GetXConfig().SetReverse(true);
    // Reversed, 0.75 is x = 2.5, so y = 50 and the position is 0.5.
    EXPECT_FLOAT_EQ(viewer.GetYPositionAt(0.75f, true), 0.5f);
}

TEST_F(ViewerFixture, ConnectingAnotherCurveMovesTheMappingsAndTheListeners)
{
    CAxisCurve second(1, 1);
    viewer.Connect(second);
    EXPECT_EQ(&viewer.GetCurve(), &second);
    // Comparing addresses shows that the mappings refer to the new curve's own axis descriptions,
    // not to copies.
    EXPECT_EQ(&viewer.GetXConfig().GetParamInfo(), &second.GetInfo().GetXParamInfo());
    EXPECT_EQ(&viewer.GetYViewerConfig().GetParamInfo(), &second.GetInfo().GetYParamInfo());
    events.clear();
    // Neither a new value nor a capture on the former curve may reach the viewer any more.
    curve.SetValue(CScaledCurve(3));
    curve.BeginCapture();
    EXPECT_EQ(events, "");
    EXPECT_FALSE(viewer.IsCaptured());
    second.SetValue(CScaledCurve(1));
    EXPECT_EQ(events, "c");
    EXPECT_FLOAT_EQ(viewer.GetYPositionAt(0.5f, true), 0.5f);
    // The viewer lets go of the second curve before it goes.
    viewer.Connect(curve);
}

TEST_F(ViewerFixture, CaptureFollowsTheViewedCurve)
{
    CScopedListener begin(viewer.GetBeginCaptureEventProvider());
    CScopedListener end(viewer.GetEndCaptureEventProvider());
    // The capture is made on the curve, not on the viewer, which passes on both the state and the
    // events.
    curve.BeginCapture();
    EXPECT_TRUE(viewer.IsCaptured());
    EXPECT_EQ(begin.count, 1);
    curve.EndCapture();
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(end.count, 1);
}

TEST_F(ViewerFixture, AxisDescriptionChangesReachTheMappings)
{
    CParamInfo integerAxis(1, 0, 4, 0);
    curve.GetInfo().SetXInfo(integerAxis);
    EXPECT_NE(events.find("dc"), std::string::npos);
    // The count is set to -1 first, so the 5 checked below must come from the reset: the axis 0..4
    // has the whole values 0, 1, 2, 3 and 4. The y axis, of the other type, stays at -1.
    viewer.GetXConfig().SetPositionsCount(-1);
    viewer.ResetPositionsCounts();
    EXPECT_EQ(viewer.GetXConfig().GetPositionsCount(), 5);
    EXPECT_EQ(viewer.GetYConfig().GetPositionsCount(), -1);
}
