#pragma once
// Immutable bitmap images over a data provider. An image reads its provider's bytes in place each
// time it is drawn. Pixel layouts that can be drawn (bits per component / bits per pixel, bitmap
// info):
//   8/32  premultiplied alpha first or alpha-none-skip-first, 32-bit little endian (B G R A bytes)
//   8/32  alpha last, premultiplied last, or none-skip-last, default byte order (R G B A bytes)
//   8/32  alpha first / premultiplied first / none-skip-first, 32-bit big endian (A R G B bytes)
//   8/24  no alpha, RGB (R G B bytes)
//   8/8   grey, no alpha;  8/8 alpha only
//   5/16  none-skip-first, 16-bit little endian (x1r5g5b5 words)
// Row 0 of the bytes is the top row of the picture.

#include <CoreGraphics/CGColorSpace.h>
#include <CoreGraphics/CGDataProvider.h>
#include <CoreGraphics/CGGeometry.h>

typedef struct OrvexCGImage* CGImageRef;

typedef enum
{
    kCGImageAlphaNone = 0,
    kCGImageAlphaPremultipliedLast = 1,
    kCGImageAlphaPremultipliedFirst = 2,
    kCGImageAlphaLast = 3,
    kCGImageAlphaFirst = 4,
    kCGImageAlphaNoneSkipLast = 5,
    kCGImageAlphaNoneSkipFirst = 6,
    kCGImageAlphaOnly = 7
} CGImageAlphaInfo;

typedef UInt32 CGBitmapInfo;
enum
{
    kCGBitmapAlphaInfoMask = 0x1F,
    kCGBitmapFloatComponents = (1 << 8),
    kCGBitmapByteOrderMask = 0x7000,
    kCGBitmapByteOrderDefault = (0 << 12),
    kCGBitmapByteOrder16Little = (1 << 12),
    kCGBitmapByteOrder32Little = (2 << 12),
    kCGBitmapByteOrder16Big = (3 << 12),
    kCGBitmapByteOrder32Big = (4 << 12),
    kCGBitmapByteOrder16Host = kCGBitmapByteOrder16Little,
    kCGBitmapByteOrder32Host = kCGBitmapByteOrder32Little
};

typedef enum
{
    kCGInterpolationDefault = 0,
    kCGInterpolationNone = 1,
    kCGInterpolationLow = 2,
    kCGInterpolationMedium = 4,
    kCGInterpolationHigh = 3
} CGInterpolationQuality;

extern "C"
{
    CFTypeID CGImageGetTypeID(void);
    // Null for a zero side, a layout that cannot be drawn, rows shorter than the pixels, or a
    // provider holding fewer than height x bytesPerRow bytes. The decode array is ignored.
    CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent,
                             size_t bitsPerPixel, size_t bytesPerRow, CGColorSpaceRef space,
                             CGBitmapInfo bitmapInfo, CGDataProviderRef provider,
                             const CGFloat* decode, bool shouldInterpolate,
                             CGColorRenderingIntent intent);
    // A copy of the pixels of the rectangle (in pixels from the top-left corner, made integral
    // and cut to the image); null when nothing of the image is inside.
    CGImageRef CGImageCreateWithImageInRect(CGImageRef image, CGRect rect);
    CGImageRef CGImageCreateCopy(CGImageRef image);
    CGImageRef CGImageRetain(CGImageRef image);
    void CGImageRelease(CGImageRef image);

    size_t CGImageGetWidth(CGImageRef image);
    size_t CGImageGetHeight(CGImageRef image);
    size_t CGImageGetBitsPerComponent(CGImageRef image);
    size_t CGImageGetBitsPerPixel(CGImageRef image);
    size_t CGImageGetBytesPerRow(CGImageRef image);
    CGBitmapInfo CGImageGetBitmapInfo(CGImageRef image);
    CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image);
    // Not retained for the caller.
    CGColorSpaceRef CGImageGetColorSpace(CGImageRef image);
    CGDataProviderRef CGImageGetDataProvider(CGImageRef image);
    bool CGImageGetShouldInterpolate(CGImageRef image);
    bool CGImageIsMask(CGImageRef image);
}
