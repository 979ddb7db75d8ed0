/*
 * Checks the life of a native image shared by several image objects. Sharing raises a count that
 * all shares report, and deleting a share lowers it. The native image goes with the last one,
 * which the tests observe through the counter in the pixel release callback.
 */
#include <gtest/gtest.h>

#include "tests/graphics/images/TestImages.h"

namespace Orvex::Graphics::Tests
{
namespace
{

TEST(SharedImageTest, SharesCountOnOneRecordAndTheLastReleasesTheNativeImageOnce)
{
    // The counter runs for the whole process and is not reset, so only the difference from this
    // value counts.
    const int releasedBefore = ReleasedPixelBlocks();
    CSharedImage* first = CreateTestImage(4, 3);
    ISharedImage* second = first->Share();
    // Through the const pointer the share is taken from a const image; it still joins the same
    // count.
    ISharedImage* third = static_cast<const CSharedImage*>(first)->Share();
    EXPECT_EQ(first->GetShareCount(), 3);
    EXPECT_EQ(third->GetShareCount(), 3);
    EXPECT_EQ(second->GetSystemHandle(), first->GetSystemHandle());

    // The original goes first, which shows that it has no special role among the shares.
    delete first;
    delete third;
    EXPECT_EQ(second->GetShareCount(), 1);
    EXPECT_EQ(ReleasedPixelBlocks(), releasedBefore);
    // The remaining share still shows the pixels.
    EXPECT_EQ(second->GetSize().width, 4);

    delete second;
    EXPECT_EQ(ReleasedPixelBlocks(), releasedBefore + 1);
}

TEST(SharedImageTest, AnswersTheNativeImagesSizeAndDepth)
{
    CSharedImage image(CreateNativeTestImage(7, 5));
    EXPECT_EQ(image.GetSize().width, 7);
    EXPECT_EQ(image.GetSize().height, 5);
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
    EXPECT_EQ(image.GetShareCount(), 1);
}

TEST(SharedImageTest, AnImageWithoutNativeImageIsEmptyAndStillShares)
{
    CSharedImage image(nullptr);
    EXPECT_EQ(image.GetSystemHandle(), nullptr);
    EXPECT_EQ(image.GetSize().width, 0);
    EXPECT_EQ(image.GetSize().height, 0);
    EXPECT_EQ(image.GetBitsPerPixel(), 0);
    ISharedImage* share = image.Share();
    EXPECT_EQ(image.GetShareCount(), 2);
    delete share;
    EXPECT_EQ(image.GetShareCount(), 1);
}

TEST(SharedImageTest, AnImageOfABitmapOutlivesTheBitmap)
{
    CDIBBitmap* bitmap = new CDIBBitmap(Core::C2DSize(3, 2), 32);
    // The image must not depend on the bitmap object, which is deleted before anything is asked of
    // the image.
    ISharedImage* image = bitmap->CreateImage();
    delete bitmap;
    ASSERT_NE(image->GetSystemHandle(), nullptr);
    EXPECT_EQ(image->GetSize().width, 3);
    EXPECT_EQ(image->GetSize().height, 2);
    delete image;
}

} // namespace
} // namespace Orvex::Graphics::Tests
