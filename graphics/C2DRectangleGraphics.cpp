/*
 * Outlines the drawer's whole area in one colour, setting up the pen at each draw and asking for a
 * redraw when the colour changes.
 */
#include "graphics/C2DRectangleGraphics.h"

#include "graphics/IDrawSurface.h"

namespace Orvex
{
namespace Graphics
{

C2DRectangleGraphics::C2DRectangleGraphics() : color(255, 255, 255), penStyle(0) {}

void C2DRectangleGraphics::SetColor(const CColor& rgb)
{
    if (rgb == color)
    {
        return;
    }
    color = rgb;
    RequestRedraw();
}

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    const Core::C2DRectangle area = GetArea();
    // Only 0 x 0 stops here; with a single zero side the call goes on, and
    // CDrawSurface::DrawRectangle draws nothing for it.
    if (area.width == 0 && area.height == 0)
    {
        return;
    }
    surface.SetTransparentBackground(true);
    surface.SetPenColor(color);
    surface.SetPenStyle(penStyle);
    surface.DrawRectangle(area);
}

bool C2DRectangleGraphics::HitTest(const Core::C2DPoint&) const
{
    return false;
}

bool C2DRectangleGraphics::IsTransparent() const
{
    return true;
}

} // namespace Graphics
} // namespace Orvex
