#pragma once
// Stand-in extension for the Cocoa stand-in: a context over a window's backing store. It draws
// into the given 32-bit memory (B G R A bytes, premultiplied, row 0 at the top) like a bitmap
// context, but is not one: CGBitmapContextGetData answers null for it, as for a real window
// context. The memory belongs to the caller and must outlive the context.

#include <CoreGraphics/CGContext.h>

extern "C"
{
    // Null for a null memory pointer, a zero side or rows shorter than 4 x width bytes.
    CGContextRef OrvexCGWindowContextCreate(void* data, size_t width, size_t height,
                                            size_t bytesPerRow);
}
