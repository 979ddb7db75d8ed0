/*
 * Checks how an image drawer paints, hit-tests, reports transparency and asks for redraws in its
 * normal, repeat and stretch modes. Call-level tests draw onto a recording surface through the
 * fixture's Draw and compare the resulting text, which shows source, destination and size of each
 * copy. Pixel-level tests draw onto a real bitmap through RenderedPixel, because the recorded text
 * tells nothing about what the stretch mode's cached bitmap contains. The mode, size and image are
 * set on the drawer first, and they persist between the draws of one test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/CImageGraphics.h"
#include "graphics/CSimple2DRegion.h"
#include "graphics/IDrawSurface.h"
#include "graphics/ReadBitmapPixel.h"
#include "tests/graphics/images/TestImages.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

namespace Orvex::Graphics::Tests
{
namespace
{

using Calls = std::vector<std::string>;

const uint32_t kOpaqueRed = 0xFFFF0000u;
// Pixels are premultiplied, so a fully transparent one has colour bytes of 0 as well as alpha 0.
const uint32_t kClear = 0x00000000u;

struct ImageGraphicsTest : ::testing::Test
{
    // Each call records on a new surface, so the list holds the calls of this one draw. The image
    // has to be named again each time because the names live in the surface.
    std::vector<std::string> Draw(const ISimple2DRegion* region = nullptr)
    {
        CRecordingDrawSurface surface;
        surface.Name(*image, "img");
        graphics.Draw(surface, region);
        return surface.calls;
    }

    // Declared before the drawer, and so destroyed after it: the drawer is handed this image as a
    // raw pointer.
    std::unique_ptr<CSharedImage> image{CreateTestImage(10, 10)};
    CImageGraphics graphics;
};

TEST_F(ImageGraphicsTest, NormalModeDrawsThePartUnderTheRegionUnscaled)
{
    graphics.SetImage(image.get(), nullptr);
    graphics.SetSize(Core::C2DPoint(20, 20));
    // The 20x20 size does not enlarge the 10x10 image; it is drawn once at its own size.
    EXPECT_EQ(Draw(), (Calls{"DrawImage(img 0,0 0,0 10x10)"}));

    // The region reaches to (14,15) but the image ends at (10,10), which leaves 10-6=4 by 10-7=3
    // pixels. Source and destination are equal because nothing is scaled or moved.
    CSimple2DRegion region(Core::C2DRectangle(6, 7, 8, 8));
    EXPECT_EQ(Draw(&region), (Calls{"DrawImage(img 6,7 6,7 4x3)"}));

    // Unknown modes draw as the normal one.
    graphics.SetDrawMode(7);
    EXPECT_EQ(Draw(&region), (Calls{"DrawImage(img 6,7 6,7 4x3)"}));
}

TEST_F(ImageGraphicsTest, RepeatModeTilesTheRegionFromTheGraphicsOrigin)
{
    graphics.SetImage(image.get(), nullptr);
    graphics.SetSize(Core::C2DPoint(40, 40));
    graphics.SetDrawMode(CImageGraphics::Repeat);
    CSimple2DRegion region(Core::C2DRectangle(15, 15, 10, 10));
    // Tile borders lie at multiples of 10, so the span 15 to 25 is cut at 20 on both axes. The
    // first piece starts at 15 mod 10 = 5 inside the image, the second at 0. Pieces come row by
    // row, left to right.
    EXPECT_EQ(Draw(&region),
              (Calls{"DrawImage(img 5,5 15,15 5x5)", "DrawImage(img 0,5 20,15 5x5)",
                     "DrawImage(img 5,0 15,20 5x5)", "DrawImage(img 0,0 20,20 5x5)"}));

    // Without a region the whole 40x40 area is tiled, 4 by 4 images.
    EXPECT_EQ(Draw().size(), 16u);
}

TEST_F(ImageGraphicsTest, RepeatModeKeepsTilesInPlaceLeftOfAndAboveTheOrigin)
{
    graphics.SetImage(image.get(), nullptr);
    graphics.SetDrawMode(CImageGraphics::Repeat);
    // Negative coordinates must wrap upwards: -3 maps to source column 7 and -12 to source row 8.
    // The plain % operator would give -3 and -2. The borders at x=0 and y=-10 cut the 6x4 region
    // into four pieces of 3x2.
    CSimple2DRegion region(Core::C2DRectangle(-3, -12, 6, 4));
    EXPECT_EQ(Draw(&region),
              (Calls{"DrawImage(img 7,8 -3,-12 3x2)", "DrawImage(img 0,8 0,-12 3x2)",
                     "DrawImage(img 7,0 -3,-10 3x2)", "DrawImage(img 0,0 0,-10 3x2)"}));
}

TEST_F(ImageGraphicsTest, RepeatModeDrawsNothingWithoutImageOrForAFlatRegion)
{
    graphics.SetDrawMode(CImageGraphics::Repeat);
    graphics.SetSize(Core::C2DPoint(5, 5));
    EXPECT_TRUE(Draw().empty());

    graphics.SetImage(image.get(), nullptr);
    // A region of width 5 and height 0 covers no pixels, so not even an empty copy may be
    // recorded.
    CSimple2DRegion flat(Core::C2DRectangle(0, 0, 5, 0));
    EXPECT_TRUE(Draw(&flat).empty());
}

TEST_F(ImageGraphicsTest, RepeatModeHitTestsThePointModuloTheImage)
{
    std::unique_ptr<CDIBBitmap> mask(CreateGreyMask(10, 10, 0));
    // A single set mask pixel makes the wrap visible: (25,37) maps to (5,7) and hits, while
    // (25,36) maps to (5,6) and misses.
    SetMaskPixel(*mask, 5, 7, 255);
    graphics.SetImage(image.get(), mask.get());
    graphics.SetDrawMode(CImageGraphics::Repeat);
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(25, 37)));
    EXPECT_FALSE(graphics.HitTest(Core::C2DPoint(25, 36)));
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(5, 7)));
}

TEST_F(ImageGraphicsTest, APointLeftOfTheOriginMissesInEveryModeButStretch)
{
    graphics.SetImage(image.get(), nullptr);
    graphics.SetSize(Core::C2DPoint(10, 10));
    // Mode 5 stands for an unknown mode and answers like the normal one. Repeat misses at x=-1
    // too, although its drawing does continue left of the origin.
    const struct
    {
        int mode;
        bool hit;
    } cases[] = {{CImageGraphics::Normal, false},
                 {CImageGraphics::Repeat, false},
                 {CImageGraphics::Stretch, true},
                 {5, false}};
    for (const auto& c : cases)
    {
        graphics.SetDrawMode(c.mode);
        EXPECT_EQ(graphics.HitTest(Core::C2DPoint(-1, 0)), c.hit) << "mode " << c.mode;
        // The last pixel inside the 10x10 area; with no mask given it hits in every listed mode.
        EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(9, 9))) << "mode " << c.mode;
    }
    graphics.SetDrawMode(CImageGraphics::Stretch);
    // Stretch mode hits regardless of the point, even far outside the area.
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(500, -500)));
}

TEST_F(ImageGraphicsTest, StretchModeCopiesTheRegionsPartOfTheCache)
{
    graphics.SetImage(image.get(), nullptr);
    graphics.SetSize(Core::C2DPoint(30, 20));
    graphics.SetDrawMode(CImageGraphics::Stretch);
    // The recorder prints a bitmap by its size, so the leading 30x20 shows that the copy comes
    // from a bitmap of the drawer's size, not from the 10x10 image.
    EXPECT_EQ(Draw(), (Calls{"DrawBitmap(30x20 0,0 0,0 30x20)"}));

    CSimple2DRegion region(Core::C2DRectangle(4, 5, 6, 7));
    EXPECT_EQ(Draw(&region), (Calls{"DrawBitmap(30x20 4,5 4,5 6x7)"}));

    // A transparent image keeps its alpha when copied.
    graphics.SetAlphaImage(image.get(), nullptr, 90);
    // The copy is expected with alpha 255, not with the 90 given to SetAlphaImage.
    EXPECT_EQ(Draw(&region), (Calls{"DrawBitmapWithAlpha(30x20 4,5 4,5 6x7 255)"}));
}

TEST_F(ImageGraphicsTest, StretchModeDrawsNothingWithoutImageOrWithoutArea)
{
    graphics.SetDrawMode(CImageGraphics::Stretch);
    graphics.SetSize(Core::C2DPoint(10, 10));
    EXPECT_TRUE(Draw().empty());

    graphics.SetImage(image.get(), nullptr);
    graphics.SetSize(Core::C2DPoint(0, 10));
    EXPECT_TRUE(Draw().empty());
    // The hit test does not depend on the area: a drawer of width 0 paints nothing and is still
    // hit.
    EXPECT_TRUE(graphics.HitTest(Core::C2DPoint(0, 0)));
}

// Draws the graphics onto a fresh 32-bit bitmap of its size and answers the pixel at (x, y).
CColor RenderedPixel(CImageGraphics& graphics, int x, int y)
{
    const Core::C2DPoint size = graphics.GetSize();
    CDIBBitmap target(Core::C2DSize(size.x, size.y), 32);
    IDrawSurface* surface = target.CreateDrawSurface();
    graphics.Draw(*surface, nullptr);
    // The caller owns the surface. It is deleted before the pixel is read and while the bitmap it
    // draws on still exists.
    delete surface;
    return ReadBitmapPixel(target, Core::C2DPoint(x, y));
}

TEST_F(ImageGraphicsTest, StretchModeShowsTheImageScaledToTheGraphicsSize)
{
    std::unique_ptr<CSharedImage> red(CreateTestImage(2, 2, kOpaqueRed));
    graphics.SetImage(red.get(), nullptr);
    graphics.SetDrawMode(CImageGraphics::Stretch);
    graphics.SetSize(Core::C2DPoint(6, 4));
    EXPECT_EQ(RenderedPixel(graphics, 0, 0), CColor(255, 0, 0));
    // The last pixel of the 6x4 area lies outside the unscaled 2x2 image, so it is red only if the
    // image was really stretched.
    EXPECT_EQ(RenderedPixel(graphics, 5, 3), CColor(255, 0, 0));

    // A larger size renders the cache again.
    graphics.SetSize(Core::C2DPoint(12, 9));
    // (11,8) lies beyond the earlier 6x4 rendering, so a cache kept at its old size could not
    // colour it.
    EXPECT_EQ(RenderedPixel(graphics, 11, 8), CColor(255, 0, 0));
}

TEST_F(ImageGraphicsTest, ANewTransparentImageDoesNotShowThePreviousOneInStretchMode)
{
    std::unique_ptr<CSharedImage> red(CreateTestImage(2, 2, kOpaqueRed));
    std::unique_ptr<CSharedImage> clear(CreateTestImage(2, 2, kClear));
    graphics.SetAlphaImage(red.get(), nullptr, 255);
    graphics.SetDrawMode(CImageGraphics::Stretch);
    graphics.SetSize(Core::C2DPoint(4, 4));
    // This first rendering fills the cache with red. Without it the check after the image change
    // would prove nothing.
    ASSERT_EQ(RenderedPixel(graphics, 1, 1), CColor(255, 0, 0));

    graphics.SetAlphaImage(clear.get(), nullptr, 255);
    // A clear image leaves the fresh target black. Red here would mean that the old cache was
    // reused or that the new image was blended over it.
    EXPECT_EQ(RenderedPixel(graphics, 1, 1), CColor(0, 0, 0));
}

TEST_F(ImageGraphicsTest, OnlyANewDrawModeRequestsARedraw)
{
    graphics.SetSize(Core::C2DPoint(3, 4));
    CRedrawRecorder redraws(graphics.GetRedrawEventProvider());
    graphics.SetImage(image.get(), nullptr);
    graphics.SetAlphaImage(image.get(), nullptr, 3);
    // Normal is already the current mode, so this call and the two image changes before it stay
    // silent.
    graphics.SetDrawMode(CImageGraphics::Normal);
    EXPECT_TRUE(redraws.rects.empty());
    graphics.SetDrawMode(CImageGraphics::Repeat);
    graphics.SetDrawMode(CImageGraphics::Repeat);
    EXPECT_EQ(redraws.rects, (Calls{"(0,0,3,4)"}));
}

TEST_F(ImageGraphicsTest, TransparencyFollowsTheImageKindInEveryMode)
{
    for (int mode : {0, 1, 2})
    {
        // Each mode needs a drawer that has never had an image for the first check.
        CImageGraphics g;
        g.SetDrawMode(mode);
        EXPECT_TRUE(g.IsTransparent()) << "no image, mode " << mode;
        g.SetImage(image.get(), nullptr);
        EXPECT_FALSE(g.IsTransparent()) << "opaque image, mode " << mode;
        // The same opaque image counts as transparent here even with alpha 255: the setter used
        // decides, not the pixels.
        g.SetAlphaImage(image.get(), nullptr, 255);
        EXPECT_TRUE(g.IsTransparent()) << "alpha image, mode " << mode;
    }
}

TEST_F(ImageGraphicsTest, FitsItsSizeToTheImage)
{
    EXPECT_EQ(graphics.GetImageSize().width, 0);
    // Different sides would reveal a swap of width and height.
    std::unique_ptr<CSharedImage> wide(CreateTestImage(13, 4));
    graphics.SetImage(wide.get(), nullptr);
    EXPECT_EQ(graphics.GetImageSize().width, 13);
    graphics.FitSizeToImage();
    EXPECT_TRUE(graphics.GetSize().IsEqual(Core::C2DPoint(13, 4)));
}

} // namespace
} // namespace Orvex::Graphics::Tests
