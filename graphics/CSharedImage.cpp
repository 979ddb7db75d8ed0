/*
 * Makes further image objects on the same record, so that several owners can each hold and delete
 * their own, and reports how many shares the record has.
 */
#include "graphics/CSharedImage.h"

namespace Orvex
{
namespace Graphics
{

CSharedImage::CSharedImage(CGImageRef image) : CImage(image) {}

CSharedImage::CSharedImage(CSharedImageRecord& sharedRecord) : CImage(sharedRecord) {}

ISharedImage* CSharedImage::Share() const
{
    return new CSharedImage(GetRecord());
}

ISharedImage* CSharedImage::Share()
{
    return new CSharedImage(GetRecord());
}

int CSharedImage::GetShareCount() const
{
    return GetRecord().shareCount;
}

} // namespace Graphics
} // namespace Orvex
