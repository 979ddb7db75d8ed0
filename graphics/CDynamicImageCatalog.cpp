/*
 * Manages a list of image elements by position, where null means empty. Both setters check the
 * index, build a new element from shares of the image and mask, and pass it to PutElement, which
 * replaces the old one. SetCount maintains the same null rule when the list shrinks or grows.
 */
#include "graphics/CDynamicImageCatalog.h"

#include "graphics/CImageElement.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"

namespace Orvex
{
namespace Graphics
{

CDynamicImageCatalog::CDynamicImageCatalog(int count)
{
    SetCount(count);
}

void CDynamicImageCatalog::SetCount(int count)
{
    if (count < 0)
    {
        count = 0;
    }
    // Going from 5 to 2 deletes positions 2, 3 and 4 while they are still reachable; growing skips
    // this loop.
    for (int i = count; i < elements.count; ++i)
    {
        delete elements.data[i];
        elements.data[i] = nullptr;
    }
    const int oldCount = elements.count;
    elements.SetSize(count, true);
    // Storage kept from a larger count may still hold pointers from before; new positions start
    // empty.
    for (int i = oldCount; i < elements.count; ++i)
    {
        elements.data[i] = nullptr;
    }
}

void CDynamicImageCatalog::SetImage(int index, ISharedImage* image, ISharedBitmap* mask)
{
    if (index < 0 || index >= elements.count)
    {
        return;
    }
    // The new element takes its shares before PutElement deletes the old one, so the image the old
    // element holds can be passed back in.
    PutElement(index, image != nullptr
                          ? new CNormalImageElement(image->Share(),
                                                    mask != nullptr ? mask->CreateShare() : nullptr)
                          : nullptr);
}

void CDynamicImageCatalog::SetAlphaImage(int index, ISharedImage* image, ISharedBitmap* mask,
                                         unsigned char alpha)
{
    if (index < 0 || index >= elements.count)
    {
        return;
    }
    PutElement(index, image != nullptr ? new CAlphaImageElement(
                                             image->Share(),
                                             mask != nullptr ? mask->CreateShare() : nullptr, alpha)
                                       : nullptr);
}

Core::C2DSize CDynamicImageCatalog::GetImageSize(int index) const
{
    const ISharedImage* image = GetImage(index);
    return image != nullptr ? image->GetSize() : Core::C2DSize(0, 0);
}

// Takes ownership of element. The index must already be checked; deleting a null element does
// nothing.
void CDynamicImageCatalog::PutElement(int index, CImageElement* element)
{
    delete elements.data[index];
    elements.data[index] = element;
}

} // namespace Graphics
} // namespace Orvex
