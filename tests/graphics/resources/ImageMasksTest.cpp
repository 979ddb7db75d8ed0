#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "graphics/CDIBBitmap.h"
#include "graphics/ImageMasks.h"

using namespace Orvex::Graphics;
using Orvex::Core::C2DSize;

namespace
{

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

} // namespace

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
