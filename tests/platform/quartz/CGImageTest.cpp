/*
 * Makes images over raw pixel memory, draws them into small bitmaps and compares the resulting
 * pixels. Most tests build the image with ImageOver and draw it through DrawUpright, then read
 * single pixels back with At. The images read the caller's vector in place, so the vector has to
 * live until the image is released. The last two tests make their own providers, to watch when
 * memory is given up and to try other pixel layouts.
 */
#include "QuartzTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Alpha is in the top byte, then red, green and blue, the same order as the values read back from
// TestBitmap.
const uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// A 32-bit premultiplied image over the caller's pixels (row 0 at the top), read in place.
CGImageRef ImageOver(const std::vector<uint32_t>& pixels, size_t w, size_t h)
{
    // No release callback is given: the vector keeps ownership of the pixels. The length is in
    // bytes, four to a pixel.
    CGDataProviderRef provider =
        CGDataProviderCreateWithData(nullptr, pixels.data(), pixels.size() * 4, nullptr);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(w, h, 8, 32, 4 * w, rgb, 0x2002, provider, nullptr, true,
                                     kCGRenderingIntentDefault);
    // The image keeps its own references to both, so the caller has only the image to release.
    CGColorSpaceRelease(rgb);
    CGDataProviderRelease(provider);
    return image;
}

// Draws as the graphics code does in a top-down context: flipped back around the destination.
void DrawUpright(CGContextRef c, CGImageRef image, CGRect dest)
{
    CGContextSaveGState(c);
    // For a destination at y 1 with height 2 the origin moves to 3, and after the flip local y 0
    // to 2 runs from 3 back up to 1. Scaling first would negate the shift too and put the image
    // outside the destination.
    CGContextTranslateCTM(c, 0, dest.origin.y + dest.size.height);
    CGContextScaleCTM(c, 1, -1);
    CGContextDrawImage(c, CGRectMake(dest.origin.x, 0, dest.size.width, dest.size.height), image);
    CGContextRestoreGState(c);
}
} // namespace

TEST(CGImageTest, ImageStandsUprightWhenFlippedBackInATopDownContext)
{
    std::vector<uint32_t> pixels = {kRed, kGreen, kBlue, kWhite}; // 2x2, red top-left
    CGImageRef image = ImageOver(pixels, 2, 2);
    TestBitmap bitmap(6, 6);
    DrawUpright(bitmap.context, image, CGRectMake(3, 1, 2, 2));
    EXPECT_EQ(bitmap.At(3, 1), kRed);
    EXPECT_EQ(bitmap.At(4, 1), kGreen);
    EXPECT_EQ(bitmap.At(3, 2), kBlue);
    EXPECT_EQ(bitmap.At(4, 2), kWhite);
    // The pixels just left of and just below the destination stay clear, so a shifted or oversized
    // image fails here.
    EXPECT_EQ(bitmap.At(2, 1), 0u);
    EXPECT_EQ(bitmap.At(3, 3), 0u);
    // In a plain (bottom-up) context the image is upright by itself.
    TestBitmap plain(2, 2, false);
    CGContextDrawImage(plain.context, CGRectMake(0, 0, 2, 2), image);
    EXPECT_EQ(plain.pixels, pixels);
    CGImageRelease(image);
}

TEST(CGImageTest, StretchedImageFillsTheDestination)
{
    std::vector<uint32_t> pixels = {kRed, kBlue}; // 1 wide, 2 high
    CGImageRef image = ImageOver(pixels, 1, 2);
    TestBitmap bitmap(4, 8);
    // Each source row covers four rows, 0 to 3 red and 4 to 7 blue. Smoothing could blend the
    // colours at rows 3 and 4, which are compared exactly.
    CGContextSetInterpolationQuality(bitmap.context, kCGInterpolationNone);
    DrawUpright(bitmap.context, image, CGRectMake(0, 0, 4, 8));
    for (size_t x = 0; x < 4; ++x)
    {
        EXPECT_EQ(bitmap.At(x, 0), kRed);
        EXPECT_EQ(bitmap.At(x, 3), kRed);
        EXPECT_EQ(bitmap.At(x, 4), kBlue);
        EXPECT_EQ(bitmap.At(x, 7), kBlue);
    }
    CGImageRelease(image);
}

TEST(CGImageTest, GlobalAlphaAppliesToImages)
{
    std::vector<uint32_t> pixels = {kWhite};
    CGImageRef image = ImageOver(pixels, 1, 1);
    TestBitmap bitmap(1, 1);
    // White starts with alpha 255, and 255 * 128 / 255 leaves 128.
    CGContextSetAlpha(bitmap.context, 128 / 255.0f);
    DrawUpright(bitmap.context, image, CGRectMake(0, 0, 1, 1));
    EXPECT_TRUE(Near(bitmap.Alpha(0, 0), 128)) << std::hex << bitmap.At(0, 0);
    CGImageRelease(image);
}

TEST(CGImageTest, SubImageCountsFromTheTopLeftAndIsCutToTheImage)
{
    std::vector<uint32_t> pixels = {kRed, kGreen, kBlue, kWhite};
    CGImageRef image = ImageOver(pixels, 2, 2);
    // The rectangle runs from 1 to 6 both ways, and cutting it to the 2x2 image leaves the one
    // pixel at (1, 1), white. Counted from the bottom it would be green.
    CGImageRef part = CGImageCreateWithImageInRect(image, CGRectMake(1, 1, 5, 5));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(CGImageGetWidth(part), 1u);
    EXPECT_EQ(CGImageGetHeight(part), 1u);
    TestBitmap bitmap(1, 1);
    DrawUpright(bitmap.context, part, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(bitmap.At(0, 0), kWhite);
    // One rectangle starts at the right edge and the other spans x -3 to -1, so neither overlaps
    // the image and there is nothing to release.
    EXPECT_EQ(CGImageCreateWithImageInRect(image, CGRectMake(2, 0, 1, 1)), nullptr);
    EXPECT_EQ(CGImageCreateWithImageInRect(image, CGRectMake(-3, 0, 2, 2)), nullptr);
    CGImageRelease(part);
    CGImageRelease(image);
}

TEST(CGImageTest, ImageReadsItsMemoryInPlaceUntilTheProviderIsReleased)
{
    // Filled in by the release callback through its info pointer, so it has to outlive the image.
    struct Released
    {
        int count = 0;
        const void* data = nullptr;
    } released;
    std::vector<uint32_t> pixels = {kRed};
    CGDataProviderRef provider =
        CGDataProviderCreateWithData(&released, pixels.data(), 4,
                                     [](void* info, const void* data, size_t)
                                     {
                                         static_cast<Released*>(info)->count++;
                                         static_cast<Released*>(info)->data = data;
                                     });
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(1, 1, 8, 32, 4, rgb, 0x2002, provider, nullptr, true,
                                     kCGRenderingIntentDefault);
    CGColorSpaceRelease(rgb);
    // The image still holds the provider, so dropping this reference must not run the callback
    // yet.
    CGDataProviderRelease(provider);
    EXPECT_EQ(released.count, 0);
    pixels[0] = kBlue; // later writes show in the image
    TestBitmap bitmap(1, 1);
    DrawUpright(bitmap.context, image, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(bitmap.At(0, 0), kBlue);
    // This drops the last hold on the provider. The callback has to run before the call returns,
    // as the count is checked at once.
    CGImageRelease(image);
    EXPECT_EQ(released.count, 1);
    EXPECT_EQ(released.data, pixels.data());
}

TEST(CGImageTest, OtherLayoutsAreConvertedWhenDrawn)
{
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGColorSpaceRef gray = CGColorSpaceCreateDeviceGray();
    struct Case
    {
        const char* name;
        // Always four bytes, the row length passed below, even where the pixel uses only the first
        // one, two or three.
        std::vector<uint8_t> bytes;
        size_t bitsPerComponent, bitsPerPixel;
        CGColorSpaceRef space;
        CGBitmapInfo info;
        // Premultiplied: straight 200, 100, 50 at alpha 128 becomes 100, 50, 25, or 0x643219. The
        // grey 90 repeats as 0x5A in each colour, and the 16-bit pixel, low byte first, is 0x7C00,
        // whose five set bits widen to a full red.
        uint32_t expected;
    } cases[] = {
        {"RGB 24", {200, 100, 50, 0}, 8, 24, rgb, kCGImageAlphaNone, 0xFFC86432},
        {"RGBA straight", {200, 100, 50, 128}, 8, 32, rgb, kCGImageAlphaLast, 0x80643219},
        {"ARGB big endian",
         {255, 1, 2, 3},
         8,
         32,
         rgb,
         kCGImageAlphaFirst | kCGBitmapByteOrder32Big,
         0xFF010203},
        {"grey", {90, 0, 0, 0}, 8, 8, gray, kCGImageAlphaNone, 0xFF5A5A5A},
        {"16-bit", {0x00, 0x7C, 0, 0}, 5, 16, rgb, 0x1006, 0xFFFF0000},
    };
    for (const Case& c : cases)
    {
        CGDataProviderRef provider =
            CGDataProviderCreateWithData(nullptr, c.bytes.data(), c.bytes.size(), nullptr);
        CGImageRef image =
            CGImageCreate(1, 1, c.bitsPerComponent, c.bitsPerPixel, 4, c.space, c.info, provider,
                          nullptr, true, kCGRenderingIntentDefault);
        CGDataProviderRelease(provider);
        ASSERT_NE(image, nullptr) << c.name;
        TestBitmap bitmap(1, 1);
        // A single pixel looks the same either way up, so no flip is needed.
        CGContextDrawImage(bitmap.context, CGRectMake(0, 0, 1, 1), image);
        uint32_t got = bitmap.At(0, 0);
        // Channels are compared one by one because conversion may round, and a difference of one
        // in alpha would be huge in the whole word.
        for (int shift : {0, 8, 16, 24})
            EXPECT_TRUE(Near((got >> shift) & 0xFF, (c.expected >> shift) & 0xFF))
                << c.name << std::hex << " " << got;
        CGImageRelease(image);
    }
    // A provider shorter than the rows, or a layout that cannot be drawn, gives no image.
    std::vector<uint8_t> few(7);
    CGDataProviderRef provider =
        CGDataProviderCreateWithData(nullptr, few.data(), few.size(), nullptr);
    // Two rows of four bytes need 8, one more than the provider has.
    EXPECT_EQ(CGImageCreate(1, 2, 8, 32, 4, rgb, 0x2002, provider, nullptr, true,
                            kCGRenderingIntentDefault),
              nullptr);
    // One row fits in the 7 bytes, so it is the layout that is refused: 8-bit colour components do
    // not fit a 16-bit pixel.
    EXPECT_EQ(CGImageCreate(1, 1, 8, 16, 4, rgb, 0x2002, provider, nullptr, true,
                            kCGRenderingIntentDefault),
              nullptr);
    CGDataProviderRelease(provider);
    // Released last, since the cases hold plain pointers to both spaces.
    CGColorSpaceRelease(rgb);
    CGColorSpaceRelease(gray);
}
