/*
 * Fills its area with one opaque colour and asks for a redraw when that colour changes; hit tests
 * give the constructor's fixed answer.
 */
#include "graphics/CColorDrawer.h"

#include "graphics/IDrawSurface.h"
#include "graphics/ISimple2DRegion.h"

namespace Orvex
{
namespace Graphics
{

CColorDrawer::CColorDrawer(const CColor& rgb, bool hitTestable)
    : color(rgb), hitTestable(hitTestable)
{
}

void CColorDrawer::SetColor(const CColor& rgb)
{
    if (rgb == color)
    {
        return;
    }
    color = rgb;
    RequestRedraw();
}

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region)
{
    // Only the region's bounding rectangle counts, so gaps inside an irregular region are painted
    // too.
    const Core::C2DRectangle rect = region != nullptr ? region->GetBounds() : GetArea();
    surface.SetFillColor(color);
    surface.FillRectangle(rect);
}

bool CColorDrawer::HitTest(const Core::C2DPoint&) const
{
    return hitTestable;
}

bool CColorDrawer::IsTransparent() const
{
    return false;
}

} // namespace Graphics
} // namespace Orvex
