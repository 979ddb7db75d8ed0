/*
 * Checks drawing through the surface that a bitmap creates for itself, reading the results back
 * from the bitmap's own memory. The tests cover how translation, clipping and saved state reach
 * the software-drawn lines and points, and that fills end up in the same pixels. One test detaches
 * the surface from its context and follows who holds which reference. The final test creates 8 and
 * 16-bit bitmaps to confirm that the depth selects the matching surface type.
 */
#include "graphics/TDIBSurface.h"
#include "graphics/CDIB16BGRIterator.h"
#include "graphics/CDIB32BGRIterator.h"
#include "graphics/CDIB8MonoIterator.h"
#include "graphics/IAdaptedDrawSurface.h"

#include <memory>

#include <gtest/gtest.h>

#include "CBitmapCanvas.h"

using namespace Orvex;
using namespace Orvex::Graphics;

namespace
{

const uint32_t kRed = 0xFFFF0000;
const uint32_t kGreen = 0xFF00FF00;

// Each test gets a new 10 x 10 canvas and a surface with a red pen. The canvas is declared first,
// so the surface drawing into it is destroyed before it.
class TDIBSurfaceTest : public ::testing::Test
{
protected:
    TDIBSurfaceTest() : canvas(10, 10), surface(canvas.bitmap.CreateDrawSurface())
    {
        surface->SetPenColor(CColor(255, 0, 0));
    }

    CBitmapCanvas canvas;
    std::unique_ptr<IDrawSurface> surface;
};

} // namespace

TEST_F(TDIBSurfaceTest, TranslateMovesPointsInPixelSpace)
{
    EXPECT_TRUE(surface->GetOrigin().IsEqual(Core::C2DPoint(0, 0)));
    surface->Translate(Core::C2DPoint(2, 3));
    EXPECT_TRUE(surface->GetOrigin().IsEqual(Core::C2DPoint(2, 3)));
    surface->DrawPoint(Core::C2DPoint(0, 0));
    const std::set<std::pair<int, int>> expected = {{2, 3}};
    EXPECT_EQ(expected, canvas.Touched());
    EXPECT_EQ(kRed, canvas.At(2, 3));
}

TEST_F(TDIBSurfaceTest, LinesStayInsideTheClipWhateverTheTranslation)
{
    surface->ClipToRect(Core::C2DRectangle(2, 2, 4, 4));
    surface->DrawLine(Core::C2DPoint(0, 5), Core::C2DPoint(9, 5));
    surface->Translate(Core::C2DPoint(1, 0));
    // The clip stays put in pixels, columns 2 to 5, so moving the origin by 1 makes its left edge
    // 2 - 1 = 1 in user coordinates.
    const Core::C2DRectangle clip = surface->GetClipBounds(); // in the moved user space
    EXPECT_EQ(1, clip.x);
    EXPECT_EQ(2, clip.y);
    surface->DrawLine(Core::C2DPoint(-1, 3), Core::C2DPoint(8, 3));
    std::set<std::pair<int, int>> expected;
    for (int x = 2; x <= 5; ++x)
    {
        expected.insert({x, 5});
        expected.insert({x, 3});
    }
    EXPECT_EQ(expected, canvas.Touched());
}

TEST_F(TDIBSurfaceTest, RestoreStateBringsBackThePenOfSoftwareLines)
{
    surface->SaveState();
    surface->SetPenColor(CColor(0, 255, 0));
    surface->DrawPoint(Core::C2DPoint(1, 1));
    surface->RestoreState();
    surface->DrawPoint(Core::C2DPoint(2, 2));
    // The anti-aliased path must see the restored pen too: 255 x 255 / 256 = 254, which is 0xFE.
    surface->DrawPoint(C2DFloatPoint(3.0f, 3.0f));
    EXPECT_EQ(kGreen, canvas.At(1, 1));
    EXPECT_EQ(kRed, canvas.At(2, 2));
    EXPECT_EQ(0xFFFE0000u, canvas.At(3, 3)); // an anti-aliased point, weight 255
}

TEST_F(TDIBSurfaceTest, PolylinesRectanglesAndPointLists)
{
    const Core::C2DPoint path[] = {{0, 0}, {3, 0}, {3, 3}};
    // One point makes no segment, and a count of 0 draws no points.
    surface->DrawPolyline(path, 1);
    surface->DrawPoints(path, 0);
    EXPECT_TRUE(canvas.Touched().empty());
    surface->DrawPolyline(path, 3);
    surface->DrawRectangle(Core::C2DRectangle(5, 5, 3, 3));
    // A width of 0 draws nothing, not even an edge.
    surface->DrawRectangle(Core::C2DRectangle(0, 8, 0, 2));
    // The path stays open, with no line from (3, 3) back to (0, 0), and the rectangle is an
    // outline that leaves (6, 6) untouched.
    std::set<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1},
                                              {3, 2}, {3, 3}, {5, 5}, {6, 5}, {7, 5},
                                              {5, 6}, {7, 6}, {5, 7}, {6, 7}, {7, 7}};
    EXPECT_EQ(expected, canvas.Touched());
}

TEST_F(TDIBSurfaceTest, AntiAliasedLineIsDrawnByTheRasteriser)
{
    surface->DrawLine(C2DFloatPoint(1.0f, 5.0f), C2DFloatPoint(8.0f, 5.0f));
    EXPECT_EQ(0xFF7E0000u, canvas.At(1, 5)); // 255 x 127 / 256
    EXPECT_EQ(kRed, canvas.At(4, 5));
    const C2DFloatPoint points[] = {{4.5f, 1.5f}};
    surface->DrawPoints(points, 1);
    // 255 x 63 / 256 = 62.75, cut to 62, which is 0x3E. The point lies between four pixels, and
    // this is the lower right one.
    EXPECT_EQ(0xFF3E0000u, canvas.At(5, 2)); // weight 63
}

TEST_F(TDIBSurfaceTest, FillsAndLinesLandInTheSameMemory)
{
    surface->SetFillColor(CColor(0, 0, 255));
    surface->FillRectangle(Core::C2DRectangle(0, 0, 2, 2));
    // Drawn after the fill, so red replaces blue where they overlap in row 1.
    surface->DrawLine(Core::C2DPoint(0, 1), Core::C2DPoint(3, 1));
    EXPECT_EQ(0xFF0000FFu, canvas.At(0, 0));
    EXPECT_EQ(0xFF0000FFu, canvas.At(1, 0));
    EXPECT_EQ(kRed, canvas.At(1, 1));
    EXPECT_EQ(kRed, canvas.At(3, 1));
    EXPECT_EQ(0u, canvas.At(2, 0));
}

TEST_F(TDIBSurfaceTest, DetachedSurfaceDrawsNothing)
{
    auto* adapted = dynamic_cast<IAdaptedDrawSurface*>(surface.get());
    ASSERT_NE(nullptr, adapted);
    // Detaching hands the surface's reference to the caller, who must release it.
    CGContextRef context = adapted->Detach();
    EXPECT_EQ(canvas.bitmap.GetSystemHandle(), context);
    surface->DrawLine(Core::C2DPoint(0, 0), Core::C2DPoint(9, 9));
    surface->DrawLine(C2DFloatPoint(0, 0), C2DFloatPoint(9, 9));
    surface->DrawPoint(Core::C2DPoint(1, 1));
    surface->DrawPoint(C2DFloatPoint(1.5f, 1.5f));
    EXPECT_TRUE(canvas.Touched().empty());
    // Its bitmap lets go of the context together with the surface.
    EXPECT_EQ(nullptr, surface->GetBitmap()->GetData());
    surface.reset();
    CFRelease(context); // the reference the surface held
    // The bitmap holds a reference of its own, so its pixels outlive both the surface and the
    // released one.
    EXPECT_NE(nullptr, canvas.bitmap.GetData());
}

TEST_F(TDIBSurfaceTest, EmptyClipDrawsNothing)
{
    surface->ClipToRect(Core::C2DRectangle(0, 0, 2, 2));
    // Clips intersect, and these two have no pixel in common. The row 6 line and the point (6, 6)
    // would show up if the second clip had replaced the first.
    surface->ClipToRect(Core::C2DRectangle(5, 5, 2, 2));
    const Core::C2DRectangle clip = surface->GetClipBounds();
    EXPECT_TRUE(clip.width <= 0 || clip.height <= 0);
    surface->DrawLine(Core::C2DPoint(0, 0), Core::C2DPoint(9, 9));
    surface->DrawLine(C2DFloatPoint(0.0f, 6.0f), C2DFloatPoint(9.0f, 6.0f));
    surface->DrawPoint(Core::C2DPoint(6, 6));
    EXPECT_TRUE(canvas.Touched().empty());
}

TEST(TDIBSurfaceFormatsTest, NarrowFormatsWriteTheirPenValues)
{
    CDIBBitmap grey(Core::C2DSize(4, 2), 8);
    std::unique_ptr<IDrawSurface> greySurface(grey.CreateDrawSurface());
    // A stop here is needed, since the checks below assume this pixel format.
    ASSERT_NE(nullptr, dynamic_cast<TDIBSurface<CDIB8MonoIterator>*>(greySurface.get()));
    greySurface->SetPenColor(CColor(100, 200, 40));
    greySurface->DrawLine(Core::C2DPoint(0, 1), Core::C2DPoint(3, 1));
    // (100 + 400 + 40) >> 2 = 135, read from the last pixel of row 1.
    EXPECT_EQ((100 + 2 * 200 + 40) >> 2, grey.GetData()[4 + 3]);
    EXPECT_EQ(0, grey.GetData()[3]);

    CDIBBitmap words(Core::C2DSize(3, 2), 16);
    std::unique_ptr<IDrawSurface> wordSurface(words.CreateDrawSurface());
    ASSERT_NE(nullptr, dynamic_cast<TDIBSurface<CDIB16BGRIterator>*>(wordSurface.get()));
    wordSurface->SetPenColor(CColor(255, 255, 255));
    wordSurface->DrawPoint(Core::C2DPoint(2, 1));
    uint16_t word = 0;
    // GetData() is addressed in bytes here, so the word index 6 is doubled. Three words take 6
    // bytes and the row is padded to 8.
    std::memcpy(&word, words.GetData() + (4 + 2) * 2, 2); // rows of 4 words
    EXPECT_EQ(0x7FFF, word);
}
