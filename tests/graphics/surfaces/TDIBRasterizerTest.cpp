/*
 * Checks the software rasteriser pixel by pixel: integer and anti-aliased lines and points,
 * clipping, the origin, and the pen value in 8, 16, 24 and 32-bit pixels. Most tests draw on a
 * small canvas filled with 0 and compare the set of changed pixels, or single words, with values
 * worked out by hand. Pen, origin and clip are set before drawing. The last test makes no
 * comparison at all: it throws random geometry at a tight buffer and relies on a memory checker to
 * report stray writes.
 */
#include "graphics/TDIBRasterizer.h"
#include "graphics/CDIB16BGRIterator.h"
#include "graphics/CDIB24BGRIterator.h"
#include "graphics/CDIB32BGRIterator.h"
#include "graphics/CDIB8MonoIterator.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::Graphics;

namespace
{

// A 32-bit pixel block drawn into by the rasteriser, read back word by word.
class C32BitCanvas
{
public:
    C32BitCanvas(int width, int height, uint32_t fill = 0)
        : width(width), height(height), words(static_cast<size_t>(width * height), fill),
          rasterizer(words.data(), Core::C2DSize(width, height))
    {
        rasterizer.SetPenColor(CColor(200, 100, 50));
        rasterizer.SetOriginAndClip(Core::C2DPoint(0, 0), Core::C2DRectangle(0, 0, width, height));
    }

    // Rows follow each other without padding. The coordinates aren't checked, so callers must stay
    // within the canvas.
    uint32_t At(int x, int y) const { return words[static_cast<size_t>(y * width + x)]; }

    // The pixels that differ from the fill.
    std::set<std::pair<int, int>> Touched(uint32_t fill = 0) const
    {
        std::set<std::pair<int, int>> touched;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                // The argument must equal the constructor's fill, or untouched pixels count as
                // drawn. With fill 0 even a blend of weight 0 is seen, because it turns the word
                // into 0xFF000000.
                if (At(x, y) != fill)
                {
                    touched.insert({x, y});
                }
            }
        }
        return touched;
    }

    int width;
    int height;
    // Must stay declared before the rasteriser: members are built in declaration order, and the
    // rasteriser is handed words.data(). Resizing the vector later could move the pixels away from
    // it.
    std::vector<uint32_t> words;
    TDIBRasterizer<CDIB32BGRIterator> rasterizer;
};

const uint32_t kPen = 0xFFC86432; // (200, 100, 50) opaque

// The pen blended over black with a weight: every channel p x w / 256, rounded down.
uint32_t BlendOverBlack(uint32_t weight)
{
    // Weight 127 gives 200 x 127 / 256 = 99, then 49 and 24, so the word is 0xFF633118.
    return 0xFF000000u | ((200 * weight / 256) << 16) | ((100 * weight / 256) << 8) |
           (50 * weight / 256);
}

} // namespace

TEST(TDIBRasterizerTest, BlendMovesEachChannelByFlooredWeightedDifference)
{
    struct
    {
        uint32_t channel, pen, weight, expected;
    } cases[] = {
        {0, 200, 255, 199},   // 200 x 255 / 256 = 199.2
        {0, 255, 128, 127},   // 127.5
        {200, 0, 63, 150},    // 200 - 49.2, rounded down to -50
        {100, 100, 255, 100}, // nothing to move
        {10, 20, 0, 10},      // weight 0 keeps the value
        {31, 0, 255, 0},      // -30.9 floors to -31
    };
    for (const auto& c : cases)
    {
        // Negative steps tell flooring from truncation: 200 toward 0 by 63 must give 150, where
        // truncating -49.2 would give 151.
        EXPECT_EQ(c.expected, BlendChannel(c.channel, c.pen, c.weight))
            << c.channel << " toward " << c.pen << " by " << c.weight;
    }
}

TEST(TDIBRasterizerTest, IntegerLineIsClippedToTheBitmap)
{
    C32BitCanvas canvas(10, 10);
    // Both ends lie outside columns 0 to 9, so the row must be filled from edge to edge.
    canvas.rasterizer.DrawLine(Core::C2DPoint(-5, 5), Core::C2DPoint(20, 5));
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x < 10; ++x)
    {
        expected.insert({x, 5});
        EXPECT_EQ(kPen, canvas.At(x, 5));
    }
    EXPECT_EQ(expected, canvas.Touched());
}

TEST(TDIBRasterizerTest, IntegerLinesFollowBresenham)
{
    struct
    {
        Core::C2DPoint from, to;
        // The minor coordinate is rounded at each major step: from (0, 0) to (3, 1), y is 0.33 at
        // x = 1 and 0.67 at x = 2, which gives rows 0 and 1.
        std::set<std::pair<int, int>> pixels;
    } cases[] = {
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{3, 1}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, // the ends are ordered first
        {{1, 0}, {2, 3}, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}}, // y-major
        {{0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},         // ties take x as major axis
        {{4, 4}, {4, 4}, {{4, 4}}},                         // equal ends: one pixel
        {{0, -3}, {9, -1}, {}},                             // wholly above the bitmap
        {{-1, -1}, {-1, 12}, {}},                           // left of it
    };
    for (const auto& c : cases)
    {
        // A new canvas for each case keeps earlier pixels out of the comparison.
        C32BitCanvas canvas(10, 10);
        canvas.rasterizer.DrawLine(c.from, c.to);
        EXPECT_EQ(c.pixels, canvas.Touched())
            << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ")";
    }
}

TEST(TDIBRasterizerTest, IntegerDiagonalThroughAClipRectangleStaysInside)
{
    C32BitCanvas canvas(10, 10);
    // The last two values are a size, not a corner, so the clip covers columns and rows 2 to 6.
    canvas.rasterizer.SetOriginAndClip(Core::C2DPoint(0, 0), Core::C2DRectangle(2, 2, 5, 5));
    canvas.rasterizer.DrawLine(Core::C2DPoint(0, 0), Core::C2DPoint(9, 9));
    const std::set<std::pair<int, int>> expected = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    EXPECT_EQ(expected, canvas.Touched());
}

TEST(TDIBRasterizerTest, OriginMovesPointsAndTheClip)
{
    C32BitCanvas canvas(10, 10);
    // The clip is given in user coordinates: (0, 0, 3, 3) lies at (2, 3) in pixels.
    canvas.rasterizer.SetOriginAndClip(Core::C2DPoint(2, 3), Core::C2DRectangle(0, 0, 3, 3));
    canvas.rasterizer.DrawPoint(Core::C2DPoint(0, 0));
    // Maps to pixel (5, 3), while the clip ends at column 4.
    canvas.rasterizer.DrawPoint(Core::C2DPoint(3, 0)); // just right of the clip
    // Spans pixels 1 to 7 of row 5 once the origin is added; the clip leaves 2 to 4.
    canvas.rasterizer.DrawLine(Core::C2DPoint(-1, 2), Core::C2DPoint(5, 2));
    const std::set<std::pair<int, int>> expected = {{2, 3}, {2, 5}, {3, 5}, {4, 5}};
    EXPECT_EQ(expected, canvas.Touched());
}

TEST(TDIBRasterizerTest, ClipNeverReachesPastThePixelMemory)
{
    C32BitCanvas canvas(4, 4);
    // This clip spans -10 to 29 on both axes, so it has to be cut down to the 4 x 4 bitmap as
    // well.
    canvas.rasterizer.SetOriginAndClip(Core::C2DPoint(0, 0), Core::C2DRectangle(-10, -10, 40, 40));
    canvas.rasterizer.DrawLine(Core::C2DPoint(-20, 2), Core::C2DPoint(30, 2));
    canvas.rasterizer.DrawLine(C2DFloatPoint(1.0f, -20.0f), C2DFloatPoint(1.0f, 30.0f));
    for (const auto& pixel : canvas.Touched())
    {
        EXPECT_TRUE(pixel.first == 1 || pixel.second == 2);
    }
    // The last column still belongs to the bitmap, so cutting the clip must not lose it.
    EXPECT_EQ(kPen, canvas.At(3, 2));
}

TEST(TDIBRasterizerTest, AntiAliasedPointOnWholePixelBlendsOnlyThatPixel)
{
    C32BitCanvas canvas(10, 10);
    canvas.rasterizer.DrawPoint(C2DFloatPoint(4.0f, 4.0f));
    // The top weight is 255 but the divisor is 256, so red reaches 199 and not 200. Comparing with
    // kPen would fail here.
    EXPECT_EQ(BlendOverBlack(255), canvas.At(4, 4));
    // The three neighbours get weight 0: their colour stays, their alpha becomes opaque.
    EXPECT_EQ(0xFF000000u, canvas.At(5, 4));
    EXPECT_EQ(0xFF000000u, canvas.At(4, 5));
    EXPECT_EQ(0xFF000000u, canvas.At(5, 5));
    // A point touches its whole 2 x 2 block, whatever the weights.
    EXPECT_EQ(4u, canvas.Touched().size());
}

TEST(TDIBRasterizerTest, AntiAliasedPointBetweenPixelsSharesItsWeight)
{
    C32BitCanvas canvas(10, 10);
    canvas.rasterizer.DrawPoint(C2DFloatPoint(4.5f, 4.5f));
    for (const auto& pixel : {std::make_pair(4, 4), {5, 4}, {4, 5}, {5, 5}})
    {
        // A quarter of 255 is 63.75, cut to 63, so red becomes 200 x 63 / 256 = 49.
        EXPECT_EQ(BlendOverBlack(63), canvas.At(pixel.first, pixel.second))
            << pixel.first << "," << pixel.second;
    }
}

TEST(TDIBRasterizerTest, AntiAliasedPointsNeverWriteTheClipBorder)
{
    C32BitCanvas canvas(10, 10);
    // The clip covers columns and rows 2 to 7, yet anti-aliased points leave its outermost pixels
    // alone.
    canvas.rasterizer.SetOriginAndClip(Core::C2DPoint(0, 0), Core::C2DRectangle(2, 2, 6, 6));
    canvas.rasterizer.DrawPoint(C2DFloatPoint(2.0f, 4.0f)); // on the clip's first column
    for (int y = 0; y < 10; ++y)
    {
        // The fill of 0 matters: a weight-0 write would leave 0xFF000000 and be noticed.
        EXPECT_EQ(0u, canvas.At(2, y)) << y;
    }
    EXPECT_EQ(0xFF000000u, canvas.At(3, 4));                // the inside neighbour, weight 0
    canvas.rasterizer.DrawPoint(C2DFloatPoint(7.0f, 7.0f)); // the last column and row
    EXPECT_EQ(0u, canvas.At(7, 7));
}

TEST(TDIBRasterizerTest, AntiAliasedHorizontalLineOnWholePixels)
{
    C32BitCanvas canvas(10, 10);
    canvas.rasterizer.DrawLine(C2DFloatPoint(1.0f, 5.0f), C2DFloatPoint(8.0f, 5.0f));
    // Half of 255 is 127.5, cut to 127.
    EXPECT_EQ(BlendOverBlack(127), canvas.At(1, 5)); // gap 0.5
    EXPECT_EQ(BlendOverBlack(127), canvas.At(8, 5));
    for (int x = 2; x <= 7; ++x)
    {
        // Inner pixels carry the exact pen, so they can't come from a blend of weight 255, which
        // would give red 199.
        EXPECT_EQ(kPen, canvas.At(x, 5)) << x;
    }
    EXPECT_EQ(8u, canvas.Touched().size());
}

TEST(TDIBRasterizerTest, AntiAliasedVerticalLineUsesYAsMajorAxis)
{
    C32BitCanvas canvas(10, 10);
    // The ends are given in descending y, so this also covers a line whose ends need swapping.
    canvas.rasterizer.DrawLine(C2DFloatPoint(2.0f, 6.0f), C2DFloatPoint(2.0f, 0.0f));
    EXPECT_EQ(BlendOverBlack(127), canvas.At(2, 0));
    EXPECT_EQ(BlendOverBlack(127), canvas.At(2, 6));
    for (int y = 1; y <= 5; ++y)
    {
        EXPECT_EQ(kPen, canvas.At(2, y)) << y;
    }
    EXPECT_EQ(7u, canvas.Touched().size());
}

TEST(TDIBRasterizerTest, AntiAliasedSlopedLineSplitsTheMinorCoordinate)
{
    C32BitCanvas canvas(10, 10);
    canvas.rasterizer.DrawLine(C2DFloatPoint(0.0f, 0.0f), C2DFloatPoint(4.0f, 2.0f));
    struct
    {
        int x, y;
        uint32_t weight;
    } expected[] = {
        {0, 0, 127}, {4, 2, 127}, // the ends, gap 0.5
        {1, 1, 127}, {1, 0, 128}, // minor 0.5
        {2, 1, 255},              // minor 1.0: the pixel below has weight 0
        {3, 2, 127}, {3, 1, 128}, // minor 1.5
    };
    for (const auto& e : expected)
    {
        // Here y = x / 2. At x = 1 the fraction 0.5 gives row 1 the weight 127, and row 0 gets the
        // rest of 255, which is 128.
        EXPECT_EQ(BlendOverBlack(e.weight), canvas.At(e.x, e.y)) << e.x << "," << e.y;
    }
    // The weight-0 pixel in column 2 isn't written, unlike the weight-0 neighbours of a point;
    // otherwise the count would be 8.
    EXPECT_EQ(7u, canvas.Touched().size());
}

TEST(TDIBRasterizerTest, AntiAliasedBlendKeepsAlphaOpaque)
{
    // The fill has alpha 0, so an alpha of 0xFF can only come from the drawing.
    C32BitCanvas canvas(10, 10, 0x00102030);
    canvas.rasterizer.DrawLine(C2DFloatPoint(0.3f, 1.2f), C2DFloatPoint(8.7f, 6.9f));
    canvas.rasterizer.DrawPoint(C2DFloatPoint(5.25f, 2.75f));
    for (const auto& pixel : canvas.Touched(0x00102030))
    {
        EXPECT_EQ(0xFFu, canvas.At(pixel.first, pixel.second) >> 24);
    }
    // Without this check the loop above would also pass if nothing had been drawn.
    EXPECT_FALSE(canvas.Touched(0x00102030).empty());
}

TEST(TDIBRasterizerTest, PositionsThatAreNotNumbersDrawNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    C32BitCanvas canvas(10, 10);
    canvas.rasterizer.DrawLine(C2DFloatPoint(nan, 1.0f), C2DFloatPoint(5.0f, 5.0f));
    canvas.rasterizer.DrawLine(C2DFloatPoint(1.0f, 1.0f), C2DFloatPoint(5.0f, inf));
    canvas.rasterizer.DrawPoint(C2DFloatPoint(nan, nan));
    canvas.rasterizer.DrawPoint(C2DFloatPoint(4.0f, -inf));
    // This value is finite but beyond the largest 32-bit int, 2147483647, where converting a float
    // to int is undefined.
    canvas.rasterizer.DrawPoint(C2DFloatPoint(3e9f, 4.0f));
    EXPECT_TRUE(canvas.Touched().empty());
}

TEST(TDIBRasterizerTest, FarAwayEndsAreClippedBeforeDrawing)
{
    C32BitCanvas canvas(10, 10);
    canvas.rasterizer.DrawLine(C2DFloatPoint(-1e30f, 5.0f), C2DFloatPoint(1e30f, 5.0f));
    // Columns 0 and 9 are left unchecked; only the inner ones are required to hold the full pen.
    for (int x = 1; x <= 8; ++x)
    {
        EXPECT_EQ(kPen, canvas.At(x, 5)) << x;
    }
    C32BitCanvas integer(10, 10);
    // Both spans are 200000, and their product of 4e10 doesn't fit in 32 bits, so clipping
    // arithmetic has to allow for that. The diagonal must still cross all 10 rows.
    integer.rasterizer.DrawLine(Core::C2DPoint(-100000, -100000), Core::C2DPoint(100000, 100000));
    EXPECT_EQ(10u, integer.Touched().size());
}

TEST(TDIBRasterizerTest, EveryFormatWritesItsPenValue)
{
    const CColor pen(255, 128, 7);
    {
        std::vector<uint8_t> grey(8 * 2, 0); // width 5: rows of 8 bytes
        TDIBRasterizer<CDIB8MonoIterator> r(grey.data(), Core::C2DSize(5, 2));
        r.SetPenColor(pen);
        r.SetOriginAndClip(Core::C2DPoint(0, 0), Core::C2DRectangle(0, 0, 5, 2));
        r.DrawPoint(Core::C2DPoint(4, 1));
        // Green counts twice: (255 + 7 + 256) >> 2 = 129. Row 1 starts at byte 8, not 5.
        EXPECT_EQ((255 + 7 + 2 * 128) >> 2, grey[8 + 4]);
    }
    {
        std::vector<uint16_t> words(6 * 2, 0); // width 5: rows of 6 words
        TDIBRasterizer<CDIB16BGRIterator> r(words.data(), Core::C2DSize(5, 2));
        r.SetPenColor(pen);
        r.SetOriginAndClip(Core::C2DPoint(0, 0), Core::C2DRectangle(0, 0, 5, 2));
        r.DrawPoint(Core::C2DPoint(4, 1));
        // Each channel keeps its top 5 bits: 31, 16 and 0, so 0x7C00 + 0x0200 = 0x7E00.
        EXPECT_EQ(0x7E00, words[6 + 4]);
    }
    {
        std::vector<uint8_t> bytes(16 * 2, 0); // width 5: rows of 16 bytes
        TDIBRasterizer<CDIB24BGRIterator> r(bytes.data(), Core::C2DSize(5, 2));
        r.SetPenColor(pen);
        r.SetOriginAndClip(Core::C2DPoint(0, 0), Core::C2DRectangle(0, 0, 5, 2));
        r.DrawLine(Core::C2DPoint(3, 1), Core::C2DPoint(4, 1));
        // Pixels 3 and 4 of row 1 (bytes B, G, R), then the row's padding byte.
        const uint8_t expected[] = {7, 128, 255, 7, 128, 255, 0};
        for (int i = 0; i < 7; ++i)
        {
            // Row 1 starts at byte 16 and pixel 3 lies 3 x 3 = 9 bytes into it. The seventh byte
            // catches a write that spills into the padding.
            EXPECT_EQ(expected[i], bytes[16 + 9 + i]) << i;
        }
    }
}

TEST(TDIBRasterizerTest, AntiAliasedBlendInNarrowFormats)
{
    {
        std::vector<uint16_t> words(4 * 4, 0x7FFF); // white
        TDIBRasterizer<CDIB16BGRIterator> r(words.data(), Core::C2DSize(4, 4));
        r.SetPenColor(CColor(0, 0, 0));
        r.SetOriginAndClip(Core::C2DPoint(0, 0), Core::C2DRectangle(0, 0, 4, 4));
        r.DrawPoint(C2DFloatPoint(1.5f, 1.5f));
        // 31 + floor(-31 x 63 / 256) = 31 - 8 in every 5-bit field.
        EXPECT_EQ((23 << 10) | (23 << 5) | 23, words[4 + 1]);
        EXPECT_EQ(0x7FFF, words[0]);
    }
    {
        std::vector<uint8_t> grey(4 * 4, 0);
        TDIBRasterizer<CDIB8MonoIterator> r(grey.data(), Core::C2DSize(4, 4));
        r.SetPenColor(CColor(255, 255, 255));
        r.SetOriginAndClip(Core::C2DPoint(0, 0), Core::C2DRectangle(0, 0, 4, 4));
        r.DrawPoint(C2DFloatPoint(1.5f, 1.5f));
        // 255 x 63 / 256 = 62.75, cut to 62.
        EXPECT_EQ(255 * 63 / 256, grey[4 + 1]);
    }
}

TEST(TDIBRasterizerTest, ArbitraryLinesAndPointsStayInsideThePixelMemory)
{
    // Exact-fit memory, so that the address sanitizer reports any write past it.
    std::mt19937 random(7);
    // Coordinates reach well beyond the 7 x 5 bitmap on every side, so ends fall both inside and
    // outside it.
    std::uniform_real_distribution<float> coordinate(-20.0f, 30.0f);
    std::uniform_int_distribution<int> clipSide(0, 12);
    for (int round = 0; round < 2000; ++round)
    {
        // Allocated anew each round, so no write can land in spare space left by a larger bitmap.
        std::vector<uint32_t> words(7 * 5, 0);
        TDIBRasterizer<CDIB32BGRIterator> rasterizer(words.data(), Core::C2DSize(7, 5));
        rasterizer.SetPenColor(CColor(1, 2, 3));
        // Origins and clip corners run from -6 to 6 and clip sizes from 0 to 12, so empty, partly
        // outside and oversized clips all can occur.
        rasterizer.SetOriginAndClip(Core::C2DPoint(clipSide(random) - 6, clipSide(random) - 6),
                                    Core::C2DRectangle(clipSide(random) - 6, clipSide(random) - 6,
                                                       clipSide(random), clipSide(random)));
        const C2DFloatPoint from(coordinate(random), coordinate(random));
        const C2DFloatPoint to(coordinate(random), coordinate(random));
        rasterizer.DrawLine(from, to);
        rasterizer.DrawPoint(from);
        // The casts truncate toward zero, so the integer line follows roughly the same path as the
        // anti-aliased one.
        rasterizer.DrawLine(Core::C2DPoint(static_cast<int>(from.x), static_cast<int>(from.y)),
                            Core::C2DPoint(static_cast<int>(to.x), static_cast<int>(to.y)));
    }
}
