/*
 * Returns mouse events to the native view's own handling: Process takes the native event out of
 * the notification and passes it to the window procedure, if there is one. Presses, releases,
 * double clicks, over, drag and wheel go that way, while single clicks, enter, move and leave are
 * dropped.
 */
#include "gui/CNativeMouseTarget.h"

#include "gui/IMouseEvent.h"
#include "gui/IMouseWheelEvent.h"
#include "gui/IWindowProc.h"

namespace Orvex
{
namespace GUI
{

CNativeMouseTarget::CNativeMouseTarget(IWindowProc* windowProc) : windowProc(windowProc) {}

CNativeMouseTarget::~CNativeMouseTarget() {}

void CNativeMouseTarget::Process(const IEvent& event)
{
    if (windowProc)
        windowProc->ProcessNativeEvent(event.GetNativeEvent());
}

void CNativeMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    Process(event);
}

void CNativeMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    Process(event);
}

void CNativeMouseTarget::OnLeftClick(const IMouseEvent& event)
{
    Process(event);
}

void CNativeMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    Process(event);
}

void CNativeMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
    Process(event);
}

void CNativeMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
    Process(event);
}

// Dropped like the left click; the press and the release have each been passed on by their own
// notifications.
void CNativeMouseTarget::OnRightClick(const IMouseEvent&) {}

void CNativeMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    Process(event);
}

void CNativeMouseTarget::OnMouseEnter(const IMouseEvent&) {}

void CNativeMouseTarget::OnMouseMove(const IMouseEvent&) {}

// Passed on although OnMouseMove is not, so pointer movement without a drag reaches the native
// view through here.
void CNativeMouseTarget::OnMouseOver(const IMouseEvent& event)
{
    Process(event);
}

void CNativeMouseTarget::OnMouseLeave(const IEvent&) {}

void CNativeMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    Process(event);
}

void CNativeMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    Process(event);
}

} // namespace GUI
} // namespace Orvex
