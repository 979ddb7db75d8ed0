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

// Asks the owner on each call instead of keeping a pointer, so a control exchanged between two
// events is used from the next event on. While the owner is being destroyed the answer is null,
// which Forward takes as nobody to call.
IMouseTarget* CLightWidget::CLightMouseTarget::GetControl() const
{
    return owner.destroying ? nullptr : owner.GetMouseControl();
}

// Tests the flag again, apart from GetControl, because Forward runs the control's handler between
// the two.
void CLightWidget::CLightMouseTarget::NotifyReceived(const IEvent& event)
{
    if (!owner.destroying)
    {
        owner.received.Notify(event);
    }
}

// Calls the given member on the control first and tells the listeners second, so a listener finds
// whatever the control's handler has already changed. Without a control the listeners are still
// told. Event is deduced from the member pointer: IMouseEvent for &IMouseTarget::OnLeftClick,
// IMouseWheelEvent for the wheel.
template <class Event>
void CLightWidget::CLightMouseTarget::Forward(void (IMouseTarget::*notification)(const Event&),
                                              const Event& event)
{
    if (IMouseTarget* control = GetControl())
    {
        (control->*notification)(event);
    }
    NotifyReceived(event);
}

// Forward for the notifications that also say whether the pointer is over the widget. The flag is
// stored and the state recomputed before the forward, so control and listeners meet the new state.
// False means that the owner is being destroyed and nothing was changed or sent; callers then skip
// their own follow-up.
template <class Event>
bool CLightWidget::CLightMouseTarget::Hover(bool over,
                                            void (IMouseTarget::*notification)(const Event&),
                                            const Event& event)
{
    if (owner.destroying)
    {
        return false;
    }
    mouseOver = over;
    owner.RecomputeState();
    Forward(notification, event);
    return true;
}

// Counts as hovering too, so a press that no enter preceded still sets mouseOver. The focus moves
// only after the control and the listeners have had the press.
void CLightWidget::CLightMouseTarget::Press(const IMouseEvent& event,
                                            void (IMouseTarget::*notification)(const IMouseEvent&))
{
    // A press makes the widget the focus of its tree when it takes keys: a click on a picture
    // or a text leaves the focus where it was.
    if (Hover(true, notification, event) && owner.TakesKeys())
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

// A release changes neither mouseOver nor the focus, so it needs no Hover.
void CLightWidget::CLightMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    Forward(&IMouseTarget::OnLeftButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnLeftClick(const IMouseEvent& event)
{
    Forward(&IMouseTarget::OnLeftClick, event);
}

void CLightWidget::CLightMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    Forward(&IMouseTarget::OnLeftDoubleClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
    Forward(&IMouseTarget::OnRightButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnRightClick(const IMouseEvent& event)
{
    Forward(&IMouseTarget::OnRightClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    Forward(&IMouseTarget::OnRightDoubleClick, event);
}

// The change event is sent on each enter without a look at the former value, so it also goes out
// when a press has already set mouseOver.
void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    if (!Hover(true, &IMouseTarget::OnMouseEnter, event))
    {
        return;
    }
    owner.mouseOverChanged.Notify();
    if (focusOnMouseOver)
    {
        // Only inside the key window: entering a widget of a background window takes no focus.
        IWidget* host = owner.GetHostWidget();
        // The null test must come first, since IsInKeyWindow is given a reference to the host.
        if (host != nullptr && IsInKeyWindow(*host))
        {
            owner.SetFocus(true);
        }
    }
}

// Unlike OnMouseOver, this leaves mouseOver alone and raises no pointEvent.
void CLightWidget::CLightMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    Forward(&IMouseTarget::OnMouseMove, event);
}

// Sends the position after the control and the listeners have had the event, and does not raise
// mouseOverChanged.
void CLightWidget::CLightMouseTarget::OnMouseOver(const IMouseEvent& event)
{
    if (Hover(true, &IMouseTarget::OnMouseOver, event))
    {
        owner.pointEvent.Notify(event.GetPosition());
    }
}

// Mirrors OnMouseEnter with the flag cleared, but does not give back a focus that the enter took.
void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event)
{
    if (Hover(false, &IMouseTarget::OnMouseLeave, event))
    {
        owner.mouseOverChanged.Notify();
    }
}

void CLightWidget::CLightMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    Forward(&IMouseTarget::OnMouseDrag, event);
}

void CLightWidget::CLightMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    Forward(&IMouseTarget::OnMouseWheel, event);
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

// The keyboard counterpart of the mouse Forward, with the same order: control, then listeners.
template <class Event>
void CLightWidget::CLightKeyboardTarget::Forward(
    void (IKeyboardTarget::*notification)(const Event&), const Event& event)
{
    if (IKeyboardTarget* control = GetControl())
    {
        (control->*notification)(event);
    }
    NotifyReceived(event);
}

// Serves gain and loss alike: the direction is known only from the notification, and the state is
// recomputed from the owner. The focusChanged listeners come last, after the control has reacted.
void CLightWidget::CLightKeyboardTarget::ChangeFocus(
    void (IKeyboardTarget::*notification)(const IEvent&), const IEvent& event)
{
    if (owner.destroying)
    {
        return;
    }
    owner.RecomputeState();
    // The ring is painted with the widget's own picture, so a gain and a loss both need a repaint;
    // otherwise a lost ring would stay visible.
    if (owner.DrawsFocusRing())
    {
        owner.InvalidateAll();
    }
    Forward(notification, event);
    owner.focusChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    Forward(&IKeyboardTarget::OnKeyDown, event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    Forward(&IKeyboardTarget::OnKeyUp, event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    Forward(&IKeyboardTarget::OnKeyEvent, event);
}

// Cannot use Forward, which returns nothing. The answer is taken before the listeners run, so they
// cannot alter it, and without a control it is false.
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
    ChangeFocus(&IKeyboardTarget::OnFocusGained, event);
}

void CLightWidget::CLightKeyboardTarget::OnFocusLost(const IEvent& event)
{
    ChangeFocus(&IKeyboardTarget::OnFocusLost, event);
}

} // namespace GUI
} // namespace Orvex
