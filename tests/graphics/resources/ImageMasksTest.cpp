/*
 * Checks the two mask operations on bitmaps built in memory. CreateAlphaMask must turn an image's
 * alpha into an 8-bit grey bitmap whatever the byte order of the image, and ApplyMaskToBitmap must
 * turn a mask's luminance into the alpha of a new premultiplied bitmap or refuse the pair with
 * null. Pixels go in and come out as words 0xAARRGGBB through SetWord and GetWord.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "graphics/CDIBBitmap.h"
#include "graphics/CSharedImage.h"
#include "graphics/ImageMasks.h"
#include "tests/graphics/resources/GreyLevels.h"

#include <memory>
#include <vector>

using namespace Orvex::Graphics;
using Orvex::Core::C2DSize;

namespace
{

// The index counts pixels from the top left across row ends, which works because rows of 32-bit
// pixels need no padding. The bitmap must be 32 bits deep; nothing here checks the index.
void SetWord(IBitmap& bitmap, int index, uint32_t word)
{
    std::memcpy(bitmap.GetData() + index * 4, &word, 4);
}

uint32_t GetWord(const IBitmap& bitmap, int index)
{
    uint32_t word;
    std::memcpy(&word, bitmap.GetData() + index * 4, 4);
    return word;
}

// An image over premultiplied pixels in another byte order than the system's (R, G, B, A).
ISharedImage* ImageInByteOrderRGBA(const C2DSize& size, const std::vector<uint32_t>& words)
{
    // The provider does not copy the bytes, so they live on the heap and are deleted by its
    // release callback once nothing uses the provider any more.
    std::vector<unsigned char>* bytes = new std::vector<unsigned char>();
    // The shifts take red, green, blue and then alpha out of the word: 0x80004000 becomes the
    // bytes 00 40 00 80.
    for (uint32_t word : words)
        for (int shift : {16, 8, 0, 24})
            bytes->push_back(static_cast<unsigned char>(word >> shift));
    CGDataProviderRef provider =
        CGDataProviderCreateWithData(bytes, bytes->data(), bytes->size(),
                                     [](void* info, const void*, size_t)
                                     { delete static_cast<std::vector<unsigned char>*>(info); });
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGImageRef image =
        CGImageCreate(size_t(size.width), size_t(size.height), 8, 32, size_t(size.width) * 4, space,
                      kCGImageAlphaPremultipliedLast | kCGBitmapByteOrder32Big, provider, nullptr,
                      true, kCGRenderingIntentDefault);
    // The image keeps its own references to the colour space and the provider, so the ones created
    // here can go.
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
    return new CSharedImage(image);
}

} // namespace

// The mask is read from the image's own pixels where they are in the system's layout, and drawn
// where they are not: both give each pixel's alpha, at widths whose grey rows are padded or not.
TEST(CreateAlphaMask, EachLevelIsThePixelsAlphaInEveryLayout)
{
    // No colour channel exceeds its alpha, as premultiplied pixels require. In several words the
    // colours differ from the alpha, so a mask read from the wrong byte would show.
    const uint32_t pixels[] = {0x00000000u, 0x01010000u, 0x7F7F7F7Fu, 0x80004000u,
                               0xFE00FE00u, 0xFFFFFFFFu, 0xFF123456u, 0x40404040u};
    // Grey rows of width 1, 3 and 5 are padded to 4, 4 and 8 bytes; width 4 needs no padding.
    for (const C2DSize size : {C2DSize(1, 1), C2DSize(3, 2), C2DSize(4, 2), C2DSize(5, 3)})
    {
        std::vector<uint32_t> words;
        std::vector<int> alphas;
        for (int i = 0; i < size.width * size.height; ++i)
        {
            words.push_back(pixels[i % 8]);
            alphas.push_back(int(pixels[i % 8] >> 24));
        }
        CDIBBitmap bitmap(size, 32);
        for (int i = 0; i < int(words.size()); ++i)
            SetWord(bitmap, i, words[i]);
        std::unique_ptr<ISharedImage> systemLayout(bitmap.CreateImage());
        std::unique_ptr<ISharedImage> otherLayout(ImageInByteOrderRGBA(size, words));
        for (const ISharedImage* image : {systemLayout.get(), otherLayout.get()})
        {
            std::unique_ptr<CDIBBitmap> mask(CreateAlphaMask(*image));
            ASSERT_NE(mask, nullptr);
            EXPECT_EQ(mask->GetBitsPerPixel(), 8);
            EXPECT_EQ(mask->GetSize().width, size.width);
            EXPECT_EQ(mask->GetSize().height, size.height);
            EXPECT_EQ(GreyLevels(*mask), alphas)
                << size.width << " x " << size.height
                << (image == systemLayout.get() ? ", system layout" : ", R G B A");
        }
    }
}

// The last case in numbers: luminance 127 becomes the alpha, and white gives 255 x 127 / 255 =
// 127, so the four bytes are 7F.
TEST(ApplyMaskToBitmap, MaskLuminanceBecomesAlphaAndPremultipliesTheColour)
{
    struct CCase
    {
        uint32_t colour;
        uint32_t mask;
        uint32_t result;
    };
    const CCase cases[] = {
        // White mask: the colour stays and becomes opaque, whatever its own alpha.
        {0x00C86432u, 0xFFFFFFFFu, 0xFFC86432u},
        // Black mask: transparent black.
        {0xFFC86432u, 0xFF000000u, 0x00000000u},
        // Luminance 100: 200 x 100 / 255 = 78.
        {0xFFC8C8C8u, 0xFF646464u, 0x644E4E4Eu},
        // Luminance (R + 2G + B) >> 2 = (0 + 2 x 255 + 0) >> 2 = 127; the mask's alpha is ignored.
        {0xFFFFFFFFu, 0x0000FF00u, 0x7F7F7F7Fu},
    };
    CDIBBitmap colour(C2DSize(4, 1), 32);
    CDIBBitmap mask(C2DSize(4, 1), 32);
    for (int i = 0; i < 4; ++i)
    {
        SetWord(colour, i, cases[i].colour);
        SetWord(mask, i, cases[i].mask);
    }
    CDIBBitmap* result = ApplyMaskToBitmap(colour, mask);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetBitsPerPixel(), 32);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetWord(*result, i), cases[i].result) << "case " << i;
    delete result;
}

// The transposed bitmap has as many pixels as the colour one, so comparing pixel counts would not
// be enough. The grey pair and the empty pair match in size and depth, and are refused for being 8
// bits deep and for having no width.
TEST(ApplyMaskToBitmap, RefusesBitmapsOfAnotherSizeOrDepth)
{
    CDIBBitmap colour(C2DSize(4, 2), 32);
    CDIBBitmap smaller(C2DSize(4, 1), 32);
    CDIBBitmap transposed(C2DSize(2, 4), 32);
    CDIBBitmap grey(C2DSize(4, 2), 8);
    CDIBBitmap none(C2DSize(0, 2), 32);
    EXPECT_EQ(ApplyMaskToBitmap(colour, smaller), nullptr);
    EXPECT_EQ(ApplyMaskToBitmap(colour, transposed), nullptr);
    EXPECT_EQ(ApplyMaskToBitmap(colour, grey), nullptr);
    EXPECT_EQ(ApplyMaskToBitmap(grey, grey), nullptr);
    EXPECT_EQ(ApplyMaskToBitmap(none, none), nullptr);
}
