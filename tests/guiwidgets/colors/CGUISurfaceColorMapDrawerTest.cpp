#include "guiwidgets/CGUISurfaceColorMapDrawer.h"
#include "guiwidgets/CGUISurfaceColorMap.h"

#include "datamodel/Controls/CSurfaceViewer.h"
#include "gui/CPaintWatch.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/guiwidgets/graphs/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Orvex;
using DataModel::Controls::CSurfaceViewer;
using DataModel::GUIWidgets::CGUISurfaceColorMap;
using DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using DataModel::GUIWidgets::Tests::CAxisSurface;
using DataModel::GUIWidgets::Tests::CPixelCanvas;
using DataModel::Objects::CParamInfo;
using Graphics::Tests::CRecordingDrawSurface;
using Graphics::Tests::CRedrawRecorder;

namespace
{

const CParamInfo kUnit(CParamInfo::TypeFloat, 0.0f, 1.0f, 0.0f);

// A surface z = y that counts its evaluations.
struct MapFixture
{
    explicit MapFixture(const CParamInfo& y = kUnit)
        : evaluations(std::make_shared<int>(0)),
          surface(kUnit, y, kUnit,
                  [count = evaluations, y](float, float yValue)
                  {
                      ++*count;
                      return (yValue - y.GetMin()) / (y.GetMax() - y.GetMin());
                  }),
          viewer(surface), drawer(viewer)
    {
    }

    std::shared_ptr<int> evaluations;
    CAxisSurface surface;
    CSurfaceViewer viewer;
    CGUISurfaceColorMapDrawer drawer;
};

} // namespace

TEST(CGUISurfaceColorMapDrawerTest, CellsFollowTheDensityOrThePositionsCounts)
{
    struct Case
    {
        float density;
        int yPositions;
        int height;
        int evaluations;
        const char* draw;
        // The cells a frame may compute, when bounded (what the skin was charged for).
        long long maxCells = 0;
    } cases[] = {
        {1.0f, 0, 40, 2000, "DrawBitmapStretched(50x40 (0,0,50,40) (0,0,50,40))"},
        {0.5f, 0, 40, 500, "DrawBitmapStretched(50x40 (0,0,25,20) (0,0,50,40))"},
        {1.0f, 500, 200, 25000, "DrawBitmapStretched(50x500 (0,0,50,500) (0,0,50,200))"},
        {0.0f, 0, 40, 0, "DrawBitmapStretched(50x40 (0,0,0,0) (0,0,50,40))"},
        {1.0f, 1, 40, 50, "DrawBitmapStretched(50x40 (0,0,50,1) (0,0,50,40))"},
        // Positions set past the bound (through an export) shrink both axes in proportion.
        {1.0f, 8000, 200, 24000, "DrawBitmapStretched(50x2000 (0,0,12,2000) (0,0,50,200))", 25000},
        // ... and an axis of one cell leaves the other no more than the bound.
        {1.0f, 1, 40, 20, "DrawBitmapStretched(50x40 (0,0,20,1) (0,0,50,40))", 20},
        // An axis held at one or two cells never leaves the other none.
        {0.02f, 13, 40, 6, "DrawBitmapStretched(50x40 (0,0,1,6) (0,0,50,40))", 6},
        {0.04f, 13, 40, 6, "DrawBitmapStretched(50x40 (0,0,2,3) (0,0,50,40))", 6},
        // Far more positions than a bitmap side may hold are cut to the most cells of an axis.
        {1.0f, 40000, 40, 50 * 8192, "DrawBitmapStretched(50x8192 (0,0,50,8192) (0,0,50,40))"},
    };
    for (const Case& c : cases)
    {
        MapFixture f;
        if (c.yPositions)
        {
            f.viewer.GetYConfig().SetPositionsCount(c.yPositions);
        }
        f.drawer.SetDensity(c.density);
        if (c.maxCells != 0)
        {
            f.drawer.SetMaxCells(c.maxCells);
        }
        f.drawer.SetSize(Core::C2DPoint(50, c.height));
        *f.evaluations = 0;
        CRecordingDrawSurface surface;
        f.drawer.Draw(surface, nullptr);
        SCOPED_TRACE(c.draw);
        EXPECT_EQ(*f.evaluations, c.evaluations);
        EXPECT_EQ(surface.calls, std::vector<std::string>{c.draw});
    }
}

TEST(CGUISurfaceColorMapDrawerTest, TheBottomRowShowsYPositionZero)
{
    MapFixture f;
    f.drawer.SetSize(Core::C2DPoint(3, 3));
    CPixelCanvas canvas(3, 3);
    f.drawer.Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(canvas.At(1, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.At(1, 1), 0x7F7F7Fu);
    EXPECT_EQ(canvas.At(1, 2), 0x000000u);
}

TEST(CGUISurfaceColorMapDrawerTest, AColourChangeWaitsForTheNextDraw)
{
    MapFixture f;
    f.drawer.SetSize(Core::C2DPoint(3, 3));
    CRedrawRecorder redraws(f.drawer.GetRedrawEventProvider());
    const unsigned char red[3] = {255, 0, 0};
    f.drawer.SetLowColor(red);
    f.drawer.SetHighColor(red);
    f.drawer.SetDensity(2.0f);
    f.drawer.SetAntiAlias(true);
    EXPECT_TRUE(redraws.rects.empty());
    EXPECT_TRUE(f.drawer.GetAntiAlias());
    f.drawer.SetDensity(1.0f);

    CPixelCanvas canvas(3, 3);
    f.drawer.Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(canvas.At(0, 2), 0xFF0000u);

    f.surface.SetValue(
        DataModel::GUIWidgets::Tests::CLambdaSurface([](float, float) { return 0.0f; }));
    EXPECT_EQ(redraws.rects, std::vector<std::string>{"(0,0,3,3)"});
}

// A 2,048 x 2,048 map costs seconds to compute: a repaint that changes nothing copies it.
TEST(CGUISurfaceColorMapDrawerTest, TheMapIsComputedAgainOnlyWhenWhatItShowsChanged)
{
    MapFixture f;
    f.drawer.SetSize(Core::C2DPoint(4, 5));
    CPixelCanvas canvas(4, 6);
    const unsigned char red[3] = {255, 0, 0};
    const struct
    {
        const char* change;
        std::function<void()> make;
        int evaluations;
    } steps[] = {
        {"the first draw", [] {}, 20},
        {"nothing", [] {}, 0},
        {"the low colour", [&] { f.drawer.SetLowColor(red); }, 20},
        {"the same low colour again", [&] { f.drawer.SetLowColor(red); }, 0},
        {"the surface",
         [&]
         {
             f.surface.SetValue(DataModel::GUIWidgets::Tests::CLambdaSurface(
                 [count = f.evaluations](float, float)
                 {
                     ++*count;
                     return 1.0f;
                 }));
         },
         20},
        {"the zoom of an axis", [&] { f.viewer.GetYConfig().SetZoom(2.0f); }, 20},
        {"the size", [&] { f.drawer.SetSize(Core::C2DPoint(4, 6)); }, 24},
        {"the density", [&] { f.drawer.SetDensity(0.5f); }, 6},
        {"a redraw asked for", [&] { f.drawer.RequestRedraw(); }, 6},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.change);
        step.make();
        *f.evaluations = 0;
        f.drawer.Draw(canvas.Surface(), nullptr);
        EXPECT_EQ(*f.evaluations, step.evaluations);
    }
    // What the last computation gave is what a repaint shows: after the surface became 1
    // everywhere, the low colour (red) is nowhere.
    EXPECT_EQ(canvas.At(0, 0), 0xFFFFFFu);
}

// One cell along an axis (a positions count of 1) is still a map, which follows its surface.
TEST(CGUISurfaceColorMapDrawerTest, AnAxisOfOneCellIsFilledAndFollowsTheSurface)
{
    MapFixture f;
    f.viewer.GetYConfig().SetPositionsCount(1);
    f.drawer.SetSize(Core::C2DPoint(3, 3));
    const unsigned char red[3] = {255, 0, 0};
    f.drawer.SetLowColor(red);
    CPixelCanvas canvas(3, 3);
    f.drawer.Draw(canvas.Surface(), nullptr);
    EXPECT_EQ(canvas.At(1, 1), 0xFF0000u);
    f.surface.SetValue(
        DataModel::GUIWidgets::Tests::CLambdaSurface([](float, float) { return 1.0f; }));
    f.drawer.Draw(canvas.Surface(), nullptr);
    for (int y = 0; y < 3; ++y)
    {
        EXPECT_EQ(canvas.At(0, y), 0xFFFFFFu);
        EXPECT_EQ(canvas.At(2, y), 0xFFFFFFu);
    }
}

TEST(CGUISurfaceColorMapDrawerTest, ExtraPixelsFollowTheZoomsAndTheSize)
{
    MapFixture f;
    f.drawer.SetSize(Core::C2DPoint(40, 20));
    DataModel::Tests::CScopedListener changed(f.drawer.GetExtraPixelsChangedEventProvider());
    f.viewer.GetXConfig().SetZoom(1.5f);
    EXPECT_EQ(f.drawer.GetXExtraPixels(), 20.0f);
    f.viewer.GetYConfig().SetZoom(2.0f);
    EXPECT_EQ(f.drawer.GetYExtraPixels(), 20.0f);
    f.drawer.SetSize(Core::C2DPoint(80, 20));
    EXPECT_EQ(f.drawer.GetXExtraPixels(), 40.0f);
    EXPECT_EQ(changed.count, 3);
}

TEST(CGUISurfaceColorMapDrawerTest, TheWidgetIsAMouseInsensitiveOpaqueMap)
{
    CAxisSurface surface(kUnit, kUnit, kUnit, [](float x, float) { return x; });
    CGUISurfaceColorMap widget(surface);
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_EQ(widget.GetContentGraphics(), &widget.GetColorMapDrawer());
    EXPECT_FALSE(widget.GetColorMapDrawer().IsTransparent());
    EXPECT_EQ(widget.GetSurfaceViewer().GetSurface(), &surface);
}

// The frame's paint watch is read at every column: a map whose frame has run out of time stops
// at the column where the watch refuses it, draws nothing, and is filled whole at a draw the
// watch allows.
TEST(CGUISurfaceColorMapDrawerTest, AFrameOutOfTimeStopsTheMapWithinItsColumns)
{
    MapFixture f;
    f.drawer.SetSize(Core::C2DPoint(50, 40));
    {
        GUI::CPaintWatch watch(0.0);
        const GUI::CPaintWatch::CScope scope(&watch);
        // The frame opens with this check and has no time left after it.
        ASSERT_TRUE(watch.Check());
        CRecordingDrawSurface surface;
        f.drawer.Draw(surface, nullptr);
        EXPECT_TRUE(watch.IsRefused());
        EXPECT_LE(*f.evaluations, 40);
        EXPECT_TRUE(surface.calls.empty());
    }
    *f.evaluations = 0;
    CRecordingDrawSurface surface;
    f.drawer.Draw(surface, nullptr);
    EXPECT_EQ(*f.evaluations, 2000);
    EXPECT_EQ(surface.calls,
              std::vector<std::string>{"DrawBitmapStretched(50x40 (0,0,50,40) (0,0,50,40))"});
}
