/*
 * Checks drawing surfaces mostly by the pixels they leave: shapes, images, tiles, layers, clipping
 * and saved state on a CDrawSurface, the factory's choice of surface class, and the placing and
 * measuring of text. One group instead records the single line and point calls that composite
 * operations make. The other drawing tests paint on a CBitmapCanvas and read it back with At,
 * Touched or InkBounds, in coordinates that run down from the top left. A surface takes over one
 * reference to its context, so a context owned by a bitmap is retained before it is handed over.
 */
#include "graphics/CDrawSurface.h"
#include "graphics/CBitmapSurface.h"
#include "graphics/CDIB16BGRIterator.h"
#include "graphics/CDIB32BGRIterator.h"
#include "graphics/CDIB8MonoIterator.h"
#include "graphics/DrawSurfaceFactory.h"
#include "graphics/IRGBPixelAccess.h"
#include "graphics/ISharedImage.h"
#include "graphics/TDIBSurface.h"

#include <CoreGraphics/OrvexCGWindowContext.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CBitmapCanvas.h"
#include "CFakeFont.h"

using namespace Orvex;
using namespace Orvex::Graphics;

namespace
{

// Records the single line and point operations the composite ones are made of.
class CRecordingSurface : public CDrawSurface
{
public:
    // There is no native context behind this surface. The overrides below just record, so a
    // composite operation must reach the context through them or not at all.
    CRecordingSurface() : CDrawSurface(nullptr) {}

    using CDrawSurface::DrawLine;
    using CDrawSurface::DrawPoint;
    // Overriding one overload hides the base's others of the same name, which is why the using
    // declarations bring them back for callers of this class.
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override
    {
        lines.push_back({from.x, from.y, to.x, to.y});
    }
    void DrawPoint(const Core::C2DPoint& point) override { points.push_back({point.x, point.y}); }
    void DrawLine(const C2DFloatPoint& from, const C2DFloatPoint& to) override
    {
        floatLines.push_back({from.x, from.y, to.x, to.y});
    }
    void DrawPoint(const C2DFloatPoint& point) override
    {
        floatPoints.push_back({point.x, point.y});
    }

    // A line is kept as from x, from y, to x, to y and a point as x, y, in the order of the calls.
    std::vector<std::vector<int>> lines;
    std::vector<std::vector<int>> points;
    std::vector<std::vector<float>> floatLines;
    std::vector<std::vector<float>> floatPoints;
};

// The Quartz surface itself (not the software one) over a canvas's context.
class CDrawSurfaceTest : public ::testing::Test
{
protected:
    CDrawSurfaceTest() : canvas(10, 10)
    {
        // The surface releases its context when it goes, and the bitmap releases it too, so the
        // surface needs a reference of its own.
        CFRetain(canvas.bitmap.GetSystemHandle());
        surface.reset(new CDrawSurface(canvas.bitmap.GetSystemHandle()));
    }

    // A 2x2 picture: red, green on top; blue, white below.
    static std::unique_ptr<CDIBBitmap> MakeQuadrants()
    {
        std::unique_ptr<CDIBBitmap> source(new CDIBBitmap(Core::C2DSize(2, 2), 32));
        std::unique_ptr<IRGBPixelAccess> access(source->CreatePixelAccess());
        access->SetPixel(Core::C2DPoint(0, 0), CColor(255, 0, 0));
        access->SetPixel(Core::C2DPoint(1, 0), CColor(0, 255, 0));
        access->SetPixel(Core::C2DPoint(0, 1), CColor(0, 0, 255));
        access->SetPixel(Core::C2DPoint(1, 1), CColor(255, 255, 255));
        return source;
    }

    // Declared before the surface so that it is destroyed after it: the surface draws into this
    // canvas's pixels.
    CBitmapCanvas canvas;
    std::unique_ptr<CDrawSurface> surface;
};

// A native layer passed as an image, as the layer operations take it.
class CLayerImage : public IImage
{
public:
    // Takes over the caller's reference to the layer; the destructor releases it.
    explicit CLayerImage(CGLayerRef nativeLayer) : layer(nativeLayer) {}
    ~CLayerImage() override { CGLayerRelease(layer); }
    // The handle is really a layer under the image type. It suits operations that cast it back,
    // such as DrawLayer, and must not reach code that treats it as a CGImage.
    CGImageRef GetSystemHandle() const override { return reinterpret_cast<CGImageRef>(layer); }
    CGImageRef GetSystemHandle() override { return reinterpret_cast<CGImageRef>(layer); }
    Core::C2DSize GetSize() const override
    {
        const CGSize size = CGLayerGetSize(layer);
        return Core::C2DSize(static_cast<int>(size.width), static_cast<int>(size.height));
    }
    int GetBitsPerPixel() const override { return 32; }

private:
    CGLayerRef layer;
};

// Opaque pixels as the canvas reads them, 0xAARRGGBB.
const uint32_t kRed = 0xFFFF0000;
const uint32_t kGreen = 0xFF00FF00;
const uint32_t kBlue = 0xFF0000FF;
const uint32_t kWhite = 0xFFFFFFFF;

} // namespace

// A polyline of n points makes n - 1 lines, so none for zero or one point, while points are drawn
// one for one. The integer and float forms must each stay with their own single operations.
TEST(CDrawSurfaceCompositeTest, CompositeOperationsGoThroughTheSingleOnes)
{
    CRecordingSurface surface;
    const Core::C2DPoint path[] = {{1, 2}, {3, 4}, {5, 6}};
    surface.DrawPolyline(path, 0);
    surface.DrawPolyline(path, 1);
    surface.DrawPoints(path, 0);
    EXPECT_TRUE(surface.lines.empty());
    EXPECT_TRUE(surface.points.empty());
    surface.DrawPolyline(path, 2);
    EXPECT_EQ((std::vector<std::vector<int>>{{1, 2, 3, 4}}), surface.lines);
    surface.DrawPoints(path, 3);
    EXPECT_EQ((std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5, 6}}), surface.points);

    // Three points give two lines that share the middle point. The numbers are passed on without
    // arithmetic, so the floats can be compared exactly.
    const C2DFloatPoint floats[] = {{0.5f, 1.0f}, {2.0f, 3.5f}, {4.0f, 4.0f}};
    surface.DrawPolyline(floats, 3);
    surface.DrawPoints(floats, 1);
    EXPECT_EQ((std::vector<std::vector<float>>{{0.5f, 1.0f, 2.0f, 3.5f}, {2.0f, 3.5f, 4.0f, 4.0f}}),
              surface.floatLines);
    EXPECT_EQ((std::vector<std::vector<float>>{{0.5f, 1.0f}}), surface.floatPoints);
}

// The outline ends on the last pixel inside, not one past it: for x 1, y 2, 3 wide and 4 high the
// far corner is 1 + 3 - 1 = 3, 2 + 4 - 1 = 5. The four lines go clockwise from the top left. A
// single pixel still gives four lines, from the pixel to itself, and a rectangle without width or
// height gives none.
TEST(CDrawSurfaceCompositeTest, RectangleOutlineRunsThroughItsLastPixels)
{
    struct
    {
        Core::C2DRectangle rect;
        std::vector<std::vector<int>> lines;
    } cases[] = {
        {{1, 2, 3, 4}, {{1, 2, 3, 2}, {3, 2, 3, 5}, {3, 5, 1, 5}, {1, 5, 1, 2}}},
        {{10, 10, 1, 1}, {{10, 10, 10, 10}, {10, 10, 10, 10}, {10, 10, 10, 10}, {10, 10, 10, 10}}},
        {{0, 0, 0, 5}, {}},
        {{0, 0, 5, 0}, {}},
    };
    for (const auto& c : cases)
    {
        CRecordingSurface surface;
        surface.DrawRectangle(c.rect);
        EXPECT_EQ(c.lines, surface.lines)
            << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }
}

// The right and bottom edges are exclusive: x 1 to 3 and y 2 to 5 are filled, 12 pixels. The word
// 0xFF0A141E is the colour 10, 20, 30 with full alpha.
TEST_F(CDrawSurfaceTest, FillRectangleFillsExactlyItsPixels)
{
    surface->SetFillColor(CColor(10, 20, 30));
    surface->FillRectangle(Core::C2DRectangle(1, 2, 3, 4));
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 6;
            EXPECT_EQ(inside ? 0xFF0A141Eu : 0u, canvas.At(x, y)) << x << "," << y;
        }
    }
}

// The line runs from 1.5 to 8.5 at height 5.5 and is one unit wide, so it covers row 5 exactly and
// leaves rows 4 and 6 empty. Pixels 2 to 7 are covered whole, the two end pixels by half.
TEST_F(CDrawSurfaceTest, QuartzLinesJoinPixelCentres)
{
    surface->SetPenColor(CColor(255, 255, 255));
    surface->DrawLine(Core::C2DPoint(1, 5), Core::C2DPoint(8, 5));
    for (int x = 2; x <= 7; ++x)
    {
        EXPECT_EQ(kWhite, canvas.At(x, 5)) << x;
    }
    // The ends reach the centres of the end pixels, half covering them.
    EXPECT_NE(0u, canvas.At(1, 5));
    EXPECT_NE(kWhite, canvas.At(1, 5));
    for (int x = 0; x < 10; ++x)
    {
        EXPECT_EQ(0u, canvas.At(x, 4)) << x;
        EXPECT_EQ(0u, canvas.At(x, 6)) << x;
    }
    EXPECT_EQ(0u, canvas.At(0, 5));
    EXPECT_EQ(0u, canvas.At(9, 5));
}

// The pen colour must be saved and restored together with the native state, otherwise the line
// after RestoreState would come out green.
TEST_F(CDrawSurfaceTest, PenColourComesBackWithRestoreState)
{
    surface->SetPenColor(CColor(255, 0, 0));
    surface->SaveState();
    surface->SetPenColor(CColor(0, 255, 0));
    surface->RestoreState();
    surface->DrawLine(Core::C2DPoint(0, 1), Core::C2DPoint(9, 1));
    EXPECT_EQ(kRed, canvas.At(5, 1));
    // Without a matching save only the native state is restored.
    surface->RestoreState();
    surface->DrawLine(Core::C2DPoint(0, 2), Core::C2DPoint(9, 2));
    EXPECT_EQ(kRed, canvas.At(5, 2));
}

// The picture's four colours differ, so a flip in either direction would show. Source points count
// from the picture's top left, as destination points do on the canvas.
TEST_F(CDrawSurfaceTest, ImagesStandUprightAndPartsCountFromTheirTopLeft)
{
    auto source = MakeQuadrants();
    std::unique_ptr<ISharedImage> image(source->CreateImage());
    // The first point is the place in the picture, the second the place on the surface, and the
    // size applies to both.
    surface->DrawImage(*image, Core::C2DPoint(0, 0), Core::C2DPoint(3, 4), Core::C2DSize(2, 2));
    EXPECT_EQ(kRed, canvas.At(3, 4));
    EXPECT_EQ(kGreen, canvas.At(4, 4));
    EXPECT_EQ(kBlue, canvas.At(3, 5));
    EXPECT_EQ(kWhite, canvas.At(4, 5));
    // The bottom row of the picture at the canvas's top-left corner.
    surface->DrawImage(*image, Core::C2DPoint(0, 1), Core::C2DPoint(0, 0), Core::C2DSize(2, 1));
    EXPECT_EQ(kBlue, canvas.At(0, 0));
    EXPECT_EQ(kWhite, canvas.At(1, 0));
    EXPECT_EQ(0u, canvas.At(0, 1));
    // A bitmap is drawn the same way, from its current pixels.
    surface->DrawBitmap(*source, Core::C2DPoint(1, 0), Core::C2DPoint(9, 9), Core::C2DSize(1, 1));
    EXPECT_EQ(kGreen, canvas.At(9, 9));
}

// The start (5, 5) lies well outside the 2x2 picture, and (2, 0) is the first column past its
// right edge, so the limit itself is covered too.
TEST_F(CDrawSurfaceTest, SourceOutsideTheImageDrawsNothing)
{
    auto source = MakeQuadrants();
    std::unique_ptr<ISharedImage> image(source->CreateImage());
    surface->DrawImage(*image, Core::C2DPoint(5, 5), Core::C2DPoint(0, 0), Core::C2DSize(2, 2));
    surface->DrawBitmap(*source, Core::C2DPoint(2, 0), Core::C2DPoint(0, 0), Core::C2DSize(1, 1));
    EXPECT_TRUE(canvas.Touched().empty());
}

// A 2x1 part goes to 8x4, so a source pixel becomes a block 4 wide. The samples at x 1 and x 6
// keep away from the seam at x 4, where smoothing might mix blue and white.
TEST_F(CDrawSurfaceTest, StretchedPartFillsTheDestination)
{
    auto source = MakeQuadrants();
    std::unique_ptr<ISharedImage> image(source->CreateImage());
    surface->DrawImageStretched(*image, Core::C2DRectangle(0, 1, 2, 1),
                                Core::C2DRectangle(0, 0, 8, 4));
    // The left half comes from the blue pixel, the right half from the white one.
    EXPECT_EQ(kBlue, canvas.At(1, 1));
    EXPECT_EQ(kWhite, canvas.At(6, 2));
    EXPECT_EQ(0u, canvas.At(1, 5));
    // One red pixel is spread over the rows 6 to 9 at the canvas's full width.
    surface->DrawBitmapStretched(*source, Core::C2DRectangle(0, 0, 1, 1),
                                 Core::C2DRectangle(0, 6, 10, 4));
    EXPECT_EQ(kRed, canvas.At(5, 8));
}

TEST_F(CDrawSurfaceTest, GlobalAlphaAppliesOnlyInsideTheAlphaOperation)
{
    auto source = MakeQuadrants();
    std::unique_ptr<ISharedImage> image(source->CreateImage());
    surface->DrawImageWithAlpha(*image, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0),
                                Core::C2DSize(1, 1), 128);
    // Alpha and red are both about 128 because the stored colour is premultiplied; blending may
    // round by one.
    const uint32_t blended = canvas.At(0, 0); // premultiplied red at alpha 128 / 255
    EXPECT_NEAR(128, static_cast<int>(blended >> 24), 1);
    EXPECT_NEAR(128, static_cast<int>((blended >> 16) & 0xFF), 1);
    surface->DrawBitmapWithAlpha(*source, Core::C2DPoint(1, 1), Core::C2DPoint(2, 0),
                                 Core::C2DSize(1, 1), 64);
    EXPECT_NEAR(64, static_cast<int>(canvas.At(2, 0) >> 24), 1);
    // A plain draw afterwards must be opaque again: the alpha of the calls before may not stay in
    // the context.
    surface->DrawImage(*image, Core::C2DPoint(0, 0), Core::C2DPoint(5, 5), Core::C2DSize(1, 1));
    EXPECT_EQ(kRed, canvas.At(5, 5));
}

// A tiled picture is one pattern fill on this surface: the same pixels as its tiles drawn one
// by one (the interface's own way), on the grid from the origin, only inside the area, opaque
// or with a global alpha.
TEST_F(CDrawSurfaceTest, TiledPictureIsThePixelsOfItsTilesOneByOne)
{
    // Six pixels of six different colours, so a tile that is shifted or flipped cannot match by
    // chance.
    CDIBBitmap source(Core::C2DSize(3, 2), 32);
    {
        std::unique_ptr<IRGBPixelAccess> access(source.CreatePixelAccess());
        for (int i = 0; i < 6; ++i)
            access->SetPixel(Core::C2DPoint(i % 3, i / 3),
                             CColor(static_cast<unsigned char>(40 * i), 255 - 30 * i, 17 * i));
    }
    std::unique_ptr<ISharedImage> image(source.CreateImage());
    // The area covers x 1 to 8 and y 3 to 8. Its left, top and bottom edges cut through tiles,
    // since 1 is no multiple of 3 and neither 3 nor 9 is one of 2; its right edge at 9 falls on a
    // tile's end.
    const Core::C2DRectangle area(1, 3, 8, 6);
    for (unsigned char alpha : {255, 128})
    {
        SCOPED_TRACE(alpha);
        CBitmapCanvas tiles(10, 10);
        CFRetain(tiles.bitmap.GetSystemHandle());
        CDrawSurface oneByOne(tiles.bitmap.GetSystemHandle());
        // Naming the base class bypasses the override, so the interface's own loop over the tiles
        // draws the reference picture.
        oneByOne.IDrawSurface::DrawImageTiled(*image, area, alpha);
        CBitmapCanvas pattern(10, 10);
        CFRetain(pattern.bitmap.GetSystemHandle());
        CDrawSurface(pattern.bitmap.GetSystemHandle()).DrawImageTiled(*image, area, alpha);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(tiles.At(x, y), pattern.At(x, y)) << x << "," << y;
        // Pixels just outside the area on the left and above stay empty, its last pixel (8, 8) is
        // drawn, and (9, 9) beyond it is empty.
        EXPECT_EQ(0u, pattern.At(0, 3));
        EXPECT_EQ(0u, pattern.At(1, 2));
        EXPECT_NE(0u, pattern.At(8, 8));
        EXPECT_EQ(0u, pattern.At(9, 9));
        // The area's first pixel is the picture's pixel (1, 1): the grid starts at the origin.
        EXPECT_EQ(pattern.At(1, 3), pattern.At(4, 5));
        EXPECT_NE(pattern.At(1, 3), pattern.At(2, 3));
    }
}

TEST_F(CDrawSurfaceTest, LayersStandUprightAtTheirDestination)
{
    CGSize size = {3, 2};
    // The reference created here passes to the CLayerImage below, so the test does not release the
    // layer itself.
    CGLayerRef layer = CGLayerCreateWithContext(canvas.bitmap.GetSystemHandle(), size, nullptr);
    ASSERT_NE(nullptr, layer);
    // The layer's own space is y-up: its top row is at y 1.
    CGContextRef layerContext = CGLayerGetContext(layer);
    CGContextSetRGBFillColor(layerContext, 1, 0, 0, 1);
    CGRect top = {{0, 1}, {3, 1}};
    CGContextFillRect(layerContext, top);
    CLayerImage image(layer);
    // Drawn at (4, 6), the 3x2 layer covers x 4 to 6 and y 6 to 7. Red in row 6 and nothing in row
    // 7 shows that its top row is on top.
    surface->DrawLayer(image, Core::C2DPoint(4, 6));
    EXPECT_EQ(kRed, canvas.At(4, 6));
    EXPECT_EQ(kRed, canvas.At(6, 6));
    EXPECT_EQ(0u, canvas.At(4, 7));
    EXPECT_EQ(0u, canvas.At(7, 6));
    surface->DrawLayerWithAlpha(image, Core::C2DPoint(0, 0), 128);
    EXPECT_NEAR(128, static_cast<int>(canvas.At(0, 0) >> 24), 1);
    // Drawn in a rectangle, without the flip: the layer's top row lands on the rectangle's
    // bottom row of the top-down space.
    surface->DrawLayerInRect(image, Core::C2DRectangle(0, 3, 3, 2));
    EXPECT_EQ(kRed, canvas.At(0, 4));
    EXPECT_EQ(0u, canvas.At(0, 3));
}

// Clips intersect, so the large second rectangle changes nothing. Moving the origin by (1, 1) lets
// the same area be reported as (1, 2) instead of (2, 3), with its size kept at 4x5.
TEST_F(CDrawSurfaceTest, ClipBoundsFollowClipAndTranslation)
{
    Core::C2DRectangle clip = surface->GetClipBounds();
    EXPECT_EQ(0, clip.x);
    EXPECT_EQ(0, clip.y);
    EXPECT_EQ(10, clip.width);
    EXPECT_EQ(10, clip.height);
    surface->ClipToRect(Core::C2DRectangle(2, 3, 4, 5));
    surface->ClipToRect(Core::C2DRectangle(0, 0, 100, 100)); // cannot grow
    surface->Translate(Core::C2DPoint(1, 1));
    clip = surface->GetClipBounds();
    EXPECT_EQ(1, clip.x);
    EXPECT_EQ(2, clip.y);
    EXPECT_EQ(4, clip.width);
    EXPECT_EQ(5, clip.height);
    surface->SetFillColor(CColor(255, 255, 255));
    surface->FillRectangle(Core::C2DRectangle(-5, -5, 50, 50));
    // The fill is far larger than the clip, so what is touched is the clip itself: 4 x 5 = 20
    // pixels.
    EXPECT_EQ(20u, canvas.Touched().size());
}

// Repeated calls give the same adapter, which shows the canvas's own pixels and belongs to the
// surface.
TEST_F(CDrawSurfaceTest, BitmapIsOneAdapterOverTheContext)
{
    IBitmap* bitmap = surface->GetBitmap();
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(bitmap, surface->GetBitmap());
    EXPECT_EQ(canvas.bitmap.GetData(), bitmap->GetData());
    // Detach hands the surface's reference back to the caller, who must release it. From then on
    // the surface has no bitmap, and destroying it no longer affects the context.
    CGContextRef context = surface->Detach();
    EXPECT_EQ(canvas.bitmap.GetSystemHandle(), context);
    EXPECT_EQ(nullptr, surface->GetBitmap());
    surface.reset();
    CFRelease(context);
    // The canvas still holds its own reference, so its pixels outlive both the surface and the
    // release above.
    EXPECT_NE(nullptr, canvas.bitmap.GetData());
}

TEST(CDrawSurfaceWindowTest, WindowContextHasNoBitmap)
{
    // Sixteen words hold 4x4 pixels in rows of 16 bytes. The vector is declared first because the
    // window context draws into it and must go before it.
    std::vector<uint32_t> backing(16, 0);
    CGContextRef window = OrvexCGWindowContextCreate(backing.data(), 4, 4, 16);
    ASSERT_NE(nullptr, window);
    // A window context must get a surface without bitmap access, so both the class and GetBitmap
    // are checked.
    std::unique_ptr<IDrawSurface> surface(CreateDrawSurface(window));
    ASSERT_NE(nullptr, surface);
    EXPECT_EQ(nullptr, dynamic_cast<CBitmapSurface*>(surface.get()));
    EXPECT_EQ(nullptr, surface->GetBitmap());
}

// The bitmap's depth picks the iterator of the surface class. A wrong class makes the dynamic_cast
// give null and fails the check with the depth in the message. A null context gives no surface.
TEST(DrawSurfaceFactoryTest, FactoryPicksTheSurfaceForTheContext)
{
    EXPECT_EQ(nullptr, CreateDrawSurface(nullptr));
    EXPECT_EQ(nullptr, CreateBitmapContextSurface(nullptr));
    for (int depth : {8, 16, 32})
    {
        CDIBBitmap bitmap(Core::C2DSize(2, 2), depth);
        CFRetain(bitmap.GetSystemHandle());
        std::unique_ptr<IDrawSurface> surface(CreateDrawSurface(bitmap.GetSystemHandle()));
        IDrawSurface* expected = nullptr;
        if (depth == 8)
            expected = dynamic_cast<TDIBSurface<CDIB8MonoIterator>*>(surface.get());
        if (depth == 16)
            expected = dynamic_cast<TDIBSurface<CDIB16BGRIterator>*>(surface.get());
        if (depth == 32)
            expected = dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(surface.get());
        EXPECT_NE(nullptr, expected) << depth;
    }
}

// Text, with the DejaVu face.

TEST(CDrawSurfaceTextTest, WithoutFontOrSingleLineFormatNothingIsDrawn)
{
    CBitmapCanvas canvas(40, 20);
    // The background is opaque and the fill colour set, so even a text box painted without its
    // glyphs would leave a trace.
    std::unique_ptr<IDrawSurface> surface(canvas.bitmap.CreateDrawSurface());
    surface->SetTransparentBackground(false);
    surface->SetFillColor(CColor(0, 0, 255));
    const CTextFormat centred(CTextFormat::kSingleLine, Core::Align::kVCenter,
                              Core::Align::kHCenter);
    surface->DrawText("Hg", Core::C2DRectangle(0, 0, 40, 20), centred);
    surface->DrawTextAt("Hg", Core::C2DPoint(0, 0));
    EXPECT_TRUE(canvas.Touched().empty());

    CFakeFont font(12.0f);
    surface->SetFont(font);
    // Now a font is set but the format lacks the single-line flag: nothing is drawn and the
    // measured size is zero, while the same text with the flag has a size.
    const CTextFormat multiLine(0, Core::Align::kVCenter, Core::Align::kHCenter);
    surface->DrawText("Hg", Core::C2DRectangle(0, 0, 40, 20), multiLine);
    EXPECT_TRUE(canvas.Touched().empty());
    const Core::C2DSize none = surface->MeasureText("Hg", multiLine, 100);
    EXPECT_EQ(0, none.width);
    EXPECT_EQ(0, none.height);
    const Core::C2DSize some = surface->MeasureText("Hg", centred, 100);
    EXPECT_GT(some.width, 0);
    EXPECT_GT(some.height, 0);
}

// With an opaque background the line's box is filled with the fill colour and the glyphs use the
// pen colour. The ink therefore spans the whole box: from 5 to 5 + width - 1 and from 4 to 4 +
// height - 1. The corner pixel is background, hence blue.
TEST(CDrawSurfaceTextTest, OpaqueTextAtFillsItsLineBox)
{
    CBitmapCanvas canvas(60, 30);
    std::unique_ptr<IDrawSurface> surface(canvas.bitmap.CreateDrawSurface());
    CFakeFont font(12.0f);
    surface->SetFont(font);
    const Core::C2DSize line = dynamic_cast<CDrawSurface&>(*surface).GetTextLineSize("Hg");
    ASSERT_GT(line.width, 0);
    surface->SetTransparentBackground(false);
    surface->SetFillColor(CColor(0, 0, 255));
    surface->SetPenColor(CColor(255, 255, 255));
    surface->DrawTextAt("Hg", Core::C2DPoint(5, 4));
    int left, top, right, bottom;
    canvas.InkBounds(left, top, right, bottom);
    EXPECT_EQ(5, left);
    EXPECT_EQ(4, top);
    EXPECT_EQ(5 + line.width - 1, right);
    EXPECT_EQ(4 + line.height - 1, bottom);
    EXPECT_EQ(kBlue, canvas.At(5, 4));
}

// Draws one text in four alignments on fresh canvases and compares where the ink lands. Small
// tolerances allow for the empty space around the glyphs and for halves that are rounded.
TEST(CDrawSurfaceTextTest, AlignmentPlacesTheLineInItsBox)
{
    CFakeFont font(12.0f);
    const Core::C2DRectangle box(0, 0, 100, 40);
    struct
    {
        Core::Align::EHAlign horizontal;
        Core::Align::EVAlign vertical;
        int left, top, right, bottom;
    } ink[4];
    const Core::Align::EHAlign horizontals[] = {Core::Align::kLeft, Core::Align::kHCenter,
                                                Core::Align::kRight, Core::Align::kLeft};
    const Core::Align::EVAlign verticals[] = {Core::Align::kTop, Core::Align::kVCenter,
                                              Core::Align::kTop, Core::Align::kBottom};
    Core::C2DSize line;
    for (int i = 0; i < 4; ++i)
    {
        CBitmapCanvas canvas(100, 40);
        std::unique_ptr<IDrawSurface> surface(canvas.bitmap.CreateDrawSurface());
        surface->SetFont(font);
        surface->SetPenColor(CColor(255, 255, 255));
        line = surface->GetTextExtent("Hello");
        surface->DrawText("Hello", box,
                          CTextFormat(CTextFormat::kSingleLine, verticals[i], horizontals[i]));
        canvas.InkBounds(ink[i].left, ink[i].top, ink[i].right, ink[i].bottom);
        // InkBounds leaves -1 when nothing was drawn, which would make the comparisons below
        // meaningless.
        ASSERT_GE(ink[i].left, 0) << i;
    }
    // Entry 0 is left and top, 1 centred both ways, 2 right and top, 3 left and bottom. In a box
    // 100 wide the last pixel is 99, so right-aligned ink may end up to three pixels earlier.
    EXPECT_LE(ink[0].left, 2);                                         // left
    EXPECT_NEAR(50, (ink[1].left + ink[1].right + 1) / 2, 2);          // centred
    EXPECT_GE(ink[2].right, 96);                                       // right
    EXPECT_EQ(ink[0].right - ink[0].left, ink[2].right - ink[2].left); // same ink, moved
    // Bottom against top alignment moves the ink by the box's height less the line's.
    EXPECT_NEAR(40 - line.height, ink[3].top - ink[0].top, 1);
    EXPECT_NEAR((40 - line.height) / 2, ink[1].top - ink[0].top, 1);
}

// Turned by 90 degrees, the text's width becomes its height and the other way round. The rectangle
// is made from the turned extent, and the ink may pass its edges by one pixel.
TEST(CDrawSurfaceTextTest, QuarterTurnSwapsTheExtentAndStaysInItsRectangle)
{
    CFakeFont flat(12.0f);
    CFakeFont turned(12.0f, 90.0f);
    CBitmapCanvas canvas(60, 80);
    std::unique_ptr<IDrawSurface> surface(canvas.bitmap.CreateDrawSurface());
    surface->SetFont(flat);
    const Core::C2DSize along = surface->GetTextExtent("Hello");
    surface->SetFont(turned);
    const Core::C2DSize across = surface->GetTextExtent("Hello");
    EXPECT_EQ(along.width, across.height);
    EXPECT_EQ(along.height, across.width);

    const Core::C2DRectangle rect(10, 5, across.width, across.height);
    surface->SetPenColor(CColor(255, 255, 255));
    surface->DrawText("Hello", rect,
                      CTextFormat(CTextFormat::kSingleLine, Core::Align::kTop, Core::Align::kLeft));
    int left, top, right, bottom;
    canvas.InkBounds(left, top, right, bottom);
    // Fails first if no ink was found, since -1 could otherwise be taken for a position.
    ASSERT_GE(left, 0);
    EXPECT_GE(left, rect.x - 1);
    EXPECT_GE(top, rect.y - 1);
    EXPECT_LE(right, rect.x + rect.width);
    EXPECT_LE(bottom, rect.y + rect.height);
    // Upright text would be wider than tall; turned, its ink is taller than wide.
    EXPECT_GT(bottom - top, right - left);
}

// Measuring gives the same size with a surface and without one, and the 4x4 canvas being smaller
// than the text does not matter. On a surface the font stays set, so callers that need their
// former font must set it again. Without a font the width is zero, even for a null text.
TEST(CDrawSurfaceTextTest, MeasuringWithFontLeavesTheFontOnAGivenSurface)
{
    CFakeFont font(12.0f);
    const CTextFormat format(CTextFormat::kSingleLine, Core::Align::kTop, Core::Align::kLeft);
    const Core::C2DSize alone = MeasureTextWithFont("Hello", format, 0, &font, nullptr);
    EXPECT_GT(alone.width, 0);

    CBitmapCanvas canvas(4, 4);
    std::unique_ptr<IDrawSurface> surface(canvas.bitmap.CreateDrawSurface());
    const Core::C2DSize onSurface = MeasureTextWithFont("Hello", format, 0, &font, surface.get());
    EXPECT_EQ(alone.width, onSurface.width);
    EXPECT_EQ(alone.height, onSurface.height);
    EXPECT_EQ(alone.width, surface->GetTextExtent("Hello").width);
    const Core::C2DSize noFont = MeasureTextWithFont(nullptr, format, 0, nullptr, nullptr);
    EXPECT_EQ(0, noFont.width);
}

// Without a surface a size is measured once for a font, text and format and then answered
// again: every answer, first or again, is the one a surface of its own measures, for fonts that
// differ in one thing only (their point size within one pixel height, their escapement), texts
// that differ in one character, and formats with and without the single-line flag.
TEST(CDrawSurfaceTextTest, MeasuringWithoutASurfaceAnswersWhatASurfaceMeasures)
{
    // The fonts, texts and formats are close to one another on purpose: a remembered size looked
    // up by too little of its key would answer for the wrong one.
    const CFakeFont fonts[] = {CFakeFont(12.0f), CFakeFont(12.4f), CFakeFont(24.0f),
                               CFakeFont(12.0f, 90.0f), CFakeFont(12.0f, 30.0f)};
    const char* const texts[] = {"", "Hello", "Hellp", "Hello, world", "\xC3\xA9t\xC3\xA9"};
    const CTextFormat formats[] = {
        CTextFormat(CTextFormat::kSingleLine, Core::Align::kTop, Core::Align::kLeft),
        CTextFormat(CTextFormat::kSingleLine, Core::Align::kVCenter, Core::Align::kHCenter),
        CTextFormat(0, Core::Align::kTop, Core::Align::kLeft)};
    // The second round asks for the same combinations again, so answers kept from the first are
    // compared as well.
    for (int round = 0; round < 2; ++round)
    {
        for (std::size_t f = 0; f < sizeof fonts / sizeof fonts[0]; ++f)
        {
            const CFakeFont& font = fonts[f];
            for (const char* text : texts)
            {
                for (const CTextFormat& format : formats)
                {
                    // A fresh surface for each combination keeps a font set by an earlier
                    // measurement from influencing this one.
                    CBitmapCanvas canvas(4, 4);
                    std::unique_ptr<IDrawSurface> surface(canvas.bitmap.CreateDrawSurface());
                    const Core::C2DSize measured =
                        MeasureTextWithFont(text, format, 0, &font, surface.get());
                    const Core::C2DSize answered =
                        MeasureTextWithFont(text, format, 0, &font, nullptr);
                    EXPECT_EQ(measured.width, answered.width)
                        << round << " " << f << " '" << text << "' " << format.flags;
                    EXPECT_EQ(measured.height, answered.height)
                        << round << " " << f << " '" << text << "' " << format.flags;
                }
            }
        }
    }
}

// Without anti-aliasing a pixel is either untouched or the full pen colour, so a word other than
// opaque white would be a partly covered edge.
TEST(CDrawSurfaceTextTest, QualityThreeDrawsWithoutAntiAliasing)
{
    CFakeFont font(12.0f);
    font.SetQuality(3);
    CBitmapCanvas canvas(60, 20);
    std::unique_ptr<IDrawSurface> surface(canvas.bitmap.CreateDrawSurface());
    surface->SetFont(font);
    surface->SetPenColor(CColor(255, 255, 255));
    surface->DrawTextAt("Hello", Core::C2DPoint(0, 0));
    // Without ink the loop below would check nothing and pass.
    ASSERT_FALSE(canvas.Touched().empty());
    for (const auto& p : canvas.Touched())
    {
        EXPECT_EQ(kWhite, canvas.At(p.first, p.second)) << p.first << "," << p.second;
    }
}
