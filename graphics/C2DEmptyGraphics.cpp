/*
 * Paints nothing and answers hit and transparency queries from two stored flags, so a widget can
 * take the mouse while what lies below stays visible.
 */
#include "graphics/C2DEmptyGraphics.h"

namespace Orvex
{
namespace Graphics
{

C2DEmptyGraphics::C2DEmptyGraphics() : transparent(false), hitArea(false) {}

C2DEmptyGraphics::~C2DEmptyGraphics() {}

void C2DEmptyGraphics::SetTransparent(bool newTransparent)
{
    transparent = newTransparent;
}

void C2DEmptyGraphics::SetHitArea(bool newHitArea)
{
    hitArea = newHitArea;
}

void C2DEmptyGraphics::Draw(IDrawSurface&, const ISimple2DRegion*) {}

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint& point) const
{
    if (!hitArea)
    {
        return false;
    }
    const Core::C2DPoint size = GetSize();
    // The right and bottom edges lie outside: at 10 x 10 the point (9, 9) hits and (10, 9) does
    // not.
    return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
}

bool C2DEmptyGraphics::IsTransparent() const
{
    return transparent;
}

} // namespace Graphics
} // namespace Orvex
