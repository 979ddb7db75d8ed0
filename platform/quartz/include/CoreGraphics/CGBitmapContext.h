#pragma once
// Bitmap contexts: a context drawing into pixel memory. Row 0 of the memory is the top row of the
// picture, while user space starts with its origin at the bottom-left corner (y up). Layouts
// (bits per component / bits per pixel, colour space, bitmap info):
//   8/32  RGB, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little (0x2002): B G R A bytes
//   8/32  RGB, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little (0x2006): B G R x bytes
//   5/16  RGB, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder16Little (0x1006): x1r5g5b5 words
//   8/8   grey, kCGImageAlphaNone (0): one grey byte
//   8/8   no colour space, kCGImageAlphaOnly (7): one alpha byte
// bytesPerRow 0 picks the smallest row (rounded up to 4 bytes); memory null makes the context
// allocate (and free) its own. Other layouts give null.

#include <CoreGraphics/CGContext.h>

typedef void (*CGBitmapContextReleaseDataCallback)(void* releaseInfo, void* data);

extern "C"
{
    CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height,
                                       size_t bitsPerComponent, size_t bytesPerRow,
                                       CGColorSpaceRef space, UInt32 bitmapInfo);
    CGContextRef CGBitmapContextCreateWithData(void* data, size_t width, size_t height,
                                               size_t bitsPerComponent, size_t bytesPerRow,
                                               CGColorSpaceRef space, UInt32 bitmapInfo,
                                               CGBitmapContextReleaseDataCallback releaseCallback,
                                               void* releaseInfo);
    // Null / 0 for a context that is not a bitmap context (a window or layer context).
    void* CGBitmapContextGetData(CGContextRef context);
    size_t CGBitmapContextGetWidth(CGContextRef context);
    size_t CGBitmapContextGetHeight(CGContextRef context);
    size_t CGBitmapContextGetBitsPerComponent(CGContextRef context);
    size_t CGBitmapContextGetBitsPerPixel(CGContextRef context);
    size_t CGBitmapContextGetBytesPerRow(CGContextRef context);
    CGColorSpaceRef CGBitmapContextGetColorSpace(CGContextRef context);
    CGImageAlphaInfo CGBitmapContextGetAlphaInfo(CGContextRef context);
    CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef context);
    // A copy of the current pixels, in the context's layout.
    CGImageRef CGBitmapContextCreateImage(CGContextRef context);
}
