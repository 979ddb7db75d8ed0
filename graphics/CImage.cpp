/*
 * Lets several image objects use one native image through a counted record. An image made from a
 * native handle starts a record with count 1, and one made from an existing record adds a share.
 * Destroying an image gives its share back.
 */
#include "graphics/CImage.h"

#include "graphics/BitmapContext.h"
#include "graphics/NativeImage.h"

namespace Orvex
{
namespace Graphics
{

CSharedImageRecord::CSharedImageRecord(CGImageRef nativeImage) : image(nativeImage), shareCount(1)
{
}

void CSharedImageRecord::AddShare()
{
    ++shareCount;
    shareCountChanged.Notify();
}

void CSharedImageRecord::Release()
{
    --shareCount;
    shareCountChanged.Notify();
    // Tested after the notification, so listeners still find the record and its native image at
    // count 0. Nothing may touch the record after delete this.
    if (shareCount == 0)
    {
        ReleaseNativeObject(image);
        image = nullptr;
        delete this;
    }
}

CImage::CImage(CGImageRef image) : record(new CSharedImageRecord(image)) {}

CImage::CImage(CSharedImageRecord& sharedRecord) : record(&sharedRecord)
{
    record->AddShare();
}

CImage::~CImage()
{
    ReleaseRecord();
}

void CImage::ReleaseRecord()
{
    CSharedImageRecord* released = record;
    record = nullptr;
    released->Release();
}

CGImageRef CImage::GetSystemHandle() const
{
    return record->image;
}

CGImageRef CImage::GetSystemHandle()
{
    return record->image;
}

Core::C2DSize CImage::GetSize() const
{
    return GetNativeImageSize(record->image);
}

int CImage::GetBitsPerPixel() const
{
    return GetNativeImageBitsPerPixel(record->image);
}

} // namespace Graphics
} // namespace Orvex
