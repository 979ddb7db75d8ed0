/*
 * Shows the catalog element chosen by the current index, unscaled, and tests hits against that
 * same element. The index is stored as given and handed to the catalog on each use. Changing it
 * requests a redraw but leaves the size alone, so owners call FitSizeToImages after filling the
 * catalog.
 */
#include "graphics/CMultiImageDrawer.h"

#include <algorithm>

#include "graphics/ISimple2DRegion.h"

namespace Orvex
{
namespace Graphics
{

namespace
{

const float kHitThreshold = 0.2f;

}

CMultiImageDrawer::CMultiImageDrawer() : currentImage(0) {}

CMultiImageDrawer::~CMultiImageDrawer() {}

void CMultiImageDrawer::SetCurrentImage(int index)
{
    if (index == currentImage)
    {
        return;
    }
    currentImage = index;
    RequestRedraw();
}

// The result may match no single image: 20 x 10 and 12 x 30 give 20 x 30, which has room for
// either. An empty catalog gives 0 x 0.
Core::C2DSize CMultiImageDrawer::GetMaxImageSize() const
{
    Core::C2DSize largest(0, 0);
    for (int i = 0; i < catalog.GetCount(); ++i)
    {
        const Core::C2DSize size = catalog.GetImageSize(i);
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
    return largest;
}

void CMultiImageDrawer::FitSizeToImages()
{
    const Core::C2DSize size = GetMaxImageSize();
    SetSize(Core::C2DPoint(size.width, size.height));
}

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    const Core::C2DRectangle area = region != nullptr ? region->GetBounds() : GetArea();
    // Drawer and image share their top-left, so the area to repaint is also the part of the image
    // to read.
    catalog.DrawPart(currentImage, surface, area, Core::C2DPoint(area.x, area.y));
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint& point) const
{
    return catalog.HitTest(currentImage, point, kHitThreshold, Core::C2DPoint(0, 0));
}

bool CMultiImageDrawer::IsTransparent() const
{
    return catalog.IsTransparent(currentImage);
}

} // namespace Graphics
} // namespace Orvex
