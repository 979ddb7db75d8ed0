/*
 * Checks a drawer that shows one frame cut out of a strip image, with several strips to choose
 * from. The frame size follows from the image size divided by the frame count along the strip's
 * direction, and drawing and hit testing both shift their point by the current frame's offset. The
 * fixture records draw calls as strings, so the source offsets can be compared directly. Redraw
 * requests are recorded too, as the drawer leaves out those that would show the same picture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/CMultiFilmStripDrawer.h"
#include "graphics/CSimple2DRegion.h"
#include "tests/graphics/images/TestImages.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

namespace Orvex::Graphics::Tests
{
namespace
{

using Calls = std::vector<std::string>;

struct FilmStripTest : ::testing::Test
{
    FilmStripTest()
    {
        // Two slots are made but only strip 0 gets an image; tests that need strip 1 fill it
        // themselves.
        drawer.GetCatalog().SetCount(2);
        drawer.GetCatalog().SetImage(0, strip.get(), nullptr);
        drawer.SetImagesCount(10);
    }

    // A null region asks for the whole frame; otherwise the region limits both source and
    // destination.
    Calls Draw(const ISimple2DRegion* region = nullptr)
    {
        CRecordingDrawSurface surface;
        surface.Name(*strip, "strip");
        surface.Name(*shortStrip, "short");
        drawer.Draw(surface, region);
        return surface.calls;
    }

    // Ten frames of 32 x 32 stacked from top to bottom.
    std::unique_ptr<CSharedImage> strip{CreateTestImage(32, 320)};
    std::unique_ptr<CSharedImage> shortStrip{CreateTestImage(20, 200)};
    CMultiFilmStripDrawer drawer;
};

TEST_F(FilmStripTest, StartsWithOneVerticalFrameOfStripZero)
{
    CMultiFilmStripDrawer fresh;
    EXPECT_EQ(fresh.GetImagesCount(), 1);
    EXPECT_TRUE(fresh.IsVerticalImageStrip());
    EXPECT_EQ(fresh.GetCurrentStrip(), 0);
    EXPECT_EQ(fresh.GetCurrentFrame(), 0);
    EXPECT_EQ(fresh.GetCatalog().GetCount(), 0);
    EXPECT_TRUE(fresh.IsTransparent());
}

TEST_F(FilmStripTest, AVerticalStripFitsToOneFrameAndDrawsTheCurrentOne)
{
    drawer.FitSizeToImages();
    EXPECT_TRUE(drawer.GetSize().IsEqual(Core::C2DPoint(32, 32)));

    drawer.SetCurrentFrame(3);
    // Frame 3 begins at row 3 x 32 = 96. With the region below, its corner (4, 5) is added to the
    // source, giving (4, 101), while the destination stays at (4, 5).
    EXPECT_EQ(Draw(), (Calls{"DrawImage(strip 0,96 0,0 32x32)"}));
    CSimple2DRegion region(Core::C2DRectangle(4, 5, 10, 10));
    EXPECT_EQ(Draw(&region), (Calls{"DrawImage(strip 4,101 4,5 10x10)"}));
}

TEST_F(FilmStripTest, HitTestingLooksAtTheCurrentFramesPixel)
{
    std::unique_ptr<CDIBBitmap> mask(CreateGreyMask(32, 320, 0));
    // Row 101 is row 5 of frame 3, as 3 x 32 + 5 = 101.
    SetMaskPixel(*mask, 5, 101, 255);
    drawer.GetCatalog().SetImage(0, strip.get(), mask.get());
    drawer.SetCurrentFrame(3);
    EXPECT_TRUE(drawer.HitTest(Core::C2DPoint(5, 5)));
    EXPECT_FALSE(drawer.HitTest(Core::C2DPoint(5, 6)));
    drawer.SetCurrentFrame(2);
    // Frame 2 begins at row 64, so y 5 reads mask row 69, and y 37, below the cell, reaches row
    // 101 again.
    EXPECT_FALSE(drawer.HitTest(Core::C2DPoint(5, 5)));
    // The point is not kept inside the frame's cell.
    EXPECT_TRUE(drawer.HitTest(Core::C2DPoint(5, 37)));
}

TEST_F(FilmStripTest, AHorizontalStripOffsetsFramesAlongItsWidth)
{
    std::unique_ptr<CSharedImage> wide(CreateTestImage(320, 32));
    drawer.GetCatalog().SetImage(0, wide.get(), nullptr);
    drawer.SetVerticalImageStrip(false);
    drawer.FitSizeToImages();
    EXPECT_TRUE(drawer.GetSize().IsEqual(Core::C2DPoint(32, 32)));
    // The last frame starts at x 9 x 32 = 288, so the hit test at (31, 31) looks at the image's
    // last column, 319.
    drawer.SetCurrentFrame(9);
    CRecordingDrawSurface surface;
    surface.Name(*wide, "wide");
    drawer.Draw(surface, nullptr);
    EXPECT_EQ(surface.calls, (Calls{"DrawImage(wide 288,0 0,0 32x32)"}));
    EXPECT_TRUE(drawer.HitTest(Core::C2DPoint(31, 31)));
}

TEST_F(FilmStripTest, StripsOfDifferentHeightsFitToTheLargestAndOffsetByTheirOwn)
{
    drawer.GetCatalog().SetImage(1, shortStrip.get(), nullptr);
    drawer.FitSizeToImages();
    // Largest width 32, largest height 320 / 10.
    EXPECT_TRUE(drawer.GetSize().IsEqual(Core::C2DPoint(32, 32)));

    drawer.SetCurrentStrip(1);
    // The source starts at row 3 x 20 = 60. The piece is as wide as the short image, 20, but as
    // high as the fitted cell, 32.
    drawer.SetCurrentFrame(3);
    // The short strip's frames are 200 / 10 = 20 high.
    EXPECT_EQ(Draw(), (Calls{"DrawImage(short 0,60 0,0 20x32)"}));
}

TEST_F(FilmStripTest, ChangingToAStripOnTheSameImageStoresItWithoutARedraw)
{
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetAlphaImage(1, strip.get(), nullptr, 128);
    drawer.GetCatalog().SetImage(2, shortStrip.get(), nullptr);
    drawer.FitSizeToImages();
    // Attached after the sizing, so the list starts empty.
    CRedrawRecorder redraws(drawer.GetRedrawEventProvider());

    drawer.SetCurrentStrip(1);
    EXPECT_EQ(drawer.GetCurrentStrip(), 1);
    EXPECT_TRUE(redraws.rects.empty());
    // The element kind still counts: the alpha element is transparent.
    EXPECT_TRUE(drawer.IsTransparent());

    // Strip 1 is already current, so the one redraw recorded below comes from the change to strip
    // 2, whose image differs.
    drawer.SetCurrentStrip(1);
    drawer.SetCurrentStrip(2);
    EXPECT_EQ(redraws.rects, (Calls{"(0,0,32,32)"}));
    // The second redraw: back from the short image to the first. The step to strip 5, past the
    // catalog's 3 elements, makes the third.
    drawer.SetCurrentStrip(0);
    EXPECT_FALSE(drawer.IsTransparent());
    // An empty strip counts as another image.
    drawer.SetCurrentStrip(5);
    EXPECT_EQ(redraws.rects.size(), 3u);
}

TEST_F(FilmStripTest, OnlyANewFrameRequestsARedrawAndSettingsRequestNone)
{
    drawer.FitSizeToImages();
    CRedrawRecorder redraws(drawer.GetRedrawEventProvider());
    drawer.SetImagesCount(5);
    drawer.SetVerticalImageStrip(false);
    // Frame 0 is current already, so this is no change.
    drawer.SetCurrentFrame(0);
    EXPECT_TRUE(redraws.rects.empty());
    drawer.SetCurrentFrame(4);
    // Repeats the frame just set and adds no second entry.
    drawer.SetCurrentFrame(4);
    EXPECT_EQ(redraws.rects, (Calls{"(0,0,32,32)"}));
}

TEST_F(FilmStripTest, AFrameCountOfZeroCountsAsOne)
{
    drawer.SetImagesCount(0);
    drawer.FitSizeToImages();
    // Divided by 1, the whole image of 320 rows is the frame.
    EXPECT_TRUE(drawer.GetSize().IsEqual(Core::C2DPoint(32, 320)));
    // Frame 1 would begin at row 320, just past the image, so nothing can be hit there.
    drawer.SetCurrentFrame(1);
    EXPECT_FALSE(drawer.HitTest(Core::C2DPoint(0, 0)));
}

} // namespace
} // namespace Orvex::Graphics::Tests
