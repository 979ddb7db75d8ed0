/*
 * Checks that a surface viewer reads a surface through its x, y and z axis configurations and
 * passes on the surface's changes and captures. Each test builds a surface, then the viewer on it,
 * then the counting listeners, so destruction runs the other way and the listeners go first.
 * Counts add up over a test, so an expected number includes the steps before it.
 */
#include "datamodel/Controls/CSurfaceViewer.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "math/FunctionsLibrary.h"
#include "math/TBinaryFunction.h"
#include "tests/datamodel/CountingListener.h"

#include <gtest/gtest.h>

using Orvex::DataModel::Controls::CSurfaceViewer;
using Orvex::DataModel::Objects::CCaptureSurface;
using Orvex::DataModel::Objects::CParamInfo;
using Orvex::DataModel::Tests::CScopedListener;
using Orvex::Math::FunctionsLibrary;
using Orvex::Math::TBinaryFunction;

namespace
{

// z = x * y with every axis from 0 to max.
struct ProductSurface
{
    explicit ProductSurface(float max)
    {
        surface.SetValue(*TBinaryFunction<&FunctionsLibrary::Product>::GetInstance());
        const CParamInfo axis(2, 0.0f, max, 0.0f, "axis", "", "");
        surface.GetInfo().SetXInfo(axis);
        surface.GetInfo().SetYInfo(axis);
        surface.GetInfo().SetZInfo(axis);
    }

    CCaptureSurface surface;
};

// The viewer's three events, counted.
struct ViewerEvents
{
    explicit ViewerEvents(CSurfaceViewer& viewer)
        : surfaceChanged(viewer.GetSurfaceChangedEventProvider()),
          displayChanged(viewer.GetDisplayChangedEventProvider()),
          zoomChanged(viewer.GetZoomChangedEventProvider())
    {
    }

    CScopedListener surfaceChanged;
    CScopedListener displayChanged;
    CScopedListener zoomChanged;
};

} // namespace

TEST(CSurfaceViewerTest, ZPositionIsTheSurfaceThroughTheThreeMappings)
{
    ProductSurface unit(1.0f);
    CSurfaceViewer viewer(unit.surface);
    // On axes from 0 to 1 a position equals its value, so 0.5 * 0.5 gives z = 0.25, which is also
    // the z position.
    EXPECT_FLOAT_EQ(viewer.GetZPositionAt(0.5f, 0.5f, true), 0.25f);
    EXPECT_FLOAT_EQ(viewer.GetZPositionAt(1.0f, 1.0f, true), 1.0f);
    // Reversing y reads position 0.25 as 1 - 0.25 = 0.75, and 1.0 * 0.75 gives the expected 0.75.
    viewer.GetYConfig().SetReverse(true);
    EXPECT_FLOAT_EQ(viewer.GetZPositionAt(1.0f, 0.25f, true), 0.75f);
    EXPECT_EQ(&viewer.GetXConfig(), &viewer.GetXViewerConfig());
    EXPECT_EQ(&viewer.GetZConfig().GetParamInfo(), &unit.surface.GetInfo().GetZParamInfo());
}

TEST(CSurfaceViewerTest, EachKindOfChangeGivesItsOwnEvents)
{
    ProductSurface unit(1.0f);
    CSurfaceViewer viewer(unit.surface);
    ViewerEvents events(viewer);
    // A zoom change on one axis raises all three events, once each.
    viewer.GetYConfig().SetZoom(2.0f);
    EXPECT_EQ(events.zoomChanged.count, 1);
    EXPECT_EQ(events.displayChanged.count, 1);
    EXPECT_EQ(events.surfaceChanged.count, 1);

    // Replacing the function raises only the surface event, from 1 to 2; the other two counts must
    // stay where the zoom left them.
    unit.surface.SetValue(*TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance());
    EXPECT_EQ(events.surfaceChanged.count, 2);
    EXPECT_EQ(events.displayChanged.count, 1);
    EXPECT_EQ(events.zoomChanged.count, 1);

    // A later change of an axis description reaches the viewer through its mapping.
    unit.surface.GetInfo().SetZInfo(CParamInfo(2, 0.0f, 2.0f, 0.0f, "z", "", ""));
    EXPECT_EQ(events.displayChanged.count, 2);
    // The sum is 1 + 0 = 1, halfway up the new z axis of 0 to 2. The y zoom of 2 set earlier still
    // applies but leaves position 0 at value 0.
    EXPECT_FLOAT_EQ(viewer.GetZPositionAt(1.0f, 0.0f, true), 0.5f);
}

TEST(CSurfaceViewerTest, CaptureIsTheSurfaces)
{
    ProductSurface unit(1.0f);
    CSurfaceViewer viewer(unit.surface);
    CScopedListener begun(viewer.GetBeginCaptureEventProvider());
    CScopedListener ended(viewer.GetEndCaptureEventProvider());
    // The capture is opened on the surface, so the viewer's state and events have to follow it.
    unit.surface.BeginCapture();
    EXPECT_TRUE(viewer.IsCaptured());
    unit.surface.EndCapture();
    EXPECT_FALSE(viewer.IsCaptured());
    EXPECT_EQ(begun.count, 1);
    EXPECT_EQ(ended.count, 1);
}

TEST(CSurfaceViewerTest, ConnectMovesTheListenersAndTheAxes)
{
    ProductSurface first(1.0f);
    ProductSurface second(10.0f);
    CSurfaceViewer viewer(first.surface);
    ViewerEvents events(viewer);
    viewer.Connect(second.surface);
    EXPECT_EQ(viewer.GetSurface(), &second.surface);
    // One Connect gives three display and three surface notifications, so a listener must cope
    // with several per reconnection.
    EXPECT_EQ(events.displayChanged.count, 3);
    EXPECT_EQ(events.surfaceChanged.count, 3);
    // z = 5 * 5 = 25 lies beyond the z axis's 10.
    EXPECT_FLOAT_EQ(viewer.GetZPositionAt(0.5f, 0.5f, false), 2.5f);
    // The old surface must no longer reach the viewer, neither by a change nor by a capture.
    first.surface.SetValue(*TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance());
    first.surface.BeginCapture();
    EXPECT_EQ(events.surfaceChanged.count, 3);
    EXPECT_FALSE(viewer.IsCaptured());
    first.surface.EndCapture();
    // One change adds exactly one, from 3 to 4, so the viewer hears the new surface once per
    // change.
    second.surface.SetValue(*TBinaryFunction<&FunctionsLibrary::Sum>::GetInstance());
    EXPECT_EQ(events.surfaceChanged.count, 4);
}

TEST(CSurfaceViewerTest, ResetPositionsCountsResetsEveryAxis)
{
    ProductSurface unit(1.0f);
    CSurfaceViewer viewer(unit.surface);
    viewer.GetXConfig().SetPositionsCount(10);
    viewer.GetZConfig().SetPositionsCount(3);
    viewer.ResetPositionsCounts();
    EXPECT_EQ(viewer.GetXConfig().GetPositionsCount(), -1);
    EXPECT_EQ(viewer.GetYConfig().GetPositionsCount(), -1);
    EXPECT_EQ(viewer.GetZConfig().GetPositionsCount(), -1);
}
