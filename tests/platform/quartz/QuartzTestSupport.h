#pragma once
// Small helpers of the Quartz stand-in tests: contexts over memory the test owns, set up top-down
// as the graphics code does, and pixel reads.

#include <ApplicationServices/ApplicationServices.h>

#include <cstdint>
#include <vector>

// A 32-bit premultiplied B G R A context over its own zeroed memory.
struct TestBitmap
{
    TestBitmap(size_t w, size_t h, bool topDown = true) : width(w), height(h), pixels(w * h, 0)
    {
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        context =
            CGBitmapContextCreate(pixels.data(), w, h, 8, 4 * w, space,
                                  kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
        CGColorSpaceRelease(space);
        if (topDown)
        {
            CGContextTranslateCTM(context, 0, static_cast<CGFloat>(h));
            CGContextScaleCTM(context, 1, -1);
        }
    }
    ~TestBitmap() { CGContextRelease(context); }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;

    // The pixel of memory row y (row 0 at the top), as 0xAARRGGBB.
    uint32_t At(size_t x, size_t y) const { return pixels[y * width + x]; }
    unsigned Alpha(size_t x, size_t y) const { return At(x, y) >> 24; }

    size_t width, height;
    std::vector<uint32_t> pixels;
    CGContextRef context = nullptr;
};

inline bool Near(unsigned a, unsigned b, unsigned tolerance = 1)
{
    return a + tolerance >= b && b + tolerance >= a;
}
