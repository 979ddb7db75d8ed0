// Images and the pixel layouts they are read from.
#include "QuartzInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Nothing is masked, so each argument must be 0 to 255 or it would spill into the neighbouring
// channel. (255, 16, 32, 48) packs to 0xFF102030.
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// One pixel as premultiplied A, R, G, B (a cairo ARGB32 word).
inline uint32_t ReadPixel(const uint8_t* p, OrvexQuartz::PixelFormat format, bool premultiplied)
{
    using F = OrvexQuartz::PixelFormat;
    // Alpha starts at 255, so the layouts that carry no alpha come out opaque without setting it.
    uint32_t a = 255, r = 0, g = 0, b = 0;
    switch (format)
    {
    case F::BGRA32Premultiplied:
        b = p[0], g = p[1], r = p[2], a = p[3];
        break;
    case F::BGRX32:
        b = p[0], g = p[1], r = p[2];
        break;
    case F::ARGB32Big:
        a = p[0], r = p[1], g = p[2], b = p[3];
        break;
    case F::XRGB32Big:
        r = p[1], g = p[2], b = p[3];
        break;
    case F::RGBA32:
        r = p[0], g = p[1], b = p[2], a = p[3];
        break;
    case F::RGBX32:
    case F::RGB24:
        r = p[0], g = p[1], b = p[2];
        break;
    case F::Gray8:
        r = g = b = p[0];
        break;
    case F::Alpha8:
        // An alpha-only pixel becomes black at that coverage. Zero colour is already valid
        // premultiplied data, so the steps below are skipped.
        a = p[0];
        return Pack(a, 0, 0, 0);
    case F::XRGB1555:
    {
        // The 16-bit word is stored low byte first, and is put together from bytes so that the
        // pixel needs no alignment.
        uint32_t w = p[0] | (p[1] << 8);
        r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
        // Widens 5 bits to 8 by repeating the top bits in the low ones, so that the full range is
        // reached: 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132. A plain shift would stop
        // at 248.
        r = (r << 3) | (r >> 2), g = (g << 3) | (g >> 2), b = (b << 3) | (b >> 2);
        break;
    }
    case F::Invalid:
        return 0;
    }
    // BGRA32Premultiplied counts here too: FormatOf also returns it for straight alpha, and only
    // the premultiplied flag tells the two apart.
    bool hasAlpha =
        format == F::BGRA32Premultiplied || format == F::ARGB32Big || format == F::RGBA32;
    if (hasAlpha && !premultiplied)
    {
        // Adding 127 before the division rounds to the nearest value. A red of 200 at alpha 128
        // gives 25727 / 255 = 100.
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
    }
    // Premultiplied colour never exceeds its alpha; clamp what does.
    return Pack(a, std::min(r, a), std::min(g, a), std::min(b, a));
}
} // namespace

namespace OrvexQuartz
{
// The type is registered on the first call, and the static keeps that one ID for all later calls.
// The OrvexCGImage constructor and the lookup below must agree on it.
CFTypeID ImageType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CGImage");
    return type;
}

// The public functions go through this to turn a ref into the object, and they test the result for
// null before using it.
OrvexCGImage* Image(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCGImage>(ref, ImageType());
}

// Maps a bitmap description to one of the layouts ReadPixel understands, or to Invalid. Straight
// and premultiplied alpha share a layout and differ only in the premultiplied output, so callers
// have to carry both values together. Without a colour space only Alpha8 can match, as the other
// layouts require a monochrome or RGB model.
PixelFormat FormatOf(size_t bitsPerComponent, size_t bitsPerPixel, CGBitmapInfo info,
                     CGColorSpaceRef space, bool* premultiplied)
{
    CGImageAlphaInfo alpha = static_cast<CGImageAlphaInfo>(info & kCGBitmapAlphaInfoMask);
    CGBitmapInfo order = info & kCGBitmapByteOrderMask;
    CGColorSpaceModel model = space ? CGColorSpaceGetModel(space) : kCGColorSpaceModelUnknown;
    // Set before any of the checks, so the output is written even when the result is Invalid. It
    // is false for layouts without alpha.
    if (premultiplied)
        *premultiplied =
            alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaPremultipliedLast;
    if (info & kCGBitmapFloatComponents)
        return PixelFormat::Invalid;
    if (bitsPerComponent == 8 && bitsPerPixel == 8)
    {
        // Alpha-only data has no colour, so the colour space is not consulted.
        if (alpha == kCGImageAlphaOnly)
            return PixelFormat::Alpha8;
        if (alpha == kCGImageAlphaNone && model == kCGColorSpaceModelMonochrome)
            return PixelFormat::Gray8;
        return PixelFormat::Invalid;
    }
    if (bitsPerComponent == 5 && bitsPerPixel == 16)
    {
        if (model == kCGColorSpaceModelRGB && alpha == kCGImageAlphaNoneSkipFirst &&
            order == kCGBitmapByteOrder16Little)
            return PixelFormat::XRGB1555;
        return PixelFormat::Invalid;
    }
    if (bitsPerComponent != 8 || model != kCGColorSpaceModelRGB)
        return PixelFormat::Invalid;
    if (bitsPerPixel == 24)
        return alpha == kCGImageAlphaNone && order == kCGBitmapByteOrderDefault
                   ? PixelFormat::RGB24
                   : PixelFormat::Invalid;
    if (bitsPerPixel != 32)
        return PixelFormat::Invalid;
    // A little-endian 32-bit word with alpha first lies in memory as B, G, R, A, hence the
    // reversed names. Alpha-last layouts are not accepted in this order.
    if (order == kCGBitmapByteOrder32Little)
    {
        switch (alpha)
        {
        case kCGImageAlphaPremultipliedFirst:
        case kCGImageAlphaFirst:
            return PixelFormat::BGRA32Premultiplied;
        case kCGImageAlphaNoneSkipFirst:
            return PixelFormat::BGRX32;
        default:
            return PixelFormat::Invalid;
        }
    }
    // The default order is read the same way as big-endian: bytes in memory follow the order of
    // the components.
    if (order != kCGBitmapByteOrderDefault && order != kCGBitmapByteOrder32Big)
        return PixelFormat::Invalid;
    switch (alpha)
    {
    case kCGImageAlphaPremultipliedFirst:
    case kCGImageAlphaFirst:
        return PixelFormat::ARGB32Big;
    case kCGImageAlphaNoneSkipFirst:
        return PixelFormat::XRGB32Big;
    case kCGImageAlphaPremultipliedLast:
    case kCGImageAlphaLast:
        return PixelFormat::RGBA32;
    case kCGImageAlphaNoneSkipLast:
        return PixelFormat::RGBX32;
    // Plain kCGImageAlphaNone ends up here as well, since a 32-bit pixel has to say where its
    // spare byte is.
    default:
        return PixelFormat::Invalid;
    }
}

// Invalid yields 0; the default branch covers the layouts of 32 bits.
size_t BytesPerPixel(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::Gray8:
    case PixelFormat::Alpha8:
        return 1;
    case PixelFormat::XRGB1555:
        return 2;
    case PixelFormat::RGB24:
        return 3;
    case PixelFormat::Invalid:
        return 0;
    default:
        return 4;
    }
}

// Gives cairo a surface over the pixels, either reading them in place or converting them into a
// new surface. The caller owns the surface and must destroy it. Because it may point straight at
// data, that memory has to stay alive and unchanged for as long as the surface is used.
cairo_surface_t* SurfaceForPixels(const void* data, size_t width, size_t height, size_t bytesPerRow,
                                  PixelFormat format, bool premultiplied)
{
    if (!data || width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return nullptr;
    // Cairo wants rows that start on 4-byte boundaries. A part of an Alpha8 image starting at x =
    // 1 can fail this even though the whole image passes, and is then copied.
    bool aligned = bytesPerRow % 4 == 0 && reinterpret_cast<uintptr_t>(data) % 4 == 0;
    int w = static_cast<int>(width), h = static_cast<int>(height);
    // The cast is needed only because cairo takes a non-const pointer.
    unsigned char* pixels = static_cast<unsigned char*>(const_cast<void*>(data));
    // The layouts cairo shares are read in place; nothing ever writes through these surfaces.
    if (aligned && format == PixelFormat::BGRA32Premultiplied && premultiplied)
        return cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h,
                                                   static_cast<int>(bytesPerRow));
    if (aligned && format == PixelFormat::BGRX32)
        return cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_RGB24, w, h,
                                                   static_cast<int>(bytesPerRow));
    if (aligned && format == PixelFormat::Alpha8)
        return cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_A8, w, h,
                                                   static_cast<int>(bytesPerRow));
    // Alpha8 stays a one-byte mask; everything else is converted to premultiplied ARGB32, which
    // ReadPixel produces.
    cairo_format_t target = format == PixelFormat::Alpha8 ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
    cairo_surface_t* surface = cairo_image_surface_create(target, w, h);
    // Cairo reports failure through the status of the returned surface and not with a null
    // pointer, and that surface is still destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are touched directly and a mark-dirty afterwards,
    // so that it does not go on using stale contents.
    cairo_surface_flush(surface);
    ReadPixels(data, width, height, bytesPerRow, format, premultiplied,
               cairo_image_surface_get_data(surface),
               static_cast<size_t>(cairo_image_surface_get_stride(surface)));
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Converts row by row into out, which must hold height rows of outStride bytes. Alpha8 produces
// one byte per pixel, while other formats produce one 32-bit word, so out must then be aligned for
// words.
void ReadPixels(const void* data, size_t width, size_t height, size_t bytesPerRow,
                PixelFormat format, bool premultiplied, unsigned char* out, size_t outStride)
{
    size_t bpp = BytesPerPixel(format);
    for (size_t y = 0; y < height; ++y)
    {
        const uint8_t* row = static_cast<const uint8_t*>(data) + y * bytesPerRow;
        // ReadPixel would give a four-byte word per pixel and overrun a mask row that has one byte
        // for each.
        if (format == PixelFormat::Alpha8)
        {
            memcpy(out + y * outStride, row, width);
            continue;
        }
        uint32_t* dst = reinterpret_cast<uint32_t*>(out + y * outStride);
        for (size_t x = 0; x < width; ++x)
            dst[x] = ReadPixel(row + x * bpp, format, premultiplied);
    }
}

// Goes the other way from ReadPixels: takes premultiplied ARGB32 words, or mask bytes for Alpha8,
// and stores them in the given layout. Colours are not divided by alpha, so they stay
// premultiplied in the destination. Bytes between the end of a row's pixels and bytesPerRow are
// not touched.
void WritePixels(const unsigned char* in, size_t inStride, void* data, size_t width, size_t height,
                 size_t bytesPerRow, PixelFormat format)
{
    for (size_t y = 0; y < height; ++y)
    {
        uint8_t* row = static_cast<uint8_t*>(data) + y * bytesPerRow;
        const unsigned char* src = in + y * inStride;
        if (format == PixelFormat::Alpha8)
        {
            memcpy(row, src, width);
            continue;
        }
        const uint32_t* words = reinterpret_cast<const uint32_t*>(src);
        for (size_t x = 0; x < width; ++x)
        {
            uint32_t w = words[x];
            uint32_t a = w >> 24, r = (w >> 16) & 0xFF, g = (w >> 8) & 0xFF, b = w & 0xFF;
            switch (format)
            {
            case PixelFormat::BGRA32Premultiplied:
            case PixelFormat::BGRX32:
                row[4 * x] = static_cast<uint8_t>(b);
                row[4 * x + 1] = static_cast<uint8_t>(g);
                row[4 * x + 2] = static_cast<uint8_t>(r);
                // The unused byte is filled with 0xFF, so it reads as opaque if taken for alpha.
                row[4 * x + 3] = static_cast<uint8_t>(format == PixelFormat::BGRX32 ? 0xFF : a);
                break;
            case PixelFormat::Gray8:
                // Weighted luma in integers. The weights add up to 256, so white stays at 255, and
                // 128 rounds to nearest: pure red gives (77 * 255 + 128) >> 8 = 77.
                row[x] = static_cast<uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
                break;
            case PixelFormat::XRGB1555:
            {
                // Keeps the top 5 bits of each channel. Values that ReadPixel widened survive the
                // trip: 16 was read as 132, and 132 >> 3 is 16 again.
                uint32_t v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                row[2 * x] = static_cast<uint8_t>(v & 0xFF);
                row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            default:
                break;
            }
        }
    }
}
} // namespace OrvexQuartz

OrvexCGImage::OrvexCGImage() : OrvexCFObject(OrvexQuartz::ImageType()) {}

// Gives back the references that CGImageCreate took on the colour space and the provider.
OrvexCGImage::~OrvexCGImage()
{
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
}

// The surface may read the memory behind Bytes() directly, so that memory must outlive it.
cairo_surface_t* OrvexCGImage::CreateSurface() const
{
    return OrvexQuartz::SurfaceForPixels(Bytes(), width, height, bytesPerRow, format,
                                         premultiplied);
}

// Covers only part of the image by starting at its first pixel and keeping the full image's
// bytesPerRow, so each step down lands on the same column of the next row. A part that reaches
// outside the image gives null, as does one of zero size, which SurfaceForPixels rejects.
cairo_surface_t* OrvexCGImage::CreateSurface(size_t x, size_t y, size_t w, size_t h) const
{
    // The position is checked first so that width - x cannot wrap below zero. Comparing x + w with
    // width instead could overflow for large values.
    if (x >= width || y >= height || w > width - x || h > height - y)
        return nullptr;
    const uint8_t* origin = static_cast<const uint8_t*>(Bytes()) + y * bytesPerRow +
                            x * OrvexQuartz::BytesPerPixel(format);
    return OrvexQuartz::SurfaceForPixels(origin, w, h, bytesPerRow, format, premultiplied);
}

namespace
{
// Release callback for the buffer made in CGImageCreateWithImageInRect. It must match the calloc
// used there.
void FreeBytes(void*, const void* data, size_t)
{
    free(const_cast<void*>(data));
}
} // namespace

extern "C"
{
    CFTypeID CGImageGetTypeID(void)
    {
        return OrvexQuartz::ImageType();
    }

    // Checks the description against the provider before building anything, so an image that
    // exists has a known layout and enough bytes behind it. Failure returns null without taking a
    // reference. The decode array and the rendering intent are ignored.
    CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent,
                             size_t bitsPerPixel, size_t bytesPerRow, CGColorSpaceRef space,
                             CGBitmapInfo bitmapInfo, CGDataProviderRef provider, const CGFloat*,
                             bool shouldInterpolate, CGColorRenderingIntent)
    {
        OrvexCGDataProvider* p = OrvexQuartz::Provider(provider);
        bool premultiplied = true;
        OrvexQuartz::PixelFormat format = OrvexQuartz::FormatOf(bitsPerComponent, bitsPerPixel,
                                                                bitmapInfo, space, &premultiplied);
        if (!p || !p->data || format == OrvexQuartz::PixelFormat::Invalid || width == 0 ||
            height == 0 || width > OrvexQuartz::kMaxImageSide ||
            height > OrvexQuartz::kMaxImageSide)
            return nullptr;
        // The last row needs only its pixels and not the full stride. For RGB24, 3 wide and 2 high
        // with 12 bytes per row, the provider must hold 12 + 9 = 21 bytes.
        size_t rowBytes = width * OrvexQuartz::BytesPerPixel(format);
        // The provider must hold every row the image reads.
        if (bytesPerRow < rowBytes || p->size < bytesPerRow * (height - 1) + rowBytes)
            return nullptr;
        OrvexCGImage* image = new OrvexCGImage;
        image->width = width;
        image->height = height;
        image->bitsPerComponent = bitsPerComponent;
        image->bitsPerPixel = bitsPerPixel;
        image->bytesPerRow = bytesPerRow;
        image->bitmapInfo = bitmapInfo;
        // Alpha-only images may have no colour space at all, so null is kept as it is.
        image->space = space ? CGColorSpaceRetain(space) : nullptr;
        // The image holds its own reference, so the caller may release the provider right after
        // creation. The pixels are not copied.
        image->provider = CGDataProviderRetain(provider);
        image->interpolate = shouldInterpolate;
        image->format = format;
        image->premultiplied = premultiplied;
        return image;
    }

    // Copies the requested part into a buffer of its own, so the result does not depend on the
    // source image afterwards.
    CGImageRef CGImageCreateWithImageInRect(CGImageRef image, CGRect rect)
    {
        OrvexCGImage* source = OrvexQuartz::Image(image);
        if (!source)
            return nullptr;
        // Rounds outward to whole pixels and then clips to the image. {1.5, 0, 2, 1} selects
        // columns 1 to 3, if the image is that wide.
        CGRect area = CGRectIntersection(CGRectIntegral(rect),
                                         CGRectMake(0, 0, static_cast<CGFloat>(source->width),
                                                    static_cast<CGFloat>(source->height)));
        // Must come before the casts below: the null rect has an infinite origin, which cannot be
        // converted to size_t. Once past this, the clip guarantees that x and y are not negative.
        if (CGRectIsEmpty(area))
            return nullptr;
        size_t x = static_cast<size_t>(area.origin.x), y = static_cast<size_t>(area.origin.y);
        size_t w = static_cast<size_t>(area.size.width), h = static_cast<size_t>(area.size.height);
        size_t bpp = OrvexQuartz::BytesPerPixel(source->format);
        // Rounds the row up to a multiple of 4, so 3 RGB24 pixels take 12 bytes instead of 9.
        // Aligned rows let SurfaceForPixels use the copy in place when the layout allows it.
        size_t rowBytes = (w * bpp + 3) & ~static_cast<size_t>(3);
        // Calloc checks the product of its arguments for overflow and zeroes the padding at the
        // end of each row.
        uint8_t* bytes = static_cast<uint8_t*>(calloc(h, rowBytes));
        if (!bytes)
            return nullptr;
        for (size_t row = 0; row < h; ++row)
            memcpy(bytes + row * rowBytes,
                   static_cast<const uint8_t*>(source->Bytes()) + (y + row) * source->bytesPerRow +
                       x * bpp,
                   w * bpp);
        // From here the buffer belongs to the provider, which frees it through FreeBytes, so it is
        // not freed here.
        CGDataProviderRef provider =
            CGDataProviderCreateWithData(nullptr, bytes, h * rowBytes, FreeBytes);
        CGImageRef part = CGImageCreate(w, h, source->bitsPerComponent, source->bitsPerPixel,
                                        rowBytes, source->space, source->bitmapInfo, provider,
                                        nullptr, source->interpolate, kCGRenderingIntentDefault);
        // Drops the local reference. A created image keeps the provider alive through its own; if
        // creation failed, this lets the provider and its buffer go.
        CGDataProviderRelease(provider);
        return part;
    }

    // Makes a new image object that shares the provider, so the pixels themselves are not
    // duplicated.
    CGImageRef CGImageCreateCopy(CGImageRef image)
    {
        OrvexCGImage* s = OrvexQuartz::Image(image);
        if (!s)
            return nullptr;
        return CGImageCreate(s->width, s->height, s->bitsPerComponent, s->bitsPerPixel,
                             s->bytesPerRow, s->space, s->bitmapInfo, s->provider, nullptr,
                             s->interpolate, kCGRenderingIntentDefault);
    }

    CGImageRef CGImageRetain(CGImageRef image)
    {
        return static_cast<CGImageRef>(const_cast<void*>(CFRetain(image)));
    }

    void CGImageRelease(CGImageRef image)
    {
        CFRelease(image);
    }

    size_t CGImageGetWidth(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i ? i->width : 0;
    }

    size_t CGImageGetHeight(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i ? i->height : 0;
    }

    size_t CGImageGetBitsPerComponent(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i ? i->bitsPerComponent : 0;
    }

    size_t CGImageGetBitsPerPixel(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i ? i->bitsPerPixel : 0;
    }

    // The stride in memory, which may be larger than the width times the pixel size because of
    // padding.
    size_t CGImageGetBytesPerRow(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i ? i->bytesPerRow : 0;
    }

    CGBitmapInfo CGImageGetBitmapInfo(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i ? i->bitmapInfo : 0;
    }

    // The fallback kCGImageAlphaNone is also a valid answer for a real image, such as a Gray8 one,
    // so it cannot be used to detect a bad ref.
    CGImageAlphaInfo CGImageGetAlphaInfo(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i ? static_cast<CGImageAlphaInfo>(i->bitmapInfo & kCGBitmapAlphaInfoMask)
                 : kCGImageAlphaNone;
    }

    // Returns the image's own reference without retaining it. A caller who needs it longer than
    // the image must retain it; the same goes for the provider below.
    CGColorSpaceRef CGImageGetColorSpace(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i ? i->space : nullptr;
    }

    CGDataProviderRef CGImageGetDataProvider(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i ? i->provider : nullptr;
    }

    bool CGImageGetShouldInterpolate(CGImageRef image)
    {
        OrvexCGImage* i = OrvexQuartz::Image(image);
        return i && i->interpolate;
    }

    // The argument is not examined, so even an Alpha8 image answers false.
    bool CGImageIsMask(CGImageRef)
    {
        return false;
    }
}
