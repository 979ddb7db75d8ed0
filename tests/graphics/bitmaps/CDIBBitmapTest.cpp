/*
 * Exercises a bitmap whose pixels live in a Core Graphics bitmap context, from creation at a
 * requested depth through sharing, resizing, clearing and drawing to destruction. Most checks
 * write through a pixel access or a drawing call and then read the raw memory back, so that layout
 * and row order are tested along with the values. Shares, images and draw surfaces made from one
 * bitmap point at the same pixel memory, and the tests delete these holders in a chosen order to
 * show who keeps it alive. Several ownership checks rely on the sanitizers: a leak or a double
 * free shows there and not in an expectation.
 */
#include "graphics/CDIBBitmap.h"
#include "graphics/BitmapContext.h"
#include "graphics/CBitmapAdapter.h"
#include "graphics/CDIB32BGRIterator.h"
#include "graphics/CSharedBitmap.h"
#include "graphics/IDrawSurface.h"
#include "graphics/IRGBPixelAccess.h"
#include "graphics/ISharedImage.h"
#include "graphics/TDIBSurface.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::Graphics;

namespace
{

// Takes a row to be exactly width words long, so it fits 32-bit layouts without row padding and no
// others. The word is read in native order, which on a little-endian machine puts alpha in the top
// byte: colour (1, 2, 3) reads as 0xFF010203.
uint32_t WordAt(const IBitmap& bitmap, int x, int y)
{
    uint32_t word = 0;
    std::memcpy(&word, bitmap.GetData() + (y * bitmap.GetSize().width + x) * 4, 4);
    return word;
}

// A failed ASSERT returns from this helper and not from the test that called it, so the test goes
// on and fails again at its own pixel check.
void SetPixel(IBitmap& bitmap, int x, int y, const CColor& rgb)
{
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    ASSERT_TRUE(access);
    access->SetPixel(Core::C2DPoint(x, y), rgb);
}

bool AllZero(const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (bytes[i] != 0)
        {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(CDIBBitmapTest, RequestedDepthsGiveTheSystemLayouts)
{
    struct
    {
        int width, height, requested, bitsPerPixel;
        size_t bytesPerRow;
    } cases[] = {
        {3, 2, 8, 8, 4},    // grey rows rounded up to 4 bytes
        {3, 2, 1, 8, 4},    // a 1-bit request gives the grey layout
        {5, 1, 16, 16, 12}, // 6 words per row
        {2, 2, 24, 32, 8},  // a 24-bit request gives 32 bits premultiplied
        {2, 2, 32, 32, 8},
    };
    // The expected row size is the pixel bytes rounded up to a multiple of 4: 5 pixels of 16 bits
    // take 10 bytes and give 12.
    for (const auto& c : cases)
    {
        CDIBBitmap bitmap(Core::C2DSize(c.width, c.height), c.requested);
        CGContextRef context = bitmap.GetSystemHandle();
        ASSERT_NE(nullptr, context) << c.requested;
        EXPECT_EQ(c.bitsPerPixel, bitmap.GetBitsPerPixel()) << c.requested;
        EXPECT_EQ(c.bytesPerRow, CGBitmapContextGetBytesPerRow(context)) << c.requested;
        EXPECT_EQ(c.width, bitmap.GetSize().width);
        EXPECT_EQ(c.height, bitmap.GetSize().height);
        // The count is taken from the row size and not from the width, so the padding bytes must
        // be zero too.
        EXPECT_TRUE(AllZero(bitmap.GetData(), c.bytesPerRow * c.height)) << c.requested;
    }
}

TEST(CDIBBitmapTest, WithoutContextEverythingAnswersEmpty)
{
    struct
    {
        int width, height, requested;
    } cases[] = {{0, 10, 32}, {10, 0, 8}, {-3, 4, 32}, {4, 4, 12}};
    // The first three cases have a zero or negative side; the last has a valid size but a depth of
    // 12, which gets no context either.
    for (const auto& c : cases)
    {
        CDIBBitmap bitmap(Core::C2DSize(c.width, c.height), c.requested);
        EXPECT_EQ(nullptr, bitmap.GetSystemHandle());
        EXPECT_EQ(0, bitmap.GetSize().width);
        EXPECT_EQ(0, bitmap.GetSize().height);
        // Without a context the depth is still the requested one, even the unsupported 12, while
        // the size falls back to 0 x 0.
        EXPECT_EQ(c.requested, bitmap.GetBitsPerPixel());
        EXPECT_EQ(nullptr, bitmap.GetData());
        EXPECT_EQ(nullptr, bitmap.CreateDrawSurface());
        EXPECT_EQ(nullptr, bitmap.CreatePixelAccess());
        // Has no pixels to clear and must simply return.
        bitmap.Clear();
        // An image object is handed out even here, unlike the surface and the pixel access, so
        // callers get an object whose handle is null.
        std::unique_ptr<ISharedImage> image(bitmap.CreateImage());
        ASSERT_TRUE(image);
        EXPECT_EQ(nullptr, image->GetSystemHandle());
        // The image made from an empty bitmap does not join its share group; compare the count of
        // 2 once there are pixels.
        EXPECT_EQ(1, bitmap.GetShareCount());
    }
}

TEST(CDIBBitmapTest, SharesReadAndWriteTheSamePixelsUntilTheLastGoes)
{
    auto* first = new CDIBBitmap(Core::C2DSize(2, 2), 32);
    ISharedBitmap* second = first->CreateShare();
    EXPECT_EQ(2, first->GetShareCount());
    EXPECT_EQ(2, second->GetShareCount());
    EXPECT_EQ(first->GetData(), second->GetData());
    // Written through one share and read through the other. Pixel (1, 1) is word 1 x 2 + 1 = 3 of
    // the block.
    SetPixel(*second, 1, 1, CColor(1, 2, 3));
    EXPECT_EQ(0xFF010203u, WordAt(*first, 1, 1));
    delete first;
    // The pixels stay with the remaining share; it frees them when it goes (checked by the leak
    // and address sanitizers).
    EXPECT_EQ(1, second->GetShareCount());
    EXPECT_EQ(0xFF010203u, WordAt(*second, 1, 1));
    delete second;
}

TEST(CDIBBitmapTest, ImageReadsTheBitmapsPixelsAndKeepsThemAlive)
{
    auto* bitmap = new CDIBBitmap(Core::C2DSize(3, 2), 32);
    ISharedImage* image = bitmap->CreateImage();
    ASSERT_NE(nullptr, image->GetSystemHandle());
    EXPECT_EQ(2, bitmap->GetShareCount());
    EXPECT_EQ(3, image->GetSize().width);
    EXPECT_EQ(2, image->GetSize().height);
    // Drawn after the image was made, and still seen by it: no copy was taken.
    SetPixel(*bitmap, 2, 1, CColor(9, 8, 7));
    size_t size = 0;
    const auto* bytes = static_cast<const unsigned char*>(
        OrvexCGDataProviderGetBytes(CGImageGetDataProvider(image->GetSystemHandle()), &size));
    EXPECT_EQ(static_cast<const void*>(bitmap->GetData()), static_cast<const void*>(bytes));
    // 3 x 2 pixels of 4 bytes each.
    EXPECT_EQ(24u, size);
    // The image is now the last holder. The read below goes through the pointer fetched earlier,
    // which is valid only because the image's share keeps the memory.
    delete bitmap;
    uint32_t word = 0;
    // Row 1 starts after 3 words and the pixel is at x 2, so this is byte 20, the last word of the
    // 24.
    std::memcpy(&word, bytes + (3 + 2) * 4, 4);
    EXPECT_EQ(0xFF090807u, word);
    delete image;
}

TEST(CDIBBitmapTest, ResizeGivesFreshPixelsOrNoContext)
{
    CDIBBitmap bitmap(Core::C2DSize(2, 2), 24);
    // A white pixel is left behind so that the zero check after the resize can tell fresh memory
    // from reused memory.
    SetPixel(bitmap, 0, 0, CColor(255, 255, 255));
    bitmap.Resize(Core::C2DSize(4, 3));
    ASSERT_NE(nullptr, bitmap.GetSystemHandle());
    EXPECT_EQ(4, bitmap.GetSize().width);
    EXPECT_EQ(3, bitmap.GetSize().height);
    // The 24-bit request became 32 bits at creation, and the resize keeps that depth.
    EXPECT_EQ(32, bitmap.GetBitsPerPixel());
    EXPECT_TRUE(AllZero(bitmap.GetData(), 4 * 4 * 3));
    // Asked for the current size, it is left without a context.
    bitmap.Resize(Core::C2DSize(4, 3));
    EXPECT_EQ(nullptr, bitmap.GetSystemHandle());
    EXPECT_EQ(32, bitmap.GetBitsPerPixel());
    // Losing the context does not end the bitmap's use: a later resize to another size gives it
    // pixels again.
    bitmap.Resize(Core::C2DSize(5, 5));
    EXPECT_EQ(5, bitmap.GetSize().width);
    bitmap.Resize(Core::C2DSize(0, 5));
    EXPECT_EQ(nullptr, bitmap.GetSystemHandle());
}

TEST(CDIBBitmapTest, GivingANewContextFreesTheOnlyHoldersPixels)
{
    CDIBBitmap bitmap(Core::C2DSize(8, 8), 32);
    ISharedBitmap* share = bitmap.CreateShare();
    SetPixel(bitmap, 0, 0, CColor(1, 1, 1));
    // The share keeps the old pixels; the bitmap leaves the group.
    bitmap.SetSystemHandle(CreateTopDownBitmapContext(Core::C2DSize(2, 2), 8));
    // Both sides count themselves alone now: the share keeps the old group and the bitmap starts
    // its own.
    EXPECT_EQ(1, share->GetShareCount());
    EXPECT_EQ(1, bitmap.GetShareCount());
    EXPECT_EQ(0xFF010101u, WordAt(*share, 0, 0));
    // The depth follows the context that was handed in, not the 32 bits asked for at construction.
    EXPECT_EQ(8, bitmap.GetBitsPerPixel());
    delete share;
    // Without another holder the old pixels go with the old context (the leak sanitizer
    // reports them otherwise).
    bitmap.SetSystemHandle(CreateTopDownBitmapContext(Core::C2DSize(3, 3), 16));
    bitmap.SetSystemHandle(nullptr);
    EXPECT_EQ(nullptr, bitmap.GetData());
}

TEST(CDIBBitmapTest, ClearOfATwentyFourBitRequestClearsWholeWords)
{
    CDIBBitmap bitmap(Core::C2DSize(3, 2), 24);
    // Fills the fourth byte of each pixel as well. Clearing by the requested 3 bytes per pixel
    // would cover 18 of the 24 bytes and leave the last 6 at 0xAB.
    std::memset(bitmap.GetData(), 0xAB, 4 * 3 * 2);
    bitmap.Clear();
    EXPECT_TRUE(AllZero(bitmap.GetData(), 4 * 3 * 2));
}

TEST(CDIBBitmapTest, ClearCoversTheRowPaddingOfNarrowFormats)
{
    // A width of 3 leaves padding at both depths: 3 bytes in a row of 4, and 6 bytes in a row of
    // 8.
    for (int depth : {8, 16})
    {
        CDIBBitmap bitmap(Core::C2DSize(3, 3), depth);
        const size_t bytes = CGBitmapContextGetBytesPerRow(bitmap.GetSystemHandle()) * 3;
        std::memset(bitmap.GetData(), 0x5A, bytes);
        bitmap.Clear();
        EXPECT_TRUE(AllZero(bitmap.GetData(), bytes)) << depth;
    }
}

TEST(CDIBBitmapTest, TopDownContextPutsUserRowZeroInMemoryRowZero)
{
    CDIBBitmap bitmap(Core::C2DSize(4, 4), 32);
    CGContextRef context = bitmap.GetSystemHandle();
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    // One row high at user y 0. Core Graphics normally has its origin at the bottom left, which
    // would put this strip in the last memory row; the context has to flip it into row 0.
    CGRect rect = {{0, 0}, {4, 1}};
    CGContextFillRect(context, rect);
    for (int x = 0; x < 4; ++x)
    {
        EXPECT_EQ(0xFFFF0000u, WordAt(bitmap, x, 0)) << x;
        EXPECT_EQ(0u, WordAt(bitmap, x, 3)) << x;
    }
}

TEST(CDIBBitmapTest, DrawSurfaceIsTheSoftwareSurfaceOfTheDepthAndHoldsItsOwnReference)
{
    auto* bitmap = new CDIBBitmap(Core::C2DSize(4, 4), 32);
    IDrawSurface* surface = bitmap->CreateDrawSurface();
    ASSERT_NE(nullptr, surface);
    EXPECT_NE(nullptr, dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(surface));
    EXPECT_EQ(bitmap->GetSystemHandle(), surface->GetSystemHandle());
    ASSERT_NE(nullptr, surface->GetBitmap());
    // The surface's own bitmap is another object over the same memory, so drawing on the surface
    // changes the original pixels.
    EXPECT_EQ(bitmap->GetData(), surface->GetBitmap()->GetData());
    // The bitmap may go first: the surface keeps the context (not the pixel memory) alive.
    delete surface;
    SetPixel(*bitmap, 3, 3, CColor(4, 5, 6));
    EXPECT_EQ(0xFF040506u, WordAt(*bitmap, 3, 3));
    delete bitmap;
}

TEST(CDIBBitmapTest, AdapterDetachLeavesTheContextToItsOwner)
{
    CSharedBitmap owner(CreateTopDownBitmapContext(Core::C2DSize(2, 2), 32));
    {
        CBitmapAdapter adapter(owner.GetSystemHandle());
        EXPECT_EQ(owner.GetData(), adapter.GetData());
        // The adapter is a view and does not join the owner's share group.
        EXPECT_EQ(1, owner.GetShareCount());
        // Detaching hands the reference back and empties the adapter, so the end of this scope
        // leaves the owner's context alone.
        EXPECT_EQ(owner.GetSystemHandle(), adapter.Detach());
        EXPECT_EQ(nullptr, adapter.GetSystemHandle());
        EXPECT_EQ(nullptr, adapter.GetData());
    }
    // Still the owner's, with its pixels.
    SetPixel(owner, 1, 0, CColor(7, 7, 7));
    EXPECT_EQ(0xFF070707u, WordAt(owner, 1, 0));
}
