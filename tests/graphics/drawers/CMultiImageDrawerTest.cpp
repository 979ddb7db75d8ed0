/*
 * Exercises CMultiImageDrawer on a catalog of three slots: a 5x30 picture at 0, nothing at 1, and
 * a 40x8 picture with alpha 50 at 2. The tests switch the current image and compare sizes,
 * recorded draw calls, hit tests and redraw events.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/CMultiImageDrawer.h"
#include "graphics/CSimple2DRegion.h"
#include "tests/graphics/images/TestImages.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

namespace Orvex::Graphics::Tests
{
namespace
{

using Calls = std::vector<std::string>;

struct MultiImageTest : ::testing::Test
{
    MultiImageTest()
    {
        drawer.GetCatalog().SetCount(3);
        drawer.GetCatalog().SetImage(0, tall.get(), nullptr);
        drawer.GetCatalog().SetAlphaImage(2, wide.get(), nullptr, 50);
    }

    // The catalog gets raw pointers, so the pictures stand before the drawer: members are
    // destroyed in reverse order and the drawer goes first.
    std::unique_ptr<CSharedImage> tall{CreateTestImage(5, 30)};
    std::unique_ptr<CSharedImage> wide{CreateTestImage(40, 8)};
    CMultiImageDrawer drawer;
};

TEST_F(MultiImageTest, TheLargestSizeTakesWidthAndHeightSeparately)
{
    EXPECT_EQ(drawer.GetMaxImageSize().width, 40);
    EXPECT_EQ(drawer.GetMaxImageSize().height, 30);
    drawer.FitSizeToImages();
    EXPECT_TRUE(drawer.GetSize().IsEqual(Core::C2DPoint(40, 30)));

    CMultiImageDrawer empty;
    EXPECT_EQ(empty.GetMaxImageSize().width, 0);
    EXPECT_EQ(empty.GetMaxImageSize().height, 0);
}

TEST_F(MultiImageTest, DrawsAndHitTestsTheCurrentImage)
{
    drawer.FitSizeToImages();
    CRecordingDrawSurface surface;
    surface.Name(*tall, "tall");
    surface.Name(*wide, "wide");
    drawer.Draw(surface, nullptr);
    drawer.SetCurrentImage(2);
    // The 20x20 region at (30, 5) meets the 40x8 picture in 40 - 30 = 10 columns and 8 - 5 = 3
    // rows.
    CSimple2DRegion region(Core::C2DRectangle(30, 5, 20, 20));
    drawer.Draw(surface, &region);
    // Slot 1 is empty, so this third draw adds no call.
    drawer.SetCurrentImage(1);
    drawer.Draw(surface, nullptr);
    EXPECT_EQ(surface.calls, (Calls{"DrawImage(tall 0,0 0,0 5x30)",
                                    "DrawImageWithAlpha(wide 30,5 30,5 10x3 50)"}));

    // x = 5 and y = 8 lie just past the pictures' edges, and index 3 lies past the count.
    const struct
    {
        int image;
        Core::C2DPoint point;
        bool hit;
        bool transparent;
    } cases[] = {{0, {4, 29}, true, false}, {0, {5, 0}, false, false}, {1, {0, 0}, false, true},
                 {2, {39, 7}, true, true},  {2, {0, 8}, false, true},  {3, {0, 0}, false, true}};
    for (const auto& c : cases)
    {
        drawer.SetCurrentImage(c.image);
        EXPECT_EQ(drawer.HitTest(c.point), c.hit) << "image " << c.image;
        EXPECT_EQ(drawer.IsTransparent(), c.transparent) << "image " << c.image;
    }
}

TEST_F(MultiImageTest, OnlyANewImageRequestsARedrawOfTheWholeArea)
{
    drawer.FitSizeToImages();
    CRedrawRecorder redraws(drawer.GetRedrawEventProvider());
    drawer.SetCurrentImage(0);
    drawer.SetCurrentImage(2);
    drawer.SetCurrentImage(2);
    // Setting 0 at the start and repeating 2 change nothing, so one event remains.
    EXPECT_EQ(redraws.rects, (Calls{"(0,0,40,30)"}));
}

} // namespace
} // namespace Orvex::Graphics::Tests
