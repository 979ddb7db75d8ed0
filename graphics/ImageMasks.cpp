#include "graphics/ImageMasks.h"

#include <cstdint>
#include <cstring>

#include "core/Core/C2DPoint.h"
#include "graphics/CDIBBitmap.h"
#include "graphics/IDrawSurface.h"
#include "graphics/IImage.h"
#include "graphics/ISharedImage.h"

namespace Orvex::Graphics
{

namespace
{

// The bitmap's pixel count when it is a 32-bit bitmap with pixel memory, else 0.
size_t CountWordPixels(const IBitmap& bitmap)
{
    const Core::C2DSize size = bitmap.GetSize();
    if (bitmap.GetBitsPerPixel() != 32 || bitmap.GetData() == nullptr || size.width <= 0 ||
        size.height <= 0)
        return 0;
    return size_t(size.width) * size_t(size.height);
}

uint32_t ReadWord(const unsigned char* pixels, size_t index)
{
    uint32_t word;
    std::memcpy(&word, pixels + index * 4, 4);
    return word;
}

void WriteWord(unsigned char* pixels, size_t index, uint32_t word)
{
    std::memcpy(pixels + index * 4, &word, 4);
}

} // namespace

void DrawImageToBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& destination)
{
    IDrawSurface* surface = bitmap.CreateDrawSurface();
    if (surface == nullptr)
        return;
    surface->DrawImage(image, Core::C2DPoint(0, 0), destination, image.GetSize());
    delete surface;
}

namespace
{

// The image's pixel memory when it is read in place in the system's 32-bit layout (rows of
// rowBytes, each pixel a little-endian word 0xAARRGGBB); otherwise null.
const unsigned char* SystemLayoutPixels(const IImage& image, size_t& rowBytes)
{
    CGImageRef native = image.GetSystemHandle();
    const Core::C2DSize size = image.GetSize();
    if (native == nullptr || size.width <= 0 || size.height <= 0 ||
        CGImageGetWidth(native) != size_t(size.width) ||
        CGImageGetHeight(native) != size_t(size.height) || CGImageGetBitsPerPixel(native) != 32 ||
        CGImageGetBitmapInfo(native) !=
            (kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little))
        return nullptr;
    rowBytes = CGImageGetBytesPerRow(native);
    size_t bytes = 0;
    const void* pixels = OrvexCGDataProviderGetBytes(CGImageGetDataProvider(native), &bytes);
    if (pixels == nullptr || rowBytes < size_t(size.width) * 4 ||
        bytes / rowBytes < size_t(size.height))
        return nullptr;
    return static_cast<const unsigned char*>(pixels);
}

// The alpha levels read straight from the image's pixels (in the system's layout, rows of
// rowBytes) into the grey bitmap: no copy of the picture in colour (a large picture would
// briefly take its size again). False when the grey bitmap's layout is not the one written here.
bool CopyAlphaLevels(const unsigned char* pixels, size_t rowBytes, const Core::C2DSize& size,
                     CDIBBitmap& grey)
{
    unsigned char* levels = grey.GetData();
    if (levels == nullptr || grey.GetBitsPerPixel() != 8 ||
        grey.GetSize().width != size.width || grey.GetSize().height != size.height)
        return false;
    const size_t greyRowBytes = CGBitmapContextGetBytesPerRow(grey.GetSystemHandle());
    if (greyRowBytes < size_t(size.width))
        return false;
    for (size_t y = 0; y < size_t(size.height); ++y)
    {
        const unsigned char* row = pixels + y * rowBytes;
        unsigned char* out = levels + y * greyRowBytes;
        for (size_t x = 0; x < size_t(size.width); ++x)
            out[x] = static_cast<unsigned char>(ReadWord(row, x) >> 24);
    }
    return true;
}

} // namespace

CDIBBitmap* CreateAlphaMask(const IImage& image)
{
    const Core::C2DSize size = image.GetSize();
    size_t rowBytes = 0;
    if (const unsigned char* pixels = SystemLayoutPixels(image, rowBytes))
    {
        CDIBBitmap* grey = new CDIBBitmap(size, 1);
        if (CopyAlphaLevels(pixels, rowBytes, size, *grey))
            return grey;
        delete grey;
    }
    CDIBBitmap colour(size, 32);
    colour.Clear();
    IDrawSurface* surface = colour.CreateDrawSurface();
    if (surface == nullptr)
        return nullptr;
    surface->DrawImageWithAlpha(image, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size, 255);
    delete surface;

    // Every pixel becomes an opaque grey of its alpha level.
    const size_t count = CountWordPixels(colour);
    unsigned char* pixels = colour.GetData();
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t a = ReadWord(pixels, i) >> 24;
        WriteWord(pixels, i, 0xFF000000u | (a << 16) | (a << 8) | a);
    }

    CDIBBitmap* grey = new CDIBBitmap(size, 1);
    surface = grey->CreateDrawSurface();
    if (surface == nullptr)
    {
        delete grey;
        return nullptr;
    }
    surface->DrawBitmap(colour, Core::C2DPoint(0, 0), Core::C2DPoint(0, 0), size);
    delete surface;
    return grey;
}

CDIBBitmap* ApplyMaskToBitmap(const IBitmap& colour, const IBitmap& mask)
{
    const Core::C2DSize size = colour.GetSize();
    const Core::C2DSize maskSize = mask.GetSize();
    const size_t count = CountWordPixels(colour);
    if (count == 0 || CountWordPixels(mask) != count || maskSize.width != size.width)
        return nullptr;
    CDIBBitmap* result = new CDIBBitmap(size, 32);
    unsigned char* target = result->GetData();
    if (CountWordPixels(*result) != count)
    {
        delete result;
        return nullptr;
    }
    const unsigned char* colourPixels = colour.GetData();
    const unsigned char* maskPixels = mask.GetData();
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t k = ReadWord(maskPixels, i);
        const uint32_t p = ReadWord(colourPixels, i);
        // The mask's luminance becomes the alpha; the colour's own alpha is ignored.
        const uint32_t d = (((k >> 16) & 0xFF) + 2 * ((k >> 8) & 0xFF) + (k & 0xFF)) >> 2;
        const uint32_t r = ((p >> 16) & 0xFF) * d / 255;
        const uint32_t g = ((p >> 8) & 0xFF) * d / 255;
        const uint32_t b = (p & 0xFF) * d / 255;
        WriteWord(target, i, (d << 24) | (r << 16) | (g << 8) | b);
    }
    return result;
}

ISharedImage* CreateMaskedImage(const IImage& image, const IImage& mask)
{
    const Core::C2DSize size = image.GetSize();
    CDIBBitmap first(size, 32);
    CDIBBitmap second(size, 32);
    DrawImageToBitmap(image, first, Core::C2DPoint(0, 0));
    DrawImageToBitmap(mask, second, Core::C2DPoint(0, 0));
    CDIBBitmap* combined = ApplyMaskToBitmap(first, second);
    if (combined == nullptr)
        return nullptr;
    ISharedImage* result = combined->CreateImage();
    delete combined;
    return result;
}

} // namespace Orvex::Graphics
