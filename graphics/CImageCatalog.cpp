/*
 * Gives index-based access to a list of image elements for drawing and hit testing. An index
 * outside the list and a null entry are handled alike: drawing does nothing and queries give a
 * fixed answer. Drawing is passed on to the element, while the hit test is worked out here from
 * the element's mask or, without one, its image size.
 */
#include "graphics/CImageCatalog.h"

#include "graphics/CImageElement.h"
#include "graphics/ISharedBitmap.h"
#include "graphics/ISharedImage.h"
#include "graphics/ReadBitmapPixel.h"

namespace Orvex
{
namespace Graphics
{

namespace
{

// 1 / 255 as the hit test has always computed it, in single precision: a grey level of 51 lies
// just above a threshold of 0.2, 50 below it.
const float kLuminanceScale = 0.003921569f;

// The right and bottom edges are outside: with a width of 10, x = 9 is inside and x = 10 is not.
bool IsInside(const Core::C2DPoint& p, const Core::C2DSize& size)
{
    return p.x >= 0 && p.x < size.width && p.y >= 0 && p.y < size.height;
}

} // namespace

CImageCatalog::CImageCatalog() {}

CImageCatalog::~CImageCatalog()
{
    // The vector holds plain pointers, so the elements are deleted here. An element must be in the
    // list only once, or it would be deleted twice.
    for (int i = 0; i < elements.count; ++i)
    {
        delete elements.data[i];
        elements.data[i] = nullptr;
    }
}

const CImageElement* CImageCatalog::GetElement(int index) const
{
    if (index < 0 || index >= elements.count)
    {
        return nullptr;
    }
    return elements.data[index];
}

ISharedImage* CImageCatalog::GetImage(int index) const
{
    const CImageElement* element = GetElement(index);
    return element != nullptr ? &element->GetImage() : nullptr;
}

void CImageCatalog::DrawPart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                             const Core::C2DPoint& destination)
{
    if (index < 0 || index >= elements.count || elements.data[index] == nullptr)
    {
        return;
    }
    // GetElement gives a const element, but drawing is not const, hence the direct access with its
    // own checks.
    elements.data[index]->DrawPart(surface, source, destination);
}

void CImageCatalog::DrawTiled(int index, IDrawSurface& surface, const Core::C2DRectangle& area)
{
    if (index < 0 || index >= elements.count || elements.data[index] == nullptr)
    {
        return;
    }
    elements.data[index]->DrawTiled(surface, area);
}

bool CImageCatalog::IsTransparent(int index) const
{
    const CImageElement* element = GetElement(index);
    return element == nullptr || element->IsTransparent();
}

bool CImageCatalog::HitTest(int index, const Core::C2DPoint& point, float threshold,
                            const Core::C2DPoint& origin) const
{
    const CImageElement* element = GetElement(index);
    if (element == nullptr)
    {
        return false;
    }
    // A point (105, 42) with origin (100, 40) becomes (5, 2) in the element. With a mask, the
    // mask's size sets the limits, not the image's; without one the threshold plays no part.
    const Core::C2DPoint p(point.x - origin.x, point.y - origin.y);
    const ISharedBitmap* mask = element->GetMask();
    if (mask == nullptr)
    {
        return IsInside(p, element->GetImage().GetSize());
    }
    if (!IsInside(p, mask->GetSize()))
    {
        return false;
    }
    const CColor rgb = ReadBitmapPixel(*mask, p);
    // Green counts double: 10, 20, 30 gives (10 + 40 + 30) / 4 = 20. For a threshold of 0.5, level
    // 128 (about 0.502) hits and 127 (about 0.498) does not.
    const int luminance = ((rgb.r + 2 * rgb.g + rgb.b) >> 2) & 0xFF;
    return static_cast<float>(luminance) * kLuminanceScale > threshold;
}

bool CImageCatalog::HasSameImage(int first, int second) const
{
    const CImageElement* a = GetElement(first);
    const CImageElement* b = GetElement(second);
    if (a == nullptr || b == nullptr)
    {
        return false;
    }
    // Compares native handles, not share objects, so two different shares of one native image
    // count as the same.
    return a->GetImage().GetSystemHandle() == b->GetImage().GetSystemHandle();
}

} // namespace Graphics
} // namespace Orvex
