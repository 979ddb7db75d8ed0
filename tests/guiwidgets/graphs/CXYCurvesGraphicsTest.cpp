/*
 * Checks how two curves over one shared parameter become a plot: the x curve's value gives the
 * column and the y curve's value the row. The fixture passes lambdas through curve objects and
 * viewers into the graphics, which draws on a surface that logs calls as text and keeps the
 * points, so results can be compared without looking at pixels. Further tests listen for redraw
 * and extra-pixel events, check the widget around the graphics, and cut a drawing short with a
 * paint watch. The fixture sets the size in its constructor, so listeners attached later do not
 * count that change.
 */
#include "guiwidgets/CXYCurvesGraphics.h"
#include "guiwidgets/CXYCurvesViewer.h"

#include "datamodel/Controls/CCurveViewer.h"
#include "gui/CPaintWatch.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/guiwidgets/graphs/GraphTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvex;
using DataModel::Controls::CCurveViewer;
using DataModel::GUIWidgets::CXYCurvesGraphics;
using DataModel::GUIWidgets::CXYCurvesViewer;
using DataModel::GUIWidgets::Tests::CAxisCurve;
using DataModel::GUIWidgets::Tests::CPointsRecordingSurface;
using DataModel::Objects::CParamInfo;
using Graphics::Tests::CRedrawRecorder;

namespace
{

// With both axes running from 0 to 1, a lambda's result is directly the fraction of the width or
// height at which its point lands.
const CParamInfo kUnit(CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f);

struct XYFixture
{
    XYFixture(std::function<float(float)> fx, std::function<float(float)> fy, int width, int height)
        : xCurve(kUnit, kUnit, std::move(fx)), yCurve(kUnit, kUnit, std::move(fy)), xViewer(xCurve),
          yViewer(yCurve), graphics(xViewer, yViewer)
    {
        graphics.SetSize(Core::C2DPoint(width, height));
    }

    // The viewers refer to the curves and the graphics is built on the viewers, so this order
    // matters: members are constructed as declared and destroyed in reverse, which takes the
    // graphics down before what it reads from.
    CAxisCurve xCurve;
    CAxisCurve yCurve;
    CCurveViewer xViewer;
    CCurveViewer yViewer;
    CXYCurvesGraphics graphics;
    CPointsRecordingSurface surface;
};

} // namespace

TEST(CXYCurvesGraphicsTest, TwoIdenticalLinesPlotTheRisingDiagonal)
{
    // Eleven pixels leave 10 steps, so t = 0 lands at column 0 and row 10, and t = 1 at column 10
    // and row 0, because rows count downwards.
    XYFixture f([](float t) { return t; }, [](float t) { return t; }, 11, 11);
    f.graphics.SetGraphStyle(CXYCurvesGraphics::Curve);
    f.graphics.SetPointsCount(2);
    f.graphics.Draw(f.surface, nullptr);
    const std::vector<std::string> expected = {
        "SaveState",          "SetTransparentBackground(true)",
        "SetPenColor(0,0,0)", "SetPenStyle(0)",
        "DrawPolyline(2)",    "RestoreState"};
    EXPECT_EQ(f.surface.calls, expected);
    ASSERT_EQ(f.surface.polyline.size(), 2u);
    EXPECT_EQ(CPointsRecordingSurface::Point(f.surface.polyline[0]), "0,10");
    EXPECT_EQ(CPointsRecordingSurface::Point(f.surface.polyline[1]), "10,0");
}

TEST(CXYCurvesGraphicsTest, DotsDrawEverySampleAsAPoint)
{
    // The falling y values run down the screen: t = 0 gives the value 1, which is row 0, and t = 1
    // gives 0, which is row 99.
    XYFixture f([](float t) { return t; }, [](float t) { return 1.0f - t; }, 100, 100);
    EXPECT_EQ(f.graphics.GetGraphStyle(), CXYCurvesGraphics::Dots);
    EXPECT_EQ(f.graphics.GetPointsCount(), 1024);
    f.graphics.Draw(f.surface, nullptr);
    EXPECT_EQ(f.surface.CallsStartingWith("DrawPoints"),
              std::vector<std::string>{"DrawPoints(1024)"});
    EXPECT_EQ(CPointsRecordingSurface::Point(f.surface.polyline.front()), "0,0");
    EXPECT_EQ(CPointsRecordingSurface::Point(f.surface.polyline.back()), "99,99");
}

TEST(CXYCurvesGraphicsTest, OneSampleOrFewerDrawsNothing)
{
    for (int count : {1, 0, -5})
    {
        XYFixture f([](float t) { return t; }, [](float t) { return t; }, 10, 10);
        f.graphics.SetPointsCount(count);
        f.graphics.Draw(f.surface, nullptr);
        // Not even SaveState is logged, so too small a count has to be turned away before the
        // surface is touched.
        EXPECT_TRUE(f.surface.calls.empty()) << count;
    }
}

TEST(CXYCurvesGraphicsTest, IntegerPointsRoundHalvesUpAndFloatPointsStayExact)
{
    // Both coordinates at position 0.25 of a 3 x 3 area: 0.5 pixels from the left and the bottom.
    XYFixture f([](float) { return 0.25f; }, [](float) { return 0.25f; }, 3, 3);
    f.graphics.SetPointsCount(2);
    f.graphics.Draw(f.surface, nullptr);
    // The distance from the bottom is rounded before it is flipped: 0.25 * 2 = 0.5 becomes 1, and
    // the row is 2 - 1 = 1. Rounding the flipped 1.5 instead would give row 2.
    EXPECT_EQ(CPointsRecordingSurface::Point(f.surface.polyline[0]), "1,1");

    f.graphics.SetAntiAlias(true);
    f.graphics.SetGraphStyle(CXYCurvesGraphics::Curve);
    f.graphics.Draw(f.surface, nullptr);
    EXPECT_EQ(f.surface.CallsStartingWith("DrawPolylineF"),
              std::vector<std::string>{"DrawPolylineF(2)"});
    EXPECT_EQ(CPointsRecordingSurface::FloatPoint(f.surface.floatPolyline[0]), "0.5,1.5");
}

TEST(CXYCurvesGraphicsTest, ZoomsOfEitherCurveChangeTheExtraPixelsAndNotifyThem)
{
    XYFixture f([](float t) { return t; }, [](float t) { return t; }, 100, 50);
    DataModel::Tests::CScopedListener changed(f.graphics.GetExtraPixelsChangedEventProvider());
    // The plotted column comes from the x curve's value, so the zoom of that curve's y axis widens
    // the plot: 100 * (2 - 1) = 100 extra pixels. Likewise a zoom of 3 on the y curve gives 50 *
    // (3 - 1) = 100 in height.
    f.xViewer.GetYConfig().SetZoom(2.0f);
    EXPECT_EQ(f.graphics.GetXExtraPixels(), 100.0f);
    EXPECT_EQ(f.graphics.GetYExtraPixels(), 0.0f);
    f.yViewer.GetYConfig().SetZoom(3.0f);
    EXPECT_EQ(f.graphics.GetYExtraPixels(), 100.0f);
    EXPECT_EQ(changed.count, 2);
    // A zoom of an x axis changes what is plotted, and is announced the same way.
    f.yViewer.GetXConfig().SetZoom(2.0f);
    EXPECT_EQ(changed.count, 3);
    // The zoom of 2 stays in force, so the extra width shrinks with the area to 10 * (2 - 1) = 10.
    f.graphics.SetSize(Core::C2DPoint(10, 10));
    EXPECT_EQ(changed.count, 4);
    EXPECT_EQ(f.graphics.GetXExtraPixels(), 10.0f);
}

TEST(CXYCurvesGraphicsTest, SettersRedrawOnlyOnAChangeAndCurveChangesRedraw)
{
    XYFixture f([](float t) { return t; }, [](float t) { return t; }, 20, 10);
    CRedrawRecorder redraws(f.graphics.GetRedrawEventProvider());
    const unsigned char blue[3] = {0, 0, 255};
    // Dots, no anti-aliasing and 1024 points are the starting values and cause no redraw. The
    // first blue, the first pen style 1 and the first Curve do, which makes the three expected
    // below.
    f.graphics.SetGraphStyle(CXYCurvesGraphics::Dots);
    f.graphics.SetColor(blue);
    f.graphics.SetColor(blue);
    f.graphics.SetPenStyle(1);
    f.graphics.SetPenStyle(1);
    f.graphics.SetAntiAlias(false);
    f.graphics.SetPointsCount(1024);
    f.graphics.SetGraphStyle(CXYCurvesGraphics::Curve);
    f.graphics.SetGraphStyle(CXYCurvesGraphics::Curve);
    EXPECT_EQ(redraws.rects, std::vector<std::string>(3, "(0,0,20,10)"));
    f.yCurve.SetValue(DataModel::GUIWidgets::Tests::CLambdaCurve([](float) { return 0.0f; }));
    EXPECT_EQ(redraws.rects.size(), 4u);
}

TEST(CXYCurvesGraphicsTest, TheWidgetPlotsItsTwoCurvesAndIgnoresTheMouse)
{
    CAxisCurve xCurve(kUnit, kUnit, [](float t) { return t; });
    CAxisCurve yCurve(kUnit, kUnit, [](float t) { return t * t; });
    CXYCurvesViewer widget(xCurve, yCurve);
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_EQ(widget.GetContentGraphics(), &widget.GetXYCurvesGraphics());
    EXPECT_EQ(&widget.GetXCurveViewer().GetCurve(), &xCurve);
    EXPECT_EQ(&widget.GetYCurveViewer().GetCurve(), &yCurve);
    // Resizing the graphics is enough to give the widget its size.
    widget.GetXYCurvesGraphics().SetSize(Core::C2DPoint(5, 7));
    EXPECT_EQ(widget.GetSize().x, 5);
}

// The frame's paint watch is read every batch of points: once it refuses the frame, the graph
// stops within the batch and draws nothing of it; without a watch every point is evaluated.
TEST(CXYCurvesGraphicsTest, AFrameOutOfTimeStopsTheGraphWithinABatch)
{
    using GUI::CPaintWatch;
    for (const bool antiAlias : {false, true})
    {
        SCOPED_TRACE(antiAlias ? "anti-aliased" : "whole pixels");
        int xEvaluations = 0;
        int yEvaluations = 0;
        // The comma expression counts the call and then returns t. The counters are captured by
        // reference, so copies of the lambda still add to the same two numbers.
        XYFixture f([&](float t) { return ++xEvaluations, t; },
                    [&](float t) { return ++yEvaluations, t; }, 100, 100);
        f.graphics.SetAntiAlias(antiAlias);
        f.graphics.SetPointsCount(65536);
        {
            // The frame opens at the graph's first check, and has no time left after it.
            CPaintWatch watch(0.0);
            const CPaintWatch::CScope scope(&watch);
            f.graphics.Draw(f.surface, nullptr);
            EXPECT_TRUE(watch.IsRefused());
        }
        // One full batch is evaluated on both curves before the refusal is noticed, far fewer than
        // the 65536 points asked for.
        EXPECT_EQ(CPaintWatch::CBatch::Positions, xEvaluations);
        EXPECT_EQ(CPaintWatch::CBatch::Positions, yEvaluations);
        // The prefix covers the polyline and point calls in both their integer and float forms, so
        // one check serves both passes of the loop.
        EXPECT_TRUE(f.surface.CallsStartingWith("DrawPo").empty());
        // Stopping early must still restore the state saved at the start of the drawing.
        EXPECT_EQ("RestoreState", f.surface.calls.back());
        xEvaluations = 0;
        // The watch's scope has ended, so this drawing runs to the end. The call log is not
        // cleared in between, and the single match relies on the first drawing having added none.
        f.graphics.Draw(f.surface, nullptr);
        EXPECT_EQ(65536, xEvaluations);
        EXPECT_EQ(1u, f.surface.CallsStartingWith("DrawPo").size());
    }
}
