/*
 * Holds a drawer's size and passes size changes and redraw requests to listeners through two
 * separate events. Subclasses ask for a redraw in their own coordinates; nothing is drawn here.
 */
#include "graphics/C2DGraphicsBase.h"

namespace Orvex
{
namespace Graphics
{

C2DGraphicsBase::C2DGraphicsBase() : width(0), height(0) {}

C2DGraphicsBase::~C2DGraphicsBase() {}

Core::C2DPoint C2DGraphicsBase::GetSize() const
{
    return Core::C2DPoint(width, height);
}

Core::IEventProvider& C2DGraphicsBase::GetSizeChangedEventProvider()
{
    return sizeChanged;
}

void C2DGraphicsBase::SetSize(const Core::C2DPoint& size)
{
    // Compared before clamping: a negative side differs from the stored 0 and notifies again.
    if (size.x == width && size.y == height)
    {
        return;
    }
    // Both sides are stored before the event fires, so a listener that calls GetSize sees the new
    // size.
    width = size.x < 0 ? 0 : size.x;
    height = size.y < 0 ? 0 : size.y;
    sizeChanged.Notify();
}

Core::TIArgEventProvider<const Core::C2DRectangle&>& C2DGraphicsBase::GetRedrawEventProvider()
{
    return redraw;
}

void C2DGraphicsBase::RequestRedraw()
{
    RequestRedraw(GetArea());
}

void C2DGraphicsBase::RequestRedraw(const Core::C2DRectangle& rect)
{
    redraw.Notify(rect);
}

Core::C2DRectangle C2DGraphicsBase::GetArea() const
{
    return Core::C2DRectangle(0, 0, width, height);
}

} // namespace Graphics
} // namespace Orvex
