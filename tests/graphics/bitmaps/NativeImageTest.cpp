/*
 * Checks the helpers that turn bitmap contexts into images and answer questions about native
 * references. The main concern is who frees the pixel memory: an image made without adoption
 * leaves it to the caller, while an adopting image frees it on release. The rest covers null
 * references and the distinction between bitmap and window contexts.
 */
#include "graphics/NativeImage.h"
#include "graphics/BitmapContext.h"

#include <CoreGraphics/OrvexCGWindowContext.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

using namespace Orvex;
using namespace Orvex::Graphics;

TEST(NativeImageTest, ImagesOverContextsKeepTheirLayout)
{
    struct
    {
        int requested, bitsPerPixel;
        size_t bytesPerRow;
    } cases[] = {{8, 8, 4}, {16, 16, 4}, {32, 32, 8}};
    for (const auto& c : cases)
    {
        CGContextRef context = CreateTopDownBitmapContext(Core::C2DSize(2, 3), c.requested);
        ASSERT_NE(nullptr, context);
        CGImageRef image = CreateNativeImage(context, false, nullptr, nullptr);
        ASSERT_NE(nullptr, image) << c.requested;
        // Each depth keeps its own layout instead of being converted to 32 bits. Rows are 4-byte
        // aligned: 2 grey pixels take 4 bytes.
        EXPECT_EQ(c.bitsPerPixel, GetNativeImageBitsPerPixel(image));
        EXPECT_EQ(c.bytesPerRow, CGImageGetBytesPerRow(image));
        EXPECT_EQ(2, GetNativeImageSize(image).width);
        EXPECT_EQ(3, GetNativeImageSize(image).height);
        CGImageRelease(image);
        // Not adopted: the context and its memory are still the caller's.
        void* memory = CGBitmapContextGetData(context);
        // The memory pointer has to be fetched before this release, since the context cannot be
        // asked afterwards. Releasing the context does not free the pixels, hence the separate
        // free.
        CFRelease(context);
        std::free(memory);
    }
}

TEST(NativeImageTest, AdoptingImageOwnsThePixelMemory)
{
    CGContextRef context = CreateTopDownBitmapContext(Core::C2DSize(2, 2), 32);
    ASSERT_NE(nullptr, context);
    uint32_t word = 0xFF112233;
    // Byte 12 is pixel (1, 1) of a 2 x 2 block: (1 x 2 + 1) x 4.
    std::memcpy(static_cast<unsigned char*>(CGBitmapContextGetData(context)) + 12, &word, 4);
    // From here on the context is not released by the test; the image has taken it over together
    // with its memory.
    CGImageRef image = CreateImageAdoptingContext(context);
    ASSERT_NE(nullptr, image);
    size_t size = 0;
    const auto* bytes = static_cast<const unsigned char*>(
        OrvexCGDataProviderGetBytes(CGImageGetDataProvider(image), &size));
    ASSERT_EQ(16u, size);
    std::memcpy(&word, bytes + 12, 4);
    EXPECT_EQ(0xFF112233u, word);
    // Releasing the image frees the memory (the leak sanitizer reports it otherwise).
    CGImageRelease(image);
}

TEST(NativeImageTest, NullReferencesGiveEmptyAnswers)
{
    EXPECT_EQ(nullptr, CreateNativeImage(nullptr, true, nullptr, nullptr));
    EXPECT_EQ(0, GetNativeImageSize(nullptr).width);
    EXPECT_EQ(0, GetNativeImageSize(nullptr).height);
    EXPECT_EQ(0, GetNativeImageBitsPerPixel(nullptr));
    EXPECT_EQ(nullptr, GetBitmapContextData(nullptr));
    EXPECT_EQ(0, GetBitmapContextBitsPerPixel(nullptr));
    EXPECT_EQ(nullptr, AsBitmapContext(nullptr));
    // Has no result to compare: returning normally is the check.
    ReleaseNativeObject(nullptr);
}

TEST(NativeImageTest, WindowContextIsNotABitmapContext)
{
    uint32_t backing[4] = {};
    CGContextRef window = OrvexCGWindowContextCreate(backing, 2, 2, 8);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(nullptr, AsBitmapContext(window));
    CGContextRef bitmap = CreateTopDownBitmapContext(Core::C2DSize(1, 1), 8);
    // The same reference comes back, and one release below is enough for it.
    EXPECT_EQ(bitmap, AsBitmapContext(bitmap));
    void* memory = CGBitmapContextGetData(bitmap);
    CFRelease(bitmap);
    std::free(memory);
    CFRelease(window);
}
