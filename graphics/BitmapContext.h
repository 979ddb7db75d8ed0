#pragma once

#include <cstddef>
#include <cstdint>

#include <CoreGraphics/CoreGraphics.h>

#include "core/Core/C2DSize.h"

namespace Orvex::Graphics
{

// Native bitmap contexts in the system's three pixel layouts (see IBitmap). Contexts answered are
// owned by the caller (one reference); their pixel memory is allocated here, zero-filled, and
// freed by whoever drops the last share of the record holding the context (CBitmap) or by the
// image that adopts it (CreateImageAdoptingContext). Main thread.

// The layout of a requested depth. False for a depth without a layout, with the outputs null
// and 0. The colour space is created for the caller, who releases it.
struct CBitmapFormat
{
    uint32_t bitmapInfo = 0;
    CGColorSpaceRef colorSpace = nullptr;
    size_t bytesPerRow = 0;
    size_t bitsPerComponent = 0;
    int bitsPerPixel = 0;
};
bool GetBitmapFormat(int bitsPerPixel, int width, CBitmapFormat& format);

// Null when a side is not positive or the depth has no layout. User space is the platform's
// (bottom-up).
CGContextRef CreateBitmapContext(const Core::C2DSize& size, int bitsPerPixel);
// CreateBitmapContext with user space flipped: origin top-left, y downward, one unit one pixel,
// user row y memory row y, text upright.
CGContextRef CreateTopDownBitmapContext(const Core::C2DSize& size, int bitsPerPixel);

// The context when it is a bitmap context with pixel memory, else null.
CGContextRef AsBitmapContext(CGContextRef context);
// Null, 0 and 0x0 for a null context.
unsigned char* GetBitmapContextData(CGContextRef context);
int GetBitmapContextBitsPerPixel(CGContextRef context);
Core::C2DSize GetBitmapContextSize(CGContextRef context);

// Releases the reference when it is not null.
void ReleaseNativeObject(CFTypeRef reference);

} // namespace Orvex::Graphics
