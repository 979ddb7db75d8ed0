/*
 * Draws the three-dimensional objects in OpenGL feedback mode and checks the primitives that come
 * back: their kind and number, and their positions and colours. Each test sets up its own surface
 * or curves, builds the scene object over them and passes its drawing to the recorder, which makes
 * the GL context current just for that call. The later tests set counts and step sizes far out of
 * proportion and check that a drawing still ends within fixed limits.
 */
#include "GLFeedback.h"

#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "datamodel/Objects/CParamInfo.h"
#include "gui/CPaintWatch.h"
#include "guiwidgets/C3DColorSurface.h"
#include "guiwidgets/C3DGrid.h"
#include "guiwidgets/C3DXYZCurves.h"
#include "math/FunctionsLibrary.h"
#include "math/TBinaryFunction.h"
#include "tests/datamodel/CScaledCurve.h"

#include <Foundation/NSAutoreleasePool.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace Orvex;
using namespace Orvex::DataModel;
using namespace Orvex::DataModel::GUIWidgets;
using Objects::CParamInfo;

namespace
{

// The leading 2 makes a continuous axis. The axes below that pass 1 have one position per whole
// number, so 0 to 10 gives 11.
const CParamInfo kContinuousUnit(2, 0.0f, 1.0f, 0.0f, "axis", "", "");

std::map<GLenum, int> Kinds(const std::vector<CGLPrimitive>& primitives)
{
    std::map<GLenum, int> kinds;
    for (const CGLPrimitive& p : primitives)
    {
        // A kind that was not emitted has no entry at all, so comparing the whole map also shows
        // that nothing of another kind was drawn.
        ++kinds[p.kind];
    }
    return kinds;
}

// Every vertex emitted, as (x, y, z, r, g, b, a).
std::vector<std::array<float, 7>> Vertices(const std::vector<CGLPrimitive>& primitives)
{
    std::vector<std::array<float, 7>> vertices;
    for (const CGLPrimitive& p : primitives)
    {
        // Each vertex takes seven floats; the bound stops before an incomplete group at the end.
        for (size_t i = 0; i + 7 <= p.vertices.size(); i += 7)
        {
            std::array<float, 7> v;
            std::copy(p.vertices.begin() + i, p.vertices.begin() + i + 7, v.begin());
            vertices.push_back(v);
        }
    }
    return vertices;
}

struct SceneFixture : ::testing::Test
{
    // The pool takes the objects Cocoa autoreleases during a test body and lets them go when the
    // test is torn down.
    void SetUp() override { pool = NSAutoreleasePool::alloc()->init(); }
    void TearDown() override { pool->drain(); }

    // A surface over three axes, z = f(x, y).
    template <float (*F)(float, float)> void MakeSurface(const CParamInfo& x, const CParamInfo& y)
    {
        // The function is a template argument, so each one has its own type and its own shared
        // instance.
        surface.SetValue(*Math::TBinaryFunction<F>::GetInstance());
        surface.GetInfo().SetXInfo(x);
        surface.GetInfo().SetYInfo(y);
        surface.GetInfo().SetZInfo(kContinuousUnit);
    }

    NSAutoreleasePool* pool = nullptr;
    Objects::CCaptureSurface surface;
    CGLFeedback gl;
};

TEST_F(SceneFixture, ColourSurfaceOverContinuousAxesDraws127By127QuadsInItsStyle)
{
    MakeSurface<&Math::FunctionsLibrary::Product>(kContinuousUnit, kContinuousUnit);
    C3DColorSurface object(surface);
    EXPECT_EQ(object.GetDrawStyle(), Solid);
    // 128 sampled positions a side enclose 127 quads, 16129 in all. That makes 64516 points or
    // lines, or 32258 triangles.
    const int quads = 127 * 127;
    // The renderer splits each quad in two triangles; the edges and corners of each quad are
    // given once per quad.
    const struct
    {
        E3DDrawStyle style;
        GLenum kind;
        int count;
    } cases[] = {{Points, GL_POINT_TOKEN, 4 * quads},
                 {Wireframe, GL_LINE_TOKEN, 4 * quads},
                 {Solid, GL_POLYGON_TOKEN, 2 * quads}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.style);
        object.SetDrawStyle(c.style);
        const std::map<GLenum, int> kinds = Kinds(gl.Record([&] { object.Draw(); }));
        EXPECT_EQ(kinds, (std::map<GLenum, int>{{c.kind, c.count}}));
    }
}

// Heights are the surface's z positions, colours the range at them, alpha the opacity.
TEST_F(SceneFixture, ColourSurfaceHeightsAndColoursFollowTheSurface)
{
    // Whole-number positions 0, 1 and 2 on x let the product reach 2, twice the top of the z
    // range, so heights and colours part there.
    MakeSurface<&Math::FunctionsLibrary::Product>(CParamInfo(1, 0.0f, 2.0f, 0.0f, "x", "", ""),
                                                  kContinuousUnit);
    C3DColorSurface object(surface);
    object.SetOpacity(0.5f);
    const std::vector<std::array<float, 7>> vertices = Vertices(gl.Record([&] { object.Draw(); }));
    // 2 columns of 127 quads, 2 triangles each and 3 vertices each make 1524.
    ASSERT_EQ(vertices.size(), 2u * 127 * 2 * 3) << "3 x positions: 2 columns of 127 quads";
    for (const auto& v : vertices)
    {
        // x positions 0, 0.5, 1 stand for 0, 1, 2; z = x * y with z from 0 to 1.
        const float expected = std::min(v[0] * 2.0f * v[1], 2.0f);
        ASSERT_NEAR(v[2], expected, 2e-2f) << "at " << v[0] << ", " << v[1];
        // At display position (1, 0.75) the height is 2 * 0.75 = 1.5 while the colour stays at
        // white; at (0.5, 0.5) both are 0.5.
        const float grey = std::clamp(expected, 0.0f, 1.0f);
        ASSERT_NEAR(v[3], grey, 2e-2f) << "black to white, clamped at the ends";
        ASSERT_NEAR(v[6], 0.5f, 1e-3f);
    }
    const float highest = std::max_element(vertices.begin(), vertices.end(),
                                           [](const auto& a, const auto& b) { return a[2] < b[2]; })
                              ->at(2);
    EXPECT_NEAR(highest, 2.0f, 2e-2f) << "a height beyond the z range is drawn where it is";
}

TEST_F(SceneFixture, ColourSurfaceChangesAreAnnouncedOnlyWhileVisible)
{
    MakeSurface<&Math::FunctionsLibrary::Product>(kContinuousUnit, kContinuousUnit);
    C3DColorSurface object(surface);
    int changes = 0;
    struct CCount : Core::ICommand
    {
        explicit CCount(int& n) : n(n) {}
        void Execute() override { ++n; }
        int& n;
    } count(changes);
    object.GetChangedEventProvider().AddListenerRef(&count);
    surface.SetValue(*Math::TBinaryFunction<&Math::FunctionsLibrary::Sum>::GetInstance());
    object.SetHighColor(255, 0, 0);
    object.SetHighColor(255, 0, 0);
    object.SetDrawStyle(Wireframe);
    // Four calls make three announcements, since setting the same high colour again changes
    // nothing.
    EXPECT_EQ(changes, 3);
    object.SetVisible(false);
    surface.SetValue(*Math::TBinaryFunction<&Math::FunctionsLibrary::Product>::GetInstance());
    object.SetLowColor(0, 0, 255);
    EXPECT_EQ(changes, 4) << "only the hiding itself";
    // The counter is a local declared after the object and is destroyed before it, so it has to
    // leave the provider first.
    object.GetChangedEventProvider().RemoveListener(&count);
}

TEST_F(SceneFixture, GridDrawsTwoPlanesOfLinesPerAxisThroughTheDefaultPoint)
{
    const CParamInfo eleven(1, 0.0f, 10.0f, 0.0f, "axis", "", "");
    C3DGrid grid(eleven, kContinuousUnit, eleven);
    const std::vector<CGLPrimitive> lines = gl.Record([&] { grid.Draw(); });
    // Each axis has 11 lines in each of two planes, 3 * 2 * 11 = 66 lines.
    EXPECT_EQ(Kinds(lines), (std::map<GLenum, int>{{GL_LINE_TOKEN, 3 * 2 * 11}}))
        << "11 positions on each axis, the continuous one counting as 11";
    // The x lines: both ends share x, which runs 0, 0.1, ... 1.
    std::set<int> xs;
    // The first 22 lines belong to x. Index 0 is the x of a line's first end and index 7 that of
    // its second.
    for (size_t i = 0; i < 22; ++i)
    {
        ASSERT_NEAR(lines[i].vertices[0], lines[i].vertices[7], 1e-4f);
        // Adding a half before the cast rounds to nearest; otherwise 0.3 stored slightly low would
        // count as 2. The set folds the 22 lines into 11 different positions.
        xs.insert(static_cast<int>(lines[i].vertices[0] * 10.0f + 0.5f));
    }
    EXPECT_EQ(xs, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_NEAR(lines[0].vertices[3], 225.0f / 255.0f, 1e-3f) << "light grey";

    // A range from 0 to 0 has one position and so no step to draw lines by.
    const CParamInfo single(1, 0.0f, 0.0f, 0.0f, "one", "", "");
    C3DGrid flat(eleven, eleven, single);
    EXPECT_TRUE(gl.Record([&] { flat.Draw(); }).empty()) << "an axis of one position: no grid";
}

TEST_F(SceneFixture, XYZCurvesRunBothCurvesTogetherAlongZ)
{
    Objects::CCaptureCurve a;
    Objects::CCaptureCurve b;
    a.SetValue(Tests::CScaledCurve(1.0f));
    b.SetValue(Tests::CScaledCurve(0.5f));
    for (Objects::CCaptureCurve* curve : {&a, &b})
    {
        curve->GetInfo().SetXInfo(kContinuousUnit);
        curve->GetInfo().SetYInfo(kContinuousUnit);
    }
    C3DXYZCurves path(a, b);
    EXPECT_EQ(path.GetPositionsCount(), 1024);
    // 1024 points are joined by 1023 separate lines.
    EXPECT_EQ(Kinds(gl.Record([&] { path.Draw(); })),
              (std::map<GLenum, int>{{GL_LINE_TOKEN, 1023}}));
    path.SetPositionsCount(1);
    EXPECT_TRUE(gl.Record([&] { path.Draw(); }).empty());
    // Two positions give one line from the low ends to the high ends, so both of its vertices can
    // be checked directly. The second starts at index 7 with x from curve A, y from curve B and z
    // as the common position.
    path.SetPositionsCount(2);
    const std::vector<CGLPrimitive> one = gl.Record([&] { path.Draw(); });
    ASSERT_EQ(one.size(), 1u);
    const std::vector<float>& v = one[0].vertices;
    EXPECT_NEAR(v[0], 0.0f, 1e-3f);
    EXPECT_NEAR(v[2], 0.0f, 1e-2f) << "from the low ends";
    EXPECT_NEAR(v[7], 1.0f, 1e-3f) << "curve A at its high end";
    EXPECT_NEAR(v[8], 0.5f, 1e-3f) << "curve B at its high end";
    EXPECT_NEAR(v[9], 1.0f, 1e-2f) << "to the high ends";
}

// The frame's paint watch is read every batch of points: once it refuses the frame (it opens at
// the first check and has no time left after it), the lines end within the batch.
TEST_F(SceneFixture, XYZCurvesEndWithinABatchOnceTheFrameIsOutOfTime)
{
    Objects::CCaptureCurve curve;
    curve.SetValue(Tests::CScaledCurve(1.0f));
    C3DXYZCurves path(curve, curve);
    path.SetPositionsCount(65536);
    // The watch is declared before the scope that installs it, so it outlives the scope. A budget
    // of zero leaves no time after the first check.
    GUI::CPaintWatch watch(0.0);
    const GUI::CPaintWatch::CScope scope(&watch);
    // Without the refusal, 65536 positions would give 65535 lines.
    EXPECT_EQ(gl.Record([&] { path.Draw(); }).size(),
              static_cast<size_t>(GUI::CPaintWatch::CBatch::Positions));
    EXPECT_TRUE(watch.IsRefused());
}

// Counts from a skin or a model value are outside input: every draw stays bounded.
TEST_F(SceneFixture, HugeCountsAndTinyStepsKeepEachDrawBounded)
{
    // As a float this literal is rounded to 2147483648, one more than the largest 32-bit int, so a
    // position count taken from it must not simply be converted to int.
    const CParamInfo huge(1, 0.0f, 2147483647.0f, 0.0f, "huge", "", "");
    const CParamInfo two(1, 0.0f, 1.0f, 0.0f, "two", "", "");
    MakeSurface<&Math::FunctionsLibrary::Product>(huge, two);
    C3DColorSurface surfaceObject(surface);
    surfaceObject.SetDrawStyle(Wireframe);
    const std::vector<CGLPrimitive> edges = gl.Record([&] { surfaceObject.Draw(); });
    EXPECT_GT(edges.size(), 512u);
    // Two y positions make a single row, so 512 columns of 4 edges give at most 2048 lines. The
    // lower bound above shows that the drawing was reduced and not dropped.
    EXPECT_LE(edges.size(), 4u * 512) << "at most 512 segments a side, over the whole axis";

    // A step far below an ulp of the positions: the lines stop where it no longer moves them.
    C3DGrid grid(huge, huge, huge);
    const std::vector<CGLPrimitive> lines = gl.Record([&] { grid.Draw(); });
    // GL reports -1 when its feedback buffer overflows and the recorder then returns nothing, so
    // this also shows that the drawing fitted.
    EXPECT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 3u * 2 * 2 * 4096);
    // An extreme zoom has to respect the same limit of 49152 lines.
    grid.GetXConfig().SetZoom(1e30f);
    EXPECT_LE(gl.Record([&] { grid.Draw(); }).size(), 3u * 2 * 2 * 4096);

    Objects::CCaptureCurve curve;
    C3DXYZCurves path(curve, curve);
    // A count too large is cut to the maximum, and a negative one becomes 0.
    path.SetPositionsCount(2147483647);
    EXPECT_EQ(path.GetPositionsCount(), C3DXYZCurves::MaxPositionsCount);
    path.SetPositionsCount(-5);
    EXPECT_EQ(path.GetPositionsCount(), 0);
}

} // namespace
