/*
 * Checks where a grid puts its lines, in what order and with which pen. The fixture gives the
 * main, origin and subdivision pens distinct colours, draws into a call log and condenses that log
 * into short words, so a whole grid fits in one expected string. Line positions follow from the
 * axis settings, which the tests change through the two configurations before drawing. The
 * remaining tests cover redraw and extra-pixel events, real pixels, and the widgets that hold a
 * grid. Expected strings depend on drawing order, so reordering the drawing fails them even where
 * the picture is the same.
 */
#include "guiwidgets/CGridGraphics.h"
#include "guiwidgets/CGUICurveGridViewer.h"
#include "guiwidgets/CGUIGrid.h"

#include "datamodel/Controls/CParamViewerConfig.h"
#include "tests/datamodel/CountingListener.h"
#include "tests/guiwidgets/graphs/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace Orvex;
using DataModel::Controls::CParamViewerConfig;
using DataModel::GUIWidgets::CGridGraphics;
using DataModel::GUIWidgets::CGUICurveGridViewer;
using DataModel::GUIWidgets::CGUIGrid;
using DataModel::GUIWidgets::Tests::CAxisCurve;
using DataModel::GUIWidgets::Tests::CPixelCanvas;
using DataModel::Objects::CParamInfo;
using Graphics::Tests::CRecordingDrawSurface;
using Graphics::Tests::CRedrawRecorder;

namespace
{

// These values are matched as text in Lines(), so changing one means changing the matching
// "SetPenColor" string there.
const unsigned char kMain[3] = {1, 1, 1};
const unsigned char kOrigin[3] = {2, 2, 2};
const unsigned char kSubdiv[3] = {3, 3, 3};

// A grid over two mappings whose three pens are told apart by their colours.
struct GridFixture
{
    GridFixture(const CParamInfo& x, const CParamInfo& y, int width, int height)
        : xConfig(x), yConfig(y), grid(xConfig, yConfig)
    {
        grid.SetColor(kMain);
        grid.SetOriginColor(kOrigin);
        grid.SetSubdivColor(kSubdiv);
        grid.SetSize(Core::C2DPoint(width, height));
    }

    // Each line as the pen's letter (m, o, s) and "|column" for a vertical line running the
    // full height or "-row" for a horizontal one running the full width.
    std::string Lines()
    {
        // A fresh surface for each call keeps lines of an earlier drawing out of the result.
        CRecordingDrawSurface surface;
        grid.Draw(surface, nullptr);
        const Core::C2DPoint size = grid.GetSize();
        std::ostringstream out;
        // The question mark shows up in the result if a line is drawn before one of the three pens
        // was chosen.
        char pen = '?';
        for (const std::string& call : surface.calls)
        {
            if (call == "SetPenColor(1,1,1)")
            {
                pen = 'm';
            }
            else if (call == "SetPenColor(2,2,2)")
            {
                pen = 'o';
            }
            else if (call == "SetPenColor(3,3,3)")
            {
                pen = 's';
            }
            int x0, y0, x1, y1;
            // A result of 4 means the text was a line with four whole numbers; other calls stop
            // the scan earlier, and the variables are then left unread.
            if (std::sscanf(call.c_str(), "DrawLine(%d,%d %d,%d)", &x0, &y0, &x1, &y1) == 4)
            {
                // A full line ends at the size itself, one past the last pixel: in an area 3 high,
                // column 2 is logged as "DrawLine(2,0 2,3)".
                if (x0 == x1 && y0 == 0 && y1 == size.y)
                {
                    out << (out.tellp() > 0 ? " " : "") << pen << '|' << x0;
                }
                else if (y0 == y1 && x0 == 0 && x1 == size.x)
                {
                    out << (out.tellp() > 0 ? " " : "") << pen << '-' << y0;
                }
                else
                {
                    // A line that does not span the area is written out whole, so it breaks the
                    // comparison instead of being dropped.
                    out << " ?" << call;
                }
            }
        }
        return out.str();
    }

    // The grid is built on the two configurations, so they are declared first and outlive it.
    CParamViewerConfig xConfig;
    CParamViewerConfig yConfig;
    CGridGraphics grid;
};

// The last number sets the origin line: on a grid 101 wide, 0 puts it at column 0 and 5 puts it at
// column 50.
const CParamInfo kTen(CParamInfo::TypeFloat, 0.0f, 10.0f, 0.0f);
const CParamInfo kTenFromFive(CParamInfo::TypeFloat, 0.0f, 10.0f, 5.0f);

} // namespace

TEST(CGridGraphicsTest, VerticalLinesStepFromTheOriginToBothEdges)
{
    struct Case
    {
        const CParamInfo* x;
        int subdivisions;
        const char* expected;
    } cases[] = {
        {&kTen, 0, "m|10 m|20 m|30 m|40 m|50 m|60 m|70 m|80 m|90 m|100 o|0"},
        {&kTenFromFive, 0, "m|60 m|70 m|80 m|90 m|100 m|40 m|30 m|20 m|10 m|0 o|50"},
        {&kTenFromFive, 1,
         "s|55 m|60 s|65 m|70 s|75 m|80 s|85 m|90 s|95 m|100 "
         "s|45 m|40 s|35 m|30 s|25 m|20 s|15 m|10 s|5 m|0 o|50"},
    };
    for (const Case& c : cases)
    {
        GridFixture f(*c.x, kTen, 101, 10);
        f.xConfig.SetPositionsCount(11);
        f.grid.SetYGridEnabled(false);
        f.grid.SetXSubdivCount(c.subdivisions);
        EXPECT_EQ(f.Lines(), c.expected) << c.subdivisions;
    }
}

TEST(CGridGraphicsTest, HorizontalLinesStartWithTheOriginAndCountRowsFromTheBottom)
{
    GridFixture f(kTen, kTen, 10, 41);
    f.yConfig.SetPositionsCount(5);
    // Below the origin the first step lands at rnd(-10) = -9 (truncated toward zero), row 49;
    // the bottom remainder's lines are left to the surface's clip.
    f.grid.SetXGridEnabled(false);
    // Here 41 rows and 5 positions give a step of 40 / 4 = 10, counted upwards from the origin on
    // row 40.
    EXPECT_EQ(f.Lines(), "o-40 m-30 m-20 m-10 m-0");

    f.grid.SetYSubdivCount(1);
    // The last line is the half step below the origin: -5 + 0.5 truncates to -4, which is row 40 +
    // 4 = 44. It is issued although the area ends at row 40.
    EXPECT_EQ(f.Lines(), "o-40 s-35 m-30 s-25 m-20 s-15 m-10 s-5 m-0 s-44");
}

TEST(CGridGraphicsTest, TheVerticalOriginIsDrawnAfterTheHorizontalLines)
{
    GridFixture f(kTenFromFive, kTen, 11, 3);
    f.xConfig.SetPositionsCount(3);
    f.yConfig.SetPositionsCount(2);
    // The horizontal origin opens its group of lines while the vertical one closes the whole
    // drawing, so the vertical origin stays on top where they cross.
    EXPECT_EQ(f.Lines(), "m|10 m|0 o-2 m-0 o|5");
}

TEST(CGridGraphicsTest, ContinuousAxesPutAMainLineOnEveryPixel)
{
    GridFixture f(kTen, kTen, 5, 3);
    // One step below the origin rounds to -0.5 + 0.5, truncated to the origin's own pixel.
    EXPECT_EQ(f.Lines(), "m|1 m|2 m|3 m|4 m|0 o-2 m-1 m-0 m-2 o|0");
}

// A count or subdivisions a model sets after the skin opened cannot make a frame draw more lines
// than the grid has pixels.
TEST(CGridGraphicsTest, LinesThatWouldPileUpOnAPixelAreDrawnOnce)
{
    GridFixture f(kTen, kTen, 5, 3);
    f.xConfig.SetPositionsCount(1000000);
    f.yConfig.SetPositionsCount(1000000);
    // Steps far smaller than a pixel give the same string as the continuous axes above, so the
    // cost of a frame depends on the pixels and not on the count.
    EXPECT_EQ(f.Lines(), "m|1 m|2 m|3 m|4 m|0 o-2 m-1 m-0 m-2 o|0");

    GridFixture sub(kTen, kTen, 21, 3);
    sub.xConfig.SetPositionsCount(3);
    sub.grid.SetYGridEnabled(false);
    sub.grid.SetXSubdivCount(CGridGraphics::MaxSubdivCount);
    const std::string lines = sub.Lines();
    std::istringstream words(lines);
    std::vector<std::string> all{std::istream_iterator<std::string>(words), {}};
    // Each pixel of the two intervals and of the remainders on either side once at most, with
    // the two main lines and the origin.
    EXPECT_LE(all.size(), 2u * 21u + 3u) << lines;
    // Thinning out must not lose the lines that matter: halfway between the main lines at 10 and
    // 20 a subdivision remains, and so does the main line itself.
    EXPECT_NE(std::string::npos, lines.find("s|15")) << lines;
    EXPECT_NE(std::string::npos, lines.find("m|20")) << lines;
}

TEST(CGridGraphicsTest, ALogarithmicAxisSpacesLinesEvenlyInPositions)
{
    // The range covers three decades and 4 positions make three steps, so 30 pixels split into 10
    // per decade and the lines stand for 200, 2000 and 20000.
    const CParamInfo audio(CParamInfo::TypeFloat, 20.0f, 20000.0f, 20.0f);
    GridFixture f(audio, kTen, 31, 3);
    f.xConfig.SetLog(true);
    f.xConfig.SetPositionsCount(4);
    f.grid.SetYGridEnabled(false);
    EXPECT_EQ(f.Lines(), "m|10 m|20 m|30 o|0");
}

TEST(CGridGraphicsTest, DisabledOrSinglePositionAxesDrawNoLinesButAnEnabledXKeepsItsOrigin)
{
    GridFixture f(kTen, kTen, 20, 20);
    // A single position leaves no interval to step through, yet the origin line does not depend on
    // the count.
    f.xConfig.SetPositionsCount(1);
    f.grid.SetYGridEnabled(false);
    EXPECT_EQ(f.Lines(), "o|0");

    f.grid.SetXGridEnabled(false);
    CRecordingDrawSurface surface;
    f.grid.Draw(surface, nullptr);
    const std::vector<std::string> expected = {"SaveState", "SetTransparentBackground(true)",
                                               "RestoreState"};
    EXPECT_EQ(surface.calls, expected);

    // With both axes off the state is still saved and restored, but an area without width returns
    // before touching the surface.
    f.grid.SetSize(Core::C2DPoint(0, 20));
    surface.calls.clear();
    f.grid.Draw(surface, nullptr);
    EXPECT_TRUE(surface.calls.empty());
}

TEST(CGridGraphicsTest, AOnePixelAxisDrawsItsLinesOnceInsteadOfLoopingForever)
{
    GridFixture f(kTen, kTen, 1, 1);
    f.xConfig.SetPositionsCount(11);
    f.yConfig.SetPositionsCount(11);
    // A span of one pixel makes the step zero, so stepping would never reach an edge. One main
    // line is drawn in each direction per axis, hence the repeated words.
    EXPECT_EQ(f.Lines(), "m|0 m|0 o-0 m-0 m-0 o|0");
}

TEST(CGridGraphicsTest, PensCarryTheirOwnStyles)
{
    GridFixture f(kTen, kTen, 3, 3);
    f.grid.SetPenStyle(1);
    f.grid.SetOriginPenStyle(2);
    f.grid.SetSubdivPenStyle(3);
    f.xConfig.SetPositionsCount(2);
    f.grid.SetYGridEnabled(false);
    CRecordingDrawSurface surface;
    f.grid.Draw(surface, nullptr);
    // The subdivision pen is chosen three times without a line after it, because the subdivision
    // count is 0. The full log pins these choices too, so skipping an unused pen would fail here
    // although the picture stays the same.
    const std::vector<std::string> expected = {
        "SaveState",          "SetTransparentBackground(true)",
        "SetPenColor(3,3,3)", "SetPenStyle(3)",
        "SetPenColor(1,1,1)", "SetPenStyle(1)",
        "DrawLine(2,0 2,3)",  "SetPenColor(3,3,3)",
        "SetPenStyle(3)",     "SetPenColor(3,3,3)",
        "SetPenStyle(3)",     "SetPenColor(2,2,2)",
        "SetPenStyle(2)",     "DrawLine(0,0 0,3)",
        "RestoreState"};
    EXPECT_EQ(surface.calls, expected);
}

TEST(CGridGraphicsTest, SettersAndMappingChangesRedrawTheWholeArea)
{
    GridFixture f(kTen, kTen, 30, 20);
    CRedrawRecorder redraws(f.grid.GetRedrawEventProvider());
    // These seven calls repeat what the fixture set or what the grid starts with, so none of them
    // may ask for a redraw.
    f.grid.SetColor(kMain);
    f.grid.SetOriginColor(kOrigin);
    f.grid.SetSubdivColor(kSubdiv);
    f.grid.SetXGridEnabled(true);
    f.grid.SetYGridEnabled(true);
    f.grid.SetPenStyle(0);
    f.grid.SetXSubdivCount(0);
    EXPECT_TRUE(redraws.rects.empty());
    // From here seven calls change something: five on the grid and two on its axis settings, which
    // the grid has to listen to.
    f.grid.SetXSubdivCount(2);
    f.grid.SetYSubdivCount(2);
    f.grid.SetOriginPenStyle(4);
    f.grid.SetSubdivPenStyle(4);
    f.grid.SetColor(kOrigin);
    f.xConfig.SetPositionsCount(3);
    f.yConfig.SetReverse(true);
    EXPECT_EQ(redraws.rects, std::vector<std::string>(7, "(0,0,30,20)"));
}

TEST(CGridGraphicsTest, ExtraPixelsAreZeroUnzoomedAndFollowZoomsAndResizes)
{
    GridFixture f(kTen, kTen, 30, 20);
    // The listener is attached after the fixture's resize, so the three changes counted are the
    // two zooms and the later resize.
    DataModel::Tests::CScopedListener changed(f.grid.GetExtraPixelsChangedEventProvider());
    EXPECT_EQ(f.grid.GetXExtraPixels(), 0.0f);
    f.xConfig.SetZoom(2.0f);
    // Extra pixels are the size times the zoom less one: 30 * (2 - 1) = 30 in width, and later 20
    // * (4 - 1) = 60 in height.
    EXPECT_EQ(f.grid.GetXExtraPixels(), 30.0f);
    f.yConfig.SetZoom(4.0f);
    EXPECT_EQ(f.grid.GetYExtraPixels(), 60.0f);
    f.grid.SetSize(Core::C2DPoint(60, 20));
    EXPECT_EQ(f.grid.GetXExtraPixels(), 60.0f);
    EXPECT_EQ(changed.count, 3);
}

TEST(CGridGraphicsTest, LinesAreDrawnInTheirColours)
{
    const unsigned char red[3] = {255, 0, 0};
    const unsigned char green[3] = {0, 255, 0};
    GridFixture f(kTen, kTen, 11, 11);
    f.grid.SetColor(red);
    f.grid.SetOriginColor(green);
    f.xConfig.SetPositionsCount(3);
    f.grid.SetYGridEnabled(false);
    CPixelCanvas canvas(11, 11);
    f.grid.Draw(canvas.Surface(), nullptr);
    // Three positions over 11 columns put lines at 0, 5 and 10. Column 0 shows the origin colour,
    // and column 3 lies between lines and keeps the bitmap's black.
    EXPECT_EQ(canvas.At(0, 5), 0x00FF00u);
    EXPECT_EQ(canvas.At(5, 5), 0xFF0000u);
    EXPECT_EQ(canvas.At(10, 0), 0xFF0000u);
    EXPECT_EQ(canvas.At(3, 5), 0x000000u);
}

TEST(CGridGraphicsTest, TheWidgetsFollowTheirDescriptionsOrTheCurveAxes)
{
    const CParamInfo y(CParamInfo::TypeFloat, -1.0f, 1.0f, 0.0f);
    CGUIGrid grid(kTen, y);
    EXPECT_FALSE(grid.IsMouseSensitive());
    // Addresses are compared, so the widget refers to the caller's descriptions and they must
    // outlive it.
    EXPECT_EQ(&grid.GetXConfig().GetParamInfo(), &kTen);
    EXPECT_EQ(&grid.GetYConfig().GetParamInfo(), &y);
    EXPECT_EQ(grid.GetContentGraphics(), &grid.GetGridGraphics());

    CAxisCurve curve(kTen, y, [](float v) { return v; });
    CGUICurveGridViewer curveGrid(curve);
    EXPECT_FALSE(curveGrid.IsMouseSensitive());
    curveGrid.GetGridGraphics().SetSize(Core::C2DPoint(20, 10));
    DataModel::Tests::CScopedListener changed(
        curveGrid.GetGridGraphics().GetExtraPixelsChangedEventProvider());
    curveGrid.GetCurveViewer().GetYConfig().SetZoom(3.0f);
    // The grid is 10 high and follows the curve viewer's zoom of 3, which gives 10 * (3 - 1) = 20.
    EXPECT_EQ(curveGrid.GetGridGraphics().GetYExtraPixels(), 20.0f);
    EXPECT_EQ(changed.count, 1);
    // The point lies well outside the 20 by 10 area, so the hit test does not depend on the size.
    EXPECT_TRUE(curveGrid.GetGridGraphics().HitTest(Core::C2DPoint(100, 100)));
}
