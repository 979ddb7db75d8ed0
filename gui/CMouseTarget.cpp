/*
 * Passes mouse notifications along a chain of targets, each call going straight to the same method
 * of the next one with the same event. A derived control that overrides a method cuts the chain
 * for that notification unless it calls the version here. Nothing is stored between calls, so the
 * order of events is the caller's affair.
 */
#include "gui/CMouseTarget.h"

namespace Orvex
{
namespace GUI
{

// Null is allowed and ends the chain. There is no setter, so the next target stays the same for
// this object's lifetime.
CMouseTarget::CMouseTarget(IMouseTarget* next) : next(next) {}

// Does not delete the next target, which is borrowed.
CMouseTarget::~CMouseTarget() {}

void CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    if (next)
        next->OnLeftButtonDown(event);
}

void CMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    if (next)
        next->OnLeftButtonUp(event);
}

void CMouseTarget::OnLeftClick(const IMouseEvent& event)
{
    if (next)
        next->OnLeftClick(event);
}

void CMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    if (next)
        next->OnLeftDoubleClick(event);
}

void CMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
    if (next)
        next->OnRightButtonDown(event);
}

void CMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
    if (next)
        next->OnRightButtonUp(event);
}

void CMouseTarget::OnRightClick(const IMouseEvent& event)
{
    if (next)
        next->OnRightClick(event);
}

void CMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    if (next)
        next->OnRightDoubleClick(event);
}

void CMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    if (next)
        next->OnMouseEnter(event);
}

void CMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    if (next)
        next->OnMouseMove(event);
}

void CMouseTarget::OnMouseOver(const IMouseEvent& event)
{
    if (next)
        next->OnMouseOver(event);
}

void CMouseTarget::OnMouseLeave(const IEvent& event)
{
    if (next)
        next->OnMouseLeave(event);
}

void CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    if (next)
        next->OnMouseDrag(event);
}

void CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    if (next)
        next->OnMouseWheel(event);
}

} // namespace GUI
} // namespace Orvex
