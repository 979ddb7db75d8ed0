/*
 * Lets several bitmap objects stand on one record, each share being a new object that the caller
 * owns, while the pixels stay common to them.
 */
#include "graphics/CSharedBitmap.h"

#include "graphics/CSharedBitmapRecord.h"

namespace Orvex::Graphics
{

CSharedBitmap::CSharedBitmap(CGContextRef context) : CBitmap(context) {}

CSharedBitmap::CSharedBitmap(CSharedBitmapRecord* sharedRecord) : CBitmap(sharedRecord) {}

CSharedBitmap::~CSharedBitmap() {}

ISharedBitmap* CSharedBitmap::CreateShare() const
{
    return new CSharedBitmap(GetRecord());
}

ISharedBitmap* CSharedBitmap::CreateShare()
{
    return new CSharedBitmap(GetRecord());
}

int CSharedBitmap::GetShareCount() const
{
    // Native images made over the pixels count too, not only bitmaps.
    return GetRecord()->shareCount;
}

} // namespace Orvex::Graphics
