// Bitmap contexts, window contexts and layers.
#include "QuartzInternal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
CFTypeID LayerType()
{
    // The type is registered on the first call and the same id is answered from then on, which is
    // what lets Layer() recognise a layer.
    static const CFTypeID type = OrvexCFObject::RegisterType("CGLayer");
    return type;
}

// The layouts a context can draw into.
OrvexQuartz::PixelFormat ContextFormat(size_t bitsPerComponent, size_t bitsPerPixel,
                                       UInt32 bitmapInfo, CGColorSpaceRef space)
{
    using F = OrvexQuartz::PixelFormat;
    // FormatOf reports through this flag whether the colour is stored multiplied by alpha, which
    // the format value alone does not tell.
    bool premultiplied = false;
    F format =
        OrvexQuartz::FormatOf(bitsPerComponent, bitsPerPixel, bitmapInfo, space, &premultiplied);
    if (format == F::BGRA32Premultiplied && !premultiplied)
        return F::Invalid; // a context keeps its colour premultiplied
    // FormatOf may name other formats; they become Invalid here, and CGBitmapContextCreateWithData
    // then answers null.
    if (format == F::BGRA32Premultiplied || format == F::BGRX32 || format == F::Gray8 ||
        format == F::Alpha8 || format == F::XRGB1555)
        return format;
    return F::Invalid;
}

// Derives the pixel size, which the create call does not receive: 8-bit RGB with an alpha or
// skipped byte gives (3 + 1) x 8 = 32, 8-bit gray without alpha 1 x 8 = 8.
size_t BitsPerPixelFor(size_t bitsPerComponent, UInt32 bitmapInfo, CGColorSpaceRef space)
{
    CGImageAlphaInfo alpha = static_cast<CGImageAlphaInfo>(bitmapInfo & kCGBitmapAlphaInfoMask);
    // An alpha-only pixel is a single component, so the colour space is not consulted and may be
    // null.
    if (alpha == kCGImageAlphaOnly)
        return bitsPerComponent;
    size_t components = space ? CGColorSpaceGetNumberOfComponents(space) : 0;
    if (alpha != kCGImageAlphaNone)
        ++components;
    size_t bits = components * bitsPerComponent;
    // The product would be wrong here: RGB with a skipped component gives 4 x 5 = 20, while the
    // pixel takes 3 x 5 + 1 = 16 bits.
    if (bitsPerComponent == 5)
        return 16; // 5-bit RGB skips one bit
    return bits;
}

// Answers null for window and layer contexts too, so the getters below give 0 or null for them
// although they have pixels of their own.
OrvexCGContext* Bitmap(CGContextRef c)
{
    OrvexCGContext* ctx = OrvexQuartz::Context(c);
    return ctx && ctx->kind == OrvexCGContext::Kind::Bitmap ? ctx : nullptr;
}

// Release callback for the copy made in CGBitmapContextCreateImage; it must stay paired with the
// malloc there. The const is cast away because providers hand out read-only pointers.
void FreeBytes(void*, const void* data, size_t)
{
    free(const_cast<void*>(data));
}

OrvexCGLayer* Layer(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCGLayer>(ref, LayerType());
}
} // namespace

OrvexCGLayer::OrvexCGLayer() : OrvexCFObject(LayerType()) {}

// The layer owns the reference its context was created with. A pointer from CGLayerGetContext is
// not retained, so it may dangle once the layer is gone.
OrvexCGLayer::~OrvexCGLayer()
{
    if (context)
        context->Release();
}

extern "C"
{
    CGContextRef CGBitmapContextCreateWithData(void* data, size_t width, size_t height,
                                               size_t bitsPerComponent, size_t bytesPerRow,
                                               CGColorSpaceRef space, UInt32 bitmapInfo,
                                               CGBitmapContextReleaseDataCallback releaseCallback,
                                               void* releaseInfo)
    {
        size_t bitsPerPixel = BitsPerPixelFor(bitsPerComponent, bitmapInfo, space);
        OrvexQuartz::PixelFormat format =
            ContextFormat(bitsPerComponent, bitsPerPixel, bitmapInfo, space);
        if (format == OrvexQuartz::PixelFormat::Invalid)
            return nullptr;
        OrvexCGContext* ctx = new OrvexCGContext;
        // The callback is stored only after Init succeeds, so a failed create does not call it and
        // the memory stays with the caller.
        if (!ctx->Init(OrvexCGContext::Kind::Bitmap, data, width, height, bytesPerRow,
                       bitsPerComponent, bitsPerPixel, bitmapInfo, space, format))
        {
            ctx->Release();
            return nullptr;
        }
        // A context that owns its memory has nothing to hand back, so the callback and its info
        // are dropped in that case.
        if (!ctx->ownsData)
        {
            ctx->releaseCallback = releaseCallback;
            ctx->releaseInfo = releaseInfo;
        }
        return ctx;
    }

    // Without a callback the caller gets no notice that the context is done with its memory, and
    // must keep it valid until the context is gone.
    CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height,
                                       size_t bitsPerComponent, size_t bytesPerRow,
                                       CGColorSpaceRef space, UInt32 bitmapInfo)
    {
        return CGBitmapContextCreateWithData(data, width, height, bitsPerComponent, bytesPerRow,
                                             space, bitmapInfo, nullptr, nullptr);
    }

    // This is the live pixel memory, not a copy.
    void* CGBitmapContextGetData(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        return ctx ? ctx->data : nullptr;
    }

    size_t CGBitmapContextGetWidth(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        return ctx ? ctx->width : 0;
    }

    size_t CGBitmapContextGetHeight(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        return ctx ? ctx->height : 0;
    }

    size_t CGBitmapContextGetBitsPerComponent(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        return ctx ? ctx->bitsPerComponent : 0;
    }

    size_t CGBitmapContextGetBitsPerPixel(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        return ctx ? ctx->bitsPerPixel : 0;
    }

    size_t CGBitmapContextGetBytesPerRow(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        return ctx ? ctx->bytesPerRow : 0;
    }

    CGColorSpaceRef CGBitmapContextGetColorSpace(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        return ctx ? ctx->space : nullptr;
    }

    // kCGImageAlphaNone is also the answer for a context that is not a bitmap, so it does not
    // prove that there is one.
    CGImageAlphaInfo CGBitmapContextGetAlphaInfo(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        return ctx ? static_cast<CGImageAlphaInfo>(ctx->bitmapInfo & kCGBitmapAlphaInfoMask)
                   : kCGImageAlphaNone;
    }

    CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        return ctx ? ctx->bitmapInfo : 0;
    }

    CGImageRef CGBitmapContextCreateImage(CGContextRef context)
    {
        OrvexCGContext* ctx = Bitmap(context);
        if (!ctx)
            return nullptr;
        // Row padding is copied as well, so the image can keep the same bytesPerRow: 5 rows of 64
        // bytes make 320 bytes even if only 40 in each row hold pixels.
        size_t size = ctx->bytesPerRow * ctx->height;
        void* copy = malloc(size);
        if (!copy)
            return nullptr;
        // The image gets a snapshot; drawing into the context afterwards does not change it.
        memcpy(copy, ctx->data, size);
        CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, copy, size, FreeBytes);
        CGImageRef image = CGImageCreate(
            ctx->width, ctx->height, ctx->bitsPerComponent, ctx->bitsPerPixel, ctx->bytesPerRow,
            ctx->space, ctx->bitmapInfo, provider, nullptr, true, kCGRenderingIntentDefault);
        // Drops only the reference held here; FreeBytes runs when the last reference to the
        // provider goes.
        CGDataProviderRelease(provider);
        return image;
    }

    CGContextRef OrvexCGWindowContextCreate(void* data, size_t width, size_t height,
                                            size_t bytesPerRow)
    {
        // A 32-bit pixel takes 4 bytes, so a width of 100 needs rows of at least 400. Longer rows
        // are accepted as padding.
        if (!data || bytesPerRow < 4 * width)
            return nullptr;
        OrvexCGContext* ctx = new OrvexCGContext;
        // Kind::Window is what makes Bitmap() turn this context away, and with it
        // CGBitmapContextGetData. No release callback is set, as the memory stays the caller's.
        if (!ctx->Init(OrvexCGContext::Kind::Window, data, width, height, bytesPerRow, 8, 32,
                       kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little,
                       OrvexQuartz::DeviceRGB(), OrvexQuartz::PixelFormat::BGRA32Premultiplied))
        {
            ctx->Release();
            return nullptr;
        }
        return ctx;
    }

    CFTypeID CGLayerGetTypeID(void)
    {
        return LayerType();
    }

    CGLayerRef CGLayerCreateWithContext(CGContextRef context, CGSize size, CFDictionaryRef)
    {
        // The given context only has to be valid; its format and size are not used. Infinite and
        // NaN sizes must be refused before the conversion to size_t below, which is undefined for
        // them.
        if (!OrvexQuartz::Context(context) || !std::isfinite(size.width) ||
            !std::isfinite(size.height) || size.width < 1 || size.height < 1 ||
            size.width > 32767 || size.height > 32767)
            return nullptr;
        // Part pixels round up, so a width of 10.2 gets 11 pixels, while the layer's size field
        // keeps 10.2.
        size_t w = static_cast<size_t>(std::ceil(size.width));
        size_t h = static_cast<size_t>(std::ceil(size.height));
        OrvexCGContext* ctx = new OrvexCGContext;
        if (!ctx->Init(OrvexCGContext::Kind::Layer, nullptr, w, h, 4 * w, 8, 32,
                       kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little,
                       OrvexQuartz::DeviceRGB(), OrvexQuartz::PixelFormat::BGRA32Premultiplied))
        {
            ctx->Release();
            return nullptr;
        }
        OrvexCGLayer* layer = new OrvexCGLayer;
        // The layer takes over the creation reference, so there is no release here; the destructor
        // does it.
        layer->context = ctx;
        layer->size = size;
        return layer;
    }

    CGLayerRef CGLayerRetain(CGLayerRef layer)
    {
        return static_cast<CGLayerRef>(const_cast<void*>(CFRetain(layer)));
    }

    void CGLayerRelease(CGLayerRef layer)
    {
        CFRelease(layer);
    }

    CGSize CGLayerGetSize(CGLayerRef layer)
    {
        OrvexCGLayer* l = Layer(layer);
        return l ? l->size : CGSizeZero;
    }

    CGContextRef CGLayerGetContext(CGLayerRef layer)
    {
        OrvexCGLayer* l = Layer(layer);
        return l ? l->context : nullptr;
    }

    void CGContextDrawLayerInRect(CGContextRef context, CGRect rect, CGLayerRef layer)
    {
        OrvexCGContext* ctx = OrvexQuartz::Context(context);
        OrvexCGLayer* l = Layer(layer);
        // A matrix without an inverse, such as a scale by 0, flattens the picture to nothing, and
        // cairo puts a context given such a matrix into a lasting error state.
        if (!ctx || !l || !ctx->Cairo() || !OrvexQuartz::IsInvertible(ctx->state.ctm))
            return;
        OrvexCGContext* source = l->context;
        // Cairo may hold back drawing; the flush completes it before the layer's pixels are read.
        cairo_surface_flush(source->surface);
        if (source == ctx)
        {
            // Drawing a layer into itself reads a copy of its pixels.
            cairo_surface_t* copy =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(source->width),
                                           static_cast<int>(source->height));
            cairo_t* cr = cairo_create(copy);
            cairo_set_source_surface(cr, source->surface, 0, 0);
            // SOURCE replaces the target pixels, alpha included, instead of blending over them.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_destroy(cr);
            ctx->DrawSurface(copy, source->width, source->height, rect, true);
            cairo_surface_destroy(copy);
            return;
        }
        ctx->DrawSurface(source->surface, source->width, source->height, rect, true);
    }

    void CGContextDrawLayerAtPoint(CGContextRef context, CGPoint point, CGLayerRef layer)
    {
        OrvexCGLayer* l = Layer(layer);
        if (!l)
            return;
        // The rectangle takes the context's pixel size, not the size asked for, so one layer pixel
        // covers one unit: a layer asked for at 10.2 wide is drawn 11 wide, without scaling.
        CGContextDrawLayerInRect(context,
                                 CGRectMake(point.x, point.y,
                                            static_cast<CGFloat>(l->context->width),
                                            static_cast<CGFloat>(l->context->height)),
                                 layer);
    }
}
