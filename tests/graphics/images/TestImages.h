#pragma once

#include <cstdlib>
#include <cstring>

#include <CoreGraphics/CoreGraphics.h>

#include "core/Core/C2DPoint.h"
#include "graphics/CDIBBitmap.h"
#include "graphics/CSharedImage.h"
#include "graphics/IRGBPixelAccess.h"

namespace Orvex::Graphics::Tests
{

// Counts how often the pixel memory of the images made by CreateNativeTestImage was let go.
inline int& ReleasedPixelBlocks()
{
    static int count = 0;
    return count;
}

inline void FreeTestPixels(void*, const void* data, size_t)
{
    ++ReleasedPixelBlocks();
    std::free(const_cast<void*>(data));
}

// A native 32-bit premultiplied image of the size, every pixel the word 0xAARRGGBB given; the
// caller owns the reference. Its pixel memory is freed, and counted, when the last reference
// goes.
inline CGImageRef CreateNativeTestImage(int width, int height, uint32_t pixel = 0xFF000000u)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t* pixels = static_cast<uint32_t*>(std::malloc(count * 4 + 4));
    for (size_t i = 0; i < count; ++i)
    {
        pixels[i] = pixel;
    }
    CGDataProviderRef provider =
        CGDataProviderCreateWithData(nullptr, pixels, count * 4, &FreeTestPixels);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(static_cast<size_t>(width), static_cast<size_t>(height), 8, 32,
                                     static_cast<size_t>(width) * 4, space, 0x2002, provider,
                                     nullptr, true, kCGRenderingIntentDefault);
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
    return image;
}

// A shared image of the size (a new record), owned by the caller.
inline CSharedImage* CreateTestImage(int width, int height, uint32_t pixel = 0xFF000000u)
{
    return new CSharedImage(CreateNativeTestImage(width, height, pixel));
}

// An 8-bit grey mouse mask of the size, every pixel at the level; owned by the caller.
inline CDIBBitmap* CreateGreyMask(int width, int height, unsigned char level)
{
    CDIBBitmap* mask = new CDIBBitmap(Core::C2DSize(width, height), 8);
    IRGBPixelAccess* access = mask->CreatePixelAccess();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            access->SetPixel(Core::C2DPoint(x, y), CColor(level, level, level));
        }
    }
    delete access;
    return mask;
}

inline void SetMaskPixel(CDIBBitmap& mask, int x, int y, unsigned char level)
{
    IRGBPixelAccess* access = mask.CreatePixelAccess();
    access->SetPixel(Core::C2DPoint(x, y), CColor(level, level, level));
    delete access;
}

} // namespace Orvex::Graphics::Tests
