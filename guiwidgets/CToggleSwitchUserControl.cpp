/*
 * Drives a control as a momentary switch, with mouse and key events all going through SetPressed.
 * That method acts only when the pressed flag flips, which keeps each BeginCapture matched by one
 * EndCapture. Leaving with the switch pressed releases it but remembers the press, and entering
 * again restores it.
 */
#include "guiwidgets/CToggleSwitchUserControl.h"

#include "datamodel/Controls/CParamControl.h"
#include "gui/EKeyCode.h"
#include "gui/IKeyEvent.h"
#include "guiwidgets/CPushableWidgetState.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

bool IsSwitchKey(const GUI::IKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // The range test relies on the arrow and page key codes lying together between these two.
    return code == GUI::kKeyReturn || (code >= GUI::kKeyUp && code <= GUI::kKeyPageDown);
}

} // namespace

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* nextMouse,
                                                   GUI::IKeyboardTarget* nextKeyboard,
                                                   GUI::ILightWidget& widget,
                                                   Controls::CParamControl& control,
                                                   CPushableWidgetState& pushableState)
    : GUI::CMouseTarget(nextMouse), GUI::CKeyboardTarget(nextKeyboard), widget(widget),
      pressed(false), pressedWhenLeft(false), control(control), pushableState(pushableState)
{
}

CToggleSwitchUserControl::~CToggleSwitchUserControl() {}

void CToggleSwitchUserControl::SetPressed(bool newPressed)
{
    // A repeated press, such as a held key sending more key downs, stops here and opens no second
    // capture.
    if (newPressed == pressed)
    {
        return;
    }
    pressed = newPressed;
    if (pressed)
    {
        control.BeginCapture();
        control.SetPosition(1.0f);
    }
    else
    {
        // The return to 0 comes before EndCapture so that it still belongs to the gesture.
        control.SetPosition(0.0f);
        control.EndCapture();
    }
    if (pushableState.IsPushed() != pressed)
    {
        pushableState.SetPushed(pressed);
    }
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
    SetPressed(true);
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
    SetPressed(false);
    // A release that arrives after the pointer has left clears the memory; otherwise the next
    // enter would press the switch with no button held.
    pressedWhenLeft = false;
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
    // The second click of a double click comes without a press: a pulse at its release.
    SetPressed(true);
    // The next target receives a full press and release made from this event before the double
    // click itself.
    GUI::CMouseTarget::OnLeftButtonDown(event);
    SetPressed(false);
    pressedWhenLeft = false;
    GUI::CMouseTarget::OnLeftButtonUp(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    // The flag has to be copied first, since SetPressed(false) clears it.
    pressedWhenLeft = pressed;
    SetPressed(false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
    SetPressed(pressedWhenLeft);
    GUI::CMouseTarget::OnMouseEnter(event);
}

bool CToggleSwitchUserControl::WantsKey(const GUI::IKeyEvent& event)
{
    if (IsSwitchKey(event))
    {
        return true;
    }
    return GUI::CKeyboardTarget::WantsKey(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsSwitchKey(event))
    {
        SetPressed(true);
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsSwitchKey(event))
    {
        SetPressed(false);
    }
    GUI::CKeyboardTarget::OnKeyUp(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
