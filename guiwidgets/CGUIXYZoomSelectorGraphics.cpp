/*
 * Draws the selection outline by placing a rectangle drawer at an origin on the pad. The drawer
 * holds the size and this class the origin; GetRectangle joins the two. Redraw requests of the
 * drawer are passed on through redrawForwarder.
 */
#include "guiwidgets/CGUIXYZoomSelectorGraphics.h"

#include "graphics/IDrawSurface.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics()
    : redrawForwarder(this, &CGUIXYZoomSelectorGraphics::ForwardRedraw), origin(0, 0)
{
    rectangle.GetRedrawEventProvider().AddListener(&redrawForwarder);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics()
{
    rectangle.GetRedrawEventProvider().RemoveListener(&redrawForwarder);
}

void CGUIXYZoomSelectorGraphics::ForwardRedraw(const Core::C2DRectangle& rect)
{
    RequestRedraw(rect);
}

Core::C2DRectangle CGUIXYZoomSelectorGraphics::GetRectangle() const
{
    const Core::C2DPoint size = rectangle.GetSize();
    return Core::C2DRectangle(origin.x, origin.y, size.x, size.y);
}

void CGUIXYZoomSelectorGraphics::SetRectangle(const Core::C2DRectangle& rect)
{
    // Taken before anything changes, since the old area must be redrawn too or the former outline
    // would stay on screen.
    const Core::C2DRectangle before = GetRectangle();
    origin = Core::C2DPoint(rect.x, rect.y);
    rectangle.SetSize(Core::C2DPoint(rect.width, rect.height));
    // Read back from the drawer, so the comparison uses the size it really holds.
    const Core::C2DRectangle after = GetRectangle();
    if (before.x != after.x || before.y != after.y || before.width != after.width ||
        before.height != after.height)
    {
        RequestRedraw(before);
        RequestRedraw(after);
    }
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface,
                                      const Graphics::ISimple2DRegion*)
{
    surface.SaveState();
    // The drawer knows nothing of the origin, so the surface is shifted for it and restored
    // afterwards.
    surface.Translate(origin);
    rectangle.Draw(surface, nullptr);
    surface.RestoreState();
}

bool CGUIXYZoomSelectorGraphics::HitTest(const Core::C2DPoint&) const
{
    // The whole pad takes the mouse, not just the outline, so a drag can begin anywhere.
    return true;
}

bool CGUIXYZoomSelectorGraphics::IsTransparent() const
{
    return true;
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
