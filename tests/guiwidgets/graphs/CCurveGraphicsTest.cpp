/*
 * Draws curves as lines or bars and checks the recorded calls, the sampled points, hit tests,
 * redraw requests and extra pixels. CurveFixture chains a curve, its viewer with the axis
 * mappings, and the CCurveGraphics that samples the curve through that viewer and draws on a
 * recording surface. A width of w gives columns 0 to w - 1, and a height of h puts the y minimum
 * on row h - 1 and the maximum on row 0. Expected points follow from this. The last test adds a
 * paint watch, which can stop a draw part of the way through.
 */
#include "guiwidgets/CCurveGraphics.h"
#include "guiwidgets/CGUICurveViewer.h"

#include "datamodel/Controls/CCurveViewer.h"
#include "gui/CPaintWatch.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/guiwidgets/graphs/GraphTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvex;
using DataModel::Controls::CCurveViewer;
using DataModel::GUIWidgets::CCurveGraphics;
using DataModel::GUIWidgets::CGUICurveViewer;
using DataModel::GUIWidgets::Tests::CAxisCurve;
using DataModel::GUIWidgets::Tests::CPixelCanvas;
using DataModel::GUIWidgets::Tests::CPointsRecordingSurface;
using DataModel::Objects::CParamInfo;
using Graphics::Tests::CRedrawRecorder;

namespace
{

const CParamInfo kUnit(CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f);

// The members depend on each other in declaration order: viewer is built on curve and graphics on
// viewer. Reordering them would build one on an object that doesn't exist yet, and would also
// change the order of destruction.
struct CurveFixture
{
    CurveFixture(const CParamInfo& x, const CParamInfo& y, std::function<float(float)> f, int width,
                 int height)
        : curve(x, y, std::move(f)), viewer(curve), graphics(viewer)
    {
        // Sizing here means that recorders and listeners attached by a test don't see the first
        // size change.
        graphics.SetSize(Core::C2DPoint(width, height));
    }

    CAxisCurve curve;
    CCurveViewer viewer;
    CCurveGraphics graphics;
    CPointsRecordingSurface surface;
};

std::string Point(const Core::C2DPoint& p)
{
    return CPointsRecordingSurface::Point(p);
}

} // namespace

TEST(CCurveGraphicsTest, AContinuousAxisIsSampledOnEveryColumnWithoutTail)
{
    CurveFixture f(
        kUnit, kUnit, [](float x) { return x; }, 100, 50);
    f.graphics.Draw(f.surface, nullptr);

    const std::vector<std::string> expected = {"SetTransparentBackground(true)",
                                               "SetPenColor(0,0,0)", "SetPenStyle(0)",
                                               "DrawPolyline(100)"};
    EXPECT_EQ(f.surface.calls, expected);
    // One sample per column: column i stands for x = i / 99, so the last sample falls on column 99
    // and no tail is needed.
    ASSERT_EQ(f.surface.polyline.size(), 100u);
    EXPECT_EQ(Point(f.surface.polyline[0]), "0,49");
    EXPECT_EQ(Point(f.surface.polyline[50]), "50,24"); // 50 / 99 x 49 = 24.75 -> row 49 - 25
    EXPECT_EQ(Point(f.surface.polyline[99]), "99,0");
}

TEST(CCurveGraphicsTest, ALowSampleRateSkipsColumnsAndDrawsATailToTheFarEdge)
{
    struct Case
    {
        int width;
        size_t samples;
        const char* last;
        const char* tail;
    } cases[] = {
        {101, 51, "100,0", nullptr},
        {100, 50, "98,0", "DrawLine(98,0 99,0)"},
    };
    // A rate of 0.5 takes every second column. With 101 columns the samples 0, 2, ... 100 number
    // 51 and end on the far edge. With 100 columns the 50 samples end at 98, and a separate line
    // covers the gap to column 99.
    for (const Case& c : cases)
    {
        CurveFixture f(
            kUnit, kUnit, [](float) { return 1.0f; }, c.width, 20);
        f.graphics.SetSampleRate(0.5f);
        f.surface.calls.clear();
        f.graphics.Draw(f.surface, nullptr);
        SCOPED_TRACE(c.width);
        ASSERT_EQ(f.surface.polyline.size(), c.samples);
        EXPECT_EQ(Point(f.surface.polyline[1]), "2,0");
        EXPECT_EQ(Point(f.surface.polyline.back()), c.last);
        const std::vector<std::string> lines = f.surface.CallsStartingWith("DrawLine");
        if (c.tail)
        {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.tail);
        }
        else
        {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST(CCurveGraphicsTest, ASteppedAxisTakesOneSamplePerVisiblePositionWhateverTheRate)
{
    const CParamInfo steps(CParamInfo::TypeInteger, 0.0f, 4.0f, 0.0f);
    CurveFixture f(
        steps, kUnit, [](float) { return 0.0f; }, 101, 10);
    f.graphics.SetSampleRate(0.3f);
    f.graphics.Draw(f.surface, nullptr);
    // The integers 0 to 4 are five positions spread over columns 0 to 100, so they are 100 / 4 =
    // 25 columns apart. The rate of 0.3 has no say here, and as the last sample is on the far edge
    // there is no tail.
    ASSERT_EQ(f.surface.polyline.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(f.surface.polyline[i].x, 25 * i);
        EXPECT_EQ(f.surface.polyline[i].y, 9);
    }
    EXPECT_TRUE(f.surface.CallsStartingWith("DrawLine").empty());
}

// Each block builds its own fixture, so its call list starts empty. An empty list afterwards means
// that the graph gave up before even setting the background and the pen.
TEST(CCurveGraphicsTest, DegenerateSamplingDrawsNothing)
{
    {
        SCOPED_TRACE("fewer than two visible positions");
        const CParamInfo steps(CParamInfo::TypeInteger, 0.0f, 2.0f, 0.0f);
        CurveFixture f(
            steps, kUnit, [](float x) { return x; }, 50, 50);
        f.viewer.GetXConfig().SetZoom(4.0f); // (3 - 1) / 4 + 1 = 1.5 positions
        f.graphics.Draw(f.surface, nullptr);
        EXPECT_TRUE(f.surface.calls.empty());
    }
    {
        SCOPED_TRACE("sample rate 0");
        CurveFixture f(
            kUnit, kUnit, [](float x) { return x; }, 50, 50);
        f.graphics.SetSampleRate(0.0f);
        f.graphics.Draw(f.surface, nullptr);
        EXPECT_TRUE(f.surface.calls.empty());
    }
    {
        SCOPED_TRACE("empty area");
        CurveFixture f(
            kUnit, kUnit, [](float x) { return x; }, 0, 50);
        f.graphics.Draw(f.surface, nullptr);
        EXPECT_TRUE(f.surface.calls.empty());
    }
    {
        SCOPED_TRACE("stepped axis on a single column");
        const CParamInfo steps(CParamInfo::TypeInteger, 0.0f, 4.0f, 0.0f);
        CurveFixture f(
            steps, kUnit, [](float x) { return x; }, 1, 50);
        f.graphics.Draw(f.surface, nullptr);
        // Five positions can't be spread over one column, as the distance between them would be 0.
        EXPECT_TRUE(f.surface.calls.empty());
    }
}

TEST(CCurveGraphicsTest, BarsRunFromTheDefaultToTheCurveAndAHalfwayRowRoundsUp)
{
    // y from -1 to 1 with its default 0 in the middle (row 5 of 11); the curve rises from -1.
    const CParamInfo y(CParamInfo::TypeFloat, -1.0f, 1.0f, 0.0f);
    CurveFixture f(
        kUnit, y, [](float x) { return 2.0f * x - 1.0f; }, 5, 11);
    f.graphics.SetBarGraph(true);
    f.surface.calls.clear();
    f.graphics.Draw(f.surface, nullptr);
    // The five columns stand for x = 0, 0.25, 0.5, 0.75 and 1. Each bar starts on the default's
    // row 5 and ends on the curve's row. At column 3, 0.75 x 10 = 7.5 goes up to 8, which is row
    // 10 - 8 = 2.
    const std::vector<std::string> expected = {
        "SetTransparentBackground(true)",
        "SetPenColor(0,0,0)",
        "SetPenStyle(0)",
        "DrawLine(0,5 0,10)",
        "DrawLine(1,5 1,7)", // position 0.25 x 10 = 2.5 goes to 3, the smaller row index
        "DrawPoint(2,5)",    // on the default: a single point
        "DrawLine(3,5 3,2)",
        "DrawLine(4,5 4,0)"};
    EXPECT_EQ(f.surface.calls, expected);
}

TEST(CCurveGraphicsTest, AVerticalCurveStartsOnTheTopRowWithItsMinimumOnTheLeftColumn)
{
    CurveFixture f(
        kUnit, kUnit, [](float x) { return x; }, 21, 11);
    f.viewer.SetVertical(true);
    f.graphics.Draw(f.surface, nullptr);
    // Vertical swaps the axes: there is a sample for each of the 11 rows, and the value picks the
    // column. Row 5 is x = 0.5, and 0.5 x 20 gives column 10.
    ASSERT_EQ(f.surface.polyline.size(), 11u);
    EXPECT_EQ(Point(f.surface.polyline[0]), "0,0");
    EXPECT_EQ(Point(f.surface.polyline[5]), "10,5");
    EXPECT_EQ(Point(f.surface.polyline[10]), "20,10");
}

TEST(CCurveGraphicsTest, AntiAliasingDrawsTheFloatFormsAtExactCoordinates)
{
    CurveFixture f(
        kUnit, kUnit, [](float x) { return x; }, 6, 5);
    f.graphics.SetAntiAlias(true);
    f.graphics.SetSampleRate(0.5f); // samples at 0, 2 and 4, then a tail to column 5
    f.graphics.Draw(f.surface, nullptr);
    ASSERT_EQ(f.surface.floatPolyline.size(), 3u);
    // Column 2 is x = 2 / 5 = 0.4, so y = 4 - 0.4 x 4 = 2.4, kept without rounding to a row.
    EXPECT_EQ(CPointsRecordingSurface::FloatPoint(f.surface.floatPolyline[1]), "2,2.4");
    // The tail ends at the curve's own value on column 5, where x = 1 gives y = 0; it doesn't
    // carry the last sample's 0.8 across.
    EXPECT_EQ(f.surface.CallsStartingWith("DrawLineF"),
              std::vector<std::string>{"DrawLineF(4,0.8 5,0)"});
}

TEST(CCurveGraphicsTest, HitTestAcceptsTwoRowsAboveTheLineAndOneBelow)
{
    CurveFixture f(
        kUnit, kUnit, [](float) { return 0.5f; }, 11, 21); // the line on row 10
    for (int row = 0; row < 21; ++row)
    {
        // The accepted band is uneven on purpose of the check: with the line on row 10, rows 8 to
        // 11 hit, and the loop shows that no other row does.
        EXPECT_EQ(f.graphics.HitTest(Core::C2DPoint(3, row)), row >= 8 && row <= 11) << row;
    }
}

TEST(CCurveGraphicsTest, HitTestOfBarsCoversTheBarBetweenBaseAndCurve)
{
    const CParamInfo y(CParamInfo::TypeFloat, -1.0f, 1.0f, 0.0f); // base on row 5 of 11
    CurveFixture f(
        kUnit, y, [](float x) { return x < 0.5f ? 0.6f : -0.6f; }, 11, 11);
    // 0.6 is (0.6 + 1) / 2 = 0.8 of the height, so row 10 - 8 = 2; -0.6 is 0.2 of it, so row 8.
    // The misses on rows 1 and 9 show that a bar has no margin beyond its end, unlike a line.
    f.graphics.SetBarGraph(true);
    // Column 0: the curve at 0.6 (row 2), bar upwards; column 10: at -0.6 (row 8), downwards.
    EXPECT_FALSE(f.graphics.HitTest(Core::C2DPoint(0, 1)));
    EXPECT_TRUE(f.graphics.HitTest(Core::C2DPoint(0, 2)));
    EXPECT_TRUE(f.graphics.HitTest(Core::C2DPoint(0, 4)));
    EXPECT_TRUE(f.graphics.HitTest(Core::C2DPoint(10, 5)));
    EXPECT_TRUE(f.graphics.HitTest(Core::C2DPoint(10, 8)));
    EXPECT_FALSE(f.graphics.HitTest(Core::C2DPoint(10, 9)));
}

TEST(CCurveGraphicsTest, SettersRedrawTheWholeAreaOnlyOnAChange)
{
    CurveFixture f(
        kUnit, kUnit, [](float x) { return x; }, 30, 20);
    // Attached after the fixture has set the size, so the list holds just what the setters cause.
    CRedrawRecorder redraws(f.graphics.GetRedrawEventProvider());
    const unsigned char red[3] = {255, 0, 0};
    f.graphics.SetColor(red);
    f.graphics.SetColor(red);
    f.graphics.SetPenStyle(2);
    f.graphics.SetPenStyle(2);
    f.graphics.SetBarGraph(true);
    f.graphics.SetBarGraph(true);
    f.graphics.SetAntiAlias(true);
    f.graphics.SetAntiAlias(true);
    f.graphics.SetSampleRate(2.0f);
    f.graphics.SetSampleRate(2.0f);
    // Five setters are called twice with the same value. The first call of each pair redraws and
    // the second must stay silent, which gives 5 entries.
    EXPECT_EQ(redraws.rects, std::vector<std::string>(5, "(0,0,30,20)"));
    EXPECT_TRUE(f.graphics.GetAntiAlias());

    f.surface.calls.clear();
    f.graphics.Draw(f.surface, nullptr);
    // Entry 0 is the background call, so the pen colour and the pen style follow at 1 and 2.
    EXPECT_EQ(f.surface.calls[1], "SetPenColor(255,0,0)");
    EXPECT_EQ(f.surface.calls[2], "SetPenStyle(2)");
}

TEST(CCurveGraphicsTest, CurveAndMappingChangesRequestARedraw)
{
    CurveFixture f(
        kUnit, kUnit, [](float x) { return x; }, 30, 20);
    CRedrawRecorder redraws(f.graphics.GetRedrawEventProvider());
    f.curve.SetValue(DataModel::GUIWidgets::Tests::CLambdaCurve([](float) { return 0.0f; }));
    EXPECT_EQ(redraws.rects.size(), 1u);
    f.viewer.GetYConfig().SetReverse(true);
    f.viewer.SetVertical(true);
    // The reversed axis and the change of direction add one redraw each to the one from the new
    // curve. Both reach the graphics through the viewer.
    EXPECT_EQ(redraws.rects.size(), 3u);
}

TEST(CCurveGraphicsTest, ExtraPixelsFollowTheZoomAndTheSize)
{
    CurveFixture f(
        kUnit, kUnit, [](float x) { return x; }, 200, 50);
    DataModel::Tests::CScopedListener changed(f.graphics.GetExtraPixelsChangedEventProvider());
    EXPECT_EQ(f.graphics.GetXExtraPixels(), 0.0f);
    f.viewer.GetXConfig().SetZoom(3.0f);
    // Extra pixels are the part of the zoomed graph that doesn't fit: 200 x (3 - 1) = 400. At
    // width 100 the same zoom leaves 100 x 2 = 200.
    EXPECT_EQ(f.graphics.GetXExtraPixels(), 400.0f);
    EXPECT_EQ(changed.count, 1);
    f.graphics.SetSize(Core::C2DPoint(100, 50));
    EXPECT_EQ(f.graphics.GetXExtraPixels(), 200.0f);
    EXPECT_EQ(changed.count, 2);
    f.viewer.GetYConfig().SetZoom(2.0f);
    // 50 x (2 - 1) = 50. The y zoom is reported through the same event as the x zoom, so one
    // counter covers both.
    EXPECT_EQ(f.graphics.GetYExtraPixels(), 50.0f);
    EXPECT_EQ(changed.count, 3);
}

TEST(CCurveGraphicsTest, ALineGraphPaintsItsRowInItsColour)
{
    CurveFixture f(
        kUnit, kUnit, [](float) { return 0.5f; }, 20, 11);
    // The default pen is black, like the untouched canvas, so the line needs another colour to be
    // seen.
    const unsigned char red[3] = {255, 0, 0};
    f.graphics.SetColor(red);
    CPixelCanvas canvas(20, 11);
    f.graphics.Draw(canvas.Surface(), nullptr);
    // 0.5 x 10 = 5, so the line is on row 10 - 5 = 5. The black rows at both edges show that the
    // graph leaves its background unpainted.
    EXPECT_EQ(canvas.At(10, 5), 0xFF0000u);
    EXPECT_EQ(canvas.At(10, 0), 0x000000u);
    EXPECT_EQ(canvas.At(10, 10), 0x000000u);
}

TEST(CCurveGraphicsTest, TheWidgetIsNotMouseSensitiveAndTakesTheGraphicsSize)
{
    CAxisCurve curve(kUnit, kUnit, [](float x) { return x; });
    CGUICurveViewer widget(curve);
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_EQ(widget.GetContentGraphics(), &widget.GetCurveGraphics());
    // The size is set on the graphics and read from the widget, which follows its content.
    widget.GetCurveGraphics().SetSize(Core::C2DPoint(40, 30));
    EXPECT_EQ(widget.GetSize().x, 40);
    EXPECT_EQ(widget.GetSize().y, 30);
    EXPECT_TRUE(widget.GetCurveGraphics().IsTransparent());
}

// The frame's paint watch is read every batch of points or bars: once it refuses the frame, the
// graph stops within the batch (a line graph draws nothing of it); without a watch every column
// is evaluated.
TEST(CCurveGraphicsTest, AFrameOutOfTimeStopsTheGraphWithinABatch)
{
    using GUI::CPaintWatch;
    const struct
    {
        const char* name;
        bool bars;
        bool antiAlias;
    } cases[] = {{"line", false, false}, {"anti-aliased line", false, true}, {"bars", true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int evaluations = 0;
        // The comma expression counts the call and then returns x. The width of 2000 has to exceed
        // one batch, or the first draw would finish before a second check could refuse it.
        CurveFixture f(
            kUnit, kUnit, [&](float x) { return ++evaluations, x; }, 2000, 50);
        f.graphics.SetBarGraph(c.bars);
        f.graphics.SetAntiAlias(c.antiAlias);
        {
            // The frame opens at the graph's first check, and has no time left after it.
            CPaintWatch watch(0.0);
            // Declared after watch, so it ends first and never refers to a destroyed watch. The
            // enclosing block ends both before the second draw, which therefore runs without a
            // time limit.
            const CPaintWatch::CScope scope(&watch);
            f.graphics.Draw(f.surface, nullptr);
            EXPECT_TRUE(watch.IsRefused());
        }
        // An exact count: the first check lets one batch through, and the next check refuses
        // before another evaluation.
        EXPECT_EQ(CPaintWatch::CBatch::Positions, evaluations);
        EXPECT_TRUE(f.surface.CallsStartingWith("DrawPolyline").empty());
        evaluations = 0;
        f.graphics.Draw(f.surface, nullptr);
        // A lower bound, because the graph has to evaluate each of the 2000 columns but may
        // evaluate the curve more often.
        EXPECT_LE(2000, evaluations);
    }
}
