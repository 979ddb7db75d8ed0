// CLightWidget::CLightMouseTarget and CLightWidget::CLightKeyboardTarget: the dispatchers a host
// calls with a light widget's events.

#include "gui/CLightWidget.h"

#include "gui/IKeyEvent.h"
#include "gui/IMouseEvent.h"
#include "gui/IMouseWheelEvent.h"
#include "gui/IWidget.h"
#include "gui/WidgetUtilities.h"

namespace Orvex
{
namespace GUI
{

// --- mouse

CLightWidget::CLightMouseTarget::CLightMouseTarget(CLightWidget& owner)
    : owner(owner), mouseOver(false), focusOnMouseOver(false)
{
}

IMouseTarget* CLightWidget::CLightMouseTarget::GetControl() const
{
    return owner.destroying ? nullptr : owner.GetMouseControl();
}

void CLightWidget::CLightMouseTarget::NotifyReceived(const IEvent& event)
{
    if (!owner.destroying)
    {
        owner.received.Notify(event);
    }
}

void CLightWidget::CLightMouseTarget::Press(const IMouseEvent& event,
                                            void (IMouseTarget::*notification)(const IMouseEvent&))
{
    if (owner.destroying)
    {
        return;
    }
    mouseOver = true;
    owner.RecomputeState();
    if (IMouseTarget* control = GetControl())
    {
        (control->*notification)(event);
    }
    NotifyReceived(event);
    // A press makes the widget the focus of its tree when it takes keys: a click on a picture
    // or a text leaves the focus where it was.
    if (owner.TakesKeys())
    {
        owner.SetFocus(true);
    }
}

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    Press(event, &IMouseTarget::OnLeftButtonDown);
}

void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
    Press(event, &IMouseTarget::OnRightButtonDown);
}

void CLightWidget::CLightMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    if (IMouseTarget* control = GetControl())
        control->OnLeftButtonUp(event);
    NotifyReceived(event);
}

void CLightWidget::CLightMouseTarget::OnLeftClick(const IMouseEvent& event)
{
    if (IMouseTarget* control = GetControl())
        control->OnLeftClick(event);
    NotifyReceived(event);
}

void CLightWidget::CLightMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    if (IMouseTarget* control = GetControl())
        control->OnLeftDoubleClick(event);
    NotifyReceived(event);
}

void CLightWidget::CLightMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
    if (IMouseTarget* control = GetControl())
        control->OnRightButtonUp(event);
    NotifyReceived(event);
}

void CLightWidget::CLightMouseTarget::OnRightClick(const IMouseEvent& event)
{
    if (IMouseTarget* control = GetControl())
        control->OnRightClick(event);
    NotifyReceived(event);
}

void CLightWidget::CLightMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    if (IMouseTarget* control = GetControl())
        control->OnRightDoubleClick(event);
    NotifyReceived(event);
}

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    if (owner.destroying)
    {
        return;
    }
    mouseOver = true;
    owner.RecomputeState();
    if (IMouseTarget* control = GetControl())
        control->OnMouseEnter(event);
    NotifyReceived(event);
    owner.mouseOverChanged.Notify();
    if (focusOnMouseOver)
    {
        // Only inside the key window: entering a widget of a background window takes no focus.
        IWidget* host = owner.GetHostWidget();
        if (host != nullptr && IsInKeyWindow(*host))
        {
            owner.SetFocus(true);
        }
    }
}

void CLightWidget::CLightMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    if (IMouseTarget* control = GetControl())
        control->OnMouseMove(event);
    NotifyReceived(event);
}

void CLightWidget::CLightMouseTarget::OnMouseOver(const IMouseEvent& event)
{
    if (owner.destroying)
    {
        return;
    }
    mouseOver = true;
    owner.RecomputeState();
    if (IMouseTarget* control = GetControl())
        control->OnMouseOver(event);
    NotifyReceived(event);
    owner.pointEvent.Notify(event.GetPosition());
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event)
{
    if (owner.destroying)
    {
        return;
    }
    mouseOver = false;
    owner.RecomputeState();
    if (IMouseTarget* control = GetControl())
        control->OnMouseLeave(event);
    NotifyReceived(event);
    owner.mouseOverChanged.Notify();
}

void CLightWidget::CLightMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    if (IMouseTarget* control = GetControl())
        control->OnMouseDrag(event);
    NotifyReceived(event);
}

void CLightWidget::CLightMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    if (IMouseTarget* control = GetControl())
        control->OnMouseWheel(event);
    NotifyReceived(event);
}

// --- keyboard

CLightWidget::CLightKeyboardTarget::CLightKeyboardTarget(CLightWidget& owner) : owner(owner) {}

IKeyboardTarget* CLightWidget::CLightKeyboardTarget::GetControl() const
{
    return owner.destroying ? nullptr : owner.GetKeyboardControl();
}

void CLightWidget::CLightKeyboardTarget::NotifyReceived(const IEvent& event)
{
    if (!owner.destroying)
    {
        owner.received.Notify(event);
    }
}

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    if (IKeyboardTarget* control = GetControl())
        control->OnKeyDown(event);
    NotifyReceived(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    if (IKeyboardTarget* control = GetControl())
        control->OnKeyUp(event);
    NotifyReceived(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    if (IKeyboardTarget* control = GetControl())
        control->OnKeyEvent(event);
    NotifyReceived(event);
}

bool CLightWidget::CLightKeyboardTarget::WantsKey(const IKeyEvent& event)
{
    IKeyboardTarget* control = GetControl();
    const bool wanted = control != nullptr && control->WantsKey(event);
    // The listeners hear of the key whatever the control answered.
    NotifyReceived(event);
    return wanted;
}

void CLightWidget::CLightKeyboardTarget::OnFocusGained(const IEvent& event)
{
    if (owner.destroying)
    {
        return;
    }
    owner.RecomputeState();
    if (owner.DrawsFocusRing())
    {
        owner.InvalidateAll();
    }
    if (IKeyboardTarget* control = GetControl())
        control->OnFocusGained(event);
    NotifyReceived(event);
    owner.focusChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnFocusLost(const IEvent& event)
{
    if (owner.destroying)
    {
        return;
    }
    owner.RecomputeState();
    if (owner.DrawsFocusRing())
    {
        owner.InvalidateAll();
    }
    if (IKeyboardTarget* control = GetControl())
        control->OnFocusLost(event);
    NotifyReceived(event);
    owner.focusChanged.Notify();
}

} // namespace GUI
} // namespace Orvex
