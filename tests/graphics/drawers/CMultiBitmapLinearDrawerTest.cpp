/*
 * Checks a bar that is drawn in four pieces from two images, one for the filled part and one for
 * the rest, and hit tested against the same pieces. The fixture gives both catalogs an opaque 100
 * x 100 image, and a recording surface turns each draw into a list of strings, so the tests
 * compare source, destination and size of every piece in order. Settings default to a vertical,
 * unreversed bar at position 0 with no margins, and the tests set just what differs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graphics/CSimple2DRegion.h"
#include "guiwidgets/CMultiBitmapLinearDrawer.h"
#include "tests/graphics/images/TestImages.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

namespace Orvex::Graphics::Tests
{
namespace
{

using Calls = std::vector<std::string>;
using DataModel::GUIWidgets::CMultiBitmapLinearDrawer;

// A bar of 100 x 100 whose unselected image (U) and selected image (S) fill it.
struct LinearBarTest : ::testing::Test
{
    // The order matters: the catalogs need a slot before an image can be put in it, and the bar
    // can take its size from the images only once they are set.
    LinearBarTest()
    {
        bar.GetUnselectedCatalog().SetCount(1);
        bar.GetSelectedCatalog().SetCount(1);
        bar.GetUnselectedCatalog().SetImage(0, plain.get(), nullptr);
        bar.GetSelectedCatalog().SetImage(0, lit.get(), nullptr);
        bar.FitSizeToImages();
    }

    // A new surface for each call, so the list holds the pieces of this one draw. Naming the
    // images is what lets the strings tell U from S.
    Calls Draw()
    {
        CRecordingDrawSurface surface;
        surface.Name(*plain, "U");
        surface.Name(*lit, "S");
        // The region plays no part: the whole bar is drawn.
        CSimple2DRegion region(Core::C2DRectangle(0, 0, 1, 1));
        bar.Draw(surface, &region);
        return surface.calls;
    }

    // The images are declared before the bar and so destroyed after it; the bar never outlives the
    // two images set in the constructor.
    std::unique_ptr<CSharedImage> plain{CreateTestImage(100, 100)};
    std::unique_ptr<CSharedImage> lit{CreateTestImage(100, 100)};
    CMultiBitmapLinearDrawer bar;
};

TEST_F(LinearBarTest, AHorizontalBarFillsFromTheLeftBetweenItsMargins)
{
    bar.SetHorizontal(true);
    bar.SetStartMargin(10);
    bar.SetEndMargin(10);
    // The margins leave a track of 100 - 10 - 10 = 80 pixels, so 0.5 fills 40. The pieces come in
    // the order start margin, filled part, rest, end margin, and empty ones are drawn with length
    // 0. The start margin turns to S once the position is above 0, the end margin only at 1.
    const struct
    {
        float position;
        Calls pieces;
    } cases[] = {
        {0.5f,
         {"DrawImage(S 0,0 0,0 10x100)", "DrawImage(S 10,0 10,0 40x100)",
          "DrawImage(U 50,0 50,0 40x100)", "DrawImage(U 90,0 90,0 10x100)"}},
        {0.0f,
         {"DrawImage(U 0,0 0,0 10x100)", "DrawImage(S 10,0 10,0 0x100)",
          "DrawImage(U 10,0 10,0 80x100)", "DrawImage(U 90,0 90,0 10x100)"}},
        {1.0f,
         {"DrawImage(S 0,0 0,0 10x100)", "DrawImage(S 10,0 10,0 80x100)",
          "DrawImage(U 90,0 90,0 0x100)", "DrawImage(S 90,0 90,0 10x100)"}},
    };
    for (const auto& c : cases)
    {
        bar.SetPosition(c.position);
        EXPECT_EQ(Draw(), c.pieces) << "position " << c.position;
    }
}

TEST_F(LinearBarTest, AReversedBarKeepsThePiecesAndSwapsTheImages)
{
    bar.SetHorizontal(true);
    bar.SetStartMargin(10);
    bar.SetEndMargin(10);
    bar.SetReversed(true);
    // The filled part is still the left 40 pixels of the track, as at 0.5 unreversed, but U now
    // shows there.
    bar.SetPosition(0.5f);
    EXPECT_EQ(Draw(), (Calls{"DrawImage(U 0,0 0,0 10x100)", "DrawImage(U 10,0 10,0 40x100)",
                             "DrawImage(S 50,0 50,0 40x100)", "DrawImage(S 90,0 90,0 10x100)"}));
}

TEST_F(LinearBarTest, AVerticalBarFillsFromTheBottom)
{
    bar.SetPosition(0.25f);
    // Pieces are listed from top to bottom, so the end margin comes first and the start margin
    // last. The filled part is 25 high and begins at y 100 - 25 = 75.
    EXPECT_EQ(Draw(), (Calls{"DrawImage(U 0,0 0,0 100x0)", "DrawImage(U 0,0 0,0 100x75)",
                             "DrawImage(S 0,75 0,75 100x25)", "DrawImage(S 0,100 0,100 100x0)"}));

    bar.SetStartMargin(5);
    bar.SetEndMargin(15);
    // The track is 100 - 5 - 15 = 80 high and lies between the end margin on top (y 0 to 14) and
    // the start margin at the bottom (y 95 to 99).
    bar.SetPosition(1.0f);
    EXPECT_EQ(Draw(), (Calls{"DrawImage(S 0,0 0,0 100x15)", "DrawImage(U 0,15 0,15 100x0)",
                             "DrawImage(S 0,15 0,15 100x80)", "DrawImage(S 0,95 0,95 100x5)"}));
}

TEST_F(LinearBarTest, TheFillLengthRoundsToTheNearestPixel)
{
    bar.SetHorizontal(true);
    // 100 x 0.005 = 0.5 rounds up to 1; 100 x 0.004 = 0.4 rounds down to 0.
    bar.SetPosition(0.005f);
    // Element 1 is the filled part; element 0 is the start margin, which is empty here.
    EXPECT_EQ(Draw()[1], "DrawImage(S 0,0 0,0 1x100)");
    bar.SetPosition(0.004f);
    EXPECT_EQ(Draw()[1], "DrawImage(S 0,0 0,0 0x100)");
}

TEST_F(LinearBarTest, AFarOutPositionIsDrawnWithoutOverflow)
{
    bar.SetHorizontal(true);
    // The product with the bar's length is far beyond the range of an int, so the value has to be
    // limited before it is converted.
    bar.SetPosition(1e30f);
    EXPECT_EQ(Draw()[1], "DrawImage(S 0,0 0,0 100x100)");
    bar.SetPosition(-INFINITY);
    EXPECT_EQ(Draw()[1], "DrawImage(S 0,0 0,0 0x100)");
}

TEST_F(LinearBarTest, APixelIsHitByTheImageThatDrawsIt)
{
    // Masks that tell the images apart: U hits only in its left column, S only elsewhere.
    std::unique_ptr<CDIBBitmap> plainMask(CreateGreyMask(100, 100, 0));
    std::unique_ptr<CDIBBitmap> litMask(CreateGreyMask(100, 100, 255));
    // Column 0 is made the exact opposite of the other columns in both masks, so at any point just
    // one of the two images can be hit.
    for (int y = 0; y < 100; ++y)
    {
        SetMaskPixel(*plainMask, 0, y, 255);
        SetMaskPixel(*litMask, 0, y, 0);
    }
    bar.GetUnselectedCatalog().SetImage(0, plain.get(), plainMask.get());
    bar.GetSelectedCatalog().SetImage(0, lit.get(), litMask.get());
    bar.SetPosition(0.25f);

    struct Case
    {
        bool horizontal;
        bool reversed;
        int startMargin;
        int x;
        int y;
        bool hit;
    };
    // Read a hit at x 0 as U being drawn there and a hit at x 5 as S. For example (5, 30) lies
    // above y 75 in the U part, whose mask is 0 outside column 0, so it misses.
    const Case cases[] = {
        // Vertical bars fill from the bottom: at 0.25 the value side is y 75 to 99.
        {false, false, 0, 0, 10, true},
        {false, false, 0, 5, 10, false},
        {false, false, 0, 0, 30, true},
        {false, false, 0, 5, 30, false},
        {false, false, 0, 0, 80, false},
        {false, false, 0, 5, 80, true},
        // Reversed swaps the images.
        {false, true, 0, 0, 80, true},
        {false, true, 0, 5, 30, true},
        // A start margin of 10: the value side is y 67 to 89 (22.5 rounds up), and the margin
        // below it shows the value side too.
        {false, false, 10, 5, 72, true},
        {false, false, 10, 5, 95, true},
        {false, false, 10, 5, 65, false},
        // Horizontal bars fill from the left: the value side is x 0 to 24.
        {true, false, 0, 24, 0, true},
        {true, false, 0, 25, 0, false},
        {true, false, 0, 0, 50, false},
    };
    for (const Case& c : cases)
    {
        // The same bar serves all cases, so every setting that varies is set each time, even to
        // its default.
        bar.SetHorizontal(c.horizontal);
        bar.SetReversed(c.reversed);
        bar.SetStartMargin(c.startMargin);
        EXPECT_EQ(c.hit, bar.HitTest(Core::C2DPoint(c.x, c.y)))
            << (c.horizontal ? "horizontal" : "vertical") << (c.reversed ? " reversed" : "")
            << " margin " << c.startMargin << " at " << c.x << "," << c.y;
    }
}

TEST_F(LinearBarTest, EachSettingRedrawsOnlyWhenItChanges)
{
    // Attached after the fixture has sized the bar, so that redraws from the set-up are not
    // recorded.
    CRedrawRecorder redraws(bar.GetRedrawEventProvider());
    bar.SetPosition(0.0f);
    // NaN is unequal to everything, so a plain comparison with the old value would take it for a
    // change. The position has to stay at 0.
    bar.SetPosition(NAN);
    bar.SetImageIndex(0);
    bar.SetReversed(false);
    bar.SetHorizontal(false);
    bar.SetStartMargin(0);
    bar.SetEndMargin(0);
    EXPECT_TRUE(redraws.rects.empty());
    EXPECT_EQ(bar.GetPosition(), 0.0f);

    bar.SetPosition(0.3f);
    // Index 1 is past the single element of each catalog, and it still counts as a change.
    bar.SetImageIndex(1);
    bar.SetReversed(true);
    bar.SetHorizontal(true);
    bar.SetStartMargin(2);
    bar.SetEndMargin(3);
    // Six changes, six redraws, each of the whole bar and not of the part that changed.
    EXPECT_EQ(redraws.rects, Calls(6, "(0,0,100,100)"));
}

TEST_F(LinearBarTest, FitsToTheLargestImageOfBothCatalogsAndIsTransparentIfEitherIs)
{
    std::unique_ptr<CSharedImage> tall(CreateTestImage(20, 140));
    bar.GetUnselectedCatalog().SetCount(2);
    bar.GetSelectedCatalog().SetCount(2);
    // Index 1 of the unselected catalog stays empty for now.
    bar.GetSelectedCatalog().SetAlphaImage(1, tall.get(), nullptr, 255);
    bar.FitSizeToImages();
    // Width and height are taken separately: 100 comes from the first images and 140 from the tall
    // one.
    EXPECT_TRUE(bar.GetSize().IsEqual(Core::C2DPoint(100, 140)));

    EXPECT_FALSE(bar.IsTransparent());
    bar.SetImageIndex(1);
    EXPECT_TRUE(bar.IsTransparent());
    bar.GetUnselectedCatalog().SetImage(1, plain.get(), nullptr);
    // Both catalogs now have an element at index 1, so the alpha element alone makes the bar
    // transparent, even at full opacity of 255.
    EXPECT_TRUE(bar.IsTransparent());
    bar.GetSelectedCatalog().SetImage(1, lit.get(), nullptr);
    EXPECT_FALSE(bar.IsTransparent());
}

} // namespace
} // namespace Orvex::Graphics::Tests
