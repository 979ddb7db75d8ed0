/*
 * Draws into memory through Core Graphics contexts and reads the pixels back. The contexts stand
 * over bitmaps in 32-bit, 16-bit and 8-bit grey layouts, over a window's backing memory and over a
 * layer; the last two draw but do not answer as bitmap contexts. User space normally has y
 * pointing up from the bottom-left corner while memory starts with the top row, so many expected
 * positions are converted between the two. Colours in 32-bit pixels read 0xAARRGGBB and are
 * already multiplied by alpha, and blended values are compared with Near to allow for rounding.
 */
#include "QuartzTestSupport.h"

#include <CoreGraphics/OrvexCGWindowContext.h>

#include <gtest/gtest.h>

#include <cstring>

TEST(CGBitmapContextTest, LayoutsAnswerTheirDepthAndRows)
{
    // The bitmap is 3 by 2 pixels in each case. A row therefore needs at least 12 bytes at 32
    // bits, 6 at 16 bits and 3 at 8 bits, which is why 8 bytes are too short for the 32-bit layout
    // but enough for the 16-bit one.
    struct Case
    {
        const char* name;
        size_t bitsPerComponent, bytesPerRow;
        bool gray;
        UInt32 info;
        size_t bitsPerPixel; // 0: no context
    } cases[] = {
        {"32-bit premultiplied first", 8, 12, false, 0x2002, 32},
        {"32-bit skip first", 8, 12, false, 0x2006, 32},
        {"16-bit 5 bits", 5, 8, false, 0x1006, 16},
        {"8-bit grey", 8, 4, true, 0, 8},
        {"8-bit grey, odd rows", 8, 3, true, 0, 8},
        {"grey with alpha", 8, 12, true, 0x2002, 0},
        {"RGB without alpha at 8 bits", 8, 12, false, 0, 0},
        {"rows too short", 8, 8, false, 0x2002, 0},
        {"float components", 8, 12, false, 0x2102, 0},
    };
    for (const Case& c : cases)
    {
        CGColorSpaceRef space =
            c.gray ? CGColorSpaceCreateDeviceGray() : CGColorSpaceCreateDeviceRGB();
        std::vector<uint8_t> memory(c.bytesPerRow * 2 + 16);
        CGContextRef ctx = CGBitmapContextCreate(memory.data(), 3, 2, c.bitsPerComponent,
                                                 c.bytesPerRow, space, c.info);
        // The context keeps what it needs of the colour space, so the test can drop its own
        // reference right after creation, whether or not that succeeded.
        CGColorSpaceRelease(space);
        if (c.bitsPerPixel == 0)
        {
            EXPECT_EQ(ctx, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(ctx, nullptr) << c.name;
        EXPECT_EQ(CGBitmapContextGetBitsPerPixel(ctx), c.bitsPerPixel) << c.name;
        EXPECT_EQ(CGBitmapContextGetData(ctx), memory.data()) << c.name;
        EXPECT_EQ(CGBitmapContextGetWidth(ctx), 3u) << c.name;
        EXPECT_EQ(CGBitmapContextGetHeight(ctx), 2u) << c.name;
        EXPECT_EQ(CGBitmapContextGetBytesPerRow(ctx), c.bytesPerRow) << c.name;
        CGContextRelease(ctx);
    }
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    // Null memory with 0 bytes per row asks the context to allocate for itself, which is allowed;
    // the width of 0 is what has to make this fail.
    EXPECT_EQ(CGBitmapContextCreate(nullptr, 0, 10, 8, 0, rgb, 0x2002), nullptr);
    CGColorSpaceRelease(rgb);
}

TEST(CGBitmapContextTest, FillsArePremultipliedAndTakeTheGlobalAlpha)
{
    TestBitmap bitmap(4, 4);
    CGContextSetRGBFillColor(bitmap.context, 1, 0, 0, 0.5);
    CGContextFillRect(bitmap.context, CGRectMake(0, 0, 2, 4));
    CGContextSetRGBFillColor(bitmap.context, 1, 1, 1, 1);
    // The global alpha multiplies the alpha of the colour, so opaque white is drawn at 1 * 0.5.
    CGContextSetAlpha(bitmap.context, 0.5);
    CGContextFillRect(bitmap.context, CGRectMake(2, 0, 2, 4));
    uint32_t red = bitmap.At(0, 0), white = bitmap.At(3, 3);
    // Half of 255 is 127.5, so alpha comes out near 128. Red is stored as 1 * 0.5 and is also near
    // 128, not 255.
    EXPECT_TRUE(Near(red >> 24, 128)) << std::hex << red;
    EXPECT_TRUE(Near((red >> 16) & 0xFF, 128)) << std::hex << red;
    EXPECT_EQ(red & 0xFFFF, 0u);
    // White has the same value in all three colours, so after multiplying, all four bytes are near
    // 128.
    for (int shift : {0, 8, 16, 24})
        EXPECT_TRUE(Near((white >> shift) & 0xFF, 128)) << std::hex << white;
}

TEST(CGBitmapContextTest, UserSpaceStartsBottomUpAndTheFlipMakesItTopDown)
{
    // The last argument chooses the flip. User row 0 is then the first row in memory; without the
    // flip it is the last one, row 3 of 4.
    TestBitmap flipped(4, 4, true), plain(4, 4, false);
    for (TestBitmap* b : {&flipped, &plain})
    {
        CGContextSetRGBFillColor(b->context, 0, 0, 1, 1);
        CGContextFillRect(b->context, CGRectMake(0, 0, 4, 1));
    }
    EXPECT_EQ(flipped.At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(flipped.At(0, 3), 0u);
    EXPECT_EQ(plain.At(0, 3), 0xFF0000FFu);
    EXPECT_EQ(plain.At(0, 0), 0u);
    CGAffineTransform ctm = CGContextGetCTM(flipped.context);
    // The flip maps y to 4 - y, hence a factor of -1 and an offset equal to the height.
    EXPECT_EQ(ctm.d, -1);
    EXPECT_EQ(ctm.ty, 4);
}

TEST(CGBitmapContextTest, ClipShrinksAndComesBackWithTheState)
{
    TestBitmap bitmap(10, 10);
    CGContextTranslateCTM(bitmap.context, 2, 3);
    CGRect whole = CGContextGetClipBoundingBox(bitmap.context);
    // The origin moved to (2, 3), so the corner of the bitmap now has the user coordinates (-2,
    // -3). The size stays the same.
    EXPECT_EQ(whole.origin.x, -2);
    EXPECT_EQ(whole.origin.y, -3);
    EXPECT_EQ(whole.size.width, 10);
    CGContextSaveGState(bitmap.context);
    CGContextClipToRect(bitmap.context, CGRectMake(0, 0, 3, 3));
    CGContextClipToRect(bitmap.context, CGRectMake(1, 1, 10, 10));
    // A new clip only narrows the old one: 0 to 3 and 1 to 11 leave 1 to 3 on both axes, so the
    // origin is 1 and the size 2.
    CGRect clip = CGContextGetClipBoundingBox(bitmap.context);
    EXPECT_EQ(clip.origin.x, 1);
    EXPECT_EQ(clip.origin.y, 1);
    EXPECT_EQ(clip.size.width, 2);
    EXPECT_EQ(clip.size.height, 2);
    CGContextSetRGBFillColor(bitmap.context, 0, 1, 0, 1);
    CGContextSetAlpha(bitmap.context, 0.25);
    CGContextRestoreGState(bitmap.context);
    // The restored state fills opaque black everywhere; the clipped fill went into the memory
    // pixels (3..4, 4..5) only.
    CGContextSaveGState(bitmap.context);
    CGContextClipToRect(bitmap.context, CGRectMake(0, 0, 3, 3));
    CGContextClipToRect(bitmap.context, CGRectMake(1, 1, 10, 10));
    CGContextSetRGBFillColor(bitmap.context, 0, 1, 0, 1);
    CGContextFillRect(bitmap.context, CGRectMake(-10, -10, 100, 100));
    CGContextRestoreGState(bitmap.context);
    for (size_t y = 0; y < 10; ++y)
        for (size_t x = 0; x < 10; ++x)
        {
            // The clip from 1 to 3, moved by (2, 3), covers x from 3 to 5 and y from 4 to 6, which
            // are the pixels 3 and 4 across and 4 and 5 down.
            bool inside = x >= 3 && x <= 4 && y >= 4 && y <= 5;
            EXPECT_EQ(bitmap.At(x, y), inside ? 0xFF00FF00u : 0u) << x << "," << y;
        }
    // User (-2, -3) is memory pixel (0, 0), outside the former clip. Opaque black there shows that
    // clip, colour and alpha all came back.
    CGContextFillRect(bitmap.context, CGRectMake(-2, -3, 1, 1));
    EXPECT_EQ(bitmap.At(0, 0), 0xFF000000u);
}

TEST(CGBitmapContextTest, LineBetweenPixelCentresCoversOneRow)
{
    TestBitmap bitmap(10, 5);
    CGContextSetRGBStrokeColor(bitmap.context, 1, 1, 1, 1);
    // With the default width of 1 the line reaches from y 2.0 to 3.0. That is exactly row 2, so
    // antialiasing leaves nothing on rows 1 and 3.
    CGPoint segment[] = {{0.5f, 2.5f}, {9.5f, 2.5f}};
    // The count is the number of points, not of segments: two points make one segment.
    CGContextStrokeLineSegments(bitmap.context, segment, 2);
    for (size_t x = 1; x < 9; ++x)
        EXPECT_EQ(bitmap.At(x, 2), 0xFFFFFFFFu) << x;
    // Butt caps end at the centres: the end pixels are half covered.
    EXPECT_TRUE(Near(bitmap.Alpha(0, 2), 128));
    EXPECT_TRUE(Near(bitmap.Alpha(9, 2), 128));
    for (size_t x = 0; x < 10; ++x)
    {
        EXPECT_EQ(bitmap.At(x, 1), 0u);
        EXPECT_EQ(bitmap.At(x, 3), 0u);
    }
}

TEST(CGBitmapContextTest, WithoutAntialiasingEdgesAreHard)
{
    TestBitmap bitmap(10, 10);
    CGContextSetShouldAntialias(bitmap.context, false);
    CGContextSetRGBFillColor(bitmap.context, 1, 1, 1, 1);
    // The fractional bounds make the edge cut through pixels, which antialiasing would leave
    // partly covered.
    CGContextFillEllipseInRect(bitmap.context, CGRectMake(0.3f, 0.3f, 9.1f, 9.1f));
    size_t inked = 0;
    for (uint32_t p : bitmap.pixels)
    {
        EXPECT_TRUE(p == 0 || p == 0xFFFFFFFF) << std::hex << p;
        inked += p != 0;
    }
    // The ellipse has an area of about 3.14 * 4.55 * 4.55 = 65 pixels, so 50 leaves room for
    // different choices at the edge while still proving that it was filled.
    EXPECT_GT(inked, 50u);
}

TEST(CGBitmapContextTest, GreyContextKeepsPixelsWrittenDirectly)
{
    // Three pixels and one padding byte make a row of 4 bytes, so the second row starts at index
    // 4.
    std::vector<uint8_t> memory(4 * 2, 0);
    CGColorSpaceRef gray = CGColorSpaceCreateDeviceGray();
    CGContextRef ctx = CGBitmapContextCreate(memory.data(), 3, 2, 8, 4, gray, 0);
    CGColorSpaceRelease(gray);
    // A context that draws in a buffer of its own has to take this byte over; writing back an
    // older copy would lose it.
    memory[2] = 200; // written by hand between two drawing operations
    CGContextSetRGBFillColor(ctx, 1, 0, 0, 1);
    CGContextFillRect(ctx, CGRectMake(0, 1, 1, 1)); // y up: memory row 0
    CGContextSetGrayFillColor(ctx, 0.5, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, 3, 1)); // memory row 1
    // Red turns into grey by its share of the brightness, about 0.3, and 0.3 * 255 = 76.5.
    EXPECT_TRUE(Near(memory[0], 77)) << int(memory[0]);
    EXPECT_EQ(memory[1], 0);
    EXPECT_EQ(memory[2], 200);
    EXPECT_EQ(memory[3], 0); // the padding byte of the row is never touched
    for (int x = 0; x < 3; ++x)
        EXPECT_TRUE(Near(memory[4 + x], 128)) << x;
    CGContextRelease(ctx);
}

TEST(CGBitmapContextTest, SixteenBitContextWritesFiveBitWords)
{
    // A row is 8 bytes or four words for three pixels, so memory[4] is the first pixel of the
    // second row and memory[5] the one next to it.
    std::vector<uint16_t> memory(4 * 2, 0);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef ctx = CGBitmapContextCreate(memory.data(), 3, 2, 5, 8, rgb, 0x1006);
    CGColorSpaceRelease(rgb);
    memory[5] = 0x7C00; // a red pixel written directly
    CGContextSetRGBFillColor(ctx, 1, 1, 1, 1);
    CGContextFillRect(ctx, CGRectMake(0, 1, 3, 1)); // memory row 0
    CGContextSetRGBFillColor(ctx, 0, 1, 0, 1);
    CGContextFillRect(ctx, CGRectMake(0, 0, 1, 1));
    // Five bits for each colour and an unused top bit: white is 31 << 10 | 31 << 5 | 31 = 0x7FFF,
    // and green alone is 31 << 5 = 0x03E0.
    EXPECT_EQ(memory[0], 0x7FFF);
    EXPECT_EQ(memory[2], 0x7FFF);
    EXPECT_EQ(memory[4], 0x03E0);
    // Neither fill covers this pixel, so the word written by hand must survive both.
    EXPECT_EQ(memory[5], 0x7C00);
    CGContextRelease(ctx);
}

TEST(CGBitmapContextTest, WindowContextDrawsButIsNoBitmapContext)
{
    std::vector<uint32_t> backing(4 * 4, 0);
    // Four pixels of 4 bytes give the 16 bytes of a row. The context draws straight into backing,
    // which has to outlive it.
    CGContextRef window = OrvexCGWindowContextCreate(backing.data(), 4, 4, 16);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CGBitmapContextGetData(window), nullptr);
    EXPECT_EQ(CGBitmapContextGetWidth(window), 0u);
    CGContextSetRGBFillColor(window, 1, 0, 0, 1);
    CGContextFillRect(window, CGRectMake(0, 0, 1, 1)); // bottom-left
    // Bottom-left is the first pixel of the last memory row, at index 3 * 4 + 0 = 12.
    EXPECT_EQ(backing[12], 0xFFFF0000u);
    CGContextRelease(window);
    EXPECT_EQ(OrvexCGWindowContextCreate(nullptr, 4, 4, 16), nullptr);
}

TEST(CGBitmapContextTest, LayerIsDrawnBackLikeAnImage)
{
    TestBitmap bitmap(8, 8);
    CGLayerRef layer = CGLayerCreateWithContext(bitmap.context, CGSizeMake(2, 2), nullptr);
    ASSERT_NE(layer, nullptr);
    CGContextRef lc = CGLayerGetContext(layer);
    EXPECT_EQ(CGBitmapContextGetData(lc), nullptr);
    CGContextSetRGBFillColor(lc, 1, 0, 0, 1);
    CGContextFillRect(lc, CGRectMake(0, 1, 2, 1)); // the layer's top row
    CGContextSetRGBFillColor(lc, 0, 0, 1, 1);
    CGContextFillRect(lc, CGRectMake(0, 0, 2, 1));
    // Drawn as the graphics code draws it: flipped back so that it stands upright.
    CGContextSaveGState(bitmap.context);
    // Together the two steps map y to 5 - y. The layer's top row, from 1 to 2, lands on memory row
    // 3, and its bottom row, from 0 to 1, on row 4, so red stays above blue.
    CGContextTranslateCTM(bitmap.context, 0, 3 + 2);
    CGContextScaleCTM(bitmap.context, 1, -1);
    CGContextDrawLayerAtPoint(bitmap.context, CGPointMake(4, 0), layer);
    CGContextRestoreGState(bitmap.context);
    EXPECT_EQ(bitmap.At(4, 3), 0xFFFF0000u);
    EXPECT_EQ(bitmap.At(5, 4), 0xFF0000FFu);
    // The layer covers columns 4 and 5 and rows 3 and 4 only; its neighbours to the left and below
    // must stay empty.
    EXPECT_EQ(bitmap.At(3, 3), 0u);
    EXPECT_EQ(bitmap.At(4, 5), 0u);
    CGLayerRelease(layer);
}

TEST(CGBitmapContextTest, ImageOfAContextIsACopy)
{
    TestBitmap bitmap(2, 2);
    CGContextSetRGBFillColor(bitmap.context, 1, 1, 1, 1);
    CGContextFillRect(bitmap.context, CGRectMake(0, 0, 1, 1));
    CGImageRef image = CGBitmapContextCreateImage(bitmap.context);
    ASSERT_NE(image, nullptr);
    // Drawn after the image was made: this is pixel (1, 1), index 3, which must still be empty in
    // the image.
    CGContextFillRect(bitmap.context, CGRectMake(1, 1, 1, 1));
    size_t size = 0;
    // The bytes belong to the image's data provider, so they are read before the image is
    // released. Two rows of two 4-byte pixels make 16 bytes.
    const uint32_t* bytes = static_cast<const uint32_t*>(
        OrvexCGDataProviderGetBytes(CGImageGetDataProvider(image), &size));
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(bytes[0], 0xFFFFFFFFu);
    EXPECT_EQ(bytes[3], 0u);
    EXPECT_EQ(CGImageGetBitsPerPixel(image), 32u);
    EXPECT_EQ(CGImageGetBitmapInfo(image), 0x2002u);
    CGImageRelease(image);
}
