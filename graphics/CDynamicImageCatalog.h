#pragma once

#include "core/Core/C2DSize.h"
#include "graphics/CImageCatalog.h"

namespace Orvex
{
namespace Graphics
{

class ISharedBitmap;

// An image catalog whose owner sets the number of elements and fills them. The caller keeps the
// images and masks it passes in: elements hold shares of their own. Main thread.
class CDynamicImageCatalog : public CImageCatalog
{
public:
    // count empty elements.
    explicit CDynamicImageCatalog(int count = 0);

    // Deletes the elements from count on, then resizes the list keeping the ones below count;
    // new positions are empty.
    void SetCount(int count);
    // Replaces the element at index by one drawn as it is, holding shares of the image and of
    // the mask (when given). An index outside the list is ignored; a null image empties the
    // element.
    void SetImage(int index, ISharedImage* image, ISharedBitmap* mask);
    // The same with an element drawn with a constant opacity.
    void SetAlphaImage(int index, ISharedImage* image, ISharedBitmap* mask, unsigned char alpha);
    // 0 x 0 for an empty element or an index outside the list.
    Core::C2DSize GetImageSize(int index) const;

private:
    void PutElement(int index, CImageElement* element);
};

} // namespace Graphics
} // namespace Orvex
