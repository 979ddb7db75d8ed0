#include "graphics/TDIBPixelAccess.h"
#include "graphics/CDIB16BGRIterator.h"
#include "graphics/CDIB24BGRIterator.h"
#include "graphics/CDIB32BGRIterator.h"
#include "graphics/CDIB8MonoIterator.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::Graphics;

namespace
{

::testing::AssertionResult SameColor(const CColor& expected, const CColor& actual)
{
    if (expected == actual)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b)
           << ") got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ")";
}

// Writes the colour at (x, y) of a zeroed block and answers the block and what reads back.
template <class TIterator>
std::vector<uint8_t> WritePixel(int width, int height, int x, int y, const CColor& rgb,
                                CColor& readBack)
{
    std::vector<uint8_t> bytes(4096, 0);
    TDIBPixelAccess<TIterator> access(bytes.data(), width, height);
    access.SetPixel(Core::C2DPoint(x, y), rgb);
    readBack = access.GetPixel(Core::C2DPoint(x, y));
    return bytes;
}

} // namespace

TEST(TDIBPixelAccessTest, GreyStoresTheWeightedAverage)
{
    CColor back;
    const auto bytes = WritePixel<CDIB8MonoIterator>(3, 2, 1, 1, CColor(10, 20, 30), back);
    // Rows of a 3-wide grey bitmap are 4 bytes: pixel (1, 1) is byte 5.
    EXPECT_EQ(20, bytes[5]); // (10 + 40 + 30) >> 2
    EXPECT_TRUE(SameColor(CColor(20, 20, 20), back));
}

TEST(TDIBPixelAccessTest, SixteenBitsStoreFiveBitFieldsAndReadThemRaw)
{
    CColor back;
    const auto bytes = WritePixel<CDIB16BGRIterator>(5, 2, 0, 1, CColor(255, 128, 7), back);
    // Rows of a 5-wide 16-bit bitmap are 6 words: pixel (0, 1) is bytes 12 and 13.
    EXPECT_EQ(0x00, bytes[12]);
    EXPECT_EQ(0x7E, bytes[13]);
    EXPECT_TRUE(SameColor(CColor(31, 16, 0), back));
}

TEST(TDIBPixelAccessTest, TwentyFourBitsStoreBlueGreenRed)
{
    CColor back;
    const auto bytes = WritePixel<CDIB24BGRIterator>(3, 2, 2, 1, CColor(1, 2, 3), back);
    // Rows of a 3-wide 24-bit bitmap are 12 bytes; pixel 2 starts at byte 6 of its row.
    EXPECT_EQ(3, bytes[18]);
    EXPECT_EQ(2, bytes[19]);
    EXPECT_EQ(1, bytes[20]);
    EXPECT_TRUE(SameColor(CColor(1, 2, 3), back));
}

TEST(TDIBPixelAccessTest, ThirtyTwoBitsStoreAnOpaqueWord)
{
    CColor back;
    const auto bytes = WritePixel<CDIB32BGRIterator>(3, 2, 1, 1, CColor(1, 2, 3), back);
    // Rows of a 3-wide 32-bit bitmap are 3 words: pixel (1, 1) is word 4.
    const uint8_t expected[] = {0x03, 0x02, 0x01, 0xFF};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i], bytes[16 + i]) << i;
    }
    EXPECT_TRUE(SameColor(CColor(1, 2, 3), back));
}

TEST(TDIBPixelAccessTest, ThirtyTwoBitsReadPremultipliedColoursAsStored)
{
    uint32_t word = 0x80643219; // alpha 128 over (100, 50, 25) premultiplied
    TDIBPixelAccess<CDIB32BGRIterator> access(&word, 1, 1);
    EXPECT_TRUE(SameColor(CColor(100, 50, 25), access.GetPixel(Core::C2DPoint(0, 0))));
}
