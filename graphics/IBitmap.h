#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include "core/Core/C2DSize.h"

namespace Orvex::Graphics
{

class IDrawSurface;
class IRGBPixelAccess;
class ISharedImage;

// A block of pixel memory in a native bitmap context, top-down (memory row 0 is the picture's
// top row). Pixel layouts by context depth: 8 bits one grey byte, rows of the width rounded up to
// 4 bytes; 16 bits little-endian words x1r5g5b5, rows of the width rounded up to an even number of
// words; 32 bits little-endian words 0xAARRGGBB premultiplied (bytes B, G, R, A), rows of 4 x
// width bytes. Main thread (or the one thread that builds a skin). Objects answered by Create...
// are new and owned by the caller.
class IBitmap
{
public:
    // Null without a context.
    virtual CGContextRef GetSystemHandle() const = 0;
    // 0x0 without a context.
    virtual Core::C2DSize GetSize() const = 0;
    // The context's depth; 0 without a context.
    virtual int GetBitsPerPixel() const = 0;
    // The first byte of the top row; null without a context.
    virtual const unsigned char* GetData() const = 0;
    virtual unsigned char* GetData() = 0;
    // A surface drawing into the pixels; null without pixel memory.
    virtual IDrawSurface* CreateDrawSurface() const = 0;
    virtual IDrawSurface* CreateDrawSurface() = 0;
    // Sets every pixel byte to 0.
    virtual void Clear() = 0;
    // An image over the bitmap's own pixels (no copy): later drawing shows in it, and the pixels
    // live until both the bitmap and the image are gone. Without a context the image has no
    // native image.
    virtual ISharedImage* CreateImage() const = 0;
    // Null for depths other than 8, 16, 24 and 32 bits or without pixel memory.
    virtual IRGBPixelAccess* CreatePixelAccess() const = 0;
    virtual IRGBPixelAccess* CreatePixelAccess() = 0;
    virtual ~IBitmap() {}
};

} // namespace Orvex::Graphics
