/*
 * Checks a catalog of image elements addressed by index: who owns the images, how the list is
 * resized, and how elements are hit and drawn. Setting an element takes shares of the image and
 * mask, so the share counts show when elements come and go. A normal element draws its image
 * plainly and an alpha element with a constant alpha. Empty positions and indices outside the list
 * are treated alike: no image, size zero, transparent, never hit, nothing drawn. Drawing goes to a
 * recording surface, whose list of calls is compared as text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/CDynamicImageCatalog.h"
#include "graphics/CImageElement.h"
#include "graphics/ReadBitmapPixel.h"
#include "tests/graphics/images/TestImages.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

namespace Orvex::Graphics::Tests
{
namespace
{

using Calls = std::vector<std::string>;

// Every test gets new images. Each starts with a share count of 1, the fixture's own, and every
// element holding the image adds one.
struct ImageCatalogTest : ::testing::Test
{
    std::unique_ptr<CSharedImage> image{CreateTestImage(8, 6)};
    std::unique_ptr<CSharedImage> other{CreateTestImage(4, 4)};
};

TEST_F(ImageCatalogTest, ElementsHoldSharesOfTheirOwnSoCallersMayDropTheirImages)
{
    CDynamicImageCatalog catalog(2);
    std::unique_ptr<CDIBBitmap> mask(CreateGreyMask(8, 6, 255));
    catalog.SetImage(0, image.get(), mask.get());
    EXPECT_EQ(image->GetShareCount(), 2);
    EXPECT_EQ(mask->GetShareCount(), 2);

    // The handle is noted before the fixture's image goes, to prove below that the element still
    // has the same native image.
    const CGImageRef native = image->GetSystemHandle();
    image.reset();
    mask.reset();
    ASSERT_NE(catalog.GetImage(0), nullptr);
    EXPECT_EQ(catalog.GetImage(0)->GetSystemHandle(), native);
    // The caller's share is gone and the element's alone remains.
    EXPECT_EQ(catalog.GetImage(0)->GetShareCount(), 1);
    // The point (7, 5) is the last pixel of the 8x6 mask, which must also have outlived the
    // caller's pointer.
    EXPECT_TRUE(catalog.HitTest(0, Core::C2DPoint(7, 5), 0.2f, Core::C2DPoint(0, 0)));
}

TEST_F(ImageCatalogTest, SetImageOutsideTheListDoesNothing)
{
    CDynamicImageCatalog catalog(2);
    // Index 2 is the first one past the end of a list of two. The list must neither grow nor take
    // a share of the image.
    catalog.SetImage(2, image.get(), nullptr);
    catalog.SetAlphaImage(-1, image.get(), nullptr, 128);
    EXPECT_EQ(catalog.GetCount(), 2);
    EXPECT_EQ(image->GetShareCount(), 1);
    EXPECT_EQ(catalog.GetImage(0), nullptr);
    EXPECT_EQ(catalog.GetImage(1), nullptr);
}

TEST_F(ImageCatalogTest, ShrinkingDeletesTheElementsBeyondAndKeepsTheOthers)
{
    CDynamicImageCatalog catalog(5);
    for (int i = 0; i < 5; ++i)
    {
        // Positions 0 to 2 get the 4x4 image and 3 to 4 the 8x6 one. With the fixture's shares
        // that makes 3 + 1 = 4 and 2 + 1 = 3.
        catalog.SetImage(i, i < 3 ? other.get() : image.get(), nullptr);
    }
    EXPECT_EQ(image->GetShareCount(), 3);
    EXPECT_EQ(other->GetShareCount(), 4);

    catalog.SetCount(3);
    EXPECT_EQ(catalog.GetCount(), 3);
    // Both elements cut off have returned their shares, which leaves the fixture's. The count of
    // the other image has not moved, so the kept elements were not rebuilt or dropped.
    EXPECT_EQ(image->GetShareCount(), 1);
    EXPECT_EQ(other->GetShareCount(), 4);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(catalog.GetImage(i), nullptr) << i;
        EXPECT_EQ(catalog.GetImage(i)->GetSystemHandle(), other->GetSystemHandle()) << i;
    }

    // Growing again gives empty positions, not the deleted elements.
    catalog.SetCount(5);
    EXPECT_EQ(catalog.GetImage(3), nullptr);
    EXPECT_EQ(catalog.GetImage(4), nullptr);

    catalog.SetCount(0);
    EXPECT_EQ(catalog.GetCount(), 0);
    EXPECT_EQ(other->GetShareCount(), 1);
}

TEST_F(ImageCatalogTest, DestroyingTheCatalogDeletesItsElements)
{
    {
        CDynamicImageCatalog catalog(3);
        catalog.SetImage(0, image.get(), nullptr);
        catalog.SetAlphaImage(2, image.get(), nullptr, 9);
        // The fixture's share plus two elements. Position 1 stays empty, so destruction also meets
        // a position without an element.
        EXPECT_EQ(image->GetShareCount(), 3);
    }
    EXPECT_EQ(image->GetShareCount(), 1);
}

TEST_F(ImageCatalogTest, ReplacingAnElementWithItsOwnImageKeepsIt)
{
    CDynamicImageCatalog catalog(1);
    catalog.SetImage(0, image.get(), nullptr);
    // From here on the element is the sole holder of the image.
    image.reset();
    // The image passed in belongs to the element being replaced. The new share must be taken
    // before the old element is deleted, or the image would be destroyed in between.
    catalog.SetAlphaImage(0, catalog.GetImage(0), nullptr, 100);
    ASSERT_NE(catalog.GetImage(0), nullptr);
    EXPECT_EQ(catalog.GetImage(0)->GetShareCount(), 1);
    EXPECT_EQ(catalog.GetImageSize(0).width, 8);
    // Shows that the replacement took place: a normal element would answer false.
    EXPECT_TRUE(catalog.IsTransparent(0));
}

TEST_F(ImageCatalogTest, ANullImageEmptiesTheElement)
{
    CDynamicImageCatalog catalog(1);
    catalog.SetImage(0, image.get(), nullptr);
    catalog.SetImage(0, nullptr, nullptr);
    EXPECT_EQ(catalog.GetImage(0), nullptr);
    // Emptying the element gave its share back.
    EXPECT_EQ(image->GetShareCount(), 1);
    catalog.SetAlphaImage(0, nullptr, nullptr, 1);
    EXPECT_EQ(catalog.GetImage(0), nullptr);
}

TEST_F(ImageCatalogTest, TransparencyFollowsTheElementKind)
{
    CDynamicImageCatalog catalog(3);
    catalog.SetImage(0, image.get(), nullptr);
    catalog.SetAlphaImage(1, image.get(), nullptr, 255);
    const struct
    {
        int index;
        // The kind decides, not the alpha value: index 1 is transparent even at alpha 255. Index 2
        // is empty, while 3 and -1 lie outside the list.
        bool transparent;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {-1, true}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(catalog.IsTransparent(c.index), c.transparent) << "index " << c.index;
    }
}

TEST_F(ImageCatalogTest, ImageSizesAreZeroForEmptyAndMissingElements)
{
    CDynamicImageCatalog catalog(2);
    catalog.SetImage(0, image.get(), nullptr);
    EXPECT_EQ(catalog.GetImageSize(0).width, 8);
    EXPECT_EQ(catalog.GetImageSize(0).height, 6);
    // Index 1 is an empty position; 2 and -1 lie on either side of the list.
    for (int index : {1, 2, -1})
    {
        EXPECT_EQ(catalog.GetImageSize(index).width, 0) << index;
        EXPECT_EQ(catalog.GetImageSize(index).height, 0) << index;
    }
}

TEST_F(ImageCatalogTest, WithoutMaskEveryPointInsideTheImageHits)
{
    CDynamicImageCatalog catalog(1);
    catalog.SetImage(0, image.get(), nullptr);
    const struct
    {
        Core::C2DPoint point;
        // The right and lower edges are exclusive: for an 8x6 image x runs from 0 to 7 and y from
        // 0 to 5.
        bool hit;
    } cases[] = {{{0, 0}, true},  {{7, 5}, true},   {{8, 0}, false},
                 {{0, 6}, false}, {{-1, 0}, false}, {{0, -1}, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(catalog.HitTest(0, c.point, 0.2f, Core::C2DPoint(0, 0)), c.hit)
            << c.point.x << "," << c.point.y;
    }
    // The origin moves the element: (10, 10) relative to (3, 5) is (7, 5).
    EXPECT_TRUE(catalog.HitTest(0, Core::C2DPoint(10, 10), 0.2f, Core::C2DPoint(3, 5)));
    // Relative to the origin this is (-1, 0), just left of the image.
    EXPECT_FALSE(catalog.HitTest(0, Core::C2DPoint(2, 5), 0.2f, Core::C2DPoint(3, 5)));
}

TEST_F(ImageCatalogTest, EmptyAndMissingElementsNeverHit)
{
    CDynamicImageCatalog catalog(1);
    // At a threshold of zero no mask level could be too low, so these misses come from the missing
    // element alone.
    EXPECT_FALSE(catalog.HitTest(0, Core::C2DPoint(0, 0), 0.0f, Core::C2DPoint(0, 0)));
    EXPECT_FALSE(catalog.HitTest(1, Core::C2DPoint(0, 0), 0.0f, Core::C2DPoint(0, 0)));
    EXPECT_FALSE(catalog.HitTest(-1, Core::C2DPoint(0, 0), 0.0f, Core::C2DPoint(0, 0)));
}

// One fifth of the full level 255 is 51, and the comparison includes the threshold itself: level
// 50 misses and 51 hits.
TEST_F(ImageCatalogTest, AGreyMaskHitsFromLevel51AtTheThresholdOfOneFifth)
{
    // The mask starts at level 0 throughout, which gives x = 0 its miss.
    std::unique_ptr<CDIBBitmap> mask(CreateGreyMask(8, 6, 0));
    SetMaskPixel(*mask, 1, 1, 50);
    SetMaskPixel(*mask, 2, 1, 51);
    SetMaskPixel(*mask, 3, 1, 255);
    CDynamicImageCatalog catalog(1);
    catalog.SetImage(0, image.get(), mask.get());
    const struct
    {
        int x;
        bool hit;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(catalog.HitTest(0, Core::C2DPoint(c.x, 1), 0.2f, Core::C2DPoint(0, 0)), c.hit)
            << "x " << c.x;
    }
}

TEST_F(ImageCatalogTest, AMaskDecidesAloneWhereThePointLies)
{
    // A mask smaller than the image: points beyond the mask miss, even inside the image.
    std::unique_ptr<CDIBBitmap> mask(CreateGreyMask(2, 2, 255));
    CDynamicImageCatalog catalog(1);
    catalog.SetAlphaImage(0, image.get(), mask.get(), 128);
    EXPECT_TRUE(catalog.HitTest(0, Core::C2DPoint(1, 1), 0.2f, Core::C2DPoint(0, 0)));
    // The point (2, 1) lies inside the 8x6 image but outside the 2x2 mask, so the image's bounds
    // are not consulted once there is a mask.
    EXPECT_FALSE(catalog.HitTest(0, Core::C2DPoint(2, 1), 0.2f, Core::C2DPoint(0, 0)));
    EXPECT_FALSE(catalog.HitTest(0, Core::C2DPoint(-1, 0), 0.2f, Core::C2DPoint(0, 0)));
}

TEST_F(ImageCatalogTest, SameImageNeedsTwoExistingElementsOnOneNativeImage)
{
    CDynamicImageCatalog catalog(4);
    catalog.SetImage(0, image.get(), nullptr);
    // A different element kind on the same image, which the comparison must ignore.
    catalog.SetAlphaImage(1, image.get(), nullptr, 10);
    catalog.SetImage(2, other.get(), nullptr);
    EXPECT_TRUE(catalog.HasSameImage(0, 1));
    EXPECT_TRUE(catalog.HasSameImage(1, 1));
    EXPECT_FALSE(catalog.HasSameImage(0, 2));
    EXPECT_FALSE(catalog.HasSameImage(0, 3));
    // An empty position does not even equal itself, unlike the existing element compared with
    // itself above.
    EXPECT_FALSE(catalog.HasSameImage(3, 3));
    EXPECT_FALSE(catalog.HasSameImage(0, 4));
    EXPECT_FALSE(catalog.HasSameImage(-1, 0));
}

TEST_F(ImageCatalogTest, DrawingAPartCutsTheSourceToTheImageWithoutMovingTheDestination)
{
    CDynamicImageCatalog catalog(3);
    catalog.SetImage(0, image.get(), nullptr);
    catalog.SetAlphaImage(1, image.get(), nullptr, 77);
    CRecordingDrawSurface surface;
    // Lets the recorded calls print this image as "img".
    surface.Name(*image, "img");
    catalog.DrawPart(0, surface, Core::C2DRectangle(2, 1, 3, 2), Core::C2DPoint(20, 30));
    // The part spans -5 to 5 both ways, so the cut leaves 0,0 with size 5x5. The destination stays
    // at 20,30 and is not shifted by the five pixels cut off.
    catalog.DrawPart(0, surface, Core::C2DRectangle(-5, -5, 10, 10), Core::C2DPoint(20, 30));
    // From 6,4 only 8 - 6 = 2 columns and 6 - 4 = 2 rows remain of the 10x10 asked for.
    catalog.DrawPart(1, surface, Core::C2DRectangle(6, 4, 10, 10), Core::C2DPoint(1, 2));
    // Empty and missing elements draw nothing.
    catalog.DrawPart(2, surface, Core::C2DRectangle(0, 0, 1, 1), Core::C2DPoint(0, 0));
    catalog.DrawPart(3, surface, Core::C2DRectangle(0, 0, 1, 1), Core::C2DPoint(0, 0));
    EXPECT_EQ(surface.calls, (Calls{"DrawImage(img 2,1 20,30 3x2)", "DrawImage(img 0,0 20,30 5x5)",
                                    "DrawImageWithAlpha(img 6,4 1,2 2x2 77)"}));
}

TEST_F(ImageCatalogTest, AnElementDrawsItsWholeImage)
{
    // An element owns the image it is given, so each gets a share of its own; the fixture's
    // pointer would otherwise be deleted twice.
    CNormalImageElement normal(image->Share(), nullptr);
    CAlphaImageElement alpha(image->Share(), nullptr, 200);
    CRecordingDrawSurface surface;
    surface.Name(*image, "img");
    normal.Draw(surface, Core::C2DPoint(3, 4));
    alpha.Draw(surface, Core::C2DPoint(5, 6));
    EXPECT_EQ(surface.calls,
              (Calls{"DrawImage(img 0,0 3,4 8x6)", "DrawImageWithAlpha(img 0,0 5,6 8x6 200)"}));
}

TEST(ReadBitmapPixelTest, ReadsInsideAndAnswersBlackOutsideOrWithoutPixelAccess)
{
    CDIBBitmap bitmap(Core::C2DSize(3, 2), 32);
    IRGBPixelAccess* access = bitmap.CreatePixelAccess();
    access->SetPixel(Core::C2DPoint(2, 1), CColor(10, 20, 30));
    // The caller owns the pixel access. It is finished with before ReadBitmapPixel goes to the
    // bitmap.
    delete access;
    EXPECT_EQ(ReadBitmapPixel(bitmap, Core::C2DPoint(2, 1)), CColor(10, 20, 30));
    // One point past each of the four edges of the 3x2 bitmap.
    for (const Core::C2DPoint& outside :
         {Core::C2DPoint(3, 1), Core::C2DPoint(2, 2), Core::C2DPoint(-1, 0), Core::C2DPoint(0, -1)})
    {
        EXPECT_EQ(ReadBitmapPixel(bitmap, outside), CColor(0, 0, 0))
            << outside.x << "," << outside.y;
    }
    // A width of zero leaves no pixels to access, so even (0, 0) must come back black.
    CDIBBitmap none(Core::C2DSize(0, 4), 32);
    EXPECT_EQ(ReadBitmapPixel(none, Core::C2DPoint(0, 0)), CColor(0, 0, 0));
}

} // namespace
} // namespace Orvex::Graphics::Tests
