/*
 * Keeps a native bitmap context alive for as long as bitmaps or images use it, by a plain count
 * that starts at 1 and destroys the record at 0.
 */
#include "graphics/CSharedBitmapRecord.h"

#include "graphics/NativeImage.h"

namespace Orvex::Graphics
{

CSharedBitmapRecord::CSharedBitmapRecord(CGContextRef nativeContext)
    : context(nativeContext), shareCount(1)
{
}

void CSharedBitmapRecord::AddShare()
{
    ++shareCount;
    shareCountChanged.Notify();
}

void CSharedBitmapRecord::Release()
{
    --shareCount;
    // Listeners hear of the drop to 0 as well, while the record still exists.
    shareCountChanged.Notify();
    if (shareCount == 0)
    {
        // CFRelease must not be given null, and the record may hold no context.
        if (context)
        {
            CFRelease(context);
        }
        delete this;
    }
}

CGImageRef CSharedBitmapRecord::CreateImage()
{
    CGImageRef image = CreateNativeImage(context, false, ReleaseImageShare, this);
    if (image)
    {
        // Counted only once the image exists, since a failed creation leaves nothing that would
        // give the share back.
        AddShare();
    }
    return image;
}

} // namespace Orvex::Graphics
