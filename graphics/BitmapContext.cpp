/*
 * Creates Core Graphics bitmap contexts over zeroed heap memory and reads back their data, depth
 * and size. A requested depth is first turned into a pixel layout, which then sizes the buffer and
 * configures the context. Quartz does not free a buffer supplied by its creator, so releasing a
 * context leaves the pixels allocated; fetch the data pointer before the release in order to free
 * them.
 */
#include "graphics/BitmapContext.h"

#include <cstdlib>

namespace Orvex::Graphics
{

// On success the caller owns format.colorSpace and must release it; an unsupported depth returns
// false before a colour space is created.
bool GetBitmapFormat(int bitsPerPixel, int width, CBitmapFormat& format)
{
    format = CBitmapFormat();
    const size_t columns = width > 0 ? static_cast<size_t>(width) : 0;
    switch (bitsPerPixel)
    {
    // One-bit requests get 8-bit grey storage, with rows padded to 4 bytes: width 5 gives (5 + 3)
    // / 4 * 4 = 8.
    case 1:
    case 8:
        format.bitmapInfo = kCGImageAlphaNone;
        format.colorSpace = CGColorSpaceCreateDeviceGray();
        format.bytesPerRow = (columns + 3) / 4 * 4;
        format.bitsPerComponent = 8;
        format.bitsPerPixel = 8;
        return true;
    case 16:
        format.bitmapInfo = kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder16Little;
        format.colorSpace = CGColorSpaceCreateDeviceRGB();
        // An odd width gains one pixel so that rows stay a multiple of 4 bytes: width 5 gives 2 *
        // 6 = 12.
        format.bytesPerRow = 2 * (columns + (columns & 1));
        format.bitsPerComponent = 5;
        format.bitsPerPixel = 16;
        return true;
    case 24:
    case 32:
        format.bitmapInfo = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;
        format.colorSpace = CGColorSpaceCreateDeviceRGB();
        format.bytesPerRow = 4 * columns;
        format.bitsPerComponent = 8;
        format.bitsPerPixel = 32;
        return true;
    default:
        return false;
    }
}

CGContextRef CreateBitmapContext(const Core::C2DSize& size, int bitsPerPixel)
{
    if (size.width <= 0 || size.height <= 0)
    {
        return nullptr;
    }
    CBitmapFormat format;
    if (!GetBitmapFormat(bitsPerPixel, size.width, format))
    {
        return nullptr;
    }
    CGContextRef context = nullptr;
    // calloc checks the product of the two for overflow and gives zeroed memory.
    void* memory = std::calloc(static_cast<size_t>(size.height), format.bytesPerRow);
    if (memory)
    {
        context = CGBitmapContextCreate(memory, static_cast<size_t>(size.width),
                                        static_cast<size_t>(size.height), format.bitsPerComponent,
                                        format.bytesPerRow, format.colorSpace, format.bitmapInfo);
        if (!context)
        {
            std::free(memory);
        }
    }
    // The context retains the colour space, so this reference is dropped whether or not creation
    // succeeded.
    CGColorSpaceRelease(format.colorSpace);
    return context;
}

CGContextRef CreateTopDownBitmapContext(const Core::C2DSize& size, int bitsPerPixel)
{
    CGContextRef context = CreateBitmapContext(size, bitsPerPixel);
    if (context)
    {
        // Flips glyphs in advance, cancelling the mirroring that the CTM flip below would cause.
        CGContextSetTextMatrix(context, CGAffineTransformMake(1, 0, 0, -1, 0, 0));
        // Translation must precede scaling, so that y maps to height - y: with height 100, y = 10
        // lands at 90.
        CGContextTranslateCTM(context, 0, static_cast<CGFloat>(size.height));
        CGContextScaleCTM(context, 1, -1);
    }
    return context;
}

CGContextRef AsBitmapContext(CGContextRef context)
{
    return context && CGBitmapContextGetData(context) ? context : nullptr;
}

unsigned char* GetBitmapContextData(CGContextRef context)
{
    return context ? static_cast<unsigned char*>(CGBitmapContextGetData(context)) : nullptr;
}

int GetBitmapContextBitsPerPixel(CGContextRef context)
{
    // Reports the stored depth, not the requested one: a 24-bit request reads back as 32.
    return context ? static_cast<int>(CGBitmapContextGetBitsPerPixel(context)) : 0;
}

Core::C2DSize GetBitmapContextSize(CGContextRef context)
{
    if (!context)
    {
        return Core::C2DSize(0, 0);
    }
    return Core::C2DSize(static_cast<int>(CGBitmapContextGetWidth(context)),
                         static_cast<int>(CGBitmapContextGetHeight(context)));
}

void ReleaseNativeObject(CFTypeRef reference)
{
    if (reference)
    {
        CFRelease(reference);
    }
}

} // namespace Orvex::Graphics
