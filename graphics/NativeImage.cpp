/*
 * Wraps the pixels of bitmap contexts in native images and settles who frees them. Where the
 * layout allows, the image reads the context's memory in place, and a release callback runs once
 * the image's data provider is gone; otherwise the image gets its own copy. FreePixelMemory serves
 * memory with a single owner, ReleaseImageShare memory counted by a shared record.
 */
#include "graphics/NativeImage.h"

#include <cstdlib>

#include "graphics/BitmapContext.h"
#include "graphics/CSharedBitmapRecord.h"

namespace Orvex::Graphics
{

CGImageRef CreateNativeImage(CGContextRef context, bool adoptContext,
                             CGDataProviderReleaseDataCallback releaseCallback, void* information)
{
    if (!context)
    {
        return nullptr;
    }
    unsigned char* memory = GetBitmapContextData(context);
    const Core::C2DSize size = GetBitmapContextSize(context);
    const int bitsPerPixel = GetBitmapContextBitsPerPixel(context);
    CBitmapFormat format;
    // Only memory in one of the system's own layouts is read in place: a context of another
    // depth (24 bits, made elsewhere) does not match the layout its request would name.
    const bool handled = GetBitmapFormat(bitsPerPixel, size.width, format) &&
                         format.bitsPerPixel == bitsPerPixel && memory;
    CGImageRef image = nullptr;
    if (handled)
    {
        // A callback given by the caller takes precedence over plain freeing. With neither
        // callback nor adoption, nothing here frees the memory, and it must outlive the image.
        if (adoptContext && !releaseCallback)
        {
            releaseCallback = FreePixelMemory;
        }
        CGDataProviderRef provider = CGDataProviderCreateWithData(
            information, memory, static_cast<size_t>(size.height) * format.bytesPerRow,
            releaseCallback);
        image = CGImageCreate(static_cast<size_t>(size.width), static_cast<size_t>(size.height),
                              format.bitsPerComponent, static_cast<size_t>(bitsPerPixel),
                              format.bytesPerRow, format.colorSpace, format.bitmapInfo, provider,
                              nullptr, true, kCGRenderingIntentDefault);
        // The image keeps its own reference to the provider. If no image was made, this drops the
        // last one and the callback, if set, runs at once.
        CGDataProviderRelease(provider);
    }
    else
    {
        // The image does not depend on the context's memory here, so adopted memory can be freed
        // straight away.
        image = CGBitmapContextCreateImage(context);
        if (adoptContext)
        {
            std::free(memory);
        }
    }
    CGColorSpaceRelease(format.colorSpace);
    if (adoptContext)
    {
        // The context does not own its pixels, so releasing it leaves them intact for an image
        // reading them in place.
        CFRelease(context);
    }
    return image;
}

CGImageRef CreateImageAdoptingContext(CGContextRef context)
{
    return CreateNativeImage(context, true, nullptr, nullptr);
}

void FreePixelMemory(void* /*information*/, const void* memory, size_t /*size*/)
{
    if (memory)
    {
        std::free(const_cast<void*>(memory));
    }
}

void ReleaseImageShare(void* information, const void* memory, size_t size)
{
    auto* record = static_cast<CSharedBitmapRecord*>(information);
    // Taken before Release, after which the record is not touched again. At a count of 2 the
    // pixels stay; at 1 they are freed.
    const bool last = record->shareCount == 1;
    record->Release();
    if (last)
    {
        FreePixelMemory(nullptr, memory, size);
    }
}

Core::C2DSize GetNativeImageSize(CGImageRef image)
{
    if (!image)
    {
        return Core::C2DSize(0, 0);
    }
    // Adding a half before truncating rounds to the nearest integer: 640 becomes 640.5, then 640.
    return Core::C2DSize(static_cast<int>(static_cast<float>(CGImageGetWidth(image)) + 0.5f),
                         static_cast<int>(static_cast<float>(CGImageGetHeight(image)) + 0.5f));
}

int GetNativeImageBitsPerPixel(CGImageRef image)
{
    return image ? static_cast<int>(CGImageGetBitsPerPixel(image)) : 0;
}

} // namespace Orvex::Graphics
