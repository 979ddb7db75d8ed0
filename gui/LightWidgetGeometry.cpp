/*
 * Turns light-widget coordinates into host or screen coordinates by adding parent offsets, and
 * leaves the host-to-screen step to the overload for native widgets.
 */
#include "gui/LightWidgetGeometry.h"

#include "gui/ILightWidget.h"
#include "gui/IWidget.h"
#include "gui/WidgetUtilities.h"

namespace Orvex
{
namespace GUI
{

void ClientToScreen(const ILightWidget& widget, Core::C2DPoint& point)
{
    IWidget* host = widget.GetHostWidget();
    if (host == nullptr)
    {
        return;
    }
    point.Add(widget.GetPositionInSystemParent());
    ClientToScreen(*host, point);
}

Core::C2DPoint GetScreenPosition(const ILightWidget& widget)
{
    Core::C2DPoint point(0, 0);
    ClientToScreen(widget, point);
    return point;
}

Core::C2DRectangle GetVisibleRectInHost(const ILightWidget& widget)
{
    const Core::C2DPoint at = widget.GetPosition();
    const Core::C2DPoint size = widget.GetSize();
    Core::C2DRectangle rect(at.x, at.y, size.x, size.y);
    for (const ILightWidget* p = widget.GetParent(); p != nullptr; p = p->GetParent())
    {
        const Core::C2DPoint parentAt = p->GetPosition();
        const Core::C2DPoint parentSize = p->GetSize();
        rect.Offset(parentAt);
        // Clip after the shift, when both rectangles are in the coordinates p itself is placed in.
        // A child 50 wide at x 80 in a parent 100 wide at x 10 spans 90 to 140 and is cut to 90 to
        // 110.
        rect =
            rect.Intersect(Core::C2DRectangle(parentAt.x, parentAt.y, parentSize.x, parentSize.y));
    }
    return rect;
}

} // namespace GUI
} // namespace Orvex
